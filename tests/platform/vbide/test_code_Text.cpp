// The closing parenthesis of a code line's "(": nesting, double-quoted text and a missing one; the code of
// a line without its comment.
#include <gtest/gtest.h>

#include <string_view>

#include "platform/vbide/code/Text.h"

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

TEST(CodeText, TheCommentStartsAtAnApostropheOrARemStatementOutsideStrings) {
    const struct {
        std::string_view line;
        std::string_view code;
    } cases[] = {
        {"x = 1 ' one", "x = 1 "},
        {"x = \"it's\" ' one", "x = \"it's\" "},
        {"Rem about Set", ""},
        {"    Rem*** MDIForm_Unload ***", "    "},  // no blank after Rem
        {"x = 1: Rem-- done", "x = 1: "},
        {"rem", ""},
        {"    Rem(1) As Long", "    Rem(1) As Long"},  // an element named on a declaration's line
        {"Remark = 1", "Remark = 1"},
        {"x = Rem", "x = Rem"},  // no statement's start
        {"x = \"Rem\"", "x = \"Rem\""},
    };
    for (const auto& c : cases) EXPECT_EQ(vbide::code_Text::StripComment(c.line), c.code) << c.line;
}

}  // namespace
