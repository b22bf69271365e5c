/*
 * Checks Format for dates, numbers and text, where the type of the value decides how the pattern
 * is read. Most tests are tables of value, pattern and expected text, and a failing row prints its
 * pattern or date. Named formats such as "Long Date" or "Standard" run through the same calls as
 * written patterns. All date output is in the US order, month before day.
 */
#include <gtest/gtest.h>

#include "platform/vb/Format.h"

using namespace vb;

namespace {

// An AM/PM or A/P mark anywhere in the pattern switches the hours to the 12-hour clock, so 14
// becomes 2, and the mark is written in the case the pattern uses. The date is day 31 + 29 + 5 =
// 65 of its year.
TEST(Format, DatePatterns) {
    const Date d = DateTime(2024, 3, 5, 14, 7, 9);
    struct Case {
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"dd mmm yyyy", "05 Mar 2024"},
        {"d/m/yy", "5/3/24"},
        {"dddd, mmmm d, yyyy", "Tuesday, March 5, 2024"},
        {"ddd dd", "Tue 05"},
        {"yyyymmdd", "20240305"},
        {"yyyy-mm-dd hh:nn:ss", "2024-03-05 14:07:09"},
        {"hh:mm", "14:07"},  // m after an hour is minutes
        {"h:mm AM/PM", "2:07 PM"},
        {"hh:mm:ss am/pm", "02:07:09 pm"},
        {"h A/P", "2 P"},
        {"h:n:s", "14:7:9"},
        {"mm", "03"},
        {"DD/MM/YYYY", "05/03/2024"},
        {"\"Day\" d", "Day 5"},
        {"\\d d", "d 5"},
        {"q", "1"},
        {"y", "65"},
        {"w ww", "3 10"},
        {"ddddd ttttt", "3/5/2024 2:07:09 PM"},
        {"c", "3/5/2024 2:07:09 PM"},
        {"General Date", "3/5/2024 2:07:09 PM"},
        {"Short Date", "3/5/2024"},
        {"Long Date", "Tuesday, March 5, 2024"},
        {"Medium Date", "05-Mar-24"},
        {"Long Time", "2:07:09 PM"},
        {"Medium Time", "02:07 PM"},
        {"Short Time", "14:07"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format(d, c.pattern), c.expected) << c.pattern;
    EXPECT_EQ(Format(DateSerial(2024, 3, 5), "dd mmm yyyy"), "05 Mar 2024");
}

// Week 1 may be short. In 2024 it runs from Monday 1 to Saturday 6 January, and week 2 begins on
// day 7. Day 366 lies 359 days later, which is 51 full weeks, so it falls in week 53.
TEST(Format, WeeksBeginOnSundayAndWeekOneHoldsTheFirstOfJanuary) {
    struct Case {
        Date d;
        const char* expected;  // "w ww q y"
    } cases[] = {
        {DateSerial(2023, 1, 1), "1 1 1 1"},      // a Sunday
        {DateSerial(2023, 1, 7), "7 1 1 7"},
        {DateSerial(2023, 1, 8), "1 2 1 8"},
        {DateSerial(2024, 1, 1), "2 1 1 1"},      // a Monday
        {DateSerial(2024, 1, 6), "7 1 1 6"},
        {DateSerial(2024, 1, 7), "1 2 1 7"},
        {DateSerial(2024, 4, 1), "2 14 2 92"},
        {DateSerial(2024, 12, 31), "3 53 4 366"},
        {DateSerial(2022, 1, 1), "7 1 1 1"},      // a Saturday: the next day begins week 2
        {DateSerial(2022, 1, 2), "1 2 1 2"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format(c.d, "w ww q y"), c.expected) << Format(c.d, "yyyy-mm-dd");
}

// A whole day shows no time, and a time on day 0 shows no date. Date{} is both, and is written as
// midnight so that the result is not empty.
TEST(Format, GeneralDateLeavesOutAnEmptyPart) {
    EXPECT_EQ(Format(DateTime(2024, 3, 5, 14, 7, 9)), "3/5/2024 2:07:09 PM");
    EXPECT_EQ(Format(DateSerial(2024, 12, 25)), "12/25/2024");
    EXPECT_EQ(Format(TimeSerial(0, 30, 0)), "12:30:00 AM");
    EXPECT_EQ(Format(Date{}), "12:00:00 AM");
    EXPECT_EQ(Format(DateTime(2024, 1, 1, 12, 0, 0), "h AM/PM"), "12 PM");
}

// Rounding follows the decimal digits, half away from zero: 2.675 gives 2.68 although the nearest
// double is slightly smaller. It can add a digit, so 99.999 gives 100.00, and 9.996 in scientific
// form moves its exponent to give 1.00E+01.
TEST(Format, NumberPatterns) {
    struct Case {
        double n;
        // A 0 always writes a digit, a # only one that is needed. Commas at the end of the whole
        // part divide by a thousand each: "0,,.0" turns 1234567 into 1.2. Sections split by
        // semicolons serve positive, negative and zero values.
        const char* pattern;
        // A negative section brings its own sign, so -5 gives (5.00) without a minus. A value that
        // rounds to zero loses its minus: -0.001 gives 0.00.
        const char* expected;
    } cases[] = {
        {5, "0", "5"},
        {5, "000", "005"},
        {1234.567, "0.00", "1234.57"},
        {1234.567, "#,##0.00", "1,234.57"},
        {1234567, "#,##0", "1,234,567"},
        {0.5, "#.##", ".5"},
        {5, "#.##", "5."},
        {0.5, "0.##", "0.5"},
        {0, "#", ""},
        {0, "0.00", "0.00"},
        {2.5, "0", "3"},          // half away from zero, unlike CInt
        {0.125, "0.00", "0.13"},
        {2.675, "0.00", "2.68"},
        {-5, "0", "-5"},
        {-5, "$0", "-$5"},
        {-0.001, "0.00", "0.00"},
        {0.256, "0%", "26%"},
        {0.256, "0.0%", "25.6%"},
        {1234567, "#,##0,", "1,235"},
        {1234567, "0,,.0", "1.2"},
        {5551234567, "(###) ###-####", "(555) 123-4567"},
        {12345, "0.00E+00", "1.23E+04"},
        {0.00012, "0.0E-00", "1.2E-04"},
        {9.996, "0.00E+00", "1.00E+01"},
        {5, "0.00;(0.00)", "5.00"},
        {-5, "0.00;(0.00)", "(5.00)"},
        {0, "0;-0;\"zero\"", "zero"},
        {7, "0 \"items\"", "7 items"},
        {1234.5, "Fixed", "1234.50"},
        {1234.5, "Standard", "1,234.50"},
        {0.1234, "Percent", "12.34%"},
        {1234.5, "General Number", "1234.5"},
        {1234.5, "Scientific", "1.23E+03"},
        {-1234.5, "Currency", "($1,234.50)"},
        {1, "Yes/No", "Yes"},
        {0, "True/False", "False"},
        {1935.5, "", "1935.5"},
        {0.5, "Fixed", "0.50"},
        {99.999, "0.00", "100.00"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format(c.n, c.pattern), c.expected) << c.n << " with " << c.pattern;
}

// Characters fill the places from the right, or from the left after "!". An empty @ gives a space
// and an empty & nothing. Text longer than the pattern is kept whole.
TEST(Format, TextPatterns) {
    EXPECT_EQ(Format("abc", ">"), "ABC");
    EXPECT_EQ(Format("ABC", "<"), "abc");
    EXPECT_EQ(Format("ab", "@@@@"), "  ab");
    EXPECT_EQ(Format("ab", "!@@@@"), "ab  ");
    EXPECT_EQ(Format("ab", "&&&&"), "ab");
    EXPECT_EQ(Format("5551234", "@@@-@@@@"), "555-1234");
    EXPECT_EQ(Format("abcdef", "@@@"), "abcdef");
}

}  // namespace
