/*
 * Finds, makes and checks this user's state folder, then takes locks on one file inside it.
 * StateFolder settles on a path, makes the folder if asked, opens it and judges what it opened; a
 * descriptor is kept only when nothing was refused. SaveUnderWay and NoSaveUnderWay need that
 * object built first, since they open the lock file relative to its descriptor. They meet on the
 * same flock, shared for saves and exclusive for the check that none is running.
 */
#include "platform/os/StateFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/SaveFiles.h"
#include "platform/os/System.h"

namespace os {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLockName = "saving.lock";

// Makes `path` and every missing folder above it, mode 0700 (the umask may take bits away, never add);
// 0 or the errno of the mkdir that failed.
int MakeFolders(const std::string& path) {
    std::vector<std::string> missing;
    // Climbs until something exists, so the deepest folder is listed first: with only /h/.local
    // there, the list is /h/.local/state/qorvexplim, then /h/.local/state. Hence the reversed loop
    // below, as mkdir needs the parent in place.
    for (fs::path at = path; !at.empty() && at != at.root_path(); at = at.parent_path()) {
        struct ::stat st;
        if (::lstat(at.c_str(), &st) == 0) break;
        if (errno != ENOENT) return errno;
        missing.push_back(at.string());
    }
    // EEXIST passes because another run may make the same folder between the look and the mkdir.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) return errno;
    return 0;
}

bool StateHomeGiven() {
    const char* given = std::getenv("XDG_STATE_HOME");
    return given && *given == '/';
}

// Without XDG_STATE_HOME the folder is in the home that HOME names, and with no HOME there is none to
// take (another program's idea of this user's home is not the person's word).
bool NoHome() {
    const char* home = std::getenv("HOME");
    return !StateHomeGiven() && (!home || *home != '/');
}

}  // namespace

std::string StateFolderPath() { return UserFolder("XDG_STATE_HOME", ".local/state") + "/qorvexplim"; }

StateFolder::StateFolder(bool make) : path_(StateFolderPath()) {
    if (NoHome()) {
        refusal_ = "neither HOME nor XDG_STATE_HOME names a folder";
        return;
    }
    struct ::stat st;
    if (::lstat(path_.c_str(), &st) != 0) {
        // ENOTDIR, a plain file somewhere above, counts as missing too; with `make`, MakeFolders
        // meets it again and returns it.
        if (errno != ENOENT && errno != ENOTDIR) {
            refusal_ = std::strerror(errno);
            return;
        }
        if (!make) {
            missing_ = true;
            return;
        }
        if (std::string why = WhyNotMadeForMe("XDG_STATE_HOME", path_); !why.empty()) {
            refusal_ = std::move(why);
            return;
        }
        if (const int error = MakeFolders(path_)) {
            refusal_ = std::string("it cannot be made: ") + std::strerror(error);
            return;
        }
    } else if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode)) {
        refusal_ = S_ISLNK(st.st_mode) ? "it is a symbolic link" : "it is not a folder";
        return;
    }
    // O_NOFOLLOW: a link put in its place is refused, not followed
    const int fd = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        refusal_ = error == ELOOP ? "it is a symbolic link" : error == ENOTDIR ? "it is not a folder" : std::strerror(error);
        return;
    }
    // From here the descriptor is asked, not the path, so the answers hold for the very folder the
    // locks use, even if the path is renamed meanwhile.
    if (::fstat(fd, &st) != 0) {
        refusal_ = std::strerror(errno);
    } else if (st.st_uid != ::geteuid()) {
        refusal_ = "it belongs to another user (user " + std::to_string(st.st_uid) + ")";
    } else if (st.st_mode & (S_IWGRP | S_IWOTH)) {
        // Mode 0755 passes, 0775 is refused.
        refusal_ = "other users may write it";
    } else if (make && ::faccessat(fd, ".", W_OK, AT_EACCESS) != 0) {
        // AT_EACCESS asks for the effective user, the one the owner check above compares with.
        refusal_ = std::string("it cannot be written: ") + std::strerror(errno);
    }
    if (!refusal_.empty()) {
        ::close(fd);
        return;
    }
    fd_ = fd;
}

StateFolder::~StateFolder() {
    if (fd_ >= 0) ::close(fd_);
}

SaveUnderWay::SaveUnderWay(const StateFolder& folder) {
    if (!folder.Usable()) return;
    fd_ = ::openat(folder.Descriptor(), kLockName, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        error_ = errno;
        return;
    }
    int locked;
    while ((locked = ::flock(fd_, LOCK_SH)) != 0 && errno == EINTR) continue;
    // An unusable folder returned earlier with error_ still 0, so a caller must ask the folder
    // itself about that.
    if (locked != 0) error_ = errno;
}

SaveUnderWay::~SaveUnderWay() {
    if (fd_ >= 0) ::close(fd_);
}

NoSaveUnderWay::NoSaveUnderWay(const StateFolder& folder) {
    if (folder.Missing()) {
        held_ = true;  // no save of this user ever kept anything there
        return;
    }
    if (!folder.Usable()) return;
    fd_ = ::openat(folder.Descriptor(), kLockName, O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd_ < 0) {
        held_ = errno == ENOENT;
        return;
    }
    while (true) {
        // LOCK_NB keeps an open from waiting on a running save: the shared lock makes this fail at
        // once, and held_ stays false.
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            held_ = true;
            return;
        }
        if (errno != EINTR) return;
    }
}

NoSaveUnderWay::~NoSaveUnderWay() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace os
