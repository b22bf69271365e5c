// End-to-end tests of the code-window popup "Pr&oc. Ru-Rivaz": each command is clicked by the built qorvexplim
// on a fresh copy of the example project, and the saved module is checked for the command's effect while every
// other file of the project stays byte for byte as it was.
//
// Pane lines exclude the module's Attribute line: pane line N is line N + 1 of modInventory.bas. The pane lines
// used below: 14 the title of AddItem, 15 its Dim, 16 "Set objItem = New clsItem", 17-20 the four "objItem."
// assignments, 21-22 the collection add and the counter, 3 the comment above REORDER_LEVEL.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "HostRun.h"

namespace fs = std::filesystem;

namespace {

using hostrun::Read;
using hostrun::Result;

// The search resumes after the inserted text, so a replacement may contain the text it replaces:
// "*" becomes "\*" once for each star, without looping. For the same reason a run is not collapsed
// further: ",   " with three blanks, asked to turn ",  " into ", ", ends with two. `from` must not
// be empty, as an empty search text would be found without end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The quote opened here stays open: each step appends the rest of the menu path and the closing
// quote.
const std::string kPopup = "click 'Code Window/Pr&oc. Ru-Rivaz/";
// Parentheses are the only characters here that a regular expression treats specially, so a
// pattern built from the title must escape them first.
const std::string kTitle =
    "Public Function AddItem(ByVal strName As String, ByVal lngQuantity As Long, ByVal curPrice As Currency) As clsItem";

// A border of a comment box, indented as the line at the caret.
std::string Border(std::size_t stars) { return "    '" + std::string(stars, '*'); }

// The cases are written as positional lists, so the order of the fields matters, and an empty {}
// holds the place of a field that a later one follows. The name is also the case's folder under
// suite_, so it must be a valid file name and neither "Inventory" nor "registry.db", which hold
// the shared set-up.
struct Case {
    std::string name;
    std::vector<std::string> steps;
    // Matched as plain text, line ends included, so an entry that spans several lines also proves
    // that they follow one another directly.
    std::vector<std::string> present = {};  // texts the saved module holds
    std::vector<std::string> absent = {};  // texts it no longer holds
    // A further check of the saved module against the original one; empty for none.
    std::function<void(const std::string& before, const std::string& after)> check = {};
    bool unchanged = false;  // the steps undo themselves: the module must come back byte for byte
};

// Check drives a case: Fresh sets dir_ and records the files, RunScript runs the steps there, and
// a second Snapshot shows what else changed. RunScript and Snapshot read dir_, so Fresh must come
// before them.
class RecoderCommands : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id keeps test processes running at the same time out of each other's
        // folders; a folder left behind under a reused id is removed first.
        suite_ = fs::temp_directory_path() / ("qp_app_recoder_" + std::to_string(::getpid()));
        fs::remove_all(suite_);
        fs::create_directories(suite_);
        // One store with every popup item shown, copied for each case.
        fs::copy(fs::path(QP_EXAMPLES_DIR) / "Inventory", suite_ / "Inventory");
        hostrun::MakeStore(suite_, suite_ / "registry.db", suite_ / "Inventory" / "Inventory.vbp");
    }
    static void TearDownTestSuite() { fs::remove_all(suite_); }

    // A fresh copy of the example project and of the store; answers the files of the project.
    std::vector<std::pair<std::string, std::string>> Fresh(const std::string& name) {
        dir_ = suite_ / name;
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Without the recursive option this copies only the files directly in the folder, which is
        // also as deep as Snapshot looks.
        fs::copy(fs::path(QP_EXAMPLES_DIR) / "Inventory", dir_ / "Inventory");
        // Each case runs on its own copy of the store, so whatever a run writes there does not
        // reach the next case.
        fs::copy_file(suite_ / "registry.db", dir_ / "registry.db");
        return Snapshot();
    }

    Result RunScript(const std::vector<std::string>& steps) {
        return hostrun::RunScript(dir_, dir_ / "registry.db", dir_ / "Inventory" / "Inventory.vbp", steps);
    }

    std::vector<std::pair<std::string, std::string>> Snapshot() const {
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& e : fs::directory_iterator(dir_ / "Inventory"))
            files.emplace_back(e.path().filename().string(), Read(e.path()));
        // A directory iterator gives no fixed order; Check compares two snapshots index by index,
        // which works only when both are sorted by name.
        std::sort(files.begin(), files.end());
        return files;
    }

    // Runs one case and checks the module and the other files.
    void Check(const Case& c) {
        SCOPED_TRACE(c.name);
        const auto before = Fresh(c.name);
        const std::string original = Read(dir_ / "Inventory" / "modInventory.bas");
        const Result r = RunScript(c.steps);
        // A failed ASSERT leaves only Check, so the loop in the calling test still goes on to its
        // next case.
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        const std::string module = Read(dir_ / "Inventory" / "modInventory.bas");
        if (c.unchanged) {
            EXPECT_EQ(module, original);
        } else {
            // Without this, a command that did nothing could pass whenever the expected texts were
            // already in the module.
            EXPECT_NE(module, original) << "the command changed nothing\n" << r.out << r.err;
        }
        for (const auto& text : c.present) EXPECT_NE(module.find(text), std::string::npos) << text << "\n--\n" << module;
        for (const auto& text : c.absent) EXPECT_EQ(module.find(text), std::string::npos) << text << "\n--\n" << module;
        if (c.check) c.check(original, module);
        const auto after = Snapshot();
        // A file added or lost shows up here, and stopping at a difference keeps the loop below
        // from indexing past the end of `before`.
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (after[i].first != "modInventory.bas") {
                EXPECT_EQ(after[i].second, before[i].second) << after[i].first << " changed";
            }
        }
    }

    // Shared by all the tests of the suite, while dir_ belongs to the fixture object, which gtest
    // builds anew for each test.
    static fs::path suite_;
    fs::path dir_;
};

fs::path RecoderCommands::suite_;

TEST_F(RecoderCommands, ProcedureHeaderWritesTheLabelledFieldsAboveTheTitle) {
    Check({"ProcedureHeader",
           {"proc modInventory AddItem", kPopup + "Procedure &Header'"},
           {},
           {},
           [](const std::string&, const std::string& after) {
               // Each star must be escaped, as it is a quantifier in a regular expression. The
               // pattern runs from the End Sub of the procedure before to the title, so nothing
               // else may stand between them. The third parameter is expected on a second line
               // under an empty label, and the date is matched by shape only, so that the test
               // holds on any day.
               const std::string border = "'" + ReplaceAll(std::string(75, '*'), "*", "\\*") + "\r\n";
               const std::regex block("End Sub\r\n\r\n" + border +
                                      "'\\*  Name         : AddItem\r\n"
                                      "'\\*  Description  : \r\n"
                                      "'\\*  Parameters   : strName - String, lngQuantity - Long,\r\n"
                                      "'\\*               : curPrice - Currency\r\n"
                                      "'\\*  Returns      : clsItem\r\n"
                                      "'\\*  Author       : tester\r\n"
                                      "'\\*  Date         : [0-9]{1,2} [A-Z][a-z]{2} [0-9]{4}\r\n" +
                                      border + "\r\n" + ReplaceAll(ReplaceAll(kTitle, "(", "\\("), ")", "\\)"));
               EXPECT_TRUE(std::regex_search(after, block)) << after;
           }});
}

TEST_F(RecoderCommands, StandardErrorCommandsWriteTheirHandlers) {
    // The statement goes in at column one, after a blank line and before the first Dim.
    const std::string opened = kTitle + "\r\n\r\nOn Error GoTo errHandler\r\n    Dim objItem As clsItem\r\n";
    const std::string constant = "Private Const VB_MODULE_NAME = \".modInventory\" '* Used in Error Handling\r\n";
    // Exit Function has to stand before the label, or a call that succeeded would run on into the
    // handler. The single blanks around the label and on the line above it are part of the
    // expected text.
    const std::string exitAndLabel = "Set AddItem = objItem\r\nExit Function\r\n \r\n errHandler: \r\n";
    // The absent texts tell the commands apart: Show must not raise, Raise must not use the form,
    // Next must write neither label nor constant, and Blank keeps the label but leaves three lines
    // holding one blank where the handler would be.
    const std::vector<Case> cases = {
        {"Show",
         {"proc modInventory AddItem", kPopup + "&Standard Errors/&Show'"},
         {opened, "Private mlngNextId As Long\r\n" + constant, exitAndLabel, "\tWith frmVBError \r\n", "\t    Set .Error = Err\r\n",
          "\t    .Show vbModal", "\tEnd With", "& \".AddItem\"\r\n"},
         {"Err.Raise"}},
        {"Raise",
         {"proc modInventory AddItem", kPopup + "&Standard Errors/&Raise'"},
         {opened, "Private mlngNextId As Long\r\n" + constant, exitAndLabel, "Err.Source = Err.Source & ",
          "& \".AddItem\"\r\n\r\n\tErr.Raise Err.Number, Err.Source, Err.Description\r\n \r\nEnd Function\r\n"},
         {"frmVBError"}},
        {"Next",
         {"proc modInventory AddItem", kPopup + "&Standard Errors/&Next'"},
         {kTitle + "\r\n\r\nOn Error Resume Next\r\n    Dim objItem As clsItem\r\n"},
         {"errHandler", "VB_MODULE_NAME", "Exit Function"}},
        {"Blank",
         {"proc modInventory AddItem", kPopup + "&Standard Errors/&Blank'"},
         {opened, exitAndLabel + " \r\n \r\n \r\nEnd Function\r\n"},
         {"Err.Raise", "frmVBError", "Err.Source"}},
    };
    for (const auto& c : cases) Check(c);
}

TEST_F(RecoderCommands, CommentCommandsBoxAndToggleTheLines) {
    // The box goes in above the caret's line, with a line of one blank on either side. Its border
    // is 4 blanks, the apostrophe and 67 stars, 72 columns in all.
    const std::string above = "    Dim objItem As clsItem\r\n \r\n" + Border(67) + "\r\n";
    const std::string below = Border(67) + "\r\n \r\n    Set objItem = New clsItem\r\n";
    const std::string block = "Comment Block'";
    const std::vector<Case> cases = {
        {"FiveLineComment",
         {"caret modInventory 16 5", kPopup + "&Comments/&5 Line Comment'"},
         {above + "    '*   \r\n    '*   \r\n    '*   \r\n" + below}},
        {"ThreeLineComment",
         {"caret modInventory 16 5", kPopup + "&Comments/&3 Line Comment'"},
         {above + "    '*       \r\n" + below}},
        {"CommentBlock",
         {"selection modInventory 16 1 18 10", kPopup + "&Comments/&" + block},
         {"    Dim objItem As clsItem\r\n'    Set objItem = New clsItem\r\n'    objItem.Id = mlngNextId\r\n"
          "'    objItem.Name = strName\r\n    objItem.Quantity = lngQuantity\r\n"}},
        {"UncommentBlockTakesOffTheApostrophe",
         {"selection modInventory 3 1 3 10", kPopup + "&Comments/U&ncomment Block'"},
         {"\r\n Stock levels below this are reported "},
         {"' Stock levels"}},
        {"UncommentBlockUndoesCommentBlock",
         {"selection modInventory 16 1 18 10", kPopup + "&Comments/&" + block, "selection modInventory 16 1 18 10",
          kPopup + "&Comments/U&ncomment Block'"},
         {},
         {},
         {},
         true},
    };
    for (const auto& c : cases) Check(c);
}

TEST_F(RecoderCommands, SelectionCaseChangesOnlyTheSelectedText) {
    const std::vector<Case> cases = {
        {"Lower",
         {"selection modInventory 18 5 18 17", kPopup + "S&election Case/&Lower'"},
         {"mlngNextId\r\n    objitem.name = strName\r\n"}},
        {"Upper",
         {"selection modInventory 16 9 16 16", kPopup + "S&election Case/&Upper'"},
         {"    Set OBJITEM = New clsItem\r\n"}},
        {"Proper",
         {"selection modInventory 18 5 18 17", kPopup + "S&election Case/&Proper'"},
         {"mlngNextId\r\n    Objitem.name = strName\r\n"}},
    };
    for (const auto& c : cases) Check(c);
}

TEST_F(RecoderCommands, MiscCommandsRewriteTheSelectedLines) {
    const std::vector<Case> cases = {
        {"AutoWith",
         {"selection modInventory 17 1 20 40", kPopup + "M&isc./Au&to With'"},
         {"    Set objItem = New clsItem\r\n    With objItem\r\n\r\n    \t.Id = mlngNextId\r\n    \t.Name = strName\r\n"
          "    \t.Quantity = lngQuantity\r\n    \t.Price = curPrice\r\n    End With\r\n    mcolItems.Add objItem"},
         {"    objItem.Id"}},
        {"SortLines",
         {"selection modInventory 16 1 22 40", kPopup + "M&isc./Sort &Lines'"},
         {"    Dim objItem As clsItem\r\n    Set objItem = New clsItem\r\n    mcolItems.Add objItem, CStr(mlngNextId)\r\n"
          "    mlngNextId = mlngNextId + 1\r\n    objItem.Id = mlngNextId\r\n    objItem.Name = strName\r\n"
          "    objItem.Price = curPrice\r\n    objItem.Quantity = lngQuantity\r\n    Set AddItem = objItem\r\n"}},
        {"AddLineNumbers",
         {"selection modInventory 16 1 22 40", kPopup + "M&isc./Add Line &Numbers'"},
         {"    Dim objItem As clsItem\r\n1       Set objItem = New clsItem\r\n2       objItem.Id = mlngNextId\r\n",
          "6       mcolItems.Add objItem, CStr(mlngNextId)\r\n7       mlngNextId = mlngNextId + 1\r\n    Set AddItem = objItem\r\n"}},
        {"RemoveLineNumbersRestoresTheLines",
         {"selection modInventory 16 1 22 40", kPopup + "M&isc./Add Line &Numbers'", "selection modInventory 16 1 22 1",
          kPopup + "M&isc./&Remove Line Numbers'"},
         {},
         {},
         {},
         true},
        {"SplitLine",
         {"caret modInventory 14 40", kPopup + "M&isc./&Split Line'"},
         {"End Sub\r\n\r\nPublic Function AddItem(ByVal strName As String,",
          "ByVal lngQuantity As Long, _\r\n" + std::string(24, ' ') + "ByVal curPrice As Currency) As clsItem\r\n    Dim objItem"},
         {kTitle}},
        {"JoinLinesUndoesSplitLine",
         {"caret modInventory 14 40", kPopup + "M&isc./&Split Line'", "caret modInventory 15 5", kPopup + "M&isc./&Join Lines'"},
         {"ByVal lngQuantity As Long, ByVal curPrice As Currency) As clsItem\r\n    Dim objItem As clsItem\r\n"},
         {" _\r\n"},
         // The split keeps the blank after each comma it cuts at; past that, the join gives the title back.
         [](const std::string& before, const std::string& after) { EXPECT_EQ(ReplaceAll(after, ",  ", ", "), before); }},
    };
    for (const auto& c : cases) Check(c);
}

}  // namespace

// The Procedure Builder in the host program: a Function with one parameter, a return type and the Show
// handler, written at the end of the selected form's code.
TEST_F(RecoderCommands, ProcedureBuilderWritesTheFunctionIntoTheSelectedForm) {
    // Check judges modInventory.bas, so this test, whose target is frmMain.frm, makes the same
    // comparison of the other files itself.
    const auto before = Fresh("ProcedureBuilder");
    // The form is selected before the builder is opened, since the function is to go into the
    // selected form; the fields are filled before cmdOK is pressed.
    const Result r = RunScript({"select frmMain", "click 'Add-Ins/Procedure Builder'", "choose cboScope Public",
                                "choose cboType Function", "set txtName GetTotal", "set txtParaName1 count",
                                "set cboPara1 Long", "set cboReturns Currency", "choose cboErrors Show", "press cmdOK"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    char today[32];
    const std::time_t now = std::time(nullptr);
    // Gives the day two digits, as in "05 Mar 2024": 11 characters and the terminator, well within
    // the buffer.
    std::strftime(today, sizeof today, "%d %b %Y", std::localtime(&now));
    const std::string golden =
        Read(fs::path(QP_FIXTURES_DIR) / "builders" / "golden" / "frmMain_procedure_builder.frm");
    // An empty golden file is reported as such, and not as a mismatch of the whole form.
    ASSERT_FALSE(golden.empty());
    // The whole form is compared, so the place of the new function and all the text around it are
    // checked too; only the date is filled in at run time.
    EXPECT_EQ(Read(dir_ / "Inventory" / "frmMain.frm"), ReplaceAll(golden, "<Date>", today)) << r.out << r.err;
    const auto after = Snapshot();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (after[i].first != "frmMain.frm") {
            EXPECT_EQ(after[i].second, before[i].second) << after[i].first << " changed";
        }
    }
}
