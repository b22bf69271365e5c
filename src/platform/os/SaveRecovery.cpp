// The open's look for what saves that did not end left, as a story of stages: list the folders, look at
// the temporaries found, read the journals only then, finish each save of this project, remove what no
// journal names (SaveRecovery.h says what each promises).
#include "platform/os/SaveRecovery.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/FileRead.h"
#include "platform/os/FileReplace.h"
#include "platform/os/NamesOnDisk.h"
#include "platform/os/SaveFiles.h"
#include "platform/os/SaveJournal.h"
#include "platform/os/StateFolder.h"

namespace os {

namespace fs = std::filesystem;

namespace {

// A temporary found in a listing, beside a file of the project.
struct Temporary {
    std::string path;
    struct ::stat st {};
};

struct Listed {
    std::vector<Temporary> temporaries;
    std::vector<std::string> olderJournals;
};

// Each folder of the files listed once: the temporaries beside the files (beside the file a link among
// them names), and the files named as an older version's journal. A file is found as the open finds it
// (FileOnDisk: its folders may be named in another case than the disk's), and a link is the only file
// looked at by itself.
Listed ListFolders(const std::vector<std::string>& files) {
    std::map<std::string, std::unique_ptr<FolderNames>> listings;
    const auto listing = [&](const std::string& folder) -> const FolderNames* {
        auto [it, fresh] = listings.try_emplace(folder);
        if (fresh) {
            const SaveFolder opened(folder);
            if (opened.Opened()) it->second = std::make_unique<FolderNames>(opened.Descriptor());
        }
        return it->second && it->second->Listed() ? it->second.get() : nullptr;
    };
    std::vector<std::pair<std::string, std::string>> work;  // folder, name: grows with the files links name
    std::set<std::string> own;  // the files themselves, which are never temporaries
    for (const auto& file : files) {
        const std::string name = fs::path(file).filename().string();
        if (name.empty()) continue;
        work.emplace_back(FileOnDisk(FolderOf(file)), name);
    }
    const std::size_t given = work.size();
    Listed out;
    std::set<std::string> found;
    for (std::size_t i = 0; i < work.size(); ++i) {
        const auto [folder, name] = work[i];
        const FolderNames* names = listing(folder);
        if (!names) continue;
        std::string actual = names->Find(name);
        if (actual.empty()) actual = name;
        own.insert(folder + "/" + actual);
    }
    for (std::size_t i = 0; i < work.size(); ++i) {
        const auto [folder, name] = work[i];
        const FolderNames* names = listing(folder);
        if (!names) continue;
        const FolderEntries& entries = names->Entries();
        std::string actual = names->Find(name);
        if (actual.empty()) actual = name;
        const auto it = entries.find(actual);
        const std::string path = folder + "/" + actual;
        struct ::stat st;
        if (it != entries.end() && (it->second == DT_LNK || (it->second == DT_UNKNOWN && ::lstat(path.c_str(), &st) == 0 &&
                                                            S_ISLNK(st.st_mode)))) {
            std::error_code ec;
            const fs::path real = fs::canonical(path, ec);
            if (!ec && work.size() < 2 * given + 16) work.emplace_back(real.parent_path().string(), real.filename().string());
            continue;
        }
        for (const auto suffix : {kTemporarySuffix, kUndoSuffix}) {
            const std::string temp = actual + std::string(suffix), tempPath = folder + "/" + temp;
            if (entries.contains(temp) && !own.contains(tempPath) && found.insert(tempPath).second) out.temporaries.push_back({tempPath});
        }
    }
    for (const auto& [folder, names] : listings) {
        if (!names || !names->Listed()) continue;
        for (const auto& [name, type] : names->Entries()) {
            const std::string path = folder + "/" + name;
            if ((name.ends_with(kOlderJournalSuffix) || name.ends_with(std::string(kOlderJournalSuffix) + ".new")) && !own.contains(path))
                out.olderJournals.push_back(path);
        }
    }
    std::sort(out.olderJournals.begin(), out.olderJournals.end());
    return out;
}

// The two files hold the same bytes (read a block at a time, however large).
bool SameContents(const std::string& a, const std::string& b) {
    const int fa = ::open(a.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC), fb = ::open(b.c_str(), O_RDONLY | O_CLOEXEC);
    const auto fill = [](int fd, std::string& into) -> ssize_t {
        std::size_t got = 0;
        while (got < into.size()) {
            const ssize_t n = ::read(fd, into.data() + got, into.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return -1;
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        return static_cast<ssize_t>(got);
    };
    bool same = fa >= 0 && fb >= 0;
    std::string x(std::size_t{1} << 16, '\0'), y(x.size(), '\0');
    while (same) {
        const ssize_t n = fill(fa, x), m = fill(fb, y);
        same = n >= 0 && n == m && std::memcmp(x.data(), y.data(), static_cast<std::size_t>(n)) == 0;
        if (n < static_cast<ssize_t>(x.size())) break;
    }
    if (fa >= 0) ::close(fa);
    if (fb >= 0) ::close(fb);
    return same;
}

std::string KindOf(const struct ::stat& st) {
    if (S_ISLNK(st.st_mode)) return "it is a symbolic link";
    if (S_ISFIFO(st.st_mode)) return "it is a pipe";
    if (S_ISDIR(st.st_mode)) return "it is a folder";
    return "it is not a file";
}

// How the open knows the project file: by its real path, and by the file it is.
struct ProjectIdentity {
    std::string real;
    std::optional<FileId> id;
};

ProjectIdentity IdentityOf(const std::string& projectFile) {
    ProjectIdentity project;
    std::error_code ec;
    project.real = fs::weakly_canonical(projectFile, ec).string();
    struct ::stat st;
    if (::stat(projectFile.c_str(), &st) == 0) project.id = IdOf(st);
    return project;
}

// A save of this project: the journal names it (as the save found it, or as the file the save
// wrote in its place), or a save of files of no project.
bool SaveOf(const SaveJournal& journal, const ProjectIdentity& project) {
    if (journal.projects.empty()) return true;
    for (const auto& p : journal.projects) {
        if (p.path == project.real || (p.id && project.id && *p.id == *project.id)) return true;
        for (const auto& e : journal.entries)
            if (e.target == p.path && e.temp && project.id && *e.temp == *project.id) return true;
    }
    return false;
}

// The journals the open finishes, with the temporaries that named each, and what is to be done with
// the others.
struct Sorted {
    std::map<std::size_t, std::vector<const Temporary*>> toFinish;  // by the journal's place in FoundJournals
    std::vector<const Temporary*> unnamed;
};

Sorted SortTemporaries(const std::string& projectFile, const std::vector<Temporary>& temporaries, const FoundJournals& journals,
                       LeftBehind& out) {
    Sorted sorted;
    const ProjectIdentity project = IdentityOf(projectFile);
    const uid_t me = ::geteuid();
    for (const Temporary& t : temporaries) {
        if (!S_ISREG(t.st.st_mode)) {
            out.leftAlone.emplace_back(t.path, KindOf(t.st));
            continue;
        }
        const auto* named = JournalNaming(journals, IdOf(t.st), fs::path(t.path).filename().string());
        if (named && named->underWay) {
            out.leftAlone.emplace_back(t.path, "a save of this user that is under way wrote it");
        } else if (named && (named->journal.state == SaveJournal::State::kGivenUp || SaveOf(named->journal, project))) {
            sorted.toFinish[static_cast<std::size_t>(named - journals.journals.data())].push_back(&t);
        } else if (named) {
            out.leftAlone.emplace_back(t.path, "it holds the text of an interrupted save of " + ProjectsOf(named->journal) +
                                                   ": an open of " + (named->journal.projects.size() > 1 ? "one of them" : "that project") +
                                                   " finishes the save");
        } else if (t.st.st_uid != me) {
            out.leftAlone.emplace_back(t.path, "it belongs to another user (user " + std::to_string(t.st.st_uid) + ")");
        } else {
            sorted.unnamed.push_back(&t);
        }
    }
    return sorted;
}

// ---- finishing one save -------------------------------------------------------------------------------

// One file of a journal as the open finds it.
struct EntryLook {
    const JournalEntry* entry = nullptr;
    std::string target, temp, undo;  // where they are now
    enum Holds { kOld, kNew, kNeither } holds = kNeither;
    bool tempOurs = false;  // the temporary the journal names is there, with the new bytes (looked at unless kNew)
    bool tempThere = false;  // the temporary the journal names is there
    bool undoOurs = false;  // the old file kept beside is there, with the old bytes (looked at for kNew)
    std::string tooLarge;   // a file of it that a way would read, over the open's limit: not read
};

// The journal's folders that the temporaries were found in under another path: a folder moved within its
// file system (the inodes went with it).
std::map<std::string, std::string> Moved(const SaveJournal& journal, const std::vector<const Temporary*>& found) {
    std::map<std::string, std::string> moved;
    for (const Temporary* t : found)
        for (const auto& e : journal.entries) {
            const FileId id = IdOf(t->st);
            const std::string target = TargetOfTemporary(t->path);
            if (((e.temp && *e.temp == id) || (e.undo && *e.undo == id)) && !target.empty() &&
                fs::path(target).filename() == fs::path(e.target).filename() && FolderOf(target) != FolderOf(e.target))
                moved[FolderOf(e.target)] = FolderOf(target);
        }
    return moved;
}

// Is the file at `path` the one `id` names, this user's (or, for a save made as root, `owner`'s), with
// the bytes `stamp` tells? `linked`: it is known to be the old file itself (a hard link to it), whose
// owner is the file's.
bool Holds(const std::string& path, const std::optional<FileId>& id, const FileStamp& stamp, uid_t owner, bool linked,
           std::size_t limit, std::string& tooLarge, std::string& bytes) {
    struct ::stat st;
    if (!id || ::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || IdOf(st) != *id) return false;
    const uid_t me = ::geteuid();
    if (!linked && st.st_uid != me && !(me == 0 && st.st_uid == owner)) return false;
    if (static_cast<std::uint64_t>(st.st_size) > limit) {
        tooLarge = path;
        return false;
    }
    return ReadAll(path, bytes, static_cast<std::size_t>(st.st_size)) && StampOf(bytes) == stamp;
}

EntryLook LookAtEntry(const JournalEntry& e, const std::map<std::string, std::string>& moved, std::size_t limit, std::string& bytes) {
    EntryLook look;
    look.entry = &e;
    const auto folder = moved.find(FolderOf(e.target));
    look.target = folder == moved.end() ? e.target : folder->second + "/" + fs::path(e.target).filename().string();
    look.temp = TemporaryPath(look.target);
    look.undo = UndoPath(look.target);
    struct ::stat st {};
    const bool there = ::lstat(look.target.c_str(), &st) == 0;
    if (!there) {
        look.holds = e.from.exists ? EntryLook::kNeither : EntryLook::kOld;
    } else if (S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) > limit) {
        look.tooLarge = look.target;
    } else if (S_ISREG(st.st_mode) && ReadAll(look.target, bytes, static_cast<std::size_t>(st.st_size))) {
        const FileStamp now = StampOf(bytes);
        look.holds = now == e.to ? EntryLook::kNew : now == e.from ? EntryLook::kOld : EntryLook::kNeither;
    }
    // only what a way may take is read: the new bytes for a file that does not hold them, the old for one
    // that does
    const uid_t owner = there ? st.st_uid : ::geteuid();
    struct ::stat temp;
    look.tempThere = e.temp && ::lstat(look.temp.c_str(), &temp) == 0 && IdOf(temp) == *e.temp;
    if (look.holds != EntryLook::kNew)
        look.tempOurs = look.tempThere && Holds(look.temp, e.temp, e.to, owner, false, limit, look.tooLarge, bytes);
    if (look.holds == EntryLook::kNew)
        look.undoOurs =
            Holds(look.undo, e.undo, e.from, owner, e.undo && e.old && *e.undo == *e.old, limit, look.tooLarge, bytes);
    return look;
}

enum class Way { kForward, kBack, kPartial, kTidy };

Way Decide(const SaveJournal& journal, const std::vector<EntryLook>& looks) {
    if (journal.state == SaveJournal::State::kGivenUp) return Way::kTidy;
    const bool forward = journal.state == SaveJournal::State::kForward &&
                         std::all_of(looks.begin(), looks.end(), [](const EntryLook& l) {
                             return l.holds == EntryLook::kNew || (l.holds == EntryLook::kOld && l.tempOurs);
                         });
    if (forward) return Way::kForward;
    const bool back = std::all_of(looks.begin(), looks.end(), [](const EntryLook& l) {
        return l.holds != EntryLook::kNew || !l.entry->old || l.undoOurs;
    });
    return back ? Way::kBack : Way::kPartial;
}

// The target folders of a finishing, locked while it works.
class LockedFolders {
public:
    // false, naming the folder, when another save holds one too long
    bool Lock(const std::vector<EntryLook>& looks, std::string& held) {
        std::set<std::string> paths;
        for (const auto& l : looks) paths.insert(FolderOf(l.target));
        for (const auto& path : paths) {
            auto folder = std::make_unique<SaveFolder>(path);
            if (folder->Opened() && !folder->Lock(true)) {
                held = path;
                return false;
            }
            folders_.push_back(std::move(folder));
        }
        return true;
    }
    int Sync(std::string& failed) const {
        for (const auto& f : folders_)
            if (f->Opened())
                if (const int error = f->Sync()) {
                    failed = f->Path();
                    return error;
                }
        return 0;
    }

private:
    std::vector<std::unique_ptr<SaveFolder>> folders_;
};

// One file brought to the bytes the way gives it: renamed from its temporary, put back from the old file
// kept beside it, or removed (a file the save made, put back).
void Apply(const EntryLook& l, Way way, bool apply, InterruptedSave& out) {
    if (way == Way::kTidy) return;  // a save given up replaces nothing
    const bool back = way == Way::kBack || (way == Way::kPartial && out.undoing);
    const auto done = [&](const std::string& from) {
        out.replaced.push_back(l.target);
        out.replacedFrom.push_back(from);
    };
    if (!back && l.holds == EntryLook::kOld && l.tempOurs) {
        if (!apply || Rename(l.temp.c_str(), l.target.c_str()) == 0) done(l.temp);
        else out.refusedBy.emplace_back(l.target, Reason("cannot replace it", errno));
    } else if (back && l.holds == EntryLook::kNew && (l.undoOurs || !l.entry->old)) {
        const int rc = !apply ? 0 : l.entry->old ? Rename(l.undo.c_str(), l.target.c_str()) : Unlink(l.target.c_str());
        if (rc == 0) done(l.entry->old ? l.undo : std::string());
        else out.refusedBy.emplace_back(l.target, Reason(l.entry->old ? "cannot put it back" : "cannot remove it", errno));
    } else if (l.holds == (back ? EntryLook::kOld : EntryLook::kNew)) {
        out.inPlace.push_back(l.target);
    } else if (way == Way::kBack && l.holds == EntryLook::kNeither) {
        out.changed.push_back(l.target);
    } else {
        out.leftAlone.emplace_back(l.target, l.tempThere ? l.temp : std::string());
    }
}

// What the journal names beside its files goes once the save is finished (or given up): each only when it
// is still the very file the journal names.
void RemoveTemporaries(const std::vector<EntryLook>& looks, bool apply, InterruptedSave& out) {
    for (const auto& l : looks)
        for (const auto& [path, id] : {std::pair{l.temp, l.entry->temp}, std::pair{l.undo, l.entry->undo}}) {
            struct ::stat st;
            if (!id || ::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || IdOf(st) != *id) continue;
            if (!apply || Unlink(path.c_str()) == 0) out.removed.push_back(path);
            else out.refusedBy.emplace_back(path, Reason("cannot remove it", errno));
        }
}

// The temporaries the journal names that are there (with writes held: all of them, as after the open).
void Kept(const std::vector<EntryLook>& looks, InterruptedSave& out) {
    for (const auto& l : looks)
        for (const auto& path : {l.temp, l.undo}) {
            struct ::stat st;
            if (::lstat(path.c_str(), &st) == 0 && std::find(out.removed.begin(), out.removed.end(), path) == out.removed.end())
                out.kept.push_back(path);
        }
}

// Turning to putting the files back: the journal says so first, so that a kill from now on is finished
// the same way.
bool TurnBack(FoundJournals::Found& found, const StateFolder& state, bool apply, InterruptedSave& out) {
    out.undoing = true;
    if (!apply || found.journal.state == SaveJournal::State::kUndo) return true;
    found.journal.state = SaveJournal::State::kUndo;
    std::string step;
    if (const int error = found.file.Write(state, found.journal, step)) {
        out.refusedBy.emplace_back(found.file.Path(), Reason("its journal cannot be " + step, error));
        return false;
    }
    return true;
}

// The folders made durable: answers whether they are (what the journal names may go then).
bool Durable(const FoundJournals::Found& found, const LockedFolders& folders, bool apply, InterruptedSave& out) {
    if (!apply) return true;
    std::string folder;
    if (const int error = folders.Sync(folder)) {
        out.finished = false;
        out.notRemoved = "they may not be durable (" + Reason("the fsync of " + Quoted(folder) + " failed", error) +
                         "): its journal " + Quoted(found.file.Path()) + " is kept for the next open";
        return false;
    }
    return true;
}

// The journal removed, once nothing it names is left beside its files.
void RemoveJournal(FoundJournals::Found& found, const StateFolder& state, bool apply, InterruptedSave& out) {
    if (!apply) return;
    int unsynced = 0;
    if (const int error = found.file.Remove(state, unsynced)) {
        out.notRemoved = Reason("its journal " + Quoted(found.file.Path()) + " cannot be removed", error);
        return;
    }
    if (unsynced)
        out.notRemoved = "the removal of its journal " + Quoted(found.file.Path()) + " may not be durable: " +
                         Reason("its folder's fsync failed", unsynced);
}

InterruptedSave FinishSave(const std::string& projectFile, FoundJournals::Found& found, const std::vector<const Temporary*>& named,
                           const StateFolder& state, bool apply, std::size_t limit) {
    InterruptedSave out;
    out.project = projectFile;
    out.journal = found.file.Path();
    out.undoing = found.journal.state == SaveJournal::State::kUndo;
    out.givenUp = found.journal.state == SaveJournal::State::kGivenUp;
    const auto moved = Moved(found.journal, named);
    std::vector<EntryLook> looks;
    std::string bytes;
    for (const auto& e : found.journal.entries) looks.push_back(LookAtEntry(e, moved, limit, bytes));
    // a file too large to read cannot be told old or new: nothing is done until it is put right
    for (const auto& l : looks)
        if (!l.tooLarge.empty())
            out.refusedBy.emplace_back(l.tooLarge, "it is larger than " + SizeText(limit) + ", more than an open reads; it was not read");
    if (!out.refusedBy.empty()) {
        Kept(looks, out);
        return out;
    }
    const Way way = Decide(found.journal, looks);
    LockedFolders folders;
    if (std::string held; apply && !folders.Lock(looks, held)) {
        out.refusedBy.emplace_back(held, "another save has been writing in it for too long");
        Kept(looks, out);
        return out;
    }
    if (way == Way::kBack && !TurnBack(found, state, apply, out)) {
        Kept(looks, out);
        return out;
    }
    for (const auto& l : looks) Apply(l, way, apply, out);
    out.finished = way != Way::kPartial && out.refusedBy.empty();
    // what the journal names goes before the journal: a journal left with nothing beside its files is
    // found by the next look at the state folder (LookAtStrandedJournals), while a temporary left with no
    // journal would be taken for the half of a save no journal tells
    if (Durable(found, folders, apply, out) && out.finished) {
        RemoveTemporaries(looks, apply, out);
        out.finished = out.refusedBy.empty();
        if (out.finished) RemoveJournal(found, state, apply, out);
    }
    Kept(looks, out);
    return out;
}

// ---- what no journal names ------------------------------------------------------------------------------

// Each goes only while nothing may name it: no journal of this user's that cannot be read, no save under
// way, no save in its folder, and no older version's journal beside it (whose save it may be); and only
// when none of them shows a file replaced (LookAtUnnamed), else all are left.
void RemoveUnnamed(const std::vector<const Temporary*>& unnamed, const StateFolder& state, const FoundJournals& journals,
                   bool apply, std::size_t limit, LeftBehind& out) {
    if (unnamed.empty()) return;
    std::map<std::string, std::string> olderJournal;  // by folder
    for (const auto& journal : out.olderJournals) olderJournal.emplace(FolderOf(journal), journal);
    std::string why;
    if (!journals.unreadable.empty())
        why = "this user's journal " + Quoted(journals.unreadable.front().first) + " cannot be read (" +
              journals.unreadable.front().second + "), and may name it";
    // a preview takes no lock that a save or an open would wait on: it tells what an open would do now
    std::optional<NoSaveUnderWay> quiet;
    if (apply) quiet.emplace(state);
    if (why.empty() && quiet && !quiet->Held()) why = "a save of this user is under way";
    if (why.empty()) {
        // only what provably replaced nothing goes: the half of a save no journal names is all left
        std::vector<std::string> paths;
        for (const Temporary* t : unnamed) paths.push_back(t->path);
        if (UnnamedSave half = LookAtUnnamed(paths, limit); !half.Unchanged()) {
            out.halfSaved = std::move(half);
            return;
        }
    }
    std::map<std::string, std::unique_ptr<SaveFolder>> folders;
    for (const Temporary* t : unnamed) {
        std::string reason = why;
        if (const auto older = olderJournal.find(FolderOf(t->path)); reason.empty() && older != olderJournal.end())
            reason = "an older version's journal, " + Quoted(older->second) + ", lies beside it, whose save it may be";
        auto& folder = folders[FolderOf(t->path)];
        if (reason.empty() && apply && !folder) {
            folder = std::make_unique<SaveFolder>(FolderOf(t->path));
            if (!folder->Opened() || !folder->Lock(false)) folder.reset();
        }
        if (reason.empty() && apply && !folder) reason = "a save is writing in its folder";
        struct ::stat st;
        if (reason.empty() && (::lstat(t->path.c_str(), &st) != 0 || IdOf(st) != IdOf(t->st))) continue;  // gone meanwhile
        if (reason.empty() && apply && Unlink(t->path.c_str()) != 0) reason = Reason("it cannot be removed", errno);
        if (reason.empty()) out.removed.push_back(t->path);
        else out.leftAlone.emplace_back(t->path, reason);
    }
}

// ---- journals that name nothing beside their files -----------------------------------------------------

// A journal none of whose temporaries is where it names them: left by a removal of the journal that
// failed, by an open or a save killed after the temporaries went, or by a person who removed them. No
// open can do anything more for its save, so it goes, unless its files are a mix of the save's new bytes
// and the old (some replaced, some not, and the text to finish or undo it gone): then it is kept, and
// names them at each open. One whose folder is not there (moved: an open of the moved project finds its
// temporaries by their inodes) or whose file is over the open's limit is left as it is.
void LookAtStrandedJournals(FoundJournals& journals, const std::map<std::size_t, std::vector<const Temporary*>>& finishing,
                            const StateFolder& state, bool apply, std::size_t limit, LeftBehind& out) {
    std::string bytes;
    const auto there = [](const std::string& path, const std::optional<FileId>& id) {
        struct ::stat st;
        return id && ::lstat(path.c_str(), &st) == 0 && IdOf(st) == *id;
    };
    for (std::size_t index = 0; index < journals.journals.size(); ++index) {
        FoundJournals::Found& found = journals.journals[index];
        if (found.underWay || finishing.contains(index)) continue;
        const auto& entries = found.journal.entries;
        if (std::any_of(entries.begin(), entries.end(), [&](const JournalEntry& e) {
                struct ::stat folder;
                return there(TemporaryPath(e.target), e.temp) || there(UndoPath(e.target), e.undo) ||
                       ::stat(FolderOf(e.target).c_str(), &folder) != 0;
            }))
            continue;  // an open of its project finishes it, or it was moved
        std::vector<EntryLook> looks;
        for (const auto& e : entries) looks.push_back(LookAtEntry(e, {}, limit, bytes));
        if (std::any_of(looks.begin(), looks.end(), [](const EntryLook& l) { return !l.tooLarge.empty(); })) continue;
        const auto some = [&](EntryLook::Holds holds) {
            return std::any_of(looks.begin(), looks.end(), [&](const EntryLook& l) { return l.holds == holds; });
        };
        const bool forward = found.journal.state == SaveJournal::State::kForward;
        const bool mixed = found.journal.state != SaveJournal::State::kGivenUp && some(EntryLook::kNew) && some(EntryLook::kOld);
        InterruptedSave save;
        save.project = found.journal.projects.empty() ? std::string() : found.journal.projects.front().path;
        save.journal = found.file.Path();
        save.undoing = found.journal.state == SaveJournal::State::kUndo;
        for (const auto& l : looks) {
            if (!mixed || l.holds == (forward ? EntryLook::kNew : EntryLook::kOld)) save.inPlace.push_back(l.target);
            else save.leftAlone.emplace_back(l.target, std::string());
        }
        if (!mixed) {
            if (apply && !found.file.TakeAlone()) continue;  // another open looks at it too
            save.finished = true;
            RemoveJournal(found, state, apply, save);
        }
        out.saves.push_back(std::move(save));
    }
}

}  // namespace

UnnamedSave LookAtUnnamed(const std::vector<std::string>& temporaries, std::size_t limit) {
    UnnamedSave out;
    for (const auto& temp : temporaries) {
        const std::string target = TargetOfTemporary(temp);
        if (target.empty()) continue;
        if (temp == UndoPath(target)) {
            struct ::stat kept {}, file {};
            if (::stat(target.c_str(), &file) != 0) continue;  // no save removes its file: a person did
            const bool same = ::lstat(temp.c_str(), &kept) == 0 &&
                              (IdOf(kept) == IdOf(file) ||
                               (kept.st_size == file.st_size && static_cast<std::uint64_t>(file.st_size) <= limit &&
                                SameContents(temp, target)));
            if (!same) out.looksNew.emplace_back(target, temp);
        } else {
            out.looksOld.emplace_back(target, temp);
        }
    }
    if (out.looksNew.empty()) out.looksOld.clear();  // then nothing is half saved
    return out;
}

LeftBehind LookForInterruptedSaves(const std::string& projectFile, const std::vector<std::string>& files, bool apply,
                                   std::size_t limit) {
    LeftBehind out;
    Listed listed = ListFolders(files);
    out.olderJournals = std::move(listed.olderJournals);
    std::erase_if(listed.temporaries, [](Temporary& t) { return ::lstat(t.path.c_str(), &t.st) != 0; });
    const StateFolder state(false);
    if (listed.temporaries.empty()) {
        // one listing of the state folder: a journal with nothing left beside its files
        if (state.Usable()) {
            // never waited for: a save under way elsewhere keeps its journal, and this open goes on
            FoundJournals journals = ReadJournals(state, JournalAccess::kRead);
            LookAtStrandedJournals(journals, {}, state, apply, limit, out);
        }
        return out;
    }
    if (!state.Usable() && !state.Missing()) {
        for (const auto& t : listed.temporaries)
            out.leftAlone.emplace_back(t.path, "this user's state folder " + Quoted(state.Path()) + " cannot be used (" +
                                                   state.Refusal() + "), and may hold the journal that names it");
        return out;
    }
    FoundJournals journals = ReadJournals(state, apply ? JournalAccess::kFinish : JournalAccess::kRead);
    const Sorted sorted = SortTemporaries(projectFile, listed.temporaries, journals, out);
    for (const auto& [index, named] : sorted.toFinish)
        out.saves.push_back(FinishSave(projectFile, journals.journals[index], named, state, apply, limit));
    LookAtStrandedJournals(journals, sorted.toFinish, state, apply, limit, out);
    RemoveUnnamed(sorted.unnamed, state, journals, apply, limit, out);
    return out;
}

}  // namespace os
