// Blank lines, comment lines, line numbers, comment removal and code-line counts.
#include "IdeFixture.h"
#include "codereaders/SourceText.h"
#include "codereaders/modCodeMaintainance.h"
#include "codereaders/modVBIDEFunctions.h"

using namespace modVBIDEFunctions;
using modCodeMaintainance::Remove_Comments;
using idetest::FixtureProject;

namespace {

TEST(LineText, AContinuedLineIsOneLogicalLineWhateverItsKind) {
    using sourcetext::LineKind;
    // One entry per physical line, counted from 0; the expected list refers to these positions, so
    // a line added in the middle shifts every row after it. A line goes on when it ends in an
    // underscore with a blank before it, with trailing blanks or tabs ignored. That makes "w = _",
    // "_" and "1" a single statement at 12 to 14, while "Dim My_" stands alone because its
    // underscore belongs to the name. The final "last _" has nothing to go on to and stays a line
    // of its own.
    const std::vector<std::string> lines = {
        "#If Not (A Or _", "    B) Then",                     // a directive goes on
        "' see the file & _", "  log for details",            // so does a comment
        "x = a + _", "    b ' and _", "    its comment",       // a statement, and the comment it ends with
        "Rem one _", "two",
        "Dim My_", "y = z _   ", "  + 1", "w = _\t", "_", "1",  // "My_" goes on nowhere; trailing blanks do not count
        "", "10 ' a numbered line is code",
        "If a Then _", "", "b = 1",                           // an empty line ends a statement
        "' note _", "   ", "c = 2",                           // and a comment (blanks only count as empty)
        "last _",
    };
    // Both positions are included, so a line that is not continued has first equal to last. The
    // kind is decided by the first physical line: 4 to 6 is Code although it ends in a comment.
    struct Expected {
        std::size_t first, last;
        LineKind kind;
    };
    const std::vector<Expected> expected = {
        {0, 1, LineKind::Directive}, {2, 3, LineKind::Comment}, {4, 6, LineKind::Code},  {7, 8, LineKind::Comment},
        {9, 9, LineKind::Code},      {10, 11, LineKind::Code},  {12, 14, LineKind::Code}, {15, 15, LineKind::Blank},
        {16, 16, LineKind::Code},    {17, 17, LineKind::Code},  {18, 18, LineKind::Blank}, {19, 19, LineKind::Code},
        {20, 20, LineKind::Comment}, {21, 21, LineKind::Blank}, {22, 22, LineKind::Code},  {23, 23, LineKind::Code},
    };
    const auto logical = sourcetext::LogicalLines(lines);
    // Must stop the test on a mismatch, because the loop indexes both lists with the same i.
    ASSERT_EQ(logical.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(lines[expected[i].first]);
        EXPECT_EQ(logical[i].first, expected[i].first);
        EXPECT_EQ(logical[i].last, expected[i].last);
        EXPECT_EQ(logical[i].kind, expected[i].kind);
    }
}

TEST(LineText, LeadingSpacesBlankAndCommentLines) {
    struct Case {
        const char* text;
        long whiteSpace;
        bool blank, comment;
    };
    // Only spaces count as white space here: a tab gives width 0, and a line holding just a tab is
    // not blank. Is_Comment_Line knows only the apostrophe at the start of the text, so a Rem line
    // is no comment for it, although LogicalLines classes it as one.
    const Case cases[] = {
        {"    x = 1", 4, false, false},
        {"\tx = 1", 0, false, false},
        {"   ", 3, true, false},
        {"", 0, true, false},
        {"\t", 0, false, false},
        {"   ' note", 3, false, true},
        {"Rem note", 0, false, false},
        {"x = 1 ' note", 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(White_Space(c.text), c.whiteSpace);
        EXPECT_EQ(Is_Blank_Line(c.text), c.blank);
        EXPECT_EQ(Is_Comment_Line(c.text), c.comment);
    }
}

TEST(LineText, LineNumbersAreTheRunBeforeTheFirstSpaceOfALineStartingWithADigit) {
    struct Case {
        const char* text;
        bool numbered;
        long width;
        const char* stripped;
    };
    // The width is simply the number of characters before the first space, whether or not they are
    // digits: "x = 1" gives 1, and "100" gives 0 because no space follows. So ask
    // Starts_With_Line_Number before trusting the width. Strip_Line_Number does tell them apart
    // and leaves "x = 1" alone; it also keeps the space after the number.
    const Case cases[] = {
        {"100 x = 1", true, 3, " x = 1"},
        {"100", true, 0, "100"},
        {" 10 x = 1", false, 0, " 10 x = 1"},
        {"x = 1", false, 1, "x = 1"},
        {"", false, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Starts_With_Line_Number(c.text), c.numbered);
        EXPECT_EQ(Find_Width_Of_LineNumber(c.text), c.width);
        EXPECT_EQ(Strip_Line_Number(c.text), c.stripped);
    }
}

TEST(LineText, OccurrencesOfADelimiter) {
    EXPECT_EQ(CountOccurrences("a,b,c", ","), 2);
    // The result behaves like the upper bound of a Split: an empty text gives -1, not 0, and
    // callers that loop or add up must allow for it.
    EXPECT_EQ(CountOccurrences("", ","), -1);
    EXPECT_EQ(CountOccurrences("abc", ","), 0);
    EXPECT_EQ(CountOccurrences("abc", ""), 0);
    // "--" cuts the text into a, b, an empty part and c. Four parts make 3 occurrences, as matches
    // do not overlap.
    EXPECT_EQ(CountOccurrences("a--b----c", "--"), 3);
}

// Both comment removers over lines of the fixture module: strings with apostrophes and doubled quotes.
TEST(LineText, CommentRemoversTellQuotedApostrophesFromComments) {
    FixtureProject fixture;
    struct Case {
        const char* lineStart;
        const char* keptStrings;     // RemoveComments
        const char* droppedStrings;  // Remove_Comments
    };
    // RemoveComments keeps the strings, the indent and the blanks that stood before the comment.
    // Remove_Comments drops the strings as well and trims the result, but only if it found a
    // comment: the APP_TITLE line has none, so its blank after the equals sign stays. In the
    // MsgBox line the doubled quotes must not end the string, or the apostrophe in it's would be
    // taken for a comment.
    const Case cases[] = {
        {"strMessage = \"It's done\"", "    strMessage = \"It's done\"   ", "strMessage ="},
        {"MsgBox \"He said", "    MsgBox \"He said \"\"Hi\"\" it's\", vbOKOnly ", "MsgBox , vbOKOnly"},
        {"Public Const APP_TITLE", "Public Const APP_TITLE As String = \"Fixture's \"\"title\"\"\"",
         "Public Const APP_TITLE As String = "},
        {"Private mstrName", "Private mstrName As String, mlngCount As Long ",
         "Private mstrName As String, mlngCount As Long"},
        {"' Sends the data.", "", ""},
        {"Public Sub SubmitData()", "Public Sub SubmitData()", "Public Sub SubmitData()"},
    };
    auto& module = fixture.Module();
    for (const auto& c : cases) {
        // The input is read from the fixture module by how its line begins, so the table holds
        // only the results and depends on that module's text.
        std::string line = module.Lines(fixture.LineOf(c.lineStart), 1);
        SCOPED_TRACE(line);
        EXPECT_EQ(RemoveComments(line, false), c.keptStrings);
        EXPECT_EQ(Remove_Comments(line, false), c.droppedStrings);
    }
}

TEST(LineText, RemoveCommentsDropsEveryQuotedString) {
    // Both strings go, the apostrophe inside the second one with them, and the two blanks that
    // surrounded the first string are left side by side.
    EXPECT_EQ(Remove_Comments("x = \"a\" & \"it's\" ' note", false), "x =  &");
    EXPECT_EQ(Remove_Comments("  x = 1  ", false), "  x = 1  ");  // no comment: untrimmed
    EXPECT_EQ(Remove_Comments("x = \"\" ' empty", false), "x =");
    // The documentor passes a string value whose opening quote it removed already.
    EXPECT_EQ(Remove_Comments("Hello World\" ' greeting", false), "Hello World");
    // A line of blanks comes back empty, although RemoveComments keeps the indent of a line with
    // code.
    EXPECT_EQ(RemoveComments("   ", false), "");
}

TEST(LineText, CodeLinesOfABlock) {
    // Of the four lines only the two assignments count. The second has an apostrophe inside its
    // string and a real comment after it, and is still one code line.
    EXPECT_EQ(CountCodeLines("x = 1\r\n' note\r\n\r\ny = \"it's\" ' two"), 2);
    EXPECT_EQ(CountCodeLines("x = 1"), 1);
    // A line break at the end does not open another line to count.
    EXPECT_EQ(CountCodeLines("x = 1\r\n"), 1);
    EXPECT_EQ(CountCodeLines(""), 0);
}

TEST(LineText, LastLineBlankOfAModule) {
    FixtureProject fixture;
    EXPECT_TRUE(IsLastLineBlank(fixture.Module()));  // ends with a line of spaces
    EXPECT_FALSE(IsLastLineBlank(fixture.Module("frmOrder")));
    auto& empty = fixture.Module("clsOrder");
    // With every line deleted there is no last line to read, and the module still has to count as
    // ending blank.
    empty.DeleteLines(1, empty.CountOfLines());
    EXPECT_TRUE(IsLastLineBlank(empty));
}

TEST(LineText, DimLines) {
    EXPECT_TRUE(Is_Dim_Line("    Dim x As Long"));
    // The keyword is matched with its case, as the IDE writes it, while leading spaces are
    // allowed.
    EXPECT_FALSE(Is_Dim_Line("dim x"));
    EXPECT_FALSE(Is_Dim_Line("Private x As Long"));
}

}  // namespace
