// The rule of what a use of a procedure's name on a line is, which the callers search and the unused-
// procedure report apply.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "maintenance/NameUse.h"

namespace {

struct Case {
    const char* line;
    const char* name;
    std::optional<long> column;  // nullopt: no use on the line
    bool qualified = false;
    bool ends = true;
};

TEST(NameOnLine, TheFirstWholeWordOutsideStringsAndTheCommentAndWhatStandsAroundIt) {
    const Case cases[] = {
        {"    x = Tally(1)", "Tally", 9},
        {"    Tally", "Tally", 5},
        {"    Report Tally, 5", "Tally", 12},                         // an argument: "," follows
        {"    Report 5, (Tally)", "Tally", 16},                       // ")" follows
        {"    x = Tally: Debug.Print x", "Tally", 9},                 // ":" parts the statements
        {"    id = SetTimer(0, 0, 100, AddressOf TimerProc)", "TimerProc", 40},  // an operand
        {"    Debug.Print \"Tally gives \" & Tally(2)", "Tally", 34},  // the string's Tally is no use
        {"    Debug.Print \"Tally\"", "Tally", std::nullopt},
        {"    ' Tally is called above", "Tally", std::nullopt},
        {"    x = 1 ' Tally", "Tally", std::nullopt},
        {"    Rem Tally", "Tally", std::nullopt},
        {"    x = Tallying + TallyA\xf1o", "Tally", std::nullopt},    // part of longer words, the code page's too
        {"    x = modUses.Tally", "Tally", 17, true},
        {"    x = TALLY", "Tally", std::nullopt},                      // as the code window's match case finds it
        {"    x = Tally + 1", "Tally", 9},
        {"    x = Tally& + 1", "Tally", 9, false, false},               // a type character: no call of it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto found = maintenance::FindNameOnLine(c.line, c.name);
        ASSERT_EQ(found.has_value(), c.column.has_value());
        if (!found) continue;
        EXPECT_EQ(found->column, *c.column);
        EXPECT_EQ(found->qualified, c.qualified);
        EXPECT_EQ(found->ends, c.ends);
    }
}

}  // namespace
