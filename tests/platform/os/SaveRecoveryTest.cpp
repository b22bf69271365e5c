// What an open does with what a save that did not end left beside a project's files: a save killed at
// any of its renames, fsyncs and unlinks (and while it puts the files back after another program's
// change) is finished as one; a failed fsync refuses the save or is told; what no journal names goes
// only while nothing may name it; what is not this user's own, or names another project, is left.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/os/FileReplace.h"
#include "platform/os/SaveJournal.h"
#include "platform/os/SaveRecovery.h"
#include "platform/os/StateFolder.h"
#include "platform/vb/Error.h"
#include "support/StateHome.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// The most an open reads of one file, as a project's open gives it.
constexpr std::size_t kLimit = std::size_t{256} << 20;

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes; }

// The calls of a save a test stops it at: which kind, the how-manieth (0: none), the count so far.
enum class Call { kRename, kFsync, kUnlink };
Call stopKind = Call::kRename;
int stopAt = 0;
int counted[3] = {0, 0, 0};
// Appended to this file when the save renames its first file (another program's edit during the renames).
std::string editAtFirstRename;
std::string firstFile;

void Counted(Call kind) {
    if (++counted[static_cast<int>(kind)] == stopAt && kind == stopKind) ::kill(::getpid(), SIGKILL);
}
int StoppingRename(const char* from, const char* to) {
    Counted(Call::kRename);
    const int rc = ::rename(from, to);
    if (rc == 0 && !editAtFirstRename.empty() && to == firstFile) {
        std::ofstream(editAtFirstRename, std::ios::app | std::ios::binary) << " theirs";
        editAtFirstRename.clear();
    }
    return rc;
}
int StoppingFsync(int fd) {
    Counted(Call::kFsync);
    return ::fsync(fd);
}
int StoppingUnlink(const char* path) {
    Counted(Call::kUnlink);
    return ::unlink(path);
}

class SaveRecoveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = tempfolder::Make("qp-recovery");
        state_.emplace(root_ / "state");
        for (const char* folder : {"p", "q", "r"}) fs::create_directories(root_ / folder);
        Write(Path("p/P.vbp"), "project");
    }
    void TearDown() override {
        os::testing::SetRename(nullptr);
        os::testing::SetFsync(nullptr);
        os::testing::SetUnlink(nullptr);
        state_.reset();
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(root_, ec))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root_, ec);
    }
    std::string Path(const std::string& name) const { return (root_ / name).string(); }
    // The three files of the save, in three folders, each with `version`'s text.
    void Fresh(const std::string& version) const {
        for (const char* f : {"p/a.bas", "q/b.bas", "r/c.bas"}) Write(Path(f), version + " " + fs::path(f).stem().string());
        fs::remove_all(root_ / "state");
    }
    // The save that gives each file `version`'s text, read as it is now.
    std::vector<os::FileReplacement> SaveTo(const std::string& version) const {
        std::vector<os::FileReplacement> files;
        for (const char* f : {"p/a.bas", "q/b.bas", "r/c.bas"})
            files.push_back({Path(f), version + " " + fs::path(f).stem().string(), os::StampOf(Read(Path(f)))});
        return files;
    }
    // The save of `files` (of P.vbp) made here: "" or its refusal.
    std::string Refusal(const std::vector<os::FileReplacement>& files, os::ReplaceReport& report) const {
        try {
            os::ReplaceFiles(files, report, {Path("p/P.vbp")});
        } catch (const vb::Error& e) {
            return e.Description;
        }
        return {};
    }
    // The project's files as its project file names them: as on disk, or (`miscased_`, a project made on
    // Windows) two of them in folders named in another case, one of them in another case itself.
    std::vector<std::string> Members() const {
        if (miscased_) return {Path("p/P.vbp"), Path("p/a.bas"), Path("Q/b.bas"), Path("R/C.BAS")};
        return {Path("p/P.vbp"), Path("p/a.bas"), Path("q/b.bas"), Path("r/c.bas")};
    }
    os::LeftBehind Look(bool apply) const { return os::LookForInterruptedSaves(Path("p/P.vbp"), Members(), apply, kLimit); }
    // Everything of a save left beside the files or in the state folder (its lock aside).
    std::vector<std::string> Leftovers() const {
        std::vector<std::string> found;
        for (const auto& e : fs::recursive_directory_iterator(root_))
            if (const std::string name = e.path().filename().string();
                name.find(".qp") != std::string::npos || (name.find(".journal") != std::string::npos))
                found.push_back(e.path().string());
        return found;
    }
    std::map<std::string, std::string> Tree() const {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(root_))
            files[e.path().string()] = e.is_regular_file() ? Read(e.path()) : e.is_directory() ? "folder" : "other";
        return files;
    }
    // Runs the save in a child process with the stopping hooks (stopped at `at` of `kind`; 0: not at
    // all), another program appending to b.bas when the save renames a.bas if `edit`. Answers the
    // child's status (-1: killed), its counts of calls in `calls`.
    int RunSave(Call kind, int at, bool edit, const std::string& version, int* calls = nullptr) const {
        int counts[2];
        if (::pipe(counts) != 0) return -2;
        const auto files = SaveTo(version);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(counts[0]);
            stopKind = kind;
            stopAt = at;
            counted[0] = counted[1] = counted[2] = 0;
            firstFile = Path("p/a.bas");
            editAtFirstRename = edit ? Path("q/b.bas") : std::string();
            os::testing::SetRename(&StoppingRename);
            os::testing::SetFsync(&StoppingFsync);
            os::testing::SetUnlink(&StoppingUnlink);
            int status = 0;
            try {
                os::ReplaceReport report;
                os::ReplaceFiles(files, report, {Path("p/P.vbp")});
            } catch (const vb::Error&) {
                status = 1;
            }
            [[maybe_unused]] auto n = ::write(counts[1], counted, sizeof counted);
            ::_exit(status);
        }
        ::close(counts[1]);
        int got[3] = {0, 0, 0};
        [[maybe_unused]] auto n = ::read(counts[0], got, sizeof got);
        ::close(counts[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (calls) std::copy(got, got + 3, calls);
        return WIFSIGNALED(status) ? -1 : WEXITSTATUS(status);
    }
    // A save of `files` (of `project`) in a process of its own, killed at its `at`th rename (the
    // journal's own is the first); answers whether it was.
    static bool KilledAtRename(int at, const std::vector<os::FileReplacement>& files, const std::string& project) {
        const pid_t child = ::fork();
        if (child == 0) {
            stopKind = Call::kRename;
            stopAt = at;
            counted[0] = counted[1] = counted[2] = 0;
            editAtFirstRename.clear();
            os::testing::SetRename(&StoppingRename);
            os::ReplaceReport report;
            os::ReplaceFiles(files, report, {project});
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFSIGNALED(status);
    }
    fs::path root_;
    std::optional<StateHome> state_;
    bool miscased_ = false;
};

// Every file is old, or every file new; with another program's edit of b.bas, all old and b.bas theirs.
void ExpectOneSave(const std::function<std::string(const std::string&)>& read) {
    const std::string a = read("p/a.bas"), b = read("q/b.bas"), c = read("r/c.bas");
    if (b == "old b theirs") {
        EXPECT_EQ(a + "|" + c, "old a|old c");
    } else {
        EXPECT_TRUE((a == "old a" && b == "old b" && c == "old c") || (a == "new a" && b == "new b" && c == "new c"))
            << a << "|" << b << "|" << c;
    }
}

// Also when the project file names the folders in another case than the disk has (the open finds the
// files all the same, and so must the look for what the save left).
TEST_F(SaveRecoveryTest, ASaveKilledAtEveryRenameFsyncAndUnlinkIsFinishedAsOneByTheNextOpen) {
    const auto read = [&](const std::string& f) { return Read(Path(f)); };
    int rows = 0;
    for (const auto& [edit, miscased] : {std::pair{false, false}, std::pair{true, false}, std::pair{false, true}}) {
        miscased_ = miscased;
        Fresh("old");
        int calls[3];
        ASSERT_EQ(RunSave(Call::kRename, 0, edit, "new", calls), edit ? 1 : 0);
        ASSERT_GT(calls[0], 3);
        for (const Call kind : {Call::kRename, Call::kFsync, Call::kUnlink})
            for (int n = 1; n <= calls[static_cast<int>(kind)]; ++n) {
                SCOPED_TRACE(std::string(miscased ? "folders named in another case, " : "") +
                             (edit ? "with another program's edit, " : "") + "killed at " +
                             (kind == Call::kRename ? "rename " : kind == Call::kFsync ? "fsync " : "unlink ") + std::to_string(n));
                Fresh("old");
                ASSERT_EQ(RunSave(kind, n, edit, "new"), -1);
                ++rows;
                // with writes held the open only tells
                const auto before = Tree();
                Look(false);
                EXPECT_EQ(Tree(), before);
                const auto found = Look(true);
                ExpectOneSave(read);
                EXPECT_THAT(Leftovers(), ::testing::IsEmpty());
                EXPECT_THAT(found.leftAlone, ::testing::IsEmpty());
                // and the next save of all three goes through
                os::ReplaceReport report;
                os::ReplaceFiles(SaveTo("next"), report, {Path("p/P.vbp")});
                EXPECT_EQ(read("p/a.bas") + "|" + read("q/b.bas") + "|" + read("r/c.bas"), "next a|next b|next c");
                EXPECT_THAT(Leftovers(), ::testing::IsEmpty());
            }
    }
    EXPECT_GT(rows, 20);
}

// The open that finishes a save is killed too, at each of its own renames and unlinks: the next open
// still finishes it as one.
TEST_F(SaveRecoveryTest, AnOpenKilledWhileItFinishesASaveLeavesItToTheNextOpen) {
    const auto read = [&](const std::string& f) { return Read(Path(f)); };
    for (const bool edit : {false, true}) {
        // The save killed at the rename of b.bas: without the edit, between its renames; with it, as it
        // turns to putting a.bas back (the rename of its journal).
        for (const Call kind : {Call::kRename, Call::kUnlink, Call::kFsync})
            for (int n = 1;; ++n) {
                SCOPED_TRACE(std::string(edit ? "edited; " : "") + "the open killed at its call " + std::to_string(n) + " of kind " +
                             std::to_string(static_cast<int>(kind)));
                Fresh("old");
                ASSERT_EQ(RunSave(Call::kRename, 3, edit, "new"), -1);
                const pid_t child = ::fork();
                if (child == 0) {
                    stopKind = kind;
                    stopAt = n;
                    counted[0] = counted[1] = counted[2] = 0;
                    os::testing::SetRename(&StoppingRename);
                    os::testing::SetFsync(&StoppingFsync);
                    os::testing::SetUnlink(&StoppingUnlink);
                    Look(true);
                    ::_exit(0);
                }
                int status = 0;
                ::waitpid(child, &status, 0);
                const auto found = Look(true);
                ExpectOneSave(read);
                EXPECT_THAT(Leftovers(), ::testing::IsEmpty());
                EXPECT_THAT(found.leftAlone, ::testing::IsEmpty());
                if (!WIFSIGNALED(status)) break;  // the open made fewer such calls
            }
    }
}

// Each fsync of a save failing in turn (EIO): one before the first rename refuses the save, which leaves
// nothing; one after the renames is told, and the journal is kept for the next open, which tidies it.
// With another program's edit during the renames the save puts back what it replaced: an fsync failing
// then is told too, and what the next open needs to finish putting the files back is kept.
int failFsync = 0, fsyncs = 0, renamesDone = 0;
int FailingFsync(int fd) {
    if (++fsyncs == failFsync) {
        errno = EIO;
        return -1;
    }
    return ::fsync(fd);
}
int CountingRename(const char* from, const char* to) {
    if (std::string(from).ends_with(".qpsave~")) ++renamesDone;
    return StoppingRename(from, to);
}

TEST_F(SaveRecoveryTest, EveryFsyncOfASaveIsChecked) {
    for (const bool edit : {false, true}) {
        const auto run = [&](int fail, std::string& error, os::ReplaceReport& report) {
            Fresh("old");
            failFsync = fail;
            fsyncs = 0;
            renamesDone = 0;
            stopAt = 0;
            firstFile = Path("p/a.bas");
            editAtFirstRename = edit ? Path("q/b.bas") : std::string();
            os::testing::SetFsync(&FailingFsync);
            os::testing::SetRename(&CountingRename);
            report = {};
            error = Refusal(SaveTo("new"), report);
            os::testing::SetFsync(nullptr);
        };
        std::string error;
        os::ReplaceReport report;
        run(0, error, report);
        const int all = fsyncs;
        ASSERT_GE(all, 8);  // three temporaries, three folders, the journal and its folder before; the folders after
        for (int n = 1; n <= all; ++n) {
            SCOPED_TRACE(std::string(edit ? "with another program's edit, " : "") + "fsync " + std::to_string(n) + " fails");
            run(n, error, report);
            const bool beforeRenames = renamesDone == 0;
            if (beforeRenames || edit) {
                EXPECT_THAT(error, HasSubstr("Input/output error"));
                EXPECT_THAT(error, ::testing::AnyOf(HasSubstr("nothing was saved"), HasSubstr("open the project again")));
            } else {
                EXPECT_EQ(error, "");
                EXPECT_EQ(Read(Path("q/b.bas")), "new b");
                ASSERT_EQ(report.notes.size(), 1u);
                EXPECT_THAT(report.notes[0], HasSubstr("may not be durable"));
            }
            if (beforeRenames) {
                EXPECT_EQ(Read(Path("q/b.bas")), "old b");
                EXPECT_THAT(Leftovers(), ::testing::IsEmpty());
                continue;
            }
            Look(true);
            EXPECT_THAT(Leftovers(), ::testing::IsEmpty());
            EXPECT_EQ(Read(Path("p/a.bas")) + "|" + Read(Path("q/b.bas")) + "|" + Read(Path("r/c.bas")),
                      edit ? "old a|old b theirs|old c" : "new a|new b|new c");
        }
    }
}

// The open that finishes a save killed between its renames (putting the files back, with another
// program's edit), each of its fsyncs failing in turn: the open says so, and what it could not make
// durable is left for the next open, which finishes the save as one.
TEST_F(SaveRecoveryTest, EveryFsyncOfTheOpenThatFinishesASaveIsChecked) {
    const auto read = [&](const std::string& f) { return Read(Path(f)); };
    for (const bool edit : {false, true}) {
        const auto open = [&](int fail) {
            Fresh("old");
            EXPECT_EQ(RunSave(Call::kRename, 3, edit, "new"), -1);
            failFsync = fail;
            fsyncs = 0;
            os::testing::SetFsync(&FailingFsync);
            const auto found = Look(true);
            os::testing::SetFsync(nullptr);
            return found;
        };
        const auto clean = open(0);
        ASSERT_EQ(clean.saves.size(), 1u);
        ASSERT_TRUE(clean.saves[0].finished);
        const int all = fsyncs;
        ASSERT_GE(all, 4);  // the three folders, and the state folder once the journal is gone
        for (int n = 1; n <= all; ++n) {
            SCOPED_TRACE(std::string(edit ? "with another program's edit, " : "") + "fsync " + std::to_string(n) + " of the open fails");
            const auto found = open(n);
            ASSERT_EQ(found.saves.size(), 1u);
            const auto& save = found.saves[0];
            std::string told = save.notRemoved;
            for (const auto& [path, why] : save.refusedBy) told += why;
            EXPECT_THAT(told, HasSubstr("Input/output error"));
            Look(true);
            ExpectOneSave(read);
            EXPECT_EQ(read("q/b.bas"), edit ? "old b theirs" : "new b");
            EXPECT_THAT(Leftovers(), ::testing::IsEmpty());
        }
    }
}

// Each temporary is fsynced before it is renamed over its file: a save that skipped it would leave an
// empty file after a crash. With several files, every folder is fsynced before the first rename (the
// temporaries' and the old files' names durable before the journal names them) and after the last,
// before the journal goes: a save that skipped either would leave, after a crash, a journal naming
// files that are not there, or no journal over a half-renamed save.
std::vector<std::string> calls;
int RecordFsync(int fd) {
    char path[4096] = {};
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
    calls.push_back("fsync " + std::string(path, n > 0 ? static_cast<std::size_t>(n) : 0));
    return ::fsync(fd);
}
int RecordRename(const char* from, const char* to) {
    calls.push_back("rename " + std::string(from));
    return ::rename(from, to);
}
int RecordUnlink(const char* path) {
    calls.push_back("unlink " + std::string(path));
    return ::unlink(path);
}

TEST_F(SaveRecoveryTest, EveryTemporaryAndEveryFolderIsFsyncedBeforeItsRenames) {
    for (const bool several : {false, true}) {
        SCOPED_TRACE(several ? "three files in three folders" : "one file");
        Fresh("old");
        calls.clear();
        os::testing::SetFsync(&RecordFsync);
        os::testing::SetRename(&RecordRename);
        os::testing::SetUnlink(&RecordUnlink);
        auto files = SaveTo("new");
        if (!several) files.resize(1);
        os::ReplaceReport report;
        os::ReplaceFiles(files, report, {Path("p/P.vbp")});
        os::testing::SetUnlink(nullptr);
        const auto at = [&](const std::string& call, std::size_t from = 0) {
            return static_cast<std::size_t>(std::find(calls.begin() + static_cast<long>(from), calls.end(), call) - calls.begin());
        };
        std::size_t firstRename = calls.size(), lastRename = 0, journalGone = calls.size();
        int renamed = 0;
        for (std::size_t i = 0; i < calls.size(); ++i) {
            if (calls[i].starts_with("unlink ") && calls[i].ends_with(".journal")) journalGone = std::min(journalGone, i);
            if (!calls[i].starts_with("rename ")) continue;
            const std::string temp = calls[i].substr(7);
            ++renamed;
            EXPECT_LT(at("fsync " + temp), i) << temp << " renamed before it was fsynced";
            if (temp.ends_with(".qpsave~")) {
                firstRename = std::min(firstRename, i);
                lastRename = i;
            }
        }
        EXPECT_GE(renamed, several ? 4 : 1);  // and the journal's own
        if (!several) continue;
        ASSERT_LT(journalGone, calls.size()) << "the journal was never removed";
        for (const char* folder : {"p", "q", "r"}) {
            SCOPED_TRACE(folder);
            EXPECT_LT(at("fsync " + Path(folder)), firstRename) << "not fsynced before the first rename";
            EXPECT_LT(at("fsync " + Path(folder), lastRename), journalGone) << "not fsynced between the last rename and the journal's removal";
        }
    }
}

// A temporary no journal names, of this user's, goes: unless a save of this user is under way, a save
// holds its folder, a journal of this user's cannot be read, an older version's journal lies beside it,
// or writes are held (then it is only named).
TEST_F(SaveRecoveryTest, ATemporaryNoJournalNamesGoesOnlyWhileNothingMayNameIt) {
    struct Case {
        const char* what;
        std::function<std::shared_ptr<void>()> hold;
        bool apply;
        const char* leftBecause;  // "": removed
    };
    const std::vector<Case> cases = {
        {"nothing", [] { return nullptr; }, true, ""},
        {"writes held", [] { return nullptr; }, false, ""},
        {"a save under way",
         [] {
             auto state = std::make_shared<os::StateFolder>(true);
             return std::shared_ptr<void>(std::make_shared<std::pair<std::shared_ptr<os::StateFolder>, std::shared_ptr<os::SaveUnderWay>>>(
                 state, std::make_shared<os::SaveUnderWay>(*state)));
         },
         true, "a save of this user is under way"},
        {"a save holding its folder",
         [this] {
             const int fd = ::open(Path("q").c_str(), O_RDONLY | O_DIRECTORY);
             ::flock(fd, LOCK_EX);
             return std::shared_ptr<void>(new int(fd), [](void* p) { ::close(*static_cast<int*>(p)), delete static_cast<int*>(p); });
         },
         true, "a save is writing in its folder"},
        {"a damaged journal",
         [this] {
             fs::create_directories(os::StateFolderPath());
             fs::permissions(os::StateFolderPath(), fs::perms::owner_all);
             Write(os::StateFolderPath() + "/save-1-0.journal", "QorvexPlim save journal 2\nstate forward\nend 1:0\n");
             return nullptr;
         },
         true, "cannot be read (it is damaged"},
        {"an older version's journal beside it",
         [this] {
             Write(Path("q/b.bas.qpjournal~"), "file q/b.bas\n");
             return nullptr;
         },
         true, "an older version's journal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh("old");
        fs::remove(Path("q/b.bas.qpjournal~"));
        Write(Path("q/b.bas.qpsave~"), "half of a save killed before its journal");
        const auto held = c.hold();
        const auto found = Look(c.apply);
        if (!*c.leftBecause) {
            EXPECT_THAT(found.removed, ::testing::ElementsAre(Path("q/b.bas.qpsave~")));
            EXPECT_EQ(fs::exists(Path("q/b.bas.qpsave~")), !c.apply);
            continue;
        }
        EXPECT_THAT(found.removed, ::testing::IsEmpty());
        ASSERT_EQ(found.leftAlone.size(), 1u);
        EXPECT_EQ(found.leftAlone[0].first, Path("q/b.bas.qpsave~"));
        EXPECT_THAT(found.leftAlone[0].second, HasSubstr(c.leftBecause));
        EXPECT_TRUE(fs::exists(Path("q/b.bas.qpsave~")));
    }
}

// What is not this user's temporary is left and named, and no file changes: a link, a pipe, a folder,
// another user's file; and a file named like an older version's journal is named, never read.
TEST_F(SaveRecoveryTest, WhatIsNotThisUsersTemporaryIsLeftAndNamed) {
    Fresh("old");
    Write(Path("victim.txt"), "victim");
    fs::create_symlink(Path("victim.txt"), Path("p/a.bas.qpsave~"));
    ASSERT_EQ(::mkfifo(Path("q/b.bas.qpsave~").c_str(), 0600), 0);
    fs::create_directory(Path("r/c.bas.qpundo~"));
    Write(Path("r/c.bas.qpsave~"), "another user's");
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(Path("r/c.bas.qpsave~").c_str(), 65534, 65534), 0);
    }
    Write(Path("p/P.vbp.qpjournal~"), "file " + Path("victim.txt") + "\tvictim.txt.qpsave~\t-\t-\n");
    const auto before = Tree();
    const auto found = Look(true);
    EXPECT_EQ(Tree(), before);
    std::map<std::string, std::string> left(found.leftAlone.begin(), found.leftAlone.end());
    EXPECT_THAT(left[Path("p/a.bas.qpsave~")], HasSubstr("symbolic link"));
    EXPECT_THAT(left[Path("q/b.bas.qpsave~")], HasSubstr("pipe"));
    EXPECT_THAT(left[Path("r/c.bas.qpundo~")], HasSubstr("folder"));
    if (root) {
        EXPECT_THAT(left[Path("r/c.bas.qpsave~")], HasSubstr("another user (user 65534)"));
    }
    EXPECT_THAT(found.olderJournals, ::testing::ElementsAre(Path("p/P.vbp.qpjournal~")));
    EXPECT_THAT(found.removed, ::testing::IsEmpty());
}

// A save killed between its renames whose temporary a file still needs was removed, or holds other bytes
// than the save wrote: the save cannot be finished, so the files already replaced are put back.
TEST_F(SaveRecoveryTest, ASaveWhoseNeededTemporaryIsGoneOrAlteredIsPutBackNotFinished) {
    const std::pair<const char*, std::function<void(const std::string&)>> cases[] = {
        {"removed", [](const std::string& temp) { fs::remove(temp); }},
        {"altered in place", [](const std::string& temp) { std::ofstream(temp, std::ios::binary | std::ios::app) << " and more"; }},
    };
    for (const auto& [what, change] : cases) {
        SCOPED_TRACE(what);
        Fresh("old");
        // killed at the rename of b.bas, after a.bas's (the journal's own is the first)
        ASSERT_TRUE(KilledAtRename(3, SaveTo("new"), Path("p/P.vbp")));
        ASSERT_EQ(Read(Path("p/a.bas")) + "|" + Read(Path("q/b.bas")), "new a|old b");
        change(Path("q/b.bas.qpsave~"));
        const auto found = Look(true);
        ASSERT_EQ(found.saves.size(), 1u);
        EXPECT_TRUE(found.saves[0].undoing);
        EXPECT_EQ(Read(Path("p/a.bas")) + "|" + Read(Path("q/b.bas")) + "|" + Read(Path("r/c.bas")), "old a|old b|old c");
    }
}

// A preview (--dry-run) that reads the journals while a real open comes: the open waits for the moment the
// preview holds them, then finishes the save, instead of taking the preview for a save under way.
TEST_F(SaveRecoveryTest, APreviewBesideARealOpenIsNotTakenForASaveUnderWay) {
    Fresh("old");
    ASSERT_TRUE(KilledAtRename(3, SaveTo("new"), Path("p/P.vbp")));
    int reading[2];
    ASSERT_EQ(::pipe(reading), 0);
    const pid_t preview = ::fork();
    if (preview == 0) {
        const os::StateFolder state(false);
        const auto journals = os::ReadJournals(state, os::JournalAccess::kRead);
        [[maybe_unused]] auto n = ::write(reading[1], "r", 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::_exit(journals.journals.size() == 1 ? 0 : 1);
    }
    char c = 0;
    ASSERT_EQ(::read(reading[0], &c, 1), 1);
    const auto found = Look(true);
    int status = 0;
    ::waitpid(preview, &status, 0);
    ::close(reading[0]);
    ::close(reading[1]);
    EXPECT_EQ(status, 0);
    EXPECT_THAT(found.leftAlone, ::testing::IsEmpty());
    ASSERT_EQ(found.saves.size(), 1u);
    EXPECT_TRUE(found.saves[0].finished);
    EXPECT_EQ(Read(Path("p/a.bas")) + "|" + Read(Path("q/b.bas")) + "|" + Read(Path("r/c.bas")), "new a|new b|new c");
    EXPECT_THAT(Leftovers(), ::testing::IsEmpty());
}

// A temporary grown past what an open reads (3 GB, sparse) is not read: the open names it and leaves the
// save as it is, for the person to put right, instead of ending on a failed allocation.
TEST_F(SaveRecoveryTest, AFileLargerThanTheOpenReadsIsNamedAndNotRead) {
    Fresh("old");
    ASSERT_TRUE(KilledAtRename(3, SaveTo("new"), Path("p/P.vbp")));
    const std::string temp = Path("q/b.bas.qpsave~");
    if (::truncate(temp.c_str(), std::int64_t{3} << 30) != 0) GTEST_SKIP() << "no room for a sparse file of 3 GB here";
    const auto leftovers = Leftovers();
    const auto found = Look(true);
    EXPECT_EQ(Read(Path("p/a.bas")) + "|" + Read(Path("q/b.bas")) + "|" + Read(Path("r/c.bas")), "new a|old b|old c");
    EXPECT_EQ(Leftovers(), leftovers);
    EXPECT_EQ(fs::file_size(temp), std::uintmax_t{3} << 30);
    ASSERT_EQ(found.saves.size(), 1u);
    ASSERT_EQ(found.saves[0].refusedBy.size(), 1u);
    EXPECT_EQ(found.saves[0].refusedBy[0].first, temp);
    EXPECT_THAT(found.saves[0].refusedBy[0].second, HasSubstr("larger than 256 MB"));
    EXPECT_FALSE(found.saves[0].finished);
}

// A save of Q (b.bas, which P shares, and its own d.bas) killed at its first rename: the open of P keeps
// its temporaries and names Q; the open of Q finishes it.
TEST_F(SaveRecoveryTest, ASaveOfAnotherProjectKeepsItsTemporariesAndNamesThatProject) {
    Fresh("old");
    Write(Path("q/Q.vbp"), "project");
    Write(Path("q/d.bas"), "old d");
    ASSERT_TRUE(KilledAtRename(2, {{Path("q/b.bas"), "new b", std::nullopt}, {Path("q/d.bas"), "new d", std::nullopt}}, Path("q/Q.vbp")));
    const auto before = Tree();
    const auto p = Look(true);
    EXPECT_EQ(Tree(), before);
    EXPECT_THAT(p.saves, ::testing::IsEmpty());
    ASSERT_FALSE(p.leftAlone.empty());
    for (const auto& [temp, why] : p.leftAlone) {
        EXPECT_THAT(temp, HasSubstr("q/b.bas.qp"));
        EXPECT_THAT(why, HasSubstr("an interrupted save of '" + Path("q/Q.vbp") + "': an open of that project finishes the save"));
    }
    const auto q = os::LookForInterruptedSaves(Path("q/Q.vbp"), {Path("q/Q.vbp"), Path("q/b.bas"), Path("q/d.bas")}, true, kLimit);
    ASSERT_EQ(q.saves.size(), 1u);
    EXPECT_TRUE(q.saves[0].finished);
    EXPECT_EQ(Read(Path("q/b.bas")) + "|" + Read(Path("q/d.bas")), "new b|new d");
    EXPECT_THAT(Leftovers(), ::testing::IsEmpty());
}

// A save of p killed between its renames, then p copied (new inodes) and moved: the copy's temporaries
// are no journal's, and the original is left as it was; the moved folder is finished where it is.
TEST_F(SaveRecoveryTest, AMovedFolderIsFinishedAndACopyNeverTouchesTheOriginal) {
    Write(Path("p/a.bas"), "old a");
    Write(Path("p/e.bas"), "old e");
    // killed at the rename of e.bas, after a.bas's
    ASSERT_TRUE(KilledAtRename(3, {{Path("p/a.bas"), "new a", std::nullopt}, {Path("p/e.bas"), "new e", std::nullopt}}, Path("p/P.vbp")));
    ASSERT_EQ(Read(Path("p/a.bas")) + "|" + Read(Path("p/e.bas")), "new a|old e");
    fs::copy(root_ / "p", root_ / "copy");
    const auto original = Tree();
    const auto members = [&](const std::string& folder) {
        return std::vector<std::string>{Path(folder + "/P.vbp"), Path(folder + "/a.bas"), Path(folder + "/e.bas")};
    };
    const auto copied = os::LookForInterruptedSaves(Path("copy/P.vbp"), members("copy"), true, kLimit);
    EXPECT_THAT(copied.saves, ::testing::IsEmpty());
    EXPECT_TRUE(copied.halfSaved);
    EXPECT_EQ(Tree(), original);
    fs::rename(root_ / "p", root_ / "moved");
    const auto moved = os::LookForInterruptedSaves(Path("moved/P.vbp"), members("moved"), true, kLimit);
    ASSERT_EQ(moved.saves.size(), 1u);
    EXPECT_TRUE(moved.saves[0].finished);
    EXPECT_THAT(moved.saves[0].replaced, ::testing::ElementsAre(Path("moved/e.bas")));
    EXPECT_EQ(Read(Path("moved/a.bas")) + "|" + Read(Path("moved/e.bas")), "new a|new e");
    for (const auto& e : fs::directory_iterator(root_ / "moved")) EXPECT_EQ(e.path().string().find(".qp"), std::string::npos);
}

// A folder copied, or moved to another file system, after a save was cut short between its renames:
// no journal names what the save left beside its files (their inodes are others), and a.bas holds other
// bytes than the old a.bas kept beside it. The open of the copy removes nothing and names each file as
// it looks; a save there refuses too, naming them; once the person has finished the save by hand, the
// next open finds nothing.
TEST_F(SaveRecoveryTest, ACopyOfAFolderAfterASaveWasCutShortIsLeftAsItIsAndNamed) {
    struct Way {
        const char* what;
        std::function<fs::path()> make;  // answers the copy's folder ("": not here)
    };
    const fs::path shm = "/dev/shm";
    std::error_code ec;
    const bool shmHere = fs::is_directory(shm, ec);
    std::string away = shmHere ? (shm / "qp-moved-XXXXXX").string() : std::string();
    if (shmHere) {
        ASSERT_NE(::mkdtemp(away.data()), nullptr);
    }
    // gone however the test ends: a tmpfs keeps what is left until the machine stops
    struct RemovedAtEnd {
        const std::string& path;
        ~RemovedAtEnd() {
            std::error_code failed;
            if (!path.empty()) fs::remove_all(path, failed);
        }
    } removeAway{away};
    const std::vector<Way> ways = {
        {"copied file by file",
         [&] {
             fs::copy(root_ / "p", root_ / "copy");
             return root_ / "copy";
         }},
        {"copied with cp -a (the hard links kept)",
         [&] {
             EXPECT_EQ(std::system(("cp -a '" + Path("p") + "' '" + Path("copy") + "'").c_str()), 0);
             return root_ / "copy";
         }},
        {"moved to another file system",
         [&]() -> fs::path {
             if (!shmHere) return {};
             EXPECT_EQ(std::system(("mv '" + Path("p") + "' '" + away + "/p'").c_str()), 0);
             return fs::path(away) / "p";
         }},
    };
    const auto treeOf = [](const fs::path& folder) {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::directory_iterator(folder)) files[e.path().filename().string()] = Read(e.path());
        return files;
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        fs::remove_all(root_ / "copy");
        fs::remove_all(root_ / "state");
        fs::create_directories(root_ / "p");
        Write(Path("p/a.bas"), "old a");
        Write(Path("p/e.bas"), "old e");
        // killed at the rename of e.bas, after a.bas's
        ASSERT_TRUE(KilledAtRename(3, {{Path("p/a.bas"), "new a", std::nullopt}, {Path("p/e.bas"), "new e", std::nullopt}}, Path("p/P.vbp")));
        const fs::path copy = way.make();
        if (copy.empty()) {
            std::cout << "[  SKIPPED ] " << way.what << ": no /dev/shm here\n";
            continue;
        }
        const auto file = [&](const char* name) { return (copy / name).string(); };
        const auto before = treeOf(copy);
        const std::vector<std::string> members{file("P.vbp"), file("a.bas"), file("e.bas")};
        const auto found = os::LookForInterruptedSaves(file("P.vbp"), members, true, kLimit);
        EXPECT_THAT(found.saves, ::testing::IsEmpty());
        EXPECT_THAT(found.removed, ::testing::IsEmpty());
        ASSERT_TRUE(found.halfSaved);
        EXPECT_THAT(found.halfSaved->looksNew, ::testing::ElementsAre(std::pair{file("a.bas"), file("a.bas.qpundo~")}));
        EXPECT_THAT(found.halfSaved->looksOld, ::testing::ElementsAre(std::pair{file("e.bas"), file("e.bas.qpsave~")}));
        EXPECT_EQ(treeOf(copy), before);
        os::ReplaceReport report;
        std::string refused;
        try {
            os::ReplaceFiles({{file("e.bas"), "next e", os::StampOf("old e")}}, report, {file("P.vbp")});
        } catch (const vb::Error& e) {
            refused = e.Description;
        }
        EXPECT_THAT(refused, HasSubstr("no journal of this user names, and '" + file("a.bas") + "' looks new (its old text is in '" +
                                       file("a.bas.qpundo~") + "')"));
        EXPECT_THAT(refused, HasSubstr("nothing was saved"));
        EXPECT_EQ(treeOf(copy), before);
        // the save finished by hand
        fs::rename(file("e.bas.qpsave~"), file("e.bas"));
        fs::remove(file("a.bas.qpundo~"));
        fs::remove(file("e.bas.qpundo~"));
        const auto next = os::LookForInterruptedSaves(file("P.vbp"), members, true, kLimit);
        EXPECT_FALSE(next.halfSaved);
        EXPECT_THAT(next.removed, ::testing::IsEmpty());
        EXPECT_EQ(Read(file("a.bas")) + "|" + Read(file("e.bas")), "new a|new e");
        fs::remove_all(copy);
    }
}

// A journal none of whose temporaries is left beside its files: one whose removal failed goes at the
// next open (a preview only tells); one whose temporaries a person removed after the save was killed
// between its renames names the files it did not finish, at each open, and stays.
int FailingJournalUnlink(const char* path) {
    if (std::string_view(path).ends_with(".journal")) {
        errno = EIO;
        return -1;
    }
    return ::unlink(path);
}

TEST_F(SaveRecoveryTest, AJournalWithNothingLeftBesideItsFilesGoesOrNamesThem) {
    Fresh("old");
    os::testing::SetUnlink(&FailingJournalUnlink);
    os::ReplaceReport report;
    os::ReplaceFiles(SaveTo("new"), report, {Path("p/P.vbp")});
    os::testing::SetUnlink(nullptr);
    ASSERT_EQ(report.notes.size(), 1u);
    EXPECT_THAT(report.notes[0], HasSubstr("could not be removed: Input/output error"));
    ASSERT_EQ(Leftovers().size(), 1u);
    const std::string journal = Leftovers()[0];
    for (const bool apply : {false, true}) {
        SCOPED_TRACE(apply ? "the open" : "a preview");
        const auto found = Look(apply);
        ASSERT_EQ(found.saves.size(), 1u);
        EXPECT_EQ(found.saves[0].journal, journal);
        EXPECT_TRUE(found.saves[0].finished);
        EXPECT_THAT(found.saves[0].replaced, ::testing::IsEmpty());
        EXPECT_THAT(found.saves[0].leftAlone, ::testing::IsEmpty());
        EXPECT_EQ(fs::exists(journal), !apply);
    }
    EXPECT_THAT(Look(true).saves, ::testing::IsEmpty());
    EXPECT_EQ(Read(Path("p/a.bas")) + "|" + Read(Path("q/b.bas")) + "|" + Read(Path("r/c.bas")), "new a|new b|new c");

    // killed at the rename of b.bas (the journal's is the first), its temporaries then removed by hand
    Fresh("old");
    ASSERT_TRUE(KilledAtRename(3, SaveTo("new"), Path("p/P.vbp")));
    for (const auto& left : Leftovers())
        if (left.find(".journal") == std::string::npos) fs::remove(left);
    ASSERT_EQ(Leftovers().size(), 1u);
    for (int open = 1; open <= 2; ++open) {
        SCOPED_TRACE("open " + std::to_string(open));
        const auto found = Look(true);
        ASSERT_EQ(found.saves.size(), 1u);
        EXPECT_FALSE(found.saves[0].finished);
        EXPECT_THAT(found.saves[0].inPlace, ::testing::ElementsAre(Path("p/a.bas")));
        EXPECT_THAT(found.saves[0].leftAlone, ::testing::ElementsAre(std::pair{Path("q/b.bas"), std::string()},
                                                                    std::pair{Path("r/c.bas"), std::string()}));
        EXPECT_EQ(Leftovers().size(), 1u);
    }
    EXPECT_EQ(Read(Path("p/a.bas")) + "|" + Read(Path("q/b.bas")) + "|" + Read(Path("r/c.bas")), "new a|old b|old c");
}

// A folder that refuses the renames and the removals (append-only): the save says which temporaries it
// could not remove. Refused at its first rename, its journal says the save was given up; refused before
// its journal (another program's change found by the last check), no journal names them. Either way the
// next open, once the folder allows it, removes them and replaces nothing.
TEST_F(SaveRecoveryTest, ASaveRefusedInAnAppendOnlyFolderIsNotAppliedByTheNextOpen) {
    struct Case {
        const char* what;
        bool edit;  // another program writes b.bas once the temporaries are written
        const char* told;
        bool givenUp;
        const char* b;
    };
    const Case cases[] = {
        {"refused at the first rename", false,
         "could not be removed: the save's journal says it was given up, and an open of the project removes them", true, "old b"},
        {"refused before the journal", true, "could not be removed", false, "theirs b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh("old");
        if (std::system(("chattr +a '" + Path("p") + "' 2>/dev/null").c_str()) != 0) GTEST_SKIP() << "chattr +a is not allowed here";
        if (c.edit) os::testing::SetTemporariesWritten([&] { Write(Path("q/b.bas"), "theirs b"); });
        os::ReplaceReport report;
        const std::string error = Refusal(SaveTo("new"), report);
        os::testing::SetTemporariesWritten({});
        ASSERT_EQ(std::system(("chattr -a '" + Path("p") + "'").c_str()), 0);
        EXPECT_THAT(error, HasSubstr("nothing was saved"));
        EXPECT_THAT(error, HasSubstr("'" + Path("p/a.bas.qpsave~") + "' (Operation not permitted)"));
        EXPECT_THAT(error, HasSubstr(c.told));
        EXPECT_TRUE(fs::exists(Path("p/a.bas.qpsave~")));
        const auto found = Look(true);
        EXPECT_EQ(found.saves.size(), c.givenUp ? 1u : 0u);
        if (c.givenUp) {
            EXPECT_TRUE(found.saves[0].givenUp);
            EXPECT_THAT(found.saves[0].replaced, ::testing::IsEmpty());
        } else {
            EXPECT_THAT(found.removed, ::testing::Contains(Path("p/a.bas.qpsave~")));
        }
        EXPECT_EQ(Read(Path("p/a.bas")) + "|" + Read(Path("q/b.bas")) + "|" + Read(Path("r/c.bas")),
                  std::string("old a|") + c.b + "|old c");
        EXPECT_THAT(Leftovers(), ::testing::IsEmpty());
    }
}

// A save refused at its first rename whose temporaries will not go and whose journal cannot then be
// turned to given up (its write fails): no later open applies the refused save.
int journalFsyncs = 0;
int RefusingRename(const char* from, const char* to) {
    if (std::string(from).ends_with(".qpsave~")) {
        errno = EACCES;
        return -1;
    }
    return ::rename(from, to);
}
int RefusingUnlink(const char* path) {
    if (std::string(path).ends_with(".qpsave~") || std::string(path).ends_with(".qpundo~")) {
        errno = EPERM;
        return -1;
    }
    return ::unlink(path);
}
int FailingSecondJournalFsync(int fd) {
    char path[4096] = {};
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
    if (n > 0 && std::string(path, static_cast<std::size_t>(n)).ends_with(".journal.new") && ++journalFsyncs == 2) {
        errno = ENOSPC;
        return -1;
    }
    return ::fsync(fd);
}

TEST_F(SaveRecoveryTest, ARefusedSaveWhoseJournalCannotSayItWasGivenUpIsNeverApplied) {
    Fresh("old");
    journalFsyncs = 0;
    os::testing::SetRename(&RefusingRename);
    os::testing::SetUnlink(&RefusingUnlink);
    os::testing::SetFsync(&FailingSecondJournalFsync);
    os::ReplaceReport report;
    const std::string error = Refusal(SaveTo("new"), report);
    os::testing::SetRename(nullptr);
    os::testing::SetUnlink(nullptr);
    os::testing::SetFsync(nullptr);
    ASSERT_EQ(journalFsyncs, 2);
    EXPECT_THAT(error, HasSubstr("nothing was saved"));
    EXPECT_THAT(error, HasSubstr("'" + Path("p/a.bas.qpsave~") + "' (Operation not permitted)"));
    EXPECT_THAT(error, HasSubstr("no journal names them, and an open of the project removes them"));
    const auto found = Look(true);
    for (const auto& save : found.saves) EXPECT_THAT(save.replaced, ::testing::IsEmpty());
    EXPECT_EQ(Read(Path("p/a.bas")) + "|" + Read(Path("q/b.bas")) + "|" + Read(Path("r/c.bas")), "old a|old b|old c");
    EXPECT_THAT(Leftovers(), ::testing::IsEmpty());
}

// A file the project lists under a temporary's name is a file of the project, never a temporary.
TEST_F(SaveRecoveryTest, AMemberNamedLikeATemporaryIsAFileOfTheProject) {
    Write(Path("p/M.bas"), "m");
    Write(Path("p/M.bas.qpsave~"), "a member of its own");
    Write(Path("p/N.bas"), "n");
    Write(Path("p/N.bas.qpsave~"), "left by a save");
    const auto found = os::LookForInterruptedSaves(Path("p/P.vbp"), {Path("p/P.vbp"), Path("p/M.bas"), Path("p/M.bas.qpsave~"), Path("p/N.bas")}, true, kLimit);
    EXPECT_THAT(found.removed, ::testing::ElementsAre(Path("p/N.bas.qpsave~")));
    EXPECT_EQ(Read(Path("p/M.bas.qpsave~")), "a member of its own");
}

// A member named through a link: its temporary is the one beside the file the link names.
TEST_F(SaveRecoveryTest, TheTemporaryOfAMemberThatIsALinkIsBesideTheFileItNames) {
    Write(Path("q/target.cls"), "x");
    Write(Path("q/target.cls.qpsave~"), "half");
    fs::create_symlink(Path("q/target.cls"), Path("p/link.cls"));
    Write(Path("p/link.cls.qpsave~"), "not the link's");
    const auto found = os::LookForInterruptedSaves(Path("p/P.vbp"), {Path("p/P.vbp"), Path("p/link.cls")}, true, kLimit);
    EXPECT_THAT(found.removed, ::testing::ElementsAre(Path("q/target.cls.qpsave~")));
    EXPECT_TRUE(fs::exists(Path("p/link.cls.qpsave~")));
}

}  // namespace
