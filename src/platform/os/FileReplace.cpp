// The save: ReplaceFiles as a story of stages, each a function below (FileReplace.h says what each
// promises). What an open does with what a killed save left is in SaveRecovery.cpp.
#include "platform/os/FileReplace.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/CanonicalPaths.h"
#include "platform/os/DurableFile.h"
#include "platform/os/FileRead.h"
#include "platform/os/Interrupt.h"
#include "platform/os/NamesOnDisk.h"
#include "platform/os/SaveRecovery.h"
#include "platform/os/SaveFiles.h"
#include "platform/os/SaveJournal.h"
#include "platform/os/StateFolder.h"
#include "platform/vb/Error.h"

namespace os {

namespace fs = std::filesystem;

namespace {

constexpr long kFileAccess = 75;

std::function<void()> temporariesWritten;

// The file a save replaces: a link is followed to the file it names.
std::string Target(const std::string& path, CanonicalPaths& paths) {
    if (!paths.NameIsLink(path)) return path;
    std::error_code ec;
    std::string target = fs::canonical(path, ec).string();
    if (ec) FailOn(path, "the link names no file");
    return target;
}

// One file of the save (files given twice share one).
struct Entry {
    std::string path;    // as given (for messages)
    std::string target;  // the file replaced
    std::string real;    // its real path, as the journal names it
    std::string temp;    // beside it, the new bytes
    std::string undo;    // beside it, the old bytes while the save runs (a save of several files)
    const FileReplacement* file = nullptr;
    struct ::stat st {};  // as the last look saw it
    std::optional<FileSeen> checked;  // st as FileSeen, once a check has found the file as expected
    bool existed = false;
    bool written = false;      // temp is there
    bool undoWritten = false;  // undo is there
    bool renamed = false;
    NotKept lost;  // what its new file could not take over from it
    FileId tempId{}, undoId{};
};

// The files of the save, each once, by the file they name.
std::vector<Entry> PlanSave(const std::vector<FileReplacement>& files, CanonicalPaths& paths, std::vector<std::size_t>& entryOf) {
    std::vector<Entry> entries;
    std::map<std::string, std::size_t> byIdentity;
    entryOf.assign(files.size(), 0);
    for (std::size_t i = 0; i < files.size(); ++i) {
        Entry e;
        e.path = files[i].path;
        e.target = Target(files[i].path, paths);
        e.temp = TemporaryPath(e.target);
        e.undo = UndoPath(e.target);
        e.file = &files[i];
        std::error_code ec;
        e.real = paths.Of(e.target, ec).string();
        if (ec) e.real = fs::absolute(e.target, ec).lexically_normal().string();
        auto [it, fresh] = byIdentity.emplace(e.real, entries.size());
        if (!fresh && entries[it->second].file->bytes != files[i].bytes)
            FailOn(e.path, "two different texts would be saved to this one file; nothing was saved");
        entryOf[i] = it->second;
        if (fresh) entries.push_back(std::move(e));
    }
    return entries;
}

// The folders of the save's files, each opened once and locked, in one order (by device and inode) so
// that two saves never wait on each other; raises 75 when one cannot be opened or another save holds it
// too long.
class Folders {
public:
    explicit Folders(const std::vector<Entry>& entries) {
        for (const Entry& e : entries) {
            const std::string path = FolderOf(e.target);
            if (byPath_.contains(path)) continue;
            auto folder = std::make_unique<SaveFolder>(path);
            if (!folder->Opened()) FailOn(e.path, Reason("its folder cannot be opened", errno));
            const auto same = std::find_if(folders_.begin(), folders_.end(), [&](auto& f) { return f->Id() == folder->Id(); });
            byPath_[path] = same == folders_.end() ? folder.get() : same->get();
            if (same == folders_.end()) folders_.push_back(std::move(folder));
        }
        std::sort(folders_.begin(), folders_.end(), [](auto& a, auto& b) {
            return std::pair(a->Id().device, a->Id().inode) < std::pair(b->Id().device, b->Id().inode);
        });
        for (auto& f : folders_)
            if (!f->Lock(true))
                vb::Raise(kFileAccess, {}, "Path/File access error: another save has been writing in " + Quoted(f->Path()) +
                                               " for too long; nothing was saved");
    }
    const SaveFolder& Of(const std::string& path) const { return *byPath_.at(FolderOf(path)); }
    const std::vector<std::unique_ptr<SaveFolder>>& All() const { return folders_; }
    // 0, or the errno of the first fsync that failed (which `failed` then names).
    int Sync(std::string* failed = nullptr) const {
        int first = 0;
        for (auto& f : folders_)
            if (const int error = f->Sync(); error != 0 && first == 0) {
                first = error;
                if (failed) *failed = f->Path();
            }
        return first;
    }

private:
    std::vector<std::unique_ptr<SaveFolder>> folders_;
    std::map<std::string, SaveFolder*> byPath_;
};

std::string Listed(const std::vector<Entry>& entries, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i) out += (out.empty() ? "" : ", ") + Quoted(entries[i].path);
    return out;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Removes what the save wrote beside the files; answers the names that would not go, with why.
std::vector<std::string> RemoveTemporaries(std::vector<Entry>& entries) {
    std::vector<std::string> left;
    for (Entry& e : entries) {
        for (auto [written, path] : {std::pair{&e.written, &e.temp}, std::pair{&e.undoWritten, &e.undo}}) {
            if (!*written) continue;
            if (Unlink(path->c_str()) == 0 || errno == ENOENT) *written = false;
            else left.push_back(Quoted(*path) + " (" + std::strerror(errno) + ")");
        }
    }
    return left;
}

// The file is still what the caller read (a missing file: still missing); raises otherwise. The bytes a
// check reads go into `scratch`. The first check (`final` false) takes a file whose metadata are those it
// was read with as unchanged even when they are too recent to tell a later write within the same clock
// tick: the final one, after the temporaries are written and before anything is replaced, reads such a
// file.
void Check(Entry& e, std::string& scratch, bool final) {
    e.existed = ::lstat(e.target.c_str(), &e.st) == 0;
    if (!e.existed && errno != ENOENT) FailOn(e.path, Reason("cannot be read", errno));
    if (e.existed && !S_ISREG(e.st.st_mode)) FailOn(e.path, "it is not a file");
    const auto& expected = e.file->expected;
    if (!expected) return;
    FileStamp now;
    if (e.existed) {
        // unchanged since it was read, or since the last check found it as expected: not read again
        const FileSeen seen = SeenOf(e.st);
        auto vouches = [&](const std::optional<FileSeen>& before) { return before && before->settled && SameMetadata(*before, seen); };
        if (expected->exists && (vouches(expected->seen) || vouches(e.checked))) {
            e.checked = seen;
            return;
        }
        e.checked.reset();
        if (!final && expected->exists && expected->seen && SameMetadata(*expected->seen, seen)) return;
        if (!ReadAll(e.target, scratch, static_cast<std::size_t>(e.st.st_size))) FailOn(e.path, Reason("cannot be read", errno));
        now = StampOf(scratch);
    }
    if (now == *expected) {
        if (e.existed) e.checked = SeenOf(e.st);
        return;
    }
    if (!expected->exists) FailOn(e.path, "another program created this file after the project was opened; nothing was saved");
    if (!now.exists) FailOn(e.path, "another program deleted this file after it was opened; nothing was saved");
    FailOn(e.path, "another program changed this file after it was opened; nothing was saved");
}

// What a rename could not be made to do is refused before the first one: the folder lets this user
// make and replace files, a folder with the sticky bit lets this user replace this file, and the file is
// one this user may write (a file the user may not write is read-only to the IDE). A file of this user's
// with its owner's write bit is writable without asking the system.
void CheckReplaceable(const Entry& e, const SaveFolder& folder, uid_t me) {
    if (const int refusal = folder.WriteRefusal())
        FailOn(e.path, Reason("its folder does not let this user replace files", refusal) + "; nothing was saved");
    if (!e.existed) return;
    if ((folder.Stat().st_mode & S_ISVTX) && me != 0 && e.st.st_uid != me && folder.Stat().st_uid != me)
        FailOn(e.path, "its folder lets only the file's owner replace it; nothing was saved");
    if (e.st.st_uid == me && (e.st.st_mode & S_IWUSR)) return;
    if (::faccessat(AT_FDCWD, e.target.c_str(), W_OK, AT_EACCESS) != 0)
        FailOn(e.path, Reason("this user may not write it", errno) + "; nothing was saved");
}

void CheckAll(std::vector<Entry>& entries, const Folders& folders, std::string& scratch, bool final) {
    const uid_t me = ::geteuid();
    for (Entry& e : entries) {
        Check(e, scratch, final);
        if (!final) CheckReplaceable(e, folders.Of(e.target), me);
    }
}

// What this user's journals say of a file found where a save makes its temporary: what an interrupted
// save left there, which goes, unless a journal names it (an interrupted save that an open of its project
// finishes from it) or one cannot be read whole, or the temporaries no journal names in the save's
// folders show a file replaced (UnnamedSave: the half of a save cut short, in a copy of its folder). The
// journals are read, and the folders listed, once a save, when first needed.
class Leftovers {
public:
    Leftovers(const std::vector<Entry>& entries, const Folders& folders) : entries_(entries), folders_(folders) {}

    // Raises 75 for `e` when `path`, beside it, may not go.
    void CheckMayGo(const Entry& e, const std::string& path) {
        struct ::stat st;
        if (::lstat(path.c_str(), &st) != 0) return;
        if (!S_ISREG(st.st_mode))
            FailOn(e.path, Quoted(path) + " beside it is not a file this program wrote; it is left as it is; nothing was saved");
        if (!journals_) {
            const StateFolder state(false);
            journals_ = ReadJournals(state, JournalAccess::kRead);
        }
        if (const auto* named = JournalNaming(*journals_, IdOf(st), fs::path(path).filename().string()))
            FailOn(e.path, Quoted(path) + " beside it holds its text from an interrupted save of " + ProjectsOf(named->journal) +
                               ": open " + (named->journal.projects.empty() ? "a project of that save" : "that project") +
                               " to finish the save; nothing was saved");
        if (st.st_uid != ::geteuid())
            FailOn(e.path, Quoted(path) + " beside it belongs to another user (user " + std::to_string(st.st_uid) +
                               "), whose save it may be; it is left as it is; nothing was saved");
        if (!journals_->unreadable.empty())
            FailOn(e.path, Quoted(path) + " beside it may hold the text of an interrupted save: this user's journal " +
                               Quoted(journals_->unreadable.front().first) + " cannot be read (" +
                               journals_->unreadable.front().second + "); nothing was saved");
        if (!half_) half_ = LookAtUnnamed(Unnamed(), std::numeric_limits<std::size_t>::max());
        if (!half_->Unchanged()) {
            std::string files;
            for (const auto& [file, old] : half_->looksNew)
                files += (files.empty() ? "" : ", ") + Quoted(file) + " looks new (its old text is in " + Quoted(old) + ")";
            FailOn(e.path, Quoted(path) + " beside it is what a save cut short left, which no journal of this user names, and " +
                               files + "; they are left as they are, to finish or undo that save by hand; nothing was saved");
        }
    }

private:
    // The temporaries in the save's folders that are this user's files, and neither a journal names nor
    // this save wrote.
    std::vector<std::string> Unnamed() const {
        std::set<std::string> ours;
        for (const Entry& e : entries_) {
            if (e.written) ours.insert(e.temp);
            if (e.undoWritten) ours.insert(e.undo);
        }
        std::vector<std::string> unnamed;
        for (const auto& folder : folders_.All()) {
            const auto names = EntriesOf(folder->Descriptor());
            if (!names) continue;
            for (const auto& [name, type] : *names) {
                const std::string path = folder->Path() + "/" + name;
                struct ::stat st;
                if ((name.ends_with(kTemporarySuffix) || name.ends_with(kUndoSuffix)) && !ours.contains(path) &&
                    ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
                    !JournalNaming(*journals_, IdOf(st), name))
                    unnamed.push_back(path);
            }
        }
        return unnamed;
    }

    const std::vector<Entry>& entries_;
    const Folders& folders_;
    std::optional<FoundJournals> journals_;
    std::optional<UnnamedSave> half_;
};

// Writes `bytes` to `temp` beside the file of `e`, with all the file has besides its bytes (DurableFile's
// TakeOver: what it could not keep goes to `lost`), and fsyncs it; answers its identity. A file already
// there goes first, when `leftovers` lets it.
FileId WriteBeside(Entry& e, const std::string& temp, std::string_view bytes, bool& written, NotKept& lost, Leftovers& leftovers) {
    const mode_t mode = e.existed ? 0600 : 0666;
    std::optional<DurableFile> file(std::in_place, temp, mode);
    if (file->Error() == EEXIST) {
        // left by an interrupted save (no save of ours holds the folder but this one), or another program's
        leftovers.CheckMayGo(e, temp);
        Unlink(temp.c_str());
        file.emplace(temp, mode);
    }
    if (file->Error() != 0) FailOn(e.path, Reason("cannot create the file beside it", file->Error()) + "; nothing was saved");
    file->Keep();  // the save removes what it wrote beside the files itself (RemoveTemporaries)
    written = true;
    std::string step;
    int error = e.existed ? file->TakeOver(e.target, e.st, lost, step) : 0;
    if (error == 0) error = file->Write(bytes, step);
    if (error == 0) error = file->Finish(step);
    if (error != 0)
        FailOn(e.path, Reason(step == "given the mode of the file" ? "cannot give it the mode of the file" : "write failed", error) +
                           "; nothing was saved");
    return IdOf(file->Stat());
}

// Every temporary written and fsynced.
void WriteTemporaries(std::vector<Entry>& entries, Leftovers& leftovers) {
    for (Entry& e : entries) {
        e.tempId = WriteBeside(e, e.temp, e.file->bytes, e.written, e.lost, leftovers);
        EndIfInterrupted();
    }
}

// Beside each file of a save of several, its old bytes for as long as the save runs: a hard link to the
// file, which costs no reading or writing (or, where the file system makes none, a copy). The file's
// metadata are looked at again after the link (it changes their times): a change of its size or its
// modification time since the final check is another program's.
void KeepOldFiles(std::vector<Entry>& entries, Leftovers& leftovers, std::string& scratch) {
    for (Entry& e : entries) {
        if (!e.existed) continue;
        const struct ::stat checked = e.st;
        int linked = ::link(e.target.c_str(), e.undo.c_str());
        if (linked != 0 && errno == EEXIST) {
            leftovers.CheckMayGo(e, e.undo);
            Unlink(e.undo.c_str());
            linked = ::link(e.target.c_str(), e.undo.c_str());
        }
        if (linked == 0) {
            e.undoWritten = true;
            e.undoId = IdOf(checked);
        } else {
            if (!ReadAll(e.target, scratch, static_cast<std::size_t>(e.st.st_size))) FailOn(e.path, Reason("cannot be read", errno));
            if (e.file->expected && !(StampOf(scratch) == *e.file->expected))
                FailOn(e.path, "another program changed this file after it was opened; nothing was saved");
            NotKept asOld;  // the old bytes' copy lives only as long as the save
            e.undoId = WriteBeside(e, e.undo, scratch, e.undoWritten, asOld, leftovers);
        }
        if (::lstat(e.target.c_str(), &e.st) != 0 || IdOf(e.st) != IdOf(checked) || e.st.st_size != checked.st_size ||
            e.st.st_mtim.tv_sec != checked.st_mtim.tv_sec || e.st.st_mtim.tv_nsec != checked.st_mtim.tv_nsec)
            FailOn(e.path, "another program changed this file after it was opened; nothing was saved");
    }
}

// Nothing touched the file since the last look: the same file (device, inode), size and times. Cheaper
// than reading it, for the moment just before the file's own rename; a write within the file system's
// clock tick after that look, keeping the size, goes unseen.
bool Untouched(const Entry& e) {
    if (!e.file->expected) return true;
    struct ::stat now {};
    const bool exists = ::lstat(e.target.c_str(), &now) == 0;
    if (exists != e.existed) return false;
    return !exists || SameMetadata(SeenOf(now), SeenOf(e.st));
}

// The file still holds what the save read, though its metadata changed (a file touched, or written
// with the same bytes, is no change); takes the new metadata.
bool SameBytes(Entry& e, std::string& scratch) {
    if (!e.file->expected) return true;  // the caller did not ask for a check
    struct ::stat st {};
    if (::lstat(e.target.c_str(), &st) != 0) return !e.file->expected->exists && errno == ENOENT;
    if (!S_ISREG(st.st_mode) || !ReadAll(e.target, scratch, static_cast<std::size_t>(st.st_size))) return false;
    if (!(StampOf(scratch) == *e.file->expected)) return false;
    e.st = st;
    return true;
}

// The state folder, with this save's hold on it and its journal (a save of several files).
struct Journal {
    std::unique_ptr<StateFolder> state;
    std::unique_ptr<SaveUnderWay> underWay;
    JournalFile file;
    SaveJournal text;
};

// The state folder of a save: made when a journal is to be kept there, which a save of several files
// cannot go without.
[[noreturn]] void RefuseStateFolder(const StateFolder& state, const std::string& why) {
    vb::Raise(kFileAccess, {}, "Path/File access error: the journal of a save of several files cannot be kept in " +
                                   Quoted(state.Path()) + " (" + why +
                                   "): set XDG_STATE_HOME to a folder of this user's own that it may write; nothing was saved");
}

Journal OpenJournal(const std::vector<Entry>& entries) {
    Journal journal;
    const bool several = entries.size() > 1;
    journal.state = std::make_unique<StateFolder>(several);
    if (several && !journal.state->Usable()) RefuseStateFolder(*journal.state, journal.state->Refusal());
    journal.underWay = std::make_unique<SaveUnderWay>(*journal.state);
    if (several && journal.underWay->Error())
        RefuseStateFolder(*journal.state, Reason("its lock cannot be taken", journal.underWay->Error()));
    if (several) journal.file = JournalFile::Fresh(*journal.state);
    return journal;
}

// The journal's text: the projects as the save found them, each file's identities and stamps.
SaveJournal JournalText(const std::vector<Entry>& entries, const std::vector<std::string>& projects, CanonicalPaths& paths,
                        std::string& scratch) {
    SaveJournal journal;
    std::set<std::string> seen;
    for (const auto& project : projects) {
        std::error_code ec;
        const std::string real = paths.Of(project, ec).string();
        if (ec || !seen.insert(real).second) continue;
        struct ::stat st;
        journal.projects.push_back({::stat(real.c_str(), &st) == 0 ? std::optional(IdOf(st)) : std::nullopt, real});
    }
    for (const Entry& e : entries) {
        JournalEntry line{e.real, std::nullopt, e.tempId, std::nullopt, {}, StampOf(e.file->bytes)};
        if (e.existed) {
            line.old = IdOf(e.st);
            line.undo = e.undoId;
            if (e.file->expected) {
                line.from = *e.file->expected;
            } else {
                if (!ReadAll(e.target, scratch, static_cast<std::size_t>(e.st.st_size))) FailOn(e.path, Reason("cannot be read", errno));
                line.from = StampOf(scratch);
            }
        }
        journal.entries.push_back(std::move(line));
    }
    return journal;
}

// The renames of a save of several files, and putting back what they replaced when the save cannot go
// on: the journal says at every moment which way an interrupted save is finished.
class Transaction {
public:
    Transaction(std::vector<Entry>& entries, const Folders& folders, Journal& journal)
        : entries_(entries), folders_(folders), journal_(journal) {}

    // Before the first rename: the temporaries and the old files kept beside are durable, then the
    // journal naming them.
    void Begin(const std::vector<std::string>& projects, CanonicalPaths& paths, std::string& scratch) {
        if (journal_.file.Path().empty()) return;  // one file: its one rename is whole or not done
        journal_.text = JournalText(entries_, projects, paths, scratch);
        std::string folder;
        if (const int error = folders_.Sync(&folder))
            FailOn(folder, Reason("its folder cannot be made durable (fsync)", error) + "; nothing was saved");
        std::string step;
        if (const int error = journal_.file.Write(*journal_.state, journal_.text, step)) {
            int unsynced = 0;
            journal_.file.Remove(*journal_.state, unsynced);
            FailOn(journal_.file.Path(), Reason("the save's journal cannot be " + step, error) + "; nothing was saved");
        }
    }

    // Every rename done: made durable, then the old files kept beside go, then the journal (a journal
    // left with nothing beside its files is found and removed by the next open). A folder that cannot be
    // made durable, or a temporary that will not go, keeps the journal and what it names for the next open.
    void End(ReplaceReport& report) {
        std::string folder;
        if (const int error = folders_.Sync(&folder)) {
            report.notes.push_back("the save may not be durable: " + Reason("the fsync of " + Quoted(folder) + " failed", error) +
                                   (journal_.file.Written() ? "; its journal " + Quoted(journal_.file.Path()) +
                                                                  " is kept for the next open of the project"
                                                            : std::string()));
            return;
        }
        if (const auto left = RemoveTemporaries(entries_); !left.empty()) {
            report.notes.push_back(Joined(left) + " could not be removed" +
                                   (journal_.file.Written() ? ": the save's journal " + Quoted(journal_.file.Path()) +
                                                                  " is kept, and the next open of the project removes them"
                                                            : std::string()));
            return;
        }
        int unsynced = 0;
        if (const int error = journal_.file.Written() ? journal_.file.Remove(*journal_.state, unsynced) : 0)
            report.notes.push_back(Reason("the save's journal " + Quoted(journal_.file.Path()) + " could not be removed", error));
        else if (unsynced)
            report.notes.push_back(RemovalNotDurable(unsynced));
    }

    // Puts back the files replaced before file k and raises 75 saying why file k stopped the save; the
    // files are as they were.
    [[noreturn]] void Undo(std::size_t k, const std::string& reason) {
        const std::string failure = "Path/File access error: " + Quoted(entries_[k].path) + " (" + reason + "); ";
        std::size_t done = 0;
        while (done < entries_.size() && entries_[done].renamed) ++done;
        if (done == 0) GiveUp(failure);
        const std::string putBack = Listed(entries_, 0, done);
        if (journal_.file.Written()) {
            journal_.text.state = SaveJournal::State::kUndo;
            std::string step;
            if (const int error = journal_.file.Write(*journal_.state, journal_.text, step))
                // The journal still says to finish the save: the next open does it, or puts the files back
                // when another program's change stops it.
                vb::Raise(kFileAccess, {}, failure + "the files saved (" + putBack + ") could not be put back: " +
                                               Reason("the journal cannot be " + step, error) +
                                               "; open the project again to finish the save");
        }
        PutBack(done, failure);
        std::string told = failure + "nothing was saved (" + putBack + " put back as they were)";
        // Not durable: the journal and the temporaries that lead the next open to it stay, and that open
        // finishes putting the files back.
        std::string folder;
        if (const int error = folders_.Sync(&folder))
            vb::Raise(kFileAccess, {}, told + "; " + Reason("the fsync of " + Quoted(folder) + " failed", error) +
                                           ": the journal is kept for the next open");
        if (const auto left = RemoveTemporaries(entries_); !left.empty())
            vb::Raise(kFileAccess, {}, told + "; " + Joined(left) + " could not be removed: the journal is kept, and the next open "
                                                                  "of the project removes them");
        int unsynced = 0;
        journal_.file.Remove(*journal_.state, unsynced);
        if (unsynced) told += "; " + RemovalNotDurable(unsynced);
        vb::Raise(kFileAccess, {}, told);
    }

private:
    std::string RemovalNotDurable(int error) const {
        return "the removal of the save's journal " + Quoted(journal_.file.Path()) + " may not be durable: " +
               Reason("its folder's fsync failed", error);
    }

    // Nothing was replaced: the temporaries and the journal go; what will not go stays named by a journal
    // that says the save was given up, so that no open applies it.
    [[noreturn]] void GiveUp(const std::string& failure) {
        const auto left = RemoveTemporaries(entries_);
        std::string told = failure + "nothing was saved";
        if (left.empty()) {
            int unsynced = 0;
            journal_.file.Remove(*journal_.state, unsynced);
        } else {
            std::string step;
            journal_.text.state = SaveJournal::State::kGivenUp;
            told += "; " + Joined(left) + " could not be removed";
            if (journal_.file.Written() && journal_.file.Write(*journal_.state, journal_.text, step) == 0) {
                told += ": the save's journal says it was given up, and an open of the project removes them";
            } else if (int unsynced = 0; journal_.file.Written() && journal_.file.Remove(*journal_.state, unsynced) != 0) {
                // a journal that still says to go on would have the next open make the refused save
                told += "; the save's journal " + Quoted(journal_.file.Path()) +
                        " could neither say the save was given up nor be removed: remove it before the project is opened again";
            } else {
                told += ": no journal names them, and an open of the project removes them";
            }
        }
        vb::Raise(kFileAccess, {}, told);
    }

    void PutBack(std::size_t done, const std::string& failure) {
        for (std::size_t i = 0; i < done; ++i) {
            Entry& e = entries_[i];
            const int rc = e.existed ? Rename(e.undo.c_str(), e.target.c_str()) : Unlink(e.target.c_str());
            if (rc != 0)
                vb::Raise(kFileAccess, {}, failure + Reason("cannot put back " + Quoted(e.path), errno) +
                                               "; open the project again to finish putting the files back");
            if (e.existed) e.undoWritten = false;
            e.renamed = false;
        }
    }

    std::vector<Entry>& entries_;
    const Folders& folders_;
    Journal& journal_;
};

// Each file renamed into place, just after a look at it.
void RenameAll(std::vector<Entry>& entries, Transaction& transaction, std::string& scratch) {
    for (std::size_t k = 0; k < entries.size(); ++k) {
        Entry& e = entries[k];
        if (!Untouched(e) && !SameBytes(e, scratch))
            transaction.Undo(k, "another program changed this file while it was being saved");
        if (Rename(e.temp.c_str(), e.target.c_str()) != 0) transaction.Undo(k, Reason("cannot replace it", errno));
        e.written = false;
        e.renamed = true;
    }
}

void NoteWhatChanged(const std::vector<Entry>& entries, ReplaceReport& report) {
    for (const Entry& e : entries) {
        if (e.existed && e.st.st_nlink > 1 + (e.undoWritten && e.undoId == IdOf(e.st) ? 1u : 0u))
            report.notes.push_back(Quoted(e.path) + " had other hard links: they are broken and keep the old text");
        if (e.lost.Any()) report.notes.push_back(LostNote(e.path, e.st, e.lost));
    }
}

}  // namespace

FileStamp StampOf(std::string_view bytes) {
    // FNV-1a over eight bytes at a time, each product folded back into itself: enough to tell a changed
    // file from the one read, with its size beside it, at the speed of reading memory. Four such hashes
    // take turns over the words (the multiplications of one do not wait for another's), then are hashed
    // together. A save's journal keeps stamps on disk for the next open: a change of how they are made
    // needs a new version of the journal (SaveJournal.h).
    constexpr std::uint64_t kPrime = 1099511628211ull;
    const auto mix = [](std::uint64_t h, std::uint64_t word) {
        h = (h ^ word) * kPrime;
        return h ^ (h >> 29);
    };
    const auto wordAt = [&](std::size_t at) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + at, sizeof word);
        return word;
    };
    std::uint64_t h = 1469598103934665603ull;
    std::size_t i = 0;
    if (bytes.size() >= 32) {
        std::uint64_t a = h, b = h + 1, c = h + 2, d = h + 3;
        for (; i + 32 <= bytes.size(); i += 32) {
            a = mix(a, wordAt(i));
            b = mix(b, wordAt(i + 8));
            c = mix(c, wordAt(i + 16));
            d = mix(d, wordAt(i + 24));
        }
        h = mix(mix(mix(mix(h, a), b), c), d);
    }
    for (; i + 8 <= bytes.size(); i += 8) h = mix(h, wordAt(i));
    for (; i < bytes.size(); ++i) h = (h ^ static_cast<unsigned char>(bytes[i])) * kPrime;
    return FileStamp{true, bytes.size(), h};
}

bool MayWrite(const std::string& path) { return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0; }

std::string TemporaryOf(const std::string& path) {
    CanonicalPaths paths;
    return TemporaryPath(Target(path, paths));
}

void ReplaceFiles(const std::vector<FileReplacement>& files, ReplaceReport& report, const std::vector<std::string>& projects,
                  CanonicalPaths* resolved) {
    report.replaced.assign(files.size(), false);
    CanonicalPaths own;
    CanonicalPaths& paths = resolved ? *resolved : own;
    std::vector<std::size_t> entryOf;
    std::vector<Entry> entries = PlanSave(files, paths, entryOf);
    if (entries.empty()) return;
    const bool several = entries.size() > 1;
    const Folders folders(entries);
    std::string scratch;  // the bytes of each file a check reads, one after the other
    CheckAll(entries, folders, scratch, false);
    Journal journal = OpenJournal(entries);
    Leftovers leftovers(entries, folders);
    Transaction transaction(entries, folders, journal);
    try {
        {
            // A run interrupted (Ctrl+C, SIGTERM, SIGHUP) until the journal is written ends with the
            // temporaries removed.
            const InterruptCleanup interrupted([&entries] { RemoveTemporaries(entries); });
            WriteTemporaries(entries, leftovers);
            if (temporariesWritten) temporariesWritten();
            // Writing and syncing every temporary takes long on a large save: another program's change
            // in that time is found here, so that only the renames below can overwrite one.
            CheckAll(entries, folders, scratch, true);
            if (several) KeepOldFiles(entries, leftovers, scratch);
        }
        transaction.Begin(projects, paths, scratch);
    } catch (vb::Error& e) {
        // no journal names the temporaries: an open removes what stays, and the message says what does
        const auto left = RemoveTemporaries(entries);
        if (!left.empty()) e.Description += "; " + Joined(left) + " could not be removed";
        throw;
    } catch (...) {
        RemoveTemporaries(entries);
        throw;
    }
    NoteWhatChanged(entries, report);
    // Once the journal is written the renames go on to the end: a signal then ends the run after them.
    RenameAll(entries, transaction, scratch);
    transaction.End(report);
    for (std::size_t i = 0; i < files.size(); ++i) report.replaced[i] = true;
}

void ReplaceFile(const std::string& path, std::string_view bytes, std::optional<FileStamp> expected) {
    ReplaceReport report;
    ReplaceFiles({FileReplacement{path, std::string(bytes), expected}}, report);
}

namespace testing {
void SetTemporariesWritten(std::function<void()> hook) { temporariesWritten = std::move(hook); }
}  // namespace testing

}  // namespace os
