/*
 * Pins how text becomes numbers and numbers become text. Val reads as far as it can and ignores
 * the rest, while CDbl, CInt, CLng, CSng and CBool need the whole text to make sense. Failures
 * have two numbers: 13 for text that is no number and 6 for a value too large for the target type.
 * Most tests run a table of cases and print the input when one fails.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ErrorNumber.h"
#include "platform/vb/Conversions.h"

using namespace vb;

namespace {

// Blanks, tabs and line ends are skipped even between digits, so "  12 3" gives 123, and reading
// stops at the first character that cannot continue the number. An exponent without digits is
// dropped: "1e" gives 1. Hex of up to four digits is a signed 16-bit value, so &HFFFF is -1, while
// &H10000 needs more bits and stays 65536.
TEST(Conversions, ValReadsTheLeadingNumber) {
    struct Case {
        const char* s;
        double expected;
    } cases[] = {
        {"1935.5x", 1935.5}, {"  12 3", 123},  {"", 0},           {"abc", 0},       {"-12", -12},
        {"- 5", -5},         {"+7", 7},        {".5", 0.5},       {"1.2.3", 1.2},   {"1,000", 1},
        {"1e3", 1000},       {"1E+2x", 100},   {"2d2", 200},      {"1e", 1},        {"12-3", 12},
        {"\t4\n2", 42},      {"&H1F", 31},     {"&hff", 255},     {"&O17", 15},     {"&HFFFF", -1},
        {"&H8000", -32768},  {"&H10000", 65536}, {"&HFFFFFFFF", -1}, {"&H", 0},     {"&Hz", 0},
        {"&H 1 F", 31},      {"24 and 57", 24}, {"$5", 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Val(c.s), c.expected) << '"' << c.s << '"';
    // Too large for a double, which is an error even though Val accepts any text.
    EXPECT_EQ(ErrorNumberOf([] { Val("1e999"); }), 6);
}

TEST(Conversions, IsNumericTakesWhatCDblTakes) {
    for (const char* s : {"1", " 12 ", "-1.5", "1e5", "1,000", "$5", "(5)", "&HFF", ".5", "5."})
        EXPECT_TRUE(IsNumeric(s)) << s;
    // "True" is refused here although CInt and CBool convert it.
    for (const char* s : {"", " ", "abc", "1a", ".", "-", "1 2", "True", "1e", "&H", "(5"})
        EXPECT_FALSE(IsNumeric(s)) << s;
    // Parentheses mean a negative amount, as in bookkeeping.
    EXPECT_DOUBLE_EQ(CDbl("(5)"), -5);
    EXPECT_DOUBLE_EQ(CDbl(" 1,234.5 "), 1234.5);
    EXPECT_DOUBLE_EQ(CDbl("&H10"), 16);
    // whole numbers of up to 15 digits are summed without strtod: the same values, and the sign of a zero
    EXPECT_EQ(CDbl("315"), 315.0);
    EXPECT_EQ(CDbl(" -007 "), -7.0);
    EXPECT_EQ(CDbl("999999999999999"), 999999999999999.0);
    // Seventeen digits, past the limit of the summing path.
    EXPECT_EQ(CDbl("12345678901234567"), 12345678901234567.0);
    EXPECT_EQ(CDbl("1,000,000"), 1000000.0);
    // -0.0 == 0.0 holds, so an equality check would miss a lost sign.
    EXPECT_TRUE(std::signbit(CDbl("-0")));
}

TEST(Conversions, CBoolTakesTrueFalseAndNumbers) {
    EXPECT_TRUE(CBool("true"));
    EXPECT_TRUE(CBool("True"));
    EXPECT_TRUE(CBool("TRUE"));
    EXPECT_FALSE(CBool("False"));
    EXPECT_FALSE(CBool("fAlSe"));
    EXPECT_TRUE(CBool("-1"));
    EXPECT_TRUE(CBool("2.5"));
    EXPECT_FALSE(CBool("0"));
    EXPECT_TRUE(CBool(0.1));
    EXPECT_FALSE(CBool(0.0));
    for (const char* s : {"maybe", "", "yes", "T"}) EXPECT_EQ(ErrorNumberOf([s] { CBool(s); }), 13) << s;
}

// A tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The range is checked after
// rounding, so 32767.4 and -32768.5 still fit an Integer, as 32767 and -32768.
TEST(Conversions, IntegerConversionsRoundHalfToEven) {
    struct Case {
        double d;
        int expected;
    } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2},
                 {2.4, 2}, {2.6, 3}, {-0.4, 0},  {32767.4, 32767}, {-32768.5, -32768}};
    for (const auto& c : cases) {
        EXPECT_EQ(CInt(c.d), c.expected) << c.d;
        EXPECT_EQ(CLng(c.d), c.expected) << c.d;
    }
    EXPECT_EQ(CInt("False"), 0);
    EXPECT_EQ(CInt("True"), -1);
    EXPECT_EQ(CInt(" 12 "), 12);
    EXPECT_EQ(CInt("2.5"), 2);
    EXPECT_EQ(CLng("2147483647"), 2147483647);
    EXPECT_EQ(CLng("&HFFFF"), -1);
    EXPECT_DOUBLE_EQ(RoundHalfEven(4.5), 4);
    EXPECT_DOUBLE_EQ(RoundHalfEven(-5.5), -6);
}

TEST(Conversions, IntFixAndRound) {
    // Int goes down to the next whole number, Fix cuts towards zero; they differ only below zero.
    EXPECT_DOUBLE_EQ(Int(-2.5), -3);
    EXPECT_DOUBLE_EQ(Fix(-2.5), -2);
    EXPECT_DOUBLE_EQ(Int(2.7), 2);
    EXPECT_DOUBLE_EQ(Round(2.5), 2);
    EXPECT_DOUBLE_EQ(Round(1.25, 1), 1.2);
    EXPECT_DOUBLE_EQ(Round(1.2345, 2), 1.23);
    EXPECT_EQ(ErrorNumberOf([] { Round(1.5, -1); }), 5);
}

// 32767.5 is a tie that rounds to the even 32768, one past the Integer range, so it raises 6.
TEST(Conversions, OutOfRangeRaises6AndBadTextRaises13) {
    struct Case {
        std::function<void()> call;
        long number;
    } cases[] = {
        {[] { CInt(32767.5); }, 6},      {[] { CInt(-32769.0); }, 6},    {[] { CInt("40000"); }, 6},
        {[] { CLng(2147483648.0); }, 6}, {[] { CLng("-2147483649"); }, 6}, {[] { CSng(1e300); }, 6},
        {[] { CInt("abc"); }, 13},       {[] { CLng(""); }, 13},          {[] { CDbl("1x"); }, 13},
        {[] { CSng("x"); }, 13},         {[] { CDbl("1e999"); }, 6},
    };
    // A std::function cannot be printed usefully, so the index names the failing row.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(ErrorNumberOf(cases[i].call), cases[i].number) << "case " << i;
}

// A Double is written with at most 15 significant digits, which turns 0.1 + 0.2 into "0.3".
// 123456789012345 has 15 digits and stays plain; 1e15 needs 16 and gets an exponent. On the small
// side 0.0001 is plain and 0.00001 becomes "1E-05".
TEST(Conversions, CStrWritesNumbersAsTheLanguagePrintsThem) {
    struct Case {
        double d;
        const char* expected;
    } cases[] = {
        {1935.5, "1935.5"}, {-3, "-3"},          {0, "0"},          {-0.0, "0"},
        {1e20, "1E+20"},    {1e15, "1E+15"},     {123456789012345.0, "123456789012345"},
        {0.1, "0.1"},       {1.0 / 3, "0.333333333333333"}, {0.0001, "0.0001"}, {0.00001, "1E-05"},
        {2.5e-10, "2.5E-10"}, {100, "100"},      {0.1 + 0.2, "0.3"},
    };
    for (const auto& c : cases) EXPECT_EQ(CStr(c.d), c.expected) << c.d;
    // A Single is written with seven digits; as a Double the same value would show the digits of
    // its binary error.
    EXPECT_EQ(CStr(CSng("1.2")), "1.2");
    EXPECT_EQ(CStr(1e20f), "1E+20");
    EXPECT_EQ(CStr(1.0f / 3), "0.3333333");
    EXPECT_EQ(CStr(42L), "42");
    EXPECT_EQ(CStr(-7), "-7");
    EXPECT_EQ(CStr(true), "True");
    EXPECT_EQ(CStr(false), "False");
    // Str keeps a leading place for the sign, blank when the number is not negative.
    EXPECT_EQ(Str(5), " 5");
    EXPECT_EQ(Str(-5), "-5");
}

TEST(Conversions, HexAndOctWriteLongs) {
    EXPECT_EQ(Hex(255), "FF");
    EXPECT_EQ(Hex(0), "0");
    EXPECT_EQ(Hex(-1), "FFFFFFFF");
    EXPECT_EQ(Hex(0x11000000L), "11000000");
    EXPECT_EQ(Oct(8), "10");
    // Negative values are written as 32-bit two's complement: ten octal 7s hold 30 bits and the
    // leading 3 the other two.
    EXPECT_EQ(Oct(-1), "37777777777");
    EXPECT_EQ(ErrorNumberOf([] { Hex(0x100000000L); }), 6);
}

}  // namespace
