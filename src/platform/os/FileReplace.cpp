#include "platform/os/FileReplace.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/CanonicalPaths.h"
#include "platform/os/FileRead.h"
#include "platform/os/Interrupt.h"
#include "platform/os/SaveJournal.h"
#include "platform/vb/Error.h"

namespace os {

namespace fs = std::filesystem;

namespace {

constexpr long kFileAccess = 75;
constexpr std::string_view kTemporarySuffix = ".qpsave~";
// Beside a file a save replaced, its old bytes while the save is undone.
constexpr std::string_view kUndoSuffix = ".qpundo~";
// The journals a cleanup finds beside the files it looks at are read up to the size of a save of this
// many files.
constexpr std::size_t kMembersInFolderJournal = 2000;
// How long a save waits for another save in the same folder before it gives up.
constexpr auto kFolderWait = std::chrono::seconds(10);
constexpr auto kFolderPoll = std::chrono::milliseconds(20);

testing::RenameFunction renameFunction = nullptr;
std::function<void()> temporariesWritten;
// The journals an open refused beside a member, standing in for the one beside the project file, by
// the project file (Identity): no file of the project is saved while one is there.
std::map<std::string, std::string> refusedStandIns;

int Rename(const char* from, const char* to) { return renameFunction ? renameFunction(from, to) : ::rename(from, to); }

[[noreturn]] void Fail(const std::string& path, const std::string& what) {
    vb::Raise(kFileAccess, {}, "Path/File access error: '" + path + "' (" + what + ")");
}

std::string Reason(const std::string& what, int error) { return what + ": " + std::strerror(error); }

// The file a save replaces: a link is followed to the file it names.
std::string Target(const std::string& path, CanonicalPaths& paths) {
    if (!paths.NameIsLink(path)) return path;
    std::error_code ec;
    std::string target = fs::canonical(path, ec).string();
    if (ec) Fail(path, "the link names no file");
    return target;
}

std::string Target(const std::string& path) {
    CanonicalPaths paths;
    return Target(path, paths);
}

// Is it named as a project file is (".vbp", in any case)?
bool IsProjectFileName(const std::string& path) {
    std::string extension = fs::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
    return extension == ".vbp";
}

// The file a path names, for telling whether two paths name one file (links in it followed).
std::string Identity(const std::string& path) {
    std::error_code ec;
    std::string id = fs::weakly_canonical(path, ec).string();
    return ec ? fs::path(path).lexically_normal().string() : id;
}

// Reads the whole file into `bytes`, in the room it already has: a save reads many files into one
// buffer, so that only the largest of them costs fresh memory. `size`, the size a look at the file gave,
// is room enough for a file that did not change since; a file that grew is read on to its end.
bool ReadAll(const std::string& path, std::string& bytes, std::size_t size = 0) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const int failed = ReadToEnd(fd, size, std::numeric_limits<std::size_t>::max(), bytes);
    ::close(fd);
    errno = failed;
    return failed == 0;
}

bool WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A folder with this many of the files looked for in it is listed once rather than each file looked up.
constexpr std::size_t kListedFrom = 8;

// The entries of the open folder `folder` by name, with the type the listing gives (DT_UNKNOWN where the
// file system does not tell); nullopt when it cannot be listed.
std::optional<std::unordered_map<std::string, unsigned char>> EntriesOf(int folder) {
    const int listed = ::dup(folder);  // closedir closes the descriptor it reads
    if (listed < 0) return std::nullopt;
    DIR* dir = ::fdopendir(listed);
    if (!dir) {
        ::close(listed);
        return std::nullopt;
    }
    ::rewinddir(dir);
    std::unordered_map<std::string, unsigned char> entries;
    while (const dirent* entry = ::readdir(dir)) entries.emplace(entry->d_name, entry->d_type);
    ::closedir(dir);
    return entries;
}

// An open folder: fsynced after the renames, and locked while the save runs.
class Folder {
public:
    explicit Folder(const std::string& path) : path_(path), fd_(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ >= 0 && ::fstat(fd_, &st_) == 0) id_ = {st_.st_dev, st_.st_ino};
    }
    ~Folder() {
        if (fd_ >= 0) ::close(fd_);  // also lets the lock go
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    bool Opened() const { return fd_ >= 0; }
    int Descriptor() const { return fd_; }
    std::pair<dev_t, ino_t> Id() const { return id_; }
    const struct ::stat& Stat() const { return st_; }
    const std::string& Path() const { return path_; }
    // Waits for another save to end. A file system without locks is saved without one.
    bool Lock(bool wait) {
        const auto until = std::chrono::steady_clock::now() + kFolderWait;
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR) continue;
            if (errno != EWOULDBLOCK) return true;
            if (!wait || std::chrono::steady_clock::now() >= until) return false;
            std::this_thread::sleep_for(kFolderPoll);
        }
        return true;
    }
    void Sync() const { ::fsync(fd_); }
    // 0 when this user may make and replace files in it, else why not (an errno); asked once.
    int WriteRefusal() const {
        if (writeRefusal_ < 0) writeRefusal_ = ::faccessat(fd_, ".", W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
        return writeRefusal_;
    }

private:
    std::string path_;
    int fd_;
    struct ::stat st_ {};
    std::pair<dev_t, ino_t> id_{};
    mutable int writeRefusal_ = -1;
};

// The folders of these paths, each opened once and locked, in one order (by device and inode) so that two
// saves never wait on each other; raises 75 when one cannot be opened or another save holds it too long.
class Folders {
public:
    explicit Folders(const std::vector<std::pair<std::string, std::string>>& pathAndShown) {
        std::set<std::string> opened;
        for (const auto& [path, shown] : pathAndShown) {
            const std::string folderPath = FolderOf(path);
            if (!opened.insert(folderPath).second) continue;
            auto folder = std::make_unique<Folder>(folderPath);
            if (!folder->Opened()) Fail(shown, Reason("its folder cannot be opened", errno));
            const auto id = folder->Id();
            auto same = std::find_if(folders_.begin(), folders_.end(), [&](auto& f) { return f->Id() == id; });
            if (same == folders_.end()) {
                byPath_[folderPath] = folder.get();
                folders_.push_back(std::move(folder));
            } else {
                byPath_[folderPath] = same->get();
            }
        }
        std::sort(folders_.begin(), folders_.end(), [](auto& a, auto& b) { return a->Id() < b->Id(); });
        for (auto& f : folders_)
            if (!f->Lock(true))
                vb::Raise(kFileAccess, {}, "Path/File access error: another save has been writing in '" + f->Path() +
                                               "' for too long; nothing was saved");
    }
    const Folder& Of(const std::string& path) const { return *byPath_.at(FolderOf(path)); }
    void Sync() const {
        for (auto& f : folders_) f->Sync();
    }

private:
    std::vector<std::unique_ptr<Folder>> folders_;
    std::map<std::string, Folder*> byPath_;
};

// One file of the save (files given twice share one).
struct Entry {
    std::string path;    // as given (for messages)
    std::string target;  // the file replaced
    std::string temp;
    std::string undo;  // the temporary that puts the old bytes back, when the save is undone
    const FileReplacement* file = nullptr;
    struct ::stat st {};  // as the last check saw it (taken before its bytes were read)
    std::optional<FileSeen> checked;  // st as FileSeen, once a check has found the file as expected
    bool existed = false;
    bool written = false;      // temp is there
    bool undoWritten = false;  // undo is there
    bool renamed = false;
    std::string original;  // the bytes it held, for putting them back (a save of several files)
    bool held = false;     // original holds them
};

std::string Listed(const std::vector<Entry>& entries, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i) out += (out.empty() ? "'" : ", '") + entries[i].path + "'";
    return out;
}

void RemoveTemporaries(std::vector<Entry>& entries) {
    for (Entry& e : entries) {
        if (e.written) ::unlink(e.temp.c_str());
        if (e.undoWritten) ::unlink(e.undo.c_str());
        e.written = e.undoWritten = false;
    }
}

bool SameMetadata(const struct ::stat& a, const struct ::stat& b) { return SameMetadata(SeenOf(a), SeenOf(b)); }

// What the file at `path` holds now, its bytes read into `bytes`: a missing file, or the stamp of its
// bytes; nullopt when it cannot be read or is not a file.
std::optional<FileStamp> StampOfFile(const std::string& path, std::string& bytes) {
    struct ::stat st;
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? std::optional<FileStamp>(FileStamp{}) : std::nullopt;
    if (!S_ISREG(st.st_mode)) return std::nullopt;
    if (!ReadAll(path, bytes, static_cast<std::size_t>(st.st_size))) return std::nullopt;
    return StampOf(bytes);
}

// The file is still what the caller read (a missing file: still missing); raises otherwise. The bytes a
// check reads go into `scratch`; with `hold`, they are kept as the file's original ones. The first check
// (`final` false) takes a file whose metadata are those it was read with as unchanged even when they
// are too recent to tell a later write within the same clock tick: the final one, after the
// temporaries are written and before anything is replaced, reads such a file.
void Check(Entry& e, std::string& scratch, bool final, bool hold = false) {
    e.existed = ::lstat(e.target.c_str(), &e.st) == 0;
    if (!e.existed && errno != ENOENT) Fail(e.path, Reason("cannot be read", errno));
    if (e.existed && !S_ISREG(e.st.st_mode)) Fail(e.path, "it is not a file");
    const auto& expected = e.file->expected;
    if (!expected) return;
    FileStamp now;
    if (e.existed) {
        // unchanged since it was read, or since the last check found it as expected: not read again
        const FileSeen seen = SeenOf(e.st);
        auto vouches = [&](const std::optional<FileSeen>& before) {
            return before && before->settled && SameMetadata(*before, seen);
        };
        if (expected->exists && (vouches(expected->seen) || vouches(e.checked))) {
            e.checked = seen;
            return;
        }
        e.checked.reset();
        if (!final && expected->exists && expected->seen && SameMetadata(*expected->seen, seen)) return;
        if (!ReadAll(e.target, scratch, static_cast<std::size_t>(e.st.st_size)))
            Fail(e.path, Reason("cannot be read", errno));
        now = StampOf(scratch);
    }
    if (now == *expected) {
        if (e.existed) e.checked = SeenOf(e.st);
        if (hold && e.existed) {
            e.original = std::move(scratch);
            e.held = true;
            scratch = {};
        }
        return;
    }
    if (!expected->exists) Fail(e.path, "another program created this file after the project was opened; nothing was saved");
    if (!now.exists) Fail(e.path, "another program deleted this file after it was opened; nothing was saved");
    Fail(e.path, "another program changed this file after it was opened; nothing was saved");
}

// What a rename could not be made to do is refused before the first one: the folder lets this user
// make and replace files, a folder with the sticky bit lets this user replace this file, and the file is
// one this user may write (a file the user may not write is read-only to the IDE).
void CheckReplaceable(const Entry& e, const Folder& folder, uid_t me) {
    if (const int refusal = folder.WriteRefusal())
        Fail(e.path, Reason("its folder does not let this user replace files", refusal) + "; nothing was saved");
    if (!e.existed) return;
    if ((folder.Stat().st_mode & S_ISVTX) && me != 0 && e.st.st_uid != me && folder.Stat().st_uid != me)
        Fail(e.path, "its folder lets only the file's owner replace it; nothing was saved");
    if (::faccessat(AT_FDCWD, e.target.c_str(), W_OK, AT_EACCESS) != 0)
        Fail(e.path, Reason("this user may not write it", errno) + "; nothing was saved");
}

// Nothing touched the file since the last check: the same file (device, inode), size and change time.
// Cheaper than reading it, for the moment just before the file's own rename; a write within the file
// system's clock tick after that check, keeping the size, goes unseen.
bool Untouched(const Entry& e) {
    if (!e.file->expected) return true;
    struct ::stat now {};
    const bool exists = ::lstat(e.target.c_str(), &now) == 0;
    if (exists != e.existed) return false;
    return !exists || SameMetadata(now, e.st);
}

// The file still holds what the save read, though its metadata changed (a file touched, or written
// with the same bytes, is no change); takes the new metadata.
bool SameBytes(Entry& e, std::string& scratch) {
    if (!e.file->expected) return true;  // the caller did not ask for a check
    const FileStamp& was = *e.file->expected;
    const auto now = StampOfFile(e.target, scratch);
    if (!now || !(*now == was)) return false;
    struct ::stat st {};
    if (now->exists && ::lstat(e.target.c_str(), &st) == 0) e.st = st;
    return true;
}

// What the journals in a folder say of the temporaries beside them.
struct FolderJournals {
    struct Naming {
        std::string journal;
        std::string project;  // the project file whose save it is ("" when it names none)
    };
    std::unordered_map<std::string, Naming> named;  // by the temporary's Identity: the journal in force naming it
    // Whole ones kept beside a saved file (not a project file) whose every other copy is gone: what a save
    // that was removing its journal left. They name nothing in force.
    std::vector<std::string> orphans;
    std::string unproven;  // one there that cannot be read whole ("" when there is none): it may name any
};

// The journals in the folder `path`, from its listing `entries`, but those named in `spared` (files a
// project lists, whatever their names).
FolderJournals JournalsIn(const std::string& path, const std::unordered_map<std::string, unsigned char>& entries,
                          const std::unordered_set<std::string>& spared) {
    FolderJournals out;
    for (const auto& [name, type] : entries) {
        if (!name.ends_with(kJournalSuffix) && !name.ends_with(std::string(kJournalSuffix) + ".new")) continue;
        const std::string journal = (fs::path(path) / name).string();
        if (spared.contains(journal)) continue;
        const JournalFound found = LookAtJournal(journal, JournalLimit(kMembersInFolderJournal));
        if (found.kind != JournalFound::kWhole && (out.unproven.empty() || journal < out.unproven)) out.unproven = journal;
        // (one kept only here, standing in for a project file's, is in force until its save removes it)
        bool others = false;
        const bool inForce = std::any_of(found.journal.copies.begin(), found.journal.copies.end(), [&](const std::string& copy) {
            struct ::stat st;
            if (Identity(copy) == Identity(journal)) return false;
            others = true;
            return ::lstat(copy.c_str(), &st) == 0;
        }) || !others;
        if (found.kind == JournalFound::kWhole && !inForce && !IsProjectFileName(name.substr(0, name.find(kJournalSuffix)))) {
            out.orphans.push_back(journal);
            continue;
        }
        std::string project;
        for (const auto& copies : {found.journal.copies, found.journal.insteadOf})
            for (const auto& copy : copies)
                if (const std::string file = FileOfJournal(copy); project.empty() && IsProjectFileName(file)) project = file;
        for (const auto& e : found.journal.entries) out.named.emplace(Identity(e.temp), FolderJournals::Naming{journal, project});
    }
    return out;
}

// A temporary found where a save makes its own is left by an interrupted save: it goes, unless a journal
// in its folder still names it (a killed save of another project that shares the file, which an open of
// that project finishes from it), or one there cannot be read whole. Each folder is read once a save.
class Leftovers {
public:
    explicit Leftovers(std::unordered_set<std::string> spared) : spared_(std::move(spared)) {}

    // Raises 75 for `e` when `temp`, beside it in `folder`, may not go.
    void CheckMayGo(const Entry& e, const Folder& folder, const std::string& temp) {
        auto it = byFolder_.find(folder.Path());
        if (it == byFolder_.end()) {
            const auto entries = EntriesOf(folder.Descriptor());
            FolderJournals journals;
            if (!entries) journals.unproven = folder.Path();
            else journals = JournalsIn(folder.Path(), *entries, spared_);
            it = byFolder_.emplace(folder.Path(), std::move(journals)).first;
        }
        const FolderJournals& journals = it->second;
        if (const auto named = journals.named.find(Identity(temp)); named != journals.named.end()) {
            const auto& [journal, project] = named->second;
            Fail(e.path, "'" + temp + "' beside it holds its text from an interrupted save" +
                             (project.empty() ? "" : " of '" + project + "'") + ", which the journal '" + journal +
                             "' names: open " + (project.empty() ? "the project that save was of" : "that project") +
                             " to finish the save; nothing was saved");
        }
        if (!journals.unproven.empty())
            Fail(e.path, "'" + temp + "' beside it may hold the text of an interrupted save: '" + journals.unproven +
                             "' there cannot be read whole; nothing was saved");
    }

private:
    std::unordered_set<std::string> spared_;
    std::map<std::string, FolderJournals> byFolder_;
};

// Writes `bytes` to `temp` beside the file of `e`, with the file's mode and, where permitted, its owner
// (told in `ownerLost` when it could not be kept), and fsyncs it. A file already there goes first, when
// `leftovers` lets it.
void WriteBeside(Entry& e, const Folder& folder, const std::string& temp, std::string_view bytes, bool& written,
                 bool* ownerLost, Leftovers& leftovers) {
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    const mode_t mode = e.existed ? 0600 : 0666;
    int fd = ::open(temp.c_str(), flags, mode);
    if (fd < 0 && errno == EEXIST) {
        // left by an interrupted save (no save of ours holds the folder but this one), or another program's
        leftovers.CheckMayGo(e, folder, temp);
        ::unlink(temp.c_str());
        fd = ::open(temp.c_str(), flags, mode);
    }
    if (fd < 0) Fail(e.path, Reason("cannot create the file beside it", errno));
    written = true;
    auto fail = [&](const char* what) {
        int error = errno;
        ::close(fd);
        Fail(e.path, Reason(what, error));
    };
    if (e.existed) {
        // The umask filters the mode given to open; the owner is ours. Give both back as they were
        // (the owner first: a change of owner clears the set-id bits).
        struct ::stat mine;
        if (::fstat(fd, &mine) == 0 && (mine.st_uid != e.st.st_uid || mine.st_gid != e.st.st_gid)) {
            if (::fchown(fd, e.st.st_uid, e.st.st_gid) != 0 && mine.st_gid != e.st.st_gid) {
                [[maybe_unused]] int ignored = ::fchown(fd, static_cast<uid_t>(-1), e.st.st_gid);
            }
            if (ownerLost && ::fstat(fd, &mine) == 0 && (mine.st_uid != e.st.st_uid || mine.st_gid != e.st.st_gid))
                *ownerLost = true;
        }
        if (::fchmod(fd, e.st.st_mode & 07777) != 0) fail("cannot give it the mode of the file");
    }
    if (!WriteAll(fd, bytes)) fail("write failed");
    if (::fsync(fd) != 0) fail("write failed");
    if (::close(fd) != 0) Fail(e.path, Reason("write failed", errno));
}

// Writes a journal at `path` and fsyncs it (its folder is fsynced by the caller). A journal already
// there is replaced only with `replace` (through a file beside it and a rename, so that a reader finds
// one whole journal or the other).
void WriteJournalFile(const std::string& path, const std::string& text, bool replace) {
    const std::string file = replace ? path + ".new" : path;
    if (replace) ::unlink(file.c_str());
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) Fail(path, Reason("the save's journal cannot be written", errno) + "; nothing was saved");
    const bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    const int error = errno;
    if (::close(fd) != 0 || !ok) {
        ::unlink(file.c_str());
        Fail(path, Reason("the save's journal cannot be written", ok ? errno : error) + "; nothing was saved");
    }
    if (replace && Rename(file.c_str(), path.c_str()) != 0) {
        const int failed = errno;
        ::unlink(file.c_str());
        Fail(path, Reason("the save's journal cannot be written", failed));
    }
}

// The renames of a save of several files, and putting back what they replaced when the save cannot go
// on: the journal says at every moment which way an interrupted save is finished.
class Transaction {
public:
    Transaction(std::vector<Entry>& entries, const Folders& folders, Leftovers& leftovers, std::vector<std::string> journals,
                std::vector<std::string> insteadOf)
        : entries_(entries), folders_(folders), leftovers_(leftovers) {
        journal_.copies = std::move(journals);
        journal_.insteadOf = std::move(insteadOf);
    }

    bool Journaled() const { return !journal_.copies.empty(); }

    // Before anything is written: a journal left beside a project file is an interrupted save that an
    // open must finish, or one it refused (a save of one file of the project included).
    static void CheckNoJournal(const std::vector<std::string>& projectJournals) {
        for (const auto& copy : projectJournals)
            for (const auto& name : {copy, copy + ".new"})
                if (::access(name.c_str(), F_OK) == 0)
                    Fail(name, "an interrupted save left this journal, which the open did not finish (it said why); "
                               "nothing was saved");
    }

    // The bytes each file holds, for putting them back, checked against what the save read.
    void HoldOriginals() {
        for (Entry& e : entries_) {
            if (!e.existed || e.held) continue;  // read by the check just before
            const auto now = StampOfFile(e.target, e.original);
            if (!now) Fail(e.path, Reason("cannot be read", errno));
            if (e.file->expected && !(*now == *e.file->expected))
                Fail(e.path, "another program changed this file after it was opened; nothing was saved");
        }
    }

    void Begin() {
        if (!Journaled()) return;
        journal_.generation = 1;
        journal_.entries.clear();
        for (const Entry& e : entries_)
            journal_.entries.push_back(
                {e.target, e.temp, e.existed ? StampOf(e.original) : FileStamp{}, StampOf(e.file->bytes)});
        std::size_t written = 0;
        try {
            for (; written < journal_.copies.size(); ++written) {
                const std::string& copy = journal_.copies[written];
                WriteJournalFile(copy, FormatJournal(journal_, FolderOf(copy)), false);
            }
            SyncJournalFolders();
        } catch (...) {
            // no rename has begun: a copy left would only stop the next save
            for (std::size_t i = 0; i < written; ++i) ::unlink(journal_.copies[i].c_str());
            throw;
        }
    }

    // Every rename done and durable: the journal goes.
    void End() {
        folders_.Sync();
        RemoveJournal();
    }

    // Puts back the files replaced before file k, from the bytes they held, and raises 75 saying why
    // file k stopped the save; the project is as it was opened.
    [[noreturn]] void Undo(std::size_t k, const std::string& reason) {
        const std::string failure = "Path/File access error: '" + entries_[k].path + "' (" + reason + "); ";
        std::size_t done = 0;
        while (done < entries_.size() && entries_[done].renamed) ++done;
        if (done == 0) {
            RemoveTemporaries(entries_);
            RemoveJournal();
            vb::Raise(kFileAccess, {}, failure + "nothing was saved");
        }
        const std::string putBack = Listed(entries_, 0, done);
        try {
            for (std::size_t i = 0; i < done; ++i) {
                Entry& e = entries_[i];
                if (e.existed) WriteBeside(e, folders_.Of(e.target), e.undo, e.original, e.undoWritten, nullptr, leftovers_);
            }
            if (Journaled()) {
                SaveJournal back;
                back.generation = 2;
                back.copies = journal_.copies;
                back.insteadOf = journal_.insteadOf;
                for (std::size_t i = 0; i < done; ++i) {
                    const Entry& e = entries_[i];
                    back.entries.push_back({e.target, e.existed ? e.undo : std::string(), StampOf(e.file->bytes),
                                            e.existed ? StampOf(e.original) : FileStamp{}});
                }
                for (const auto& copy : journal_.copies) WriteJournalFile(copy, FormatJournal(back, FolderOf(copy)), true);
                SyncJournalFolders();
            }
        } catch (const vb::Error& e) {
            // The old bytes cannot be put back: the journal still says to finish the save, which the
            // next open does for every file but this one.
            for (Entry& entry : entries_)
                if (entry.undoWritten) ::unlink(entry.undo.c_str()), entry.undoWritten = false;
            vb::Raise(kFileAccess, {}, failure + "the files saved (" + putBack + ") could not be put back: " +
                                           e.Description + "; open the project again to finish the save");
        }
        for (std::size_t i = done; i < entries_.size(); ++i)
            if (entries_[i].written) ::unlink(entries_[i].temp.c_str()), entries_[i].written = false;
        folders_.Sync();
        for (std::size_t i = 0; i < done; ++i) {
            Entry& e = entries_[i];
            const int rc = e.existed ? Rename(e.undo.c_str(), e.target.c_str()) : ::unlink(e.target.c_str());
            if (rc != 0) {
                const std::string why = Reason("cannot put back '" + e.path + "'", errno);
                vb::Raise(kFileAccess, {}, failure + why + "; open the project again to finish putting the files back");
            }
            e.undoWritten = false;
            e.renamed = false;
        }
        folders_.Sync();
        RemoveJournal();
        vb::Raise(kFileAccess, {}, failure + "nothing was saved (" + putBack + " put back as they were)");
    }

private:
    void SyncJournalFolders() const {
        for (const auto& copy : journal_.copies) folders_.Of(copy).Sync();
    }
    void RemoveJournal() {
        for (const auto& copy : journal_.copies) ::unlink(copy.c_str());
        SyncJournalFolders();
    }

    std::vector<Entry>& entries_;
    const Folders& folders_;
    Leftovers& leftovers_;
    SaveJournal journal_;
};

}  // namespace

FileStamp StampOf(std::string_view bytes) {
    // FNV-1a over eight bytes at a time, each product folded back into itself: enough to tell a changed
    // file from the one read, with its size beside it, at the speed of reading memory. Four such hashes
    // take turns over the words (the multiplications of one do not wait for another's), then are hashed
    // together. A save's journal keeps stamps on disk for the next open: a change of how they are made
    // needs a new version of the journal (SaveJournal.cpp).
    constexpr std::uint64_t kPrime = 1099511628211ull;
    const auto mix = [](std::uint64_t h, std::uint64_t word) {
        h = (h ^ word) * kPrime;
        return h ^ (h >> 29);
    };
    const auto wordAt = [&](std::size_t at) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + at, sizeof word);
        return word;
    };
    std::uint64_t h = 1469598103934665603ull;
    std::size_t i = 0;
    if (bytes.size() >= 32) {
        std::uint64_t a = h, b = h + 1, c = h + 2, d = h + 3;
        for (; i + 32 <= bytes.size(); i += 32) {
            a = mix(a, wordAt(i));
            b = mix(b, wordAt(i + 8));
            c = mix(c, wordAt(i + 16));
            d = mix(d, wordAt(i + 24));
        }
        h = mix(mix(mix(mix(h, a), b), c), d);
    }
    for (; i + 8 <= bytes.size(); i += 8) h = mix(h, wordAt(i));
    for (; i < bytes.size(); ++i) h = (h ^ static_cast<unsigned char>(bytes[i])) * kPrime;
    return FileStamp{true, bytes.size(), h};
}

bool MayWrite(const std::string& path) { return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0; }

std::string TemporaryOf(const std::string& path) { return Target(path) + std::string(kTemporarySuffix); }

void ReplaceFiles(const std::vector<FileReplacement>& files, ReplaceReport& report, const std::vector<std::string>& journals,
                  CanonicalPaths* resolved) {
    report.replaced.assign(files.size(), false);
    std::vector<Entry> entries;
    std::vector<std::size_t> entryOf(files.size());
    std::map<std::string, std::size_t> byIdentity;
    CanonicalPaths own;
    CanonicalPaths& paths = resolved ? *resolved : own;
    for (std::size_t i = 0; i < files.size(); ++i) {
        Entry e;
        e.path = files[i].path;
        e.target = Target(files[i].path, paths);
        e.temp = e.target + std::string(kTemporarySuffix);
        e.undo = e.target + std::string(kUndoSuffix);
        e.file = &files[i];
        std::error_code ec;
        std::string identity = paths.Of(e.target, ec).string();
        if (ec) identity = fs::absolute(e.target, ec).lexically_normal().string();
        auto [it, fresh] = byIdentity.emplace(identity, entries.size());
        if (!fresh) {
            const Entry& first = entries[it->second];
            if (first.file->bytes != files[i].bytes)
                Fail(e.path, "two different texts would be saved to this one file; nothing was saved");
            entryOf[i] = it->second;
            continue;
        }
        entryOf[i] = entries.size();
        entries.push_back(std::move(e));
    }
    if (entries.empty()) return;

    // A save of one file needs no journal: its one rename is whole or not done.
    std::vector<std::string> projectJournals, journalCopies;
    {
        std::set<std::string> seen;
        for (const auto& file : journals)
            if (seen.insert(JournalOf(file)).second) projectJournals.push_back(JournalOf(file));
        if (entries.size() > 1 && !projectJournals.empty()) {
            journalCopies = projectJournals;
            // and beside the first file of each other folder the save writes in: an open of another
            // project that shares a file there finds that a save's temporary there is no leftover
            std::set<std::string> folders;
            for (const auto& copy : journalCopies) folders.insert(FolderOf(copy));
            for (const Entry& e : entries)
                if (folders.insert(FolderOf(e.target)).second) journalCopies.push_back(JournalOf(e.target));
        }
    }
    std::vector<std::pair<std::string, std::string>> locked;
    for (const Entry& e : entries) locked.emplace_back(e.target, e.path);
    for (const auto& copy : journalCopies) locked.emplace_back(copy, copy);
    const Folders folders(locked);
    // Beside a project file in a folder this user may not write (its members lie elsewhere), the copies
    // beside the saved files stand in for its journal, and the person is told where it is.
    std::vector<std::string> insteadOf;
    std::erase_if(journalCopies, [&](const std::string& copy) {
        const bool standIn = std::find(projectJournals.begin(), projectJournals.end(), copy) != projectJournals.end() &&
                             folders.Of(copy).WriteRefusal() != 0;
        if (standIn) insteadOf.push_back(copy);
        return standIn;
    });
    const auto kept = std::find_if(journalCopies.begin(), journalCopies.end(), [&](const std::string& copy) {
        return std::find(projectJournals.begin(), projectJournals.end(), copy) == projectJournals.end();
    });
    if (kept != journalCopies.end())
        for (const auto& standIn : insteadOf)
            report.notes.push_back("the save's journal is kept at '" + *kept + "' instead of beside the project file '" +
                                   FileOfJournal(standIn) + "' (its folder may not be written)");
    std::unordered_set<std::string> targets;  // a file of the save is none of the journals in its folders
    for (const Entry& e : entries) targets.insert(e.target);
    Leftovers leftovers(std::move(targets));
    Transaction transaction(entries, folders, leftovers, journalCopies, insteadOf);
    projectJournals.insert(projectJournals.end(), journalCopies.begin(), journalCopies.end());
    for (const auto& file : journals)
        if (const auto refused = refusedStandIns.find(Identity(file)); refused != refusedStandIns.end())
            projectJournals.push_back(refused->second);
    Transaction::CheckNoJournal(projectJournals);

    const uid_t me = ::geteuid();
    std::string scratch;  // the bytes of each file a check reads, one after the other
    for (Entry& e : entries) {
        Check(e, scratch, false);
        CheckReplaceable(e, folders.Of(e.target), me);
    }
    std::vector<bool> ownerLost(entries.size(), false);
    // A run interrupted (Ctrl+C, SIGTERM, SIGHUP) while the temporaries are written ends with them
    // removed; once the journal is written the renames go on to the end, and the run ends after them.
    std::optional<InterruptCleanup> interrupted;
    interrupted.emplace([&entries] { RemoveTemporaries(entries); });
    try {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            bool lost = false;
            WriteBeside(entries[i], folders.Of(entries[i].target), entries[i].temp, entries[i].file->bytes,
                        entries[i].written, &lost, leftovers);
            ownerLost[i] = lost;
            EndIfInterrupted();
        }
        if (temporariesWritten) temporariesWritten();
        // Writing and syncing every temporary takes long on a large save: another program's change in
        // that time is found here, so that only the renames below can overwrite one.
        for (Entry& e : entries) Check(e, scratch, true, entries.size() > 1);
        if (entries.size() > 1) transaction.HoldOriginals();
        interrupted.reset();
        transaction.Begin();
    } catch (...) {
        RemoveTemporaries(entries);
        throw;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (e.existed && e.st.st_nlink > 1)
            report.notes.push_back("'" + e.path + "' had other hard links: they are broken and keep the old text");
        if (ownerLost[i])
            report.notes.push_back("'" + e.path + "' could not keep its owner (user " + std::to_string(e.st.st_uid) +
                                   ", group " + std::to_string(e.st.st_gid) + "): it now belongs to this user");
    }

    for (std::size_t k = 0; k < entries.size(); ++k) {
        Entry& e = entries[k];
        if (!Untouched(e) && !SameBytes(e, scratch))
            transaction.Undo(k, "another program changed this file while it was being saved");
        if (Rename(e.temp.c_str(), e.target.c_str()) != 0) transaction.Undo(k, Reason("cannot replace it", errno));
        e.written = false;
        e.renamed = true;
    }
    // The renames are durable once their folders are; then the journal may go.
    transaction.End();
    for (std::size_t i = 0; i < files.size(); ++i) report.replaced[i] = true;
}

void ReplaceFile(const std::string& path, std::string_view bytes, std::optional<FileStamp> expected) {
    ReplaceReport report;
    ReplaceFiles({FileReplacement{path, std::string(bytes), expected}}, report);
}

namespace {

// The paths, each once, by their folder (FolderOf), in their order.
std::map<std::string, std::vector<std::string>> ByFolder(const std::vector<std::string>& paths) {
    std::map<std::string, std::vector<std::string>> out;
    std::unordered_set<std::string_view> taken;
    for (const auto& path : paths)
        if (taken.insert(path).second) out[FolderOf(path)].push_back(path);
    return out;
}

}  // namespace

std::vector<std::string> StaleTemporaries(const std::vector<std::string>& files, bool remove,
                                          const std::vector<std::string>& keep) {
    // The temporaries: each beside its file, or beside the file a link names. Where many files share a
    // folder, its listing tells which of them are links (the others are what they name).
    std::map<std::string, std::optional<std::unordered_map<std::string, unsigned char>>> listings;
    for (const auto& [path, inFolder] : ByFolder(files)) {
        if (inFolder.size() < kListedFrom) continue;
        const Folder folder(path);
        if (folder.Opened()) listings[path] = EntriesOf(folder.Descriptor());
    }
    std::vector<std::string> temporaries;
    const auto add = [&](const std::string& target) {
        for (const auto suffix : {kTemporarySuffix, kUndoSuffix}) temporaries.push_back(target + std::string(suffix));
    };
    for (const auto& file : files) {
        if (file.empty()) continue;
        if (const auto listing = listings.find(FolderOf(file)); listing != listings.end() && listing->second) {
            const std::string name = fs::path(file).filename().string();
            const auto it = listing->second->find(name);
            if (!name.empty() && name != "." && name != ".." &&
                (it == listing->second->end() || (it->second != DT_LNK && it->second != DT_UNKNOWN))) {
                add(file);  // no link: its own target
                continue;
            }
        }
        try {
            add(Target(file));
        } catch (const vb::Error&) {
            // a link that names no file: no save of ours wrote beside it
        }
    }
    // A file the project lists is its own, whatever its name, and a temporary a journal in force names
    // holds a save's text that an open has not yet put in place.
    std::unordered_set<std::string> spared(files.begin(), files.end());
    spared.insert(keep.begin(), keep.end());
    std::erase_if(temporaries, [&](const std::string& t) { return spared.contains(t); });
    std::vector<std::string> found;
    for (const auto& [path, inFolder] : ByFolder(temporaries)) {
        Folder folder(path);
        if (!folder.Opened() || !folder.Lock(false)) continue;
        // listed while the folder is held: no save of ours makes a temporary in it meanwhile
        const auto entries = EntriesOf(folder.Descriptor());
        if (!entries) continue;
        // A journal here (of a save of another project that shares a file here, say) may name any of
        // them: those it names are no leftovers, and while one here cannot be read none is.
        const FolderJournals journals = JournalsIn(path, *entries, spared);
        if (!journals.unproven.empty()) continue;
        for (const auto& orphan : journals.orphans)
            if (!remove || ::unlink(orphan.c_str()) == 0) found.push_back(orphan);
        for (const auto& temporary : inFolder) {
            if (!entries->contains(fs::path(temporary).filename().string())) continue;
            if (!journals.named.empty() && journals.named.contains(Identity(temporary))) continue;
            struct ::stat st;
            if (::lstat(temporary.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
            if (remove && ::unlink(temporary.c_str()) != 0) continue;
            found.push_back(temporary);
        }
    }
    return found;
}

namespace {


// The journal in force where a copy lies: the copy, or the one an undoing wrote beside it to take its
// place (whole: the undoing was stopped just before the rename).
JournalFound LookAtCopy(const std::string& copy, std::size_t limit) {
    JournalFound found = LookAtJournal(copy, limit);
    JournalFound next = LookAtJournal(copy + ".new", limit);
    if (next.kind == JournalFound::kRefused) return next;
    if (next.kind == JournalFound::kWhole && (found.kind != JournalFound::kWhole || next.journal.generation > found.journal.generation))
        return next;
    return found;
}

// A copy named by the journal at `path`, which was cut short as it was written, that a save of several
// projects wrote whole before it (each project's in turn): that save is in force, and the copy (its path
// in `whole`) is its journal. A copy refused is answered too: it may be that journal. Nothing when no
// copy it names is whole and names it back: no rename had begun.
JournalFound WholeCopyOf(const std::string& path, const SaveJournal& cutShort, std::size_t limit, std::string& whole) {
    for (const auto& copy : cutShort.copies) {
        if (Identity(copy) == Identity(path) || !copy.ends_with(kJournalSuffix)) continue;
        JournalFound other = LookAtCopy(copy, limit);
        const bool namesIt = std::any_of(other.journal.copies.begin(), other.journal.copies.end(),
                                         [&](const std::string& c) { return Identity(c) == Identity(path); });
        if (other.kind == JournalFound::kRefused || (other.kind == JournalFound::kWhole && namesIt)) {
            whole = copy;
            return other;
        }
    }
    return {};
}

bool SameSave(const SaveJournal& a, const SaveJournal& b) {
    const auto targets = [](const SaveJournal& j) {
        std::set<std::string> out;
        for (const auto& e : j.entries) out.insert(e.target);
        return out;
    };
    return std::set<std::string>(a.copies.begin(), a.copies.end()) == std::set<std::string>(b.copies.begin(), b.copies.end()) &&
           targets(a) == targets(b);
}

// Why the journal at `path`, found by the open of the project file `projectFile`, may not be taken
// (empty: it may): each copy it names is a journal of this same save, kept beside a project file or a
// file it saves; each journal it stands in for lies beside a project file; every file it names is a
// file of those projects, a regular file or none, each replaced by a temporary beside it that this user
// or the file's owner made.
std::string Refusal(const std::string& projectFile, const std::string& path, SaveJournal& journal, std::size_t limit,
                    const ProjectMembers& membersOf, std::set<std::string>& members) {
    std::set<std::string> targets, projects{Identity(projectFile)};
    for (const auto& e : journal.entries) targets.insert(Identity(e.target));
    const auto shown = [](const std::string& p) { return "'" + p + "'"; };
    const auto take = [&](const std::string& file) {
        const auto listed = membersOf ? membersOf(file) : std::nullopt;
        if (!listed) return false;
        for (const auto& m : *listed) members.insert(Identity(m));
        return true;
    };
    const auto isProject = [&](const std::string& file) {
        struct ::stat st;
        return ::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && take(file);
    };
    // read beside another project file (the copy a group's save wrote whole before this project's)
    if (const std::string file = FileOfJournal(path);
        IsProjectFileName(file) && Identity(file) != Identity(projectFile) && isProject(file))
        projects.insert(Identity(file));
    for (const auto& standsFor : journal.insteadOf) {
        const std::string file = FileOfJournal(standsFor);
        if (file.empty() || !(Identity(file) == Identity(projectFile) || isProject(file)))
            return "it stands in for " + shown(standsFor) + ", which is beside no project file";
        projects.insert(Identity(file));
    }
    for (const auto& copy : std::vector<std::string>(journal.copies)) {
        if (Identity(copy) == Identity(path)) continue;  // where it was read
        if (!copy.ends_with(kJournalSuffix)) return "it names " + shown(copy) + " as a copy of itself, which is no journal";
        const std::string file = FileOfJournal(copy);
        const bool project = isProject(file);
        if (!project && !targets.contains(Identity(file)))
            return "it names " + shown(copy) + " as a copy of itself, beside no file of its save";
        if (project) projects.insert(Identity(file));
        JournalFound other = LookAtCopy(copy, limit);
        if (other.kind == JournalFound::kRefused) return "its copy " + shown(copy) + " is refused: " + other.refusal;
        if (other.kind != JournalFound::kWhole) continue;  // removed (or never written) after this one
        if (!SameSave(other.journal, journal)) return "its copy " + shown(copy) + " is the journal of another save";
        // An undoing save replaces every copy in turn: a copy of a higher generation is the one in force.
        if (other.journal.generation > journal.generation) journal = std::move(other.journal);
    }
    // a save that changes a project file may add members: the files its new text lists are the project's too
    for (const auto& e : journal.entries)
        if (projects.contains(Identity(e.target)) && !e.temp.empty()) {
            struct ::stat st;
            if (::lstat(e.temp.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) take(e.temp);
        }
    for (const auto& e : journal.entries) {
        if (!members.contains(Identity(e.target)))
            return "it names " + shown(e.target) + ", which is no file of the projects it is kept beside";
        const bool temporary = e.temp == e.target + std::string(kTemporarySuffix) || e.temp == e.target + std::string(kUndoSuffix) ||
                               (e.temp.empty() && !e.to.exists);
        if (!temporary) return "it names " + shown(e.temp) + ", which is no temporary of " + shown(e.target);
        struct ::stat target {}, temp {};
        const bool targetThere = ::lstat(e.target.c_str(), &target) == 0;
        if (targetThere && !S_ISREG(target.st_mode)) return "it names " + shown(e.target) + ", which is not a file";
        if (e.temp.empty() || ::lstat(e.temp.c_str(), &temp) != 0) continue;
        if (!S_ISREG(temp.st_mode)) return "it names " + shown(e.temp) + ", which is not a file";
        if (temp.st_uid != ::geteuid() && !(targetThere && temp.st_uid == target.st_uid))
            return "it names " + shown(e.temp) + ", which another user made (user " + std::to_string(temp.st_uid) + ")";
    }
    return {};
}

// A journal beside a member of the project file `file` (`own`, each a member in `members`), in a
// folder other than the project file's, that stands in for the journal beside it (a save that could
// not write there): its path in `path`. One there that is refused (that cannot be read, or that
// another user may write) may be this project's only while this user may not write the project file's
// folder (a save of it keeps its journal there then): refused then, and left otherwise, as the journal
// of another project's save is.
JournalFound LookForStandIn(const std::string& file, const std::vector<std::string>& own, const std::set<std::string>& members,
                            std::size_t limit, std::string& path) {
    const std::string projectJournal = Identity(JournalOf(file));
    const std::string projectFolder = Identity(FolderOf(file));
    std::set<std::string> folders;
    for (const auto& m : own) folders.insert(FolderOf(m));
    std::erase_if(folders, [&](const std::string& folder) { return Identity(folder) == projectFolder; });
    std::optional<bool> mayWrite;
    for (const auto& folder : folders) {
        const Folder opened(folder);
        const auto entries = opened.Opened() ? EntriesOf(opened.Descriptor()) : std::nullopt;
        if (!entries) continue;
        std::set<std::string> names;  // in one order, whatever the listing's
        for (const auto& [name, type] : *entries) {
            std::string journal = name.ends_with(std::string(kJournalSuffix) + ".new") ? name.substr(0, name.size() - 4) : name;
            if (journal.ends_with(kJournalSuffix)) names.insert(std::move(journal));
        }
        for (const auto& name : names) {
            const std::string journal = (fs::path(folder) / name).string();
            if (members.contains(Identity(journal)) || members.contains(Identity(journal + ".new"))) continue;
            JournalFound found = LookAtCopy(journal, limit);
            const bool ours = std::any_of(found.journal.insteadOf.begin(), found.journal.insteadOf.end(),
                                          [&](const std::string& s) { return Identity(s) == projectJournal; });
            if (!ours && found.kind != JournalFound::kRefused) continue;
            if (!ours) {
                if (!mayWrite) mayWrite = ::faccessat(AT_FDCWD, FolderOf(file).c_str(), W_OK | X_OK, AT_EACCESS) == 0;
                if (*mayWrite) continue;
            }
            path = journal;
            return found;
        }
    }
    return {};
}

}  // namespace

std::optional<InterruptedSave> FinishInterruptedSave(const std::string& file, bool apply, const ProjectMembers& membersOf) {
    const std::string beside = JournalOf(file);
    // The project's own files first: a member named like its journal is a member, never a journal.
    std::set<std::string> members{Identity(file)};
    const auto own = membersOf ? membersOf(file) : std::nullopt;
    if (own)
        for (const auto& m : *own) members.insert(Identity(m));
    if (members.contains(Identity(beside)) || members.contains(Identity(beside + ".new"))) return std::nullopt;
    const std::size_t limit = JournalLimit(own ? own->size() : 1);

    InterruptedSave out;
    out.project = file;
    out.journal = beside;
    JournalFound found = LookAtCopy(beside, limit);
    if (found.kind == JournalFound::kNone && own) found = LookForStandIn(file, *own, members, limit, out.journal);
    if (found.kind == JournalFound::kNone) return std::nullopt;
    if (found.kind == JournalFound::kCutShort) {
        // Cut short while it was written: the save had not begun to rename, and its temporaries are stale,
        // unless it was a save of several projects that had written another's journal whole.
        std::string whole;
        JournalFound other = WholeCopyOf(out.journal, found.journal, limit, whole);
        if (other.kind == JournalFound::kNone) {
            if (apply) ::unlink(out.journal.c_str()), ::unlink((out.journal + ".new").c_str());
            return std::nullopt;
        }
        found = std::move(other);
        out.cutShort = std::move(out.journal);
        out.journal = std::move(whole);
    }
    if (found.kind == JournalFound::kRefused) {
        out.refused = found.refusal;
    } else {
        if (std::string why = Refusal(file, out.journal, found.journal, limit, membersOf, members); !why.empty())
            out.refused = std::move(why);
    }
    if (!out.refused.empty()) {
        if (out.journal != beside) refusedStandIns[Identity(file)] = out.journal;
        return out;
    }
    SaveJournal journal = std::move(found.journal);
    const std::string& path = out.journal;
    std::vector<std::pair<std::string, std::string>> locked{{path, path}};
    for (const auto& e : journal.entries) locked.emplace_back(e.target, e.target);
    for (const auto& copy : journal.copies) locked.emplace_back(copy, copy);
    const Folders folders(locked);

    out.undoing = journal.generation > 1;
    bool keep = false;  // a temporary is left for the person: so is the journal that names it
    std::string bytes;
    for (const auto& e : journal.entries) {
        const auto target = StampOfFile(e.target, bytes);
        const auto temp = e.temp.empty() ? std::optional<FileStamp>(FileStamp{}) : StampOfFile(e.temp, bytes);
        if (!apply && temp && temp->exists) out.kept.push_back(e.temp);
        if (target && *target == e.to) {
            out.inPlace.push_back(e.target);
            if (apply && temp && temp->exists) ::unlink(e.temp.c_str());  // renamed before, or copied by hand
            continue;
        }
        if (target && *target == e.from && (!e.to.exists || (temp && *temp == e.to))) {
            const bool done = !apply || (!e.to.exists ? ::unlink(e.target.c_str()) : Rename(e.temp.c_str(), e.target.c_str())) == 0;
            if (done) {
                out.replaced.push_back(e.target);
                out.replacedFrom.push_back(e.to.exists ? e.temp : std::string());
                continue;
            }
            // the folder refuses it (an append-only folder, a full disk): left for a later open
            out.refusedBy.emplace_back(e.target, Reason(e.to.exists ? "cannot replace it" : "cannot remove it", errno));
            if (e.to.exists) out.kept.push_back(e.temp);
            keep = true;
            continue;
        }
        // Another program's change since, or the save's own bytes are gone: left as it is.
        const bool tempKept = temp && temp->exists;
        out.leftAlone.emplace_back(e.target, tempKept ? e.temp : std::string());
        if (apply && tempKept) out.kept.push_back(e.temp);
        keep = keep || tempKept;
    }
    if (apply) folders.Sync();
    out.finished = !keep;
    if (apply && out.finished) {
        std::set<std::string> copies(journal.copies.begin(), journal.copies.end());
        copies.insert(path);
        for (const auto& copy : copies) {
            if (::unlink(copy.c_str()) != 0 && errno != ENOENT && out.notRemoved.empty())
                out.notRemoved = Reason("cannot remove " + copy, errno);
            ::unlink((copy + ".new").c_str());
        }
        folders.Sync();
    }
    return out;
}

namespace testing {
void SetRename(RenameFunction rename) { renameFunction = rename; }
void SetTemporariesWritten(std::function<void()> hook) { temporariesWritten = std::move(hook); }
}  // namespace testing

}  // namespace os
