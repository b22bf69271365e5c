// The journal of a save of several files: what the save is about to rename, written and made durable
// before the first rename, removed after the last. A save killed between two renames leaves it behind,
// and the next open of the project finishes the renames it names (or, for a save that was undoing its
// renames, finishes the undoing), so that the files of one save are never left half old, half new.
//
// The order of writes is that of a rollback journal: every temporary written and fsynced, then the
// journal written and fsynced (and its folder), then the renames, the folders fsynced, then the journal
// removed. A journal names each target, the temporary that replaces it, and the stamps of the bytes the
// target must hold to be replaced (`from`) and of the bytes the temporary holds (`to`): an open replaces
// a target only while it still holds the `from` bytes, so another program's later change is never lost.
//
// The journal is kept beside each project file of the save (`<project>.qpjournal~`), and beside the
// first saved file of every other folder the save writes in (a module projects share), each copy naming
// the others; an undoing save replaces every copy by a journal of a higher generation. Beside a project
// file in a folder this user may not write (its members lie elsewhere), no journal is kept: the copies
// beside the saved files stand in for it, and say so, and an open of that project looks for them
// beside its members. Its paths are
// written from the folder of the copy, so that a project folder copied or moved takes its journal with
// it. A journal whose last line is missing was cut short while it was written: no rename had begun, and
// it is ignored. Any other journal is input: an open takes it only when it belongs to this user, no
// other user may write it, and every rename it names puts a temporary beside a file of the projects it is
// kept beside; a journal that is damaged (its last line there, not sealing the rest) or refused is left,
// with every temporary, and no file of the project is saved while it is there.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/FileReplace.h"

namespace os {

struct JournalEntry {
    std::string target, temp;
    FileStamp from, to;  // `to` missing: the target is removed (an undone save of a new file)
};

struct SaveJournal {
    // 1: the save's own renames; 2: the undoing of those already done, after another program's change.
    int generation = 1;
    std::vector<std::string> copies;  // every file this journal is kept in
    std::vector<JournalEntry> entries;
    // The journals beside project files this save could not write (the folder may not be written): the
    // copies stand in for them.
    std::vector<std::string> insteadOf{};
};

// The end of a journal's name: the name of the file it is kept beside, and this.
inline constexpr std::string_view kJournalSuffix = ".qpjournal~";
// Where the journal of a save kept beside `file` lies, and back: the file the journal at `journal` is
// kept beside ("" for a path not named as a journal).
std::string JournalOf(const std::string& file);
std::string FileOfJournal(const std::string& journal);
// The folder `path` lies in ("." for a bare name): a journal's paths are written from its own.
std::string FolderOf(const std::string& path);
// The journal as text, its paths written from `folder` (as they are when it is empty), and back, a path
// written from a folder taken from `folder`; nullopt for a text that is not a whole journal.
std::string FormatJournal(const SaveJournal& journal, const std::string& folder = {});
std::optional<SaveJournal> ParseJournal(std::string_view text, const std::string& folder = {});

// What is on disk where a journal may lie.
struct JournalFound {
    enum Kind { kNone, kWhole, kCutShort, kRefused } kind = kNone;
    std::string refusal;  // kRefused: why, for the person ("it belongs to another user", "it is damaged ...")
    SaveJournal journal;  // kWhole
};
// Looks at the journal at `path` without following a link: only a regular file of this user's that no
// other user may write, of at most `limit` bytes, is read.
JournalFound LookAtJournal(const std::string& path, std::size_t limit);
// The most a journal of a save of files of projects listing `members` files in all may hold.
std::size_t JournalLimit(std::size_t members);

// The files a project file lists (its members and their companions, with the project file itself),
// read from the file at the path given (a project file, or the temporary a save wrote for one; each
// taken from the folder the file lies in); nullopt for a file that is no project file.
using ProjectMembers = std::function<std::optional<std::vector<std::string>>(const std::string& projectFile)>;

// What an open found of an interrupted save and did about it (or, with writes held, would do).
struct InterruptedSave {
    std::string project;  // the project file whose open found it
    // beside the project file, or beside a member when it stands in for the one there (SaveJournal)
    std::string journal;
    // Not empty: the journal beside the project file, cut short as it was written; `journal` is then the
    // copy that a save of several projects wrote whole before it
    std::string cutShort;
    bool undoing = false;               // the save was putting back what it had replaced
    std::vector<std::string> replaced;  // targets given their journal's bytes now
    std::vector<std::string> replacedFrom;  // for each, the temporary that held them ("" for a file removed)
    std::vector<std::string> inPlace;   // targets that held them already (renamed before the save stopped)
    // Targets another program changed since (holding neither bytes the journal names), left as they
    // are, with the temporary that keeps the save's bytes, also left; the journal stays while any is.
    std::vector<std::pair<std::string, std::string>> leftAlone;
    bool finished = false;  // nothing left to do: the journal is removed
    // The temporaries the journal names that are still there after the open (no leftovers: a later
    // open needs them); with writes held, every one it names.
    std::vector<std::string> kept;
    // Targets the folder would not let the open replace (or remove), with why; the journal stays.
    std::vector<std::pair<std::string, std::string>> refusedBy;
    // Not empty: every file was in place, but a copy of the journal could not be removed, and why.
    std::string notRemoved;
    // Not empty: the journal was not taken, and why; it is left as it is, with every temporary.
    std::string refused;
};

// Finishes the save whose journal lies beside the project file `file`, if there is one; `apply` false
// only tells what would be done. With none there, a journal beside a member of the project, in another
// folder, is taken when it stands in for it (refused too when it cannot be read whole, while this user
// may not write the project file's folder); one an open refuses there stops every save of the project
// in this run while it is there (ReplaceFiles). `members` tells the files of the projects the journal
// is kept beside: the only files it may replace or remove. Answers nothing when there is no journal,
// only one cut short (removed with apply) whose copies name no whole journal of its save, or a file of
// the project's own is named like the journal.
std::optional<InterruptedSave> FinishInterruptedSave(const std::string& file, bool apply, const ProjectMembers& members);

}  // namespace os
