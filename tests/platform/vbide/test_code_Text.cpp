// The closing parenthesis of a code line's "(": nesting, double-quoted text and a missing one.
#include <gtest/gtest.h>

#include <string_view>

#include "platform/vbide/code_Text.h"

namespace {

using vbide::code_Text::ClosingParenthesis;

TEST(CodeText, TheClosingParenthesisPassesOverNestedOnesAndQuotedText) {
    constexpr auto npos = std::string_view::npos;
    const struct {
        std::string_view text;
        std::size_t open;
        std::size_t close;
    } cases[] = {
        {"Sub A(ByVal b As Long)", 5, 21},
        {"Get Item(ByVal i As Long) As Variant", 8, 24},
        {"x = f(g(1), (2)) + 3", 5, 15},
        {"x = f(g(1), (2)) + 3", 7, 9},
        {R"x(Debug.Print Chr("(") & ")")x", 15, 19},
        {R"x(MsgBox("a)b", (1)))x", 6, 17},
        {"Sub A(ByVal b As Long", 5, npos},
        {R"x(f(")x", 1, npos},
        {"", 0, npos},
    };
    for (const auto& c : cases) EXPECT_EQ(ClosingParenthesis(c.text, c.open), c.close) << c.text << " @" << c.open;
}

}  // namespace
