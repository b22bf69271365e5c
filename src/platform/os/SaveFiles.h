// What the save (FileReplace.cpp) and the open's finishing of an interrupted save (SaveRecovery.cpp) both
// do to files and folders: the names of the temporaries beside a file, a file's identity (device and
// inode), whole reads and writes, an open folder that is locked and fsynced, and the wording of a path in
// a message. Nothing here decides anything about a save.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <sys/stat.h>

namespace os {

// Beside a file a save replaces: the temporary that holds its new bytes, and the one that keeps its old
// bytes while the save runs (a hard link to the old file, or a copy where links cannot be made).
inline constexpr std::string_view kTemporarySuffix = ".qpsave~";
inline constexpr std::string_view kUndoSuffix = ".qpundo~";
// An older version kept its journals beside the project and its members under this ending: such a file
// is never read.
inline constexpr std::string_view kOlderJournalSuffix = ".qpjournal~";

std::string TemporaryPath(const std::string& target);
std::string UndoPath(const std::string& target);
// The file a temporary's name (TemporaryPath or UndoPath) is beside; "" for any other name.
std::string TargetOfTemporary(const std::string& path);

// A file as the file system knows it, whatever its names.
struct FileId {
    std::uint64_t device = 0, inode = 0;
    friend bool operator==(const FileId&, const FileId&) = default;
};
inline FileId IdOf(const struct ::stat& st) {
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}
struct FileIdHash {
    std::size_t operator()(const FileId& id) const { return std::hash<std::uint64_t>()(id.inode * 31 + id.device); }
};

// The path between quotes for a message, with what would break the message's line (a control character)
// written as an escape: "\n", "\t", "\r" or "\xHH".
std::string Quoted(std::string_view path);
// "what: strerror(error)".
std::string Reason(const std::string& what, int error);
// Raises 75 "Path/File access error: 'path' (what)".
[[noreturn]] void FailOn(const std::string& path, const std::string& what);

// The folder `path` lies in ("." for a bare name).
std::string FolderOf(const std::string& path);

// Reads the whole file into `bytes`, in the room it already has (`size`: the size a look gave); false
// with errno set when it cannot be read.
bool ReadAll(const std::string& path, std::string& bytes, std::size_t size = 0);
// Writes all of `bytes` to `fd`; false with errno set when a write fails.
bool WriteAll(int fd, std::string_view bytes);

// The rename, fsync and unlink every step of a save and of its finishing goes through, so that a test can
// make one fail, or stop the process there (FileReplace.h, testing).
int Rename(const char* from, const char* to);
int Fsync(int fd);
int Unlink(const char* path);

// How long a save waits for another save in the same folder before it gives up.
inline constexpr auto kFolderWait = std::chrono::seconds(10);

// An open folder: locked (flock) while a save or a finishing works in it, and fsynced.
class SaveFolder {
public:
    explicit SaveFolder(const std::string& path);
    ~SaveFolder();  // also lets the lock go
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;

    bool Opened() const { return fd_ >= 0; }
    int Descriptor() const { return fd_; }
    FileId Id() const { return IdOf(st_); }
    const struct ::stat& Stat() const { return st_; }
    const std::string& Path() const { return path_; }
    // Takes the exclusive lock, waiting up to kFolderWait for another save when `wait`; false when it is
    // held elsewhere. A file system without locks is worked in without one.
    bool Lock(bool wait);
    // 0, or the errno of the fsync.
    int Sync() const;
    // 0 when this user may make and replace files in it, else why not (an errno); asked once.
    int WriteRefusal() const;

private:
    std::string path_;
    int fd_;
    struct ::stat st_ {};
    mutable int writeRefusal_ = -1;
};

}  // namespace os
