/*
 * Renders a date, a number or a string as text under a picture pattern; the three Format overloads
 * at the end are the entry points. Dates and numbers first have a named format swapped for its
 * pattern. A date pattern is then walked once, element by element, while a number pattern is split
 * into sections, parsed into tokens and counts, and filled with the digits of a value already
 * scaled and rounded in decimal. Strings are handled wholly inside their own overload. The
 * functions keep no state between calls, and the date code calls Format again for its composite
 * elements.
 */
#include "platform/vb/Format.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/vb/Conversions.h"
#include "platform/vb/Strings.h"

namespace vb {

namespace {

bool Is(std::string_view a, std::string_view b) { return StrComp(a, b, CompareMethod::Text) == 0; }

// `at` must not exceed s.size(): the subtraction is unsigned and would wrap to a huge length.
bool StartsWithText(std::string_view s, std::size_t at, std::string_view prefix) {
    return s.size() - at >= prefix.size() && Is(s.substr(at, prefix.size()), prefix);
}

std::string TwoDigits(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

// Reads a literal at `i` (text in double quotes, or the character after a backslash) into `out` and
// moves `i` past it. Answers false when there is none at `i`.
bool ReadLiteral(std::string_view pattern, std::size_t& i, std::string& out) {
    // The caller guarantees i < pattern.size(). An unclosed quote runs to the end of the pattern
    // and leaves i one past the size ("\"ab" has size 3 and leaves i at 4), so loops must test i <
    // size, not i != size.
    if (pattern[i] == '"') {
        std::size_t close = pattern.find('"', i + 1);
        if (close == std::string_view::npos) close = pattern.size();
        out.append(pattern.substr(i + 1, close - i - 1));
        i = close + 1;
        return true;
    }
    if (pattern[i] == '\\') {
        // A backslash as the last character adds nothing, yet i still moves by two and may end one
        // past the size.
        if (i + 1 < pattern.size()) out += pattern[i + 1];
        i += 2;
        return true;
    }
    return false;
}

// Splits a pattern at ";" outside literals.
std::vector<std::string_view> Sections(std::string_view pattern) {
    // The sections are views into `pattern`, which must outlive them. The last piece is pushed
    // even when empty, so the result has at least one element and sections[0] exists for an empty
    // pattern too.
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '"') {
            std::size_t close = pattern.find('"', i + 1);
            i = close == std::string_view::npos ? pattern.size() : close;
        } else if (pattern[i] == '\\') {
            // Steps over the escaped character, so "\;" does not split.
            ++i;
        } else if (pattern[i] == ';') {
            sections.push_back(pattern.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(pattern.substr(std::min(start, pattern.size())));
    return sections;
}

// ---- dates -------------------------------------------------------------------------------------------

constexpr std::string_view kShortDate = "m/d/yyyy";
constexpr std::string_view kLongDate = "dddd, mmmm d, yyyy";
constexpr std::string_view kLongTime = "h:nn:ss AM/PM";

// The whole part of the value holds the day, so 0.5 is a time without a date.
bool HasDate(Date d) { return std::trunc(d.value) != 0; }
bool HasTime(Date d) { return Hour(d) != 0 || Minute(d) != 0 || Second(d) != 0; }

// Leaves out the half that is missing. Midnight of day zero has neither half and falls to the last
// line, so it shows as a time and not as empty text.
std::string GeneralDate(Date d) {
    bool date = HasDate(d), time = HasTime(d);
    if (date && time) return Format(d, kShortDate) + " " + Format(d, kLongTime);
    if (date) return Format(d, kShortDate);
    return Format(d, kLongTime);
}

int DayOfYear(Date d) {
    double jan1 = DateSerial(Year(d), 1, 1).value;
    // The time of day is cut off before subtracting, and 1 is added because January 1 is day 1;
    // February 1 gives 31 + 1 = 32.
    return static_cast<int>(std::trunc(d.value) - jan1) + 1;
}

int WeekOfYear(Date d) {
    int jan1 = Weekday(DateSerial(Year(d), 1, 1));
    // Shifts the day by the weekday of January 1, so that a new week starts when Weekday is 1.
    // With January 1 on weekday 4, day 4 gives (4 + 4 - 2) / 7 + 1 = 1 and day 5 gives 7 / 7 + 1 =
    // 2.
    return (DayOfYear(d) + jan1 - 2) / 7 + 1;
}

// Without a match the caller uses its pattern as written. The views point at string constants, so
// they stay valid after the return.
std::optional<std::string_view> NamedDatePattern(std::string_view pattern) {
    if (Is(pattern, "Long Date")) return kLongDate;
    if (Is(pattern, "Medium Date")) return "dd-mmm-yy";
    if (Is(pattern, "Short Date")) return kShortDate;
    if (Is(pattern, "Long Time")) return kLongTime;
    if (Is(pattern, "Medium Time")) return "hh:nn AM/PM";
    if (Is(pattern, "Short Time")) return "hh:nn";
    return std::nullopt;
}

// The AM/PM marker at `at` ("AM/PM", "am/pm", "A/P", "a/p", "AMPM"), its length and the text for the hour.
struct Marker {
    // Zero means that no marker was found; am and pm are then empty.
    std::size_t length = 0;
    std::string am, pm;
};

// The first letter alone decides the case of the whole text. "AMPM" is the exception: it gives
// capitals however it is written.
Marker MarkerAt(std::string_view p, std::size_t at) {
    auto cased = [&](std::string_view text) {
        // The marker's letters keep the case they are written in.
        return std::isupper(static_cast<unsigned char>(p[at])) ? UCase(text) : LCase(text);
    };
    if (StartsWithText(p, at, "AM/PM")) return {5, cased("AM"), cased("PM")};
    if (StartsWithText(p, at, "A/P")) return {3, cased("A"), cased("P")};
    if (StartsWithText(p, at, "AMPM")) return {4, "AM", "PM"};
    return {};
}

// Runs ahead of the formatting because the marker usually stands after the hour it affects, as in
// "h:nn AM/PM". Markers inside literals do not count.
bool UsesTwelveHours(std::string_view p) {
    for (std::size_t i = 0; i < p.size(); ++i) {
        std::string ignored;
        if (ReadLiteral(p, i, ignored)) {
            // ReadLiteral has already moved past the literal; this makes up for the loop's own
            // ++i.
            --i;
            continue;
        }
        if (MarkerAt(p, i).length) return true;
    }
    return false;
}

// Each pass consumes one element at i: a literal, then a marker, then a run of one letter in
// either case. Literals and markers must be tried first, or their letters would be read as date
// elements, such as the "M" of "AM" as a month.
std::string FormatDate(Date d, std::string_view p) {
    const bool twelve = UsesTwelveHours(p);
    std::string out;
    bool afterHour = false;  // "m" right after an hour means minutes
    std::size_t i = 0;
    while (i < p.size()) {
        if (ReadLiteral(p, i, out)) continue;
        if (Marker m = MarkerAt(p, i); m.length) {
            out += Hour(d) < 12 ? m.am : m.pm;
            i += m.length;
            continue;
        }
        char c = LCaseChar(p[i]);
        std::size_t run = 1;
        while (i + run < p.size() && LCaseChar(p[i + run]) == c) ++run;
        // Consumes at most `most` letters of the run; the others start a new element on the next
        // pass. "yyyyy" is thus the four-digit year followed by "y", the day of the year.
        auto take = [&](std::size_t most) {
            std::size_t n = std::min(run, most);
            i += n;
            return n;
        };
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        int hour12 = Hour(d) % 12 == 0 ? 12 : Hour(d) % 12;
        int hour = twelve ? hour12 : Hour(d);
        switch (c) {
            case 'd': {
                // Five and six letters stand for the whole short and long date. The recursion ends
                // there, because those two patterns hold no run of d longer than four.
                std::size_t n = take(6);
                if (n == 1) out += std::to_string(Day(d));
                else if (n == 2) out += TwoDigits(Day(d));
                else if (n == 3) out += WeekdayName(Weekday(d), true);
                else if (n == 4) out += WeekdayName(Weekday(d));
                else if (n == 5) out += Format(d, kShortDate);
                else out += Format(d, kLongDate);
                afterHour = false;
                break;
            }
            case 'm': {
                std::size_t n = take(4);
                // At 9:05 "h:mm" gives "9:05", since the colon leaves afterHour set. Three or four
                // letters are a month name even after an hour, and a second "m" is a month again
                // because the flag is cleared below.
                if (afterHour && n <= 2) {
                    out += n == 1 ? std::to_string(Minute(d)) : TwoDigits(Minute(d));
                } else if (n == 1) {
                    out += std::to_string(Month(d));
                } else if (n == 2) {
                    out += TwoDigits(Month(d));
                } else {
                    out += MonthName(Month(d), n == 3);
                }
                afterHour = false;
                break;
            }
            case 'y': {
                std::size_t n = take(4);
                // Three letters join two elements: the day of the year and the two-digit year, so
                // February 1, 2024 gives "3224".
                if (n == 1) out += std::to_string(DayOfYear(d));
                else if (n == 2) out += TwoDigits(Year(d) % 100);
                else if (n == 3) out += std::to_string(DayOfYear(d)) + TwoDigits(Year(d) % 100);
                else out += std::to_string(Year(d));
                afterHour = false;
                break;
            }
            case 'h': {
                std::size_t n = take(2);
                out += n == 1 ? std::to_string(hour) : TwoDigits(hour);
                afterHour = true;
                break;
            }
            case 'n': {
                std::size_t n = take(2);
                out += n == 1 ? std::to_string(Minute(d)) : TwoDigits(Minute(d));
                afterHour = false;
                break;
            }
            case 's': {
                std::size_t n = take(2);
                out += n == 1 ? std::to_string(Second(d)) : TwoDigits(Second(d));
                afterHour = false;
                break;
            }
            case 'w': {
                std::size_t n = take(2);
                // One letter is the number of the weekday, two are the week of the year.
                out += std::to_string(n == 1 ? Weekday(d) : WeekOfYear(d));
                afterHour = false;
                break;
            }
            case 'q':
                take(1);
                // Integer division maps months 1-3 to 1, 4-6 to 2 and so on; April gives 3 / 3 + 1
                // = 2.
                out += std::to_string((Month(d) - 1) / 3 + 1);
                afterHour = false;
                break;
            case 't':
                // Only five letters together mean the long time. A shorter run is copied one
                // character per pass, in its own case.
                if (run < 5) {
                    out += p[i++];
                    break;
                }
                take(5);
                out += Format(d, kLongTime);
                afterHour = false;
                break;
            case 'c':
                take(1);
                // GeneralDate formats with the fixed short date and long time patterns, which
                // contain no "c", so this cannot recurse without end.
                out += GeneralDate(d);
                afterHour = false;
                break;
            default:
                // Separators and any other character stand for themselves; they keep "h:m" together.
                out += p[i++];
                break;
        }
    }
    return out;
}

// ---- numbers -----------------------------------------------------------------------------------------

// A non-negative number as decimal digits: value = 0.digits * 10^point.
struct Decimal {
    // 123.45 is "12345" with point 3, and 0.05 is "5" with point -1. ToDecimal and RoundTo also
    // strip trailing zeros, so empty digits are the test for zero.
    std::string digits;  // no leading zeros; empty for zero
    int point = 0;
};

// The digits of |n| to 15 significant digits, as the language converts a Double before formatting it.
Decimal ToDecimal(double n) {
    Decimal d;
    n = std::fabs(n);
    // Zero leaves with empty digits. Infinities and NaN must leave here too: they print as words,
    // without the exponent that the parsing below relies on.
    if (n == 0 || !std::isfinite(n)) return d;
    char buf[40];
    // One digit before the point and 14 after it make 15. Binary noise disappears here: 1.005,
    // stored slightly below that value, becomes "1005" and so rounds to 1.01 at two places.
    std::snprintf(buf, sizeof buf, "%.14e", n);
    std::string_view s(buf);
    std::size_t e = s.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (s[i] != '.') d.digits += s[i];
    // The printed form has one digit before its point and Decimal has none, hence + 1: 1234.5
    // prints with e+03 and gets point 4.
    d.point = std::atoi(buf + e + 1) + 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// Rounds half away from zero to `decimals` places after the point.
void RoundTo(Decimal& d, int decimals) {
    // The number of leading digits that survive. Below zero, even the first digit lies beyond the
    // place that decides the rounding, so the value becomes zero: 0.004 at one place has point -2
    // and keep -1.
    int keep = d.point + decimals;
    if (keep < 0 || d.digits.empty()) {
        if (keep < 0) d = Decimal{};
        return;
    }
    // Nothing to cut; FractionDigits supplies the missing zeros.
    if (static_cast<std::size_t>(keep) >= d.digits.size()) return;
    // With keep at 0 the first digit decides: 0.05 at one place keeps no digits, rounds up, and
    // the carry below makes it "1" with point 0, which is 0.1.
    bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') d.digits[static_cast<std::size_t>(i--)] = '0';
        // The carry ran through every kept digit, so the number grows by a place: 9.996 at two
        // places goes from "999" to "1000", with point 2.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        } else {
            ++d.digits[static_cast<std::size_t>(i)];
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    // Restores the form of zero after all digits were rounded away, as with 0.04 at one place.
    if (d.digits.empty()) d.point = 0;
}

std::string IntegerDigits(const Decimal& d) {
    // A value below 1 has no integer digits at all, not "0". Whether a zero shows is decided by
    // the padding in FormatWith, so "#.##" shows 0.5 as ".5".
    if (d.point <= 0) return {};
    std::string s = d.digits.substr(0, std::min(d.digits.size(), static_cast<std::size_t>(d.point)));
    s.append(static_cast<std::size_t>(d.point) - s.size(), '0');
    return s;
}

std::string FractionDigits(const Decimal& d, int places) {
    std::string s;
    for (int k = 0; k < places; ++k) {
        // Negative for the zeros between the point and the first digit: 0.05 has point -1, so two
        // places read indexes -1 and 0 and give "05".
        int index = d.point + k;  // digit index of the k-th place after the point
        s += index >= 0 && static_cast<std::size_t>(index) < d.digits.size() ? d.digits[static_cast<std::size_t>(index)]
                                                                             : '0';
    }
    return s;
}

std::string Group(const std::string& digits) {
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where the digits still to come are a multiple of three; the test of i
        // prevents one in front of "123456".
        if (i && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// One element of a number pattern.
struct Token {
    enum Kind { Zero, Hash, Point, Comma, Percent, Exponent, Text } kind;
    std::string text;  // Text: the literal; Exponent: "E+", "e-" ...
};

// The parsed form of one section. The tokens keep the pattern's order for placing digits and
// literals; the counts tell FormatWith how to scale, round and pad before it places anything.
struct NumberPattern {
    std::vector<Token> tokens;
    bool thousands = false;
    int scale = 0;      // thousands removed by commas right before the point
    int percent = 0;    // each "%" multiplies by 100
    bool hasPoint = false;
    int decimals = 0;   // placeholders after the point
    int decimalZeros = 0;  // places after the point that always show
    int integerZeros = 0;  // places before the point that always show
    // "0" and "#" places before the point. In a pattern with an exponent this is also the number
    // of digits shown before the point, at least 1.
    int integerPlaces = 0;
    std::optional<std::size_t> exponent;  // index of the exponent token
    // The smallest number of digits in the exponent; "E+00" gives 2.
    int exponentZeros = 0;
};

bool IsPlaceholder(const Token& t) { return t.kind == Token::Zero || t.kind == Token::Hash; }

// Works in three passes: split into tokens, count the placeholders, then judge the commas. The
// commas come last because their meaning depends on the placeholders that follow them.
NumberPattern ParseNumberPattern(std::string_view p) {
    NumberPattern np;
    auto& t = np.tokens;
    for (std::size_t i = 0; i < p.size();) {
        std::string literal;
        // Must come before the tests below, so that a quoted "0" or "%" stays text and neither
        // takes a digit nor scales the value.
        if (ReadLiteral(p, i, literal)) {
            t.push_back({Token::Text, literal});
            continue;
        }
        char c = p[i];
        // An "E" counts only with a sign right behind it, and only the first time; the one in "0
        // EUR" is plain text.
        if ((c == 'E' || c == 'e') && i + 1 < p.size() && (p[i + 1] == '+' || p[i + 1] == '-') && !np.exponent) {
            np.exponent = t.size();
            t.push_back({Token::Exponent, std::string(p.substr(i, 2))});
            i += 2;
            continue;
        }
        switch (c) {
            case '0': t.push_back({Token::Zero, {}}); break;
            case '#': t.push_back({Token::Hash, {}}); break;
            case '.':
                // Keeps at most one Point token, and that one before the exponent, as the searches
                // for it in this function and in FormatWith expect.
                if (np.hasPoint || np.exponent) t.push_back({Token::Text, "."});
                else t.push_back({Token::Point, {}}), np.hasPoint = true;
                break;
            case ',': t.push_back({Token::Comma, {}}); break;
            case '%': t.push_back({Token::Percent, {}}), ++np.percent; break;
            default: t.push_back({Token::Text, std::string(1, c)}); break;
        }
        ++i;
    }
    // Counts of the placeholders; the integer part shows every place from its first "0" on.
    bool inFraction = false;
    int firstZero = -1;
    for (std::size_t k = 0; k < t.size(); ++k) {
        if (np.exponent && k > *np.exponent) {
            if (t[k].kind == Token::Zero) ++np.exponentZeros;
            continue;
        }
        switch (t[k].kind) {
            case Token::Point: inFraction = true; break;
            case Token::Zero:
            case Token::Hash:
                if (inFraction) {
                    ++np.decimals;
                    // Ends up as the position of the last "0": "0.0#0#" has four decimals, of
                    // which three always show.
                    if (t[k].kind == Token::Zero) np.decimalZeros = np.decimals;
                } else {
                    ++np.integerPlaces;
                    if (t[k].kind == Token::Zero && firstZero < 0) firstZero = np.integerPlaces;
                }
                break;
            default: break;
        }
    }
    // firstZero counts from 1. "#0##" has four places with the first zero at 2, so 4 - 2 + 1 = 3
    // places always show.
    if (firstZero > 0) np.integerZeros = np.integerPlaces - firstZero + 1;
    // Commas: thousands when one sits between integer placeholders, a scale of 1000 when it follows
    // them right before the point or the end of the digits; commas in the fraction are ignored.
    std::size_t point = t.size();
    for (std::size_t k = 0; k < t.size(); ++k)
        if (t[k].kind == Token::Point) point = k;
    std::size_t digitsEnd = np.exponent.value_or(t.size());
    bool digitSeen = false;
    for (std::size_t k = 0; k < std::min(point, digitsEnd); ++k) {
        if (IsPlaceholder(t[k])) digitSeen = true;
        // A comma ahead of the first placeholder has no effect.
        if (t[k].kind != Token::Comma || !digitSeen) continue;
        bool digitFollows = false;
        for (std::size_t j = k + 1; j < std::min(point, digitsEnd); ++j)
            if (IsPlaceholder(t[j])) digitFollows = true;
        // In "#,##0,," the first comma turns on grouping and the last two give a scale of 2, so
        // 1234567 is divided by a million and shows as "1".
        if (digitFollows) np.thousands = true;
        else ++np.scale;
    }
    return np;
}

// Formats the absolute value; a minus sign is left to FormatNumber. The digits are settled first
// (scale, exponent, rounding, padding), then the integer, fraction and exponent parts are laid
// over the tokens.
std::string FormatWith(double value, const NumberPattern& np) {
    double v = std::fabs(value);
    // Scaling comes before ToDecimal so that the cut to 15 digits also removes the noise it adds:
    // 0.07 * 100 is slightly above 7 in binary and still becomes "7". RoundsToZero repeats these
    // steps and must change with them.
    for (int k = 0; k < np.percent; ++k) v *= 100;
    for (int k = 0; k < np.scale; ++k) v /= 1000;

    Decimal d = ToDecimal(v);
    int exponentValue = 0;
    // Moves the point so that the integer places are filled and puts the difference in the
    // exponent: 12345 with "0.00E+00" goes from point 5 to 1 with exponent 4, giving "1.23E+04".
    // Zero keeps exponent 0.
    if (np.exponent && !d.digits.empty()) {
        int lead = std::max(np.integerPlaces, 1);
        exponentValue = d.point - lead;
        d.point = lead;
    }
    RoundTo(d, np.decimals);
    // Rounding may carry into a place the pattern does not have; the extra place moves into the
    // exponent, so the result is 1.00E+01.
    if (int lead = std::max(np.integerPlaces, 1); np.exponent && d.point > lead) {  // 9.996 rounded to 10.00
        exponentValue += d.point - lead;
        d.point = lead;
        RoundTo(d, np.decimals);
    }

    std::string integer = IntegerDigits(d);
    if (integer.size() < static_cast<std::size_t>(np.integerZeros))
        integer.insert(0, static_cast<std::size_t>(np.integerZeros) - integer.size(), '0');
    // Zeros at the end go down to the last "0" place: 1.5 with "0.0##" has "500" here and keeps
    // "5".
    std::string fraction = FractionDigits(d, np.decimals);
    while (fraction.size() > static_cast<std::size_t>(np.decimalZeros) && fraction.back() == '0') fraction.pop_back();

    const auto& t = np.tokens;
    std::size_t end = np.exponent.value_or(t.size());
    // Stays equal to `end` when the section has no point; the test point < end below relies on
    // that.
    std::size_t point = end;
    for (std::size_t k = 0; k < end; ++k)
        if (t[k].kind == Token::Point) point = k;

    // Integer part: digits fill the placeholders from the right, literals keep their places, and the
    // leftmost placeholder takes the digits left over.
    std::string left;
    std::size_t firstPlaceholder = end;
    for (std::size_t k = 0; k < point; ++k)
        if (IsPlaceholder(t[k])) {
            firstPlaceholder = k;
            break;
        }
    // Grouped digits are written as one block, so literals cannot sit between them: those before
    // the first placeholder go in front of the number, later ones behind it.
    if (np.thousands) {
        std::string prefix, suffix;
        bool inDigits = false, pastDigits = false;
        for (std::size_t k = 0; k < point; ++k) {
            if (IsPlaceholder(t[k]) || (inDigits && t[k].kind == Token::Comma && !pastDigits)) {
                inDigits = true;
                continue;
            }
            if (t[k].kind == Token::Comma) continue;
            std::string text = t[k].kind == Token::Percent ? "%" : t[k].text;
            (inDigits ? suffix : prefix) += text;
        }
        left = prefix + Group(integer) + suffix;
    } else {
        std::string pending = integer;
        std::vector<std::string> pieces;
        // Pieces are gathered from last to first and reversed below. With "00-00", 12345 gives 5,
        // 4, "-", 3, and the leftmost placeholder takes "12": "123-45".
        for (std::size_t k = point; k-- > 0;) {
            const Token& tk = t[k];
            if (IsPlaceholder(tk)) {
                if (k == firstPlaceholder) {
                    pieces.push_back(pending);
                    pending.clear();
                } else if (!pending.empty()) {
                    pieces.emplace_back(1, pending.back());
                    pending.pop_back();
                }
            } else if (tk.kind == Token::Percent) {
                pieces.emplace_back("%");
            } else if (tk.kind == Token::Text) {
                pieces.push_back(tk.text);
            }
        }
        // A pattern that starts at the point, such as ".00", still shows the integer digits, so
        // 12.5 gives "12.50". Without placeholders and without a point only the literals appear.
        if (firstPlaceholder == end && !pending.empty() && point < end) pieces.push_back(pending);
        for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) left += *it;
    }

    // Fraction part: digits fill the placeholders from the left.
    std::string right;
    if (point < end) {
        // The point is written even when no fraction digit follows: 5 with "0.##" gives "5.".
        right += '.';
        std::size_t next = 0;
        for (std::size_t k = point + 1; k < end; ++k) {
            const Token& tk = t[k];
            if (IsPlaceholder(tk)) {
                // A placeholder beyond the trimmed fraction writes nothing, while the literals
                // after it still appear.
                if (next < fraction.size()) right += fraction[next++];
            } else if (tk.kind == Token::Percent) {
                right += '%';
            } else if (tk.kind == Token::Text) {
                right += tk.text;
            }
        }
    }

    std::string exponentText;
    if (np.exponent) {
        const std::string& e = t[*np.exponent].text;
        exponentText += e[0];
        // A minus sign shows with either form, a plus sign only with "E+": exponent 4 gives "E+04"
        // under "E+00" and "E04" under "E-00".
        if (exponentValue < 0) exponentText += '-';
        else if (e[1] == '+') exponentText += '+';
        std::string digits = std::to_string(std::abs(exponentValue));
        if (digits.size() < static_cast<std::size_t>(np.exponentZeros))
            digits.insert(0, static_cast<std::size_t>(np.exponentZeros) - digits.size(), '0');
        exponentText += digits;
        // The placeholders here already count in exponentZeros, so just the literals and percent
        // signs are left to write.
        for (std::size_t k = *np.exponent + 1; k < t.size(); ++k) {
            if (t[k].kind == Token::Text) exponentText += t[k].text;
            else if (t[k].kind == Token::Percent) exponentText += '%';
        }
    }
    return left + right + exponentText;
}

// Repeats FormatWith's scaling and rounding to learn whether any nonzero digit would show; the two
// must stay in step or the sign would not match the digits. With an exponent the leading digits
// always show, so only a true zero counts.
bool RoundsToZero(double value, const NumberPattern& np) {
    if (np.exponent) return value == 0;
    double v = std::fabs(value);
    for (int k = 0; k < np.percent; ++k) v *= 100;
    for (int k = 0; k < np.scale; ++k) v /= 1000;
    Decimal d = ToDecimal(v);
    RoundTo(d, np.decimals);
    return d.digits.empty();
}

std::optional<std::string_view> NamedNumberPattern(std::string_view pattern) {
    if (Is(pattern, "Fixed")) return "0.00";
    if (Is(pattern, "Standard")) return "#,##0.00";
    if (Is(pattern, "Percent")) return "0.00%";
    if (Is(pattern, "Scientific")) return "0.00E+00";
    // The second section serves negative numbers and its parentheses replace the minus sign: -5
    // gives "($5.00)".
    if (Is(pattern, "Currency")) return "$#,##0.00;($#,##0.00)";
    return std::nullopt;
}

std::string FormatNumber(double n, std::string_view pattern) {
    std::vector<std::string_view> sections = Sections(pattern);
    NumberPattern positive = ParseNumberPattern(sections[0]);
    // The section is chosen by the value before rounding. FormatWith drops the sign, so this
    // section has to show it itself; an empty one falls back to the first section with a minus
    // sign.
    if (n < 0 && sections.size() >= 2 && !sections[1].empty()) {
        return FormatWith(n, ParseNumberPattern(sections[1]));
    }
    if (n == 0 && sections.size() >= 3 && !sections[2].empty()) {
        return FormatWith(n, ParseNumberPattern(sections[2]));
    }
    std::string body = FormatWith(n, positive);
    // A negative number shown with the first section carries a minus sign in front, unless it rounds to zero.
    if (n < 0 && !RoundsToZero(n, positive)) body.insert(body.begin(), '-');
    return body;
}

}  // namespace

std::string Format(Date d, std::string_view pattern) {
    if (pattern.empty() || Is(pattern, "General Date")) return GeneralDate(d);
    // Names must be resolved first, or FormatDate would read the letters of "Long Date" as date
    // elements.
    if (auto named = NamedDatePattern(pattern)) return FormatDate(d, *named);
    return FormatDate(d, pattern);
}

std::string Format(double n, std::string_view pattern) {
    if (pattern.empty() || Is(pattern, "General Number")) return CStr(n);
    // These names answer with a word, not with digits, so they are handled here and have no entry
    // in NamedNumberPattern.
    if (Is(pattern, "Yes/No")) return n != 0 ? "Yes" : "No";
    if (Is(pattern, "True/False")) return n != 0 ? "True" : "False";
    if (Is(pattern, "On/Off")) return n != 0 ? "On" : "Off";
    if (auto named = NamedNumberPattern(pattern)) return FormatNumber(n, *named);
    return FormatNumber(n, pattern);
}

std::string Format(std::string_view s, std::string_view pattern) {
    std::string text(s);
    std::string body;
    bool leftToRight = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        // The three control characters work from any position and are not output. Case changes
        // apply to the text alone, not to the pattern's literals.
        if (c == '<') text = LCase(text);
        else if (c == '>') text = UCase(text);
        else if (c == '!') leftToRight = true;
        else body += c;
    }
    std::size_t slots = 0;
    for (char c : body)
        if (c == '@' || c == '&') ++slots;
    // Without placeholders the text comes out whole, followed by the pattern's other characters.
    if (slots == 0) return body.empty() ? text : text + body;

    std::string out;
    if (leftToRight) {
        std::size_t next = 0;
        for (char c : body) {
            if (c == '@' || c == '&') {
                // When the text runs out, "@" holds its place with a space and "&" writes nothing:
                // "ab" with "!@@@" gives "ab" and one space.
                if (next < text.size()) out += text[next++];
                else if (c == '@') out += ' ';
            } else {
                out += c;
            }
        }
        // Text beyond the placeholders follows the whole pattern: "abcd" with "!@@-" gives
        // "ab-cd".
        out.append(text, std::min(next, text.size()));
        return out;
    }
    // Right to left: the last characters go to the last placeholders, extra characters in front.
    std::string extra = text.size() > slots ? text.substr(0, text.size() - slots) : std::string();
    // At most as long as the number of placeholders, so the loop below uses it up. The extra part
    // goes before the literals too: "abc" with "(@@)" gives "a(bc)".
    std::string rest = text.substr(extra.size());
    std::vector<std::string> pieces;
    for (std::size_t k = body.size(); k-- > 0;) {
        char c = body[k];
        if (c == '@' || c == '&') {
            if (!rest.empty()) {
                pieces.emplace_back(1, rest.back());
                rest.pop_back();
            } else if (c == '@') {
                // Missing characters are padded on the left here: "12" with "@@@@" gets two spaces
                // in front, and with "&&&&" it stays "12".
                pieces.emplace_back(" ");
            }
        } else {
            pieces.emplace_back(1, c);
        }
    }
    out = extra;
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) out += *it;
    return out;
}

}  // namespace vb
