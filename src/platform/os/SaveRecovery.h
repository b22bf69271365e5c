// What an open does with what a save that did not end left beside the files of a project: it finishes
// the saves of this project that one of this user's journals names (SaveJournal.h), and removes the
// temporaries of a save killed before its journal was written.
//
// The look is cheap: one listing of each folder the project's files lie in and one of the state folder
// (a journal with none of its temporaries left beside its files is removed once its files hold what its
// save leaves, or named when they hold a mix); the journals are read only when one is there or a
// temporary (TemporaryPath, UndoPath) of one of the project's files is. Nothing beside a project is ever
// read as an instruction:
//  - a temporary is renamed or put back only when one of this user's journals names it by device and
//    inode, and it is this user's (or, for a save made as root, the owner's of the file it replaces);
//    a journal of a save of other projects (a module projects share) keeps its temporaries, and the
//    open names the project whose open finishes it;
//  - a temporary of this user's that no journal names is what a save killed before its journal was
//    written left (the file it would replace is intact): it is removed, but only when nothing shows a
//    file replaced (UnnamedSave: a copy of a folder made after a save was cut short is not such a save),
//    while no save of this user is under way (StateFolder.h) and no journal of this user cannot be read;
//  - any other temporary (another user's, a link, a pipe) is left alone, and named;
//  - a file named like the journal an older version kept beside a project is named, and left alone.
//
// A journal's save is finished as one: every file it names is given the save's new bytes when each holds
// either the old or the new ones; when another program changed one since (it holds neither), the files
// already replaced are put back instead, the journal saying so first, and the changed file keeps the
// other program's change, as the save itself would have done. A save that was putting files back is
// finished putting them back; one given up only has its temporaries removed. A file that holds neither
// bytes is never written over.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace os {

// What an open found of one interrupted save and did about it (or, with writes held, would do).
struct InterruptedSave {
    std::string project;  // the project file whose open found it
    std::string journal;  // its journal, in the state folder
    // The files were put back: the save was putting them back, or another program changed `changed`
    // after the save was killed
    bool undoing = false;
    std::vector<std::string> changed;
    bool givenUp = false;               // the save was given up: only its temporaries were removed
    std::vector<std::string> replaced;  // files given their journal's bytes now (the new, or when undoing the old)
    std::vector<std::string> replacedFrom;  // for each, the file that held them ("" for a file removed)
    std::vector<std::string> inPlace;   // files that held them already
    // Files that hold neither bytes the journal names and could not be put back, left as they are, with
    // the temporary that keeps the save's bytes ("" when it is gone), also left; the journal stays.
    std::vector<std::pair<std::string, std::string>> leftAlone;
    bool finished = false;  // nothing left to do: the journal and the temporaries are removed
    // The temporaries the journal names that are still there after the open; with writes held, every
    // one it names.
    std::vector<std::string> kept;
    // The temporaries removed (with writes held: that would be).
    std::vector<std::string> removed;
    // Files the folder would not let the open replace (or remove), with why; the journal stays.
    std::vector<std::pair<std::string, std::string>> refusedBy;
    // Not empty: what of finishing the save did not go through, as a clause ("they may not be durable
    // (...): its journal ... is kept for the next open", "its journal ... cannot be removed: ...", "the
    // removal of its journal ... may not be durable: ...").
    std::string notRemoved;
};

// What temporaries no journal names tell of the files beside them. A save killed before its journal was
// written replaced nothing, and each old file it kept beside its file (UndoPath) is still that file (its
// hard link) or holds the same bytes: then they only wait to be removed. A file that holds other bytes
// than the old file kept beside it was replaced, or may have been: the temporaries are the other half of
// a save that no journal of this user names (as after a copy of the folder, or a move to another file
// system, made after a save was cut short: the journal names the original's files).
struct UnnamedSave {
    // files whose old text is beside them and not in them, each with that temporary
    std::vector<std::pair<std::string, std::string>> looksNew;
    // files beside a temporary with new text (TemporaryPath), each with it
    std::vector<std::pair<std::string, std::string>> looksOld;
    // nothing was replaced: the temporaries may go
    bool Unchanged() const { return looksNew.empty(); }
};
// Looks at the temporaries `temporaries` (no journal names them) and the files beside them; a file over
// `limit` is not compared, and counts as replaced.
UnnamedSave LookAtUnnamed(const std::vector<std::string>& temporaries, std::size_t limit);

// What an open found beside a project's files.
struct LeftBehind {
    std::vector<InterruptedSave> saves;
    // Temporaries no journal names beside files that were replaced, or may have been: all left as they
    // are (nothing is in `removed`), for the person to finish or undo the save as they tell.
    std::optional<UnnamedSave> halfSaved;
    // This user's temporaries that no journal names, removed (with writes held: that would be).
    std::vector<std::string> removed;
    // Temporaries left as they are, with why.
    std::vector<std::pair<std::string, std::string>> leftAlone;
    // Files named as an older version's journal was, never read.
    std::vector<std::string> olderJournals;
};

// Looks in the folders of `files` (the project file `projectFile`, its members and their companions, as
// the project file names them) for what saves that did not end left beside them, and finishes what one
// of this user's journals names of a save of this project; `apply` false only tells what would be done.
// A file named like a temporary that the project lists is a file of the project, never a temporary. A
// file over `limit` (the open's own limit of what it reads) is never read: its save is left as it is,
// and the file named.
LeftBehind LookForInterruptedSaves(const std::string& projectFile, const std::vector<std::string>& files, bool apply,
                                   std::size_t limit);

}  // namespace os
