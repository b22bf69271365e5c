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
        std::vector<std::string> env{"USER=tester", "TERM=dumb", "XDG_CACHE_HOME=" + (dir_ / "cache").string(),
                                     "XDG_STATE_HOME=" + (dir_ / "state").string()};
        if (!wrapper.empty()) env.push_back("ASAN_OPTIONS=detect_leaks=0");
        auto terminal = std::make_unique<pty::Terminal>(argv, dir_, env);
        EXPECT_TRUE(terminal->Started());
        return terminal;
    }

    std::string File(const char* name) const { return Read(dir_ / "Inventory" / name); }

    fs::path dir_;
    std::string project_, store_;
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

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
