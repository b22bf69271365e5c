// The code window's search over a module: options, the search window, and the positions it gives back.
#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "platform/vbide/code/Find.h"
#include "platform/vbide/code/Text.h"

#include "platform/vb/Error.h"
#include "support/CaseLetters.h"
#include "test_project_Support.h"

using namespace vbide;
using vbide_test::ModuleFixture;

namespace {

const char* kText =
    "Dim Count As Long\n"          // 1
    "Dim my_Count As Long\n"       // 2
    "Private Sub Recount()\n"      // 3
    "    count = Count + 1\n"      // 4
    "    Dim s As String, n As Long\n"  // 5
    "End Sub\n"                    // 6
    "' caf\xE9 CAF\xC9";            // 7

// One call to Find with its expected result. The label also becomes part of the test's name, so
// labels must still differ once their punctuation and blanks have turned into underscores.
struct FindCase {
    const char* label;
    const char* target;
    // The search window passed in. The start is the first column that may match, and the end
    // column is the last one the match may cover; -1 or 0 as end line and column lets the search
    // run to the module's end.
    long sl, sc, el, ec;
    bool wholeWord, matchCase, pattern;
    bool found;
    // The expected match, with an end column one past its last character, unlike the inclusive end
    // passed in: Long in columns 14 to 17 comes back as 14 and 18. On a miss these four are not
    // compared, so such rows hold zeros.
    long outSl, outSc, outEl, outEc;
};

const FindCase kCases[] = {
    {"plain, case ignored", "COUNT", 1, 1, -1, -1, false, false, false, true, 1, 5, 1, 10},
    {"match case skips other cases", "Count", 4, 1, -1, -1, false, true, false, true, 4, 13, 4, 18},
    {"case ignored finds the first", "Count", 4, 1, -1, -1, false, false, false, true, 4, 5, 4, 10},
    {"case ignored passes a place of either case that fails", "COUNT +", 3, 1, -1, -1, false, false, false, true, 4, 13, 4, 20},
    {"whole word skips my_Count and Recount", "Count", 2, 1, -1, -1, true, false, false, true, 4, 5, 4, 10},
    {"whole word at line end", "Long", 2, 1, 2, -1, true, false, false, true, 2, 17, 2, 21},
    {"whole word next to underscore is no word", "my", 1, 1, -1, -1, true, false, false, false, 0, 0, 0, 0},
    {"start column skips earlier text", "Count", 4, 6, 4, -1, false, false, false, true, 4, 13, 4, 18},
    {"end column inclusive: match ending there is found", "Long", 1, 1, 1, 17, false, false, false, true, 1, 14, 1, 18},
    {"end column before the match end misses", "Long", 1, 1, 1, 16, false, false, false, false, 0, 0, 0, 0},
    {"end line limits the search", "Sub", 1, 1, 2, -1, false, false, false, false, 0, 0, 0, 0},
    {"end line and column 0 search to the module's end", "End Sub", 3, 0, 0, 0, false, false, false, true, 6, 1, 6, 8},
    {"end line 0 from start line 0 finds the first line", "dim count", 0, 0, 0, 0, false, false, false, true, 1, 1, 1, 10},
    {"end line 0 miss leaves the start line", "Property Get", 4, 0, 0, 0, false, false, false, false, 0, 0, 0, 0},
    {"end line and column -1 search to the module's end", "End Sub", 4, 1, -1, -1, false, false, false, true, 6, 1, 6, 8},
    {"pattern with star, longest at the first place", "Dim *As Long", 1, 1, -1, -1, false, false, true, true, 1, 1, 1, 18},
    {"pattern star stays within the line", "Dim * String", 4, 1, -1, -1, false, false, true, true, 5, 5, 5, 20},
    {"pattern question mark and digit", "+ #", 1, 1, -1, -1, false, false, true, true, 4, 19, 4, 22},
    {"pattern list", "[rR]e[a-c]ount", 1, 1, -1, -1, false, false, true, true, 3, 13, 3, 20},
    {"pattern negated list", "[!y_]Count", 1, 1, -1, -1, false, false, true, true, 1, 4, 1, 10},
    {"pattern whole word", "?ount", 1, 1, -1, -1, true, false, true, true, 1, 5, 1, 10},
    {"pattern led by a star starts at the line's start", "*Count", 2, 1, -1, -1, false, false, true, true, 2, 1, 2, 13},
    {"pattern whole word takes the longest end that stands alone", "Dim *n", 5, 1, -1, -1, true, false, true, true, 5, 5, 5, 23},
    {"pattern from a start column", "?ount", 4, 6, -1, -1, false, false, true, true, 4, 13, 4, 18},
    {"pattern must fit before the end column", "L*g", 1, 1, 1, 16, false, false, true, false, 0, 0, 0, 0},
    {"Windows-1252 letters without case", "CAF\xC9", 6, 1, -1, -1, false, false, false, true, 7, 3, 7, 7},
    {"Windows-1252 letters with case", "CAF\xC9", 6, 1, -1, -1, false, true, false, true, 7, 8, 7, 12},
    {"whole word tries every place on the line", "count", 4, 1, -1, -1, true, true, false, true, 4, 5, 4, 10},
    {"a match must fit before the end column", "Long", 2, 1, 2, 19, false, false, false, false, 0, 0, 0, 0},
    {"no hit", "Nothing", 1, 1, -1, -1, false, false, false, false, 0, 0, 0, 0},
    {"empty target", "", 1, 1, -1, -1, false, false, false, false, 0, 0, 0, 0},
};

class FindTable : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindTable, HitGivesItsPositionsMissLeavesThem) {
    const FindCase& c = GetParam();
    ModuleFixture m(kText);
    // Find writes its results through these four arguments, so each run works on copies and the
    // row keeps the values a miss is compared with.
    long sl = c.sl, sc = c.sc, el = c.el, ec = c.ec;
    bool found = m.code->Find(c.target, sl, sc, el, ec, c.wholeWord, c.matchCase, c.pattern);
    // Stops here on a wrong result, since the branch below would otherwise compare positions
    // against the wrong set.
    ASSERT_EQ(found, c.found);
    if (found) {
        EXPECT_EQ(sl, c.outSl);
        EXPECT_EQ(sc, c.outSc);
        EXPECT_EQ(el, c.outEl);
        EXPECT_EQ(ec, c.outEc);
    } else {
        EXPECT_EQ(sl, c.sl);
        EXPECT_EQ(sc, c.sc);
        EXPECT_EQ(el, c.el);
        EXPECT_EQ(ec, c.ec);
    }
}

// The lambda builds each test's name from its label. GoogleTest takes letters, digits and
// underscores there and needs each name to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Cases, FindTable, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n;
    // The cast matters because std::isalnum is undefined for a negative value, which a plain char
    // above 7F can be.
    for (const char* p = info.param.label; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return n;
});

// Covers how a caller chains calls: the positions from Find go to the pane unchanged, and the next
// search starts where the last match ended.
TEST(Find, OutPositionsSelectTheMatchAndSearchingOnFindsTheNext) {
    ModuleFixture m(kText);
    auto pane = m.code->CodePane();
    long sl = 1, sc = 1, el = -1, ec = -1;
    ASSERT_TRUE(m.code->Find("count", sl, sc, el, ec));
    pane->SetSelection(sl, sc, el, ec);
    long a, b, c, d;
    pane->GetSelection(a, b, c, d);
    // Columns count from 1 and the end is one past the match, so columns 5 and 10 become offset 4
    // and length 5. The text is compared in the module's own case, not the target's.
    EXPECT_EQ(m.code->Lines(a, 1).substr(static_cast<std::size_t>(b - 1), static_cast<std::size_t>(d - b)), "Count");
    // Going on from the end column, 10, keeps the first match from being found again; sl still
    // names its line.
    sc = ec;
    el = -1;
    ec = -1;
    ASSERT_TRUE(m.code->Find("count", sl, sc, el, ec));
    EXPECT_EQ(sl, 2);
    EXPECT_EQ(sc, 8);
}

// The line search without case, on random lines of a few letters in both cases, underscores, blanks and
// Windows-1252 letters, finds what trying every place in turn finds.
TEST(Find, ALineSearchWithoutCaseFindsWhatTryingEveryPlaceFinds) {
    // So few letters, with targets of at most three, make hits, near misses and repeated places
    // frequent. The underscore is there for the whole word rounds, as it counts as part of a name.
    const std::string alphabet = "aAbB_ \xE9\xC9";
    // A fixed seed gives the same sequence on every run with the same standard library, so a
    // failing round can be repeated.
    std::mt19937 random(7);
    // Gives a string of 0 to most characters, both ends included, so empty texts and empty targets
    // come up too.
    const auto pick = [&](std::size_t most) {
        std::string out(std::uniform_int_distribution<std::size_t>(0, most)(random), ' ');
        for (char& c : out) c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
        return out;
    };
    for (int round = 0; round < 4000; ++round) {
        const std::string text = pick(24), target = pick(3);
        const std::size_t from = std::uniform_int_distribution<std::size_t>(0, text.size())(random);
        // Drawn from the range that starts at from, so the window is never reversed but may be
        // empty. The end is an offset one past the last byte a match may cover.
        const std::size_t to = std::uniform_int_distribution<std::size_t>(from, text.size())(random);
        const bool wholeWord = round % 2 == 1;
        std::optional<std::size_t> expected;
        // Trying places from the left and stopping at the first success makes the expected hit the
        // leftmost one. An empty target is never expected to be found, and the bound on s keeps
        // every text[s + k] inside the window.
        for (std::size_t s = from; !target.empty() && !expected && s + target.size() <= to; ++s) {
            bool same = true;
            for (std::size_t k = 0; k < target.size() && same; ++k)
                same = code_Text::Fold(text[s + k]) == code_Text::Fold(target[k]);
            // The neighbours are read from the whole line, not the window: in "ab" searched from
            // offset 1, the b is no whole word because an a stands before it.
            const bool alone = (s == 0 || !code_Text::IsIdentChar(text[s - 1])) &&
                               (s + target.size() == text.size() || !code_Text::IsIdentChar(text[s + target.size()]));
            if (same && (!wholeWord || alone)) expected = s;
        }
        std::size_t at = 0, length = 0;
        const bool found = code_Find::SearchLine(target, text, from, to, {.wholeWord = wholeWord, .matchCase = false}, at, length);
        ASSERT_EQ(found, expected.has_value()) << "'" << target << "' in '" << text << "' from " << from << " to " << to;
        if (found) {
            EXPECT_EQ(at, *expected) << "'" << target << "' in '" << text << "'";
        }
    }
}

// Every letter with two cases, first in the target or within it, finds the other case in the text, and
// matching case does not.
TEST(Find, ASearchWithoutCaseTakesEveryLetterOfTheCodePageInEitherCase) {
    for (const auto& [lower, upper] : caseletters::Pairs()) {
        SCOPED_TRACE(std::to_string(static_cast<unsigned char>(lower)));
        // Every character of the target differs in case from its counterpart in the text, the q
        // included. The leading "-" puts the match at offset 1, so a result left at 0 would show.
        for (const auto& [target, text] : {std::pair{std::string{lower, 'q'}, std::string{'-', upper, 'Q', '-'}},
                                           std::pair{std::string{upper, 'Q'}, std::string{'-', lower, 'q', '-'}},
                                           std::pair{std::string{'q', lower}, std::string{'-', 'Q', upper, '-'}}}) {
            std::size_t at = 0, length = 0;
            ASSERT_TRUE(code_Find::SearchLine(target, text, 0, text.size(), {}, at, length)) << target << " in " << text;
            EXPECT_EQ(at, 1u);
            EXPECT_EQ(length, 2u);
            EXPECT_FALSE(code_Find::SearchLine(target, text, 0, text.size(), {.matchCase = true}, at, length));
        }
    }
}

TEST(Find, MatchCaseWithPatternRaises5) {
    ModuleFixture m(kText);
    long sl = 1, sc = 1, el = -1, ec = -1;
    // The three flags are wholeWord, matchCase and pattern, in that order; it is the last two
    // together that are refused.
    EXPECT_THROW(m.code->Find("x", sl, sc, el, ec, false, true, true), vb::Error);
}

// In the module's code page: a target is found only at a whole character, a letter of one byte in
// either case as that code page has them, and a whole word ends where its name characters do.
TEST(Find, ASearchReadsTheTextInTheModulesCodePage) {
    const auto& big5 = *vb::CodePage::Find("950");
    const auto& cyrillic = *vb::CodePage::Find("1251");
    const auto& arabic = *vb::CodePage::Find("1256");
    std::size_t at = 0, length = 0;
    // Folds the result into one number, the byte offset of the match or -1, so that each check
    // below fits on one line.
    const auto found = [&](std::string_view target, std::string_view text, code_Find::Options o) {
        return code_Find::SearchLine(target, text, 0, text.size(), o, at, length) ? static_cast<long>(at) : -1L;
    };
    // 乙 is A4 41: its second byte is no "A", in any case
    EXPECT_EQ(found("A", "\xA4\x41", {.codePage = &big5}), -1);
    EXPECT_EQ(found("a", "\xA4\x41", {.codePage = &big5}), -1);
    // The offset counts bytes, not characters: two for the first character and one for the blank
    // give 3.
    EXPECT_EQ(found("A", "\xA4\x41 A", {.codePage = &big5}), 3);
    EXPECT_EQ(found("A", "\xA4\x41", {}), 1) << "Windows-1252 reads the bytes as they are";
    // 乙 is a letter of a name in Big5: "Foo" is no word in Foo乙, nor "AB" in 乙AB
    EXPECT_EQ(found("Foo", "x = Foo\xA4\x41", {.wholeWord = true, .codePage = &big5}), -1);
    // The literal is in two parts because A and B are hex digits, and a hex escape would otherwise
    // take them in.
    EXPECT_EQ(found("AB", "x = \xA4\x41" "AB", {.wholeWord = true, .codePage = &big5}), -1);
    // A parenthesis is no name character, so here Foo stands alone, at offset 4.
    EXPECT_EQ(found("Foo", "x = Foo(\xA4\x41)", {.wholeWord = true, .codePage = &big5}), 4);
    // a name of characters of two bytes, as it is
    EXPECT_EQ(found("\xA4\x41", "Call \xA4\x41", {.wholeWord = true, .matchCase = true, .codePage = &big5}), 5);
    // the other case is the code page's: Cyrillic А (C0) and а (E0); in Arabic, alef (C7) is no ç (E7)
    EXPECT_EQ(found("\xC0", "x = \xE0", {.codePage = &cyrillic}), 4);
    EXPECT_EQ(found("\xC0", "x = \xE0", {.matchCase = true, .codePage = &cyrillic}), -1);
    EXPECT_EQ(found("\xC7", "x = \xE7", {.codePage = &arabic}), -1);
    EXPECT_EQ(found("\xC7", "x = \xE7", {}), 4) << "Windows-1252 has Ç and ç";
}

// A wildcard target in the module's code page takes whole characters: "?" one of two bytes, a list
// and a literal the character as it is, and no element takes a trail byte that looks like a letter.
TEST(Find, APatternTakesWholeCharactersOfTheModulesCodePage) {
    // Offsets and lengths are in bytes, counted from 0. In "x?y" the question mark takes a
    // character of two bytes, so the match is 4 long.
    struct Case {
        const char* label;
        const char* page;
        const char* pattern;
        const char* text;
        bool wholeWord;
        long at, length;  // -1: not found
    };
    // Big5: 乙 A4 41, 功 A5 5C, 許 B3 5C, 年 A6 7E
    const Case cases[] = {
        {"a trail byte is no backslash", "950", "\\", "' \xB3\x5C\xA5\x5C", false, -1, 0},
        {"a trail byte is no letter", "950", "A", "\xA4\x41", false, -1, 0},
        {"a trail byte is no letter of a list", "950", "[A-C]", "x\xA4\x41", false, -1, 0},
        {"a question mark takes a whole character", "950", "x?y", "x\xA4\x41y", false, 0, 4},
        {"a negated list takes a whole character", "950", "x[!a]y", "x\xA4\x41y", false, 0, 4},
        {"a list holds a character of two bytes", "950", "[\xA5\x5C\xB3\x5C]", "' \xA4\x41\xB3\x5C", false, 4, 2},
        {"a star ends between characters", "950", "\xA4\x41*\xA5\x5C", "\xA4\x41 \xA5\x5C\xA6\x7E", false, 0, 5},
        {"a list's end is the first ] of its own", "950", "[\xA5\x5D]", "x\xA5\x5D", false, 1, 2},
        {"a whole word ends where the name characters do", "950", "Fo?", "Foo\xA6\x7E Foo", true, 6, 3},
        {"a whole word starts after a name character of two bytes", "950", "B?", "\xA4\x41" "BC BC", true, 5, 2},
        {"the other case is the code page's: Cyrillic Ё and ё", "1251", "[\xA8]x", "\xB8x", false, 0, 2},
        {"in Windows-1252 those bytes are no letters", "1252", "[\xA8]x", "\xB8x", false, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // matchCase stays unset: Find refuses it together with a pattern, and the Cyrillic row
        // needs case ignored.
        code_Find::Options o{.wholeWord = c.wholeWord, .pattern = true, .codePage = vb::CodePage::Find(c.page)};
        const std::string_view text = c.text;
        std::size_t at = 0, length = 0;
        const bool found = code_Find::SearchLine(c.pattern, text, 0, text.size(), o, at, length);
        EXPECT_EQ(found ? static_cast<long>(at) : -1L, c.at);
        if (found) {
            EXPECT_EQ(static_cast<long>(length), c.length);
        }
        // a module's search finds it alike
        long sl = 1, sc = 1, el = -1, ec = -1;
        // The callback returns the same text for whatever line it is asked for, so this search
        // must agree with the one on the single line.
        const bool inModule = code_Find::Search(
            c.pattern, 1, [&](long) { return text; }, o, sl, sc, el, ec);
        // Search gives columns counted from 1 and SearchLine offsets counted from 0, hence the
        // subtraction: offset 4 comes back as column 5.
        EXPECT_EQ(inModule ? sc - 1 : -1L, c.at);
    }
}

}  // namespace
