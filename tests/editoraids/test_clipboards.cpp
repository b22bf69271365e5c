// The clipboard ring dialog and the enhanced clipboard: texts gathered elsewhere, pasted at the caret
// of the selected component's code.
#include "AidsFixture.h"
#include "editoraids/Tools.h"
#include "editoraids/modEnhancedClipboard.h"
#include "host/ToolEntryPoints.h"
#include "host/frmTimerForm.h"
#include "host/modConnectLaunchers.h"
#include "platform/os/Clipboard.h"
#include "support/Golden.h"

namespace {

using namespace aidstest;
namespace ec = modEnhancedClipboard;

// Tries two ways of gathering text and pasting it into code: the clipboard ring with its dialog,
// and the enhanced clipboard, which joins copied pieces. Both fixtures empty their store in SetUp
// and again in TearDown, because it is shared and would outlast the test. For the ring, the user's
// steps are queued with Script before Show_ClipboardRing opens the dialog. For the enhanced
// clipboard, Run starts a command by name on the current selection. The results are read from the
// module, the message boxes and the system clipboard.
class ClipboardRingDialog : public AidsTest {
protected:
    void SetUp() override {
        AidsTest::SetUp();
        editoraids::RegisterTools();
        ClipboardRing.fill({});
        // Set on the same default form that Capture ticks. TearDown releases that form, so the
        // setting does not reach the next test.
        frmTimerForm::Default().SetUsingClipboardRing(true);
    }
    void TearDown() override {
        ClipboardRing.fill({});
        frmTimerForm::ReleaseDefault();
        AidsTest::TearDown();
    }
    // Text copied elsewhere, then a tick of the host's timer.
    static void Capture(const std::string& text) {
        os::Clipboard::Clear();
        os::Clipboard::SetText(text);
        // The tick is called by hand, so no test has to wait for a real timer.
        frmTimerForm::Default().tmrTimer_Timer();
    }
    // The steps are carried out while the dialog is shown, so they have to be queued before the
    // call that opens it.
    forms::FormScript& Script() { return user.OnForm("frmClipboardRing"); }
    // Puts the list into one string, each row as key=number:text and a bar, such as X1=01:four|,
    // so that one comparison covers order, keys and count.
    static std::string Rows(forms::Form& f) {
        auto& list = static_cast<forms::ListView&>(f.ControlByName("lvwClipboard"));
        std::string out;
        for (long i = 1; i <= list.Items().Count(); ++i)
            out += list.Items()(i).Key + "=" + list.Items()(i).Text() + ":" + list.Items()(i).SubItems(1) + "|";
        return out;
    }
};

TEST_F(ClipboardRingDialog, CapturesAreListedNewestFirstViewedAndPastedAtTheCaret) {
    for (const char* text : {"one", "two", "three", "four"}) Capture(text);
    std::string rows, rendering;
    Script()
        .Call([&](forms::Form& f) {
            // Rows and picture are taken while the form is open; the checks come after it has
            // closed.
            rows = Rows(f);
            rendering = f.Render();
        })
        .Choose("lvwClipboard", "X3")
        .Click("cmdView")
        .Click("cmdSet");
    // "Private " is 8 characters long, so column 9 lies just before mlngCount.
    auto& m = Activate("Module1", 3, 9);  // "Private |mlngCount As Long"
    modConnect::Show_ClipboardRing();
    EXPECT_EQ(rows, "X1=01:four|X2=02:three|X3=03:two|X4=04:one|");
    golden::Expect("editoraids", rendering, "frmClipboardRing.txt");
    ASSERT_EQ(forms::ShownMessageBoxes().size(), 1u);
    // The third row was chosen before View was clicked. Counting back from four, the newest, it
    // holds two.
    EXPECT_EQ(forms::ShownMessageBoxes()[0].Title, "Clipboard Ring - Item 03");
    EXPECT_EQ(forms::ShownMessageBoxes()[0].Prompt, "two");
    // The entry goes in as it is, with no blank or line break added.
    EXPECT_EQ(m.Lines(3, 1), "Private twomlngCount As Long");
    // Each queued step must have been used; a dialog that ended early would leave some over.
    EXPECT_TRUE(user.Exhausted());
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(ClipboardRingDialog, PasteCodeCases) {
    struct Row {
        const char* name;
        std::string line;
        long column;
        std::string entry;
        std::string expected;
    };
    // In a line of five characters, columns 1 and 6 are the two ends. In the last row the line is
    // cut behind ab: the first line of the entry joins ab, and the last one takes cde.
    const Row rows[] = {
        {"caret at column 1", "abcde", 1, "X", "Xabcde"},
        {"caret after the last character", "abcde", 6, "X", "abcdeX"},
        {"an entry of three lines in the middle", "abcde", 3, "1\r\n2\r\n3", "ab1\r\n2\r\n3cde"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Written straight into the first slot, so no capture is needed.
        ClipboardRing[1] = row.entry;
        auto& m = Module("Module1");
        m.ReplaceLine(6, row.line);
        Activate("Module1", 6, row.column, 6, row.column);
        Script().Click("cmdSet");
        modConnect::Show_ClipboardRing();
        // Reads as many lines as the expected text has: one for the first two rows, three for the
        // last.
        EXPECT_EQ(m.Lines(6, static_cast<long>(vb::Split(row.expected, "\r\n").size())), row.expected);
    }
    // A module without lines: the entry becomes its first lines.
    SetCode("Class1", {});
    ClipboardRing[1] = "Dim x";
    Activate("Class1", 1, 1);
    Script().Click("cmdSet");
    modConnect::Show_ClipboardRing();
    EXPECT_EQ(Text(Module("Class1")), "Dim x");
    EXPECT_TRUE(reported.errors.empty());
    EXPECT_TRUE(Prompts().empty());
}

TEST_F(ClipboardRingDialog, AReadOnlyFormOrNoComponentChangesNothing) {
    ClipboardRing[1] = "'pasted";
    MakeReadOnly("Form1");
    const std::string before = Text(Module("Form1"));
    Activate("Form1", 1, 1);
    Script().Click("cmdSet");
    modConnect::Show_ClipboardRing();
    EXPECT_EQ(Text(Module("Form1")), before);
    EXPECT_EQ(Prompts(), std::vector<std::string>{
                             "Either the file Form1 is readonly or it's checked in within Source Code control."});

    // A read-only module is refused by the IDE: the same warning.
    forms::ClearShownBoxes();
    MakeReadOnly("Module1");
    Activate("Module1", 1, 1);
    Script().Click("cmdSet");
    modConnect::Show_ClipboardRing();
    EXPECT_EQ(Prompts(), std::vector<std::string>{
                             "Either the file Module1 is readonly or it's checked in within Source Code control."});
    EXPECT_EQ(Module("Module1").Lines(1, 1), "Option Explicit");

    // Without this the warning about Module1 would still be listed. With no component selected
    // there is nowhere to paste, and the dialog ends with neither a prompt nor an error.
    forms::ClearShownBoxes();
    vbe->SetSelectedVBComponent(nullptr);
    Script().Click("cmdSet");
    modConnect::Show_ClipboardRing();
    EXPECT_TRUE(Prompts().empty());
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(ClipboardRingDialog, PasteClipboardPutsTheEntryBackAndAnEmptyRingOffersOnlyClose) {
    Capture("first");
    Capture("second");
    // X2 is the older capture. The clipboard holds second at this moment, so reading first
    // afterwards shows that the button wrote to it.
    Script().Choose("lvwClipboard", "X2").Click("cmdPasteClipboard");
    modConnect::Show_ClipboardRing();
    EXPECT_EQ(os::Clipboard::GetText(), "first");

    ClipboardRing.fill({});
    // A slot with nothing but blanks counts as empty and must give no row.
    ClipboardRing[2] = "   ";
    std::string rows;
    // Starts as true, so a step that never ran cannot pass for three disabled buttons.
    bool anyEnabled = true;
    Script()
        .Call([&](forms::Form& f) {
            rows = Rows(f);
            anyEnabled = f.ControlByName("cmdSet").Enabled() || f.ControlByName("cmdView").Enabled() ||
                         f.ControlByName("cmdPasteClipboard").Enabled();
        })
        .Click("cmdClose");
    modConnect::Show_ClipboardRing();
    EXPECT_EQ(rows, "");
    EXPECT_FALSE(anyEnabled);
}

// Puts a known text on the system clipboard, so that a test can see whether the enhanced
// clipboard, which keeps its pieces apart from it, has left it alone.
class EnhancedClipboard : public AidsTest {
protected:
    void SetUp() override {
        AidsTest::SetUp();
        editoraids::RegisterTools();
        ec::EnhancedClipboardClear();
        os::Clipboard::SetText("the user's own");
    }
    void TearDown() override {
        ec::EnhancedClipboardClear();
        AidsTest::TearDown();
    }
    // The entry is looked up by its name, so RegisterTools has to have run.
    void Run(std::string_view entry) { host::tools::Run(entry, vbe); }
};

TEST_F(EnhancedClipboard, PiecesAreGatheredByTheBlankLineOptionAndPastedInPlaceOfAnEmptyLine) {
    struct Row {
        const char* option;
        std::string gathered;
        std::string pasted;  // Module1 from line 4 on afterwards
    };
    // With 1 a blank line goes in front of each piece, the first one included; with 0 the pieces
    // follow one another directly.
    const Row rows[] = {
        {"1", "\r\nOption Explicit\r\n\r\nPrivate mlngCount As Long\r\n",
         "\r\nOption Explicit\r\n\r\nPrivate mlngCount As Long\r\n\r\nPublic Sub Main()"},
        {"0", "Option Explicit\r\nPrivate mlngCount As Long\r\n",
         "Option Explicit\r\nPrivate mlngCount As Long\r\n\r\nPublic Sub Main()"},
    };
    // Taken once before the loop, because each round pastes into Module1 and the next has to start
    // from the same code.
    const auto original = vb::Split(Text(Module("Module1")), "\r\n");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.option);
        SetCode("Module1", original);
        ec::EnhancedClipboardClear();
        SetOption(ec::kAddBlankLineOnCopy, row.option);
        Activate("Module1", 1, 3, 1, 5);  // part of one line: the whole line
        Run("EnhancedClipboardCopy");
        Activate("Module1", 3, 1, 4, 1);  // ending at column 1 of a line: that line too
        Run("EnhancedClipboardCopy");
        EXPECT_EQ(ec::EnhancedClipboardText(), row.gathered);
        Activate("Module1", 4, 1);
        Run("EnhancedClipboardPaste");
        const long lines = static_cast<long>(vb::Split(row.pasted, "\r\n").size());
        EXPECT_EQ(Module("Module1").Lines(4, lines), row.pasted);
    }
}

TEST_F(EnhancedClipboard, PasteSplitsTheLineAtTheCaretAndLeavesTheClipboard) {
    SetOption(ec::kClearOnPaste, "0");
    ec::EnhancedClipboardCopy("A\r\nB");
    SetOption(ec::kAddBlankLineOnCopy, "0");
    ec::EnhancedClipboardClear();
    // Copied again after the clear, now with the blank line option at 0, so that no blank line
    // stands in front of A.
    ec::EnhancedClipboardCopy("A\r\nB");
    // The caret stands behind "Private ", so A ends the first half of the line and B begins the
    // second.
    Activate("Module1", 3, 9);
    Run("EnhancedClipboardPaste");
    EXPECT_EQ(Module("Module1").Lines(3, 2), "Private A\r\nBmlngCount As Long");
    // The text stays for a second paste; with Clear Clipboard on Paste the second does nothing.
    SetOption(ec::kClearOnPaste, "1");
    // at a line's start the lines go in as lines: the last one does not join the caret's line
    Activate("Module1", 1, 1);
    Run("EnhancedClipboardPaste");
    EXPECT_EQ(Module("Module1").Lines(1, 3), "A\r\nB\r\nOption Explicit");
    Run("EnhancedClipboardPaste");
    EXPECT_EQ(Module("Module1").Lines(1, 1), "A");
    EXPECT_EQ(os::Clipboard::GetText(), "the user's own");
    EXPECT_TRUE(Prompts().empty());
}

TEST_F(EnhancedClipboard, CopyProcedureTakesTheProcedureOfTheCaretOfAnyKind) {
    SetOption(ec::kAddBlankLineOnCopy, "0");
    SetCode("Class1", {"Option Explicit", "", "' The amount.", "Public Property Get Amount() As Long",
                       "    Amount = 1", "End Property", "", "' Refreshes.", "Public Sub Refresh()", "End Sub"});
    Activate("Class1", 1, 1);  // the declarations: nothing
    Run("EnhancedClipboardCopyProcedure");
    EXPECT_EQ(ec::EnhancedClipboardText(), "");
    // A line in the body is enough to find the procedure; the comment right above its title is
    // copied with it.
    Activate("Class1", 5, 3);
    Run("EnhancedClipboardCopyProcedure");
    EXPECT_EQ(ec::EnhancedClipboardText(), "' The amount.\r\nPublic Property Get Amount() As Long\r\n    Amount = 1\r\nEnd Property");
    ec::EnhancedClipboardClear();
    Activate("Class1", 9, 1);
    Run("EnhancedClipboardCopyProcedure");
    // The blank line above the comment is left out.
    EXPECT_EQ(ec::EnhancedClipboardText(), "' Refreshes.\r\nPublic Sub Refresh()\r\nEnd Sub");
    // Only the caret: Copy appends nothing.
    Activate("Class1", 9, 3);
    Run("EnhancedClipboardCopy");
    EXPECT_EQ(ec::EnhancedClipboardText(), "' Refreshes.\r\nPublic Sub Refresh()\r\nEnd Sub");
    Run("EnhancedClipboardClear");
    EXPECT_EQ(ec::EnhancedClipboardText(), "");
}

TEST_F(EnhancedClipboard, NothingToPasteNoCodeWindowAndReadOnlyModules) {
    // What is gathered is looked at before the code window: with nothing to paste, a missing
    // window brings no prompt. Only once x is gathered does the same state lead to the message.
    vbe->SetSelectedVBComponent(nullptr);
    Run("EnhancedClipboardPaste");
    EXPECT_TRUE(Prompts().empty());
    SetOption(ec::kAddBlankLineOnCopy, "0");
    ec::EnhancedClipboardCopy("   ");  // spaces only count as nothing gathered
    Run("EnhancedClipboardPaste");
    EXPECT_TRUE(Prompts().empty());
    ec::EnhancedClipboardCopy("x");
    Run("EnhancedClipboardPaste");
    EXPECT_EQ(Prompts(), std::vector<std::string>{"You need to open a code window!"});
    forms::ClearShownBoxes();
    MakeReadOnly("Module1");
    Activate("Module1", 1, 1);
    Run("EnhancedClipboardPaste");
    EXPECT_EQ(Prompts(), std::vector<std::string>{
                             "Either the file Module1 is readonly or it's checked in within Source Code control."});
    // A refused paste does not use up the gathered text.
    EXPECT_EQ(ec::EnhancedClipboardText(), "x");
    EXPECT_TRUE(reported.errors.empty());
}

}  // namespace
