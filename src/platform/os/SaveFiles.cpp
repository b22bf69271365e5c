/*
 * Carries out single steps on files and folders and reports how each failed, leaving the order of
 * the steps to its callers. ReadAll and WriteAll leave the cause in errno, SaveFolder's Sync and
 * WriteRefusal return it, and Reason and FailOn turn a cause into the text of a raised error. A
 * SaveFolder keeps one descriptor open for its whole life, and its lock, its fsync and its access
 * check all work on that descriptor, so Opened is to be asked before them.
 */
#include "platform/os/SaveFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/os/FileRead.h"
#include "platform/os/FileReplace.h"
#include "platform/vb/Error.h"

namespace os {

namespace fs = std::filesystem;

namespace {
constexpr long kFileAccess = 75;
// With a wait of ten seconds this makes about 500 tries.
constexpr auto kFolderPoll = std::chrono::milliseconds(20);
// Null in these three means the system's own call, so setting null restores it.
testing::RenameFunction renameFunction = nullptr;
testing::FsyncFunction fsyncFunction = nullptr;
testing::UnlinkFunction unlinkFunction = nullptr;
}  // namespace

// A replacement has to set errno when it fails, as the callers of these three read it there.
int Rename(const char* from, const char* to) { return renameFunction ? renameFunction(from, to) : ::rename(from, to); }
int Fsync(int fd) { return fsyncFunction ? fsyncFunction(fd) : ::fsync(fd); }
int Unlink(const char* path) { return unlinkFunction ? unlinkFunction(path) : ::unlink(path); }

namespace testing {
void SetRename(RenameFunction rename) { renameFunction = rename; }
void SetFsync(FsyncFunction fsync) { fsyncFunction = fsync; }
void SetUnlink(UnlinkFunction unlink) { unlinkFunction = unlink; }
}  // namespace testing

std::string TemporaryPath(const std::string& target) { return target + std::string(kTemporarySuffix); }
std::string UndoPath(const std::string& target) { return target + std::string(kUndoSuffix); }

std::string TargetOfTemporary(const std::string& path) {
    // Something must stand before the suffix in the last part of the path: "/p/a.frm.qpsave~"
    // gives "/p/a.frm", while "/p/.qpsave~" gives "".
    for (const auto suffix : {kTemporarySuffix, kUndoSuffix})
        if (path.size() > suffix.size() && path.ends_with(suffix) && path[path.size() - suffix.size() - 1] != '/')
            return path.substr(0, path.size() - suffix.size());
    return {};
}

std::string Quoted(std::string_view path) {
    std::string out = "'";
    for (const char c : path) {
        // A plain char may be signed, and the bytes of a UTF-8 name would then be negative and
        // pass for control characters.
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7f) {
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            // A backslash, an x, two digits and the closing zero: byte 0x1B becomes \x1B.
            char code[5];
            std::snprintf(code, sizeof code, "\\x%02X", u);
            out += code;
        }
    }
    return out + "'";
}

std::string Reason(const std::string& what, int error) { return what + ": " + std::strerror(error); }

void FailOn(const std::string& path, const std::string& what) {
    vb::Raise(kFileAccess, {}, "Path/File access error: " + Quoted(path) + " (" + what + ")");
}

std::string FolderOf(const std::string& path) {
    // "/p/a.frm" gives "/p". "a.frm" has no parent, and "." makes the answer a folder that can be
    // opened.
    std::string folder = fs::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

bool ReadAll(const std::string& path, std::string& bytes, std::size_t size) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const int failed = ReadToEnd(fd, size, std::numeric_limits<std::size_t>::max(), bytes);
    ::close(fd);
    // Set after the close, which may change errno itself; it is 0 on success.
    errno = failed;
    return failed == 0;
}

bool WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of nothing sets no errno, so the caller would report a stale cause.
            if (n == 0) errno = EIO;
            return false;
        }
        // A write may take only part of the bytes, and the next one goes on behind them.
        done += static_cast<std::size_t>(n);
    }
    return true;
}

SaveFolder::SaveFolder(const std::string& path) : path_(path), fd_(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    // When the open or the look fails, `st_` stays zero and Id() is {0, 0}, which names no file.
    if (fd_ >= 0 && ::fstat(fd_, &st_) != 0) st_ = {};
}

SaveFolder::~SaveFolder() {
    if (fd_ >= 0) ::close(fd_);
}

// Polls instead of blocking in flock, so that the wait can end. The lock belongs to this open
// descriptor, so a second SaveFolder on the same folder is kept out even within this process.
bool SaveFolder::Lock(bool wait) {
    const auto until = std::chrono::steady_clock::now() + kFolderWait;
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // Any other error counts as a folder that cannot be locked, and the answer is true.
        if (errno != EWOULDBLOCK) return true;
        if (!wait || std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(kFolderPoll);
    }
    return true;
}

int SaveFolder::Sync() const { return Fsync(fd_) == 0 ? 0 : errno; }

int SaveFolder::WriteRefusal() const {
    // -1 means not asked yet, which no errno can be. Making or renaming an entry needs both write
    // and search permission, and AT_EACCESS asks for the effective user, as the later calls are
    // judged. A change of permissions after the first question goes unnoticed.
    if (writeRefusal_ < 0) writeRefusal_ = ::faccessat(fd_, ".", W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
    return writeRefusal_;
}

}  // namespace os
