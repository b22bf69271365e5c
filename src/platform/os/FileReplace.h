// Saving files so that a save loses nothing: several files replaced as one save, each atomically, with
// the checks that keep another program's work and this file's mode and owner.
//
// A file is replaced by writing `<file>.qpsave~` beside it and renaming that over it; a save of several
// files is one transaction, with one journal in this user's state folder (SaveJournal.h, StateFolder.h),
// which the next open finishes from when the save was killed (SaveRecovery.h). A save holds an exclusive
// lock (flock) on every folder it writes in, from its first check to its last rename, and the state
// folder's lock from before its first temporary to its end (StateFolder.h): two saves in one folder take
// turns, and an open removes a temporary no journal names only while no save is under way.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/FileRead.h"

namespace os {

class CanonicalPaths;

// What a file held when it was read: a missing file, or its size and a hash of its bytes; and, when
// known, what the file system said of it then (a save finds a settled file unchanged from that without
// reading it again). Two stamps are equal when they tell the same bytes.
struct FileStamp {
    bool exists = false;
    std::uint64_t size = 0;
    std::uint64_t hash = 0;
    std::optional<FileSeen> seen{};
    friend bool operator==(const FileStamp& a, const FileStamp& b) {
        return a.exists == b.exists && a.size == b.size && a.hash == b.hash;
    }
};
FileStamp StampOf(std::string_view bytes);

struct FileReplacement {
    std::string path;  // a symbolic link is followed: the file it names is replaced, the link stays
    std::string bytes;
    // When given, the file must still be what this says (a missing file: still missing), else the save
    // is refused: another program changed it after it was read.
    std::optional<FileStamp> expected;
};

struct ReplaceReport {
    std::vector<bool> replaced;       // per file given: its new bytes are in place
    std::vector<std::string> notes;   // what the person should know (a hard link broken, an owner not kept)
};

// Replaces the files as one save: all of them, or (when it cannot go on) none. `projects` are the
// project files the save is of: the open of any of them finishes the save when it was killed.
//  1. checks every file (still what was read; the same file given twice with different bytes), and
//     everything a rename would refuse: the folder lets this user replace files, a sticky folder lets
//     this user replace this file, and this user may write the file; a check reads the file only when
//     its metadata do not show it unchanged (a file whose settled metadata (FileSeen) are as the stamp
//     or the previous check saw them is taken as it was; one whose metadata are as the stamp saw them
//     but too recent to be settled passes the first check and is read by the second);
//  2. writes every temporary with the mode and, where permitted, the owner of the file it replaces,
//     fsyncs it, and when all are written checks every file once more, so that another program's change
//     made while the temporaries were written is found; a temporary already there is an interrupted
//     save's and is replaced when it is this user's and no journal names it (refused otherwise, naming
//     the project whose open finishes that save);
//  3. with several files, keeps each file's old bytes beside it (a hard link, or a copy), fsyncs the
//     folders, and writes the journal (refused, when the state folder cannot be made or written, naming
//     it and XDG_STATE_HOME: a save of one file needs no journal);
//  4. renames each over its file in the order given, each just after a look at its file (its metadata
//     changed since step 2 and its bytes too: another program's change), fsyncs the folders, and
//     removes the journal.
// A failure in steps 1 to 3 raises 75 naming the file and the reason, and changes nothing. A change or a
// refused rename in step 4 puts back the files already replaced, the journal saying so first, and raises
// 75 naming the file that stopped the save; what could not be removed then is named, and the journal
// then says the save was given up. A folder fsync that fails after the renames leaves the journal for the
// next open and a note that the save may not be durable. The same file given twice with the same bytes
// is written once. `paths`, when given, is what the caller resolved the files' paths with: each is
// looked at once.
void ReplaceFiles(const std::vector<FileReplacement>& files, ReplaceReport& report,
                  const std::vector<std::string>& projects = {}, CanonicalPaths* paths = nullptr);
// One file: ReplaceFiles with a single entry.
void ReplaceFile(const std::string& path, std::string_view bytes, std::optional<FileStamp> expected = std::nullopt);

// This user may write the file (access(2) with the effective ids; false for a missing file).
bool MayWrite(const std::string& path);

// The temporary a save of `path` writes (beside the file a link names).
std::string TemporaryOf(const std::string& path);

namespace testing {
// Replace the rename, the fsync and the unlink of every step of a save and of an open's finishing of one
// (a failing rename or fsync is hard to cause otherwise); nullptr restores them.
using RenameFunction = int (*)(const char* from, const char* to);
void SetRename(RenameFunction rename);
using FsyncFunction = int (*)(int fd);
void SetFsync(FsyncFunction fsync);
using UnlinkFunction = int (*)(const char* path);
void SetUnlink(UnlinkFunction unlink);
// Called when every temporary of a save is written, before the files are checked again (a test
// changes a file there as another program would); an empty function removes it.
void SetTemporariesWritten(std::function<void()> hook);
}  // namespace testing

}  // namespace os
