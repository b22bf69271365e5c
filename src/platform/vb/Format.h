// The language's Format function for the date, time and number patterns the system uses.
#pragma once

#include <string>
#include <string_view>

#include "platform/vb/DateTime.h"

namespace vb {

// Date patterns: d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss AM/PM am/pm A/P, literal text in
// quotes or after "\", separators / : - . , and blanks. An empty pattern gives the general date of the
// en-US locale ("3/5/2024 2:07:09 PM"; the date alone when there is no time, the time alone when there is
// no date).
// Named formats "General Date", "Long Date", "Short Date", "Long Time", "Short Time".
std::string Format(Date d, std::string_view pattern = {});

// Number patterns: "0", "#", ".", ",", "%", literal text; "General Number", "Fixed", "Standard",
// "Percent"; an empty pattern gives CStr.
std::string Format(double n, std::string_view pattern = {});

// Text with a pattern of "@" and "&" placeholders, or "<" / ">" for lower and upper case.
std::string Format(std::string_view s, std::string_view pattern);

}  // namespace vb
