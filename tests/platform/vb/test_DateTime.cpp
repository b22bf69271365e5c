/*
 * Checks dates held as a count of days from 30 December 1899 with the time as the fraction, the
 * functions that build and take apart such values, and the clock and random numbers. The clock and
 * the random source are shared by the whole process: a test that replaces one puts the real one
 * back with nullptr, or later tests would see the fixed values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ErrorNumber.h"
#include "platform/vb/DateTime.h"

using namespace vb;

namespace {

// 18:00 is 0.75 of a day, hence 45356.75.
TEST(DateTime, SerialNumbersMatchTheLanguage) {
    EXPECT_DOUBLE_EQ(DateSerial(1899, 12, 30).value, 0);
    EXPECT_DOUBLE_EQ(DateSerial(1900, 1, 1).value, 2);
    EXPECT_DOUBLE_EQ(DateSerial(2024, 3, 5).value, 45356);
    EXPECT_DOUBLE_EQ(DateSerial(1899, 12, 29).value, -1);
    EXPECT_DOUBLE_EQ(TimeSerial(12, 0, 0).value, 0.5);
    EXPECT_DOUBLE_EQ(DateTime(2024, 3, 5, 18, 0, 0).value, 45356.75);
    EXPECT_DOUBLE_EQ(DateTime(1899, 12, 29, 12, 0, 0).value, -1.5);  // time is a magnitude before day 0
}

// Parts out of range carry over: day 0 is the last day of the month before, month 0 the December
// before. 1900 was no leap year, so its 29 February becomes 1 March. Years 24 and 99 are read as
// 2024 and 1999.
TEST(DateTime, DateSerialCarriesOutOfRangeParts) {
    struct Case {
        int y, m, d;
        int ey, em, ed;
    } cases[] = {
        {2024, 13, 1, 2025, 1, 1}, {2024, 0, 1, 2023, 12, 1}, {2024, 3, 0, 2024, 2, 29},
        {2023, 3, 0, 2023, 2, 28}, {2024, 1, 32, 2024, 2, 1}, {2024, -1, 15, 2023, 11, 15},
        {24, 3, 5, 2024, 3, 5},    {99, 1, 1, 1999, 1, 1},    {1900, 2, 29, 1900, 3, 1},
    };
    for (const auto& c : cases) {
        Date d = DateSerial(c.y, c.m, c.d);
        EXPECT_EQ(Year(d), c.ey) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(Month(d), c.em) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(Day(d), c.ed) << c.y << "-" << c.m << "-" << c.d;
    }
    EXPECT_EQ(ErrorNumberOf([] { DateSerial(10000, 1, 1); }), 5);
}

TEST(DateTime, PartsOfADate) {
    Date d = DateTime(2024, 3, 5, 14, 7, 9);
    EXPECT_EQ(Year(d), 2024);
    EXPECT_EQ(Month(d), 3);
    EXPECT_EQ(Day(d), 5);
    EXPECT_EQ(Hour(d), 14);
    EXPECT_EQ(Minute(d), 7);
    EXPECT_EQ(Second(d), 9);
    EXPECT_EQ(Weekday(d), 3);  // Tuesday
    EXPECT_EQ(Weekday(DateSerial(1899, 12, 30)), 7);
    // Serial -6, so the weekday must come out right for a negative remainder too; 1 is Sunday.
    EXPECT_EQ(Weekday(DateSerial(1899, 12, 24)), 1);
    // The value is about -1.77: the whole part -1 is the day, and 0.77 is read forwards as 18:30.
    Date before = DateTime(1899, 12, 29, 18, 30, 0);
    EXPECT_EQ(Day(before), 29);
    EXPECT_EQ(Hour(before), 18);
    EXPECT_EQ(Minute(before), 30);
    // A time just short of midnight rounds to the next day's 00:00:00.
    Date almost{1.0 - 1e-9};
    // The value lies less than a thousandth of a second before midnight, so the day moves on
    // together with the hour.
    EXPECT_EQ(Day(almost), 31);
    EXPECT_EQ(Hour(almost), 0);
    // 25 hours are one day and one hour, which is 01:00 on 31 December 1899.
    EXPECT_EQ(Hour(TimeSerial(25, 0, 0)), 1);
    EXPECT_EQ(Day(TimeSerial(25, 0, 0)), 31);
}

// Years 100 to 9999 are valid. NaN must be refused as well, although it compares false with every
// bound.
TEST(DateTime, ValuesOutsideTheDateRangeRaise5) {
    EXPECT_EQ(ErrorNumberOf([] { Year(Date{1e300}); }), 5);
    EXPECT_EQ(ErrorNumberOf([] { Hour(Date{std::nan("")}); }), 5);
    EXPECT_EQ(ErrorNumberOf([] { Day(Date{-700000}); }), 5);
    EXPECT_EQ(Year(DateSerial(9999, 12, 31)), 9999);
    EXPECT_EQ(Year(DateSerial(100, 1, 1)), 100);
}

TEST(DateTime, Names) {
    EXPECT_EQ(MonthName(3), "March");
    EXPECT_EQ(MonthName(9, true), "Sep");
    EXPECT_EQ(WeekdayName(1), "Sunday");
    EXPECT_EQ(WeekdayName(7, true), "Sat");
    EXPECT_EQ(ErrorNumberOf([] { MonthName(13); }), 5);
    EXPECT_EQ(ErrorNumberOf([] { WeekdayName(0); }), 5);
}

TEST(DateTime, FixedClockDrivesNowDateTimeAndTimer) {
    SetClock([] { return DateTime(2024, 3, 5, 14, 7, 9); });
    EXPECT_EQ(Now(), DateTime(2024, 3, 5, 14, 7, 9));
    EXPECT_EQ(Today(), DateSerial(2024, 3, 5));
    EXPECT_EQ(Time(), TimeSerial(14, 7, 9));
    // Timer gives seconds since midnight, here 50829, worked out from a fraction of a day and so
    // compared with a tolerance.
    EXPECT_NEAR(Timer(), 14 * 3600 + 7 * 60 + 9, 1e-3);
    SetClock(nullptr);
    Date real = Now();
    EXPECT_GT(Year(real), 2000);
}

// The first three values hold only while nothing in the process has called Rnd or Randomize before
// this test.
TEST(DateTime, RndIsTheLanguagesSequenceAndCanBeFixed) {
    // A fresh run-time's first values.
    float first[] = {Rnd(), Rnd(), Rnd()};
    EXPECT_NEAR(first[0], 0.7055475f, 1e-6);
    EXPECT_NEAR(first[1], 0.533424f, 1e-6);
    EXPECT_NEAR(first[2], 0.5795186f, 1e-6);
    for (int i = 0; i < 1000; ++i) {
        float r = Rnd();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
    }
    // Randomize changes only the middle bytes of the seed, as the run-time's does.
    Randomize(42);
    // The result depends on the seed left by the draws above, so only its range is checked.
    float r = Rnd();
    EXPECT_GE(r, 0.0f);
    EXPECT_LT(r, 1.0f);

    SetRandomSource([] { return 0.25f; });
    EXPECT_EQ(Rnd(), 0.25f);
    SetRandomSource(nullptr);
}

}  // namespace
