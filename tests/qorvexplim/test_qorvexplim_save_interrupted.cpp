// End to end: a save of a form and its .frx (Auto Access Keys on a copy of tests/fixtures/vb6/frx)
// interrupted by another process at each of its renames. strace stops the program there: killed (SIGKILL
// as the rename begins), the next open finishes the save, and the pair is wholly old or wholly new;
// stopped after the .frx is replaced while the .frm is changed by another program, the save puts the .frx
// back and names the .frm. Files planted beside the project are never acted on; a hang-up under nohup
// does not stop the save. Then, run as an unprivileged user, a member another user owns is refused
// before anything is replaced, unless this user may replace it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <regex>
#include <thread>

#include "HostRun.h"
#include "platform/os/FileReplace.h"
#include "platform/os/SaveJournal.h"

namespace {

using namespace hostrun;

const std::vector<std::string> kSteps = {"select frmLong", "click 'Add-Ins/Auto Access Keys'", "press cmdAutoAccessKeys",
                                         "press cmdSet"};
constexpr const char* kRenames = "rename,renameat,renameat2";

bool HasProgram(const char* path) { return ::access(path, X_OK) == 0; }

class InterruptedSaveProgram : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("qp_app_interrupted_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "steps.txt") << [] {
            std::string s;
            for (const auto& step : kSteps) s += step + "\n";
            return s;
        }();
        Fresh();
        ASSERT_EQ(RunIn(dir, Store(), {"menus", Project()}).status, 0);
        ASSERT_EQ(RunIn(dir, Store(), {"settings", "set", "Options", "wjg7sfg323fsdgsdfgnM164", "True"}).status, 0);
        oldPair = Pair();
        ASSERT_EQ(Save().status, 0);
        newPair = Pair();
        ASSERT_NE(oldPair.first, newPair.first);
        ASSERT_NE(oldPair.second, newPair.second);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    fs::path Store() const { return dir / "registry.db"; }
    std::string Project() const { return (dir / "Frx" / "Frx.vbp").string(); }
    // The project as the fixture has it.
    void Fresh() const {
        fs::remove_all(dir / "Frx");
        fs::copy(fs::path(QP_FIXTURES_DIR) / "vb6" / "frx", dir / "Frx");
    }
    std::pair<std::string, std::string> Pair() const {
        return {Read(dir / "Frx" / "frmLong.frm"), Read(dir / "Frx" / "frmLong.frx")};
    }
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir / "Frx")) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The save's command line, after the words `before` (a program that runs it).
    std::vector<std::string> SaveCommand(const std::vector<std::string>& before) const {
        std::vector<std::string> argv = before;
        argv.insert(argv.end(), {Program(), "--registry", Store().string(), "--script", (dir / "steps.txt").string(), Project()});
        return argv;
    }
    Result Save() const { return Spawn(dir, SaveCommand({})); }
    // Runs the save under strace with its options (after `wrapper`, a program that runs it); a leak check
    // cannot run in a traced program.
    Result Traced(const std::vector<std::string>& options, const std::vector<std::string>& wrapper = {}) const {
        std::vector<std::string> before{"strace", "-f", "-qq"};
        before.insert(before.end(), options.begin(), options.end());
        before.insert(before.end(), wrapper.begin(), wrapper.end());
        auto env = OwnFolders(dir);
        env.push_back("ASAN_OPTIONS=detect_leaks=0");
        return spawn::Run(dir, SaveCommand(before), "/dev/null", {}, env);
    }
    // The journals in the state folder the program runs with.
    std::vector<std::string> Journals() const {
        std::vector<std::string> found;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir / "cache" / "state" / "qorvexplim", ec))
            if (e.path().string().find(".journal") != std::string::npos) found.push_back(e.path().string());
        return found;
    }
    // The program's renames in a save, in order, as strace sees them (their second path).
    std::vector<std::string> Renames() const {
        const auto traced = Traced({"-o", (dir / "trace").string(), "-e", std::string("trace=") + kRenames});
        std::vector<std::string> targets;
        if (traced.status != 0) return targets;
        std::ifstream in(dir / "trace");
        static const std::regex call(R"re(rename(?:at2?)?\((?:[^,]+, )?"[^"]*", (?:[^,]+, )?"([^"]*)")re");
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (std::regex_search(line, m, call)) targets.push_back(m[1]);
        }
        return targets;
    }

    fs::path dir;
    std::pair<std::string, std::string> oldPair, newPair;
};

TEST_F(InterruptedSaveProgram, ASaveKilledAtEachRenameIsFinishedByTheNextOpen) {
    if (!HasProgram("/usr/bin/strace")) GTEST_SKIP() << "strace is not installed";
    Fresh();
    const auto renames = Renames();
    if (renames.empty()) GTEST_SKIP() << "strace cannot trace here";
    ASSERT_EQ(Pair(), newPair);
    const auto frx = std::find_if(renames.begin(), renames.end(), [](auto& r) { return r.ends_with("frmLong.frx"); });
    ASSERT_NE(frx, renames.end());
    ASSERT_TRUE(frx + 1 != renames.end() && frx[1].ends_with("frmLong.frm"));
    int finished = 0;
    for (std::size_t n = 1; n <= renames.size(); ++n) {
        SCOPED_TRACE("killed at rename " + std::to_string(n) + " of " + renames[n - 1]);
        Fresh();
        const auto killed = Traced({"-o", "/dev/null", "-e", std::string("trace=") + kRenames, "-e",
                                    std::string("inject=") + kRenames + ":signal=SIGKILL:when=" + std::to_string(n)});
        ASSERT_NE(killed.status, 0) << killed.err;
        const bool halfDone = Pair().first == oldPair.first && Pair().second == newPair.second;
        if (halfDone) {
            // a preview only says what the open would finish
            const auto listing = Listing();
            const auto told = RunIn(dir, Store(), {"--dry-run", "menus", Project()});
            EXPECT_NE(told.err.find("--dry-run: would finish an interrupted save, replacing " + hostrun::Named(dir / "Frx" / "frmLong.frm")),
                      std::string::npos)
                << told.err;
            EXPECT_EQ(told.err.find("would remove"), std::string::npos) << told.err;
            EXPECT_EQ(Listing(), listing);
            EXPECT_EQ(Pair().first, oldPair.first);
        }
        const auto reopened = RunIn(dir, Store(), {"menus", Project()});
        ASSERT_EQ(reopened.status, 0) << reopened.err;
        if (halfDone || reopened.err.find("finished an interrupted save") != std::string::npos) {
            ++finished;
            EXPECT_NE(reopened.err.find("finished an interrupted save: replaced "), std::string::npos) << reopened.err;
        }
        const auto pair = Pair();
        EXPECT_TRUE(pair == oldPair || pair == newPair) << reopened.err;
        for (const auto& name : Listing()) EXPECT_EQ(name.find(".qp"), std::string::npos) << name;
        EXPECT_THAT(Journals(), ::testing::IsEmpty());
    }
    // the kills at the renames of the .frx and of the .frm came after the journal was durable
    EXPECT_GE(finished, 2);
}

TEST_F(InterruptedSaveProgram, AChangeDuringTheRenamesLeavesTheProjectAllOldAndNamesTheFile) {
    if (!HasProgram("/usr/bin/strace")) GTEST_SKIP() << "strace is not installed";
    Fresh();
    const auto renames = Renames();
    if (renames.empty()) GTEST_SKIP() << "strace cannot trace here";
    const auto frx = std::find_if(renames.begin(), renames.end(), [](auto& r) { return r.ends_with("frmLong.frx"); });
    ASSERT_NE(frx, renames.end());
    Fresh();
    // Stopped just after the rename of the .frx (the signal comes as the call returns).
    const std::string when = std::to_string(frx - renames.begin() + 1);
    auto argv = SaveCommand({"strace", "-f", "-qq", "-o", "/dev/null", "-e", std::string("trace=") + kRenames, "-e",
                      std::string("inject=") + kRenames + ":signal=SIGSTOP:when=" + when});
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    const pid_t tracer = ::fork();
    ASSERT_GE(tracer, 0);
    if (tracer == 0) {
        ::setpgid(0, 0);
        const int out = ::open((dir / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open((dir / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = ::open("/dev/null", O_RDONLY);
        ::dup2(in, 0), ::dup2(out, 1), ::dup2(err, 2);
        for (const auto& v : OwnFolders(dir)) ::putenv(::strdup(v.c_str()));
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    const fs::path frm = dir / "Frx" / "frmLong.frm";
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    int status = 0;
    bool ended = false;
    while (Pair().second == oldPair.second && std::chrono::steady_clock::now() < until) {
        if (::waitpid(tracer, &status, WNOHANG) == tracer) {
            ended = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(ended) << Read(dir / "stderr");
    ASSERT_EQ(Pair().second, newPair.second);
    // The program is stopped, and stays so until it is continued: another program edits the form now.
    const std::string theirs = oldPair.first + "' edited by another program\r\n";
    std::ofstream(frm, std::ios::binary | std::ios::trunc) << theirs;
    while (!ended && std::chrono::steady_clock::now() < until) {
        ::kill(-tracer, SIGCONT);
        if (::waitpid(tracer, &status, WNOHANG) == tracer) ended = true;
        else std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!ended) {
        ::kill(-tracer, SIGKILL);
        ::waitpid(tracer, &status, 0);
        FAIL() << "the save did not end";
    }
    const std::string err = Read(dir / "stderr");
    ASSERT_TRUE(WIFEXITED(status)) << err;
    EXPECT_EQ(WEXITSTATUS(status), 1) << err;
    EXPECT_NE(err.find("frmLong.frm' (another program changed this file while it was being saved)"), std::string::npos) << err;
    EXPECT_EQ(Pair(), std::make_pair(theirs, oldPair.second));
    for (const auto& name : Listing()) EXPECT_EQ(name.find(".qp"), std::string::npos) << name;
}

// Every file below `folder` with its bytes (a FIFO as "fifo"), by path from `folder`.
std::map<std::string, std::string> Tree(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(e.path(), folder).string();
        if (e.is_symlink()) files[name] = "link to " + fs::read_symlink(e.path()).string();
        else if (e.is_fifo()) files[name] = "fifo";
        else if (e.is_regular_file() && fs::file_size(e.path()) < (1u << 20)) files[name] = Read(e.path());
        else if (e.is_regular_file()) files[name] = "size " + std::to_string(fs::file_size(e.path()));
    }
    // what the program keeps of its own
    std::erase_if(files, [](const auto& f) { return f.first.starts_with("cache") || f.first.starts_with("registry.db") ||
                                     f.first == "stdout" || f.first == "stderr"; });
    return files;
}

// Files planted beside the project (a folder others share, a project unpacked) that an older version would
// have read as a journal, or that look like the temporaries of a save: a plain open changes no file
// anywhere and names each, and the project's save, which never reads them, changes nothing outside it.
TEST_F(InterruptedSaveProgram, FilesPlantedBesideAProjectAreNeverActedOn) {
    const fs::path folder = dir / "Frx";
    const std::string frm = (folder / "frmLong.frm").string(), frx = (folder / "frmLong.frx").string();
    const std::string victim = (dir / "victim.txt").string();
    // the journal an older version wrote beside the project: a copy line naming the journal of a file
    // elsewhere, and a file line replacing the victim
    const auto olderJournal = [&] {
        std::ofstream(folder / "Frx.vbp.qpjournal~", std::ios::binary)
            << "QorvexPlim save journal 1\ngeneration 1\ncopy Frx.vbp.qpjournal~\ncopy ../victim.txt.qpjournal~\n"
               "file frmLong.frm\tfrmLong.frm.qpsave~\t-\t-\nfile ../victim.txt\t../victim.txt.qpsave~\t6:0000000000000000\t-\n"
               "end 0:0000000000000000\n";
    };
    struct Case {
        const char* what;
        std::function<void()> plant;
        std::vector<std::string> named;  // what the open's warnings name
        // the save goes through (it replaces a temporary of this user's that no journal names; one that is
        // no file of this user's refuses it)
        bool saves;
    };
    const bool root = ::geteuid() == 0;
    const std::vector<Case> cases = {
        {"an older version's journal with copy and file lines, and its temporaries",
         [&] {
             olderJournal();
             std::ofstream(frm + ".qpsave~", std::ios::binary) << newPair.first;
         },
         {"Frx.vbp.qpjournal~ is named like the journal an older version kept", "frmLong.frm.qpsave~, named like the temporary"},
         true},
        {"a .vbp.qpsave~ listing a file outside the project, beside an older journal",
         [&] {
             olderJournal();
             std::ofstream(folder / "Frx.vbp.qpsave~", std::ios::binary) << "Type=Exe\r\nModule=Victim; ..\\victim.txt\r\n";
         },
         {"Frx.vbp.qpsave~, named like the temporary of a save, is left as it is (an older version's journal"}, true},
        {"temporaries that are links to a file outside",
         [&] {
             fs::create_symlink(victim, frm + ".qpsave~");
             fs::create_symlink(victim, frx + ".qpundo~");
         },
         {"frmLong.frm.qpsave~, named like the temporary of a save, is left as it is (it is a symbolic link)",
          "frmLong.frx.qpundo~, named like the temporary of a save, is left as it is (it is a symbolic link)"},
         false},
        {"a temporary that is a pipe", [&] { ASSERT_EQ(::mkfifo((frx + ".qpsave~").c_str(), 0600), 0); },
         {"frmLong.frx.qpsave~, named like the temporary of a save, is left as it is (it is a pipe)"}, false},
        {"another user's temporary",
         [&] {
             std::ofstream(frm + ".qpsave~", std::ios::binary) << "theirs";
             if (root) {
                 ASSERT_EQ(::chown((frm + ".qpsave~").c_str(), 65534, 65534), 0);
             }
         },
         {root ? "frmLong.frm.qpsave~, named like the temporary of a save, is left as it is (it belongs to another user (user 65534))"
               : "removed"},
         !root},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        std::ofstream(victim, std::ios::binary) << "victim";
        std::ofstream(victim + ".qpsave~", std::ios::binary) << "planted";
        std::ofstream(victim + ".qpjournal~", std::ios::binary) << "the victim's own";
        c.plant();
        const auto before = Tree(dir);
        const auto opened = RunIn(dir, Store(), {"menus", Project()});
        EXPECT_EQ(opened.status, 0) << opened.err;
        for (const auto& named : c.named) EXPECT_NE(opened.err.find(named), std::string::npos) << opened.err;
        if (root || std::string(c.what) != "another user's temporary") {
            EXPECT_EQ(Tree(dir), before);
        }
        const auto saved = Save();
        EXPECT_EQ(saved.status, c.saves ? 0 : 1) << saved.err;
        auto after = Tree(dir);
        EXPECT_EQ(after.at("victim.txt"), "victim");
        EXPECT_EQ(after.at("victim.txt.qpsave~"), "planted");
        EXPECT_EQ(after.at("victim.txt.qpjournal~"), "the victim's own");
        if (!c.saves) {
            EXPECT_EQ(after, before) << saved.err;
        }
    }
}

// A save killed between the renames of the .frx and the .frm, then its folder copied (cp -r), its
// journal damaged by one byte, the folder moved, or its form changed by another program: the copy's
// temporaries are no journal's, and the copy, half saved, is left as it is and named, the original as it
// was; a damaged journal keeps every
// temporary; the moved folder opens and finishes; a form changed since turns the save to putting the .frx
// back, and the form keeps the other program's change.
TEST_F(InterruptedSaveProgram, AKilledSavesFolderCopiedDamagedMovedOrChangedIsFinishedWhereItIs) {
    if (!HasProgram("/usr/bin/strace")) GTEST_SKIP() << "strace is not installed";
    Fresh();
    const auto renames = Renames();
    if (renames.empty()) GTEST_SKIP() << "strace cannot trace here";
    const auto frm = std::find_if(renames.begin(), renames.end(), [](auto& r) { return r.ends_with("frmLong.frm"); });
    ASSERT_NE(frm, renames.end());
    const auto kill = [&] {
        Fresh();
        const auto killed = Traced({"-o", "/dev/null", "-e", std::string("trace=") + kRenames, "-e",
                                    std::string("inject=") + kRenames + ":signal=SIGKILL:when=" + std::to_string(frm - renames.begin() + 1)});
        ASSERT_NE(killed.status, 0) << killed.err;
        ASSERT_EQ(Pair(), std::make_pair(oldPair.first, newPair.second));
        ASSERT_EQ(Journals().size(), 1u);
    };
    kill();
    const auto original = Tree(dir / "Frx");
    // A preview works on the files as the finished save leaves them: the steps, run on those once
    // already, change nothing more.
    const auto preview = Spawn(dir, {Program(), "--registry", Store().string(), "--dry-run", "--script",
                                     (dir / "steps.txt").string(), Project()});
    EXPECT_EQ(preview.status, 0) << preview.err;
    EXPECT_EQ(preview.out.find("--- a/"), std::string::npos) << preview.out.substr(preview.out.rfind("\nwindow"));
    EXPECT_EQ(Tree(dir / "Frx"), original);

    const auto pairIn = [&](const char* name) {
        return std::make_pair(Read(dir / name / "frmLong.frm"), Read(dir / name / "frmLong.frx"));
    };
    fs::copy(dir / "Frx", dir / "Copy", fs::copy_options::recursive);
    const auto copy = Tree(dir / "Copy");
    const auto copied = RunIn(dir, Store(), {"menus", (dir / "Copy" / "Frx.vbp").string()});
    EXPECT_EQ(copied.status, 0) << copied.err;
    EXPECT_EQ(copied.err.find("finished"), std::string::npos) << copied.err;
    EXPECT_NE(copied.err.find("warning: a save of these files was cut short, and no journal of this user names what it left "
                              "beside them (was the folder copied, or moved to another file system, since?): " +
                              hostrun::Named(dir / "Copy" / "frmLong.frx") + " looks new (its old text is in " +
                              hostrun::Named(dir / "Copy" / "frmLong.frx.qpundo~") + "), " +
                              hostrun::Named(dir / "Copy" / "frmLong.frm") + " looks old (its new text is in " +
                              hostrun::Named(dir / "Copy" / "frmLong.frm.qpsave~") + "); they are left as they are"),
              std::string::npos)
        << copied.err;
    EXPECT_EQ(Tree(dir / "Copy"), copy);
    EXPECT_EQ(Tree(dir / "Frx"), original);
    EXPECT_EQ(Journals().size(), 1u);

    const std::string journal = Journals().front(), text = Read(journal);
    std::string damaged = text;
    damaged[damaged.find("frmLong.frm")] ^= 0x20;
    std::ofstream(journal, std::ios::binary | std::ios::trunc) << damaged;
    const auto refused = RunIn(dir, Store(), {"menus", Project()});
    EXPECT_EQ(refused.status, 0) << refused.err;
    EXPECT_NE(refused.err.find("frmLong.frm.qpsave~, named like the temporary of a save, is left as it is (this user's journal '" +
                               journal + "' cannot be read (it is damaged: its last line does not seal the rest), and may name it)"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(Tree(dir / "Frx"), original);
    std::ofstream(journal, std::ios::binary | std::ios::trunc) << text;

    fs::rename(dir / "Frx", dir / "Moved");
    const auto moved = RunIn(dir, Store(), {"menus", (dir / "Moved" / "Frx.vbp").string()});
    ASSERT_EQ(moved.status, 0) << moved.err;
    EXPECT_NE(moved.err.find("finished an interrupted save: replaced " + (dir / "Moved" / "frmLong.frm").string()), std::string::npos)
        << moved.err;
    EXPECT_EQ(pairIn("Moved"), newPair);
    EXPECT_THAT(Journals(), ::testing::IsEmpty());

    // another program changed the form since: the .frx is put back, and the form keeps the change
    kill();
    const std::string theirs = oldPair.first + "' theirs\r\n";
    std::ofstream(dir / "Frx" / "frmLong.frm", std::ios::binary | std::ios::trunc) << theirs;
    const auto changed = RunIn(dir, Store(), {"menus", Project()});
    EXPECT_EQ(changed.status, 0) << changed.err;
    EXPECT_NE(changed.err.find("finished an interrupted save by putting back its files, as another program changed " +
                               hostrun::Named(dir / "Frx" / "frmLong.frm") + " since: put back " +
                               hostrun::Named(dir / "Frx" / "frmLong.frx")),
              std::string::npos)
        << changed.err;
    EXPECT_EQ(Pair(), std::make_pair(theirs, oldPair.second));
    for (const auto& name : Listing()) EXPECT_EQ(name.find(".qp"), std::string::npos) << name;
    EXPECT_THAT(Journals(), ::testing::IsEmpty());
}

// Ctrl+C (SIGINT), SIGTERM or SIGHUP during the save: while the temporaries are written the run removes
// them and says nothing was saved; once the renames have begun it finishes them and says so. Either
// way the run ends by the signal, and no temporary is left.
TEST_F(InterruptedSaveProgram, ARunInterruptedWhileSavingSaysSoAndLeavesNoTemporary) {
    if (!HasProgram("/usr/bin/strace")) GTEST_SKIP() << "strace is not installed";
    struct Case {
        const char* signal;
        const char* call;  // the signal comes as the first such call of the save returns
        bool saved;
        const char* told;
    };
    const Case cases[] = {
        {"SIGINT", "fchmod", false, "interrupted by Ctrl+C (SIGINT) while saving: nothing was saved"},
        {"SIGTERM", "fchmod", false, "interrupted by SIGTERM while saving: nothing was saved"},
        {"SIGHUP", kRenames, true, "interrupted by SIGHUP while saving: the save was finished first"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signal);
        Fresh();
        const auto r = Traced({"-o", "/dev/null", "-e", std::string("trace=") + c.call, "-e",
                               std::string("inject=") + c.call + ":signal=" + c.signal + ":when=1"});
        EXPECT_NE(r.status, 0) << r.err;
        EXPECT_NE(r.err.find(std::string("qorvexplim: ") + c.told), std::string::npos) << r.err;
        EXPECT_EQ(Pair(), c.saved ? newPair : oldPair);
        for (const auto& name : Listing()) EXPECT_EQ(name.find(".qp"), std::string::npos) << name;
    }
}

// Started under nohup, the program goes on through a hang-up while it saves, as nohup asks: the save is
// whole, and the run ends well.
TEST_F(InterruptedSaveProgram, AHangUpIgnoredWhenTheProgramStartsStaysIgnoredWhileItSaves) {
    if (!HasProgram("/usr/bin/strace") || !HasProgram("/usr/bin/nohup")) GTEST_SKIP() << "strace or nohup is not installed";
    for (const char* call : {"fchmod", kRenames}) {
        SCOPED_TRACE(call);
        Fresh();
        const auto r = Traced({"-o", "/dev/null", "-e", std::string("trace=") + call, "-e",
                               std::string("inject=") + call + ":signal=SIGHUP:when=1"},
                              {"nohup"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err.find("interrupted by"), std::string::npos) << r.err;
        EXPECT_EQ(Pair(), newPair);
        for (const auto& name : Listing()) EXPECT_EQ(name.find(".qp"), std::string::npos) << name;
    }
}

// A project file in a folder this user may not write (0555), its form in a writable folder beside it,
// shared with another project: a save of the form's two files keeps its journal in the state folder, and
// nothing beside any file. Killed at its first rename, an open of the other project keeps the save's
// temporaries and names the project, whose next open finishes the save. As root, whom a folder's mode
// does not stop, the program runs as the user nobody.
TEST_F(InterruptedSaveProgram, AProjectInAFolderThisUserMayNotWriteIsSavedAndFinishedLikeAnyOther) {
    const fs::path split = dir / "Split", project = split / "Project", src = split / "src", other = split / "Other";
    const auto fresh = [&] {
        std::error_code ec;
        fs::permissions(project, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(split);
        fs::remove_all(dir / "cache" / "state");
        fs::create_directories(project);
        fs::create_directories(other);
        fs::create_directories(dir / "cache");
        fs::copy(fs::path(QP_FIXTURES_DIR) / "vb6" / "frx", src);
        fs::remove(src / "Frx.vbp");
        std::ofstream(project / "Frx.vbp", std::ios::binary) << "Type=Exe\r\nForm=..\\src\\frmLong.frm\r\nStartup=\"frmLong\"\r\nName=\"Frx\"\r\n";
        std::ofstream(other / "Other.vbp", std::ios::binary) << "Type=Exe\r\nForm=..\\src\\frmLong.frm\r\nName=\"Other\"\r\n";
        if (::geteuid() == 0) {
            for (const auto& e : fs::recursive_directory_iterator(dir)) ASSERT_EQ(::lchown(e.path().c_str(), 65534, 65534), 0);
            ASSERT_EQ(::chown(dir.c_str(), 65534, 65534), 0);
        }
        ASSERT_EQ(::chmod(project.c_str(), 0555), 0);
    };
    const bool root = ::geteuid() == 0;
    if (root && !HasProgram("/usr/bin/setpriv")) GTEST_SKIP() << "setpriv is not installed";
    const std::vector<std::string> asUser =
        root ? std::vector<std::string>{"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"} : std::vector<std::string>{};
    const auto command = [&](std::vector<std::string> before, const fs::path& vbp, bool steps) {
        before.insert(before.end(), asUser.begin(), asUser.end());
        before.insert(before.end(), {Program(), "--registry", Store().string()});
        if (steps) before.insert(before.end(), {"--script", (dir / "steps.txt").string()});
        else before.push_back("menus");
        before.push_back(vbp.string());
        return before;
    };
    const auto pair = [&] { return std::make_pair(Read(src / "frmLong.frm"), Read(src / "frmLong.frx")); };
    const auto temporaries = [&] {
        std::vector<std::string> names;
        for (const auto& folder : {project, src, other})
            for (const auto& e : fs::directory_iterator(folder))
                if (e.path().filename().string().find(".qp") != std::string::npos) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> kept = {"frmLong.frm.qpsave~", "frmLong.frm.qpundo~", "frmLong.frx.qpsave~", "frmLong.frx.qpundo~"};

    fresh();
    const auto saved = Spawn(dir, command({}, project / "Frx.vbp", true));
    EXPECT_EQ(saved.status, 0) << saved.err;
    EXPECT_EQ(pair(), newPair);
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
    EXPECT_THAT(Journals(), ::testing::IsEmpty());

    if (!HasProgram("/usr/bin/strace")) GTEST_SKIP() << "strace is not installed";
    fresh();
    auto env = OwnFolders(dir);
    env.push_back("ASAN_OPTIONS=detect_leaks=0");
    const auto traced = spawn::Run(dir, command({"strace", "-f", "-qq", "-o", (dir / "trace").string(), "-e", std::string("trace=") + kRenames},
                                                project / "Frx.vbp", true),
                                   "/dev/null", {}, env);
    if (traced.status != 0) GTEST_SKIP() << "strace cannot trace here: " << traced.err;
    int first = 0, n = 0;
    {
        std::ifstream in(dir / "trace");
        for (std::string line; std::getline(in, line) && first == 0;)
            if (line.find("rename") != std::string::npos && line.find('(') != std::string::npos) {
                ++n;
                if (line.find("frmLong.frx\"") != std::string::npos) first = n;
            }
    }
    ASSERT_GT(first, 0) << Read(dir / "trace");
    fresh();
    const auto killed = spawn::Run(
        dir,
        command({"strace", "-f", "-qq", "-o", "/dev/null", "-e", std::string("trace=") + kRenames, "-e",
                 std::string("inject=") + kRenames + ":signal=SIGKILL:when=" + std::to_string(first)},
                project / "Frx.vbp", true),
        "/dev/null", {}, env);
    ASSERT_NE(killed.status, 0) << killed.err;
    ASSERT_EQ(pair(), oldPair);
    ASSERT_EQ(temporaries(), kept);

    // the other project sharing the form leaves the save's temporaries, and names the project
    const auto others = Spawn(dir, command({}, other / "Other.vbp", false));
    EXPECT_EQ(others.status, 0) << others.err;
    EXPECT_EQ(others.err.find("removed"), std::string::npos) << others.err;
    EXPECT_NE(others.err.find("(it holds the text of an interrupted save of '" + (project / "Frx.vbp").string() +
                              "': an open of that project finishes the save)"),
              std::string::npos)
        << others.err;
    EXPECT_EQ(temporaries(), kept);

    const auto reopened = Spawn(dir, command({}, project / "Frx.vbp", false));
    EXPECT_EQ(reopened.status, 0) << reopened.err;
    EXPECT_NE(reopened.err.find("finished an interrupted save: replaced " + (src / "frmLong.frx").string() + ", " +
                                (src / "frmLong.frm").string()),
              std::string::npos)
        << reopened.err;
    EXPECT_EQ(pair(), newPair);
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
    EXPECT_THAT(Journals(), ::testing::IsEmpty());
    std::error_code ec;
    fs::permissions(project, fs::perms::owner_all, fs::perm_options::add, ec);
}

// Runs as the user nobody: another user's member is read-only to it when it may not write the file,
// and its folder refuses a replacement when it is sticky; a member it may write and replace loses its
// owner, which the save tells.
TEST_F(InterruptedSaveProgram, AsAnotherUserAFileThatUserMayNotReplaceIsRefusedBeforeAnythingIsReplaced) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the program as another user";
    if (!HasProgram("/usr/bin/setpriv")) GTEST_SKIP() << "setpriv is not installed";
    struct Case {
        const char* what;
        mode_t folderMode, frmMode;
        int status;
        const char* told;
    };
    const Case cases[] = {
        {"another user's 644 member", 0755, 0644, 1, "is readonly or it's checked in within Source Code control."},
        {"another user's 666 member in a sticky folder", 01777, 0666, 1,
         "(its folder lets only the file's owner replace it; nothing was saved)"},
        {"another user's 666 member", 0755, 0666, 0, "could not keep its owner (user 0, group 0): it now belongs to this user"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        const fs::path folder = dir / "Frx";
        for (const auto& e : fs::recursive_directory_iterator(dir))
            ASSERT_EQ(::lchown(e.path().c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chown(dir.c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chown((folder / "frmLong.frm").c_str(), 0, 0), 0);
        ASSERT_EQ(::chmod((folder / "frmLong.frm").c_str(), c.frmMode), 0);
        if (c.folderMode & S_ISVTX) {
            ASSERT_EQ(::chown(folder.c_str(), 0, 0), 0);
        }
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        const auto listing = Listing();
        const auto r = Spawn(dir, SaveCommand({"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"}));
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.told), std::string::npos) << r.err;
        EXPECT_EQ(Listing(), listing);
        struct ::stat st {};
        ASSERT_EQ(::stat((folder / "frmLong.frm").c_str(), &st), 0);
        if (c.status == 0) {
            EXPECT_EQ(Pair(), newPair);
            EXPECT_EQ(st.st_uid, 65534u);
        } else {
            EXPECT_EQ(Pair(), oldPair);
            EXPECT_EQ(st.st_uid, 0u);
        }
        ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    }
}

}  // namespace
