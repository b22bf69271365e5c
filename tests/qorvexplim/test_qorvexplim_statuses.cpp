// End to end: what a run says and where, and the status it ends with. A tool that refuses the command a
// step gave fails that step; a box that reports a finding does not. Steps and notes are messages on
// standard error, windows and boxes are output on standard output, --quiet keeps only what matters, and a
// write that fails fails the run.
#include <sys/stat.h>

#include <algorithm>

#include "HostRun.h"

namespace {

using namespace hostrun;

class RunStatus : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("qp_app_status_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy(fs::path(QP_EXAMPLES_DIR) / "Inventory", dir_ / "Inventory");
        project_ = dir_ / "Inventory" / "Inventory.vbp";
        store_ = dir_ / "registry.db";
    }
    void TearDown() override {
        for (const auto& e : fs::directory_iterator(dir_ / "Inventory"))
            fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add);
        fs::remove_all(dir_);
    }

    // The steps as arguments, after the options and the project.
    Result Steps(const std::vector<std::string>& steps, std::vector<std::string> options = {}) {
        options.push_back(project_.string());
        options.insert(options.end(), steps.begin(), steps.end());
        return RunIn(dir_, store_, options);
    }

    std::vector<std::pair<std::string, std::string>> Snapshot() const {
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& e : fs::directory_iterator(dir_ / "Inventory")) files.emplace_back(e.path().filename(), Read(e.path()));
        std::sort(files.begin(), files.end());
        return files;
    }

    fs::path dir_, project_, store_;
};

const std::string kShowError = "click 'Code Window/Proc. Ru-Rivaz/Standard Errors/Show'";

// The refusals a person meets first, one of each kind, and a finding shown with the same icon.
TEST_F(RunStatus, ARefusalFailsTheStepThatGaveTheCommandAndAFindingDoesNot) {
    MakeStore(dir_, store_, project_);
    for (const char* flag : {"sardfijgnbs451sidjfgnnM164", "selkrjgnsdkjfgn452sekiruhgnM164"})
        ASSERT_EQ(RunIn(dir_, store_, {"settings", "set", "Options", flag, "True"}).status, 0);
    const std::vector<std::string> backup = {"click 'Add-Ins/Project Backup Setup'", "set txtName Inventory",
                                             "choose tabSetup Location", "set txtLocation " + (dir_ / "missing").string(),
                                             "press cmdOK", "click 'Add-Ins/Project Backup'", "answer OK"};
    struct Case {
        std::vector<std::string> steps;
        bool readOnlyModule;
        int status;
        std::string message;  // on standard error
    };
    const std::vector<Case> cases = {
        // a read-only file
        {{"proc modInventory AddItem", kShowError}, true, 1,
         "step 2 (" + kShowError + "): refused: \"Either the file modInventory is readonly or it's checked in within "
                                   "Source Code control.\""},
        // no code window, nothing selected (by the menu item and by the dialog): each names the step that cures it
        {{"click 'Add-Ins/Word Complete'"}, false, 1,
         "step 1 (click 'Add-Ins/Word Complete'): refused: \"You need to open a code window!\" (a step before it opens "
         "one: caret COMPONENT LINE COL, or proc COMPONENT PROC)"},
        {{"click 'Add-Ins/Control Defaulter'"}, false, 1,
         "step 1 (click 'Add-Ins/Control Defaulter'): refused: \"Select a component!\" (a step before it selects one: "
         "select COMPONENT)"},
        {{"click 'Add-Ins/Procedure Builder'", "set txtName Total", "press cmdOK"}, false, 1,
         "step 3 (press cmdOK): refused: \"Select a component in the Project window!\" (a step before it selects one: "
         "select COMPONENT)"},
        // what the person typed
        {{"select modInventory", "click 'Add-Ins/Procedure Builder'", "set txtName 1x", "press cmdOK"}, false, 1,
         "step 4 (press cmdOK): refused: \"Invalid Name!\""},
        // an invalid path, after a dialog that took it
        {backup, false, 1, "step 6 (click 'Add-Ins/Project Backup'): refused: \"Path invalid!\""},
        // a finding
        {{"proc frmMain mnuHelpAbout_Click", "click 'Code Window/List My Callers'"}, false, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps.back());
        const auto module = dir_ / "Inventory" / "modInventory.bas";
        fs::permissions(module, fs::perms::owner_write, c.readOnlyModule ? fs::perm_options::remove : fs::perm_options::add);
        const auto before = Snapshot();
        const Result r = Steps(c.steps);
        EXPECT_EQ(r.status, c.status) << r.out << r.err;
        EXPECT_EQ(Snapshot(), before);
        if (c.status == 0) {
            EXPECT_NE(r.out.find("message box \"QorvexPlim\"\n  No callers found!\n"), std::string::npos) << r.out;
            EXPECT_EQ(r.err.find("refused"), std::string::npos) << r.err;
            continue;
        }
        EXPECT_NE(r.err.find("qorvexplim: " + c.message + "\nqorvexplim: nothing was saved\n"), std::string::npos) << r.err;
    }
}

// A project checked in to source control (every file read-only) indented as a whole: each box that the
// tool answers by its default is a line of standard error under -q too, and as no file could be changed
// the run fails, with and without --dry-run.
TEST_F(RunStatus, ARunThatCouldChangeNoFileItWasAskedToFailsAndQuietSaysWhy) {
    for (const auto& e : fs::directory_iterator(dir_ / "Inventory"))
        fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::remove);
    const std::vector<std::string> indent = {"click 'Add-Ins/Code Maintenance'", "choose cboType Project",
                                             "check lvwOptions 'Indent Code'", "press cmdOK"};
    const auto before = Snapshot();
    const std::string step = "step 4 (press cmdOK): ";
    for (const auto& options : std::vector<std::vector<std::string>>{{"-q"}, {"--dry-run", "-q"}, {}}) {
        SCOPED_TRACE(options.empty() ? "" : options.back() + " " + options.front());
        const Result r = Steps(indent, options);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find("qorvexplim: nothing changed: the tools left every file they were asked to change, as "
                             "read-only or checked in within source control ("),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(Snapshot(), before);
        if (options.empty()) continue;
        EXPECT_EQ(r.out, "");
        // a box with only OK by its text
        EXPECT_NE(r.err.find("qorvexplim: " + step + "The code of at least one file was not indented due to being "
                             "either readonly or checked in within Source Code control.\n"),
                  std::string::npos)
            << r.err;
        for (const char* module : {"modInventory", "clsItem", "frmMain", "frmItem"})
            EXPECT_NE(r.err.find("qorvexplim: " + step + "\"Either the file " + module +
                                 " is readonly or it's checked in within Source Code control. Continue with operation?\" "
                                 "(no answer: takes the default button Yes)\n"),
                      std::string::npos)
                << module << "\n" << r.err;
    }
}

// What a dialog step cannot do (an entry, a tab or an item that is not there) is said in the dialog's
// words, with what is there, and no error number.
TEST_F(RunStatus, ADialogStepThatFindsNothingToActOnSaysSoInPlainWords) {
    const std::string maintenance = "click 'Add-Ins/Code Maintenance'";
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{maintenance, "choose cboType Everything"},
         "step 2 (choose cboType Everything): frmCodeMaintenance.cboType has no entry \"Everything\"; there are \""},
        {{maintenance, "check lvwOptions 'Indent Everything'"},
         "step 2 (check lvwOptions 'Indent Everything'): frmCodeMaintenance.lvwOptions has no item \"Indent Everything\"; "
         "there are \""},
        {{"click 'Add-Ins/Project Backup Setup'", "choose tabSetup Nowhere"},
         "step 2 (choose tabSetup Nowhere): frmProjectBackupSetup.tabSetup has no tab \"Nowhere\"; there are \""},
    };
    MakeStore(dir_, store_, project_);
    ASSERT_EQ(RunIn(dir_, store_, {"settings", "set", "Options", "selkrjgnsdkjfgn452sekiruhgnM164", "True"}).status, 0);
    for (const auto& [steps, message] : cases) {
        SCOPED_TRACE(steps.back());
        const Result r = Steps(steps, {"-q"});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("qorvexplim: " + message), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("error 5"), std::string::npos) << r.err;
    }
}

// --answers blames the step during which the box came, also after a dialog that a step closed.
// An error form names its error on standard error: number, text and where it was raised.
TEST_F(RunStatus, AnErrorFormNamesItsErrorOnStandardError) {
    ASSERT_EQ(RunIn(dir_, store_, {"settings", "reset"}).status, 0);
    // read as a flag without a default: missing, it is a type mismatch
    ASSERT_EQ(RunIn(dir_, store_, {"settings", "delete", "Options", "IC2"}).status, 0);
    const auto before = Snapshot();
    const Result r = Steps({"proc modInventory AddItem", kShowError}, {"--quiet"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("qorvexplim: step 2 (" + kShowError + "): an error form was shown: error 13 \"Type mismatch\" in "
                         "QorvexPlim.modVBIDEFunctions.Set_Tabs\n"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(RunStatus, AnswersNamesTheStepThatShowedTheBox) {
    const Result r = Steps({"click 'Add-Ins/General Options'", "press cmdCancel", "proc frmMain mnuHelpAbout_Click",
                            "click 'Code Window/List My Callers'", "select modInventory"},
                           {"--answers"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("qorvexplim: step 4 (click 'Code Window/List My Callers'): a message box came without an "
                         "answer (--answers): \"No callers found!\""),
              std::string::npos)
        << r.err;
}

// Windows and boxes are the output; the steps as they are taken and the notes on what took a default are
// messages. Quiet, a dry run's output is its diff alone, a box that took its default is still one line of
// standard error, and a failing step still shows what it showed.
TEST_F(RunStatus, StepsAndNotesAreMessagesAndQuietLeavesTheDiffAlone) {
    const std::vector<std::string> steps = {"click 'Add-Ins/General Options'", "press cmdRestore", "press cmdCancel",
                                            "proc modInventory AddItem", kShowError};
    const Result loud = Steps(steps, {"--dry-run"});
    ASSERT_EQ(loud.status, 0) << loud.err;
    EXPECT_NE(loud.out.find("window frmGeneralOptions \"General Options\"\n"), std::string::npos) << loud.out;
    EXPECT_NE(loud.out.find("message box \"QorvexPlim\"\n  This will restore"), std::string::npos) << loud.out;
    EXPECT_EQ(loud.out.find("\n> "), std::string::npos) << loud.out;
    EXPECT_EQ(loud.out.find("(no answer"), std::string::npos) << loud.out;
    std::size_t at = 0;
    for (const std::string& message : std::vector<std::string>{"> click 'Add-Ins/General Options'\n", "> press cmdRestore\n",
                                                               "(no answer: takes the default button Yes)\n",
                                                               "> press cmdCancel\n", "> " + kShowError + "\n"}) {
        at = loud.err.find(message, at);
        ASSERT_NE(at, std::string::npos) << message << " in\n" << loud.err;
    }
    const std::size_t diff = loud.out.find("--- a/modInventory.bas\n");
    ASSERT_NE(diff, std::string::npos) << loud.out;

    for (const char* option : {"-q", "--quiet"}) {
        const Result quiet = Steps(steps, {"--dry-run", option});
        ASSERT_EQ(quiet.status, 0) << quiet.err;
        EXPECT_EQ(quiet.out, loud.out.substr(diff)) << "exactly the patch";
        EXPECT_EQ(quiet.err.find("> "), std::string::npos) << quiet.err;
        // the box left to its default, on one line that names the step
        EXPECT_NE(quiet.err.find("qorvexplim: step 2 (press cmdRestore): \"This will restore the default prefixes and "
                                 "types, are you sure?\" (no answer: takes the default button Yes)\n"),
                  std::string::npos)
            << quiet.err;
        // and nothing else of a run that succeeded: no summary
        EXPECT_EQ(quiet.err.find("file(s) would change"), std::string::npos) << quiet.err;
    }

    const Result failing = Steps({"proc modInventory AddItem", "click 'Add-Ins/General Options'", "press cmdNope"}, {"--quiet"});
    EXPECT_EQ(failing.status, 1);
    EXPECT_EQ(failing.out.rfind("window frmGeneralOptions \"General Options\"\n", 0), 0u) << failing.out;
    EXPECT_NE(failing.err.find("step 3 (press cmdNope): the dialog frmGeneralOptions has no control \"cmdNope\""),
              std::string::npos)
        << failing.err;
}

// A write that fails on standard output or standard error ends the run with status 1, however it went.
TEST_F(RunStatus, AWriteThatFailsIsStatusOne) {
    ASSERT_EQ(RunIn(dir_, store_, {"settings", "reset"}).status, 0);
    const std::string registerProgram = std::string(QP_BINARY_DIR) + "/src/register/register";
    struct Case {
        std::vector<std::string> argv;
        const char* full;  // the stream sent to /dev/full
    };
    const std::vector<Case> cases = {
        {{Program(), "--version"}, ">"},
        {{Program(), "--help"}, ">"},
        {{Program(), "--registry", store_.string(), "settings", "list"}, ">"},
        {{Program(), "--registry", store_.string(), "--dry-run", project_.string(), "proc modInventory AddItem", kShowError}, ">"},
        {{Program(), "--registry", store_.string(), "--dry-run", project_.string()}, "2>"},
        {{registerProgram, "--help"}, ">"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argv[1] + " " + c.full);
        // The shell only sends the stream to the device; the program runs in its place.
        std::vector<std::string> argv = {"/bin/sh", "-c", std::string("exec \"$@\" ") + c.full + "/dev/full", "sh"};
        argv.insert(argv.end(), c.argv.begin(), c.argv.end());
        const Result r = Spawn(dir_, argv);
        EXPECT_EQ(r.status, 1) << r.err;
        if (std::string(c.full) == ">") {
            EXPECT_NE(r.err.find(": cannot write to standard output"), std::string::npos) << r.err;
        }
        // The same run with its output taken in has status 0.
        EXPECT_EQ(Spawn(dir_, c.argv).status, 0);
    }
}

}  // namespace
