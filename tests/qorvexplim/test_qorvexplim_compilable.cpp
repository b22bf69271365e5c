// End-to-end: the code-window commands, clicked and pressed in the built qorvexplim, leave code that
// compiles on procedures in the forms real projects have (tests/fixtures/app/Compile): Friend and Static
// procedures, titles continued over lines with ")" and quoted defaults on their first line, a Dim with a
// trailing comment, a continued Dim, a title with a comment, parameters, local Const and Static lines,
// compiler directives, labels followed by code and a Const too long to join. Saved modules are checked
// against golden files (tests/fixtures/app/golden; QP_UPDATE_GOLDEN=1 rewrites them).
//
// Pane lines exclude the Attribute lines: in clsCompile 5 is the Friend title, 22-23 the title of Fill, 25 its For line,
// 28 "strLast = ...", 38 "dblRatio = 1", 49 "lngSeen = ...", 50 the If line with lngMax; in modLabels 7
// is an Enum member, 11-21 the long Const, 23 the title of FindLevel, 34 its Exit Function, 37 its end,
// 40-47 Scan and 48 the module's last line, a comment.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "HostRun.h"
#include "support/Golden.h"

namespace fs = std::filesystem;

namespace {

using hostrun::Read;
using hostrun::Result;

const std::string kPopup = "click 'Code Window/Pr&oc. Ru-Rivaz/";
const std::vector<std::string> kProcedures = {"Refresh", "CountCalls", "NextId", "Fill", "Describe",
                                              "Commented", "Clip", "Amount", "'Property Let Amount'"};

// The date a header is written on varies with the day the test runs.
std::string WithoutDates(const std::string& text) {
    return std::regex_replace(text, std::regex("(Date         : )[^\r]*"), "$1<today>");
}

class CompilableCode : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        suite_ = fs::temp_directory_path() / ("qp_app_compilable_" + std::to_string(::getpid()));
        fs::remove_all(suite_);
        fs::create_directories(suite_);
        fs::copy(Fixture(), suite_ / "Compile");
        hostrun::MakeStore(suite_, suite_ / "registry.db", suite_ / "Compile" / "Compile.vbp");
    }
    static void TearDownTestSuite() { fs::remove_all(suite_); }
    static fs::path Fixture() { return fs::path(QP_FIXTURES_DIR) / "app" / "Compile"; }

    // Runs the steps on a fresh copy of the project and of the store.
    Result Run(const std::string& name, const std::vector<std::string>& steps) {
        dir_ = suite_ / name;
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy(Fixture(), dir_ / "Compile");
        fs::copy_file(suite_ / "registry.db", dir_ / "registry.db");
        return hostrun::RunScript(dir_, dir_ / "registry.db", dir_ / "Compile" / "Compile.vbp", steps);
    }
    std::string Saved(const std::string& file) const { return Read(dir_ / "Compile" / file); }
    static std::string Original(const std::string& file) { return Read(Fixture() / file); }

    static fs::path suite_;
    fs::path dir_;
};

fs::path CompilableCode::suite_;

TEST_F(CompilableCode, HandlersAndHeadersOnEveryProcedureForm) {
    struct Command {
        std::string caption, golden;
    };
    const std::vector<Command> commands = {
        {"&Standard Errors/&Show", "clsCompile.show.cls"},   {"&Standard Errors/&Raise", "clsCompile.raise.cls"},
        {"&Standard Errors/&Next", "clsCompile.next.cls"},   {"&Standard Errors/&Blank", "clsCompile.blank.cls"},
        {"Procedure &Header", "clsCompile.header.cls"},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.caption);
        std::vector<std::string> steps;
        for (const auto& p : kProcedures) steps.insert(steps.end(), {"proc clsCompile " + p, kPopup + c.caption + "'"});
        const Result r = Run("commands", steps);
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        const std::string saved = Saved("clsCompile.cls");
        for (std::string_view wrong : {"Exit Friend", "Exit Static", "Exit Private", "_\r\n\r\nOn Error", "_\r\nOn Error"})
            EXPECT_EQ(saved.find(wrong), std::string::npos) << wrong;
        golden::Expect("app", WithoutDates(saved), c.golden);
        EXPECT_EQ(Saved("modLabels.bas"), Original("modLabels.bas"));
    }
}

TEST_F(CompilableCode, FriendAndStaticProceduresKeepTheirCodeUnderTheErrorCommands) {
    for (const std::string caption : {"&Show", "&Raise", "&Next", "&Blank"}) {
        SCOPED_TRACE(caption);
        std::vector<std::string> steps;
        for (const std::string p : {"Refresh", "CountCalls", "NextId"})
            steps.insert(steps.end(), {"proc clsCompile " + p, kPopup + "&Standard Errors/" + caption + "'"});
        const Result r = Run("friend", steps);
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_EQ(Saved("clsCompile.cls"), Original("clsCompile.cls"));
    }
}

// One header line for each line of the developer's comment: its text and its line breaks stay.
TEST_F(CompilableCode, ProcedureHeaderKeepsTheCommentAboveTheTitleAsItsDescription) {
    const Result r = Run("header", {"proc clsCompile Fill", kPopup + "Procedure &Header'"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string saved = Saved("clsCompile.cls");
    EXPECT_NE(saved.find("'*  Name         : Fill\r\n"
                         "'*  Description  : Fills the array with the running total\r\n"
                         "'*               : and answers how many values it took.\r\n"
                         "'*  Parameters   : lngValues() - Long, lngCount - Long\r\n"),
              std::string::npos)
        << saved;
    EXPECT_EQ(saved.find("'Fills the array"), std::string::npos) << "the comment moved into the block";
}

TEST_F(CompilableCode, TheProcStepFindsPropertyProcedures) {
    const Result r = Run("proc", {"proc clsCompile 'Property Let Amount'", kPopup + "&Standard Errors/&Raise'"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string saved = Saved("clsCompile.cls");
    EXPECT_NE(saved.find("Public Property Let Amount(ByVal lngValue As Long)\r\n\r\nOn Error GoTo errHandler\r\n"),
              std::string::npos)
        << saved;
    EXPECT_NE(saved.find("Public Property Get Amount() As Long\r\n    Amount = mlngTotal\r\nEnd Property"), std::string::npos);

    const Result get = Run("proc", {"proc clsCompile Amount", kPopup + "&Standard Errors/&Raise'"});
    ASSERT_EQ(get.status, 0) << get.out << get.err;
    EXPECT_NE(Saved("clsCompile.cls").find("Public Property Get Amount() As Long\r\n\r\nOn Error GoTo errHandler\r\n"),
              std::string::npos);
    const Result none = Run("proc", {"proc clsCompile 'Property Set Amount'"});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("there is no procedure \"Property Set Amount\" in clsCompile"), std::string::npos) << none.err;
}

TEST_F(CompilableCode, AutoDeclareDeclaresOnlyWhatIsUndeclaredAndWhereItCompiles) {
    const std::string key = "hotkey Ctrl+Alt+A";
    // A parameter of a Friend Sub, a parameter of a continued title, a local Static and a local Const
    // count as declared; strLast joins the commented Dim before its comment, dblRatio gets a Dim line of
    // its own below the continued Dim.
    const Result r = Run("declare", {"caret clsCompile 6 34", key, "caret clsCompile 25 29", key, "caret clsCompile 49 12",
                                     key, "caret clsCompile 50 25", key, "caret clsCompile 28 12", key,
                                     "caret clsCompile 38 13", key});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string saved = Saved("clsCompile.cls");
    EXPECT_NE(saved.find("    Dim lngI As Long, strLast As String ' the counter\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("    Dim strA As String, _\r\n        strB As String\r\nDim dblRatio As Double\r\n"),
              std::string::npos)
        << saved;
    golden::Expect("app", saved, "clsCompile.declared.cls");
}

TEST_F(CompilableCode, LineNumbersSkipDirectivesLabelsAndDeclarationsAndNeverRepeat) {
    const std::string add = kPopup + "M&isc./Add Line &Numbers'";
    // The third selection ends on the module's last line: the caret stays in the module, so Comment Block
    // right after it works on that line and both changes are saved.
    const Result r = Run("numbers", {"selection modLabels 7 1 33 1", add, "selection modLabels 34 1 37 1", add,
                                     "selection modLabels 40 1 48 1", add, kPopup + "&Comments/&Comment Block'"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string saved = Saved("modLabels.bas");
    for (std::string_view kept : {"\r\n#If DEBUG_BUILD Then\r\n", "\r\n#Else\r\n", "\r\n#End If\r\n",
                                  "\r\nFound:   ' the value is in range\r\n", "\r\nNextPixel:   Next j\r\n",
                                  "\r\n    elHigh = 2\r\nEnd Enum\r\n", "\r\n7       Exit Function\r\n",
                                  "\r\n9   End Function\r\n", "\r\n'' end of module\r\n"})
        EXPECT_NE(saved.find(kept), std::string::npos) << kept << "\n--\n" << saved;
    EXPECT_EQ(saved.find("\r\n1   End Function"), std::string::npos) << "no number twice in one procedure";
    golden::Expect("app", saved, "modLabels.numbered.bas");
}

TEST_F(CompilableCode, JoinLinesRefusesALineLongerThanTheLanguageTakes) {
    const Result r = Run("join", {"caret modLabels 15 5", kPopup + "M&isc./&Join Lines'"});
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    const std::string refusal = "These lines cannot be joined: the line would be 1178 characters long, and a line of code "
                                "holds at most 1023.";
    EXPECT_NE(r.out.find(refusal), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("(" + kPopup + "M&isc./&Join Lines'): refused: \"" + refusal + "\""), std::string::npos)
        << r.err;
    EXPECT_EQ(Saved("modLabels.bas"), Original("modLabels.bas"));

    const Result title = Run("join", {"caret clsCompile 23 5", kPopup + "M&isc./&Join Lines'"});
    ASSERT_EQ(title.status, 0) << title.out << title.err;
    EXPECT_NE(Saved("clsCompile.cls").find("\r\nPublic Function Fill(lngValues() As Long, ByVal lngCount As Long) As Long\r\n"),
              std::string::npos);
}

// The ten default hot keys of a first-run store, each pressed with the caret in a procedure: each reaches
// its own command (a tool not built yet fails the step under its own name), and a combination that no
// default holds reaches none.
TEST_F(CompilableCode, TheDefaultHotKeysRunTheirOwnCommands) {
    struct Key {
        std::string keys;
        std::string tool;         // the form or procedure the key reaches; "" for none that prints
        std::string present = {};  // a text the command writes into clsCompile
        std::string refused = {};  // what the command says when it refuses to run on this project
    };
    const std::string header = "'*  Name         : Fill\r\n", declared = "Dim lngI As Long, strLast As String ' the counter";
    const std::vector<Key> keys = {
        {"Ctrl+Shift+P", "frmProcedureBuilder"},
        {"Ctrl+Alt+H", "", header},
        {"Ctrl+Shift+W", ""},
        {"Ctrl+Alt+G", "frmGeneralOptions"},
        {"Ctrl+Alt+W", "modWordComplete"},
        {"Ctrl+Alt+A", "", declared},
        {"Ctrl+Shift+Q", "frmSQLFormatter"},
        {"Ctrl+Shift+S", "frmSearch"},
        {"Ctrl+Alt+C", "frmClipboardRing"},
        {"Ctrl+Alt+R", "modProjectBackup", {}, "You need to configure Project Backup for this project!"},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.keys);
        const Result r = Run("keys", {"caret modLabels 30 5", "caret clsCompile 28 12", "hotkey " + k.keys});
        const std::string all = r.out + r.err;
        // A key whose command refuses to run here fails its step with the command's reason.
        if (!k.refused.empty()) {
            EXPECT_EQ(r.status, 1) << all;
            EXPECT_NE(r.err.find("(hotkey " + k.keys + "): refused: \"" + k.refused + "\""), std::string::npos) << r.err;
            EXPECT_EQ(Saved("clsCompile.cls"), Original("clsCompile.cls"));
            continue;
        }
        // A key whose tool is not built yet fails its step, names the tool, and saves nothing.
        const auto failed = r.err.find("(hotkey " + k.keys + "): " + k.tool);
        if (!k.tool.empty() && failed != std::string::npos &&
            r.err.substr(failed, r.err.find('\n', failed) - failed).ends_with(" is not built yet")) {
            EXPECT_EQ(r.status, 1) << all;
            EXPECT_NE(r.err.find("nothing was saved"), std::string::npos) << r.err;
            EXPECT_EQ(Saved("clsCompile.cls"), Original("clsCompile.cls"));
            continue;
        }
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        if (k.tool.starts_with("frm")) {
            EXPECT_NE(all.find(k.tool), std::string::npos) << all;
        }
        // Whatever window opens or tool is reported missing is the key's own.
        std::istringstream lines(all);
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with("window ") || line.find(" is not built yet") != std::string::npos) {
                EXPECT_FALSE(k.tool.empty()) << line;
                EXPECT_NE(line.find(k.tool), std::string::npos) << line;
            }
        }
        const std::string saved = Saved("clsCompile.cls");
        for (const auto& text : {header, declared}) {
            EXPECT_EQ(saved.find(text) != std::string::npos, text == k.present) << text;
        }
        EXPECT_EQ(Saved("modLabels.bas"), Original("modLabels.bas"));
    }

    const Result wrong = Run("keys", {"proc clsCompile Fill", "hotkey Ctrl+Shift+H"});
    EXPECT_EQ(wrong.status, 1);
    EXPECT_NE(wrong.err.find("no hot key Ctrl+Shift+H is registered"), std::string::npos) << wrong.err;
    EXPECT_EQ(Saved("clsCompile.cls"), Original("clsCompile.cls"));
}

}  // namespace
