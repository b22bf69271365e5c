// Saving files so that a save loses nothing: several files replaced as one save, each atomically, with
// the checks that keep another program's work and this file's mode and owner.
//
// A file is replaced by writing `<file>.qpsave~` beside it and renaming that over it; a save of several
// files is one transaction, with a journal (SaveJournal.h); no save of a project is made while a
// journal lies beside its project file (an open refused it, or left a file of it). A save holds an
// exclusive lock (flock) on every folder it writes in, from its first check to its last rename: two
// saves in one folder take turns, and the clean-up of stale temporaries at the next open leaves a
// folder alone while a save holds it.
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

// Replaces the files as one save: all of them, or (when it cannot go on) none.
//  1. checks every file (still what was read; the same file given twice with different bytes), and
//     everything a rename would refuse: the folder lets this user replace files, a sticky folder lets
//     this user replace this file, and this user may write the file;
//  2. writes every temporary with the mode and, where permitted, the owner of the file it replaces,
//     fsyncs it, and when all are written checks every file once more, so that another program's change
//     made while the temporaries were written is found; a temporary already there is an interrupted
//     save's and is replaced, unless a journal in its folder names it (a killed save of another project
//     sharing the file, which an open of that project finishes) or one there cannot be read whole;
//     a check reads the file only when its metadata do not show it unchanged: a file whose settled
//     metadata (FileSeen) are as the stamp or the previous check saw them is taken as it was; one whose
//     metadata are as the stamp saw them but too recent to be settled passes the first check and is
//     read by the second;
//  3. with several files, holds the bytes each file has now and writes the save's journal beside each
//     of `journals` (SaveJournal.h), fsynced with its folder; beside one in a folder this user may not
//     write, none: the copies beside the saved files stand in for it, and a note says where it is;
//  4. renames each over its file in the order given, each just after a look at its file (its metadata
//     changed since step 2 and its bytes too: another program's change), fsyncs the folders, and
//     removes the journal.
// A failure in steps 1 to 3 raises 75 naming the file and the reason, and changes nothing. A change or a
// refused rename in step 4 puts back the files already replaced from the bytes held in step 3, and
// raises 75 naming the file that stopped the save. A save killed in step 4 is finished by the next open
// (FinishInterruptedSave). The same file given twice with the same bytes is written once.
// `paths`, when given, is what the caller resolved the files' paths with: each is looked at once.
void ReplaceFiles(const std::vector<FileReplacement>& files, ReplaceReport& report,
                  const std::vector<std::string>& journals = {}, CanonicalPaths* paths = nullptr);
// One file: ReplaceFiles with a single entry.
void ReplaceFile(const std::string& path, std::string_view bytes, std::optional<FileStamp> expected = std::nullopt);

// This user may write the file (access(2) with the effective ids; false for a missing file).
bool MayWrite(const std::string& path);

// The temporary a save of `path` writes (beside the file a link names).
std::string TemporaryOf(const std::string& path);
// The temporaries that interrupted saves of these files left (TemporaryOf each, or the file that puts
// back its old bytes, a regular file), except in a folder a save holds now, one of the files themselves,
// those in `keep` (named by a journal in force) and those a journal in their folder names (a save of
// another project that shares the file); in a folder with a journal that cannot be read whole, none.
// Each is removed when `remove` is set, with a journal kept beside a saved file whose other copies are
// all gone (a save that was removing its journal). Answers the files found. Nothing else in the folders
// is touched.
std::vector<std::string> StaleTemporaries(const std::vector<std::string>& files, bool remove,
                                          const std::vector<std::string>& keep = {});

namespace testing {
// Replaces the rename of step 3 (a rename that fails is hard to cause otherwise); nullptr restores it.
using RenameFunction = int (*)(const char* from, const char* to);
void SetRename(RenameFunction rename);
// Called when every temporary of a save is written, before the files are checked again (a test
// changes a file there as another program would); an empty function removes it.
void SetTemporariesWritten(std::function<void()> hook);
}  // namespace testing

}  // namespace os
