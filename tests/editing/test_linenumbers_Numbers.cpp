// Adding and removing line numbers, module-wide and in a selection.
#include <algorithm>
#include <cctype>

#include "editing/modLineNumbers.h"
#include "test_indenter_Fixture.h"

namespace linestest {
namespace {

using namespace modVBIDEFunctions;

// Checks numbering on real modules in two forms: the toggle for a whole component, and the pair of
// commands that add or remove numbers in a range of lines. Both leave alone numbers that
// statements jump to and lines that continue a statement. They differ in how they treat a
// read-only module and a line too long to number, so several tests run one form against rules the
// other does not share. The fixture collects reported errors and shown prompts, which the tests
// compare along with the text.
class LineNumbersTest : public LinesTest {
protected:
    // The result does not tell whether a line changed: a read-only or unsaved component that is
    // left as it was gives true as well.
    bool Toggle(std::string_view name) {
        auto component = ComponentPtr(name);
        return Invert_LineNumbers_Mod(vbe, component);
    }
};

TEST_F(LineNumbersTest, NumberingAndUnnumberingGivesTheModuleBackByteForByte) {
    for (std::string_view name : {"modNumbers", "modSort", "frmMain"}) {
        const std::string original = Text(Module(name));
        ASSERT_TRUE(Toggle(name));
        // Without this check a toggle that did nothing would pass the round trip below.
        EXPECT_NE(Text(Module(name)), original) << name;
        ASSERT_TRUE(Toggle(name));
        EXPECT_TRUE(Text(Module(name)) == original) << name << " comes back as it was";
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(LineNumbersTest, NumbersStatementsOfEveryProcedureAsTheGoldenFile) {
    ASSERT_TRUE(Toggle("modNumbers"));
    ExpectGolden(Text(Module("modNumbers")) + "\r\n", "modNumbers.numbered.txt");
}

TEST_F(LineNumbersTest, TheRemoverTakesOnlyTheNumberAndItsBlanksWhateverTheirLayout) {
    vbide::CodeModule& m = Module("modSort");
    // The lines vary what follows the digits: 20 has six blanks and keeps three, 1234z has none
    // and still loses its number, and 30 alone leaves an empty line. Digits before a colon, as in
    // 99:, are a label and stay.
    SetCode(m, {"Sub Foo()", "10 x = 1", "20      y = 2", "1234z = 3", "30", "Label1: w = 4", "99: v = 5", "End Sub"});
    ASSERT_TRUE(Toggle("modSort"));
    EXPECT_EQ(LinesOf(m), (std::vector<std::string>{"Sub Foo()", "x = 1", "   y = 2", "z = 3", "", "Label1: w = 4",
                                                    "99: v = 5", "End Sub"}));
}

TEST_F(LineNumbersTest, NumbersAfterBlanksCountAndContinuationLinesNeverDo) {
    // The field toggled holds the lines after the first toggle, which may add or remove numbers
    // depending on what in holds.
    struct Case {
        const char* label;
        std::vector<std::string> in, toggled;
    };
    // In the third case 20, 40, 60, 70, 80, 85 and 90 stay because a GoTo, Resume, Then, Else,
    // GoSub or On Error GoTo in Foo names them. 10 and 30 go, since they are named only inside a
    // string and a comment. The 20 in Bar goes too: a jump in Foo does not reach into another
    // procedure.
    const Case cases[] = {
        {"numbers an indenter moved in are still the lines' numbers: the toggle takes them away",
         {"Sub Foo()", "    1       vNames = Split(s)", "    2       x = 1", "End Sub"},
         {"Sub Foo()", "    vNames = Split(s)", "    x = 1", "End Sub"}},
        {"a continuation line that starts with a digit is neither a number nor numbered",
         {"Sub Foo()", "x = 1 + _", "2", "y = 3", "End Sub"},
         {"Sub Foo()", "1   x = 1 + _", "2", "2   y = 3", "3   End Sub"}},
        {"a number a statement of its procedure jumps to is a label the code needs: it stays",
         {"Sub Foo()", "10    Dim x As Integer", "20    x = 1", "30    If x = 1 Then GoTo 20", "40    On Error GoTo 90",
          "50    If x Then 60 Else 70", "60    On x GoSub 80, 85", "70 Resume 40", "80 Exit Sub",
          "85 s = \"GoTo 10\" ' GoTo 30", "90 Err.Clear", "End Sub", "Sub Bar()", "20 y = 2", "End Sub"},
         {"Sub Foo()", " Dim x As Integer", "20    x = 1", " If x = 1 Then GoTo 20", "40    On Error GoTo 90",
          " If x Then 60 Else 70", "60    On x GoSub 80, 85", "70 Resume 40", "80 Exit Sub",
          "85 s = \"GoTo 10\" ' GoTo 30", "90 Err.Clear", "End Sub", "Sub Bar()", "y = 2", "End Sub"}},
        {"the lines a directive or a comment goes on to take no number; every line keeps its other bytes",
         {"Sub Foo(ByVal str As String)", "Dim step As Long, base(1 To 3) As Long", "#If A Or _", "    B Then",
          "step = MID(str, 1)", "#End If", "' see the file & _", "  log for details", "For i = 10 To LBound(base) Step -1",
          "Next i", "End Sub"},
         {"Sub Foo(ByVal str As String)", "Dim step As Long, base(1 To 3) As Long", "#If A Or _", "    B Then",
          "1   step = MID(str, 1)", "#End If", "' see the file & _", "  log for details",
          "2   For i = 10 To LBound(base) Step -1", "3   Next i", "4   End Sub"}},
    };
    vbide::CodeModule& m = Module("modSort");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LoadCode(m, c.in);
        // Read back from the module, so the round trip below is compared with what the module
        // really held after loading.
        const auto in = LinesOf(m);
        ASSERT_TRUE(Toggle("modSort"));
        EXPECT_EQ(LinesOf(m), c.toggled);
        ASSERT_TRUE(Toggle("modSort"));
        // Any leading digit counts here, even on a continuation line. The second case, with its
        // lone 2, therefore skips the round-trip check along with the first and third, and only
        // the last case goes through it.
        const bool numbered = std::any_of(in.begin(), in.end(), [](const std::string& l) {
            const std::string t = vb::LTrim(l);
            // The cast matters because std::isdigit is undefined for a negative char value.
            return !t.empty() && std::isdigit(static_cast<unsigned char>(t[0]));
        });
        if (!numbered) {
            EXPECT_EQ(LinesOf(m), in) << "numbering and unnumbering gives the module back";
        }
        // The module now stands as it did before the first toggle or in a numbered form of it, so
        // a third toggle must land on the same lines as the first.
        ASSERT_TRUE(Toggle("modSort"));
        EXPECT_EQ(LinesOf(m), c.toggled) << "every second toggle gives the same module";
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(LineNumbersTest, AReadOnlyOrUnsavedComponentIsLeftAloneQuietly) {
    MakeReadOnly(folder / "modNumbers.bas");
    const std::string original = Text(Module("modNumbers"));
    EXPECT_TRUE(Toggle("modNumbers"));
    EXPECT_EQ(Text(Module("modNumbers")), original);
    // This component was added in memory and not saved, which the toggle treats like a read-only
    // one: it returns true, changes nothing and shows no prompt.
    auto fresh = project->VBComponents()->Add(vbide::vbext_ct_StdModule);
    fresh->CodeModule()->InsertLines(1, "Sub Foo()\r\nx = 1\r\nEnd Sub");
    EXPECT_TRUE(Invert_LineNumbers_Mod(vbe, fresh));
    EXPECT_EQ(fresh->CodeModule()->Lines(2, 1), "x = 1");
    EXPECT_TRUE(Prompts().empty());
}

// A read-only .frx does not hold the toggle back, while a read-only .bas does in the test above.
TEST_F(LineNumbersTest, ANumberedLineOnlyTheFormCompanionMakesReadOnlyIsStillNumbered) {
    MakeReadOnly(folder / "frmMain.frx");
    EXPECT_TRUE(Toggle("frmMain"));
    EXPECT_EQ(Module("frmMain").Lines(Module("frmMain").CountOfLines() - 1, 1), "1   Caption = \"Loaded\"");
}

TEST_F(LineNumbersTest, SelectionFormatPadsTheNumberToFourColumns) {
    vbide::CodeModule& m = Module("modSort");
    std::vector<std::string> code{"Sub Foo()"};
    for (int i = 0; i < 1030; ++i) code.push_back("x = " + std::to_string(i));
    code.push_back("End Sub");
    SetCode(m, code);
    const std::string original = Text(m);
    AddLineNumbersToSelectedCode(m, 1, m.CountOfLines());
    ASSERT_TRUE(errors.empty());
    EXPECT_EQ(m.Lines(1, 1), "Sub Foo()");
    // The number and its blanks fill four columns: 7 takes three blanks, 42 takes two and 512
    // takes one. 1024 fills the field by itself and still gets one blank, or it would run into the
    // statement.
    EXPECT_EQ(m.Lines(8, 1), "7   x = 6");
    EXPECT_EQ(m.Lines(43, 1), "42  x = 41");
    EXPECT_EQ(m.Lines(513, 1), "512 x = 511");
    EXPECT_EQ(m.Lines(1025, 1), "1024 x = 1023") << "a blank after a number of four digits too";
    RemoveLineNumbersFromSelectedCode(m, 1, m.CountOfLines());
    EXPECT_TRUE(Text(m) == original) << "the selection remover gives the lines back";
    long line = 0, column = 0, endLine = 0, endColumn = 0;
    m.CodePane()->GetSelection(line, column, endLine, endColumn);
    // The remover leaves the cursor at the start of the last line of the range.
    EXPECT_EQ(line, m.CountOfLines());
    EXPECT_EQ(column, 1);
}

TEST_F(LineNumbersTest, SelectionNumbersContinueFromTheFirstLinesNumber) {
    vbide::CodeModule& m = Module("modSort");
    // The 12 on the first selected line sets the count, so b gets 13. Case 3 and the continuation
    // line take no number and use none up, which leaves 14 for c and 15 for End Sub.
    SetCode(m, {"Sub Foo()", "12  a = 1", "b = 2", "Case 3", "c = 4 _", "  + 1", "End Sub"});
    AddLineNumbersToSelectedCode(m, 2, 7);
    EXPECT_EQ(LinesOf(m), (std::vector<std::string>{"Sub Foo()", "12  a = 1", "13  b = 2", "Case 3", "14  c = 4 _", "  + 1",
                                                    "15  End Sub"}));
}

TEST_F(LineNumbersTest, TheSelectionCommandsNumberFromTheFirstLineAndTakeAwayOnlyNumbersNothingJumpsTo) {
    struct Case {
        // The flag add picks the command: true adds numbers to the lines first to last, false
        // removes them.
        const char* label;
        bool add;
        long first, last;  // the selection, lines of the code below
        std::vector<std::string> code, expected;
    };
    // In the third case the first selected line has no number, so counting starts at 1. 1, 2 and 3
    // are already in the procedure, so c gets 4 and e gets 5. In the second case 500 stays and
    // does not move the count, so c after it gets 2.
    const Case cases[] = {
        {"numbers go on from the first selected line's number, with a blank after four digits", true, 2, 5,
         {"Sub S()", "999 a = 1", "b = 2", "c = 3", "2000 d = 4", "End Sub"},
         {"Sub S()", "999 a = 1", "1000 b = 2", "1001 c = 3", "2000 d = 4", "End Sub"}},
        {"from 1 when the first selected line has none, whatever numbers stand below", true, 1, 4,
         {"Sub S()", "a = 1", "500 b = 2", "c = 3", "End Sub"},
         {"Sub S()", "1   a = 1", "500 b = 2", "2   c = 3", "End Sub"}},
        {"passing over the numbers the procedure carries outside the selection", true, 4, 6,
         {"Sub S()", "1   a = 1", "2   b = 2", "c = 3", "3   d = 4", "e = 5", "End Sub"},
         {"Sub S()", "1   a = 1", "2   b = 2", "4   c = 3", "3   d = 4", "5   e = 5", "End Sub"}},
        {"a line a statement goes on to keeps its leading digit", false, 1, 5,
         {"Sub S()", "10  x = Foo(1, _", "0, 2)", "20  y = 1", "End Sub"},
         {"Sub S()", "x = Foo(1, _", "0, 2)", "y = 1", "End Sub"}},
        {"so does one whose statement begins above the selection", false, 3, 4,
         {"Sub S()", "10  x = Foo(1, _", "0, 2)", "20  y = 1", "End Sub"},
         {"Sub S()", "10  x = Foo(1, _", "0, 2)", "y = 1", "End Sub"}},
        {"a number that a GoTo, a Resume or an On Error GoTo of the procedure names stays", false, 3, 8,
         {"Sub S()", "    On Error GoTo 100", "20  If a Then GoTo 50", "30  b = 1", "50  Resume 80", "80  c = 1",
          "    Exit Sub", "100 d = -1", "End Sub"},
         {"Sub S()", "    On Error GoTo 100", "If a Then GoTo 50", "b = 1", "50  Resume 80", "80  c = 1", "    Exit Sub",
          "100 d = -1", "End Sub"}},
        {"four digits and their blank go", false, 1, 3, {"Sub S()", "1000 a = 1", "End Sub"}, {"Sub S()", "a = 1", "End Sub"}},
    };
    vbide::CodeModule& m = Module("modSort");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SetCode(m, c.code);
        // The code is not set again between the runs, so the second works on the first one's
        // result and must change nothing: lines already numbered keep their numbers, and labels
        // left by the remover stay.
        for (int run = 0; run < 2; ++run) {
            if (c.add) AddLineNumbersToSelectedCode(m, c.first, c.last);
            else RemoveLineNumbersFromSelectedCode(m, c.first, c.last);
            EXPECT_EQ(LinesOf(m), c.expected) << (run == 0 ? "the first run" : "a second run");
        }
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(LineNumbersTest, ALineANumberWouldPushPastTheLongestLineStaysAsItIsAndTheRunSaysSo) {
    // The statement is 1020 characters long: 14 up to and including the opening quote, 1005 equals
    // signs and the closing quote. A one-digit number with its three blanks makes 1024, one more
    // than a line may hold.
    const std::string statement = "mstrBanner = \"" + std::string(1005, '=') + "\"";
    vbide::CodeModule& m = Module("modSort");
    for (const bool selection : {false, true}) {
        SCOPED_TRACE(selection ? "the selection command" : "the module toggle");
        SetCode(m, {"Sub S()", "a = 1", statement, "b = 2", "End Sub"});
        // Each pass compares the whole list of prompts, so boxes shown earlier have to be cleared
        // first.
        forms::ClearShownBoxes();
        if (selection) AddLineNumbersToSelectedCode(m, 1, 5);
        else ASSERT_TRUE(Toggle("modSort"));
        const std::vector<std::string> lines = LinesOf(m);
        EXPECT_EQ(lines[2], statement);
        // The toggle uses up a number on the line it leaves alone, so b gets 3. The selection
        // command does not, so b gets 2.
        EXPECT_EQ(lines[3], selection ? "2   b = 2" : "3   b = 2");
        EXPECT_EQ(Prompts(), std::vector<std::string>{"modSort: line 3 was left as it is: changed, it would be longer "
                                                      "than the 1023 characters a line of code holds."});
    }
}

TEST_F(LineNumbersTest, ASelectionOfAReadOnlyModuleGetsTheWarningAndStaysAsItWas) {
    MakeReadOnly(folder / "modNumbers.bas");
    vbide::CodeModule& m = Module("modNumbers");
    const std::string original = Text(m);
    AddLineNumbersToSelectedCode(m, 1, m.CountOfLines());
    EXPECT_EQ(Text(m), original);
    // Unlike the module toggle, which passes over a read-only module silently, the selection
    // command shows the warning.
    EXPECT_EQ(Prompts(), std::vector<std::string>{ReadOnlyText("modNumbers")});
}

TEST_F(LineNumbersTest, ANumberPastTheFieldChangesNothingAndIsReported) {
    vbide::CodeModule& m = Module("modSort");
    // After 9999 the next number would be 10000, five digits for a field of four. Not even the
    // lines before the failing one may be changed.
    SetCode(m, {"Sub S()", "9999 a = 1", "b = 2", "c = 3", "End Sub"});
    AddLineNumbersToSelectedCode(m, 2, 4);
    EXPECT_EQ(LinesOf(m), (std::vector<std::string>{"Sub S()", "9999 a = 1", "b = 2", "c = 3", "End Sub"}));
    ASSERT_EQ(errors.size(), 1u);
    // The error is caught inside the command and reported with its name in the source, so nothing
    // reaches the caller.
    EXPECT_NE(errors[0].Source.find(".modVBIDEFunctions.AddLineNumbersToSelectedCode"), std::string::npos);
}

TEST_F(LineNumbersTest, ReadsTheLeadingNumber) {
    EXPECT_EQ(GetNumberedCodeLineNumber("12   x = 1"), "12");
    EXPECT_EQ(GetNumberedCodeLineNumber("0012   x"), "12");
    // The result is text, and -999 stands for no number. Leading zeros are dropped, as the 0012
    // above shows, and a blank before the digits already means no number here, although the module
    // toggle accepts numbers after blanks.
    EXPECT_EQ(GetNumberedCodeLineNumber("x = 12"), "-999");
    EXPECT_EQ(GetNumberedCodeLineNumber(""), "-999");
    EXPECT_EQ(GetNumberedCodeLineNumber(" 12 x"), "-999");
}

}  // namespace
}  // namespace linestest
