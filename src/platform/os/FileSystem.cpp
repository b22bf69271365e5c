/*
 * Carries out the file statements and the FileSystemObject, File and Folder operations on a native
 * file system while callers see Windows-style paths. An incoming path goes through ToNativePath,
 * which picks the drive's folder, normalizes the text and matches letter case against the disk;
 * ToWindowsPath turns a native path back into a drive path for the caller. Failures leave as VB
 * error numbers raised through Fail. Calls share one state: the drive map, the attribute bits
 * POSIX has no place for, the progress of Dir and the folder held by a FolderListing. Replacing a
 * file's content goes through FileWriter, where Write may be called repeatedly and Commit puts the
 * result in place, while appending works on the file itself. Dir with a pattern has to come before
 * Dir without one.
 */
#include "platform/os/FileSystem.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>

#include <sys/stat.h>

#include "platform/os/DurableFile.h"
#include "platform/os/Immortal.h"
#include "platform/vb/CodePage.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace fs = std::filesystem;

namespace os {
namespace {

struct FileSystemState {
    // Keys are upper-case letters, as MapDrive and NativePath both upper-case before using the
    // map. C starts at the native root, so an absolute native path has a drive letter from the
    // start.
    std::map<char, fs::path> drives{{'C', fs::path("/")}};
    // Hidden, system and archive bits given to files, by their absolute path.
    std::map<std::string, long> sideBits;
    // Names found by the last Dir with a pattern; dirNext is the index of the one to hand out
    // next.
    std::vector<std::string> dirResults;
    std::size_t dirNext = 0;
    // Tells "no search yet", which raises error 5, from "search exhausted", which returns an empty
    // string.
    bool dirStarted = false;
    // The folder a FolderListing holds, and its entries' names by their lower-case form.
    std::optional<fs::path> listedFolder;
    // Each key holds a list because a case-sensitive disk can have both "A.txt" and "a.txt". A
    // list longer than one means the name is ambiguous and matches nothing.
    std::map<std::string, std::vector<std::string>> listedNames;
};

FileSystemState& State() {
    return os::Immortal<FileSystemState>();
}

// The read-only and directory bits are left out since they are read from the disk itself; only
// these three need remembering.
constexpr long kSideBits = vbHidden | vbSystem | vbArchive;

[[noreturn]] void Fail(long number) { vb::Raise(number); }

using vb::SameText;

// A backslash is an ordinary character in a POSIX name, so it has to become a slash before
// fs::path can split the text into parts.
std::string Slashes(std::string_view s) {
    std::string out(s);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

// The entry of a folder whose name equals `name` without regard to case, when there is just one.
std::optional<fs::path> CaseInsensitiveEntry(const fs::path& folder, const std::string& name) {
    // With the folder listed, the answer comes from the map and the disk is not read; otherwise
    // the folder is scanned. A folder that cannot be read behaves as an empty one.
    auto& state = State();
    if (state.listedFolder && *state.listedFolder == folder) {
        auto it = state.listedNames.find(vb::LCase(name));
        if (it == state.listedNames.end() || it->second.size() != 1) return std::nullopt;
        return folder / it->second.front();
    }
    std::error_code ec;
    std::optional<fs::path> found;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (SameText(it->path().filename().string(), name)) {
            // A second match makes the name ambiguous, and picking either could open the wrong
            // file.
            if (found) return std::nullopt;
            found = it->path();
        }
    }
    return found;
}

// Follows the path part by part; a part that does not exist as written is matched without regard
// to case when that finds exactly one entry. `found` gets what the look at the path as written saw,
// when it found it (a caller that asks what the path is needs no second look).
fs::path ResolveCase(const fs::path& p, std::optional<fs::file_status>* found = nullptr) {
    // A name in the listed folder is looked up in the listing alone.
    if (const auto& listed = State().listedFolder; listed && p.has_filename() && p.parent_path() == *listed) {
        // Without exactly one match the path is returned as written, which also serves names that
        // are about to be created. `found` stays unset on this route, so the caller has to look
        // for itself.
        if (auto entry = CaseInsensitiveEntry(*listed, p.filename().string())) return *entry;
        return p;
    }
    std::error_code ec;
    // An exact match wins over one that differs in case and spares the walk below.
    if (const fs::file_status status = fs::status(p, ec); fs::exists(status)) {
        if (found) *found = status;
        return p;
    }
    fs::path out = p.root_path();
    bool matching = true;
    for (const auto& part : p.relative_path()) {
        fs::path next = out / part;
        // Once a part has no match, nothing below it can exist, so the remaining parts are
        // appended as written. With "/data/reports" on disk, "/Data/Reports/New.txt" becomes
        // "/data/reports/New.txt", and a new file lands in the existing folder.
        if (matching && !fs::exists(next, ec)) {
            if (auto alt = CaseInsensitiveEntry(out, part.string())) next = *alt;
            else matching = false;
        }
        out = next;
    }
    return out;
}

// The side bits are looked up by this text, so different spellings such as "/a/./b" and "/a/b"
// must give the same key. The work is on the text alone, so a key can still be formed after the
// file has been moved or deleted.
std::string Key(const fs::path& native) {
    std::error_code ec;
    fs::path abs = fs::absolute(native, ec);
    return (ec ? native : abs).lexically_normal().string();
}

// Judged by the owner's write bit alone. A path whose status cannot be read counts as not
// read-only, leaving the caller's own step to report the error.
bool IsReadOnly(const fs::path& p) {
    std::error_code ec;
    auto st = fs::status(p, ec);
    if (ec) return false;
    return (st.permissions() & fs::perms::owner_write) == fs::perms::none;
}

// Removing or renaming over a file on POSIX needs write permission on the folder, not on the file,
// so without this check a read-only file would be deleted or replaced. Kill passes 75 where the
// others use 70.
void RefuseReadOnly(const fs::path& p, long number = 70) {
    if (IsReadOnly(p)) Fail(number);
}

// Called after the rename, when `from` is already gone; Key needs only its text.
void MoveSideBits(const fs::path& from, const fs::path& to) {
    auto& side = State().sideBits;
    auto it = side.find(Key(from));
    if (it == side.end()) return;
    long bits = it->second;
    side.erase(it);
    side[Key(to)] = bits;
}

// A source without an entry also clears the target's old entry, so the target falls back to the
// default in Attributes. Otherwise the copy gets the source's bits plus archive: a hidden file's
// copy is hidden and archive.
void CopySideBits(const fs::path& from, const fs::path& to) {
    auto& side = State().sideBits;
    auto it = side.find(Key(from));
    if (it == side.end()) side.erase(Key(to));
    else side[Key(to)] = it->second | vbArchive;
}

void ForgetSideBits(const fs::path& p) {
    auto& side = State().sideBits;
    std::string k = Key(p);
    for (auto it = side.begin(); it != side.end();) {
        // Matches the path itself and what lies below it. The slash test keeps neighbours:
        // forgetting "/a/b" drops "/a/b/c" but not "/a/bc", whose character at index 4 is "c".
        bool inside = it->first == k || (it->first.size() > k.size() && it->first.compare(0, k.size(), k) == 0 &&
                                         it->first[k.size()] == '/');
        // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
        it = inside ? side.erase(it) : std::next(it);
    }
}

// Directory and read-only come from the disk, the rest from the side bits. A file without an entry
// counts as archive, while an entry of 0, left by setting attributes to 0, reads back without that
// bit.
long Attributes(const fs::path& p) {
    std::error_code ec;
    auto st = fs::status(p, ec);
    if (ec || !fs::exists(st)) Fail(53);
    long bits = 0;
    bool dir = fs::is_directory(st);
    if (dir) bits |= vbDirectory;
    if ((st.permissions() & fs::perms::owner_write) == fs::perms::none) bits |= vbReadOnly;
    auto& side = State().sideBits;
    auto it = side.find(Key(p));
    if (it != side.end()) bits |= it->second & kSideBits;
    else if (!dir) bits |= vbArchive;
    return bits;
}

void SetAttributes(const fs::path& p, long attributes) {
    std::error_code ec;
    if (!fs::exists(p, ec)) Fail(53);
    // Setting read-only takes write permission from owner, group and others; clearing it gives
    // write back to the owner alone, so the group's and others' former permission is not restored.
    if (attributes & vbReadOnly)
        fs::permissions(p, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove, ec);
    else
        fs::permissions(p, fs::perms::owner_write, fs::perm_options::add, ec);
    if (ec) Fail(75);
    // The mask drops bits that are not stored here, such as the directory bit a caller may pass
    // back from GetAttr.
    State().sideBits[Key(p)] = attributes & kSideBits;
}

// Wildcard match without regard to case; "*.*" matches every name, as on the platform.
bool WildMatch(std::string_view name, std::string_view pattern) {
    if (pattern == "*.*" || pattern == "*") return true;
    // Greedy matching with one point of return: starP is the last star seen, starN the place in
    // the name up to which that star has swallowed. Earlier stars need no second try, so no
    // recursion is needed.
    std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || vb::UCaseChar(pattern[p]) == vb::UCaseChar(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            // On a mismatch the last star swallows one more character and matching resumes after
            // it. For "report.txt" against "r*t", the "t" at index 5 matches too early, so the
            // star grows until the "t" at index 9 ends both.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && (pattern[p] == '*' || (pattern[p] == '.' && p + 1 == pattern.size()))) ++p;
    // The name is used up, so it matches only if the rest of the pattern could stand for nothing.
    // Trailing stars and one final dot were skipped above, which lets "readme." match "readme".
    return p == pattern.size();
}

bool HasWildcards(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

bool EndsWithSeparator(std::string_view s) { return !s.empty() && (s.back() == '\\' || s.back() == '/'); }

// Directory iteration has no defined order; sorting without regard to case gives Dir, the wildcard
// operations and the Folder lists a predictable one. The result is a snapshot, so callers may
// delete or rename entries while going through it.
std::vector<fs::path> SortedEntries(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) out.push_back(it->path());
    std::sort(out.begin(), out.end(), [](const fs::path& a, const fs::path& b) {
        return vb::StrComp(a.filename().string(), b.filename().string(), vb::CompareMethod::Text) < 0;
    });
    return out;
}

// The files (or folders) a source with wildcards in its last part names.
std::vector<fs::path> Expand(std::string_view source, bool folders) {
    std::string s(source);
    auto cut = s.find_last_of("\\/");
    std::string name = cut == std::string::npos ? s : s.substr(cut + 1);
    std::vector<fs::path> out;
    // Without wildcards the result is the one path, or nothing when it is missing or of the other
    // kind. Callers turn an empty result into 53 for files and 76 for folders.
    if (!HasWildcards(name)) {
        fs::path p = ToNativePath(s);
        std::error_code ec;
        if (folders ? fs::is_directory(p, ec) : fs::is_regular_file(p, ec)) out.push_back(p);
        return out;
    }
    // The separator stays on the folder part: for "\*.txt" it leaves "\", the root of C, where
    // dropping it would leave an empty string and so an empty path.
    fs::path folder = ToNativePath(cut == std::string::npos ? std::string(".") : s.substr(0, cut + 1));
    for (const auto& e : SortedEntries(folder)) {
        std::error_code ec;
        bool isDir = fs::is_directory(e, ec);
        if (isDir == folders && WildMatch(e.filename().string(), name)) out.push_back(e);
    }
    return out;
}

// The target of a copy or move: into the folder when the destination ends in a separator or is one.
fs::path TargetFor(const fs::path& source, std::string_view destination, bool manySources) {
    fs::path d = ToNativePath(destination);
    std::error_code ec;
    // The separator is tested on the text as given because ToNativePath strips it. With many
    // sources the destination has to be a folder, or each file would aim at the same name. "a.txt"
    // copied to "D:\out\" ends up as "a.txt" inside that folder.
    if (EndsWithSeparator(destination) || manySources || fs::is_directory(d, ec)) return d / source.filename();
    return d;
}

// The checks run before anything is written and decide the number: 58 for an existing target
// without overwrite, 70 for a read-only target or a folder, 76 for a missing parent. Copying a
// file onto itself fails in copy_file and raises 70.
void CopyOneFile(const fs::path& from, const fs::path& to, bool overwrite) {
    std::error_code ec;
    if (fs::exists(to, ec)) {
        if (!overwrite) Fail(58);
        RefuseReadOnly(to);
        if (fs::is_directory(to, ec)) Fail(70);
    }
    if (!fs::exists(to.parent_path(), ec)) Fail(76);
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) Fail(70);
    CopySideBits(from, to);
}

void MoveOne(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    // A POSIX rename replaces an existing file silently, so the target has to be checked first.
    if (fs::exists(to, ec)) Fail(58);
    if (!fs::exists(to.parent_path(), ec)) Fail(76);
    fs::rename(from, to, ec);
    if (ec) {
        // Another device: copy, then remove the original.
        fs::copy(from, to, fs::copy_options::recursive, ec);
        if (ec) Fail(70);
        fs::remove_all(from, ec);
    }
    MoveSideBits(from, to);
}

vb::Date ToDate(fs::file_time_type t) {
    // The file clock may count from another epoch than the system clock, so the time is carried
    // over by its distance from now: a file written 60 seconds ago becomes the system time less 60
    // seconds.
    auto sys = std::chrono::time_point_cast<std::chrono::seconds>(
        t - fs::file_time_type::clock::now() + std::chrono::system_clock::now());
    std::time_t tt = std::chrono::system_clock::to_time_t(sys);
    std::tm tm{};
    localtime_r(&tt, &tm);
    // tm counts years from 1900 and months from 0, so March 2024 arrives as 124 and 2. The date is
    // in local time.
    return vb::DateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

// A file written into the listed folder joins its listing.
void NoteWritten(const fs::path& p) {
    auto& state = State();
    // ResolveCase trusts the listing alone for names in this folder, so a file missing from it
    // would be found only when spelled exactly as on disk.
    if (!state.listedFolder || p.parent_path() != *state.listedFolder) return;
    const std::string name = p.filename().string();
    auto& names = state.listedNames[vb::LCase(name)];
    // Rewriting a listed file must not add its name again: a list of two counts as ambiguous, and
    // the file would no longer be found in another case.
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

void WriteFileNow(const fs::path& p, std::string_view bytes, bool append) {
    if (!append) {
        // Write beside, then rename over: the file is never half-written.
        FileWriter writer(p.string());
        writer.Write(bytes);
        writer.Commit();
        return;
    }
    std::error_code ec;
    // Appending writes into the existing file, so the refusals FileWriter makes for a replacement
    // are made here: 75 for a folder, 70 for a read-only file. A missing file is created, a
    // missing folder raises 76.
    bool existed = fs::exists(p, ec);
    if (existed) {
        if (fs::is_directory(p, ec)) Fail(75);
        RefuseReadOnly(p);
    }
    if (!p.parent_path().empty() && !fs::is_directory(p.parent_path(), ec)) Fail(76);
    std::ofstream out(p, std::ios::binary | std::ios::app);
    if (!out) Fail(75);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) Fail(75);
    NoteWritten(p);
}

}  // namespace

struct FileWriter::Temporary {
    explicit Temporary(const fs::path& file) : file(DurableFile::Beside(file.string(), ".qp")) {}
    DurableFile file;
    std::string pending;  // the pieces not written yet: one write a megabyte
};

namespace {

// The mark at which pending bytes are written, not a limit on them: with 1,000,000 bytes waiting,
// a piece of 100,000 makes one write of 1,100,000.
constexpr std::size_t kWriterRoom = std::size_t{1} << 20;

// A write that failed: 61 "Disk full" when the disk (or the size a file may have) had no room for it,
// else 75.
[[noreturn]] void FailWrite(int reason) { Fail(reason == ENOSPC || reason == EFBIG || reason == EDQUOT ? 61 : 75); }

}  // namespace

FileWriter::FileWriter(std::string_view path) : file_(ToNativePath(path)) {
    // The target is looked at before a temporary is made, so a refusal for a folder or a read-only
    // file leaves nothing behind. The read-only check matters because the rename at Commit would
    // not be stopped by the old file's mode.
    struct ::stat old {};
    const bool existed = ::stat(file_.c_str(), &old) == 0;
    if (existed) {
        if (S_ISDIR(old.st_mode)) Fail(75);
        if ((old.st_mode & S_IWUSR) == 0) Fail(70);
    }
    temporary_ = std::make_unique<Temporary>(file_);
    if (temporary_->file.Error() != 0) {
        temporary_.reset();
        // The folder is looked at only when the temporary cannot be made in it.
        std::error_code ec;
        if (!file_.parent_path().empty() && !fs::is_directory(file_.parent_path(), ec)) Fail(76);
        Fail(75);
    }
    // The new file takes over the old one's mode, owner, ACL and extended attributes.
    std::string step;
    NotKept lost;
    if (existed && temporary_->file.TakeOver(file_.string(), old, lost, step) != 0) {
        temporary_.reset();
        Fail(75);
    }
}

// Defined here, after Temporary, because unique_ptr needs the complete type to destroy it.
FileWriter::~FileWriter() = default;  // a temporary not committed is removed; nothing is written

void FileWriter::Write(std::string_view bytes) {
    // Commit gives up the temporary whether it succeeds or fails, so a later Write or a second
    // Commit raises 75.
    if (!temporary_) Fail(75);
    temporary_->pending += bytes;
    if (temporary_->pending.size() < kWriterRoom) return;
    std::string step;
    if (const int error = temporary_->file.Write(temporary_->pending, step)) FailWrite(error);
    temporary_->pending.clear();
}

void FileWriter::Commit() {
    if (!temporary_) Fail(75);
    std::string step;
    // Writes what is left below the megabyte mark. If this fails PutInPlace is skipped, and the
    // old file stays as it was.
    int error = temporary_->file.Write(temporary_->pending, step);
    if (error == 0) error = temporary_->file.PutInPlace(file_.string(), step);
    temporary_.reset();  // removes the temporary when it is not in place
    // in place, though its folder could not be made durable: written, and the failure told all the same
    if (error == 0 || step.starts_with("made durable")) NoteWritten(file_);
    // Raised last, once the temporary is gone and the listing is up to date.
    if (error != 0) FailWrite(error);
}

// ---- paths

namespace {

fs::path NativePath(std::string_view windowsPath, std::optional<fs::file_status>* found) {
    std::string s(windowsPath);
    // An empty path stays empty and does not mean the current folder; GetAbsolutePathName passes
    // "." for that reason.
    if (s.empty()) return {};
    fs::path p;
    // A drive letter selects its mapped folder, and an unmapped one raises 76. With C at "/",
    // "c:\Data\a.txt" becomes "/Data/a.txt". "C:a.txt" is also taken from the drive's folder, as
    // there is no current folder for each drive.
    if (s.size() >= 2 && std::isalpha(static_cast<unsigned char>(s[0])) && s[1] == ':') {
        char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
        auto& drives = State().drives;
        auto it = drives.find(letter);
        if (it == drives.end()) Fail(76);
        // Leading slashes must go before joining: fs::path drops its left side when the right side
        // is absolute, so "/data" joined with "/x" would give "/x".
        std::string rest = Slashes(s.substr(2));
        while (!rest.empty() && rest.front() == '/') rest.erase(rest.begin());
        p = rest.empty() ? it->second : it->second / rest;
    } else if (s.size() >= 2 && (s[0] == '\\' || s[0] == '/') && (s[1] == '\\' || s[1] == '/')) {
        Fail(76);  // network paths do not exist here
    } else if (s[0] == '/') {
        // A single leading slash marks a path that is already native, which lets the results of
        // fs::path::string() pass through here again unchanged in meaning.
        p = Slashes(s);
    } else if (s[0] == '\\') {
        std::string rest = Slashes(s);
        while (!rest.empty() && rest.front() == '/') rest.erase(rest.begin());
        // A single leading backslash means the root of C, or the native root when C is not mapped.
        // The count comes first because the index operator would add an empty entry for C.
        p = State().drives.count('C') ? State().drives['C'] / rest : fs::path("/") / rest;
    } else {
        std::error_code ec;
        p = fs::current_path(ec) / Slashes(s);
    }
    // Resolves "." and ".." in the text, before any symbolic link is looked at.
    p = p.lexically_normal();
    std::string str = p.string();
    // With a trailing slash, filename() would be empty and parent_path() the folder itself, which
    // would mislead ResolveCase and the callers' parent checks. For "." in "/work" the steps are
    // "/work/.", "/work/" and "/work".
    if (str.size() > 1 && str.back() == '/') p = str.substr(0, str.size() - 1);
    return ResolveCase(p, found);
}

}  // namespace

fs::path ToNativePath(std::string_view windowsPath) { return NativePath(windowsPath, nullptr); }

// Picks the drive whose folder is the longest prefix of the path. With C at "/" and D at "/data",
// "/data/x/y.txt" fits both; D wins with length 5 over 0 and gives "D:\x\y.txt".
std::string ToWindowsPath(const fs::path& native) {
    std::error_code ec;
    fs::path abs = fs::absolute(native, ec).lexically_normal();
    std::string a = abs.string();
    if (a.size() > 1 && a.back() == '/') a.pop_back();
    char best = 0;
    std::size_t bestLength = 0;
    for (const auto& [letter, root] : State().drives) {
        std::string r = root.lexically_normal().string();
        if (r.size() > 1 && r.back() == '/') r.pop_back();
        // The character after the prefix must be a slash, so "/database" is not taken to lie in
        // "/data".
        bool under = r == "/" ? true : (a == r || (a.size() > r.size() && a.compare(0, r.size(), r) == 0 && a[r.size()] == '/'));
        std::size_t length = r == "/" ? 0 : r.size();
        // The native root has length 0, so another matching folder beats it; `best == 0` still
        // lets it win when nothing else fits. Between equal lengths the earlier letter stays.
        if (under && (best == 0 || length > bestLength)) {
            best = letter;
            bestLength = length;
        }
    }
    // No drive covers the path, so it goes back in native form, slashes included.
    if (!best) return a;
    std::string rest = a.substr(bestLength);
    while (!rest.empty() && rest.front() == '/') rest.erase(rest.begin());
    std::replace(rest.begin(), rest.end(), '/', '\\');
    return std::string(1, best) + ":\\" + rest;
}

namespace {

// The name in the folder of an entry whose UTF-8 name reads as `part` in the ANSI code page, without
// regard to case as names are matched ("LOC \xC9" finds the folder "loc \xC3\xA9" in Windows-1252); ""
// when there is none.
std::string EntryReadAs(const std::string& folder, std::string_view part) {
    std::error_code ec;
    fs::path native;
    try {
        native = folder.empty() ? fs::current_path(ec) : ToNativePath(folder);
    } catch (const vb::Error&) {
        // A folder on an unmapped drive holds no match; the caller then converts the part by code
        // page.
        return {};
    }
    for (fs::directory_iterator it(native, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (const auto read = vb::CodePage::Ansi().FromUtf8(name); read && vb::IsUtf8(name) && SameText(*read, part))
            return name;
    }
    return {};
}

}  // namespace

// Text that is valid UTF-8 is returned unchanged. Otherwise each part is settled from left to
// right, so that `out` already names the real folder when the next part is looked up in it.
std::string TypedPathOnDisk(std::string_view typed) {
    if (vb::IsUtf8(typed)) return std::string(typed);
    std::string out;
    // The bound includes typed.size() so that the empty part after a final separator gets its
    // turn; after the last part `at` is one past the size and the loop ends.
    for (std::size_t at = 0; at <= typed.size();) {
        const std::size_t end = std::min(typed.find_first_of("\\/", at), typed.size());
        const std::string part(typed.substr(at, end - at));
        if (vb::IsUtf8(part) || PathExists(out + part)) {
            out += part;
        } else {
            const std::string found = EntryReadAs(out, part);
            // A part with no entry on disk, such as a file yet to be created, is converted from
            // the ANSI code page to UTF-8.
            out += found.empty() ? vb::CodePage::Ansi().ToUtf8(part) : found;
        }
        if (end < typed.size()) out += typed[end];
        at = end + 1;
    }
    return out;
}

// Replaces an earlier mapping of the same letter. The folder is taken as given, without a check
// that it exists.
void MapDrive(char letter, fs::path folder) {
    State().drives[static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))] = std::move(folder);
}

void UnmapDrive(char letter) { State().drives.erase(static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))); }

// ---- file statements

long GetAttr(std::string_view path) { return Attributes(ToNativePath(path)); }
void SetAttr(std::string_view path, long attributes) { SetAttributes(ToNativePath(path), attributes); }

// An unmapped drive or a network path raises in ToNativePath; here that means only that the path
// does not exist.
bool PathExists(std::string_view path) {
    try {
        std::error_code ec;
        return !path.empty() && fs::exists(ToNativePath(path), ec);
    } catch (const vb::Error&) {
        return false;
    }
}

// The destination is taken as the full name of the new file. Unlike File::Copy it does not go
// through TargetFor, so naming an existing folder raises 70.
void FileCopy(std::string_view source, std::string_view destination) {
    fs::path from = ToNativePath(source);
    std::error_code ec;
    if (!fs::is_regular_file(from, ec)) Fail(53);
    CopyOneFile(from, ToNativePath(destination), true);
}

// The list is complete before the first removal. A read-only file stops the run with 75, and the
// files before it are already gone.
void Kill(std::string_view path) {
    auto files = Expand(path, false);
    if (files.empty()) Fail(53);
    for (const auto& f : files) {
        RefuseReadOnly(f, 75);
        std::error_code ec;
        fs::remove(f, ec);
        if (ec) Fail(75);
        ForgetSideBits(f);
    }
}

// While a listing is held, ResolveCase finds names in this folder without reading the disk. There
// is room for one: a second listing replaces the first, and the destructor of either clears it.
FolderListing::FolderListing(std::string_view folder) {
    auto& state = State();
    fs::path native = ToNativePath(folder);
    state.listedNames.clear();
    std::error_code ec;
    for (fs::directory_iterator it(native, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        state.listedNames[vb::LCase(name)].push_back(name);
    }
    state.listedFolder = std::move(native);
}

FolderListing::~FolderListing() {
    State().listedFolder.reset();
    State().listedNames.clear();
}

long DeleteRegularFilesIn(std::string_view folder, bool force) {
    const fs::path dir = ToNativePath(folder);
    std::error_code ec;
    // A folder reached through a symbolic link is left alone, so files outside the named place are
    // not deleted; a missing folder counts as having none.
    if (fs::is_symlink(dir, ec) || !fs::is_directory(fs::symlink_status(dir, ec))) return 0;
    std::vector<fs::path> doomed;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e2;
        // symlink_status looks at the entry itself, so links stay even when they point to regular
        // files. Names are gathered first because removing entries during iteration may change
        // what the iterator sees.
        if (fs::symlink_status(it->path(), e2).type() == fs::file_type::regular) doomed.push_back(it->path());
    }
    long deleted = 0;
    for (const auto& f : doomed) {
        // Without force, the first read-only file raises 70 and ends the run with the earlier
        // files already deleted.
        if (!force) RefuseReadOnly(f, 70);
        std::error_code e2;
        if (fs::remove(f, e2)) {
            ForgetSideBits(f);
            ++deleted;
        }
    }
    return deleted;
}

// Makes one level only: the parent has to exist, or 76 is raised. CreateFolder does the same work
// but reports an existing path as 58 and a failed creation as 70, where this uses 75 for both.
void MkDir(std::string_view path) {
    fs::path p = ToNativePath(path);
    std::error_code ec;
    if (fs::exists(p, ec)) Fail(75);
    if (!fs::is_directory(p.parent_path(), ec)) Fail(76);
    fs::create_directory(p, ec);
    if (ec) Fail(75);
}

// Removes an empty folder only; one with entries raises 75.
void RmDir(std::string_view path) {
    fs::path p = ToNativePath(path);
    std::error_code ec;
    if (!fs::is_directory(p, ec)) Fail(76);
    if (!fs::is_empty(p, ec)) Fail(75);
    fs::remove(p, ec);
    if (ec) Fail(75);
    ForgetSideBits(p);
}

void Name(std::string_view oldPath, std::string_view newPath) {
    fs::path from = ToNativePath(oldPath);
    std::error_code ec;
    if (!fs::exists(from, ec)) Fail(53);
    fs::path to = ToNativePath(newPath);
    if (fs::exists(to, ec)) Fail(58);
    MoveOne(from, to);
}

// Answers for regular files only; a folder raises 53, as a missing file does.
long FileLen(std::string_view path) {
    fs::path p = ToNativePath(path);
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) Fail(53);
    return static_cast<long>(fs::file_size(p, ec));
}

vb::Date FileDateTime(std::string_view path) {
    fs::path p = ToNativePath(path);
    std::error_code ec;
    auto t = fs::last_write_time(p, ec);
    if (ec) Fail(53);
    return ToDate(t);
}

// Gathers all matching names at once and returns the first through Dir(). The search is shared
// state, so starting another one inside a Dir loop discards the rest of the outer one.
std::string Dir(std::string_view pattern, long attributes) {
    auto& s = State();
    s.dirResults.clear();
    s.dirNext = 0;
    s.dirStarted = true;
    std::string pat(pattern);
    auto cut = pat.find_last_of("\\/");
    std::string name = cut == std::string::npos ? pat : pat.substr(cut + 1);
    // A pattern ending in a separator, such as "C:\data\", asks for the folder's whole content.
    if (name.empty()) name = "*";
    fs::path folder;
    try {
        folder = ToNativePath(cut == std::string::npos ? std::string(".") : pat.substr(0, cut + 1));
    } catch (const vb::Error&) {
        // The search counts as started with no results, so a following Dir() returns an empty
        // string and does not raise 5.
        return {};
    }
    std::error_code ec;
    // directory_iterator leaves out "." and "..", so they are added by hand when folders are asked
    // for.
    if ((attributes & vbDirectory) && fs::is_directory(folder, ec)) {
        if (WildMatch(".", name)) s.dirResults.push_back(".");
        if (WildMatch("..", name)) s.dirResults.push_back("..");
    }
    for (const auto& e : SortedEntries(folder)) {
        long bits = Attributes(e);
        // The attributes widen the result and do not narrow it: plain files are listed whatever is
        // passed, while folders, hidden and system entries need their bit. vbDirectory therefore
        // yields files and folders together.
        if ((bits & vbDirectory) && !(attributes & vbDirectory)) continue;
        if ((bits & vbHidden) && !(attributes & vbHidden)) continue;
        if ((bits & vbSystem) && !(attributes & vbSystem)) continue;
        if (WildMatch(e.filename().string(), name)) s.dirResults.push_back(e.filename().string());
    }
    return Dir();
}

std::string Dir() {
    auto& s = State();
    if (!s.dirStarted) Fail(5);
    // The index stays at the end, so further calls keep returning an empty string.
    if (s.dirNext >= s.dirResults.size()) return {};
    return s.dirResults[s.dirNext++];
}

std::string CurDir() {
    std::error_code ec;
    return ToWindowsPath(fs::current_path(ec));
}

// Changes the working directory of the whole process, which NativePath uses for relative paths.
void ChDir(std::string_view path) {
    fs::path p = ToNativePath(path);
    std::error_code ec;
    if (!fs::is_directory(p, ec)) Fail(76);
    fs::current_path(p, ec);
    if (ec) Fail(76);
}

std::string ReadAllBytes(std::string_view path) {
    fs::path p = ToNativePath(path);
    std::error_code ec;
    if (!fs::exists(p, ec)) Fail(53);
    if (fs::is_directory(p, ec)) Fail(75);
    std::ifstream in(p, std::ios::binary);
    if (!in) Fail(75);
    std::ostringstream out;
    // An empty file inserts nothing and sets the failbit on `out`; str() still returns the empty
    // string that is wanted.
    out << in.rdbuf();
    return out.str();
}

void WriteAllBytes(std::string_view path, std::string_view bytes) { WriteFileNow(ToNativePath(path), bytes, false); }
void AppendBytes(std::string_view path, std::string_view bytes) { WriteFileNow(ToNativePath(path), bytes, true); }

// ---- File and Folder

File::File(fs::path native) : native_(std::move(native)) {}
std::string File::Name() const { return native_.filename().string(); }
std::string File::Path() const { return ToWindowsPath(native_); }
// "a.txt" gives "TXT File", and a name without an extension gives "File".
std::string File::Type() const {
    std::string ext = native_.extension().string();
    return ext.empty() ? "File" : vb::UCase(ext.substr(1)) + " File";
}
long File::Size() const {
    std::error_code ec;
    auto n = fs::file_size(native_, ec);
    if (ec) Fail(53);
    return static_cast<long>(n);
}
// The os:: is needed: inside the class the plain name would find this member and not the free
// function.
long File::Attributes() const { return os::Attributes(native_); }
void File::SetAttributes(long attributes) { os::SetAttributes(native_, attributes); }
vb::Date File::DateLastModified() const {
    std::error_code ec;
    auto t = fs::last_write_time(native_, ec);
    if (ec) Fail(53);
    return ToDate(t);
}
std::string File::ParentFolder() const { return ToWindowsPath(native_.parent_path()); }
void File::Delete(bool force) {
    std::error_code ec;
    if (!fs::exists(native_, ec)) Fail(53);
    // Force skips this check, and the removal then succeeds if the folder's permissions allow it.
    if (!force) RefuseReadOnly(native_);
    fs::remove(native_, ec);
    if (ec) Fail(70);
    ForgetSideBits(native_);
}
void File::Copy(std::string_view destination, bool overwrite) {
    CopyOneFile(native_, TargetFor(native_, destination, false), overwrite);
}
void File::Move(std::string_view destination) {
    fs::path to = TargetFor(native_, destination, false);
    MoveOne(native_, to);
    // Reached only when the move succeeded, so after a failure the object still names the old
    // place.
    native_ = to;
}
std::unique_ptr<TextStream> File::OpenAsTextStream(long mode) {
    if (mode != ForReading) RefuseReadOnly(native_);
    // For writing the old content is not loaded; reading and appending start from the whole file.
    std::string contents = mode == ForWriting ? std::string() : ReadAllBytes(native_.string());
    return std::make_unique<TextStream>(native_, mode, std::move(contents));
}

Folder::Folder(fs::path native) : native_(std::move(native)) {}
std::string Folder::Name() const {
    std::string n = native_.filename().string();
    return n.empty() ? std::string() : n;
}
std::string Folder::Path() const { return ToWindowsPath(native_); }
long Folder::Attributes() const { return os::Attributes(native_); }
// A drive's own folder comes back from ToWindowsPath as three characters, "D:\". That holds for
// any mapped folder, so ParentFolder stops there although the native folder has a parent.
bool Folder::IsRootFolder() const {
    std::string w = Path();
    return w.size() == 3 && w[1] == ':';
}
std::string Folder::ParentFolder() const { return IsRootFolder() ? std::string() : ToWindowsPath(native_.parent_path()); }
std::vector<File> Folder::Files() const {
    std::vector<File> out;
    std::error_code ec;
    for (const auto& e : SortedEntries(native_))
        if (fs::is_regular_file(e, ec)) out.emplace_back(e);
    return out;
}
std::vector<Folder> Folder::SubFolders() const {
    std::vector<Folder> out;
    std::error_code ec;
    for (const auto& e : SortedEntries(native_))
        if (fs::is_directory(e, ec)) out.emplace_back(e);
    return out;
}
bool Folder::IsLinked() const {
    std::error_code ec;
    return fs::is_symlink(native_, ec);
}
std::string Folder::RealPath() const {
    std::error_code ec;
    // canonical follows symbolic links and needs the folder to exist; a failure is raised as 76.
    fs::path real = fs::canonical(native_, ec);
    if (ec) Fail(76);
    return ToWindowsPath(real);
}
void Folder::Delete(bool force) {
    std::error_code ec;
    if (!fs::is_directory(native_, ec)) Fail(76);
    // The whole tree is checked before anything is removed, so one read-only entry raises 70 with
    // the folder still complete.
    if (!force)
        for (fs::recursive_directory_iterator it(native_, ec), end; !ec && it != end; it.increment(ec))
            RefuseReadOnly(it->path());
    fs::remove_all(native_, ec);
    if (ec) Fail(70);
    ForgetSideBits(native_);
}

// ---- FileSystemObject

namespace {
// Turns a raised vb::Error, such as 76 for an unmapped drive, into false, so the questions below
// answer and do not raise. Other exceptions pass through.
template <class F>
bool Safely(F&& f) {
    try {
        return f();
    } catch (const vb::Error&) {
        return false;
    }
}
}  // namespace

bool FileSystemObject::FileExists(std::string_view path) const {
    return Safely([&] {
        std::error_code ec;
        return !path.empty() && fs::is_regular_file(ToNativePath(path), ec);
    });
}

bool FileSystemObject::FolderExists(std::string_view path) const {
    return Safely([&] {
        std::error_code ec;
        return !path.empty() && fs::is_directory(ToNativePath(path), ec);
    });
}

bool FileSystemObject::DriveExists(std::string_view drive) const {
    // Only the first character counts, so "d", "D:" and "D:\x" ask about the same drive.
    if (drive.empty() || !std::isalpha(static_cast<unsigned char>(drive[0]))) return false;
    return State().drives.count(static_cast<char>(std::toupper(static_cast<unsigned char>(drive[0])))) > 0;
}

Folder FileSystemObject::CreateFolder(std::string_view path) {
    fs::path p = ToNativePath(path);
    std::error_code ec;
    if (fs::exists(p, ec)) Fail(58);
    if (!fs::is_directory(p.parent_path(), ec)) Fail(76);
    fs::create_directory(p, ec);
    if (ec) Fail(70);
    return Folder(p);
}

void FileSystemObject::CopyFile(std::string_view source, std::string_view destination, bool overwrite) {
    auto files = Expand(source, false);
    if (files.empty()) Fail(53);
    // Decided by the pattern and not by the number of matches, so "*.txt" treats its destination
    // as a folder even when it finds a single file.
    bool many = HasWildcards(source);
    for (const auto& f : files) CopyOneFile(f, TargetFor(f, destination, many), overwrite);
}

void FileSystemObject::MoveFile(std::string_view source, std::string_view destination) {
    auto files = Expand(source, false);
    if (files.empty()) Fail(53);
    bool many = HasWildcards(source);
    for (const auto& f : files) MoveOne(f, TargetFor(f, destination, many));
}

void FileSystemObject::DeleteFile(std::string_view path, bool force) {
    auto files = Expand(path, false);
    if (files.empty()) Fail(53);
    for (auto& f : files) File(f).Delete(force);
}

// Copies into an existing folder by merging: files with the same name are replaced and the others
// stay. Without overwrite, an existing target folder raises 58 before anything is copied.
void FileSystemObject::CopyFolder(std::string_view source, std::string_view destination, bool overwrite) {
    auto folders = Expand(source, true);
    if (folders.empty()) Fail(76);
    bool many = HasWildcards(source);
    for (const auto& from : folders) {
        fs::path to = TargetFor(from, destination, many);
        std::error_code ec;
        if (fs::exists(to, ec) && !overwrite) Fail(58);
        fs::create_directories(to, ec);
        // The iterator gives a folder before its contents, so the target folder has been made by
        // the time CopyOneFile checks for the parent.
        for (fs::recursive_directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
            // Carries the place below the source over to the target: from "/a/src", the entry
            // "/a/src/x/y.txt" gives "x/y.txt".
            fs::path target = to / fs::relative(it->path(), from);
            std::error_code e2;
            if (fs::is_directory(it->path(), e2)) fs::create_directories(target, e2);
            else CopyOneFile(it->path(), target, overwrite);
        }
    }
}

void FileSystemObject::MoveFolder(std::string_view source, std::string_view destination) {
    auto folders = Expand(source, true);
    if (folders.empty()) Fail(76);
    bool many = HasWildcards(source);
    for (const auto& from : folders) MoveOne(from, TargetFor(from, destination, many));
}

void FileSystemObject::DeleteFolder(std::string_view path, bool force) {
    auto folders = Expand(path, true);
    if (folders.empty()) Fail(76);
    for (auto& f : folders) Folder(f).Delete(force);
}

File FileSystemObject::GetFile(std::string_view path) const {
    std::optional<fs::file_status> found;  // the path's one look, when it named the file as written
    fs::path p = NativePath(path, &found);
    std::error_code ec;
    // The status is reused when the path existed as written. When it was matched by case or
    // through a listing, `found` is empty and the file is looked at here.
    if (!(found ? fs::is_regular_file(*found) : fs::is_regular_file(p, ec))) Fail(53);
    return File(p);
}

Folder FileSystemObject::GetFolder(std::string_view path) const {
    fs::path p = ToNativePath(path);
    std::error_code ec;
    if (!fs::is_directory(p, ec)) Fail(76);
    return Folder(p);
}

// Works on the text alone, and the path need not exist. "C:\data\a.txt\" gives "a.txt", and "C:\"
// gives an empty string because the colon also ends a part.
std::string FileSystemObject::GetFileName(std::string_view path) const {
    std::string s(path);
    while (EndsWithSeparator(s)) s.pop_back();
    auto cut = s.find_last_of("\\/:");
    return cut == std::string::npos ? s : s.substr(cut + 1);
}

std::string FileSystemObject::GetBaseName(std::string_view path) const {
    std::string name = GetFileName(path);
    // The last dot divides the name: "a.tar.gz" has the base name "a.tar" and the extension "gz",
    // and ".profile" has an empty base name.
    auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string FileSystemObject::GetExtensionName(std::string_view path) const {
    std::string name = GetFileName(path);
    auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string FileSystemObject::GetParentFolderName(std::string_view path) const {
    std::string s(path);
    while (s.size() > 1 && EndsWithSeparator(s) && !(s.size() == 3 && s[1] == ':')) s.pop_back();
    auto cut = s.find_last_of("\\/");
    if (cut == std::string::npos) return {};
    std::string parent = s.substr(0, cut);
    // Keeps the separator on a drive root: for "C:\data" the cut leaves "C:", which becomes "C:\".
    // In the same way "\data" leaves nothing, and the next line restores "\".
    if (parent.size() == 2 && parent[1] == ':') parent += "\\";
    if (parent.empty()) parent = s.substr(0, 1);
    return parent;
}

std::string FileSystemObject::GetDriveName(std::string_view path) const {
    if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':')
        return std::string(path.substr(0, 2));
    return {};
}

std::string FileSystemObject::BuildPath(std::string_view path, std::string_view name) const {
    std::string p(path);
    std::string n(name);
    while (!n.empty() && (n.front() == '\\' || n.front() == '/')) n.erase(n.begin());
    if (p.empty()) return n;
    // No separator follows a bare drive: "C:" and "a" give "C:a", while "C:\x" and "\a" give
    // "C:\x\a".
    if (!EndsWithSeparator(p) && p.back() != ':') p += "\\";
    return p + n;
}

std::string FileSystemObject::GetAbsolutePathName(std::string_view path) const {
    return ToWindowsPath(ToNativePath(path.empty() ? std::string_view(".") : path));
}

std::string FileSystemObject::GetTempName() const {
    static std::mt19937 rng{std::random_device{}()};
    char buffer[16];
    // The mask keeps 20 bits, five hex digits, so the name has 12 characters and fits the buffer
    // with its terminator. Only a name is made; no file is created or checked for.
    std::snprintf(buffer, sizeof buffer, "rad%05X.tmp", static_cast<unsigned>(rng() & 0xFFFFF));
    return buffer;
}

Folder FileSystemObject::GetSpecialFolder(long which) const {
    std::error_code ec;
    switch (which) {
    case 0: return Folder("/usr/share");
    case 1: return Folder("/usr/lib");
    case 2: return Folder(fs::temp_directory_path(ec));
    default: Fail(5);
    }
}

std::unique_ptr<TextStream> FileSystemObject::OpenTextFile(std::string_view path, long mode, bool create) {
    if (mode != ForReading && mode != ForWriting && mode != ForAppending) Fail(5);
    fs::path p = ToNativePath(path);
    std::error_code ec;
    bool exists = fs::is_regular_file(p, ec);
    if (!exists) {
        if (mode == ForReading || !create) Fail(53);
        if (!fs::is_directory(p.parent_path(), ec)) Fail(76);
        // The empty file is made at once, so it exists even before the stream writes anything.
        WriteFileNow(p, {}, false);
    } else if (mode != ForReading) {
        // Checked at opening, so that a read-only file is refused before the caller has written
        // any text.
        RefuseReadOnly(p);
    }
    std::string contents = mode == ForWriting ? std::string() : ReadAllBytes(p.string());
    auto stream = std::make_unique<TextStream>(p, mode, std::move(contents));
    if (mode == ForWriting) stream->Write("");  // opening for writing empties the file at Close
    return stream;
}

std::unique_ptr<TextStream> FileSystemObject::CreateTextFile(std::string_view path, bool overwrite) {
    fs::path p = ToNativePath(path);
    std::error_code ec;
    if (fs::exists(p, ec)) {
        if (!overwrite) Fail(58);
        RefuseReadOnly(p);
    }
    // The old content goes now, whereas OpenTextFile for writing leaves an existing file as it is
    // until Close.
    WriteFileNow(p, {}, false);
    return std::make_unique<TextStream>(p, ForWriting, std::string());
}

}  // namespace os
