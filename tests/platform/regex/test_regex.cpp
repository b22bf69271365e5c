#include <gtest/gtest.h>

#include <string>

#include "platform/regex/RegExp.h"
#include "platform/vb/Error.h"

namespace {

struct DialectCase {
    const char* name;
    const char* pattern;
    bool ignoreCase;
    bool multiLine;
    const char* text;
    bool matches;
};

// The dialect, pinned: JavaScript's forms on single-byte text.
const DialectCase kDialect[] = {
    {"digit class", R"(\d+)", false, false, "Dim x As Long: x = 42", true},
    {"digit class finds no letter", R"(\d)", false, false, "Quantity", false},
    {"word boundary", R"(\bQty\b)", false, false, "x = Qty + 1", true},
    {"word boundary inside a word", R"(\bQty\b)", false, false, "x = mQty + 1", false},
    {"dot matches any character", "Q.y", false, false, "Qty", true},
    {"dot stops at a line end", "a.b", false, false, "a\nb", false},
    {"dot stops at a carriage return", "a.b", false, false, "a\rb", false},
    {"caret at the start only", "^End", false, false, "x\r\nEnd Sub", false},
    {"caret at a line start in multi-line", "^End", false, true, "x\r\nEnd Sub", true},
    {"dollar at the very end only", "x$", false, false, "x\n", false},
    {"dollar before a CR LF in multi-line", "x$", false, true, "x\r\ny", true},
    {"empty class matches nothing", "a[]b", false, false, "ab", false},
    {"negated empty class matches any character", "a[^]b", false, false, "a\nb", true},
    {"\\u with four hex digits", R"(\u0041)", false, false, "A", true},
    {"\\x with two hex digits", R"(\x41)", false, false, "A", true},
    {"\\u without hex digits is the letter u", R"(\u)", false, false, "u", true},
    {"back-reference", R"((\w)\1)", false, false, "Call", true},
    {"back-reference without a repeat", R"((\w)\1)", false, false, "Cal", false},
    {"unset back-reference matches empty", R"((a)?\1b)", false, false, "b", true},
    {"letter case kept", "quantity", false, false, "Quantity", false},
    {"letter case ignored", "quantity", true, false, "QUANTITY", true},
    {"Windows-1252 bytes as characters", "\xE9t\xE9", false, false, "l'\xE9t\xE9", true},
    {"one byte is one character", "^.{3}$", false, false, "\xE9t\xE9", true},
};

TEST(RegExpDialect, MatchesAsJavaScriptDoes) {
    for (const DialectCase& c : kDialect) {
        regex::RegExp re;
        re.SetPattern(c.pattern);
        re.SetIgnoreCase(c.ignoreCase);
        re.SetMultiLine(c.multiLine);
        EXPECT_EQ(re.Test(c.text), c.matches) << c.name;
    }
}

TEST(RegExpExecute, GivesTheFirstMatchOrEveryMatchWithGlobal) {
    regex::RegExp re;
    re.SetPattern(R"(\d+)");
    auto first = re.Execute("a1 b22 c333");
    ASSERT_EQ(first.Count(), 1);
    EXPECT_EQ(first.Item(0).Value, "1");
    EXPECT_EQ(first.Item(0).FirstIndex, 1);

    re.SetGlobal(true);
    auto all = re.Execute("a1 b22 c333");
    ASSERT_EQ(all.Count(), 3);
    EXPECT_EQ(all.Item(1).Value, "22");
    EXPECT_EQ(all.Item(1).FirstIndex, 4);
    EXPECT_EQ(all.Item(2).Length, 3);
    EXPECT_EQ(all.Item(2).FirstIndex, 8);

    try {
        (void)all.Item(3);
        FAIL() << "Item past the end";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number, 5);
    }
}

TEST(RegExpExecute, EmptyMatchesMoveOnByOneCharacter) {
    regex::RegExp re;
    re.SetPattern("x*");
    re.SetGlobal(true);
    auto matches = re.Execute("ab");
    ASSERT_EQ(matches.Count(), 3);  // before a, before b, at the end
    EXPECT_EQ(matches.Item(1).FirstIndex, 1);
    EXPECT_EQ(matches.Item(2).Length, 0);
}

TEST(RegExpCompile, SettingTheSameValuesAgainDoesNotRecompile) {
    regex::RegExp re;
    for (int line = 0; line < 5; ++line) {
        re.SetIgnoreCase(true);
        re.SetPattern("qty");
        EXPECT_TRUE(re.Test("Dim Qty As Long"));
    }
    EXPECT_EQ(re.Compilations(), 1);
    re.SetIgnoreCase(false);
    EXPECT_FALSE(re.Test("Dim Qty As Long"));
    re.SetPattern("Qty");
    EXPECT_TRUE(re.Test("Dim Qty As Long"));
    EXPECT_EQ(re.Compilations(), 3);
}

TEST(RegExpCompile, AnInvalidPatternRaisesWhereItIsUsed) {
    regex::RegExp re;
    re.SetPattern("(");  // setting it is fine
    for (int use = 0; use < 2; ++use) {
        try {
            (void)re.Test("(a)");
            FAIL() << "an unclosed group compiled";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number, 5017);
            EXPECT_EQ(e.Description, "Syntax error in regular expression");
        }
    }
    EXPECT_EQ(re.Compilations(), 1);  // the failure is kept
    re.SetPattern(R"(\()");
    EXPECT_TRUE(re.Test("(a)"));
}

// What PCRE2 takes beyond the dialect does not compile; the dialect's own groups and quantifiers do.
TEST(RegExpCompile, ConstructsOutsideTheDialectAreSyntaxErrors) {
    const char* const refused[] = {
        "(?<=Dim )x",    "(?<!Dim )x",    "(?<name>x)",  "(?P<name>x)", "(?'name'x)", "(?i)AREA",
        "A(?i:rea)",     "(?-i)a",        "(?>a+)b",     "(?|a|b)",     "(?#note)a",  "(a)(?(1)b)",
        "(a(?R)?)",      "(*UTF)a",       "a*+",         "a++b",        "a?+",        "a{2}+",
        "a{2,}+",        "a{2,3}?+",      "x|(?s)y",
    };
    for (const char* pattern : refused) {
        regex::RegExp re;
        re.SetPattern(pattern);
        try {
            (void)re.Test("AREA Dim xab");
            ADD_FAILURE() << pattern << " compiled";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number, 5017) << pattern;
            EXPECT_EQ(e.Description, "Syntax error in regular expression") << pattern;
        }
    }
    const DialectCase kept[] = {
        {"look-ahead", "Qty(?= As)", false, false, "Dim Qty As Long", true},
        {"negative look-ahead", "Qty(?! As)", false, false, "Dim Qty As Long", false},
        {"non-capturing group", "(?:Dim|Private) Qty", false, false, "Private Qty", true},
        {"lazy quantifiers", "a+?b*?c??d{1,2}?", false, false, "aad", true},
        {"plus after a group", "(ab)+c", false, false, "ababc", true},
        {"escaped parenthesis and question mark", R"(\(\?i\))", false, false, "(?i)", true},
        {"parenthesis and plus inside a class", "[(?+]+x", false, false, "(?+x", true},
        {"escaped bracket inside a class", R"([\](?]+i)", false, false, "](?i", true},
        {"brace that is no quantifier", "a{x}+", false, false, "a{x}}", true},
        {"IgnoreCase off is not overridden", "AREA", false, false, "area", false},
    };
    for (const DialectCase& c : kept) {
        regex::RegExp re;
        re.SetPattern(c.pattern);
        re.SetIgnoreCase(c.ignoreCase);
        EXPECT_EQ(re.Test(c.text), c.matches) << c.name;
    }
}

TEST(RegExpLimits, ACatastrophicPatternRaisesInsteadOfHanging) {
    regex::RegExp re;
    re.SetPattern("(a+)+$");
    const std::string text = std::string(64, 'a') + "!";
    try {
        (void)re.Test(text);
        FAIL() << "the exponential match ran to its end";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number, regex::kLimitError);
        EXPECT_EQ(e.Description, regex::kLimitErrorText);
    }
    // The object stays usable.
    re.SetPattern("a+!");
    EXPECT_TRUE(re.Test(text));
}

}  // namespace
