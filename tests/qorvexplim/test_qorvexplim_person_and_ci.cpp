// What the program tells a person who gets a word wrong or gives a command it cannot carry out, and what a
// CI job or an editor gets from it: steps from standard input, an exit status that says whether a file
// would change, quiet output, and a patch that says where git apply refuses it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "HostRun.h"

namespace {

namespace fs = std::filesystem;
using hostrun::Read;
using hostrun::Result;

constexpr const char* kShow = "click 'Code Window/Proc. Ru-Rivaz/Standard Errors/Show'";

class PersonAndCi : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qp_app_person_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy(fs::path(QP_EXAMPLES_DIR) / "Inventory", dir_ / "Inventory");
        project_ = (dir_ / "Inventory" / "Inventory.vbp").string();
        store_ = dir_ / "registry.db";
        // a first-run store: the items of the code window's popup that are off at first run stay hidden
        ASSERT_EQ(hostrun::RunIn(dir_, store_, {"menus", project_}).status, 0);
    }
    void TearDown() override { fs::remove_all(dir_); }
    Result Run(const std::vector<std::string>& args, const fs::path& input = "/dev/null") {
        return hostrun::RunIn(dir_, store_, args, input);
    }
    std::string File(const char* name) const { return Read(dir_ / "Inventory" / name); }

    fs::path dir_, store_;
    std::string project_;
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A misspelt word is named as written, with the nearest the program knows.
TEST_F(PersonAndCi, AMisspeltWordGetsTheNearestName) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string said;
    };
    const Case cases[] = {
        // a command word is not taken for the project, nor the project for a step
        {{"menu", project_}, 2, "qorvexplim: \"menu\" is not a command (the nearest: menus), nor a project"},
        {{"Setings", "list"}, 2, "qorvexplim: \"Setings\" is not a command (the nearest: settings)"},
        {{project_, "Selct modInventory"}, 2, "\"Selct\" is not a step; the steps are select,"},
        {{project_, "Selct modInventory"}, 2, "(the nearest: select"},
        {{project_, "proc modInventory AddItm"}, 1, "there is no procedure \"AddItm\" in modInventory (the nearest: AddItem"},
        {{project_, "controls frmItem cmdOkay"}, 1, "there is no control \"cmdOkay\" on frmItem (the nearest: cmdOK"},
        {{project_, "click 'Add-Ins/General Options'", "press cmdCancl"}, 1,
         "the dialog frmGeneralOptions has no control \"cmdCancl\" (the nearest: cmdCancel"},
    };
    for (const auto& c : cases) {
        const Result r = Run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args[0] << " " << c.args.back() << "\n" << r.err;
        EXPECT_TRUE(Has(r.err, c.said)) << c.said << "\n" << r.err;
        if (c.status == 2 && c.args[1] == project_) {
            EXPECT_FALSE(Has(r.err, "is not a step")) << r.err;
        }
    }
}

// A command of the code window's popup with no code window open is refused as Word Complete's is, with
// the step that opens one; a command that finds nothing to do at the caret says no tool did anything.
TEST_F(PersonAndCi, CodeWindowCommandsWithoutACodeWindowAreRefusedAndACommandThatDidNothingSaysSo) {
    for (const char* step : {"click 'Code Window/Proc. Ru-Rivaz/Procedure Header'", kShow,
                             "click 'Code Window/List My Callers'", "hotkey Ctrl+Alt+H"}) {
        const Result r = Run({project_, step});
        EXPECT_EQ(r.status, 1) << step << "\n" << r.err;
        EXPECT_TRUE(Has(r.out, "You need to open a code window!")) << step << "\n" << r.out;
        EXPECT_TRUE(Has(r.err, "refused: \"You need to open a code window!\" (a step before it opens one: caret")) << r.err;
        EXPECT_FALSE(Has(r.err, "error 91")) << r.err;
    }
    const std::string before = File("modInventory.bas");
    const Result idle = Run({project_, "caret modInventory 2 1", kShow});
    EXPECT_EQ(idle.status, 0) << idle.err;
    EXPECT_TRUE(Has(idle.err, "step 2 (" + std::string(kShow) + "): no tool did anything")) << idle.err;
    EXPECT_EQ(File("modInventory.bas"), before);
    // a step that did something says nothing of the kind
    const Result busy = Run({project_, "proc modInventory AddItem", kShow});
    EXPECT_EQ(busy.status, 0) << busy.err;
    EXPECT_FALSE(Has(busy.err, "no tool did anything")) << busy.err;
}

// A command that leaves everything as it was for a reason it knows says that reason where the run says
// that no tool did anything; add-line, the step that types a line for such a command, names the lines
// it can go before.
TEST_F(PersonAndCi, ACommandThatDidNothingSaysWhy) {
    ASSERT_EQ(Run({"settings", "set", "Options", "esfgfdsgdsf54gsdfnM164", "True"}).status, 0);  // Add Module Header
    ASSERT_EQ(Run({"settings", "set", "Options", "dhmstr456hdfgjdghjnM164", "True"}).status, 0);  // Module Stats
    struct Case {
        std::vector<std::string> steps;
        std::string why;
    };
    const Case cases[] = {
        {{"select frmItem", "controls frmItem txtName", "click 'Controls/Set Tab Order'"},
         "Set Tab Order numbers the selected controls in the order they were selected, from the first one's TabIndex "
         "on: select two or more"},
        {{"caret modInventory 20 5", "click 'Add-Ins/Word Complete'"},
         "the word at the caret, \"o\", is not in Word Complete's list, which Word Complete Setup shows"},
        {{"caret modInventory 20 5", "click 'Standard/Auto Declare'"}, "objItem is declared already"},
        {{"add-line modInventory 23 '    Count = 1'", "caret modInventory 23 6", "click 'Standard/Auto Declare'"},
         "the name at the caret, Count, does not begin with a type's prefix and a capital letter, as lngCount does"},
        {{"caret modInventory 1 1", "click 'Standard/Close Inactive Windows'"},
         "no code window or designer is open but the active one"},
        {{"select modInventory", "click 'Add-Ins/Add Module Header'"},
         "module headers are off: General Options, Module Headers tab, or qorvexplim settings set Options ouloi45lwefwd 1"},
        // a tool of the module selected, with none selected
        {{"click 'Add-Ins/Module Stats'"},
         "nothing was changed, shown, copied or written; nothing is selected in the Project window, where a tool of a "
         "module looks: a step before it selects one with select COMPONENT)"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--dry-run", project_};
        args.insert(args.end(), c.steps.begin(), c.steps.end());
        const Result r = Run(args);
        EXPECT_EQ(r.status, 0) << c.steps.back() << "\n" << r.err;
        const std::string said = "step " + std::to_string(c.steps.size()) + " (" + c.steps.back() + "): no tool did anything (";
        EXPECT_TRUE(Has(r.err, said + c.why)) << said + c.why << "\n" << r.err;
    }
    ASSERT_EQ(Run({"settings", "set", "Options", "ouloi45lwefwd", "1"}).status, 0);
    const Result empty = Run({"--dry-run", project_, "select modInventory", "click 'Add-Ins/Add Module Header'"});
    EXPECT_TRUE(Has(empty.err, "no tool did anything (the module header for a standard module is empty: write it on "
                               "General Options' Module Headers tab)"))
        << empty.err;
    // a button that has no command: the Dirty Project button shows a state in its face
    ASSERT_EQ(Run({"settings", "set", "Options", "328srgksjergb165", "True"}).status, 0);
    const Result face = Run({"--dry-run", project_, "click 'Standard/Dirty Project'"});
    EXPECT_TRUE(Has(face.err, "no tool did anything (nothing answers a click on \"Standard/Dirty Project\": it has no "
                              "command)"))
        << face.err;

    // add-line types a line before one of the lines, or after the last
    const Result typed = Run({"--dry-run", "--quiet", project_, "add-line modInventory 49 \"' the end\""});
    EXPECT_EQ(typed.status, 0) << typed.err;
    EXPECT_TRUE(Has(typed.out, " End Function\r\n+' the end\r\n")) << typed.out;
    const Result past = Run({project_, "add-line modInventory 50 x"});
    EXPECT_EQ(past.status, 1);
    EXPECT_TRUE(Has(past.err, "a new line of modInventory goes before one of its lines 1 to 48, or at 49 after the last; "
                              "there is no line 50"))
        << past.err;
    const Result broken = Run({project_, "add-line modInventory 1 'a\nb'"});
    EXPECT_EQ(broken.status, 2);
    EXPECT_TRUE(Has(broken.err, "the text of add-line is one line: it holds a line break")) << broken.err;
}

// Without a store named, the default one is made in ~/.config only inside a home that is there and is
// this user's: run with HOME=/nonexistent (as a service user is) or another user's HOME (sudo -E), the
// program makes no folder there and says which store to name instead.
TEST_F(PersonAndCi, TheDefaultStoreIsMadeOnlyInAHomeOfThisUsersOwn) {
    const fs::path missing = dir_ / "nonexistent", another = dir_ / "ann";
    fs::create_directories(another);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(another.c_str(), 4321, 4321), 0);
    }
    for (const fs::path& home : {missing, another}) {
        if (home == another && !root) continue;  // only root has a folder of another user's to run in
        const Result r = spawn::Run(dir_,
                                    {"env", "-u", "QORVEXPLIM_REGISTRY", "-u", "XDG_CONFIG_HOME", "-u", "XDG_STATE_HOME",
                                     hostrun::Program(), project_, "proc modInventory AddItem"},
                                    "/dev/null", dir_, {"HOME=" + home.string(), "USER=tester"});
        EXPECT_EQ(r.status, 1) << r.err;
        const std::string why = home == missing ? "the home folder '" + home.string() + "' is not there"
                                                : "the home folder '" + home.string() + "' belongs to another user (user 4321)";
        EXPECT_TRUE(Has(r.err, "The folder of the registry store " + (home / ".config" / "qorvexplim" / "registry.db").string() +
                                   " is not made: " + why +
                                   "; --registry FILE, QORVEXPLIM_REGISTRY or XDG_CONFIG_HOME names another store"))
            << r.err;
        EXPECT_FALSE(fs::exists(home / ".config"));
    }
    EXPECT_FALSE(fs::exists(missing));
}

// An item of the code window's popup that its setting hides names that setting, and menus --all lists
// the popup's items with theirs.
TEST_F(PersonAndCi, AHiddenCodeWindowItemNamesTheSettingThatShowsIt) {
    const Result r = Run({project_, "proc modInventory AddItem", "click 'Code Window/Proc. Ru-Rivaz/Misc./Auto With'"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Has(r.err, "is hidden; show it with: qorvexplim settings set Options sergseg349dfvg True")) << r.err;
    const Result all = Run({"menus", "--all", project_});
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_TRUE(Has(all.out, "Code Window\tPr&oc. Ru-Rivaz/M&isc./Au&to With\t\toff\tsergseg349dfvg\n")) << all.out;
    EXPECT_TRUE(Has(all.out, "Code Window\tPr&oc. Ru-Rivaz/&Standard Errors/&Show\t\ton\t")) << all.out;
    // shown by it, the item is clicked
    ASSERT_EQ(Run({"settings", "set", "Options", "sergseg349dfvg", "True"}).status, 0);
    EXPECT_TRUE(Has(Run({"menus", "--all", project_}).out, "M&isc./Au&to With\t\ton\tsergseg349dfvg\n"));
}

// Code that shows frmVBError, written into a project without that form, is warned of once, naming the
// add-in's file; the add-file it gives puts a copy of the form in the project, and then nothing is said.
TEST_F(PersonAndCi, CodeThatNeedsTheErrorFormIsWarnedOfAndAddFileAddsIt) {
    const Result r = Run({project_, "proc modInventory AddItem", kShow, "proc modInventory StockValue", kShow});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string warning = "warning: modInventory now uses the form frmVBError, which the project Inventory does not have";
    EXPECT_TRUE(Has(r.err, warning)) << r.err;
    EXPECT_TRUE(Has(r.err, "the add-in's file \"Show Form/frmVBError.frm\"")) << r.err;
    EXPECT_EQ(r.err.find(warning), r.err.rfind(warning)) << r.err;

    // the add-file the warning gives copies the add-in's form into the project's folder, at the save (a
    // dry run shows the copy as a new file and writes nothing), and the project lists the copy
    std::smatch given;
    ASSERT_TRUE(std::regex_search(r.err, given, std::regex("(add-file '[^']+') puts a copy in the project's folder")))
        << r.err;
    const fs::path form = fs::path(QP_BINARY_DIR) / "src" / "addin" / "Show Form" / "frmVBError.frm";
    const Result dry = Run({"--dry-run", project_, given[1].str()});
    ASSERT_EQ(dry.status, 0) << dry.err;
    EXPECT_TRUE(Has(dry.out, "+++ b/frmVBError.frm\n@@ -0,0 +1,")) << dry.out;
    EXPECT_TRUE(Has(dry.out, "+Form=frmVBError.frm\r\n")) << dry.out;
    EXPECT_FALSE(fs::exists(dir_ / "Inventory" / "frmVBError.frm"));
    const Result added = Run({project_, given[1].str(), "proc modInventory ItemCount", kShow});
    ASSERT_EQ(added.status, 0) << added.err;
    EXPECT_TRUE(Has(added.err, "add-file: the add-in's file Show Form/frmVBError.frm is the project's as a copy, ")) << added.err;
    EXPECT_FALSE(Has(added.err, "warning:")) << added.err;
    EXPECT_TRUE(Has(File("Inventory.vbp"), "\r\nForm=frmVBError.frm\r\n")) << File("Inventory.vbp");
    EXPECT_EQ(File("frmVBError.frm"), Read(form));
    // once the project has it, the same add-file says so; another project's copy in the way is not replaced
    const Result again = Run({project_, given[1].str()});
    EXPECT_EQ(again.status, 1);
    EXPECT_TRUE(Has(again.err, "the project Inventory has its copy ")) << again.err;
    std::ofstream(dir_ / "Inventory" / "Other.vbp", std::ios::binary) << "Type=Exe\r\nModule=modInventory; modInventory.bas\r\n";
    const Result inTheWay = hostrun::RunIn(dir_, store_, {(dir_ / "Inventory" / "Other.vbp").string(), given[1].str()});
    EXPECT_EQ(inTheWay.status, 1);
    EXPECT_TRUE(Has(inTheWay.err, "the project's folder has a frmVBError.frm of its own already: add-file that one")) << inTheWay.err;
    EXPECT_EQ(Run({project_, "add-file " + (dir_ / "none.frm").string()}).status, 1);
}

// add-file adds a file to the active project, as the IDE's Add File does, and the save names it in the
// project file; a file that is not there is refused.
TEST_F(PersonAndCi, AddFileAddsAFileToTheProject) {
    fs::copy(fs::path(QP_BINARY_DIR) / "src" / "addin" / "Show Form" / "frmVBError.frm", dir_ / "Inventory");
    const Result added = Run({project_, "add-file " + (dir_ / "Inventory" / "frmVBError.frm").string()});
    ASSERT_EQ(added.status, 0) << added.err;
    EXPECT_TRUE(Has(File("Inventory.vbp"), "\r\nForm=frmVBError.frm\r\n")) << File("Inventory.vbp");
    const std::string project = File("Inventory.vbp");
    const Result none = Run({project_, "add-file " + (dir_ / "none.frm").string()});
    EXPECT_EQ(none.status, 1);
    EXPECT_TRUE(Has(none.err, "there is no file \"" + (dir_ / "none.frm").string() + "\" to add")) << none.err;
    EXPECT_EQ(File("Inventory.vbp"), project);
}

// The steps of a CI job, from a here-document or a pipe, and an exit status that says whether a file
// would change; quiet, nothing but what went wrong. A step there is named by its line.
TEST_F(PersonAndCi, ScriptFromStandardInputAndTheExitCodeOfADryRun) {
    std::ofstream(dir_ / "steps") << "proc modInventory AddItem\n" << kShow << "\n";
    const Result changed = Run({"--quiet", "--dry-run", "--exit-code", "--script", "-", project_}, dir_ / "steps");
    EXPECT_EQ(changed.status, 1) << changed.err;
    EXPECT_TRUE(Has(changed.out, "+On Error GoTo errHandler")) << changed.out;
    EXPECT_FALSE(Has(changed.err, "file(s) would change")) << changed.err;
    // without --exit-code the same dry run succeeds
    EXPECT_EQ(Run({"--dry-run", "--script", "-", project_}, dir_ / "steps").status, 0);
    // once saved, the same check finds nothing to change
    const Result saved = Run({"--quiet", "--script", "-", project_}, dir_ / "steps");
    ASSERT_EQ(saved.status, 0) << saved.err;
    EXPECT_FALSE(Has(saved.err, "saved ")) << saved.err;
    const Result clean = Run({"--quiet", "--dry-run", "--exit-code", "--script", "-", project_}, dir_ / "steps");
    EXPECT_EQ(clean.status, 0) << clean.err;
    EXPECT_EQ(clean.out, "");
    // without --dry-run there is no patch to judge
    EXPECT_EQ(Run({"--exit-code", project_}).status, 2);
    std::ofstream(dir_ / "misspelt") << "proc modInventory AddItem\n# a comment\njump\n";
    const Result misspelt = Run({"--script", "-", project_}, dir_ / "misspelt");
    EXPECT_EQ(misspelt.status, 2);
    EXPECT_TRUE(Has(misspelt.err, "qorvexplim: standard input:3 (jump): \"jump\" is not a step")) << misspelt.err;
}

// Under --exit-code a CI job tells the outcomes apart: 1 only when a file would change, another status
// for a step that failed and for a project (or script) that cannot be opened; without it every failure is 1.
TEST_F(PersonAndCi, TheExitCodeTellsAChangeFromAFailureAndFromAProjectNotOpened) {
    std::ofstream(dir_ / "Inventory" / "modBroken.frm") << "VERSION 5.00\nBegin VB.Form frmBroken\n";
    std::ofstream(dir_ / "malformed.vbp") << "Type=Exe\r\nForm=Inventory\\modBroken.frm\r\n";
    const std::string missing = (dir_ / "moved" / "Inventory.vbp").string(), malformed = (dir_ / "malformed.vbp").string();
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int withExitCode, without;
    };
    const std::vector<std::string> check = {"--quiet", "--dry-run"};
    const Case cases[] = {
        {"a file would change", {project_, "proc modInventory AddItem", kShow}, 1, 0},
        {"nothing would change", {project_, "select modInventory"}, 0, 0},
        {"a step refers to no control", {project_, "click 'Add-Ins/No Such Tool'"}, 3, 1},
        {"a tool refuses the command", {project_, kShow}, 3, 1},
        {"the project is not there", {missing, "select modInventory"}, 4, 1},
        {"the project cannot be read", {malformed, "select modInventory"}, 4, 1},
        {"the script is not there", {"--script", (dir_ / "none.steps").string(), project_}, 4, 1},
        {"bad usage", {"--frmat=grep", project_}, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> with = check, without = check;
        with.push_back("--exit-code");
        with.insert(with.end(), c.args.begin(), c.args.end());
        without.insert(without.end(), c.args.begin(), c.args.end());
        const Result a = Run(with), b = Run(without);
        EXPECT_EQ(a.status, c.withExitCode) << a.err;
        EXPECT_EQ(b.status, c.without) << b.err;
    }
    // the statuses are documented where a CI job's author looks
    const Result help = Run({"--help"});
    EXPECT_TRUE(Has(help.out, "standards; 2 bad usage; 3 a step or the run failed; 4 a project")) << help.out;
}

// Quiet under --dry-run, standard output is the patch alone, even when a step fails: what the failing
// step showed goes to standard error.
TEST_F(PersonAndCi, QuietDryRunPrintsOnlyThePatchOnStandardOutput) {
    const Result r = Run({"--quiet", "--dry-run", project_, "proc modInventory AddItem", kShow,
                          "click 'Add-Ins/General Options'", "press cmdNope"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(Has(r.err, "window frmGeneralOptions \"General Options\"")) << r.err;
}

// A patch made where git apply would refuse it (a repository whose attributes convert the VB6 files on
// checkout) says so, and names the ways that work; elsewhere it says nothing of the kind.
TEST_F(PersonAndCi, ADryRunInARepositoryThatConvertsTheFilesSaysHowToApplyThePatch) {
    const auto dryRun = [&] { return Run({"--dry-run", project_, "proc modInventory AddItem", kShow}); };
    ASSERT_EQ(spawn::Run(dir_, {"git", "init", "-q", (dir_ / "Inventory").string()}).status, 0);
    EXPECT_FALSE(Has(dryRun().err, "working-tree-encoding"));
    std::ofstream(dir_ / "Inventory" / ".gitattributes") << "*.frm text\n*.bas working-tree-encoding=windows-1252 eol=crlf\n";
    const Result r = dryRun();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Has(r.err, "whose attributes convert these files (working-tree-encoding): git apply there refuses the "
                           "patch; apply it with patch -p1 in ")) << r.err;
    EXPECT_TRUE(Has(r.err, "or with git apply run outside the repository")) << r.err;
}

// Each row of a report names its file as the person can open it from where they stand, and the line that
// holds what the row is about, as an editor counts lines: run from the folder above the project (a
// repository's root), every --format=grep row's FILE:LINE opens, and the line holds the hit, the call, or
// the Dim of the variable. A member outside the project's folder is named from there too, and a CR alone
// in a module (a line end to the IDE, none to an editor) does not shift the lines below it.
TEST_F(PersonAndCi, AReportRowNamesTheFileAndTheLineThatHoldsWhatItIsAbout) {
    fs::create_directories(dir_ / "Shared");
    std::ofstream(dir_ / "Shared" / "modUtil.bas", std::ios::binary)
        << "Attribute VB_Name = \"modUtil\"\r\nOption Explicit\r\n\r\n"
           "Public Function Twice(ByVal lngValue As Long) As Long\r\n"
           "    ' doubles\r    ' the value\r\n"
           "    Dim strUnused As String\r\n    Dim x As Long\r\n    x = lngValue * 2\r\n    Twice = x\r\n"
           "End Function\r\n";
    std::string vbp = File("Inventory.vbp");
    vbp.insert(vbp.find("Class=clsItem"), "Module=modUtil; ..\\Shared\\modUtil.bas\r\n");
    std::ofstream(dir_ / "Inventory" / "Inventory.vbp", std::ios::binary) << vbp;
    const std::vector<std::string> search = {"caret modInventory 1 1", "click 'Standard/Search'", "set txtFind Quantity",
                                             "uncheck chkPattern", "choose cboScope Project", "press cmdSearch"};
    const std::vector<std::string> callers = {"proc modInventory AddItem", "click 'Code Window/List My Callers'"};
    const std::vector<std::string> reports = {"click 'Add-Ins/Code Maintenance'", "choose cboType Project",
                                              "uncheck lvwOptions 'Indent Code'", "uncheck lvwOptions Comments",
                                              "check lvwOptions 'Report on Unused Variables'",
                                              "check lvwOptions 'Report on Variable Prefixes'", "press cmdOK"};
    const std::string project = "Inventory/Inventory.vbp";
    struct Case {
        std::string format;
        std::vector<std::string> steps;
        std::vector<std::string> rows;
        std::string name;  // what each row's line holds ("" for the row's second word, a variable's name)
    };
    const Case cases[] = {
        {"-q", search, {"Inventory\tclsItem\tQuantity\tInventory/clsItem.cls\t39\t    Quantity = mlngQuantity"}, "Quantity"},
        {"--format=grep", search, {"Inventory/clsItem.cls:39:     Quantity = mlngQuantity\n",
                                   "Inventory/modInventory.bas:20:     objItem.Quantity = lngQuantity\n"}, "Quantity"},
        {"-q", callers, {"Inventory\tfrmMain\tForm_Load\tInventory/frmMain.frm\t88\n"}, "AddItem"},
        {"--format=grep", callers, {"Inventory/frmMain.frm:88: Form_Load\n", "Inventory/frmItem.frm:100: cmdOK_Click\n"},
         "AddItem"},
        {"--format=grep", reports, {"Shared/modUtil.bas:6: Twice strUnused String\n", "Shared/modUtil.bas:7: Twice x lng Long\n"},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format + " " + c.steps.back());
        std::vector<std::string> args = {"--registry", store_.string(), c.format, project};
        args.insert(args.end(), c.steps.begin(), c.steps.end());
        args.insert(args.begin(), hostrun::Program());
        const Result r = hostrun::Spawn(dir_, args, "/dev/null", dir_);
        ASSERT_EQ(r.status, 0) << r.err;
        for (const auto& row : c.rows) EXPECT_TRUE(Has(r.out, row)) << row << "\n" << r.out;
        if (c.format != "--format=grep") continue;
        // every row opens where it says, as an editor's list of places opens it
        const std::regex place(R"(^([^:]+):([0-9]+): (.*)$)");
        std::size_t rows = 0;
        for (std::size_t at = 0, end; (end = r.out.find('\n', at)) != std::string::npos; at = end + 1) {
            const std::string line = r.out.substr(at, end - at);
            if (line.rfind("# ", 0) == 0) continue;  // the caption over each of two reports
            std::smatch m;
            ASSERT_TRUE(std::regex_match(line, m, place)) << r.out;
            ++rows;
            const fs::path file = dir_ / m[1].str();
            ASSERT_TRUE(fs::is_regular_file(file)) << line;
            std::ifstream in(file, std::ios::binary);
            std::string text;
            for (long n = std::stol(m[2].str()); n > 0 && std::getline(in, text);) --n;
            std::string name = c.name;
            if (name.empty()) {
                std::istringstream words(m[3].str());
                words >> name >> name;
                EXPECT_TRUE(Has(text, "Dim ")) << line << " opens " << text;
            }
            EXPECT_TRUE(Has(text, name)) << line << " opens " << text;
        }
        EXPECT_GE(rows, c.rows.size()) << r.out;
    }
    EXPECT_EQ(Run({"--format=html", project_}).status, 2);
}

// The Standards Monitor's report as rows: tab-separated with the form's file and the line (-q), as FILE:LINE
// places that open at the line that sets the property or, for a name, at the control's Begin line
// (--format=grep), and under --exit-code a status of 1 while controls break the standards.
TEST_F(PersonAndCi, TheStandardsMonitorsDeviationsAreRowsAndACheckThatFindsThemExitsWithOne) {
    const auto store = [&](const std::string& reg) {
        std::ofstream(dir_ / "standards.reg", std::ios::binary)
            << "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\QorvexPlim\\Starxcn\\Inventory\\"
            << reg;
        ASSERT_EQ(Run({"settings", "import", (dir_ / "standards.reg").string()}).status, 0);
    };
    store("TextBox]\r\n\"Name\"=\"edt\"\r\n");
    store("CommandButton]\r\n\"Caption\"=\"&OK\"\r\n");
    const std::vector<std::string> report = {"select frmItem", "click 'Add-Ins/Standards Monitor'", "press cmdReport"};
    const auto run = [&](std::vector<std::string> options) {
        options.insert(options.begin(), hostrun::Program());
        options.insert(options.begin() + 1, {"--registry", store_.string()});
        options.push_back("Inventory/Inventory.vbp");
        options.insert(options.end(), report.begin(), report.end());
        return hostrun::Spawn(dir_, options, "/dev/null", dir_);
    };
    const Result table = run({"-q"});
    ASSERT_EQ(table.status, 0) << table.err;
    EXPECT_TRUE(Has(table.out, "Form Name\tControl Type\tControl Name\tProperty\tStandards Value\tProperty Value\tFile\tLine\n"))
        << table.out;
    EXPECT_TRUE(Has(table.out, "frmItem\tTextBox\ttxtQuantity(1)\tName\tedt\ttxtQuantity\tInventory/frmItem.frm\t32\n"))
        << table.out;
    const Result grep = run({"--format=grep"});
    ASSERT_EQ(grep.status, 0) << grep.err;
    EXPECT_EQ(grep.out, "Inventory/frmItem.frm:16: TextBox txtName Name edt txtName\n"
                        "Inventory/frmItem.frm:23: TextBox txtQuantity(0) Name edt txtQuantity\n"
                        "Inventory/frmItem.frm:32: TextBox txtQuantity(1) Name edt txtQuantity\n"
                        "Inventory/frmItem.frm:42: CommandButton cmdOK Caption &OK OK\n"
                        "Inventory/frmItem.frm:52: CommandButton cmdCancel Caption &OK Cancel\n");
    const Result found = run({"--quiet", "--dry-run", "--exit-code"});
    EXPECT_EQ(found.status, 1) << found.err;
    EXPECT_EQ(found.out, "");
    // standards the form keeps: nothing found
    store("TextBox]\r\n\"Name\"=\"txt\"\r\n");
    store("CommandButton]\r\n\"Caption\"=-\r\n");
    const Result clean = run({"--quiet", "--dry-run", "--exit-code"});
    EXPECT_EQ(clean.status, 0) << clean.err;
}

}  // namespace
