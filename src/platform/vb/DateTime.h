// Dates and times as the language has them: a Date is a double (days since 30 Dec 1899, time as the
// fraction), with a clock and a random source that tests can fix.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vb {

struct Date {
    double value = 0;  // days since 1899-12-30; fraction = time of day
    auto operator<=>(const Date&) const = default;
};

Date DateSerial(int year, int month, int day);
Date TimeSerial(int hour, int minute, int second);
Date DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
int Year(Date d);
int Month(Date d);
int Day(Date d);
int Hour(Date d);
int Minute(Date d);
int Second(Date d);
int Weekday(Date d);  // 1 = Sunday

// English names: "January", "Jan", "Sunday", "Sun".
std::string MonthName(int month, bool abbreviate = false);
std::string WeekdayName(int weekday, bool abbreviate = false);  // 1 = Sunday

// The clock. Now, Date and Time read it; tests fix it with SetClock (nullptr restores the real one).
Date Now();
Date Today();   // the language's Date function
Date Time();
double Timer();  // seconds since midnight
void SetClock(std::function<Date()> clock);

// The random source: Rnd in [0, 1); Randomize reseeds; tests fix it with SetRandomSource.
void Randomize();
void Randomize(double seed);
float Rnd();
void SetRandomSource(std::function<float()> source);

}  // namespace vb
