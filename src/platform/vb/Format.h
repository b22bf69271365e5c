// The language's Format function for the date, time and number patterns the system uses.
#pragma once

#include <string>
#include <string_view>

#include "platform/vb/DateTime.h"

namespace vb {

// Date patterns (letters in either case): d dd ddd dddd, ddddd (short date), dddddd (long date), m mm mmm
// mmmm (minutes right after an hour), y (day of the year), yy yyyy, h hh n nn s ss, w ww, q, c (general
// date), ttttt (long time), AM/PM am/pm A/P a/p AMPM (12-hour clock), literal text in quotes or after
// "\"; any other character stands for itself. An empty pattern gives the general date of the
// en-US locale ("3/5/2024 2:07:09 PM"; the date alone when there is no time, the time alone when there is
// no date).
// Named formats (en-US): "General Date", "Long Date", "Medium Date", "Short Date", "Long Time",
// "Medium Time", "Short Time".
std::string Format(Date d, std::string_view pattern = {});

// Number patterns: "0", "#", ".", "," (thousands between digits, / 1000 before the point), "%", E+ E-,
// literal text; up to three sections "positive;negative;zero"; rounding half away from zero at 15
// significant digits. Named: "General Number", "Fixed", "Standard", "Percent", "Scientific", "Currency"
// (en-US), "Yes/No", "True/False", "On/Off". An empty pattern gives CStr.
std::string Format(double n, std::string_view pattern = {});

// Text with a pattern of "@" and "&" placeholders, or "<" / ">" for lower and upper case.
std::string Format(std::string_view s, std::string_view pattern);

}  // namespace vb
