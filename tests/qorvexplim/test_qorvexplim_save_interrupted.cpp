// End to end: a save of a form and its .frx (Auto Access Keys on a copy of tests/fixtures/vb6/frx)
// interrupted by another process at each of its renames. strace stops the program there: killed (SIGKILL
// as the rename begins), the next open finishes the save, and the pair is wholly old or wholly new;
// stopped after the .frx is replaced while the .frm is changed by another program, the save puts the .frx
// back and names the .frm. Then, run as an unprivileged user, a member another user owns is refused
// before anything is replaced, unless this user may replace it.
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
    // Runs the save under strace with its options; a leak check cannot run in a traced program.
    Result Traced(const std::vector<std::string>& options) const {
        std::vector<std::string> before{"strace", "-f", "-qq"};
        before.insert(before.end(), options.begin(), options.end());
        return spawn::Run(dir, SaveCommand(before), "/dev/null", {},
                          {"USER=tester", "XDG_CACHE_HOME=" + (dir / "cache").string(), "ASAN_OPTIONS=detect_leaks=0"});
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
        ::setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
        ::setenv("USER", "tester", 1);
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
        if (e.is_fifo()) files[name] = "fifo";
        else if (e.is_regular_file() && fs::file_size(e.path()) < (1u << 20)) files[name] = Read(e.path());
        else if (e.is_regular_file()) files[name] = "size " + std::to_string(fs::file_size(e.path()));
    }
    // what the program keeps of its own
    std::erase_if(files, [](const auto& f) { return f.first.starts_with("cache") || f.first.starts_with("registry.db") ||
                                     f.first == "stdout" || f.first == "stderr"; });
    return files;
}

// Journals planted beside the project (a folder others share, a project unpacked): each is refused and
// named, nothing outside the project and nothing of it changes, and the project is not saved while the
// journal is there.
TEST_F(InterruptedSaveProgram, APlantedJournalIsRefusedAndNoFileChanges) {
    const fs::path folder = dir / "Frx";
    const std::string journalPath = (folder / "Frx.vbp.qpjournal~").string();
    const std::string frm = (folder / "frmLong.frm").string(), frx = (folder / "frmLong.frx").string();
    const std::string victim = (dir / "victim.txt").string();
    // the journal of a real save of the form, killed before its renames
    const auto genuine = [&] {
        os::SaveJournal j;
        j.copies = {journalPath};
        j.entries = {{frx, frx + ".qpsave~", os::StampOf(oldPair.second), os::StampOf(newPair.second)},
                     {frm, frm + ".qpsave~", os::StampOf(oldPair.first), os::StampOf(newPair.first)}};
        return j;
    };
    const auto withVictim = [&](std::string target) {
        os::SaveJournal j = genuine();
        j.entries.push_back({std::move(target), victim + ".qpsave~", os::StampOf("victim"), os::StampOf("planted")});
        return j;
    };
    const auto write = [&](const os::SaveJournal& j, const std::string& from) {
        std::ofstream(journalPath, std::ios::binary) << os::FormatJournal(j, from);
    };
    struct Case {
        const char* what;
        std::function<void()> plant;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"a file line outside the project", [&] { write(withVictim(victim), {}); }, "which is no file of the projects"},
        {"a file line through ..", [&] { write(withVictim(victim), folder.string()); }, "which is no file of the projects"},
        {"a file line from the current folder", [&] { write(withVictim("victim.txt"), {}); }, "which is no file of the projects"},
        {"a copy line outside the project",
         [&] {
             os::SaveJournal j = genuine();
             j.copies.push_back(victim + ".qpjournal~");
             write(j, folder.string());
         },
         "as a copy of itself, beside no file of its save"},
        {"another user's journal",
         [&] {
             write(genuine(), folder.string());
             ASSERT_EQ(::chown(journalPath.c_str(), 65534, 65534), 0);
         },
         "it belongs to another user (user 65534)"},
        {"a journal others may write",
         [&] {
             write(genuine(), folder.string());
             ASSERT_EQ(::chmod(journalPath.c_str(), 0666), 0);
         },
         "other users may write it"},
        {"a FIFO as the journal", [&] { ASSERT_EQ(::mkfifo(journalPath.c_str(), 0600), 0); }, "it is not a file"},
        {"a FIFO as a temporary",
         [&] {
             write(genuine(), folder.string());
             fs::remove(frm + ".qpsave~");
             ASSERT_EQ(::mkfifo((frm + ".qpsave~").c_str(), 0600), 0);
         },
         "frmLong.frm.qpsave~', which is not a file"},
        {"a journal of 3 GB",
         [&] {
             write(genuine(), folder.string());
             fs::resize_file(journalPath, 3ull << 30);
         },
         "than a save of this project writes"},
        {"a journal damaged by one byte",
         [&] {
             write(genuine(), folder.string());
             std::string text = Read(journalPath);
             text[text.find("frmLong.frm")] = 'F';
             std::ofstream(journalPath, std::ios::binary) << text;
         },
         "it is damaged: its last line does not seal the rest"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        std::ofstream(victim, std::ios::binary) << "victim";
        std::ofstream(victim + ".qpsave~", std::ios::binary) << "planted";
        std::ofstream(victim + ".qpjournal~", std::ios::binary) << "the victim's own";
        std::ofstream(frx + ".qpsave~", std::ios::binary) << newPair.second;
        std::ofstream(frm + ".qpsave~", std::ios::binary) << newPair.first;
        c.plant();
        const auto before = Tree(dir);
        const auto opened = RunIn(dir, Store(), {"menus", Project()});
        EXPECT_EQ(opened.status, 0) << opened.err;
        EXPECT_NE(opened.err.find("warning: " + journalPath + ", the journal of an interrupted save, is refused ("),
                  std::string::npos)
            << opened.err;
        EXPECT_NE(opened.err.find(c.reason), std::string::npos) << opened.err;
        EXPECT_EQ(Tree(dir), before);
        const auto saved = Save();
        EXPECT_EQ(saved.status, 1) << saved.err;
        EXPECT_NE(saved.err.find("Frx.vbp.qpjournal~' (an interrupted save left this journal, which the open did not "
                                 "finish (it said why); nothing was saved)"),
                  std::string::npos)
            << saved.err;
        EXPECT_EQ(Tree(dir), before);
        fs::remove(journalPath);
    }
}

// A save killed between the renames of the .frx and the .frm, then its folder copied (cp -r), damaged
// by one byte, its form changed by another program, or moved: the copy finishes its own save and leaves
// the original as it was; a damaged journal is named and keeps every temporary, and the project is not
// saved over; a form changed since is left, and the warning says its .frx no longer matches it; the
// moved folder opens and finishes.
TEST_F(InterruptedSaveProgram, AKilledSavesFolderCopiedDamagedOrMovedIsFinishedWhereItIs) {
    if (!HasProgram("/usr/bin/strace")) GTEST_SKIP() << "strace is not installed";
    Fresh();
    const auto renames = Renames();
    if (renames.empty()) GTEST_SKIP() << "strace cannot trace here";
    const auto frm = std::find_if(renames.begin(), renames.end(), [](auto& r) { return r.ends_with("frmLong.frm"); });
    ASSERT_NE(frm, renames.end());
    Fresh();
    const auto killed = Traced({"-o", "/dev/null", "-e", std::string("trace=") + kRenames, "-e",
                                std::string("inject=") + kRenames + ":signal=SIGKILL:when=" + std::to_string(frm - renames.begin() + 1)});
    ASSERT_NE(killed.status, 0) << killed.err;
    ASSERT_EQ(Pair(), std::make_pair(oldPair.first, newPair.second));
    ASSERT_TRUE(fs::exists(dir / "Frx" / "Frx.vbp.qpjournal~"));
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
    const auto copied = RunIn(dir, Store(), {"menus", (dir / "Copy" / "Frx.vbp").string()});
    ASSERT_EQ(copied.status, 0) << copied.err;
    EXPECT_NE(copied.err.find("finished an interrupted save: replaced " + (dir / "Copy" / "frmLong.frm").string()), std::string::npos)
        << copied.err;
    EXPECT_EQ(pairIn("Copy"), newPair);
    EXPECT_EQ(Tree(dir / "Frx"), original);
    for (const auto& [name, bytes] : Tree(dir / "Copy")) EXPECT_EQ(name.find(".qp"), std::string::npos) << name;

    fs::copy(dir / "Frx", dir / "Damaged", fs::copy_options::recursive);
    const fs::path journal = dir / "Damaged" / "Frx.vbp.qpjournal~";
    std::string text = Read(journal);
    text[text.find("frmLong.frm")] ^= 0x20;
    std::ofstream(journal, std::ios::binary | std::ios::trunc) << text;
    const auto damaged = Tree(dir / "Damaged");
    const auto refused = RunIn(dir, Store(), {"menus", (dir / "Damaged" / "Frx.vbp").string()});
    EXPECT_EQ(refused.status, 0) << refused.err;
    EXPECT_NE(refused.err.find("warning: " + journal.string() + ", the journal of an interrupted save, is refused (it is "
                               "damaged: its last line does not seal the rest)"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(Tree(dir / "Damaged"), damaged);
    const auto over = Spawn(dir, {Program(), "--registry", Store().string(), "--script", (dir / "steps.txt").string(),
                                  (dir / "Damaged" / "Frx.vbp").string()});
    EXPECT_EQ(over.status, 1) << over.err;
    EXPECT_EQ(Tree(dir / "Damaged"), damaged);

    // another program changed the form since: it is left, and the warning names both files of the form
    fs::copy(dir / "Frx", dir / "Changed", fs::copy_options::recursive);
    std::ofstream(dir / "Changed" / "frmLong.frm", std::ios::binary | std::ios::trunc) << oldPair.first << "' theirs\r\n";
    const auto changed = RunIn(dir, Store(), {"menus", (dir / "Changed" / "Frx.vbp").string()});
    EXPECT_EQ(changed.status, 0) << changed.err;
    EXPECT_NE(changed.err.find("warning: " + (dir / "Changed" / "frmLong.frx").string() + " holds the interrupted save's text but " +
                               (dir / "Changed" / "frmLong.frm").string() + " does not: the two files of the form no longer match"),
              std::string::npos)
        << changed.err;

    fs::rename(dir / "Frx", dir / "Moved");
    const auto moved = RunIn(dir, Store(), {"menus", (dir / "Moved" / "Frx.vbp").string()});
    ASSERT_EQ(moved.status, 0) << moved.err;
    EXPECT_NE(moved.err.find("finished an interrupted save: replaced " + (dir / "Moved" / "frmLong.frm").string()), std::string::npos)
        << moved.err;
    EXPECT_EQ(pairIn("Moved"), newPair);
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

// A project file in a folder this user may not write (0555), its form in a writable folder beside it,
// shared with another project: a save of the form's two files keeps its journal beside them and says
// where. Killed at its first rename, an open of the other project keeps the save's temporaries, and the
// next open of the project finishes the save from that journal and names it. As root, whom a folder's
// mode does not stop, the program runs as the user nobody.
TEST_F(InterruptedSaveProgram, AProjectInAFolderThisUserMayNotWriteKeepsItsJournalBesideTheSavedFiles) {
    const fs::path split = dir / "Split", project = split / "Project", src = split / "src", other = split / "Other";
    const auto fresh = [&] {
        std::error_code ec;
        fs::permissions(project, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(split);
        fs::create_directories(project);
        fs::create_directories(other);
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
    const std::string journal = (src / "frmLong.frx.qpjournal~").string();
    const std::vector<std::string> kept = {"frmLong.frm.qpsave~", "frmLong.frx.qpjournal~", "frmLong.frx.qpsave~"};

    fresh();
    const auto saved = Spawn(dir, command({}, project / "Frx.vbp", true));
    EXPECT_EQ(saved.status, 0) << saved.err;
    EXPECT_NE(saved.err.find("the save's journal is kept at '" + journal + "' instead of beside the project file '" +
                             (project / "Frx.vbp").string() + "' (its folder may not be written)"),
              std::string::npos)
        << saved.err;
    EXPECT_EQ(pair(), newPair);
    EXPECT_EQ(temporaries(), std::vector<std::string>{});

    if (!HasProgram("/usr/bin/strace")) GTEST_SKIP() << "strace is not installed";
    fresh();
    const auto traced = spawn::Run(dir, command({"strace", "-f", "-qq", "-o", (dir / "trace").string(), "-e", std::string("trace=") + kRenames},
                                                project / "Frx.vbp", true),
                                   "/dev/null", {}, {"USER=tester", "XDG_CACHE_HOME=" + (dir / "cache").string(), "ASAN_OPTIONS=detect_leaks=0"});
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
        "/dev/null", {}, {"USER=tester", "XDG_CACHE_HOME=" + (dir / "cache").string(), "ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_NE(killed.status, 0) << killed.err;
    ASSERT_EQ(pair(), oldPair);
    ASSERT_EQ(temporaries(), kept);

    // the other project sharing the form leaves the save's temporaries and its journal
    const auto others = Spawn(dir, command({}, other / "Other.vbp", false));
    EXPECT_EQ(others.status, 0) << others.err;
    EXPECT_EQ(others.err.find("removed"), std::string::npos) << others.err;
    EXPECT_EQ(temporaries(), kept);

    // a copy of the folders with the journal damaged by one byte: refused and named, every temporary
    // kept, and the project not saved over
    const fs::path damaged = dir / "Damaged";
    fs::copy(split, damaged, fs::copy_options::recursive);
    std::string text = Read(damaged / "src" / "frmLong.frx.qpjournal~");
    text[text.find("frmLong.frm")] ^= 0x20;
    std::ofstream(damaged / "src" / "frmLong.frx.qpjournal~", std::ios::binary | std::ios::trunc) << text;
    if (::geteuid() == 0) {
        for (const auto& e : fs::recursive_directory_iterator(damaged)) ASSERT_EQ(::lchown(e.path().c_str(), 65534, 65534), 0);
        ASSERT_EQ(::lchown(damaged.c_str(), 65534, 65534), 0);
    }
    const auto untouched = Tree(damaged);
    const auto refused = Spawn(dir, command({}, damaged / "Project" / "Frx.vbp", false));
    EXPECT_EQ(refused.status, 0) << refused.err;
    EXPECT_NE(refused.err.find("warning: " + (damaged / "src" / "frmLong.frx.qpjournal~").string() +
                               ", the journal of an interrupted save, is refused (it is damaged: its last line does not seal the rest)"),
              std::string::npos)
        << refused.err;
    const auto over = Spawn(dir, command({}, damaged / "Project" / "Frx.vbp", true));
    EXPECT_EQ(over.status, 1) << over.err;
    EXPECT_NE(over.err.find("frmLong.frx.qpjournal~' (an interrupted save left this journal, which the open did not finish"),
              std::string::npos)
        << over.err;
    EXPECT_EQ(Tree(damaged), untouched);
    std::error_code ec;
    fs::permissions(damaged / "Project", fs::perms::owner_all, fs::perm_options::add, ec);

    const auto reopened = Spawn(dir, command({}, project / "Frx.vbp", false));
    EXPECT_EQ(reopened.status, 0) << reopened.err;
    EXPECT_NE(reopened.err.find("finished an interrupted save: replaced " + (src / "frmLong.frx").string() + ", " +
                                (src / "frmLong.frm").string() + " (its journal was kept at " + journal +
                                " instead of beside the project file)"),
              std::string::npos)
        << reopened.err;
    EXPECT_EQ(pair(), newPair);
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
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
