/*
 * Builds a new file under its own name and swaps it for the target by rename. The order is create,
 * TakeOver and Write, then Finish, then PutInPlace, which calls Finish itself if the caller has
 * not. A failed creation is kept in error_, and the later steps return it without touching the
 * descriptor. Until kept_ is set the destructor removes the new file, so a step that fails before
 * the rename leaves the target as it was. The free PutInPlace does the same for a file that
 * already exists complete.
 */
#include "platform/os/DurableFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "platform/os/SaveFiles.h"

namespace os {

namespace fs = std::filesystem;

namespace {

// The bytes a call that fills a buffer gives (listxattr, getxattr), however many: asked with room
// enough, or asked again with the room the call says it needs; nullopt (errno set) when it fails.
template <typename Call>
std::optional<std::string> Grown(Call call) {
    // Up to 256 bytes take a single call. A value of 1000 bytes fails with ERANGE, the empty call
    // reports 1000, and the next try has 1064 bytes of room and is cut back to 1000.
    std::string buffer(256, '\0');
    for (int tries = 0; tries < 8; ++tries) {
        const ssize_t n = call(buffer.data(), buffer.size());
        if (n >= 0) {
            buffer.resize(static_cast<std::size_t>(n));
            return buffer;
        }
        if (errno != ERANGE) return std::nullopt;
        const ssize_t needed = call(nullptr, 0);
        if (needed < 0) return std::nullopt;
        // The 64 spare bytes allow for a value that grows between the two calls; the limit of
        // eight tries ends the loop if it keeps growing.
        buffer.assign(static_cast<std::size_t>(needed) + 64, '\0');
    }
    errno = ERANGE;
    return std::nullopt;
}

// The extended attributes of the file at `path` itself (not of what a link names), by name: none where
// the file system keeps none or lets this user see none.
std::vector<std::pair<std::string, std::string>> AttributesOf(const std::string& path) {
    std::vector<std::pair<std::string, std::string>> found;
    const auto names = Grown([&](char* into, std::size_t room) { return ::llistxattr(path.c_str(), into, room); });
    if (!names) return found;
    // The names lie end to end, each closed by a NUL: for user.a and user.b the list has 14 bytes
    // and `at` goes 0, 7, 14.
    for (std::size_t at = 0; at < names->size();) {
        const std::string name(names->c_str() + at);
        at += name.size() + 1;
        if (name.empty()) continue;
        const auto value =
            Grown([&](char* into, std::size_t room) { return ::lgetxattr(path.c_str(), name.c_str(), into, room); });
        if (value) found.emplace_back(name, *value);
    }
    return found;
}

}  // namespace

// path_ is declared before fd_, so it already holds the moved string when open reads it; keep that
// order of members.
DurableFile::DurableFile(std::string path, mode_t mode)
    : path_(std::move(path)), fd_(::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode)) {
    if (fd_ < 0) {
        error_ = errno;
        return;
    }
    if (::fstat(fd_, &made_) != 0) made_ = {};
}

// The counter is shared by the whole process and the pid separates processes, so a clash is rare
// and just takes the next number. Any other error ends the loop and reaches the caller through
// Error().
DurableFile DurableFile::Unique(const std::string& stem, mode_t mode) {
    static std::atomic<unsigned> counter{0};
    const std::string mine = stem + std::to_string(::getpid()) + "-";
    for (;;) {
        DurableFile file(mine + std::to_string(++counter), mode);
        if (file.Error() != EEXIST) return file;
    }
}

// For /a/b.txt with tag -new, pid 41 and counter 7 the file is /a/.b.txt-new-41-7. It lies in the
// target's folder because a rename cannot cross file systems.
DurableFile DurableFile::Beside(const std::string& target, std::string_view tag) {
    const fs::path place(target);
    return Unique((place.parent_path() / ("." + place.filename().string() + std::string(tag) + "-")).string());
}

// The source is left with no descriptor and marked kept, so its destructor neither closes nor
// removes what the new object now owns.
DurableFile::DurableFile(DurableFile&& other) noexcept
    : path_(std::move(other.path_)),
      fd_(std::exchange(other.fd_, -1)),
      error_(other.error_),
      made_(other.made_),
      kept_(std::exchange(other.kept_, true)),
      held_(other.held_),
      finished_(other.finished_) {}

DurableFile::~DurableFile() {
    if (fd_ >= 0 && !held_) ::close(fd_);
    // With error_ set this object made no file: after EEXIST the path names somebody else's, which
    // must stay.
    if (!kept_ && error_ == 0 && !path_.empty()) Unlink(path_.c_str());
}

int DurableFile::Write(std::string_view bytes, std::string& step) {
    if (error_ != 0) return error_;
    if (WriteAll(fd_, bytes)) return 0;
    step = "written";
    return errno;
}

int DurableFile::TakeOver(const std::string& path, const struct ::stat& st, NotKept& lost, std::string& step) {
    if (error_ != 0) return error_;
    if (made_.st_uid != st.st_uid || made_.st_gid != st.st_gid) {
        if (::fchown(fd_, st.st_uid, st.st_gid) != 0 && made_.st_gid != st.st_gid) {
            // Owner and group together were refused; a user who belongs to the group may still
            // give the group alone (-1 leaves the owner as it is).
            [[maybe_unused]] const int group = ::fchown(fd_, static_cast<uid_t>(-1), st.st_gid);
        }
        struct ::stat now {};
        // The result is read back from the file: if only the group could be given, the owner still
        // differs and is reported as lost.
        if (::fstat(fd_, &now) == 0 && (now.st_uid != st.st_uid || now.st_gid != st.st_gid)) lost.owner = true;
    }
    if (const int error = SetMode(st.st_mode & 07777, step)) return error;
    // The ACL goes as its attribute: given after the mode, whose group bits it sets again as the old
    // file had them.
    for (const auto& attribute : AttributesOf(path)) {
        const auto& [name, value] = attribute;
        const char* const key = name.c_str();
        const auto mine = Grown([&](char* into, std::size_t room) { return ::fgetxattr(fd_, key, into, room); });
        if (mine && *mine == value) continue;  // given by the folder or the system already
        // A refused attribute is only noted, and the remaining ones are still tried.
        if (::fsetxattr(fd_, name.c_str(), value.data(), value.size(), 0) != 0)
            lost.attributes.push_back(name + " (" + std::strerror(errno) + ")");
    }
    // The owner, mode and times may have changed above, so Stat() is refreshed for callers.
    if (::fstat(fd_, &made_) != 0) made_ = {};
    return 0;
}

int DurableFile::SetMode(mode_t mode, std::string& step) {
    if (error_ != 0) return error_;
    if (::fchmod(fd_, mode) != 0) {
        step = "given the mode of the file";
        return errno;
    }
    // Keeps the file type bits and replaces the rest: 0100600 given 0644 becomes 0100644.
    made_.st_mode = (made_.st_mode & ~07777) | (mode & 07777);
    return 0;
}

// Call it after the last Write: once it has succeeded, further calls return 0 without another
// fsync, so later bytes would not be covered.
int DurableFile::Finish(std::string& step) {
    if (error_ != 0) return error_;
    if (finished_) return 0;
    if (Fsync(fd_) != 0) {
        step = "fsynced";
        return errno;
    }
    finished_ = true;
    return 0;
}

int DurableFile::PutInPlace(const std::string& target, std::string& step, int folder) {
    if (const int error = Finish(step)) return error;
    if (!held_) {
        // fd_ is given up before the close, whatever its result, so the destructor cannot close
        // the same number again when it may already belong to another file.
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) != 0) {
            step = "closed";
            return errno;
        }
    }
    if (Rename(path_.c_str(), target.c_str()) != 0) {
        step = "renamed";
        return errno;
    }
    kept_ = true;  // it is the target now
    // A `folder` passed in is synced and left open for its owner; otherwise the folder is opened
    // just for this. A failure here is returned with the new file already under the target's name.
    if (const int error = folder >= 0 ? (Fsync(folder) == 0 ? 0 : errno) : SyncFolderOf(target)) {
        step = "made durable (its folder's fsync failed)";
        return error;
    }
    return 0;
}

// Unlike the class, it leaves `made` where it is when a step before the rename fails; removing it
// is up to the caller.
int PutInPlace(const std::string& made, const std::string& target, std::string& step) {
    const int fd = ::open(made.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        step = "opened";
        return errno;
    }
    // errno is saved first, as the close may overwrite it.
    const int synced = Fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    if (synced != 0) {
        step = "fsynced";
        return synced;
    }
    if (Rename(made.c_str(), target.c_str()) != 0) {
        step = "renamed";
        return errno;
    }
    if (const int error = SyncFolderOf(target)) {
        step = "made durable (its folder's fsync failed)";
        return error;
    }
    return 0;
}

// The rename changes the folder's entries, not the file, so the file's own fsync does not make the
// new name durable.
int SyncFolderOf(const std::string& path) {
    const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int error = Fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

std::string LostNote(const std::string& path, const struct ::stat& old, const NotKept& lost) {
    std::string note;
    if (lost.owner)
        note = Quoted(path) + " could not keep its owner (user " + std::to_string(old.st_uid) + ", group " +
               std::to_string(old.st_gid) + "): it now belongs to this user";
    if (!lost.attributes.empty()) {
        std::string names;
        for (const auto& a : lost.attributes) names += (names.empty() ? "" : ", ") + a;
        // The opening words depend on whether the owner was already told, so both losses read as
        // one sentence and the path is named once.
        note += (note.empty() ? Quoted(path) + " could not keep" : "; nor could it keep") + std::string(" its extended attributes ") +
                names;
    }
    return note;
}

}  // namespace os
