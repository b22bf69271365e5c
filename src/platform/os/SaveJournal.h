// The journal of a save of several files: what the save is about to rename, written and made durable
// before the first rename and removed after the last, so that a save killed between two renames (or
// while it puts files back) is finished by the next open of the project (SaveRecovery.h), and the files
// of one save are never left half old, half new.
//
// One save writes one journal, whatever the number of its folders and projects, and keeps it in this
// user's state folder (StateFolder.h), never beside a project: nothing found beside a project is read as
// an instruction. A journal names each file the save replaces by its real path, and each temporary
// beside it by device and inode, so that a temporary is renamed or put back only when it is the very
// file the save wrote, and a project folder moved within its file system is still finished (the inodes
// went with it), while a copy of the folder is never taken for the original.
//
// The text (SaveJournal.cpp reads and writes it; a change of it needs a new version in its first line):
//
//   QorvexPlim save journal 2
//   state forward                      forward: the save's renames; undo: putting back the files already
//                                      replaced; given-up: nothing is to be renamed, only the temporaries
//                                      removed (a save refused after its journal was written)
//   project DEV:INO<TAB>PATH           each project file of the save, as the save found it ("-": missing)
//   file PATH<TAB>OLD<TAB>TEMP<TAB>UNDO<TAB>FROM<TAB>TO
//                                      PATH the file's real path; OLD the file the save found there
//                                      (DEV:INO, "-" for a file the save makes); TEMP PATH.qpsave~, which
//                                      holds the new bytes; UNDO PATH.qpundo~, which holds the old ones
//                                      while the save runs (a hard link to OLD, or a copy; "-" for a file
//                                      the save makes); FROM and TO the stamps (SIZE:HASH, "-": no file)
//                                      of the old and the new bytes
//   end SEAL                           the stamp of every byte before this line
//
// Paths are written with "%", a tab, a line feed and a carriage return as %XX. Devices and inodes are
// decimal. A journal whose last line does not seal the rest is damaged, and read as no journal.
//
// In the state folder a journal is the file save-PID-RANDOM.journal: written whole beside that name
// (".new" added), fsynced, renamed to it, and the folder fsynced; replaced (a save that turns to putting
// files back) the same way, so that a reader finds one whole journal or the other. The process that
// writes or finishes a journal holds an exclusive lock (flock) on it while it works: a journal another
// process holds is under way, never finished by an open.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/FileReplace.h"
#include "platform/os/SaveFiles.h"

namespace os {

class StateFolder;
struct FoundJournals;
enum class JournalAccess;

struct JournalEntry {
    std::string target;
    std::optional<FileId> old, temp, undo;
    FileStamp from, to;
};

struct JournalProject {
    std::optional<FileId> id;
    std::string path;
};

struct SaveJournal {
    enum class State { kForward, kUndo, kGivenUp } state = State::kForward;
    std::vector<JournalProject> projects;
    std::vector<JournalEntry> entries;
};

// The journal as text, and back: nullopt for a text that is not one whole journal.
std::string FormatJournal(const SaveJournal& journal);
std::optional<SaveJournal> ParseJournal(std::string_view text);

// A journal file in the state folder, locked while this holds it.
class JournalFile {
public:
    JournalFile() = default;
    JournalFile(JournalFile&& other) noexcept;
    JournalFile& operator=(JournalFile&& other) noexcept;
    ~JournalFile();

    // The file a new save's journal is written to (nothing is written yet).
    static JournalFile Fresh(const StateFolder& folder);
    const std::string& Path() const { return path_; }
    bool Written() const { return fd_ >= 0; }
    // Writes `journal` whole in place of what the file holds, and makes it durable. 0, or the errno of
    // the step that failed, which `step` then names ("written", "fsynced", "renamed", ...); the journal
    // in force is then the one before.
    int Write(const StateFolder& folder, const SaveJournal& journal, std::string& step);
    // Removes the file; 0 or the errno of the unlink. `unsynced` is then 0, or the errno of the folder's
    // fsync that makes the removal durable.
    int Remove(const StateFolder& folder, int& unsynced);
    // Takes the file's lock for this process alone, never waiting (a file read with a shared lock):
    // whether it holds it so, and the file is still the one at its path.
    bool TakeAlone();

private:
    friend FoundJournals ReadJournals(const StateFolder& folder, JournalAccess access);
    std::string path_;
    int fd_ = -1;  // the file, locked
};

// The journals in the state folder.
struct FoundJournals {
    struct Found {
        JournalFile file;  // locked by this process (shared when read only), unless under way
        SaveJournal journal;
        bool underWay = false;  // another process holds it: a save that runs, or an open finishing it
    };
    std::vector<Found> journals;
    // Journals that cannot be read whole (damaged, or not this user's own file), with why: they may name
    // any temporary.
    std::vector<std::pair<std::string, std::string>> unreadable;
};
// How ReadJournals takes each journal. To read it (a preview, or a save asking whether a journal names
// a file): a shared lock, never waited for, so that no reader stops a save or an open that finishes one.
// To finish it (an open that finishes saves): an exclusive lock, waited for up to kFolderWait while
// another process holds it (a reader for a moment, a save until it ends), and a journal's ".new" file that
// no process holds any more (its writer was killed before the rename) is removed.
enum class JournalAccess { kRead, kFinish };
// Reads every journal in the folder, locking each as `access` asks; one another process holds still
// is under way.
FoundJournals ReadJournals(const StateFolder& folder, JournalAccess access);
// The journal that names the file `id`, named `name`, as the temporary of one of its files or the old
// file kept beside one (the name too is that one's: an inode number a file once had is given again to
// another once it is gone); nullptr when none does.
const FoundJournals::Found* JournalNaming(const FoundJournals& found, const FileId& id, std::string_view name);
// The project files of a journal, for a message: "'A.vbp'", "'A.vbp' and 'B.vbp'", or, for a save of
// files of no project, "files of no project".
std::string ProjectsOf(const SaveJournal& journal);

}  // namespace os
