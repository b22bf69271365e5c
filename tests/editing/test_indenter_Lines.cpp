// The indent pass as a function of a module's lines: no project, no settings, no module.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/modIndentCode.h"
#include "platform/vb/CodePage.h"

namespace {

using modIndentCode::IndentedLines;
using Lines = std::vector<std::string>;

// An upper bound far past the end of any sample here. Together with a first line of 1 it takes in
// the whole list, so the bound need not match the number of lines.
constexpr long kAll = 1'000'000;

// The unit is passed in by each case, so no registry setting has a part in the result. As in the
// module tests, the output is indented a second time and must not change.
TEST(IndentedLines, EachConstructIndentsAsWrittenAndASecondRunChangesNothing) {
    struct Case {
        const char* label;
        long unit;
        Lines in, out;
    };
    // Some of the columns, with a unit of four. In the Select block the Case lines stand at 8
    // blanks and their statements at 12, then End Select goes back to 4. In the If that goes on, d
    // Then stands at 12 as a continuation line, two units past the If. Whether a block opens is
    // known only once that Then is read, so e = 1 comes out at 8, one level inside the If and not
    // measured from the line above.
    const Case cases[] = {
        {"a Select block is two levels deep: its Case lines one level in, their statements two",
         4,
         {"Sub A()", "Select Case x", "Case 1", "y = 1", "Case Else", "y = 2", "End Select", "z = 3", "End Sub"},
         {"Sub A()", "    Select Case x", "        Case 1", "            y = 1", "        Case Else", "            y = 2",
          "    End Select", "    z = 3", "End Sub"}},
        {"If, ElseIf and Else blocks and loops inside them",
         4,
         {"Function F()", "If a Then", "For i = 1 To 2", "b = i", "Next", "ElseIf c Then", "Do", "Loop", "Else", "With d",
          "End With", "End If", "End Function"},
         {"Function F()", "    If a Then", "        For i = 1 To 2", "            b = i", "        Next", "    ElseIf c Then",
          "        Do", "        Loop", "    Else", "        With d", "        End With", "    End If", "End Function"}},
        {"a single-line If opens nothing; a condition that goes on opens its block after the Then",
         4,
         {"Sub A()", "If a Then b = 1", "If c And _", "d Then", "e = 1", "End If", "End Sub"},
         {"Sub A()", "    If a Then b = 1", "    If c And _", "            d Then", "        e = 1", "    End If",
          "End Sub"}},
        {"a Dim right under a title goes to the margin, one after a statement is indented",
         4,
         {"Sub A()", "Dim x", "x = 1", "Dim y", "End Sub"},
         {"Sub A()", "Dim x", "    x = 1", "    Dim y", "End Sub"}},
        {"a Type's members are one level in and its End closes it",
         4,
         {"Private Type T", "a As Long", "End Type", "Sub A()", "x = 1", "End Sub"},
         {"Private Type T", "    a As Long", "End Type", "Sub A()", "    x = 1", "End Sub"}},
        {"the unit is the editor's tab width",
         2,
         {"Sub A()", "If a Then", "b = 1", "End If", "End Sub"},
         {"Sub A()", "  If a Then", "    b = 1", "  End If", "End Sub"}},
        {"a name that ends in Rem is no comment: its If opens a block",
         4,
         {"Sub A()", "If bRem Then", "x = 1", "End If", "End Sub"},
         {"Sub A()", "    If bRem Then", "        x = 1", "    End If", "End Sub"}},
        {"titles and blank lines stay as written; trailing blanks go",
         4,
         {"  Public Sub A()  ", "   ", "x = 1   ", "End Sub"},
         {"  Public Sub A()  ", "   ", "    x = 1", "End Sub"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Lines once = IndentedLines(c.in, c.unit, 1, kAll);
        EXPECT_EQ(once, c.out);
        EXPECT_EQ(IndentedLines(once, c.unit, 1, kAll), once) << "a second run changed the lines";
    }
}

// Line numbers count from one and both ends belong to the range, so 3 to 5 is the If block. Its If
// goes to the margin although a Sub stands above it: lines ahead of the range add no level, and b
// = 1 gets a single unit.
TEST(IndentedLines, LinesOutsideTheRangeKeepTheirText) {
    const Lines in{"Sub A()", "   x = 1", "If a Then", "b = 1", "End If", "   y = 2", "End Sub"};
    EXPECT_EQ(IndentedLines(in, 4, 3, 5),
              (Lines{"Sub A()", "   x = 1", "If a Then", "    b = 1", "End If", "   y = 2", "End Sub"}));
    // A first line of 0 lies before the list and is accepted.
    EXPECT_EQ(IndentedLines(in, 4, 0, 2).back(), "End Sub");
    EXPECT_EQ(IndentedLines(in, 4, 6, 3), in) << "an empty range changes nothing";
}

// A module read in its code page: in Shift-JIS the second byte of \x81\x52 (a full-width macron) is
// an "R", and "Rem" after it is no comment; a comment line going on under a comment stands under it as
// the code window shows the line above, a wide character taking two columns in Big5 and in UTF-8 alike.
TEST(IndentedLines, TheLinesAreReadInTheModulesCodePage) {
    const auto& sjis = *vb::CodePage::Find("932");
    // The escape ends before the R, which is no hex digit, so the list holds the byte 0x81
    // followed by the letters of Rem. Read byte by byte, the rest of the line would pass for a
    // comment.
    EXPECT_EQ(IndentedLines({"Sub A()", "x\x81Rem = 1", "End Sub"}, 4, 1, kAll, sjis),
              (Lines{"Sub A()", "    x\x81Rem = 1", "End Sub"}));
    const auto& big5 = *vb::CodePage::Find("950");
    const auto& utf8 = *vb::CodePage::Find("utf-8");
    const Lines in{"Sub A()", "x = \"\u5e74\u5e74\" ' note _", "more", "End Sub"};
    const Lines once = IndentedLines(in, 4, 1, kAll, utf8);
    // The 18 columns are 4 of indent, 4 for "x = ", 1 for the quote, 4 for two wide characters, 1
    // for the closing quote and a gap of 4. Counting UTF-8 bytes would give 20, as each of these
    // characters takes three, and counting characters would give 16.
    EXPECT_EQ(once, (Lines{"Sub A()", "    x = \"\u5e74\u5e74\"    ' note _", std::string(18, ' ') + "more", "End Sub"}));
    EXPECT_EQ(IndentedLines(once, 4, 1, kAll, utf8), once) << "a second run changed the lines";
    // The same lines as Big5 bytes. The result is turned back into UTF-8 so that both runs can be
    // compared: the columns must not depend on how many bytes a character takes.
    Lines inBig5;
    for (const auto& line : in) inBig5.push_back(*big5.FromUtf8(line));
    Lines back;
    for (const auto& line : IndentedLines(inBig5, 4, 1, kAll, big5)) back.push_back(big5.ToUtf8(line));
    EXPECT_EQ(back, once);
}

// The same rule as for two modules in a row, tested on the function alone. The first result is
// thrown away, as that run serves only to end in the middle of things; the second must start at
// level zero with no Type open and no line going on.
TEST(IndentedLines, NoStateOutlivesARun) {
    // a run that ends inside a Type and inside a continued line
    (void)IndentedLines({"Sub Foo()", "Type Bar", "x = 1 _"}, 4, 1, kAll);
    EXPECT_EQ(IndentedLines({"Sub Foo()", "x = 1", "End Sub"}, 4, 1, kAll), (Lines{"Sub Foo()", "    x = 1", "End Sub"}));
}

}  // namespace
