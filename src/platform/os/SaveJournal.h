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
// The journal is kept beside each project file of the save (`<project>.qpjournal~`), each copy naming
// the others; an undoing save replaces every copy by a journal of a higher generation. A journal whose
// last line is missing was cut short while it was written: no rename had begun, and it is ignored.
#pragma once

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
};

// Where the journal of a save kept beside `file` lies.
std::string JournalOf(const std::string& file);
// The journal as text, and back; nullopt for a text that is not a whole journal.
std::string FormatJournal(const SaveJournal& journal);
std::optional<SaveJournal> ParseJournal(std::string_view text);

// What an open found of an interrupted save and did about it (or, with writes held, would do).
struct InterruptedSave {
    std::string journal;
    bool undoing = false;               // the save was putting back what it had replaced
    std::vector<std::string> replaced;  // targets given their journal's bytes now
    // Targets another program changed since (holding neither bytes the journal names), left as they
    // are, with the temporary that keeps the save's bytes, also left; the journal stays while any is.
    std::vector<std::pair<std::string, std::string>> leftAlone;
    bool finished = false;  // nothing left to do: the journal is removed
    // The temporaries the journal names that are still there after the open (no leftovers: a later
    // open needs them); with writes held, every one it names.
    std::vector<std::string> kept;
};

// Finishes the save whose journal lies beside `file`, if there is one; `apply` false only tells what
// would be done. Answers nothing when there is no journal, or only one cut short (removed with apply).
std::optional<InterruptedSave> FinishInterruptedSave(const std::string& file, bool apply);

}  // namespace os
