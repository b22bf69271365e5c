// Splitting a long line at the cursor into continued lines.
#include "editing/modLineSplitter.h"
#include "editing/modVBIDEFunctionsRecoder.h"
#include "platform/vb/CodePage.h"
#include "test_indenter_Fixture.h"

namespace linestest {
namespace {

using modGeneral::LineSplitter;
using modVBIDEFunctions::DetectLineType;

// Splits a long line into continued lines and checks the pieces, both in a module and as plain
// strings. SplitLine stores the width as an option, puts the line between Sub Foo() and End Sub,
// calls LineSplitter on it and returns whatever then stands between the two outer lines. The
// option has to be set before the split, as LineSplitter takes no width argument. The
// SplitterPieces tests go below that level and hand strings, widths and code pages straight to the
// functions of modGeneral, with no module involved.
class SplitterTest : public LinesTest {
protected:
    std::vector<std::string> SplitLine(const std::string& line, long width) {
        SetOption("dsagfadsf3435sdf", std::to_string(width));
        vbide::CodeModule& m = Module("modSort");
        SetCode(m, {"Sub Foo()", line, "End Sub"});
        LineSplitter(m, 2, 7);
        auto lines = LinesOf(m);
        // Takes off Sub Foo() and End Sub, however many lines the middle has become.
        return std::vector<std::string>(lines.begin() + 1, lines.end() - 1);
    }
};

// One row of the table below. A single entry in expected means that the line stays whole.
struct SplitCase {
    const char* line;
    long width;
    std::vector<std::string> expected;
};

// Adds the parameter to the fixture, so each row runs as a test of its own with a new SetUp.
class SplitCases : public SplitterTest, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(SplitCases, SplitsAtTheSeparatorsOfTheLinesKind) {
    EXPECT_EQ(SplitLine(GetParam().line, GetParam().width), GetParam().expected);
    EXPECT_TRUE(errors.empty());
}

// Continuation lines are indented by the width of the text they align behind: 3 for "If ", 4 for
// "Foo " and "s = ", 5 for "Call ", 8 for "col.Add ", 16 for "Private Sub Foo(". A line number
// adds its own width, so "10   Foo " gives 5 + 4 = 9. Two blanks after a comma inside a split line
// show where pieces were joined again.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SplitCases,
    ::testing::Values(
        SplitCase{"If a = 1 Or b = 2 And c = 3 Then", 10, {"If a = 1 Or _", "   b = 2 And _", "   c = 3 Then"}},
        SplitCase{"Call Foo(a, b, c)", 12, {"Call Foo(a, _", "     b,  c)"}},
        SplitCase{"Private Sub Foo(ByVal a As Long, ByVal b As Long)", 40, {"Private Sub Foo(ByVal a As Long, _", "                ByVal b As Long)"}},
        SplitCase{"Foo alpha, beta, gamma", 16, {"Foo alpha, _", "    beta, _", "    gamma"}},
        SplitCase{"col.Add item, key", 10, {"col.Add item, _", "        key"}},
        SplitCase{"s = \"a\" & \"b\" & \"c\"", 10, {"s = \"a\" &  _", "    \"b\" &  _", "    \"c\""}},
        // pieces that fit re-join, the earliest lines first
        SplitCase{"Foo a, b, c, d", 12, {"Foo a,  b, _", "    c,  d"}},
        // separators inside strings and the trailing comment never cut
        SplitCase{"Foo \"x, y, z\", b ' one, two", 10, {"Foo \"x, y, z\", _", "    b ' one, two"}},
        SplitCase{"MsgBox \"a, b, c, d, e\"", 5, {"MsgBox \"a, b, c, d, e\""}},
        // a line number stands once, in front; continuation lines move by its width
        SplitCase{"10   Foo alpha, beta", 10, {"10   Foo alpha, _", "         beta"}},
        SplitCase{"10: Foo alpha, beta", 10, {"10: Foo alpha, _", "        beta"}},
        // lines that stay
        SplitCase{"Foo alpha, beta", 16, {"Foo alpha, beta"}},
        SplitCase{"x = y + z", 5, {"x = y + z"}},
        SplitCase{"Foo a, _", 5, {"Foo a, _"}},
        SplitCase{"If a, b Then", 5, {"If a, b Then"}},
        // a line whose pieces all join again is not split, and its commas keep their blanks
        SplitCase{"Call Foo(1, 2, 3) ' a comment that makes the line long", 30,
                  {"Call Foo(1, 2, 3) ' a comment that makes the line long"}},
        SplitCase{"10   Foo a, b", 13, {"10   Foo a, b"}}));

TEST_F(SplitterTest, ALineExactlyAsLongAsTheWidthIsSplitOneShorterIsNot) {
    // The line has 15 characters: "Foo " 4, "alpha," 6, a blank and "beta" 5.
    EXPECT_EQ(SplitLine("Foo alpha, beta", 15).size(), 2u);
    EXPECT_EQ(SplitLine("Foo alpha, beta", 16).size(), 1u);
}

TEST_F(SplitterTest, TheDispatchersKeySplitsTheLineAtTheCursor) {
    SetOption("dsagfadsf3435sdf", "10");
    vbide::CodeModule& m = Module("modSort");
    SetCode(m, {"Sub Foo()", "Foo alpha, beta", "End Sub"});
    auto pane = m.CodePane();
    pane->Show();
    // The command below is given no line number that fits, so the target must come from this
    // caret.
    pane->SetSelection(2, 5, 2, 5);
    std::shared_ptr<vbide::CodeModule> out;
    // The key picks the action: with SplitLine the call rewrites the module, and out is not looked
    // at here.
    modVBIDEFunctions::Get_Name_Of_Current_Procedure(modVBIDEFunctions::RecoderKey::SplitLine, -1, "", out);
    EXPECT_EQ(LinesOf(m), (std::vector<std::string>{"Sub Foo()", "Foo alpha, _", "    beta", "End Sub"}));
}

TEST_F(SplitterTest, TheCursorStaysWhereItWas) {
    SplitLine("Foo alpha, beta", 10);
    long line = 0, column = 0, endLine = 0, endColumn = 0;
    Module("modSort").CodePane()->GetSelection(line, column, endLine, endColumn);
    EXPECT_EQ(line, 2);
    EXPECT_EQ(column, 7);
}

TEST_F(SplitterTest, AReadOnlyModuleGetsTheWarningAndKeepsTheLine) {
    vbide::CodeModule& m = Module("modNumbers");
    SetCode(m, {"Sub Foo()", "Foo alpha, beta", "End Sub"});
    const std::string before = Text(m);
    // The file is locked after SetCode has written the module and before the split, which is why
    // SplitLine is not used here.
    MakeReadOnly(folder / "modNumbers.bas");
    SetOption("dsagfadsf3435sdf", "10");
    LineSplitter(m, 2, 1);
    EXPECT_EQ(Text(m), before);
    EXPECT_EQ(Prompts(), std::vector<std::string>{ReadOnlyText("modNumbers")});
}

TEST(SplitterPieces, ACandidateMergesOnlyWhenShorterThanTheWidth) {
    modGeneral::StringArray pieces{"ab,", "cd"};  // "ab, cd" is 6 long
    EXPECT_EQ(modGeneral::JoinSplitPieces(pieces, 0, 6), (modGeneral::StringArray{"ab,", "cd"}));
    // At width 6 the joined text of 6 characters is not shorter, so the pieces stay apart; at 7 it
    // is. The emptied slot stays as "", so the array keeps its length.
    EXPECT_EQ(modGeneral::JoinSplitPieces(pieces, 0, 7), (modGeneral::StringArray{"ab, cd", ""}));
    modGeneral::StringArray later{"a", "b", "c"};
    // A second argument of -1 raises an error and is not taken as 0.
    EXPECT_THROW(modGeneral::JoinSplitPieces(later, -1, 2), vb::Error);
}

TEST(SplitterPieces, CutsFurtherOutsideQuotesKeepingTheOrder) {
    modGeneral::StringArray pieces{"a And b Or", "\"x And y\" And c"};
    // The pieces arrive already cut at Or. The last argument is what remains at the end of a left
    // piece, so the blank behind And goes.
    modGeneral::SplitArrayOnDelimiter(pieces, " And ", " And");
    EXPECT_EQ(pieces, (modGeneral::StringArray{"a And", "b Or", "\"x And y\" And", "c"}));
}

TEST(SplitterPieces, AFunctionCallAlignsItsLinesUnderTheFirstArgument) {
    // Width 5 lets no two arguments share a line. "x = Foo(" is 8 characters wide, hence the 8
    // blanks.
    EXPECT_EQ(modGeneral::SplitFunctionCallLine("x = Foo(a, b, c)", 5, 0, vb::CodePage::Windows1252()),
              "x = Foo(a, _\r\n        b, _\r\n        c)");
}

// The width and the column the pieces align under count as the code window shows the line: Big5's 年
// takes two columns in its two bytes, and so does 年 in a UTF-8 module in its three. Each statement
// splits at the same places in both, at every width; a character is never cut.
TEST(SplitterPieces, WidthsAndColumnsAreTheCodeWindowsInEveryCodePage) {
    const auto& big5 = *vb::CodePage::Find("950");
    const auto& utf8 = *vb::CodePage::Find("utf-8");
    const std::string statements[] = {
        "MsgBox \"\u5e74\u5e74\", \u8a31\u529f\u84cb, \"\u516c\u53f8\u5225\", vbInformation",
        "\u8a31\u529f\u84cb \u5e74\u5e74, \"\u516c\u53f8\", \u5e74",
        "\u5e74\u5e74 = Foo(\u8a31\u529f, \"\u516c\", \u53f8\u5225)",
        "\u5e74\u5e74 = \"\u8a31\u529f\" & \"\u516c\u53f8\" & \"\u5225\" & x",
    };
    using Splitter = std::string (*)(std::string_view, long, long, const vb::CodePage&);
    for (const Splitter split : {Splitter(modGeneral::SplitSubCallLine), Splitter(modGeneral::SplitFunctionCallLine),
                                 Splitter(modGeneral::SplitAssignmentLine)})
        for (const std::string& statement : statements)
            for (long width = 8; width < 50; ++width) {
                SCOPED_TRACE(statement + " at " + std::to_string(width));
                // The splitter works on the Big5 bytes themselves. If it counted bytes, the
                // three-byte characters of the UTF-8 run would move the cuts and the two results
                // would differ.
                const std::string inBig5 = split(*big5.FromUtf8(statement), width, 0, big5);
                EXPECT_EQ(big5.ToUtf8(inBig5), split(statement, width, 0, utf8));
                // 0xEF is the first byte of U+FFFD, the replacement character, in UTF-8. No
                // character of the statements starts with it, so finding it points to half a
                // character.
                EXPECT_EQ(big5.ToUtf8(inBig5).find('\xEF'), std::string::npos) << "a character was cut";
            }
    // 許功蓋's second bytes are "\", "]" and "\": they are no separators
    std::string ascii = modGeneral::SplitSubCallLine("Foo xxxxxx, b", 7, 0, vb::CodePage::Windows1252());
    // Without a split in the sample, the comparison below would prove nothing about separators.
    ASSERT_NE(ascii.find(" _\r\n"), std::string::npos);
    // Six x are as wide as the three characters of two columns each, so after the exchange the
    // ASCII split is the expected result.
    ascii.replace(ascii.find("xxxxxx"), 6, "\u8a31\u529f\u84cb");
    const std::string statement = *big5.FromUtf8("Foo \u8a31\u529f\u84cb, b");
    EXPECT_EQ(big5.ToUtf8(modGeneral::SplitSubCallLine(statement, 7, 0, big5)), ascii);
}

TEST_F(SplitterTest, ClassifiesStatements) {
    EXPECT_EQ(DetectLineType("  Private Sub Foo(a, b)"), "Procedure Line");
    EXPECT_EQ(DetectLineType("If a Or b Then"), "If Logical Line");
    // Only the bracketed call sets this apart from the line above, and it is enough for another
    // kind.
    EXPECT_EQ(DetectLineType("If Foo(a) Or b Then"), "If Function Line");
    // The Add call decides, even behind an assignment.
    EXPECT_EQ(DetectLineType("x = col.Add a"), "Collection Add Line");
    EXPECT_EQ(DetectLineType("s = \"a\" & \"b\""), "Variable Assignment Line With Breaks");
    EXPECT_EQ(DetectLineType("s = \"a\""), "Variable Assignment Line No Breaks");
    EXPECT_EQ(DetectLineType("Foo a"), "Sub Call Line");
    // A name with nothing after it has nothing to split and gets no kind.
    EXPECT_EQ(DetectLineType("Foo"), "");
}

}  // namespace
}  // namespace linestest
