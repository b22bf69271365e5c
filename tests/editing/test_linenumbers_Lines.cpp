// The line-number toggle as functions of the lines below a module's declarations: no project.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/modLineNumbers.h"

namespace {

using namespace modVBIDEFunctions;
using Lines = std::vector<std::string>;

// Checks the line-number toggle on plain lists of lines. HasNumberedStatement tells whether a list
// counts as numbered, NumberedLines and UnnumberedLines each change it one way, and
// InvertedLineNumbers goes whichever way the list calls for. Each case is therefore run in both
// directions and must return to its start.
TEST(LineNumberLines, TheToggleNumbersPlainLinesAndTakesTheNumbersAwayAgain) {
    struct Case {
        const char* label;
        Lines plain, numbered;
    };
    const Case cases[] = {
        {"numbers restart after every title; Dim and On Error lines take none",
         {"Sub A()", "Dim x", "On Error GoTo 0", "x = 1", "End Sub", "Function B()", "B = 2", "End Function"},
         {"Sub A()", "Dim x", "On Error GoTo 0", "1   x = 1", "2   End Sub", "Function B()", "1   B = 2",
          "2   End Function"}},
        {"labels, Case lines, comments, directives and the lines a statement goes on to take none",
         {"Sub A()", "x = 1 + _", "2", "Select Case x", "Case 1", "Again:", "' note", "#If A Then", "#End If", "End Select",
          "End Sub"},
         {"Sub A()", "1   x = 1 + _", "2", "2   Select Case x", "Case 1", "Again:", "' note", "#If A Then", "#End If",
          "3   End Select", "4   End Sub"}},
        {"numbers that statements jump to are labels: they stay, take no number and leave the lines unnumbered",
         {"Function P()", "On Error GoTo 100", "If s = \"\" Then GoTo 50", "Exit Function", "50  P = 0",
          "100 P = -1", "Resume 80", "80  End Function"},
         {"Function P()", "On Error GoTo 100", "1   If s = \"\" Then GoTo 50", "2   Exit Function", "50  P = 0",
          "100 P = -1", "3   Resume 80", "80  End Function"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // This holds for the third case too, although its plain lines begin with 50, 100 and 80: a
        // number that a statement jumps to is a label and does not make the list numbered.
        EXPECT_FALSE(HasNumberedStatement(c.plain));
        EXPECT_EQ(NumberedLines(c.plain), c.numbered);
        EXPECT_TRUE(HasNumberedStatement(c.numbered));
        EXPECT_EQ(UnnumberedLines(c.numbered), c.plain);
        EXPECT_EQ(InvertedLineNumbers(c.plain), c.numbered);
        EXPECT_EQ(InvertedLineNumbers(InvertedLineNumbers(c.plain)), c.plain) << "twice gives the lines back";
    }
}

TEST(LineNumberLines, ANumberAStatementJumpsToStaysAndOnlyTheFormatsBlanksGo) {
    const Lines numbered{"Sub A()", "10    On Error GoTo 30", "20 x = 1", "30    Resume Next", "40      y = 2", "End Sub"};
    EXPECT_EQ(UnnumberedLines(numbered),
              (Lines{"Sub A()", " On Error GoTo 30", "x = 1", "30    Resume Next", "   y = 2", "End Sub"}));
}

TEST(LineNumberLines, ANumberedTitleOrCommentDoesNotMakeTheLinesNumbered) {
    // The 10 here is the rest of the statement above it, not a line number, and the other 10
    // stands inside a comment.
    EXPECT_FALSE(HasNumberedStatement({"' 10 things", "Sub A()", "x = 1 _", "10", "End Sub"}));
    EXPECT_TRUE(HasNumberedStatement({"Sub A()", "    7   x = 1", "End Sub"}));
}

}  // namespace
