// End to end: the code tools of the built qorvexplim on small projects in shapes that real code has:
// every run ends 0, the tool does its work on the shape, and a second run of the same steps changes
// nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "HostRun.h"

namespace fs = std::filesystem;

namespace {

using hostrun::Read;
using hostrun::Result;
using Files = std::map<std::string, std::string>;

// The prefix opens a single quote that it leaves open: each use adds the rest of the menu path and
// the closing quote, so kPopup + "Procedure &Header'" is one complete click step.
const std::string kPopup = "click 'Code Window/Pr&oc. Ru-Rivaz/";

// The lines joined with CR LF, the last one ended too.
std::string Crlf(const std::vector<std::string>& lines) {
    // An empty list gives an empty string, and an empty element gives a blank line: {"a", ""}
    // becomes "a\r\n\r\n".
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

// Fixture with two levels of folders: suite_ holds the prepared store for the whole suite, and
// dir_ below it holds one test's project and its own copy of that store. A test calls Project
// before Script, Run, Twice or Snapshot, because dir_ is empty until then.
class CodeShapes : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so the cost of preparing the store is paid
    // once. The process id in the folder name keeps test processes running side by side apart.
    static void SetUpTestSuite() {
        suite_ = fs::temp_directory_path() / ("qp_app_code_shapes_" + std::to_string(::getpid()));
        fs::remove_all(suite_);
        fs::create_directories(suite_ / "Seed");
        // One store with every popup item shown, copied for each test.
        std::ofstream(suite_ / "Seed" / "Seed.vbp", std::ios::binary) << "Type=Exe\r\nModule=modSeed; modSeed.bas\r\n";
        std::ofstream(suite_ / "Seed" / "modSeed.bas", std::ios::binary) << "Attribute VB_Name = \"modSeed\"\r\n";
        // The seed project is on disk by now: each temporary ofstream above closes its file at the
        // end of its own statement.
        hostrun::MakeStore(suite_, suite_ / "registry.db", suite_ / "Seed" / "Seed.vbp");
    }
    static void TearDownTestSuite() { fs::remove_all(suite_); }

    void TearDown() override {
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test; TearDownTestSuite removes the parent folder later.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // A project "Shapes" of the files given (name -> content) and the project file's member lines.
    void Project(const Files& files, const std::vector<std::string>& members) {
        // The folder is named after the running test, so a test that calls Project again, as the
        // loops below do, wipes its earlier project and store and starts afresh.
        dir_ = suite_ / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "Shapes");
        fs::copy_file(suite_ / "registry.db", dir_ / "registry.db");
        std::vector<std::string> vbp = {"Type=Exe"};
        vbp.insert(vbp.end(), members.begin(), members.end());
        vbp.push_back("Name=\"Shapes\"");
        std::ofstream(dir_ / "Shapes" / "Shapes.vbp", std::ios::binary) << Crlf(vbp);
        // Binary mode writes the CR LF pairs and the bytes of the text just as given, so a later
        // Snapshot can be compared with the same strings.
        for (const auto& [name, text] : files) std::ofstream(dir_ / "Shapes" / name, std::ios::binary) << text;
    }
    fs::path Vbp() const { return dir_ / "Shapes" / "Shapes.vbp"; }
    Files Snapshot() const {
        Files out;
        // Directory order is unspecified, but the map sorts by file name, so two snapshots compare
        // equal whenever names and contents do. The store lies one folder up and is not part of
        // the comparison.
        for (const auto& e : fs::directory_iterator(dir_ / "Shapes")) out[e.path().filename().string()] = Read(e.path());
        return out;
    }
    // Leaves the status unchecked, so that a test can also run steps that must be refused.
    Result Script(const std::vector<std::string>& steps) {
        return hostrun::RunScript(dir_, dir_ / "registry.db", Vbp(), steps, {"--quiet"});
    }
    // Runs the steps (status 0 expected) and gives the project's files after them.
    Files Run(const std::vector<std::string>& steps) {
        const Result r = Script(steps);
        // EXPECT rather than ASSERT, since a fatal assertion can be used only in a function
        // returning void; after a failure the files are still read and returned.
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        return Snapshot();
    }
    // Runs the steps twice: the first run changes the project, the second nothing; gives the first's files.
    Files Twice(const std::vector<std::string>& steps) {
        // Without the comparison against this snapshot, steps that do nothing at all would pass
        // the second-run check. Both runs use the same store and folder, so the second starts from
        // whatever the first left.
        const Files before = Snapshot();
        const Files once = Run(steps);
        EXPECT_NE(once, before) << "the steps changed nothing";
        EXPECT_EQ(Run(steps), once) << "the second run changed the project";
        return once;
    }

    static fs::path suite_;
    // Set by Project; the store copy lies directly in it and the project in its Shapes subfolder.
    fs::path dir_;
};

fs::path CodeShapes::suite_;

// ---- A one-line procedure ----

const std::string kOneLine = Crlf({"Attribute VB_Name = \"modOne\"", "Option Explicit", "",
                                   "Public Sub Execute(ByVal a As Long): End Sub", "",
                                   "Public Sub Store(ByVal a As Long): mlngA = a: End Sub ' keeps it", "",
                                   "Public Function Twice(ByVal a As Long) As Long", "    Twice = a * 2",
                                   "End Function"});

// Both choices of cboErrors must open with the same On Error GoTo errHandler line, so one set of
// expectations serves the two passes, each on a fresh project.
TEST_F(CodeShapes, AutoCoderGivesAOneLineProcedureItsHandlerOnLinesOfItsOwn) {
    for (const char* kind : {"Show", "Blank"}) {
        SCOPED_TRACE(kind);
        Project({{"modOne.bas", kOneLine}}, {"Module=modOne; modOne.bas"});
        const Files coded = Twice({"caret modOne 1 1", "click \"Add-Ins/Auto Coder\"", "check chkErrorHandlers",
                                   std::string("choose cboErrors ") + kind, "press cmdCreate"});
        const std::string& module = coded.at("modOne.bas");
        EXPECT_NE(module.find("Public Sub Execute(ByVal a As Long)\r\n\r\nOn Error GoTo errHandler\r\n"), std::string::npos)
            << module;
        // The statement between the colons has to land on an indented line of its own below the
        // handler statement, not stay on the title line.
        EXPECT_NE(module.find("Public Sub Store(ByVal a As Long)\r\n\r\nOn Error GoTo errHandler\r\n    mlngA = a\r\n"),
                  std::string::npos)
            << module;
        // The trailing comment belongs to the end of the one-line form, so after the split it
        // follows End Sub.
        EXPECT_NE(module.find("\r\nEnd Sub ' keeps it\r\n"), std::string::npos) << module;
        EXPECT_NE(module.find("Public Function Twice(ByVal a As Long) As Long\r\n\r\nOn Error GoTo errHandler\r\n"),
                  std::string::npos)
            << "the procedures after it get theirs\n"
            << module;
        // Covers the whole module: if either one-line procedure were left joined, its ": End Sub"
        // would still be found.
        EXPECT_EQ(module.find(": End Sub"), std::string::npos) << module;
    }
}

TEST_F(CodeShapes, StandardErrorsOnAOneLineProcedureSplitsItFirst) {
    Project({{"modOne.bas", kOneLine}}, {"Module=modOne; modOne.bas"});
    const Files shown = Twice({"caret modOne 3 1", kPopup + "&Standard Errors/&Show'"});
    const std::string& module = shown.at("modOne.bas");
    EXPECT_NE(module.find("Public Sub Execute(ByVal a As Long)\r\n\r\nOn Error GoTo errHandler\r\n"), std::string::npos)
        << module;
    EXPECT_NE(module.find("Public Sub Store(ByVal a As Long): mlngA = a: End Sub ' keeps it\r\n"), std::string::npos)
        << "the other one-line procedure stays as it is\n"
        << module;
}

// ---- A module without code ----

TEST_F(CodeShapes, AModuleWithoutCodeTakesTheCaretAtItsFirstLineAndTheToolsFindNothingToDo) {
    // The file holds just its Attribute line, which the pane does not show, so the pane has no
    // line of code.
    const std::string empty = Crlf({"Attribute VB_Name = \"modEmpty\""});
    Project({{"modEmpty.bas", empty}, {"modOne.bas", kOneLine}}, {"Module=modEmpty; modEmpty.bas", "Module=modOne; modOne.bas"});
    // a line past line 1 is still refused, with the reason
    const Result r = Script({"caret modEmpty 2 1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("modEmpty has no code; its caret stands on line 1"), std::string::npos) << r.err;
    std::vector<std::string> steps;
    for (const char* module : {"modEmpty", "modOne"})
        steps.insert(steps.end(), {std::string("caret ") + module + " 1 1", kPopup + "&Standard Errors/&Show'",
                                   std::string("selection ") + module + " 1 1 1 1", kPopup + "S&election Case/&Upper'",
                                   std::string("caret ") + module + " 1 1", "click \"Add-Ins/Auto Coder\"",
                                   "check chkErrorHandlers", "choose cboErrors Show", "press cmdCreate"});
    const Files coded = Twice(steps);
    // the Auto Coder gives every standard module the module-name constant first; nothing else is found
    EXPECT_EQ(coded.at("modEmpty.bas"),
              empty + "Private Const VB_MODULE_NAME = \".modEmpty\" '* Used in Error Handling\r\n");
}

// ---- Standard Errors/Next ----

TEST_F(CodeShapes, NextOnAProcedureThatAlreadyResumesNextChangesNothing) {
    // Numbered writes its statement in lower case, with extra spaces and behind a line number, so
    // it is recognised only if all three are allowed for.
    const std::string module = Crlf({"Attribute VB_Name = \"modNext\"", "Option Explicit", "",
                                     "Public Sub Plain(ByVal a As Long)", "    Debug.Print a", "End Sub", "",
                                     "Public Sub Numbered(ByVal a As Long)", "10    on error resume   next",
                                     "20    Debug.Print a", "End Sub"});
    Project({{"modNext.bas", module}}, {"Module=modNext; modNext.bas"});
    const Files once = Twice({"caret modNext 4 1", kPopup + "&Standard Errors/&Next'"});
    const std::string& text = once.at("modNext.bas");
    EXPECT_NE(text.find("Public Sub Plain(ByVal a As Long)\r\n\r\nOn Error Resume Next\r\n    Debug.Print a"),
              std::string::npos)
        << text;
    // the numbered procedure holds its own statement already
    const Files numbered = Run({"caret modNext 9 1", kPopup + "&Standard Errors/&Next'"});
    EXPECT_EQ(numbered, once);
}

// ---- Procedure Header ----

TEST_F(CodeShapes, ProcedureHeaderRunAgainKeepsOptionalDefaultsOnceAndReadsAOneLineTitleOnly) {
    const std::string module = Crlf({"Attribute VB_Name = \"modHead\"", "Option Explicit", "",
                                     "Public Sub Moor(Optional ByVal blnFast As Boolean = False, Optional ByVal lngRope As Long = 5)",
                                     "    Debug.Print blnFast", "End Sub", "",
                                     "Public Function Ping(ByVal a As Long) As Long: Ping = Abs(a): End Function"});
    Project({{"modHead.bas", module}}, {"Module=modHead; modHead.bas"});
    // The proc steps find their procedures by name, so the headers, which shift the lines below
    // them, do not upset the second run.
    const std::vector<std::string> steps = {"proc modHead Moor", kPopup + "Procedure &Header'", "proc modHead Ping",
                                            kPopup + "Procedure &Header'"};
    const Files headed = Twice(steps);
    const std::string& text = headed.at("modHead.bas");
    // The parameter list of the header turns "Optional ByVal blnFast As Boolean = False" into
    // "Optional blnFast - Boolean = False". Twice has already shown that another run does not add
    // the defaults again.
    EXPECT_NE(text.find(": Optional blnFast - Boolean = False, Optional lngRope - Long = 5\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find(": a - Long\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  Returns      : Long\r\n"), std::string::npos) << text;
    // The first and last positions agree only if "Abs" occurs no more than once. A header that
    // took in the rest of Ping's single line would add a second one.
    EXPECT_EQ(text.find("Abs"), text.rfind("Abs")) << "the body is no part of the header\n" << text;
    // a comment the developer writes after a default stays, once
    std::string commented = text;
    // This spelling with a dash occurs in the header alone, as the code says "lngRope As Long =
    // 5"; the replacement therefore cannot touch the title.
    const std::string defaulted = "lngRope - Long = 5";
    commented.replace(commented.find(defaulted), defaulted.size(), defaulted + "  the rope's length");
    std::ofstream(dir_ / "Shapes" / "modHead.bas", std::ios::binary) << commented;
    const Files kept = Run(steps);
    // Equality of the whole file rules out both losing the added words and writing them twice.
    EXPECT_EQ(kept.at("modHead.bas"), commented);
}

// ---- Comment formatting ----

TEST_F(CodeShapes, CommentFormattingMarksTheModulesLastLineSoASortedSecondRunChangesNothing) {
    // Alpha is last in the file and sorts before Zulu, so the sort moves the line with "' the end"
    // away from the end of the module. If the first run skipped the last line when marking
    // comments, the second would find it higher up, mark it then, and differ.
    const std::string module = Crlf({"Attribute VB_Name = \"modLast\"", "Option Explicit", "",
                                     "Public Sub Zulu()", "    Debug.Print 1", "End Sub", "", "Public Sub Alpha()",
                                     "    Debug.Print 2", "End Sub ' the end"});
    for (const char* scope : {"Project", "Module"}) {
        SCOPED_TRACE(scope);
        Project({{"modLast.bas", module}}, {"Module=modLast; modLast.bas"});
        const Files once = Twice({"select modLast", "click \"Add-Ins/Code Maintenance\"", std::string("choose cboType ") + scope,
                                  "check lvwOptions Comments", "check lvwOptions \"Sort Procedures\"", "press cmdOK"});
        // The marked form has an asterisk after the apostrophe, which the source line lacks, so
        // finding it shows that the comment was formatted.
        EXPECT_NE(once.at("modLast.bas").find("'* the end"), std::string::npos) << once.at("modLast.bas");
    }
}

// ---- Add Line Numbers ----

TEST_F(CodeShapes, AddLineNumbersOnASelectionFromATitlesContinuationLineLeavesTheTitleWhole) {
    const std::string module = Crlf({"Attribute VB_Name = \"modZulu\"", "Option Explicit", "",
                                     "Public Function Zulu(ByVal a As Long, _", "      ByVal b As Long) As Long",
                                     "    Zulu = a + _", "        b", "End Function"});
    Project({{"modZulu.bas", module}}, {"Module=modZulu; modZulu.bas"});
    // from the title's continuation line into the middle of the statement below it
    const Files numbered = Twice({"selection modZulu 4 1 5 5", kPopup + "M&isc./Add Line &Numbers'"});
    const std::string& text = numbered.at("modZulu.bas");
    // A number in front of the continuation line would land inside the declaration and break it.
    EXPECT_NE(text.find("Public Function Zulu(ByVal a As Long, _\r\n      ByVal b As Long) As Long\r\n"), std::string::npos)
        << text;
    // the statement after the title is numbered, its continuation line is not
    EXPECT_NE(text.find("As Long\r\n1       Zulu = a + _\r\n        b\r\nEnd Function"), std::string::npos) << text;
}

// ---- Two members of one name ----

TEST_F(CodeShapes, ASecondMemberOfANameIsLeftOutWithAWarningAndTheFirstOpens) {
    const std::string first = Crlf({"Attribute VB_Name = \"modTwin\"", "Option Explicit", "", "Public Sub One()",
                                    "    Debug.Print 1", "End Sub"});
    const std::string second = Crlf({"Attribute VB_Name = \"MODTWIN\"", "Option Explicit", "", "Public Sub Two()",
                                     "    Debug.Print 2", "End Sub"});
    Project({{"modTwin.bas", first}, {"modTwin2.bas", second}}, {"Module=modTwin; modTwin.bas", "Module=MODTWIN; modTwin2.bas"});
    const std::string vbp = Read(Vbp());
    const std::vector<std::string> steps = {"selection modTwin 3 1 5 8", kPopup + "S&election Case/&Upper'"};
    const Result r = Script(steps);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string warning = "warning: '" + Vbp().string() + "' line 3: ";
    EXPECT_NE(r.err.find(warning), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("'modTwin'"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find((dir_ / "Shapes" / "modTwin.bas").string()), std::string::npos) << r.err;
    EXPECT_NE(r.err.find((dir_ / "Shapes" / "modTwin2.bas").string()), std::string::npos) << r.err;
    const Files after = Snapshot();
    // The selection command reached the first module: its procedure name is in capitals while the
    // keyword Sub keeps its usual case.
    EXPECT_NE(after.at("modTwin.bas").find("Sub ONE()"), std::string::npos) << after.at("modTwin.bas");
    EXPECT_EQ(after.at("modTwin2.bas"), second);
    EXPECT_EQ(after.at("Shapes.vbp"), vbp) << "the project file's line stays as it is";
    EXPECT_EQ(Run(steps), after) << "a second run";
}

// ---- Member attribute lines under a selection command ----

// A collection class: its default member and its enumerator are set by attribute lines that the code
// pane does not show (pane line 1 is "Option Explicit").
const std::string kCollection = Crlf({"VERSION 1.0 CLASS", "BEGIN", "  MultiUse = -1  'True", "END",
                                      "Attribute VB_Name = \"colBerths\"", "Attribute VB_GlobalNameSpace = False",
                                      "Attribute VB_Creatable = True", "Attribute VB_PredeclaredId = False",
                                      "Attribute VB_Exposed = False", "Option Explicit", "",
                                      "Private mcol As New Collection", "",
                                      "Public Property Get Item(ByVal vntIndex As Variant, _",
                                      "    Optional ByVal blnStrict As Boolean) As Variant",
                                      "Attribute Item.VB_UserMemId = 0", "    Item = mcol(vntIndex)", "End Property", "",
                                      "Public Function NewEnum() As IUnknown", "Attribute NewEnum.VB_UserMemId = -4",
                                      "Attribute NewEnum.VB_MemberFlags = \"40\"", "    Set NewEnum = mcol.[_NewEnum]",
                                      "End Function"});

// The attribute lines of a text, in order.
std::vector<std::string> AttributeLines(const std::string& text) {
    // Counts a match only at the start of the text or just after a line feed, so an attribute line
    // that got an apostrophe in front drops out and the lists differ. Each entry stops before the
    // CR; on a last line without one, substr runs to the end of the text.
    std::vector<std::string> out;
    for (std::size_t at = text.find("Attribute "); at != std::string::npos; at = text.find("Attribute ", at + 1))
        if (at == 0 || text[at - 1] == '\n') out.push_back(text.substr(at, text.find('\r', at) - at));
    return out;
}

// Two separate runs make the second one read the class from disk while its titles are commented
// out, with the attribute lines still between them.
TEST_F(CodeShapes, CommentBlockThenUncommentBlockInRunsOfTheirOwnGivesTheCollectionClassBack) {
    Project({{"colBerths.cls", kCollection}}, {"Class=colBerths; colBerths.cls"});
    const Files commented = Run({"selection colBerths 5 1 12 13", kPopup + "&Comments/&Comment Block'"});
    const std::string& text = commented.at("colBerths.cls");
    EXPECT_NE(text.find("'Public Property Get Item(ByVal vntIndex As Variant, _"), std::string::npos) << text;
    EXPECT_EQ(AttributeLines(text), AttributeLines(kCollection)) << text;
    const Files back = Run({"selection colBerths 5 1 12 13", kPopup + "&Comments/U&ncomment Block'"});
    // Compares every byte, so the apostrophes must be gone and the attribute lines back under
    // their own members.
    EXPECT_EQ(back.at("colBerths.cls"), kCollection);
}

TEST_F(CodeShapes, ASelectionCommandFromATitlesContinuationLineKeepsItsMembersAttributeLines) {
    for (const char* command : {"S&election Case/&Upper", "S&election Case/&Lower", "M&isc./Sort &Lines",
                                "&Comments/&Comment Block"}) {
        SCOPED_TRACE(command);
        Project({{"colBerths.cls", kCollection}}, {"Class=colBerths; colBerths.cls"});
        // the title's second line and the body line below it
        const Files once = Run({"selection colBerths 6 1 7 10", kPopup + command + "'"});
        // Keeps the check below from passing merely because the command did nothing.
        EXPECT_NE(once.at("colBerths.cls"), kCollection) << "the command changed nothing";
        EXPECT_EQ(AttributeLines(once.at("colBerths.cls")), AttributeLines(kCollection)) << once.at("colBerths.cls");
    }
}

}  // namespace
