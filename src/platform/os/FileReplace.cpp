#include "platform/os/FileReplace.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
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

#include "platform/vb/Error.h"

namespace os {

namespace fs = std::filesystem;

namespace {

constexpr long kFileAccess = 75;
constexpr std::string_view kTemporarySuffix = ".qpsave~";
// How long a save waits for another save in the same folder before it gives up.
constexpr auto kFolderWait = std::chrono::seconds(10);
constexpr auto kFolderPoll = std::chrono::milliseconds(20);

testing::RenameFunction renameFunction = nullptr;
std::function<void()> temporariesWritten;

int Rename(const char* from, const char* to) { return renameFunction ? renameFunction(from, to) : ::rename(from, to); }

[[noreturn]] void Fail(const std::string& path, const std::string& what) {
    vb::Raise(kFileAccess, {}, "Path/File access error: '" + path + "' (" + what + ")");
}

std::string Reason(const std::string& what, int error) { return what + ": " + std::strerror(error); }

// The file a save replaces: a link is followed to the file it names.
std::string Target(const std::string& path) {
    std::error_code ec;
    if (!fs::is_symlink(path, ec)) return path;
    std::string target = fs::canonical(path, ec).string();
    if (ec) Fail(path, "the link names no file");
    return target;
}

std::string FolderOf(const std::string& path) {
    std::string folder = fs::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

bool ReadAll(const std::string& path, std::string& bytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bytes.clear();
    char buffer[65536];
    while (true) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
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

// An open folder: fsynced after the renames, and locked while the save runs.
class Folder {
public:
    explicit Folder(const std::string& path) : path_(path), fd_(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        struct ::stat st;
        if (fd_ >= 0 && ::fstat(fd_, &st) == 0) id_ = {st.st_dev, st.st_ino};
    }
    ~Folder() {
        if (fd_ >= 0) ::close(fd_);  // also lets the lock go
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    bool Opened() const { return fd_ >= 0; }
    int Descriptor() const { return fd_; }
    std::pair<dev_t, ino_t> Id() const { return id_; }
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

private:
    std::string path_;
    int fd_;
    std::pair<dev_t, ino_t> id_{};
};

// One file of the save (files given twice share one).
struct Entry {
    std::string path;    // as given (for messages)
    std::string target;  // the file replaced
    std::string temp;
    const FileReplacement* file = nullptr;
    struct ::stat st {};  // as the last check saw it (taken before its bytes were read)
    std::optional<FileSeen> checked;  // st as FileSeen, once a check has found the file as expected
    bool existed = false;
    bool written = false;
};

std::string Listed(const std::vector<Entry>& entries, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i) out += (out.empty() ? "'" : ", '") + entries[i].path + "'";
    return out;
}

void RemoveTemporaries(std::vector<Entry>& entries) {
    for (Entry& e : entries)
        if (e.written) {
            ::unlink(e.temp.c_str());
            e.written = false;
        }
}

// The file is still what the caller read (a missing file: still missing); raises otherwise.
void Check(Entry& e) {
    e.existed = ::lstat(e.target.c_str(), &e.st) == 0;
    if (!e.existed && errno != ENOENT) Fail(e.path, Reason("cannot be read", errno));
    if (e.existed && !S_ISREG(e.st.st_mode)) Fail(e.path, "it is not a file");
    const auto& expected = e.file->expected;
    if (!expected) return;
    FileStamp now;
    if (e.existed) {
        // unchanged since it was read, or since the last check found it as expected: not read again
        const FileSeen seen = SeenOf(e.st);
        auto same = [&](const std::optional<FileSeen>& before) {
            return before && before->settled && before->device == seen.device && before->inode == seen.inode &&
                   before->size == seen.size && before->modifiedSeconds == seen.modifiedSeconds &&
                   before->modifiedNanoseconds == seen.modifiedNanoseconds &&
                   before->changedSeconds == seen.changedSeconds && before->changedNanoseconds == seen.changedNanoseconds;
        };
        if (expected->exists && (same(expected->seen) || same(e.checked))) {
            e.checked = seen;
            return;
        }
        e.checked.reset();
    }
    if (e.existed) {
        std::string bytes;
        if (!ReadAll(e.target, bytes)) Fail(e.path, Reason("cannot be read", errno));
        now = StampOf(bytes);
    }
    if (now == *expected) {
        if (e.existed) e.checked = SeenOf(e.st);
        return;
    }
    if (!expected->exists) Fail(e.path, "another program created this file after the project was opened; nothing was saved");
    if (!now.exists) Fail(e.path, "another program deleted this file after it was opened; nothing was saved");
    Fail(e.path, "another program changed this file after it was opened; nothing was saved");
}

// Nothing touched the file since the last check: the same file (device, inode), size and change time.
// Cheaper than Check, for the moment just before the file's own rename; a write within the file
// system's clock tick after that check, keeping the size, goes unseen.
bool Untouched(const Entry& e) {
    if (!e.file->expected) return true;
    struct ::stat now {};
    const bool exists = ::lstat(e.target.c_str(), &now) == 0;
    if (exists != e.existed) return false;
    if (!exists) return true;
    return now.st_dev == e.st.st_dev && now.st_ino == e.st.st_ino && now.st_size == e.st.st_size &&
           now.st_mtim.tv_sec == e.st.st_mtim.tv_sec && now.st_mtim.tv_nsec == e.st.st_mtim.tv_nsec &&
           now.st_ctim.tv_sec == e.st.st_ctim.tv_sec && now.st_ctim.tv_nsec == e.st.st_ctim.tv_nsec;
}

void WriteTemporary(Entry& e) {
    ::unlink(e.temp.c_str());  // left by an interrupted save (no save holds the folder but this one)
    int fd = ::open(e.temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, e.existed ? 0600 : 0666);
    if (fd < 0) Fail(e.path, Reason("cannot create the file beside it", errno));
    e.written = true;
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
        }
        if (::fchmod(fd, e.st.st_mode & 07777) != 0) fail("cannot give it the mode of the file");
    }
    if (!WriteAll(fd, e.file->bytes)) fail("write failed");
    if (::fsync(fd) != 0) fail("write failed");
    if (::close(fd) != 0) Fail(e.path, Reason("write failed", errno));
}

}  // namespace

FileStamp StampOf(std::string_view bytes) {
    // FNV-1a over eight bytes at a time, each product folded back into itself: enough to tell a changed
    // file from the one read, with its size beside it, at the speed of reading memory. Four such hashes
    // take turns over the words (the multiplications of one do not wait for another's), then are hashed
    // together. The stamps live only as long as the process, so how they are made is free to change.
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

std::string TemporaryOf(const std::string& path) { return Target(path) + std::string(kTemporarySuffix); }

void ReplaceFiles(const std::vector<FileReplacement>& files, ReplaceReport& report) {
    report.replaced.assign(files.size(), false);
    std::vector<Entry> entries;
    std::vector<std::size_t> entryOf(files.size());
    std::map<std::string, std::size_t> byIdentity;
    for (std::size_t i = 0; i < files.size(); ++i) {
        Entry e;
        e.path = files[i].path;
        e.target = Target(files[i].path);
        e.temp = e.target + std::string(kTemporarySuffix);
        e.file = &files[i];
        std::error_code ec;
        std::string identity = fs::weakly_canonical(e.target, ec).string();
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

    // Lock the folders in one order (by device and inode), so that two saves never wait on each other.
    std::vector<std::unique_ptr<Folder>> folders;
    std::set<std::string> folderPaths;  // each folder is opened once
    for (const Entry& e : entries) {
        std::string path = FolderOf(e.target);
        if (!folderPaths.insert(path).second) continue;
        auto folder = std::make_unique<Folder>(path);
        if (!folder->Opened()) Fail(e.path, Reason("its folder cannot be opened", errno));
        const auto id = folder->Id();
        if (std::none_of(folders.begin(), folders.end(), [&](auto& f) { return f->Id() == id; }))
            folders.push_back(std::move(folder));
    }
    std::sort(folders.begin(), folders.end(), [](auto& a, auto& b) { return a->Id() < b->Id(); });
    for (auto& f : folders)
        if (!f->Lock(true))
            vb::Raise(kFileAccess, {}, "Path/File access error: another save has been writing in '" + f->Path() +
                                           "' for too long; nothing was saved");

    for (Entry& e : entries) Check(e);
    try {
        for (Entry& e : entries) WriteTemporary(e);
        if (temporariesWritten) temporariesWritten();
        // Writing and syncing every temporary takes long on a large save: another program's change in
        // that time is found here, so that only the renames below can overwrite one.
        for (Entry& e : entries) Check(e);
    } catch (...) {
        RemoveTemporaries(entries);
        throw;
    }
    for (const Entry& e : entries)
        if (e.existed && e.st.st_nlink > 1)
            report.notes.push_back("'" + e.path + "' had other hard links: they are broken and keep the old text");

    // Stops the renames at file k: the temporaries left go, and the message names what was saved.
    auto stop = [&](std::size_t k, const std::string& reason) {
        RemoveTemporaries(entries);
        for (auto& f : folders) f->Sync();
        std::string message = "Path/File access error: '" + entries[k].path + "' (" + reason + "); ";
        message += k == 0 ? std::string("nothing was saved") : "saved: " + Listed(entries, 0, k);
        message += "; not saved: " + Listed(entries, k, entries.size());
        vb::Raise(kFileAccess, {}, message);
    };
    for (std::size_t k = 0; k < entries.size(); ++k) {
        if (!Untouched(entries[k])) stop(k, "another program changed this file while it was being saved");
        if (Rename(entries[k].temp.c_str(), entries[k].target.c_str()) != 0)
            stop(k, Reason("cannot replace it", errno));
        entries[k].written = false;
        for (std::size_t i = 0; i < files.size(); ++i)
            if (entryOf[i] == k) report.replaced[i] = true;
    }
    // The renames are durable once their folders are.
    for (auto& f : folders) f->Sync();
}

void ReplaceFile(const std::string& path, std::string_view bytes, std::optional<FileStamp> expected) {
    ReplaceReport report;
    ReplaceFiles({FileReplacement{path, std::string(bytes), expected}}, report);
}

namespace {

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

// The paths, each once, by their folder (FolderOf), in their order.
std::map<std::string, std::vector<std::string>> ByFolder(const std::vector<std::string>& paths) {
    std::map<std::string, std::vector<std::string>> out;
    std::unordered_set<std::string_view> taken;
    for (const auto& path : paths)
        if (taken.insert(path).second) out[FolderOf(path)].push_back(path);
    return out;
}

}  // namespace

std::vector<std::string> StaleTemporaries(const std::vector<std::string>& files, bool remove) {
    // The temporaries: each beside its file, or beside the file a link names. Where many files share a
    // folder, its listing tells which of them are links (the others are what they name).
    std::map<std::string, std::optional<std::unordered_map<std::string, unsigned char>>> listings;
    for (const auto& [path, inFolder] : ByFolder(files)) {
        if (inFolder.size() < kListedFrom) continue;
        const Folder folder(path);
        if (folder.Opened()) listings[path] = EntriesOf(folder.Descriptor());
    }
    std::vector<std::string> temporaries;
    for (const auto& file : files) {
        if (file.empty()) continue;
        if (const auto listing = listings.find(FolderOf(file)); listing != listings.end() && listing->second) {
            const std::string name = fs::path(file).filename().string();
            const auto it = listing->second->find(name);
            if (!name.empty() && name != "." && name != ".." &&
                (it == listing->second->end() || (it->second != DT_LNK && it->second != DT_UNKNOWN))) {
                temporaries.push_back(file + std::string(kTemporarySuffix));  // no link: its own target
                continue;
            }
        }
        try {
            temporaries.push_back(TemporaryOf(file));
        } catch (const vb::Error&) {
            // a link that names no file: no save of ours wrote beside it
        }
    }
    std::vector<std::string> found;
    for (const auto& [path, inFolder] : ByFolder(temporaries)) {
        Folder folder(path);
        if (!folder.Opened() || !folder.Lock(false)) continue;
        // listed while the folder is held: no save of ours makes a temporary in it meanwhile
        std::optional<std::unordered_map<std::string, unsigned char>> entries;
        if (inFolder.size() >= kListedFrom) entries = EntriesOf(folder.Descriptor());
        for (const auto& temporary : inFolder) {
            if (entries && !entries->contains(fs::path(temporary).filename().string())) continue;
            struct ::stat st;
            if (::lstat(temporary.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
            if (remove && ::unlink(temporary.c_str()) != 0) continue;
            found.push_back(temporary);
        }
    }
    return found;
}

namespace testing {
void SetRename(RenameFunction rename) { renameFunction = rename; }
void SetTemporariesWritten(std::function<void()> hook) { temporariesWritten = std::move(hook); }
}  // namespace testing

}  // namespace os
