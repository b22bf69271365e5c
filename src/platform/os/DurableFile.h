// The one door through which the platform puts a whole file in place: its bytes written to a new file
// beside it, made durable (fsync), renamed over it, and the folder made durable (fsync), every result
// checked, so that after a crash or a power cut the file holds its old bytes or its new ones, never none
// and never a part. What the file system keeps of a file besides its bytes goes over to the new one: its
// owner where this user may give it, its mode, its ACL and its other extended attributes; what could not
// be given is told.
//
// Every writer of whole files goes through it: the save of a project's files (FileReplace.h, whose files
// wait for one another and their journal before their renames, so it keeps each new file for its own
// rename), every file the file system object writes (FileWriter, a text stream), a SourceSafe get or
// check-out, the version store's packs, a compiled help file and the backup's archive. Its fsyncs,
// renames and unlinks are the save's own (SaveFiles.h), so that a test can fail or stop any of them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

namespace os {

// What a new file could not take over from the one it replaces.
struct NotKept {
    bool owner = false;  // it belongs to this user (or this user's group) instead
    // Extended attributes the new file could not be given, each as "name (why)": an ACL is the attribute
    // system.posix_acl_access (and a folder's default one system.posix_acl_default).
    std::vector<std::string> attributes;
    bool Any() const { return owner || !attributes.empty(); }
};

// A new file on its way to its place. Each step answers 0 or the errno of the call that failed, with
// `step` then naming it for a message ("written", "fsynced", "renamed", ...).
class DurableFile {
public:
    // Makes the new file `path` with `mode` (as the umask lets it): never through a link and never over
    // a file already there (Error() is EEXIST then).
    explicit DurableFile(std::string path, mode_t mode = 0666);
    // A new file of its own: `stem` and a number no file there has.
    static DurableFile Unique(const std::string& stem, mode_t mode = 0666);
    // A new file of its own beside `target`: "." + the target's name + `tag` + a number, in its folder.
    static DurableFile Beside(const std::string& target, std::string_view tag);
    DurableFile(DurableFile&& other) noexcept;
    DurableFile& operator=(DurableFile&&) = delete;
    DurableFile(const DurableFile&) = delete;
    DurableFile& operator=(const DurableFile&) = delete;
    // Removes the file unless it was put in place or kept (it writes nothing).
    ~DurableFile();

    int Error() const { return error_; }
    const std::string& Path() const { return path_; }
    int Descriptor() const { return fd_; }
    // Its metadata as made, and after TakeOver and SetMode (fstat).
    const struct ::stat& Stat() const { return made_; }

    // All of `bytes` appended.
    int Write(std::string_view bytes, std::string& step);
    // Gives it what the file `st` at `path` has besides its bytes: the owner and group (first: a change of
    // owner clears the set-id bits), which only root may give and are told in `lost` when not given; the
    // mode (a failure is an error); and the extended attributes, ACLs among them, each told in `lost` when
    // the file system refuses it.
    int TakeOver(const std::string& path, const struct ::stat& st, NotKept& lost, std::string& step);
    // The mode given (fchmod), as the umask does not filter it.
    int SetMode(mode_t mode, std::string& step);
    // Its bytes made durable (fsync).
    int Finish(std::string& step);
    // Finished, renamed over `target`, closed (unless held) and its folder made durable (`folder`, when
    // given, is that folder, open). After a failed fsync of the folder the file is in its place, though it
    // may not stay there after a power cut.
    int PutInPlace(const std::string& target, std::string& step, int folder = -1);
    // The open file is the caller's from now on (to hold a lock on it while it is in place): nothing here
    // closes it.
    int Hold() {
        held_ = true;
        return fd_;
    }
    // Left where it is, for the caller to rename: the destructor no longer removes it.
    void Keep() { kept_ = true; }

private:
    std::string path_;
    int fd_ = -1;
    int error_ = 0;
    struct ::stat made_ {};
    bool kept_ = false;
    bool held_ = false;
    bool finished_ = false;
};

// A file another program made (an archive, a compiled help file) put in its place as a DurableFile is:
// made durable, renamed over `target`, its folder made durable.
int PutInPlace(const std::string& made, const std::string& target, std::string& step);

// The folder `path` lies in made durable (fsync): 0 or the errno.
int SyncFolderOf(const std::string& path);

// "'path' could not keep ...": what a new file lost, for a note to the person ("" when nothing was).
std::string LostNote(const std::string& path, const struct ::stat& old, const NotKept& lost);

}  // namespace os
