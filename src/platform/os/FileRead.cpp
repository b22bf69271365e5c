#include "platform/os/FileRead.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <time.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

namespace {

ReadRefusal Refused(int error) {
    if (error == ENOENT || error == ENOTDIR) return {ReadRefusal::kMissing, "it does not exist"};
    if (error == ELOOP) return {ReadRefusal::kLoops, "its path loops: a symbolic link in it leads back into itself"};
    if (error == ENAMETOOLONG) return {ReadRefusal::kUnreadable, "its path is longer than the system allows"};
    return {ReadRefusal::kUnreadable, std::strerror(error)};
}

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a folder, not a file";
    if (S_ISFIFO(mode)) return "it is a pipe, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
    if (S_ISSOCK(mode)) return "it is a socket, not a file";
    return "it is not a file";
}

long settleMilliseconds = 2000;

// The room a file that reports no size is first read into.
constexpr std::size_t kFirstRoom = 65536;

}  // namespace

std::string SizeText(std::size_t bytes) {
    constexpr std::size_t kMb = std::size_t{1} << 20;
    if (bytes >= kMb && bytes % kMb == 0) return std::to_string(bytes / kMb) + " MB";
    return std::to_string(bytes) + " bytes";
}

FileSeen SeenOf(const struct ::stat& st) {
    FileSeen seen;
    seen.device = st.st_dev;
    seen.inode = st.st_ino;
    seen.size = static_cast<std::uint64_t>(st.st_size);
    seen.modifiedSeconds = st.st_mtim.tv_sec;
    seen.modifiedNanoseconds = st.st_mtim.tv_nsec;
    seen.changedSeconds = st.st_ctim.tv_sec;
    seen.changedNanoseconds = st.st_ctim.tv_nsec;
    struct ::timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const std::int64_t changed = st.st_ctim.tv_sec * 1000 + st.st_ctim.tv_nsec / 1000000;
    // at or past the settle time: with none (a test), every file looked at is settled, however recent
    seen.settled = changed + settleMilliseconds <= static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    return seen;
}

bool SameMetadata(const FileSeen& a, const FileSeen& b) {
    return a.device == b.device && a.inode == b.inode && a.size == b.size && a.modifiedSeconds == b.modifiedSeconds &&
           a.modifiedNanoseconds == b.modifiedNanoseconds && a.changedSeconds == b.changedSeconds &&
           a.changedNanoseconds == b.changedNanoseconds;
}

bool StillAsSeen(const std::string& path, const FileSeen& seen) {
    struct ::stat st;
    return ::stat(path.c_str(), &st) == 0 && SameMetadata(seen, SeenOf(st));
}

int ReadToEnd(int fd, std::size_t reported, std::size_t limit, std::string& bytes) {
    const std::size_t most = limit == std::numeric_limits<std::size_t>::max() ? limit : limit + 1;
    bytes.resize(reported > 0 ? std::min(reported, limit) + 1 : std::min(most, kFirstRoom));
    std::size_t size = 0;
    while (true) {
        if (size == bytes.size()) bytes.resize(std::min(most, std::max(kFirstRoom, bytes.size() * 2)));
        const ssize_t got = ::read(fd, bytes.data() + size, bytes.size() - size);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int error = errno;
            bytes.clear();
            return error;
        }
        if (got == 0) break;
        size += static_cast<std::size_t>(got);
        if (size > limit) {
            bytes.clear();
            return kReadPastLimit;
        }
        // All it reported and room left over: the end of a regular file, without one more read to see
        // it (a file that reports no size, as /proc's, is read until a read gives nothing).
        if (reported > 0 && size >= reported && size < bytes.size()) break;
    }
    bytes.resize(size);
    return 0;
}

std::optional<ReadRefusal> ReadRegularFile(const std::string& path, std::size_t limit, std::string& bytes,
                                           FileSeen* seen) {
    bytes.clear();
    // O_NONBLOCK: opening a FIFO does not wait for a writer; what is not a regular file is refused
    // before anything is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return Refused(errno);
    struct ::stat st {};
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        return Refused(error);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return ReadRefusal{ReadRefusal::kNotAFile, KindOf(st.st_mode)};
    }
    if (seen) *seen = SeenOf(st);
    // Read to the end: the size a file reports (a /proc file, a file that grows) is not what it holds,
    // though it is room enough for a file that does not change. The bytes go straight into the text.
    const int failed = ReadToEnd(fd, static_cast<std::size_t>(st.st_size), limit, bytes);
    ::close(fd);
    if (failed == kReadPastLimit) return ReadRefusal{ReadRefusal::kTooLarge, "it is larger than " + SizeText(limit)};
    if (failed != 0) return Refused(failed);
    return std::nullopt;
}

namespace testing {
void SetSettleTime(long milliseconds) { settleMilliseconds = milliseconds; }
}  // namespace testing

}  // namespace os
