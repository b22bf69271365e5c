/*
 * Checks the string functions, which count positions from 1 and work on Windows-1252 bytes, one
 * byte to a character. Letters above ASCII are therefore written as hex escapes, and comparisons
 * that ignore case must fold them too. Reading past the end gives an empty or shorter result,
 * while a negative length or a start of 0 raises error 5. The last tests cover the way to UTF-8
 * and UTF-16 and back, where a character the code page lacks becomes "?" or, in the exact forms,
 * makes the whole conversion fail.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ErrorNumber.h"
#include "platform/vb/Strings.h"

using namespace vb;

namespace {

// A length beyond the end is cut to what is there, and a start beyond the end gives "". Mid
// without a length takes the rest.
TEST(Strings, LeftRightMidTakeWhatExists) {
    struct Case {
        std::string got, expected;
    } cases[] = {
        {Left("abc", 2), "ab"},      {Left("abc", 10), "abc"},  {Left("abc", 0), ""},
        {Right("abc", 2), "bc"},     {Right("abc", 10), "abc"}, {Right("", 3), ""},
        {Mid("abc", 2), "bc"},       {Mid("abc", 3), "c"},      {Mid("abc", 4), ""},
        {Mid("abc", 5), ""},         {Mid("abcdef", 2, 3), "bcd"}, {Mid("abc", 2, 10), "bc"},
        {Mid("abc", 2, 0), ""},      {Mid("abc", 9, 2), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(Strings, InvalidArgumentsRaise5) {
    // Each call sits in a lambda so that it runs, and raises, inside ErrorNumberOf and not while
    // the table is built.
    std::vector<std::function<void()>> calls = {
        [] { Left("abc", -1); },          [] { Right("abc", -1); },       [] { Mid("abc", 0); },
        [] { Mid("abc", 1, -1); },        [] { InStr(0, "abc", "a"); },   [] { InStrRev("abc", "a", 0); },
        [] { Replace("abc", "a", "b", 0); }, [] { Chr(256); },           [] { Chr(-1); },
        [] { Asc(""); },                  [] { Space(-1); },              [] { String(-2, 'x'); },
        [] { Split("a b", " ", -2); },
        [] {
            std::string s = "abc";
            // Writing at position 4 of three characters is an error, though Mid reads "" there.
            MidAssign(s, 4, "x");
        },
    };
    for (std::size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(ErrorNumberOf(calls[i]), 5) << "call " << i;
}

// A length of -1 means as much as fits. "XYZ" at position 5 of six characters has room for two, so
// the Z is dropped; with length 1 only the X is written.
TEST(Strings, MidStatementOverwritesWithoutChangingLength) {
    struct Case {
        const char* s;
        long start;
        const char* with;
        long length;
        const char* expected;
    } cases[] = {
        {"abcdef", 2, "XY", -1, "aXYdef"},
        {"abcdef", 5, "XYZ", -1, "abcdXY"},
        {"abcdef", 1, "XYZ", 1, "Xbcdef"},
        {"abc", 1, "", -1, "abc"},
    };
    for (const auto& c : cases) {
        std::string s = c.s;
        MidAssign(s, c.start, c.with, c.length);
        EXPECT_EQ(s, c.expected) << c.s << " " << c.start << " " << c.with;
    }
}

// The result counts from the beginning of the string, not from the start argument: searching
// "abcabc" from 3 gives 5. An empty search text is found at the start itself, up to one place past
// the end, so start 4 in "abc" gives 4 and start 5 gives 0.
TEST(Strings, InStrFindsFromStart) {
    struct Case {
        long start;
        const char* s;
        const char* find;
        CompareMethod compare;
        long expected;
    } cases[] = {
        {1, "abcabc", "bc", CompareMethod::Binary, 2},
        {3, "abcabc", "bc", CompareMethod::Binary, 5},
        {6, "abcabc", "bc", CompareMethod::Binary, 0},
        {7, "abc", "c", CompareMethod::Binary, 0},   // start past the end
        {1, "abc", "", CompareMethod::Binary, 1},
        {3, "abc", "", CompareMethod::Binary, 3},
        {4, "abc", "", CompareMethod::Binary, 4},
        {5, "abc", "", CompareMethod::Binary, 0},
        {1, "", "a", CompareMethod::Binary, 0},
        {1, "ABC", "b", CompareMethod::Binary, 0},
        {1, "ABC", "b", CompareMethod::Text, 2},
        {1, "caf\xC9", "\xE9", CompareMethod::Text, 4},  // Ã‰ / Ã©
        {1, "abc", "abcd", CompareMethod::Binary, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InStr(c.start, c.s, c.find, c.compare), c.expected) << c.start << " " << c.s << " " << c.find;
    EXPECT_EQ(InStr("hello", "l"), 3);
}

// The whole match has to lie at or before the start. In "abcabc" the second "bc" covers 5 and 6,
// so start 6 finds it and start 5 falls back to the one at 2. A start of -1 means the end of the
// string, and one past the end finds nothing.
TEST(Strings, InStrRevFindsMatchesThatEndByStart) {
    EXPECT_EQ(InStrRev("abcabc", "bc"), 5);
    EXPECT_EQ(InStrRev("abcabc", "bc", 5), 2);
    EXPECT_EQ(InStrRev("abcabc", "bc", 6), 5);
    EXPECT_EQ(InStrRev("abcabc", "x"), 0);
    EXPECT_EQ(InStrRev("abc", "", 2), 2);
    EXPECT_EQ(InStrRev("abc", "a", 9), 0);
    EXPECT_EQ(InStrRev("", "a"), 0);
    EXPECT_EQ(InStrRev("aBc", "b", -1, CompareMethod::Text), 2);
    EXPECT_EQ(InStrRev("c:\\dir\\file.txt", "\\"), 7);
}

// Text before the start is left out of the result: from 3, "abcabc" is cut to "cabc" and becomes
// "caX". A count of -1 replaces every match and 0 none. An empty search text changes nothing.
TEST(Strings, ReplaceReturnsTextFromStart) {
    struct Case {
        std::string got, expected;
    } cases[] = {
        {Replace("aaa", "a", "b"), "bbb"},
        {Replace("abcabc", "bc", "X"), "aXaX"},
        {Replace("abcabc", "bc", "X", 3), "caX"},
        {Replace("abcabc", "bc", "X", 1, 1), "aXabc"},
        {Replace("abcabc", "bc", "X", 1, 0), "abcabc"},
        {Replace("abc", "", "X"), "abc"},
        {Replace("abc", "b", "X", 4), ""},
        {Replace("ABab", "ab", "-", 1, -1, CompareMethod::Text), "--"},
        {Replace("ABab", "ab", "-"), "AB-"},
        {Replace("aaaa", "aa", "a"), "aa"},  // matches do not overlap
        {Replace("", "a", "b"), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(Strings, SplitAndJoin) {
    using V = std::vector<std::string>;
    // Two delimiters in a row enclose an empty piece, and one at the end leaves an empty last
    // piece.
    EXPECT_EQ(Split("a b  c"), (V{"a", "b", "", "c"}));
    EXPECT_EQ(Split(""), (V{""}));
    EXPECT_EQ(Split("a,b", ""), (V{"a,b"}));
    // The limit counts the pieces, and the last one keeps the rest with its delimiters. 0 asks for
    // no pieces.
    EXPECT_EQ(Split("a,b,c", ",", 2), (V{"a", "b,c"}));
    EXPECT_EQ(Split("a,b,c", ",", 0), V{});
    EXPECT_EQ(Split("a,b,", ","), (V{"a", "b", ""}));
    EXPECT_EQ(Split("aXbxc", "x", -1, CompareMethod::Text), (V{"a", "b", "c"}));
    EXPECT_EQ(Split("line1\r\nline2", vbCrLf), (V{"line1", "line2"}));
    EXPECT_EQ(Join({"a", "b", "c"}, ", "), "a, b, c");
    EXPECT_EQ(Join({}, ","), "");
    // Join with the same delimiter undoes Split.
    EXPECT_EQ(Join(Split("x;y;z", ";"), ";"), "x;y;z");
}

TEST(Strings, TrimRemovesSpacesOnly) {
    EXPECT_EQ(Trim("  a b  "), "a b");
    EXPECT_EQ(LTrim("  a  "), "a  ");
    EXPECT_EQ(RTrim("  a  "), "  a");
    EXPECT_EQ(Trim("\ta\t"), "\ta\t");
    EXPECT_EQ(Trim("   "), "");
}

// No single offset pairs the cases: \xE0 and \xC0 are 0x20 apart, \x9A and \x8A 0x10, \xFF and
// \x9F 0x60. A plain 0x20 rule would also turn the division sign \xF7 into the multiplication sign
// \xD7.
TEST(Strings, CaseMappingCoversWindows1252Letters) {
    EXPECT_EQ(UCase("abc\xE0\xFE\x9A\x9C\x9E\xFF"), "ABC\xC0\xDE\x8A\x8C\x8E\x9F");
    EXPECT_EQ(LCase("ABC\xC0\xDE\x8A\x8C\x8E\x9F"), "abc\xE0\xFE\x9A\x9C\x9E\xFF");
    EXPECT_EQ(UCase("\xF7\xDF\xB5"), "\xF7\xDF\xB5");  // division sign, sharp s and micro sign have no pair
    EXPECT_EQ(LCase("\xD7"), "\xD7");
}

// The result is exactly -1, 0 or 1. By code "B" (66) comes before "a" (97); with case folded it
// comes after.
TEST(Strings, StrCompOrdersByCodePointAndFoldsCaseForText) {
    EXPECT_EQ(StrComp("a", "b"), -1);
    EXPECT_EQ(StrComp("b", "a"), 1);
    EXPECT_EQ(StrComp("abc", "abc"), 0);
    EXPECT_EQ(StrComp("ab", "abc"), -1);
    EXPECT_EQ(StrComp("B", "a"), -1);
    EXPECT_EQ(StrComp("B", "a", CompareMethod::Text), 1);
    EXPECT_EQ(StrComp("\xC9t\xC9", "\xE9t\xE9", CompareMethod::Text), 0);
    EXPECT_EQ(StrComp("\xFF", "\x80"), -1);  // the euro sign (0x80) is U+20AC, after every Latin-1 letter
    EXPECT_EQ(StrComp("", ""), 0);
}

// ? takes one character, * any run, # one digit, and a bracket list one character that is in it
// or, after "!", not in it. An empty list takes no character, so "a[]b" matches "ab". In
// "mississippi" the "si" at 4 is followed by "s", so the matcher has to go back and let the star
// take more until "sip" at 7.
TEST(Strings, LikeMatchesWildcardsAndLists) {
    struct Case {
        const char* s;
        const char* pattern;
        bool expected;
    } cases[] = {
        {"abc", "abc", true},   {"abc", "a?c", true},     {"abc", "a*", true},     {"abc", "*c", true},
        {"abc", "*b*", true},   {"abc", "a*d", false},    {"a1c", "a#c", true},    {"abc", "a#c", false},
        {"abc", "a[a-c]c", true}, {"abc", "a[!b]c", false}, {"a-c", "a[-]c", true}, {"", "*", true},
        {"", "?", false},       {"aXb", "a[xyz]b", false}, {"frmMain", "frm*", true}, {"abc", "ABC", false},
        {"mississippi", "*sip*", true}, {"ab", "a[]b", true}, {"a*b", "a[*]b", true},
    };
    for (const auto& c : cases) EXPECT_EQ(Like(c.s, c.pattern), c.expected) << c.s << " Like " << c.pattern;
    // A list that is not closed is a pattern error, with its own number 93.
    EXPECT_EQ(ErrorNumberOf([] { Like("a", "[a"); }), 93);
}

TEST(Strings, CharacterFunctions) {
    EXPECT_EQ(Chr(65), "A");
    // Built from a count, because a literal "\0" would turn into an empty std::string.
    EXPECT_EQ(Chr(0), std::string(1, '\0'));
    EXPECT_EQ(Asc("A"), 65);
    // char may be signed, in which case a direct conversion would give -23.
    EXPECT_EQ(Asc("\xE9"), 233);
    EXPECT_EQ(Space(3), "   ");
    EXPECT_EQ(String(3, '*'), "***");
    EXPECT_EQ(StrReverse("abc"), "cba");
    EXPECT_EQ(Len(vbCrLf), 2);
    // The constant must carry its length; read as a C string it would have length 0.
    EXPECT_EQ(Len(vbNullChar), 1);
}

TEST(Strings, SameTextFoldsWindows1252Letters) {
    EXPECT_TRUE(SameText("HKEY_Current_User", "hkey_current_user"));
    EXPECT_TRUE(SameText("\xC9mile", "\xE9mile"));  // É and é
    EXPECT_FALSE(SameText("ab", "abc"));
    EXPECT_FALSE(SameText("a_b", "a-b"));
}

// The first character must be a letter, so a leading digit or underscore fails. The length limit
// includes its own value: with 4, "abcd" passes and "abcde" does not. npos sets no limit, and
// without NameLetters::CodePage only ASCII letters count.
TEST(Strings, IsIdentifierTakesLettersDigitsAndUnderscoreUpToTheLength) {
    struct Row {
        const char* name;
        std::size_t maxLength;
        bool identifier;
    } const rows[] = {
        {"mod_Main2", std::string_view::npos, true}, {"", std::string_view::npos, false},
        {"1abc", std::string_view::npos, false},     {"_a", std::string_view::npos, false},
        {"a b", std::string_view::npos, false},      {"a\\b", std::string_view::npos, false},
        {"..", std::string_view::npos, false},       {"caf\xE9", std::string_view::npos, false},
        {"abcd", 4, true},                            {"abcde", 4, false},
    };
    for (const Row& row : rows) EXPECT_EQ(IsIdentifier(row.name, row.maxLength), row.identifier) << row.name;
    // With the code page's letters: the accented ones and S, OE, Z, Y with their marks, the ordinals and
    // micro, never the multiplication or division sign or a symbol.
    for (const char* name : {"caf\xE9", "\xC9t\xE9", "A\xF1o", "\x8A" "a\x9F", "x\xAA\xB5\xBA"})
        EXPECT_TRUE(IsIdentifier(name, std::string_view::npos, NameLetters::CodePage)) << name;
    // The literals are split before the "b" because a hex escape takes every hex digit that
    // follows, and "b" is one.
    for (const char* name : {"a\xD7" "b", "a\xF7" "b", "a\xA9", "\xE9 t", "1\xE9"})
        EXPECT_FALSE(IsIdentifier(name, std::string_view::npos, NameLetters::CodePage)) << name;
}

// Covers the zero byte, which ends a C string, and bytes such as \x81 that Windows-1252 leaves
// unassigned. These go to the control character of the same number and come back from it, so no
// byte is lost.
TEST(Strings, Utf8RoundTripsEveryByte) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    EXPECT_EQ(FromUtf8(ToUtf8(all)), all);
    EXPECT_EQ(ToUtf8("caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(ToUtf8("\x81"), "\xC2\x81");
}

// One "?" stands for one whole character or one broken sequence, not for each byte: the four bytes
// of the emoji give a single mark.
TEST(Strings, Utf8WithoutWindows1252FormBecomesQuestionMark) {
    EXPECT_EQ(FromUtf8("\xE2\x82\xAC"), "\x80");
    EXPECT_EQ(FromUtf8("\xCE\xA9"), "?");            // Greek omega
    EXPECT_EQ(FromUtf8("\xF0\x9F\x98\x80!"), "?!");  // emoji
    EXPECT_EQ(FromUtf8("\xC2\x80"), "?");            // C1 control the code page has no byte for
    EXPECT_EQ(FromUtf8("a\xC3"), "a?");              // truncated sequence
    // The "(" cannot continue the sequence, so only the lead byte is replaced and the "(" is kept.
    EXPECT_EQ(FromUtf8("\xC3(x"), "?(x");
    EXPECT_EQ(FromUtf8("\x80"), "?");                // stray continuation byte
    EXPECT_EQ(FromUtf8("\xC0\xAF"), "?");            // overlong "/"
    // The exact form refuses each of them, and keeps what the code page holds, a "?" of its own too.
    for (const char* lost : {"\xCE\xA9", "\xF0\x9F\x98\x80!", "\xC2\x80", "a\xC3", "\x80", "\xC0\xAF"})
        EXPECT_EQ(FromUtf8Exactly(lost), std::nullopt) << lost;
    // \xC2\x81 has a byte to go to and \xC2\x80 has none, because the byte \x80 is taken by the
    // euro sign.
    EXPECT_EQ(FromUtf8Exactly("na\xC3\xAFve? \xE2\x82\xAC\xC2\x81"), "na\xEFve? \x80\x81");
    // UTF-16LE alike: an omega, an emoji's surrogate pair and a lone surrogate have no form; a "?" is one.
    using namespace std::string_literals;
    // The s suffix keeps the zero bytes inside the strings; as a C string "\x00\xD8" would be
    // empty. The low byte comes first, so \xA9\x03 is U+03A9.
    for (const std::string& lost : {"\xA9\x03"s, "\x3D\xD8\x00\xDE"s, "\x00\xD8"s})
        EXPECT_EQ(FromUtf16Exactly(lost), std::nullopt);
    EXPECT_EQ(FromUtf16Exactly("?\x00\xAC\x20\xE9\x00"s), "?\x80\xE9");
    EXPECT_EQ(FromUtf16("a\x00\xA9\x03"s), "a?");
}

// Well-formed UTF-8 is what names on disk are; Windows-1252 text with letters beyond ASCII is not.
TEST(Strings, IsUtf8TellsWellFormedUtf8FromOtherBytes) {
    // The last two are edge values: U+FFFF, the highest in three bytes, and U+10FFFF, the highest
    // there is.
    for (const char* good : {"", "plain", "caf\xC3\xA9", "\xE6\x97\xA5", "\xF0\x9F\x98\x80", "\xEF\xBF\xBF", "\xF4\x8F\xBF\xBF"})
        EXPECT_TRUE(IsUtf8(good)) << good;
    // Besides stray and cut-off bytes, these are overlong forms (\xC0\xAF, \xE0\x80\xAF), an
    // encoded surrogate (\xED\xA0\x80), a value just above U+10FFFF (\xF4\x90\x80\x80) and a lead
    // byte that UTF-8 does not use (\xF5). A check of lead and continuation bits alone would
    // accept several of them.
    for (const char* bad : {"caf\xE9", "\x80", "a\xC3", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                            "\xF5\x80\x80\x80", "\xE6\x97"})
        EXPECT_FALSE(IsUtf8(bad)) << bad;
}

}  // namespace
