// The interactive session, driven through a real pseudo-terminal as a person at a terminal drives it:
// steps typed with Tab completing them, a box answered at the prompt, diff, save, Ctrl+C and Ctrl+D; and
// what the same program does off a terminal.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HostRun.h"
#include "support/Pty.h"
#include "support/SlowChmcmd.h"

namespace {

namespace fs = std::filesystem;
using hostrun::Read;
using hostrun::Result;

constexpr const char* kPrompt = "qorvexplim> ";
constexpr const char* kShow = "click 'Code Window/Proc. Ru-Rivaz/Standard Errors/Show'";

class Interactive : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qp_app_interactive_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy(fs::path(QP_EXAMPLES_DIR) / "Inventory", dir_ / "Inventory");
        project_ = (dir_ / "Inventory" / "Inventory.vbp").string();
        store_ = (dir_ / "registry.db").string();
        hostrun::MakeStore(dir_, store_, project_);
        // a removed control's event code goes with it, after a box that asks first
        for (const char* name : {"DeCoonDelC13", "OfDelCoDCon14"})
            ASSERT_EQ(hostrun::RunIn(dir_, store_, {"settings", "set", "Options", name, "1"}).status, 0);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The program on a terminal of its own, with the arguments after the store; `wrapper` runs it (a leak
    // check cannot run in a traced program).
    std::unique_ptr<pty::Terminal> Start(const std::vector<std::string>& args, const std::vector<std::string>& wrapper = {}) {
        std::vector<std::string> argv = wrapper;
        argv.insert(argv.end(), {hostrun::Program(), "--registry", store_});
        argv.insert(argv.end(), args.begin(), args.end());
        // the session's diff goes through the pager: cat shows it at once
        std::vector<std::string> env{"USER=tester", "TERM=dumb", "XDG_CACHE_HOME=" + (dir_ / "cache").string(),
                                     "XDG_STATE_HOME=" + (dir_ / "state").string(), "PAGER=cat"};
        env.insert(env.end(), set_.begin(), set_.end());
        if (!wrapper.empty()) env.push_back("ASAN_OPTIONS=detect_leaks=0");
        auto terminal = std::make_unique<pty::Terminal>(argv, dir_, env);
        EXPECT_TRUE(terminal->Started());
        return terminal;
    }

    std::string File(const char* name) const { return Read(dir_ / "Inventory" / name); }

    fs::path dir_;
    std::string project_, store_;
    std::vector<std::string> set_;  // more variables for the program
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Types the line at the prompt and waits for the prompt to come back.
::testing::AssertionResult Typed(pty::Terminal& t, const std::string& line) {
    t.Type(line + "\r");
    if (t.WaitFor(kPrompt)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no prompt after " << line << ":\n" << t.Shown();
}

TEST_F(Interactive, StepsTypedWithCompletionABoxAnsweredAtThePromptDiffAndTheSaveAskedAtTheEnd) {
    const std::string modInventory = File("modInventory.bas"), frmItem = File("frmItem.frm");
    auto t = Start({project_});
    ASSERT_TRUE(t->WaitFor(kPrompt)) << t->Shown();
    // Tab completes the component, then its procedure: the step runs as completed
    t->Type("proc modInv\t");
    ASSERT_TRUE(t->WaitFor("proc modInventory ")) << t->Shown();
    t->Type("AddI\t");
    ASSERT_TRUE(t->WaitFor("proc modInventory AddItem ")) << t->Shown();
    t->Type("\r");
    ASSERT_TRUE(t->WaitFor(kPrompt)) << t->Shown();
    // a caption path with blanks, completed inside the quote it opened
    t->Type("click 'Code Window/Proc. Ru-Rivaz/Standard Errors/Sh\t");
    ASSERT_TRUE(t->WaitFor(std::string(kShow) + " ")) << t->Shown();
    t->Type("\r");
    ASSERT_TRUE(t->WaitFor(kPrompt)) << t->Shown();
    // the box the step shows is asked at the terminal, offering its buttons; No keeps the event code
    t->Type("select frmItem\r");
    ASSERT_TRUE(t->WaitFor(kPrompt)) << t->Shown();
    t->Type("remove-control frmItem cmdOK\r");
    ASSERT_TRUE(t->WaitFor("Remove the event procedures of control cmdOK?")) << t->Shown();
    ASSERT_TRUE(t->WaitFor("[Yes] [No] (Enter: Yes)> ")) << t->Shown();
    t->Type("No\r");
    ASSERT_TRUE(t->WaitFor(kPrompt)) << t->Shown();
    // diff shows what a save would write, and nothing is written yet
    t->Type("diff\r");
    ASSERT_TRUE(t->WaitFor("2 file(s) changed and not saved")) << t->Shown();
    EXPECT_TRUE(Has(t->Shown(), "+On Error GoTo errHandler")) << t->Shown();
    EXPECT_TRUE(Has(t->Shown(), "-   Begin VB.CommandButton cmdOK")) << t->Shown();
    EXPECT_EQ(File("modInventory.bas"), modInventory);
    // Ctrl+D with changes not saved asks first; Yes saves them (keys are typed at a prompt, as a person
    // types them: a Ctrl+D typed while nothing reads the terminal is taken by it as the end of a line)
    ASSERT_TRUE(t->WaitFor(kPrompt)) << t->Shown();
    t->Type("\x04");
    ASSERT_TRUE(t->WaitFor("2 file(s) changed and not saved; save them? [Yes] [No] [Cancel]")) << t->Shown();
    t->Type("Yes\r");
    EXPECT_EQ(t->Wait(), 0) << t->Shown();
    EXPECT_TRUE(Has(File("modInventory.bas"), "On Error GoTo errHandler"));
    EXPECT_FALSE(Has(File("frmItem.frm"), "Begin VB.CommandButton cmdOK"));
    EXPECT_TRUE(Has(File("frmItem.frm"), "Private Sub cmdOK_Click()"));

    // the lines typed are kept for the next session, in the user's own state folder, for them alone
    const fs::path history = dir_ / "state" / "qorvexplim" / "history";
    ASSERT_TRUE(fs::exists(history));
    EXPECT_TRUE(Has(Read(history), "remove-control"));
    struct stat info {};
    ASSERT_EQ(::stat(history.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_FALSE(fs::exists(dir_ / "Inventory" / ".qorvexplim_history"));
}

TEST_F(Interactive, CtrlCCancelsTheLineSaveSavesAndCtrlDAsksOnlyWhileChangesAreUnsaved) {
    const std::string modInventory = File("modInventory.bas");
    auto t = Start({project_});
    ASSERT_TRUE(t->WaitFor(kPrompt)) << t->Shown();
    // Ctrl+C drops the line typed, and the session goes on
    t->Type("remove-control frmItem cmdOK\x03");
    ASSERT_TRUE(t->WaitFor(kPrompt)) << t->Shown();
    t->Type("proc modInventory AddItem\r");
    ASSERT_TRUE(t->WaitFor(kPrompt)) << t->Shown();
    t->Type(std::string(kShow) + "\r");
    ASSERT_TRUE(t->WaitFor(kPrompt)) << t->Shown();
    // Cancel goes back to the prompt, with nothing saved
    t->Type("\x04");
    ASSERT_TRUE(t->WaitFor("save them?")) << t->Shown();
    t->Type("Cancel\r");
    ASSERT_TRUE(t->WaitFor(kPrompt)) << t->Shown();
    EXPECT_EQ(File("modInventory.bas"), modInventory);
    t->Type("save\r");
    ASSERT_TRUE(t->WaitFor("saved Inventory/modInventory.bas")) << t->Shown();
    ASSERT_TRUE(t->WaitFor(kPrompt)) << t->Shown();
    EXPECT_TRUE(Has(File("modInventory.bas"), "On Error GoTo errHandler"));
    t->Type("diff\r");
    ASSERT_TRUE(t->WaitFor("no file has changed since the last save")) << t->Shown();
    ASSERT_TRUE(t->WaitFor(kPrompt)) << t->Shown();
    // nothing left unsaved: Ctrl+D ends at once
    t->Type("\x04");
    EXPECT_EQ(t->Wait(), 0) << t->Shown();
    EXPECT_FALSE(Has(t->Since(), "save them?")) << t->Since();
    // the control of the cancelled line is still there
    EXPECT_TRUE(Has(File("frmItem.frm"), "Begin VB.CommandButton cmdOK"));
}

// The line editor shows its prompt before it takes the terminal from the line discipline. A Ctrl+C typed
// in between (strace holds each ioctl back to widen it) is the line discipline's: it throws away what was
// typed and sends the signal while nothing waits for a key. The line is cancelled all the same, and the
// prompt comes back.
TEST_F(Interactive, ACtrlCTypedBeforeTheEditorTakesTheTerminalCancelsTheLine) {
    if (::access("/usr/bin/strace", X_OK) != 0) GTEST_SKIP() << "strace is not installed";
    auto t = Start({project_}, {"/usr/bin/strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=ioctl", "-e",
                                "inject=ioctl:delay_enter=200000"});
    if (!t->WaitFor(kPrompt)) {
        if (Has(t->Shown(), "strace:")) GTEST_SKIP() << "strace cannot trace here: " << t->Shown();
        FAIL() << t->Shown();
    }
    t->TypeNow("proc modInventory AddItem\x03");
    ASSERT_TRUE(t->WaitFor(kPrompt)) << t->Shown();
    t->Type("\x04");
    EXPECT_EQ(t->Wait(), 0) << t->Shown();
}

TEST_F(Interactive, EndingWithoutSavingLeavesTheFilesAsTheyWere) {
    const std::string modInventory = File("modInventory.bas");
    auto t = Start({"--interactive", project_});
    ASSERT_TRUE(t->WaitFor(kPrompt)) << t->Shown();
    t->Type("proc modInventory AddItem\r");
    ASSERT_TRUE(t->WaitFor(kPrompt)) << t->Shown();
    t->Type(std::string(kShow) + "\r");
    ASSERT_TRUE(t->WaitFor(kPrompt)) << t->Shown();
    // a step misspelt is said, with the nearest, and the session goes on
    t->Type("Selct modInventory\r");
    ASSERT_TRUE(t->WaitFor("\"Selct\" is not a step")) << t->Shown();
    ASSERT_TRUE(t->WaitFor("(the nearest: select")) << t->Shown();
    ASSERT_TRUE(t->WaitFor(kPrompt)) << t->Shown();
    t->Type("\x04");
    ASSERT_TRUE(t->WaitFor("save them?")) << t->Shown();
    t->Type("No\r");
    EXPECT_EQ(t->Wait(), 0) << t->Shown();
    EXPECT_TRUE(Has(t->Shown(), "the changes were not saved")) << t->Shown();
    EXPECT_EQ(File("modInventory.bas"), modInventory);
}

// A dialog a step leaves open takes the dialog steps typed at the prompt: a control it does not have is
// refused with the nearest and the session goes on, a box the dialog shows is asked at the prompt, and
// once it is closed the end asks nothing (nothing changed).
TEST_F(Interactive, ADialogLeftOpenTakesTheStepsTypedAtThePrompt) {
    auto t = Start({project_});
    ASSERT_TRUE(t->WaitFor(kPrompt)) << t->Shown();
    t->Type("click 'Add-Ins/General Options'\r");
    ASSERT_TRUE(t->WaitFor("window frmGeneralOptions \"General Options\"")) << t->Shown();
    ASSERT_TRUE(t->WaitFor(kPrompt)) << t->Shown();
    t->Type("press cmdCancl\r");
    ASSERT_TRUE(t->WaitFor("the dialog frmGeneralOptions has no control \"cmdCancl\" (the nearest: cmdCancel")) << t->Shown();
    ASSERT_TRUE(t->WaitFor(kPrompt)) << t->Shown();
    t->Type("press cmdRestore\r");
    ASSERT_TRUE(t->WaitFor("[Yes] [No] (Enter: Yes)> ")) << t->Shown();
    t->Type("No\r");
    ASSERT_TRUE(t->WaitFor(kPrompt)) << t->Shown();
    t->Type("press cmdCancel\r");
    ASSERT_TRUE(t->WaitFor(kPrompt)) << t->Shown();
    t->Type("\x04");
    EXPECT_EQ(t->Wait(), 0) << t->Shown();
    EXPECT_FALSE(Has(t->Shown(), "save them?")) << t->Shown();
}

// Ctrl+C during a long step (the Auto Documentor waiting for its help compiler) stops that step and comes
// back to the prompt, the session as it was before the step: the change made earlier is still there for
// diff and save, the compiler is ended with what it started and the work folder is emptied. Ctrl+D then
// cancels the dialog left open, and a second Ctrl+D ends the session.
TEST_F(Interactive, CtrlCStopsALongStepAndKeepsEveryEarlierChange) {
    slowchmcmd::SlowChmcmd chmcmd(dir_ / "slow");
    fs::create_directories(dir_ / "tmp");
    fs::copy(QP_RESOURCES_DIR, dir_ / "addin", fs::copy_options::recursive);
    set_ = {"PATH=" + chmcmd.Path(), "TMPDIR=" + (dir_ / "tmp").string()};
    const std::string modInventory = File("modInventory.bas");
    auto t = Start({"--addin-dir", (dir_ / "addin").string(), project_});
    ASSERT_TRUE(t->WaitFor(kPrompt)) << t->Shown();
    ASSERT_TRUE(Typed(*t, "proc modInventory AddItem"));
    ASSERT_TRUE(Typed(*t, std::string(kShow)));
    ASSERT_TRUE(Typed(*t, "click 'Add-Ins/Auto Documentor'"));
    t->Type("press cmdGenerate\r");
    ASSERT_TRUE(slowchmcmd::WaitFor([&] { return chmcmd.Started(); })) << t->Shown();
    t->TypeNow("\x03");
    ASSERT_TRUE(t->WaitFor("step 4 (press cmdGenerate): stopped by Ctrl+C and undone; every change before it is kept"))
        << t->Shown();
    ASSERT_TRUE(t->WaitFor(kPrompt)) << t->Shown();
    auto processes = chmcmd.Processes();
    processes.push_back(chmcmd.Parent());
    EXPECT_TRUE(slowchmcmd::SlowChmcmd::AllEnded(processes));
    EXPECT_TRUE(fs::is_empty(dir_ / "tmp"));
    EXPECT_TRUE(fs::is_empty(dir_ / "cache" / "qorvexplim" / "HTML Files"));
    EXPECT_FALSE(fs::exists(dir_ / "Inventory" / "Inventory.chm"));
    t->Type("diff\r");
    ASSERT_TRUE(t->WaitFor("1 file(s) changed and not saved")) << t->Shown();
    EXPECT_TRUE(Has(t->Shown(), "+On Error GoTo errHandler")) << t->Shown();
    ASSERT_TRUE(t->WaitFor(kPrompt)) << t->Shown();
    EXPECT_EQ(File("modInventory.bas"), modInventory);
    t->Type("save\r");
    ASSERT_TRUE(t->WaitFor("saved Inventory/modInventory.bas")) << t->Shown();
    ASSERT_TRUE(t->WaitFor(kPrompt)) << t->Shown();
    EXPECT_TRUE(Has(File("modInventory.bas"), "On Error GoTo errHandler"));
    // the Auto Documentor's window is open as it was before the step: Ctrl+D cancels it
    t->Type("\x04");
    ASSERT_TRUE(t->WaitFor("cancelled the dialog frmAutoDocumentor (Ctrl+D)")) << t->Shown();
    ASSERT_TRUE(t->WaitFor(kPrompt)) << t->Shown();
    t->Type("\x04");
    EXPECT_EQ(t->Wait(), 0) << t->Shown();
    // the history holds the lines of the whole session, the stopped step's too
    EXPECT_TRUE(Has(Read(dir_ / "state" / "qorvexplim" / "history"), "cmdGenerate"));
}

// With changes not saved, every way to end asks first: quit, and a second Ctrl+C at an empty prompt (the
// first says how to end); a box asked at the prompt takes the first letter of its button.
TEST_F(Interactive, QuitAndASecondCtrlCAskBeforeEndingAndABoxTakesTheFirstLetterOfAButton) {
    auto t = Start({project_});
    ASSERT_TRUE(t->WaitFor(kPrompt)) << t->Shown();
    ASSERT_TRUE(Typed(*t, "select frmItem"));
    t->Type("remove-control frmItem cmdOK\r");
    ASSERT_TRUE(t->WaitFor("[Yes] [No] (Enter: Yes)> ")) << t->Shown();
    ASSERT_TRUE(Typed(*t, "n"));
    EXPECT_FALSE(Has(t->Since(), "has no button")) << t->Shown();
    t->Type("quit\r");
    ASSERT_TRUE(t->WaitFor("1 file(s) changed and not saved; save them?")) << t->Shown();
    ASSERT_TRUE(Typed(*t, "Cancel"));
    t->Type("\x03");
    ASSERT_TRUE(t->WaitFor("Ctrl+C again, Ctrl+D or quit ends the session")) << t->Shown();
    ASSERT_TRUE(t->WaitFor(kPrompt)) << t->Shown();
    t->Type("\x03");
    ASSERT_TRUE(t->WaitFor("1 file(s) changed and not saved; save them?")) << t->Shown();
    t->Type("y\r");
    EXPECT_EQ(t->Wait(), 0) << t->Shown();
    EXPECT_FALSE(Has(File("frmItem.frm"), "Begin VB.CommandButton cmdOK"));
    EXPECT_TRUE(Has(File("frmItem.frm"), "Private Sub cmdOK_Click()"));
}

// diff goes through the person's pager, and the history is kept however a session ends; off a terminal,
// steps read with --interactive from a pipe that ends with changes not saved fail the run, which says that
// nothing was saved.
TEST_F(Interactive, DiffGoesThroughThePagerAndAPipeThatEndsWithChangesUnsavedFails) {
    std::ofstream(dir_ / "pager") << "#!/bin/sh\ncat >'" << (dir_ / "paged").string() << "'\n";
    fs::permissions(dir_ / "pager", fs::perms::owner_all);
    set_ = {"PAGER=" + (dir_ / "pager").string()};
    auto t = Start({project_});
    ASSERT_TRUE(t->WaitFor(kPrompt)) << t->Shown();
    ASSERT_TRUE(Typed(*t, "proc modInventory AddItem"));
    ASSERT_TRUE(Typed(*t, std::string(kShow)));
    t->Type("diff\r");
    ASSERT_TRUE(t->WaitFor("1 file(s) changed and not saved")) << t->Shown();
    EXPECT_TRUE(Has(Read(dir_ / "paged"), "+On Error GoTo errHandler"));
    EXPECT_FALSE(Has(t->Shown(), "+On Error GoTo errHandler")) << t->Shown();
    ASSERT_TRUE(t->WaitFor(kPrompt)) << t->Shown();
    t->Type("\x04");
    ASSERT_TRUE(t->WaitFor("save them?")) << t->Shown();
    t->Type("No\r");
    EXPECT_EQ(t->Wait(), 0) << t->Shown();

    // the history is written as the lines come: a session that is killed keeps them
    auto killed = Start({project_});
    ASSERT_TRUE(killed->WaitFor(kPrompt)) << killed->Shown();
    ASSERT_TRUE(Typed(*killed, "select clsItem"));
    killed.reset();
    EXPECT_TRUE(Has(Read(dir_ / "state" / "qorvexplim" / "history"), "clsItem"));

    const std::string modInventory = File("modInventory.bas");
    std::ofstream(dir_ / "steps") << "proc modInventory AddItem\n" << kShow << "\n";
    const Result piped = hostrun::RunIn(dir_, store_, {"-i", project_}, dir_ / "steps");
    EXPECT_EQ(piped.status, 1) << piped.err;
    EXPECT_TRUE(Has(piped.err, "the input ended with 1 file(s) changed and not saved: nothing was saved")) << piped.err;
    EXPECT_EQ(File("modInventory.bas"), modInventory);
}

// Tab over names that differ only in letter case past what was typed (a module of each project of a group)
// keeps every letter typed: the line run is the one typed.
TEST_F(Interactive, TabOverNamesThatDifferOnlyInCaseKeepsWhatWasTyped) {
    fs::create_directories(dir_ / "Other");
    std::ofstream(dir_ / "Other" / "Other.vbp", std::ios::binary)
        << "Type=Exe\r\nModule=MODINVENTORY; MODINV.bas\r\nName=\"Other\"\r\n";
    std::ofstream(dir_ / "Other" / "MODINV.bas", std::ios::binary)
        << "Attribute VB_Name = \"MODINVENTORY\"\r\nOption Explicit\r\n";
    std::ofstream(dir_ / "Both.vbg", std::ios::binary)
        << "VBGROUP 5.0\r\nStartupProject=Inventory\\Inventory.vbp\r\nProject=Other\\Other.vbp\r\n";
    auto t = Start({(dir_ / "Both.vbg").string()});
    ASSERT_TRUE(t->WaitFor(kPrompt)) << t->Shown();
    t->Type("select modInv\t");
    t->Type("x\r");
    ASSERT_TRUE(t->WaitFor("there is no component \"modInvx\"")) << t->Shown();
    ASSERT_TRUE(t->WaitFor(kPrompt)) << t->Shown();
    t->Type("\x04");
    EXPECT_EQ(t->Wait(), 0) << t->Shown();
}

// Off a terminal, a box without an answer takes its default as it always has, and a run without steps
// says what it opened and where the tools are told.
TEST_F(Interactive, OffATerminalABoxTakesItsDefaultAndARunWithoutStepsSaysWhereTheToolsAre) {
    const Result batch = hostrun::RunIn(dir_, store_, {project_, "select frmItem", "remove-control frmItem cmdOK"});
    ASSERT_EQ(batch.status, 0) << batch.err;
    EXPECT_TRUE(Has(batch.out, "Remove the event procedures of control cmdOK?")) << batch.out;
    EXPECT_TRUE(Has(batch.err, "(no answer: takes the default button Yes)")) << batch.err;
    EXPECT_FALSE(Has(File("frmItem.frm"), "Private Sub cmdOK_Click()"));

    const std::string modInventory = File("modInventory.bas");
    const Result none = hostrun::RunIn(dir_, store_, {project_});
    EXPECT_EQ(none.status, 0) << none.err;
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "qorvexplim: opened " + hostrun::Named(project_) +
                            " (1 project(s), 4 component(s)) and gave it no steps: qorvexplim menus --all " + project_ +
                            " lists the tools, qorvexplim help steps the steps (on a terminal, or with --interactive, the "
                            "steps are asked for at a prompt)\n");
    EXPECT_EQ(File("modInventory.bas"), modInventory);
}

}  // namespace
