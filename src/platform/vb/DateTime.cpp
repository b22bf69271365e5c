/*
 * Converts between calendar fields and the day-count Date, and supplies the current time and
 * random numbers. Dates are built through DaysOf and Encode and read back through Decode, with
 * CivilFromDays for the calendar fields; kEpoch ties both directions to the same day 0. Fields
 * beyond their usual range carry into the next larger unit, while DaysOf and Decode raise 5
 * outside the years 100 to 9999. The clock and the random state are process-wide, each behind its
 * own mutex, and an installed callback is copied under the lock but called after it is released.
 */
#include "platform/vb/DateTime.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <mutex>

#include "platform/vb/Error.h"

namespace vb {

namespace {

// Days from 1970-01-01 to the given civil date (proleptic Gregorian), for any year.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    // Years are counted from March, so a leap day is the last day of its year and needs no special
    // case; January and February belong to the year before.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // With months numbered from March = 0, (153 * n + 2) / 5 is the number of days before month n:
    // April, n = 1, gives 155 / 5 = 31.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years hold 146097 days, and 719468 moves the origin from 1 March of year 0 to
    // 1970-01-01. For 1899-12-30 this is 4 * 146097 + 109511 - 719468 = -25569, the value of
    // kEpoch.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

struct Civil {
    long long year;
    unsigned month, day;
};

// The inverse of DaysFromCivil, working on the same March-based years and 400-year eras.
Civil CivilFromDays(long long z) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Leap days are taken out before dividing by 365; otherwise the era's last day, 146096, would
    // give year 400 instead of 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<long long>(yoe) + era * 400 + (m <= 2), m, d};
}

// 1899-12-30, day 0 of the language's dates.
const long long kEpoch = DaysFromCivil(1899, 12, 30);

// The language's encoding: the whole part counts days from day 0, the fraction (taken as a magnitude
// even before day 0) is the time of day.
Date Encode(long long days, long long secondsOfDay) {
    double t = static_cast<double>(secondsOfDay) / 86400.0;
    double v = static_cast<double>(days);
    // Day -1 at 06:00 is stored as -1.25, not -0.75.
    return Date{days < 0 ? v - t : v + t};
}

// Days from day 0 and seconds of the day, rounded to the nearest second.
struct DayAndTime {
    long long days;
    long long seconds;
};

// The range of the language's dates: 1 Jan 100 to 31 Dec 9999, the last day's time included.
constexpr double kFirstDay = -657434.0;
// An exclusive bound: 31 Dec 9999 is day 2958465, and its times lie below this value.
constexpr double kLastDay = 2958466.0;

DayAndTime Decode(Date d) {
    // Times on the first day run from -657434 down towards -657435, hence the - 1. Written as a
    // negated test so that NaN raises 5 too.
    if (!(d.value > kFirstDay - 1 && d.value < kLastDay)) Raise(5);
    double whole = std::trunc(d.value);
    double frac = std::fabs(d.value - whole);
    auto days = static_cast<long long>(whole);
    auto seconds = static_cast<long long>(std::llround(frac * 86400.0));
    // A time such as 86399.6 seconds rounds to 86400, which is midnight of the next day; this
    // keeps seconds within 0 to 86399.
    if (seconds >= 86400) {
        seconds -= 86400;
        days += 1;
    }
    return {days, seconds};
}

Date FromTotalSeconds(long long days, long long seconds) {
    // Division rounded down, so the remaining seconds are not negative: -1 second carries -1 day
    // and leaves 86399.
    long long carry = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    return Encode(days + carry, seconds - carry * 86400);
}

// The language's two-digit years: 0-29 are 2000-2029, 30-99 are 1930-1999.
long long FullYear(long long year) {
    if (year >= 0 && year < 30) return year + 2000;
    if (year >= 30 && year < 100) return year + 1900;
    return year;
}

long long DaysOf(int year, int month, int day) {
    long long y = FullYear(year);
    long long m0 = static_cast<long long>(month) - 1;
    // Also rounded down: month 0 is December of the year before, month 14 is February of the next.
    // The two-digit year is widened first, so the carry works on the full year.
    long long carry = m0 >= 0 ? m0 / 12 : -((-m0 + 11) / 12);
    y += carry;
    m0 -= carry * 12;
    // The day is an offset from the first of the month, so day 0 is the last day of the previous
    // month and 31 April is 1 May.
    long long days = DaysFromCivil(y, static_cast<unsigned>(m0 + 1), 1) + (static_cast<long long>(day) - 1) - kEpoch;
    Civil c = CivilFromDays(days + kEpoch);
    if (c.year < 100 || c.year > 9999) Raise(5);
    return days;
}

Civil CivilOf(Date d) { return CivilFromDays(Decode(d).days + kEpoch); }

constexpr std::array<const char*, 12> kMonths = {"January", "February", "March",     "April",   "May",      "June",
                                                 "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<const char*, 7> kWeekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};

// The local time of the system clock; with `fraction`, milliseconds included (Now itself, as the
// language's, counts whole seconds).
Date RealNow(bool fraction) {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    auto ms = fraction ? duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000 : 0;
    Date day = DateSerial(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    double time = (local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + static_cast<double>(ms) / 1000.0) /
                  86400.0;
    // Plain addition agrees with Encode only for days from day 0 on.
    return Date{day.value + time};
}

struct ClockState {
    std::mutex mutex;
    // Empty means the system clock is used.
    std::function<Date()> clock;
};

ClockState& Clock() {
    static ClockState state;
    return state;
}

// The language's own generator: a 24-bit linear congruential sequence, seeded as the run-time seeds it.
struct RandomState {
    std::mutex mutex;
    uint32_t seed = 0x50000;
    std::function<float()> source;
};

RandomState& Random() {
    static RandomState state;
    return state;
}

std::function<Date()> FixedClock() {
    std::lock_guard lock(Clock().mutex);
    return Clock().clock;
}

void Reseed(RandomState& r, double seed) {
    // The high 32 bits of the double, folded to 16 bits, become the middle bytes of the seed.
    uint64_t bits = 0;
    static_assert(sizeof bits == sizeof seed);
    std::memcpy(&bits, &seed, sizeof bits);
    auto high = static_cast<uint32_t>(bits >> 32);
    uint32_t folded = ((high & 0xFFFF) ^ (high >> 16)) << 8;
    // Only the middle two bytes are replaced, so the result still depends on the earlier state.
    // Seed 1.0 has the high word 0x3FF00000, which folds to 0x3FF0 and turns the initial 0x50000
    // into 0x3FF000.
    r.seed = (r.seed & 0xFF0000FF) | (folded & 0x00FFFF00);
}

}  // namespace

Date DateSerial(int year, int month, int day) { return Encode(DaysOf(year, month, day), 0); }

Date TimeSerial(int hour, int minute, int second) {
    // Widened before multiplying, so large hour or minute arguments do not overflow an int. 1 hour
    // and 90 minutes give 9000 seconds, or 02:30.
    long long total = static_cast<long long>(hour) * 3600 + static_cast<long long>(minute) * 60 + second;
    return FromTotalSeconds(0, total);
}

Date DateTime(int year, int month, int day, int hour, int minute, int second) {
    long long total = static_cast<long long>(hour) * 3600 + static_cast<long long>(minute) * 60 + second;
    return FromTotalSeconds(DaysOf(year, month, day), total);
}

// The field readers all go through Decode, so they agree on a time that rounds up to midnight: the
// day advances and the hour reads 0.
int Year(Date d) { return static_cast<int>(CivilOf(d).year); }
int Month(Date d) { return static_cast<int>(CivilOf(d).month); }
int Day(Date d) { return static_cast<int>(CivilOf(d).day); }
int Hour(Date d) { return static_cast<int>(Decode(d).seconds / 3600); }
int Minute(Date d) { return static_cast<int>(Decode(d).seconds / 60 % 60); }
int Second(Date d) { return static_cast<int>(Decode(d).seconds % 60); }

int Weekday(Date d) {
    long long days = Decode(d).days;  // day 0 was a Saturday
    // The remainder is negative for days well before day 0, so 7 is added before the second
    // modulo. Day 0 gives 7 (Saturday), day 1 gives 1 (Sunday).
    return static_cast<int>(((days + 6) % 7 + 7) % 7) + 1;
}

std::string MonthName(int month, bool abbreviate) {
    if (month < 1 || month > 12) Raise(5);
    std::string name = kMonths[static_cast<std::size_t>(month - 1)];
    return abbreviate ? name.substr(0, 3) : name;
}

std::string WeekdayName(int weekday, bool abbreviate) {
    if (weekday < 1 || weekday > 7) Raise(5);
    std::string name = kWeekdays[static_cast<std::size_t>(weekday - 1)];
    return abbreviate ? name.substr(0, 3) : name;
}

Date Now() {
    auto clock = FixedClock();
    return clock ? clock() : RealNow(false);
}

Date Today() {
    DayAndTime s = Decode(Now());
    return Encode(s.days, 0);
}

Date Time() {
    DayAndTime s = Decode(Now());
    return Encode(0, s.seconds);
}

// Works on the raw fraction instead of Decode, which would round away the milliseconds.
double Timer() {
    auto clock = FixedClock();
    Date now = clock ? clock() : RealNow(true);
    double frac = std::fabs(now.value - std::trunc(now.value));
    return frac * 86400.0;
}

void SetClock(std::function<Date()> clock) {
    std::lock_guard lock(Clock().mutex);
    Clock().clock = std::move(clock);
}

void Randomize() { Randomize(Timer()); }

void Randomize(double seed) {
    auto& r = Random();
    std::lock_guard lock(r.mutex);
    Reseed(r, seed);
}

float Rnd() {
    auto& r = Random();
    std::function<float()> source;
    {
        std::lock_guard lock(r.mutex);
        if (!r.source) {
            // Unsigned wrap-around is harmless because only the low 24 bits are kept. Dividing by
            // 2^24 is exact in a float and stays below 1; the initial seed gives about 0.7055
            // first.
            r.seed = (r.seed * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu;
            return static_cast<float>(r.seed) / 16777216.0f;
        }
        // Copied so that the source runs without the lock and may itself call Randomize or
        // SetRandomSource.
        source = r.source;
    }
    return source();
}

// An empty function brings back the built-in generator, which resumes from its current seed, since
// calls to a source do not advance it.
void SetRandomSource(std::function<float()> source) {
    auto& r = Random();
    std::lock_guard lock(r.mutex);
    r.source = std::move(source);
}

}  // namespace vb
