/*
 * Runs patterns through regex::RegExp and compares the outcome with JavaScript's rules, and raised
 * errors with their numbers and texts. Two tables of cases pin the dialect: each row sets a
 * pattern and its flags on a fresh object and states whether the text matches. Further tests cover
 * the positions Execute reports, code pages with characters of several bytes, and when a pattern
 * is compiled. Setters store values without raising; a bad pattern shows itself at the first Test,
 * so error checks wrap the use and not the setting. A last test checks that runaway matching ends
 * in an error.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/regex/RegExp.h"
#include "platform/vb/Error.h"

namespace {

// One row of a dialect table. The name appears in failure messages, so it should tell rows apart.
// Rows are filled by position: the first flag is ignoreCase and the second multiLine, and swapping
// them would still compile.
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

// Rows that come in pairs fix both sides of a rule. With "^End" the text "x\r\nEnd Sub" fails
// normally and matches at offset 3 in multi-line mode. In the row with (a)?\1b the group takes no
// part, and its back-reference then matches the empty string, so "b" alone is enough; PCRE2 by
// default would fail there.
TEST(RegExpDialect, MatchesAsJavaScriptDoes) {
    for (const DialectCase& c : kDialect) {
        // A new object per row keeps flags and compiled state from carrying over to the next row.
        regex::RegExp re;
        re.SetPattern(c.pattern);
        re.SetIgnoreCase(c.ignoreCase);
        re.SetMultiLine(c.multiLine);
        EXPECT_EQ(re.Test(c.text), c.matches) << c.name;
    }
}

// Escapes and classes as the dialect reads them, where PCRE2 reads the same characters otherwise.
const DialectCase kEscapes[] = {
    // an escape of a letter the dialect does not know is that letter
    {"\\h is h, not a blank", R"(\h)", false, false, "h", true},
    {"\\h finds no blank", R"(\h)", false, false, " \t", false},
    {"\\N is N, not any character", R"(a\Nb)", false, false, "aNb", true},
    {"\\N finds no other character", R"(a\Nb)", false, false, "axb", false},
    {"\\R is R, not a line end", R"(x\Ry)", false, false, "x\r\ny", false},
    {"\\R finds R", R"(x\Ry)", false, false, "xRy", true},
    {"\\e is e, not escape", R"(\e)", false, false, "\x1B", false},
    {"\\e finds e", R"(\e)", false, false, "e", true},
    {"\\A is A, not the start", R"(x\A)", false, false, "xA", true},
    {"\\z and \\Z are letters", R"(\z\Z)", false, false, "zZ", true},
    {"\\G and \\K are letters", R"(\G\K)", false, false, "GK", true},
    {"\\Q..\\E quote nothing", R"(\Q.\E)", false, false, "QxE", true},
    {"\\p{..} is p and braces", R"(\p{L})", false, false, "p{L}", true},
    {"\\p{..} is no letter class", R"(\p{L})", false, false, "a", false},
    {"\\P is P", R"(\P)", false, false, "P", true},
    {"\\g1 is g1, no back-reference", R"((a)\g1)", false, false, "ag1", true},
    {"\\g1 without a group", R"(\g1)", false, false, "g1", true},
    {"\\k<n> is k<n>", R"(\k<n>)", false, false, "k<n>", true},
    {"\\a is a, not the bell", R"(\a)", false, false, "a", true},
    {"\\H and \\V are letters", R"(\H\V)", false, false, "HV", true},
    {"\\X and \\C are letters", R"(\X\C)", false, false, "XC", true},
    {"\\o{..} is o, repeated", R"(^\o{3}$)", false, false, "ooo", true},
    {"\\v is the vertical tab", R"(\v)", false, false, "\x0B", true},
    {"\\v finds no line feed", R"(\v)", false, false, "\n", false},
    {"\\x without two digits is x", R"(\xg)", false, false, "xg", true},
    {"\\x with two digits is a character", R"(\x28)", false, false, "(", true},
    // the escapes the dialect knows keep their meanings
    {"\\d \\s \\w", R"(\d\s\w)", false, false, "1 a", true},
    {"\\t and \\n", R"(\t\n)", false, false, "\t\n", true},
    {"\\cJ is a line feed", R"(\cJ)", false, false, "\n", true},
    {"an escaped dot", R"(\.)", false, false, "x", false},
    // inside a class
    {"a POSIX class is no class", "[[:digit:]]", false, false, "7", false},
    {"a POSIX class is its characters and a bracket", "[[:digit:]]", false, false, "d]", true},
    {"a bracket in a class", "^[[]$", false, false, "[", true},
    {"a class escape before a hyphen", R"(^[\d-z]+$)", false, false, "5-z", true},
    {"the hyphen beside a class escape is no range", R"([\d-z])", false, false, "m", false},
    {"a class escape after a hyphen", R"(^[a-\d]+$)", false, false, "a-7", true},
    {"a hyphen after a range", "^[a-c-e]+$", false, false, "b-e", true},
    {"a hyphen after a range is no range", "[a-c-e]", false, false, "d", false},
    {"an unknown escape in a class is the letter", R"(^[\h\N]+$)", false, false, "hN", true},
    {"an unknown escape in a class finds no blank", R"([\h])", false, false, " ", false},
    {"\\v in a class", R"([\v])", false, false, "\n", false},
    {"\\b in a class is the backspace", R"([\b])", false, false, "\b", true},
    // Without Match Case the Windows-1252 letters fold, as the language's comparison folds them
    {"an accented letter folds", "\xE9t\xE9", true, false, "\xC9T\xC9", true},
    {"an accented letter keeps its case with Match Case", "\xE9t\xE9", false, false, "\xC9T\xC9", false},
    {"s caron folds", "\x9A", true, false, "\x8A", true},
    {"y diaeresis folds", "\xFF", true, false, "\x9F", true},
    {"a quantified accented letter", "^\xE9+$", true, false, "\xE9\xC9", true},
    {"an accented letter in a class", "[\xE0\xE9]", true, false, "\xC9", true},
    {"an accented range", "^[\xE0-\xEF]+$", true, false, "\xC0\xCF", true},
    {"an accented letter excluded", "[^\xE9]", true, false, "\xC9", false},
    {"an escaped accented letter", R"(\xe9)", true, false, "\xC9", true},
    {"a back-reference folds", R"((a)\1)", true, false, "aA", true},
    {"a back-reference folds an accented letter", R"((\xE9)\1)", true, false, "\xE9\xC9", true},
    {"a back-reference of an accented word folds", R"(^(\S+) \1$)", true, false, "\xE9t\xE9 \xC9T\xC9", true},
    {"a back-reference keeps its case with Match Case", R"((\xE9)\1)", false, false, "\xE9\xC9", false},
    {"the division sign has no other case", "\xF7", true, false, "\xD7", false},
    {"sharp s has no other case", "\xDF", true, false, "S", false},
};

// Many rows hold a pattern that PCRE2 would accept with another meaning, so a wrong translation
// gives a wrong answer and not an error. For example [[:digit:]] is a class of the characters
// "[:digt" followed by a literal "]", so "d]" matches and "7" does not. In [a-c-e] the second
// hyphen is a plain character, so "d" is outside the class. In ^\o{3}$ the braces are a count,
// which asks for "ooo".
TEST(RegExpDialect, EscapesAndClassesAreReadAsTheDialectReadsThem) {
    for (const DialectCase& c : kEscapes) {
        regex::RegExp re;
        re.SetPattern(c.pattern);
        re.SetIgnoreCase(c.ignoreCase);
        re.SetMultiLine(c.multiLine);
        bool matched = false;
        // A translation mistake can also make a pattern fail to compile. Catching the error here
        // names the row and lets the remaining rows run; an escaping exception would end the test
        // at the first one.
        try {
            matched = re.Test(c.text);
        } catch (const vb::Error& e) {
            ADD_FAILURE() << c.name << ": " << e.Description;
            // There is no result to compare after an error, and going on would report the same row
            // a second time.
            continue;
        }
        EXPECT_EQ(matched, c.matches) << c.name;
    }
}

TEST(RegExpExecute, GivesTheFirstMatchOrEveryMatchWithGlobal) {
    regex::RegExp re;
    re.SetPattern(R"(\d+)");
    auto first = re.Execute("a1 b22 c333");
    // Without Global the search stops after one match, though the text holds three numbers.
    ASSERT_EQ(first.Count(), 1);
    EXPECT_EQ(first.Item(0).Value, "1");
    // FirstIndex counts from 0, so the digit after the "a" is at 1.
    EXPECT_EQ(first.Item(0).FirstIndex, 1);

    re.SetGlobal(true);
    auto all = re.Execute("a1 b22 c333");
    ASSERT_EQ(all.Count(), 3);
    EXPECT_EQ(all.Item(1).Value, "22");
    // In "a1 b22 c333" the numbers begin at offsets 1, 4 and 8. The search resumes after each
    // match, which is why "22" is one match and not two.
    EXPECT_EQ(all.Item(1).FirstIndex, 4);
    EXPECT_EQ(all.Item(2).Length, 3);
    EXPECT_EQ(all.Item(2).FirstIndex, 8);

    // Valid items run from 0 to Count - 1, so 3 is the first index that must raise, with error 5.
    try {
        (void)all.Item(3);
        // Reached when nothing was raised. FAIL leaves the test function, so it cannot be mistaken
        // for the expected error.
        FAIL() << "Item past the end";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number, 5);
    }
}

// The pattern x* matches the empty string wherever there is no x. If the search resumed at the end
// of an empty match it would find the same one for ever, so it has to step forward. On "ab" that
// gives matches at offsets 0, 1 and 2, the last one after the final character.
TEST(RegExpExecute, EmptyMatchesMoveOnByOneCharacter) {
    regex::RegExp re;
    re.SetPattern("x*");
    re.SetGlobal(true);
    auto matches = re.Execute("ab");
    ASSERT_EQ(matches.Count(), 3);  // before a, before b, at the end
    EXPECT_EQ(matches.Item(1).FirstIndex, 1);
    EXPECT_EQ(matches.Item(2).Length, 0);
}

// In another code page the pattern and the text are read as the characters they hold: no element
// takes half a character of two bytes, letters beyond ASCII take their other case as that code page
// has them, and the matches name the text's own bytes.
TEST(RegExpCodePage, AMatchTakesWholeCharactersOfTheCodePage) {
    // One row: the code page to read in, the pattern, the text, and where the first match must
    // lie. Pattern and text are both written as bytes of that code page.
    struct Case {
        const char* name;
        const char* page;
        const char* pattern;
        bool ignoreCase;
        const char* text;
        // Both are counted in bytes of the text, not in characters. Two box-drawing characters of
        // three bytes each after an "a" give first 1 and length 6; a dot that takes one two-byte
        // character between x and y gives length 4.
        long first, length;  // of the first match; -1: none
    };
    // Big5: 乙 A4 41, 功 A5 5C, 許 B3 5C; Shift-JIS: ソ 83 5C
    const Case cases[] = {
        {"a character ending in a backslash byte is a pattern", "950", "\xA5\x5C", false, "\xB3\x5C\xA5\x5C", 2, 2},
        {"a trail byte is no letter", "950", "A", false, "\xA4\x41", -1, 0},
        {"a trail byte is no letter without case either", "950", "a", true, "\xA4\x41", -1, 0},
        {"a dot takes a whole character", "950", "x.y", false, "x\xA4\x41y", 0, 4},
        {"a class holds whole characters", "950", "[\xA5\x5C\xB3\x5C]+", false, "' \xB3\x5C\xA5\x5C!", 2, 4},
        {"a negated class takes a whole character", "932", "x[^a]y", false, "x\x83\x5Cy", 0, 4},
        {"the other case is the code page's: Cyrillic \xD0\x81 and \xD1\x91", "1251", "\xA8", true, "x\xB8", 1, 1},
        {"in Windows-1252 those bytes are no letters", "1252", "\xA8", true, "x\xB8", -1, 0},
        {"a byte that starts no character stays one", "950", "\xA4.", false, "\xA4", -1, 0},
        {"a byte that starts no character matches only itself", "950", "\xA4!", false, "\xA5!\xA4!", 2, 2},
        {"UTF-8 characters", "utf-8", "\xE2\x94\x80+", false, "a\xE2\x94\x80\xE2\x94\x80" "b", 1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        regex::RegExp re;
        // Find is dereferenced at once, so the names in the table have to be code pages it knows.
        re.SetCodePage(*vb::CodePage::Find(c.page));
        // In code page 950 the bytes A5 5C are one character. Read byte by byte, the 5C would be a
        // backslash that begins an escape at the end of the pattern, which is why the code page
        // matters to the pattern as well as to the text.
        re.SetPattern(c.pattern);
        re.SetIgnoreCase(c.ignoreCase);
        EXPECT_EQ(re.Test(c.text), c.first >= 0);
        const auto matches = re.Execute(c.text);
        // Global is off, so a match gives a count of exactly 1. This is an ASSERT because Item(0)
        // below needs that match to exist.
        ASSERT_EQ(matches.Count(), c.first >= 0 ? 1 : 0);
        // A row with first -1 expects no match and has nothing further to compare.
        if (c.first < 0) continue;
        EXPECT_EQ(matches.Item(0).FirstIndex, c.first);
        EXPECT_EQ(matches.Item(0).Length, c.length);
        // The value must be the same bytes the text holds at that place. Comparing with a slice of
        // the original shows that any conversion made for matching was undone, and that offset,
        // length and value agree with each other.
        EXPECT_EQ(matches.Item(0).Value, std::string(c.text).substr(static_cast<std::size_t>(c.first),
                                                                    static_cast<std::size_t>(c.length)));
    }
    // an empty match moves on by a whole character
    regex::RegExp re;
    // The text is the two-byte character A4 41 followed by "b", three bytes in all. Empty matches
    // may lie at 0, 2 and 3; one at offset 1 would split the character.
    re.SetCodePage(*vb::CodePage::Find("950"));
    re.SetPattern("x*");
    re.SetGlobal(true);
    const auto empty = re.Execute("\xA4\x41" "b");
    ASSERT_EQ(empty.Count(), 3);
    EXPECT_EQ(empty.Item(1).FirstIndex, 2);
    EXPECT_EQ(empty.Item(2).FirstIndex, 3);
}

// Code that sets the same flags and pattern for each line it scans should pay for one compilation.
// The count tells whether setters compare the new value with the old one before dropping the
// compiled form.
TEST(RegExpCompile, SettingTheSameValuesAgainDoesNotRecompile) {
    regex::RegExp re;
    for (int line = 0; line < 5; ++line) {
        re.SetIgnoreCase(true);
        re.SetPattern("qty");
        EXPECT_TRUE(re.Test("Dim Qty As Long"));
    }
    // Five rounds set both properties again, and the one compilation from the first round serves
    // them all.
    EXPECT_EQ(re.Compilations(), 1);
    // A changed flag makes the compiled form stale, even though the pattern text is the same. The
    // lower-case "qty" must now miss "Qty".
    re.SetIgnoreCase(false);
    EXPECT_FALSE(re.Test("Dim Qty As Long"));
    re.SetPattern("Qty");
    EXPECT_TRUE(re.Test("Dim Qty As Long"));
    // One compilation for the loop, one after the flag changed and one after the pattern changed.
    EXPECT_EQ(re.Compilations(), 3);
}

TEST(RegExpCompile, AnInvalidPatternRaisesWhereItIsUsed) {
    regex::RegExp re;
    re.SetPattern("(");  // setting it is fine
    // The second round shows that a kept failure still raises the same error and is not mistaken
    // for a compiled pattern.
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
    // A new pattern discards the kept failure. This one is an escaped parenthesis, so it finds the
    // "(" in the text.
    re.SetPattern(R"(\()");
    EXPECT_TRUE(re.Test("(a)"));
}

// What PCRE2 takes beyond the dialect does not compile; the dialect's own groups and quantifiers do.
TEST(RegExpCompile, ConstructsOutsideTheDialectAreSyntaxErrors) {
    // PCRE2 would accept these forms: look-behind, named and atomic groups, inline options,
    // comments, conditions, recursion, leading verbs and possessive quantifiers. The translation
    // has to refuse them itself. In "a{2,3}?+" the plus follows a quantifier that is already lazy,
    // and in "x|(?s)y" the option stands in a later branch, so looking at the start of the pattern
    // is not enough.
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
            // ADD_FAILURE, unlike FAIL, does not leave the test, so the other patterns are still
            // tried.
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
    // The multiLine field is not applied here; it is false in all of these rows.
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
    // The final "!" keeps $ from matching after the run of letters. Before giving up, plain
    // backtracking would try each way of cutting 64 letters into groups, which is 2^63 from the
    // first position alone.
    const std::string text = std::string(64, 'a') + "!";
    try {
        (void)re.Test(text);
        // Reached if matching returns an answer instead of raising the limit error.
        FAIL() << "the exponential match ran to its end";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number, regex::kLimitError);
        EXPECT_EQ(e.Description, regex::kLimitErrorText);
    }
    // The object stays usable.
    re.SetPattern("a+!");
    // The same text is searched again with a pattern that needs little backtracking, which shows
    // that the limit error does not stay with the object once another pattern is set.
    EXPECT_TRUE(re.Test(text));
}

}  // namespace
