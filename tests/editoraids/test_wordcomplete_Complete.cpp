// Word completion at the caret: the word found left of the caret, the stored code put in its place
// with its placeholders filled, further lines indented to the word's column, and the caret placed.
#include "AidsFixture.h"
#include "editoraids/modWordComplete.h"
#include "settings/modGeneral.h"

namespace {

using namespace aidstest;
using modWordComplete::Complete_Word;

// Runs Complete_Word on module text and checks the changed lines, the caret and the messages
// shown. A test stores entries in the settings section that holds the word list, puts a word into
// a module, activates that pane with the caret at the word and completes. Both the entries and the
// pane have to be in place before the call, since Complete_Word takes no arguments. Load_Words and
// the event-name helper are tested on their own at the end.
class WordComplete : public AidsTest {
protected:
    // Puts the single line into Module1's Main at line 6 and completes at the column.
    std::string CompleteIn(const std::string& line, long column) {
        auto& m = Module("Module1");
        m.ReplaceLine(6, line);
        Activate("Module1", 6, column);
        Complete_Word();
        return m.Lines(6, 1);
    }
    void Store(std::string_view typed, std::string_view code) { vb::SaveSetting("QorvexPlim", "WCW92", typed, code); }
};

TEST_F(WordComplete, DefaultsExpandAtTheCaretAndPlaceItAtTheMarker) {
    struct Row {
        const char* name;
        std::string line;
        long column;
        std::string expected;
        // 0 in the rows whose word is no entry; their caret is not checked.
        long caret;
    };
    // The caret follows from the word's start. In the first row the word starts at column 5 and
    // the marker is the ninth character of the stored code, so the caret goes to 4 + 9 = 13,
    // between the quotes. Without a marker it goes one column left of the word: 4 in most rows, 3
    // in the last.
    const Row rows[] = {
        // The IDE's listing gives the built-in constant its own case.
        {"marker of MsgBox", "    ms", 7, "    MsgBox \"\", vbOKOnly", 13},
        {"no marker: caret left of the word", "    do", 7, "    DoEvents", 4},
        {"capital letters find the entry", "    DO", 7, "    DoEvents", 4},
        {"trailing spaces are trimmed and kept", "    do   ", 10, "    DoEvents   ", 4},
        {"caret inside a word takes one more letter", "    es rest", 7, "    Exit Sub rest", 4},
        {"the character right of the caret joins the word", "    x(un)", 8, "    x(un)", 0},
        {"a dot before the word belongs to it", "    Me.un", 10, "    Me.un", 0},
        {"text right of the word stays", "    un 'bye", 7, "    Unload Me 'bye", 4},
        {"the same text elsewhere stays", "un un", 6, "un Unload Me", 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CompleteIn(row.line, row.column), row.expected);
        if (row.caret) {
            EXPECT_EQ(CaretOf(Module("Module1")), (Caret{6, row.caret}));
        }
    }
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(WordComplete, FurtherLinesStartAtTheWordsColumnAndTheCaretFindsTheMarkerLine) {
    Store("iff", "If <Cursor Position> Then\r\n\tx\r\nEnd If");
    Store("tb", "Select Case x\r\n\tCase <Cursor Position>\r\nEnd Select\r\n");
    auto& m = Module("Module1");
    CompleteIn("        iff", 12);
    EXPECT_EQ(m.Lines(6, 3), "        If  Then\r\n        \tx\r\n        End If");
    // The marker is the fourth character of the code, behind 8 columns of indentation.
    EXPECT_EQ(CaretOf(m), (Caret{6, 8 + 4}));

    m.ReplaceLine(7, "  tb rest");
    Activate("Module1", 7, 5);
    Complete_Word();
    // Marker on the second line after a tab: its position 7 plus 3 for the tab; the code's own last
    // CR LF carries the rest of the line onto a line of its own.
    EXPECT_EQ(m.Lines(7, 4), "  Select Case x\r\n  \tCase \r\n  End Select\r\n   rest");
    EXPECT_EQ(CaretOf(m), (Caret{8, 2 + 7 + 3}));
}

TEST_F(WordComplete, PlaceholdersTakeTheActiveCodePanesModule) {
    Store("hdr", "' <Project Name>.<Module Name>.<Procedure Name> by <Username> on <Date> at <Time>");
    Store("cc", "<Current Control>.Text = <Caption>");
    SetOption(modWordComplete::kUseFormProperties, "1");
    auto& form = Module("Form1");
    // The first line inside the procedure, so that the control and procedure placeholders have
    // Text1_Change to work from.
    const long line = form.ProcBodyLine("Text1_Change", 0) + 1;
    form.ReplaceLine(line, "    cc");
    Activate("Form1", line, 7);
    // Another component selected in the Project window does not lend its names.
    vbe->SetSelectedVBComponent(project->VBComponents()->Item("Class1"));
    Complete_Word();
    EXPECT_EQ(form.Lines(line, 1), "    Text1.Text = Orders");

    form.ReplaceLine(line, "    hdr");
    Activate("Form1", line, 8);
    Complete_Word();
    // In a form the module name becomes TypeName(Me) and no line is added above, unlike in
    // Module1. User, date and time are literals here, so they must be fixed before the test runs.
    EXPECT_EQ(form.Lines(line, 1), "    ' Aids.TypeName(Me).Text1_Change by tester on 15 Dec 2026 at 10:30");
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(WordComplete, ModuleNameAddsTheConstantAboveAndTheCaretFollowsItsLine) {
    Store("mn", "Err.Raise 5, <Module Name><Cursor Position>");
    auto& m = Module("Module1");
    m.ReplaceLine(6, "    mn");
    Activate("Module1", 6, 7);
    Complete_Word();
    EXPECT_EQ(m.Lines(7, 1), "    Err.Raise 5, VB_MODULE_NAME");
    EXPECT_NE(m.Lines(1, 6).find("Private Const VB_MODULE_NAME = \".Module1\""), std::string::npos);
    // Measured after the module name is filled in: the text up to it takes 13 characters and
    // VB_MODULE_NAME 14, so the marker stands at 28.
    EXPECT_EQ(CaretOf(m), (Caret{7, 4 + 28}));
}

TEST_F(WordComplete, ModuleNameInTheDeclarationsKeepsTheCaretLine) {
    Store("mn", "'<Module Name>");
    auto& m = Module("Module1");
    m.ReplaceLine(2, "mn");
    Activate("Module1", 2, 3);
    Complete_Word();
    // The constant goes in below the caret line, which therefore keeps its number.
    EXPECT_EQ(m.Lines(2, 1), "'VB_MODULE_NAME");
}

TEST_F(WordComplete, NothingHappensWithoutAnEntryAndAMessageWithoutAPane) {
    vb::DeleteSetting("QorvexPlim", "WCW92");
    EXPECT_EQ(CompleteIn("    ms", 7), "    ms");
    EXPECT_TRUE(Prompts().empty());

    modGeneral::CreateDefaultsWordComplete();
    EXPECT_EQ(CompleteIn("    zz", 7), "    zz");
    EXPECT_TRUE(Prompts().empty());

    vbe->SetActiveCodePane(nullptr);
    Complete_Word();
    EXPECT_EQ(Prompts(), std::vector<std::string>{"You need to open a code window!"});
}

TEST_F(WordComplete, AReadOnlyModuleNamesTheCodePanesComponent) {
    auto& m = Module("Module1");
    Activate("Module1", 6, 7);
    vbe->SetSelectedVBComponent(project->VBComponents()->Item("Form1"));
    Component("Module1").SetReadOnlyMark(true);
    Complete_Word();
    EXPECT_EQ(m.Lines(6, 1), "    ms");
    EXPECT_EQ(Prompts(), std::vector<std::string>{ReadOnlyText("Module1")});
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(WordComplete, LoadWordsFillsTheGridWithATrailingBlankRow) {
    forms::Form form("frmGrid");
    forms::MSFlexGrid grid(form, "grdWords");
    const auto words = modWordComplete::Load_Words(&grid);
    ASSERT_EQ(words.size(), 8u);
    // Ten rows are the heading, the eight default entries and the blank row 9, which is left
    // current.
    EXPECT_EQ(grid.Rows(), 10);
    EXPECT_EQ(grid.TextMatrix(4, 0), "ms");
    EXPECT_EQ(grid.TextMatrix(4, 1), "MsgBox \"<Cursor Position>\", vbOkOnly");
    EXPECT_EQ(grid.Row(), 9);
    EXPECT_EQ(grid.Col(), 0);
}

TEST(ControlNameOfEventName, IsTheTextBeforeTheFirstUnderscore) {
    using modVBIDEFunctions::GetControlNameFromControlEventName;
    EXPECT_EQ(GetControlNameFromControlEventName("cmdOK_Click"), "cmdOK");
    EXPECT_EQ(GetControlNameFromControlEventName("Form_Load"), "Form");
    // No underscore means no control, so the result is empty rather than the whole name.
    EXPECT_EQ(GetControlNameFromControlEventName("Main"), "");
    EXPECT_EQ(GetControlNameFromControlEventName("  "), "");
}

}  // namespace
