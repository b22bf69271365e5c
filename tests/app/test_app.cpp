// End-to-end tests of the host program: each runs the built qorvexplim on a temporary copy of the example
// project with a store file of its own.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The outcome of one run of the program. The status keeps -1 when the process did not exit
// normally; out and err hold the captured bytes unchanged, so tests can check for CR and for code
// page bytes.
struct Result {
    int status = -1;
    std::string out, err;
};

// Reads in binary, so CR LF pairs and bytes above 127 come back as they are on disk. A file that
// cannot be opened reads as "", the same as an empty one.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces what the file held, without translating line ends. The stream is closed when the
// function returns, so a program started next reads the whole text.
void Write(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Makes one word for a POSIX shell. Inside single quotes only the quote itself is special, so it
// is written as close, escaped quote, reopen: it's becomes 'it'\''s'. An empty argument becomes ''
// and so still reaches the program as an argument.
std::string Quote(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Gives a test its own folder with a project copy and a store path. Runs within one test share the
// store, so what one run writes there the next one finds; nothing carries over to another test.
class HostProgram : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time apart, and the test's name
        // separates the tests within one process.
        dir_ = fs::temp_directory_path() / ("qp_app_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short can leave a folder of the same name behind; copying onto its
        // files would fail, and an old store would no longer be a fresh one.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Without the recursive option this copies the files directly in the folder and leaves out
        // subfolders, which fits the flat listing in Snapshot.
        fs::copy(fs::path(QP_EXAMPLES_DIR) / "Inventory", dir_ / "Inventory");
        project_ = (dir_ / "Inventory" / "Inventory.vbp").string();
        // Only the path is set here. No store file exists until the program creates one, so a
        // test's first run starts on a fresh store.
        store_ = (dir_ / "registry.db").string();
    }
    // GoogleTest calls this after a failed ASSERT too. The derived fixtures put their copies below
    // the same folder, so they need no clean-up of their own.
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the program with a store file of this test (first, unless `withStore` is false).
    Result Run(const std::vector<std::string>& args, bool withStore = true) {
        // Builds one shell command line, so the path and each argument must go through Quote:
        // captions contain blanks, ampersands and quotes that the shell would otherwise interpret.
        std::string command = Quote(std::string(QP_BINARY_DIR) + "/src/app/qorvexplim");
        // The option goes before the test's own arguments. A test that names another store passes
        // withStore as false and gives --registry itself.
        if (withStore) command += " --registry " + Quote(store_);
        for (const auto& a : args) command += " " + Quote(a);
        const fs::path out = dir_ / "stdout", err = dir_ / "stderr";
        // Input from /dev/null means that a program reading standard input gets end of file
        // instead of waiting. Both output files are truncated at the start of each run, so their
        // text is copied into the Result before returning.
        command += " </dev/null >" + Quote(out.string()) + " 2>" + Quote(err.string());
        const int raw = std::system(command.c_str());
        Result r;
        // std::system answers a wait status, not an exit code. An end by a signal, or a failure of
        // std::system itself, gives -1, while a program the shell cannot find gives the shell's
        // 127.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = Read(out);
        r.err = Read(err);
        return r;
    }

    // Every file of the project copy, for "changes no file".
    std::vector<std::pair<std::string, std::string>> Snapshot() const {
        // Pairs of file name and contents. A directory is listed in no particular order, so the
        // list is sorted to let two snapshots be compared as a whole or index by index.
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& e : fs::directory_iterator(dir_ / "Inventory")) files.emplace_back(e.path().filename(), Read(e.path()));
        std::sort(files.begin(), files.end());
        return files;
    }

    std::string Module() const { return Read(dir_ / "Inventory" / "modInventory.bas"); }

    fs::path dir_;
    std::string project_, store_;
};

// The first line is a script comment, so the script has two steps. The click path carries the
// captions' ampersands and '/' separators; the dry-run test reaches the same command without
// ampersands and with '|'.
const char* kShowErrorScript =
    "# standard error handler on AddItem\n"
    "proc modInventory AddItem\n"
    "click \"Code Window/Pr&oc. Ru-Rivaz/&Standard Errors/&Show\"\n";

// Covers the whole route from a script file to the saved module: the handler code must be in the
// file on disk, and the other files of the project must keep their bytes.
TEST_F(HostProgram, ScriptClicksACodeCommandAndSavesTheChangedFileOnly) {
    Write(dir_ / "steps.txt", kShowErrorScript);
    const auto before = Snapshot();
    const Result r = Run({"--script", (dir_ / "steps.txt").string(), project_});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string module = Module();
    // The match runs from the end of the procedure's header over the CR LF line ends to the
    // inserted line, so it checks the position of the new code as well as its text.
    EXPECT_NE(module.find("Public Function AddItem(ByVal strName As String, ByVal lngQuantity As Long, ByVal curPrice "
                          "As Currency) As clsItem\r\n\r\nOn Error GoTo errHandler\r\n"),
              std::string::npos)
        << module;
    EXPECT_NE(module.find("Err.Source & "), std::string::npos);
    const auto after = Snapshot();
    // The loop below pairs files by index, which needs lists of equal length; hence ASSERT, which
    // stops the test here, rather than EXPECT.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (after[i].first == "modInventory.bas") {
            EXPECT_NE(after[i].second, before[i].second);
        } else {
            EXPECT_EQ(after[i].second, before[i].second) << after[i].first << " changed";
        }
    }
    EXPECT_NE(r.err.find("saved " + (dir_ / "Inventory" / "modInventory.bas").string()), std::string::npos) << r.err;
}

// The same command as in the script test, given as arguments. The change must show up as a unified
// diff on standard output while the project's files stay equal to the snapshot.
TEST_F(HostProgram, DryRunPrintsTheDiffAndLeavesTheFilesAlone) {
    const auto before = Snapshot();
    const Result r = Run({"--dry-run", project_, "proc modInventory AddItem",
                          "click 'Code Window|Proc. Ru-Rivaz|Standard Errors|Show'"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Snapshot(), before);
    EXPECT_NE(r.out.find("--- a/"), std::string::npos) << r.out;
    // The file name directly followed by the line end and the "+++" line ties the name to the
    // diff's header, so a mention of the module elsewhere in the output does not satisfy the
    // check.
    EXPECT_NE(r.out.find("modInventory.bas\n+++ b/"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n+On Error GoTo errHandler\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n@@ -"), std::string::npos);
    EXPECT_EQ(r.out.find('\r'), std::string::npos) << "diff lines carry no CR";
}

TEST_F(HostProgram, MenusOnAFreshStoreListTheDefaultAddInsItemsInOrder) {
    const Result r = Run({"menus", project_});
    ASSERT_EQ(r.status, 0) << r.err;
    // rfind with position 0 can match only at the start of the text, so this checks that the
    // output begins with the column headings.
    EXPECT_EQ(r.out.rfind("BAR\tPATH\tTOOLTIP\tGROUP\tVISIBLE\tENABLED\n", 0), 0u);
    std::vector<std::string> addIns;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        const std::string prefix = "Menu Bar\t&Add-Ins/";
        // Takes the PATH column without the menu's own caption, up to the next tab: the row "Menu
        // Bar, tab, &Add-Ins/S&QL Formatter, tab, ..." gives "S&QL Formatter".
        if (line.rfind(prefix, 0) == 0) addIns.push_back(line.substr(prefix.size(), line.find('\t', prefix.size()) - prefix.size()));
    }
    // Captions as the menu holds them, with ampersands, in menu order. The vectors are compared
    // element by element, so a moved item fails just as a missing one does.
    const std::vector<std::string> expected = {
        "&Procedure Builder", "P&roperty Builder", "A&uto Coder",       "Cod&e Maintenance",   "&word Complete",
        "Word C&omplete Setup", "S&QL Formatter", "D&B Data Scripter", "&Template Coder",     "Standards &Monitor",
        "Strings Writer",     "&Control Coder",   "Control Defaulter", "&General Options",   "Auto Documentor",
        "&Hot Key Setup"};
    EXPECT_EQ(addIns, expected) << r.out;
    // A control appears once, under the path it is reached by.
    EXPECT_NE(r.out.find("Code Window\tPr&oc. Ru-Rivaz/&Standard Errors/&Show\t"), std::string::npos);
    // The line end before the name anchors it to the start of a row: no row may list Add-Ins as a
    // bar of its own, because its items are already listed below Menu Bar.
    EXPECT_EQ(r.out.find("\nAdd-Ins\t"), std::string::npos);
}

TEST_F(HostProgram, SettingsExportThenImportIntoAnEmptyStoreReproducesIt) {
    // The reset writes the default options, so the export has the Options section that is looked
    // for below, besides the one value set by hand.
    ASSERT_EQ(Run({"settings", "reset"}).status, 0);
    // The value combines a non-ASCII letter with quotes and a backslash, which have to be escaped
    // in a .reg file; it must survive both the export and the import.
    ASSERT_EQ(Run({"settings", "set", "Custom", "Name", "Caf\xc3\xa9 \"quoted\" \\ back"}).status, 0);
    const Result exported = Run({"settings", "export", (dir_ / "one.reg").string()});
    ASSERT_EQ(exported.status, 0) << exported.err;
    const std::string text = Read(dir_ / "one.reg");
    ASSERT_EQ(text.rfind("REGEDIT4", 0), 0u);
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\QorvexPlim\\Options]"),
              std::string::npos);

    const std::string other = (dir_ / "other.db").string();
    // The second store is named in the arguments, so Run must not add this test's own store as
    // well.
    ASSERT_EQ(Run({"--registry", other, "settings", "import", (dir_ / "one.reg").string()}, false).status, 0);
    const Result again = Run({"--registry", other, "settings", "export"}, false);
    ASSERT_EQ(again.status, 0);
    // The first export went to a file and this one goes to standard output, so equality also shows
    // that both ways write the same bytes, in the same order of sections and values.
    EXPECT_EQ(again.out, text);
    const Result value = Run({"--registry", other, "settings", "get", "Custom", "Name"}, false);
    EXPECT_EQ(value.out, "Caf\xc3\xa9 \"quoted\" \\ back\n");
}

// Every call is a process of its own, so the values pass from one to the next through the store
// file. A missing value exits with 1, an unknown subcommand with 2.
TEST_F(HostProgram, SettingsGetSetDeleteAndList) {
    ASSERT_EQ(Run({"settings", "set", "Sec", "A", "1"}).status, 0);
    ASSERT_EQ(Run({"settings", "set", "Sec", "B", "two words"}).status, 0);
    EXPECT_EQ(Run({"settings", "list", "Sec"}).out, "[Sec]\nA=1\nB=two words\n");
    EXPECT_EQ(Run({"settings", "get", "Sec", "B"}).out, "two words\n");
    ASSERT_EQ(Run({"settings", "delete", "Sec", "A"}).status, 0);
    const Result missing = Run({"settings", "get", "Sec", "A"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("no value \"A\" in section \"Sec\""), std::string::npos) << missing.err;
    EXPECT_EQ(Run({"settings", "frobnicate"}).status, 2);
}

TEST_F(HostProgram, SettingsImportRefusesKeysOutsideTheSettingsRoot) {
    // The key belongs to the same registry hive as the settings but lies outside their root, so
    // the import has to compare the path below the hive too.
    Write(dir_ / "evil.reg",
          "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Microsoft\\Visual Basic\\6.0\\Addins\\Other.Connect]\r\n"
          "\"LoadBehavior\"=dword:00000001\r\n");
    const Result r = Run({"settings", "import", (dir_ / "evil.reg").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("is not below the settings root"), std::string::npos) << r.err;
}

// Two ways of writing a key line that a plain search for '[' at the start of a line would miss.
// Both must be refused, and the export afterwards must equal the one taken before.
TEST_F(HostProgram, SettingsImportRefusesKeysTheImporterWouldResolveOutsideTheRoot) {
    ASSERT_EQ(Run({"settings", "reset"}).status, 0);
    const Result before = Run({"settings", "export"});
    // A key line after a blank, and a UTF-16 file as the platform's registry editor saves it.
    const std::string evil = "[HKEY_CLASSES_ROOT\\QorvexPlim.Connect\\CLSID]\r\n@=\"{00000000-0000-0000-0000-000000000000}\"\r\n";
    // FF FE is the byte order mark of little-endian UTF-16. The loop then adds a zero byte after
    // each character, which is valid UTF-16 only because this text is all ASCII.
    std::string utf16 = "\xFF\xFE";
    for (char c : "Windows Registry Editor Version 5.00\r\n\r\n" + evil) utf16 += std::string{c, '\0'};
    // The text ends in a blank before the key is appended, so the opening bracket is not the first
    // character of its line.
    Write(dir_ / "blank.reg", "REGEDIT4\r\n\r\n " + evil);
    Write(dir_ / "utf16.reg", utf16);
    for (const char* file : {"blank.reg", "utf16.reg"}) {
        const Result r = Run({"settings", "import", (dir_ / file).string()});
        EXPECT_EQ(r.status, 1) << file;
        EXPECT_NE(r.err.find("is not below the settings root"), std::string::npos) << file << ": " << r.err;
    }
    EXPECT_EQ(Run({"settings", "export"}).out, before.out);
}

TEST_F(HostProgram, SettingsExportThatCannotWriteLeavesNothingBehind) {
    // A folder takes the name of the output file, so writing there fails whatever rights the user
    // running the tests has.
    fs::create_directories(dir_ / "out.reg");
    const Result r = Run({"settings", "export", (dir_ / "out.reg").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("out.reg' (it is not a file)"), std::string::npos) << r.err;
    for (const auto& e : fs::directory_iterator(dir_)) {
        // The dot after the name matters: the folder out.reg itself does not match, but a leftover
        // such as out.reg.tmp beside it would.
        EXPECT_EQ(e.path().string().find("out.reg."), std::string::npos) << e.path();
    }
}

// The group whose two projects share a module, with a class that has a default variable.
class SharedGroup : public HostProgram {
protected:
    void SetUp() override {
        // The base has to run first: it empties and creates dir_, and would delete a copy made
        // before it.
        HostProgram::SetUp();
        fs::copy(fs::path(QP_FIXTURES_DIR) / "vb6" / "shared", dir_ / "shared", fs::copy_options::recursive);
        group_ = (dir_ / "shared" / "Group.vbg").string();
    }
    // Full paths serve as names because the group spreads its files over subfolders, where two
    // files may share a name.
    std::vector<std::pair<std::string, std::string>> Files() const {
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& e : fs::recursive_directory_iterator(dir_ / "shared"))
            if (e.is_regular_file()) files.emplace_back(e.path().string(), Read(e.path()));
        std::sort(files.begin(), files.end());
        return files;
    }
    std::string group_;
};

// Ends inside an open single quote. Each test appends the item's caption and the closing quote,
// which makes a complete click step.
const std::string kComments = "click 'Code Window/Pr&oc. Ru-Rivaz/&Comments/";

// The selection step is repeated before the second click so that both commands get the same range.
// The files must then match byte for byte, including lines of the class file that the code window
// does not show.
TEST_F(SharedGroup, CommentThenUncommentBlockGivesTheClassBackWithItsDefaultMember) {
    const auto before = Files();
    const Result r = Run({group_, "selection App.CDefault 3 1 4 1", kComments + "&Comment Block'",
                          "selection App.CDefault 3 1 4 1", kComments + "U&ncomment Block'"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Files(), before);
}

TEST_F(SharedGroup, CommentBlockOnTheLastLineAddsNoLineEnd) {
    const Result r = Run({group_, "selection App.modBlank 1 1 1 1", kComments + "&Comment Block'"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The file begins with an empty line and its last line has no line end. The expected text
    // differs from such a file only by the apostrophe, so a CR LF added at the end would fail
    // here.
    EXPECT_EQ(Read(dir_ / "shared" / "App" / "modBlank.bas"), "\r\nAttribute VB_Name = \"modBlank\"\r\n'Option Explicit");
}

TEST_F(SharedGroup, ASharedModuleChangedDifferentlyInTwoProjectsIsNotSaved) {
    const auto before = Files();
    // The two projects change the same module at different lines, 1 and 4, so the session ends
    // with two versions of one file on disk. The run must fail and write neither.
    const Result r = Run({group_, "selection App.modCommon 1 1 1 1", kComments + "&Comment Block'",
                          "selection Tools.modCommon 4 1 4 1", kComments + "&Comment Block'"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("is shared by App.modCommon and Tools.modCommon, which were changed differently; nothing was "
                         "saved"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(Files(), before);
}

// Exit status 2 stands for a wrong command line or a badly formed step, 1 for a well-formed
// request that fails when it is carried out. Each case also checks that the project is untouched.
TEST_F(HostProgram, FailuresExitWithAClearMessageAndChangeNoFile) {
    const auto before = Snapshot();
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    // Run puts a valid --registry first, so in the last case the option comes twice, and the empty
    // one must still be refused. Step numbers in the messages start at 1 and do not count the
    // project argument.
    const std::vector<Case> cases = {
        {{}, 2, "usage: qorvexplim"},
        {{"--frobnicate", project_}, 2, "unknown option --frobnicate"},
        {{project_, "caret modInventory x 1"}, 2, "step 1 (caret modInventory x 1): expected caret COMPONENT LINE COLUMN"},
        {{project_, "jump now"}, 2, "expected one of the verbs"},
        {{project_, "click \"Add-Ins"}, 2, "is not closed"},
        {{(dir_ / "Inventory" / "Missing.vbp").string()}, 1, "Missing.vbp\" does not exist"},
        {{project_, "proc modInventory AddItem", "click \"Code Window/No Such/Item\""}, 1,
         "step 2 (click \"Code Window/No Such/Item\"): expected a command bar control at the caption path"},
        {{project_, "select modNothing"}, 1, "expected no component \"modNothing\""},
        {{project_, "press cmdOK"}, 1, "expected an open dialog"},
        {{"--registry", "", project_}, 2, "--registry needs a FILE (an empty path is none)"},
    };
    for (const auto& c : cases) {
        const Result r = Run(c.args);
        EXPECT_EQ(r.status, c.status) << c.message << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(Snapshot(), before) << c.message;
    }
}

TEST_F(HostProgram, DialogsAndMessageBoxesArePrintedAndAnsweredFromTheSteps) {
    const std::vector<std::string> open = {project_, "click 'Add-Ins/General Options'", "press cmdRestore"};
    // Appends steps to the common opening. The click is step 1 and the press that raises the box
    // is step 2, so the first appended step is number 3, as the messages below expect. The
    // --answers option goes in front of the project.
    auto with = [&](std::vector<std::string> more, bool strict = false) {
        std::vector<std::string> args = open;
        if (strict) args.insert(args.begin(), "--answers");
        args.insert(args.end(), more.begin(), more.end());
        return Run(args);
    };
    const Result answered = with({"answer No", "press cmdCancel"});
    ASSERT_EQ(answered.status, 0) << answered.err;
    EXPECT_NE(answered.out.find("window frmGeneralOptions \"General Options\"\n  Form frmGeneralOptions"), std::string::npos);
    EXPECT_NE(answered.out.find("    CommandButton cmdCancel "), std::string::npos) << answered.out;
    EXPECT_NE(answered.out.find("message box \"QorvexPlim\"\n  This will restore the default prefixes and types, are "
                                "you sure?\n  [Yes] [No]\n> No\n"),
              std::string::npos)
        << answered.out;

    // With no answer step after the press, the box takes its default button, the output says so,
    // and the run still succeeds.
    const Result defaulted = with({"press cmdCancel"});
    EXPECT_EQ(defaulted.status, 0);
    EXPECT_NE(defaulted.out.find("(no answer: takes the default button Yes)"), std::string::npos);

    // The same steps with --answers must fail, and the message names step 2, the press that
    // brought up the box, not the step after it.
    const Result strict = with({"press cmdCancel"}, true);
    EXPECT_EQ(strict.status, 1);
    EXPECT_NE(strict.err.find("step 2 (press cmdRestore): a message box came without an answer (--answers)"),
              std::string::npos)
        << strict.err;

    const Result wrong = with({"answer Retry"});
    EXPECT_EQ(wrong.status, 1);
    EXPECT_NE(wrong.err.find("step 3 (answer Retry): the message box has no button \"Retry\"; it offers [Yes] [No]"),
              std::string::npos)
        << wrong.err;

    const Result missing = Run({project_, "click 'Add-Ins/General Options'", "press cmdNope"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("step 2 (press cmdNope): the dialog frmGeneralOptions has no control \"cmdNope\""),
              std::string::npos)
        << missing.err;
}

TEST_F(HostProgram, SqlFormatterShowsTheCodeAndPutsItOnTheClipboard) {
    const auto before = Snapshot();
    const std::string statement =
        "SELECT CustomerID, CompanyName, ContactName, Phone FROM Customers WHERE Country = 'UK' ORDER BY CompanyName";
    // The statement contains single quotes, so the step wraps it in double quotes. Quote then
    // escapes those single quotes once more for the shell.
    const Result r = Run({project_, "click 'Add-Ins/SQL Formatter'", "set txtOldString \"" + statement + "\"",
                          "press cmdFormat", "clipboard"});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    const std::vector<std::string> lines = {"Dim strSql As String ", "",
                                            "strSql = \"SELECT CustomerID, CompanyName, ContactName, \" _",
                                            "       & \"Phone FROM Customers WHERE Country = 'UK' ORDER \" _",
                                            "       & \"BY CompanyName\""};
    // The window after the press, its output box as its rendering shows it, then the clipboard's text.
    std::string rendered, clipboard = "clipboard\n";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The window's rendering shows the text box on one line, with quotes as \" and line ends
        // as a visible \r\n. The clipboard step prints the same text unescaped, each line indented
        // by two blanks.
        for (char c : lines[i]) rendered += c == '"' ? std::string("\\\"") : std::string(1, c);
        if (i + 1 < lines.size()) rendered += "\\r\\n";
        clipboard += "  " + lines[i] + "\n";
    }
    // The search starts at the echo of the press because the window was already printed when it
    // opened, with no result in it yet. If the echo is missing, the inner find gives npos and so
    // does the outer one, which the ASSERT catches.
    const std::size_t window = r.out.find("window frmSQLFormatter \"SQL Formatter\"\n", r.out.find("> press cmdFormat"));
    ASSERT_NE(window, std::string::npos) << r.out;
    EXPECT_NE(r.out.find("TextBox txtNewString", window), std::string::npos);
    EXPECT_NE(r.out.find(" \"" + rendered + "\"", window), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(clipboard, window), std::string::npos) << r.out;
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(r.err.find("saved "), std::string::npos) << r.err;

    // Its hot key (stored as 81/6: Q with Ctrl and Shift) opens the same window.
    const Result key = Run({project_, "hotkey Ctrl+Shift+Q"});
    // This run has no click step, so the window can have been opened only by the key.
    ASSERT_EQ(key.status, 0) << key.err;
    EXPECT_NE(key.out.find("window frmSQLFormatter \"SQL Formatter\"\n"), std::string::npos) << key.out;
}

TEST_F(HostProgram, RegisterAndUnregisterTheAddInEntry) {
    const Result reg = Run({"register"});
    ASSERT_EQ(reg.status, 0) << reg.err;
    EXPECT_NE(reg.out.find("registered "), std::string::npos);
    // A session then finds the add-in without registering it again.
    const Result menus = Run({"menus", project_});
    EXPECT_EQ(menus.status, 0);
    EXPECT_EQ(menus.err.find("not registered"), std::string::npos) << menus.err;
    ASSERT_EQ(Run({"unregister"}).status, 0);
    // The entry is gone from the store, so this session has to register the add-in again and says
    // so on standard error.
    const Result after = Run({"menus", project_});
    EXPECT_NE(after.err.find("not registered in this store: registering"), std::string::npos) << after.err;
}

}  // namespace

// ---- Projects as they come from the wild (tests/fixtures/vb6/realworld) ----

class RealWorldProject : public HostProgram {
protected:
    void SetUp() override {
        HostProgram::SetUp();
        folder_ = dir_ / "RealWorld";
        // Creates the folder and copies the files directly in it, without subfolders. It relies on
        // dir_, which the base set-up has just made.
        fs::copy(fs::path(QP_FIXTURES_DIR) / "vb6" / "realworld", folder_);
        vbp_ = (folder_ / "RealWorld.vbp").string();
    }

    // Keyed by bare file name, so that a test can look a file up with at(name). Two files of the
    // same name in different subfolders would share one entry.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(folder_))
            if (e.is_regular_file()) files[e.path().filename().string()] = Read(e.path());
        return files;
    }

    std::string Warning(const std::string& file, int line, const std::string& missing) const {
        return "qorvexplim: warning: '" + (folder_ / file).string() + "' line " + std::to_string(line) +
               ": File not found: '" + (folder_ / missing).string() + "'\n";
    }

    fs::path folder_;
    std::string vbp_;
};

TEST_F(RealWorldProject, AnUntouchedRunSaysNothingWouldChangeWarnsOfTheMissingFilesAndWritesNothing) {
    const auto before = Files();
    // Opening the group loads the project as well, so both runs must report the project's two
    // missing files. The group's own missing project is checked separately after the loop.
    for (const char* file : {"RealWorld.vbp", "RealWorld.vbg"}) {
        SCOPED_TRACE(file);
        const Result r = Run({"--dry-run", (folder_ / file).string()});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "") << "no diff, no binary file shown";
        EXPECT_NE(r.err.find(Warning("RealWorld.vbp", 5, "modGone.bas")), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(Warning("RealWorld.vbp", 9, "Docs/History.txt")), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("--dry-run: nothing would change"), std::string::npos) << r.err;
        EXPECT_EQ(Files(), before);
    }
    const Result group = Run({"--dry-run", (folder_ / "RealWorld.vbg").string()});
    EXPECT_NE(group.err.find(Warning("RealWorld.vbg", 3, "Second/Second.vbp")), std::string::npos) << group.err;
    // Without --dry-run the program is free to write, so this shows that a session without steps
    // saves nothing, even with files missing.
    const Result saving = Run({vbp_});
    EXPECT_EQ(saving.status, 0) << saving.err;
    EXPECT_EQ(saving.err.find("saved"), std::string::npos) << saving.err;
    EXPECT_EQ(Files(), before);
}

TEST_F(RealWorldProject, ProcedureHeaderOnOneModuleSavesThatModuleOnly) {
    const auto before = Files();
    const Result r = Run({vbp_, "proc modMain Total", "click 'Code Window/Pr&oc. Ru-Rivaz/Procedure &Header'"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const auto after = Files();
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [name, bytes] : before) {
        if (name == "modMain.bas") {
            EXPECT_NE(after.at(name).find("'*  Name         : Total\r\n"), std::string::npos) << after.at(name);
            // E1 is the letter á in Windows-1252. Finding that single byte shows that the comment
            // was not turned into UTF-8 when the module was saved.
            EXPECT_NE(after.at(name).find("    ' C\xe1lculo: cantidad por precio\r\n"), std::string::npos);
        } else {
            EXPECT_EQ(after.at(name), bytes) << name << " changed";
        }
    }
    EXPECT_NE(r.err.find("saved " + (folder_ / "modMain.bas").string() + "\n"), std::string::npos) << r.err;
    // The first and the last match are the same only if there is a single one; the line above has
    // already made sure that there is one.
    EXPECT_EQ(r.err.find("saved "), r.err.rfind("saved ")) << "one file saved\n" << r.err;
}

TEST_F(RealWorldProject, StepsInUtf8AddressComponentsNamedInWindows1252) {
    // The steps arrive in UTF-8, with ó as C3 B3, while the project's files hold it as the single
    // byte F3. The literals are split because a hex escape takes in every hex digit that follows,
    // and the 'd' of "dulo1" is one.
    const Result r = Run({"--dry-run", vbp_, "select M\xc3\xb3" "dulo1", "caret M\xc3\xb3" "dulo1 1 1",
                          "proc M\xc3\xb3" "dulo1 Se\xc3\xb1" "al"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("> caret M\xc3\xb3" "dulo1 1 1\n"), std::string::npos) << r.err;
    const Result missing = Run({"--dry-run", vbp_, "select M\xc3\xb6" "dulo9"});
    EXPECT_EQ(missing.status, 1);
    // The message gives the name back in UTF-8, as it was typed, although the lookup uses the
    // project's code page.
    EXPECT_NE(missing.err.find("step 1 (select M\xc3\xb6" "dulo9): expected no component \"M\xc3\xb6" "dulo9\""),
              std::string::npos)
        << missing.err;
}

TEST_F(RealWorldProject, ControlsStepOnFormsWithKeywordsInAnotherCaseOrTabs) {
    for (const char* form : {"UpperCase.frm", "Tabs.frm"})
        fs::copy_file(fs::path(QP_FIXTURES_DIR) / "vb6" / "unusual" / form, folder_ / form);
    // A small project written on the spot that lists just the two copied forms, so a failure can
    // only come from reading them.
    Write(folder_ / "Forms.vbp", "Type=Exe\r\nForm=UpperCase.frm\r\nForm=Tabs.frm\r\nName=\"Forms\"\r\n");
    const Result r = Run({"--dry-run", (folder_ / "Forms.vbp").string(), "controls frmUpper cmdGo",
                          "controls frmTabs cmdGo"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("nothing would change"), std::string::npos) << r.err;
    fs::copy_file(fs::path(QP_FIXTURES_DIR) / "vb6" / "refused" / "NoName.frm", folder_ / "NoName.frm");
    Write(folder_ / "Bad.vbp", "Type=Exe\r\nForm=NoName.frm\r\nName=\"Bad\"\r\n");
    const Result bad = Run({(folder_ / "Bad.vbp").string(), "controls frmNoName cmdGo"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("line 2: '" + (folder_ / "NoName.frm").string() + "' line 4: a Begin line without a name"),
              std::string::npos)
        << bad.err;
}
