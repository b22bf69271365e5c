#include "platform/vb/Conversions.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace vb {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int DigitValue(char c, int radix) {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    return v >= 0 && v < radix ? v : -1;
}

// A radix literal's value as the language types it: up to 16 bits an Integer, up to 32 a Long
// (so "&HFFFF" is -1 and "&H8000" is -32768); wider raises 6.
double RadixValue(unsigned long long v) {
    if (v <= 0xFFFFull) return static_cast<int16_t>(static_cast<uint16_t>(v));
    if (v <= 0xFFFFFFFFull) return static_cast<int32_t>(static_cast<uint32_t>(v));
    Raise(6);
}

// Reads the digits after "&H" / "&O" from `text`, skipping blanks when `skipBlanks`; stops at the first
// other character. Answers nullopt when there is no digit.
std::optional<double> ReadRadix(std::string_view text, int radix, bool skipBlanks, std::size_t* used) {
    unsigned long long v = 0;
    bool any = false;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        if (skipBlanks && IsBlank(text[i])) continue;
        int d = DigitValue(text[i], radix);
        if (d < 0) break;
        any = true;
        v = v * static_cast<unsigned>(radix) + static_cast<unsigned>(d);
        if (v > 0xFFFFFFFFull) Raise(6);
    }
    if (used) *used = i;
    if (!any) return std::nullopt;
    return RadixValue(v);
}

// The radix of a "&H" / "&O" prefix at the start of `text` (0 when there is none).
int RadixPrefix(std::string_view text) {
    if (text.size() < 2 || text[0] != '&') return 0;
    char p = UCaseChar(text[1]);
    return p == 'H' ? 16 : p == 'O' ? 8 : 0;
}

double CheckedStrtod(const std::string& digits) {
    errno = 0;
    double d = std::strtod(digits.c_str(), nullptr);
    if (std::isinf(d)) Raise(6);
    return d;
}

// The number a text converts to as CDbl takes it (en-US): blanks around it, an optional "$", a sign or
// parentheses, digits with "," separators, a decimal point, an exponent with E or D; "&H" / "&O" literals.
// Answers nullopt when the text is not a number.
std::optional<double> ParseNumber(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (IsBlank(s[b]) || s[b] == '\r')) ++b;
    while (e > b && (IsBlank(s[e - 1]) || s[e - 1] == '\r')) --e;
    s = s.substr(b, e - b);
    if (s.empty()) return std::nullopt;

    if (int radix = RadixPrefix(s)) {
        std::size_t used = 0;
        auto v = ReadRadix(s.substr(2), radix, false, &used);
        if (!v || used != s.size() - 2) return std::nullopt;
        return v;
    }

    std::size_t i = 0;
    bool negative = false, parens = false;
    auto skipCurrency = [&] {
        if (i < s.size() && s[i] == '$') ++i;
    };
    skipCurrency();
    if (i < s.size() && s[i] == '(') {
        parens = negative = true;
        ++i;
    }
    skipCurrency();
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = negative != (s[i] == '-');
        ++i;
    }
    skipCurrency();

    std::string digits;
    bool any = false;
    while (i < s.size() && (IsDigit(s[i]) || (s[i] == ',' && any))) {
        if (s[i] != ',') {
            digits += s[i];
            any = true;
        }
        ++i;
    }
    if (i < s.size() && s[i] == '.') {
        digits += '.';
        ++i;
        while (i < s.size() && IsDigit(s[i])) {
            digits += s[i++];
            any = true;
        }
    }
    if (!any) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exponent += s[j++];
        bool expDigits = false;
        while (j < s.size() && IsDigit(s[j])) {
            exponent += s[j++];
            expDigits = true;
        }
        if (!expDigits) return std::nullopt;
        digits += exponent;
        i = j;
    }
    skipCurrency();
    if (parens) {
        if (i >= s.size() || s[i] != ')') return std::nullopt;
        ++i;
    }
    if (i != s.size()) return std::nullopt;
    // Most texts are short whole numbers (a designer's every size and position): those are summed
    // here, exactly as strtod would give them, without its locale-aware parse.
    double d = 0;
    if (digits.size() <= 15 && digits.find_first_not_of("0123456789") == std::string::npos) {
        std::int64_t whole = 0;
        for (char c : digits) whole = whole * 10 + (c - '0');
        d = static_cast<double>(whole);
    } else {
        d = CheckedStrtod(digits);
    }
    return negative ? -d : d;
}

// "True" / "False" in any case, with blanks around.
std::optional<bool> ParseBoolWord(std::string_view s) {
    std::string t = Trim(s);
    if (StrComp(t, "True", CompareMethod::Text) == 0) return true;
    if (StrComp(t, "False", CompareMethod::Text) == 0) return false;
    return std::nullopt;
}

// Text to a number for the conversion functions: a number, or "True"/"False" as -1/0; else 13.
double TextToNumber(std::string_view s) {
    if (auto n = ParseNumber(s)) return *n;
    if (auto b = ParseBoolWord(s)) return *b ? -1.0 : 0.0;
    Raise(13);
}

template <class Int>
Int ToInteger(double d) {
    if (std::isnan(d)) Raise(6);
    double r = RoundHalfEven(d);
    if (r < static_cast<double>(std::numeric_limits<Int>::min()) ||
        r > static_cast<double>(std::numeric_limits<Int>::max()))
        Raise(6);
    return static_cast<Int>(r);
}

// A number as the language prints it: so many significant digits, "1E+20" style exponents.
std::string Printed(double d, int significantDigits) {
    if (d == 0) return "0";  // also for -0
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.*G", significantDigits, d);
    return buf;
}

std::string InRadix(long n, int radix) {
    if (n < std::numeric_limits<int32_t>::min() || n > static_cast<long>(std::numeric_limits<uint32_t>::max()))
        Raise(6);
    // Negative values are written as their 32-bit two's complement, as for a Long.
    auto v = static_cast<uint32_t>(n);
    if (v == 0) return "0";
    std::string out;
    while (v) {
        out.insert(out.begin(), "0123456789ABCDEF"[v % static_cast<unsigned>(radix)]);
        v /= static_cast<unsigned>(radix);
    }
    return out;
}

}  // namespace

double Val(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && IsBlank(s[i])) ++i;
    s = s.substr(i);
    if (int radix = RadixPrefix(s)) return ReadRadix(s.substr(2), radix, true, nullptr).value_or(0.0);

    std::string digits;
    bool negative = false, signSeen = false, point = false, any = false;
    i = 0;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (IsBlank(c)) continue;
        if ((c == '+' || c == '-') && !signSeen && !any && !point) {
            signSeen = true;
            negative = c == '-';
        } else if (IsDigit(c)) {
            digits += c;
            any = true;
        } else if (c == '.' && !point) {
            digits += c;
            point = true;
        } else {
            break;
        }
    }
    if (!any) return 0.0;
    // An exponent counts only when digits follow it.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        std::string exponent = "e";
        bool expSign = false, expDigits = false;
        for (std::size_t j = i + 1; j < s.size(); ++j) {
            char c = s[j];
            if (IsBlank(c)) continue;
            if ((c == '+' || c == '-') && !expSign && !expDigits) {
                expSign = true;
                exponent += c;
            } else if (IsDigit(c)) {
                exponent += c;
                expDigits = true;
            } else {
                break;
            }
        }
        if (expDigits) digits += exponent;
    }
    double d = CheckedStrtod(digits);
    return negative ? -d : d;
}

bool IsNumeric(std::string_view s) {
    try {
        return ParseNumber(s).has_value();
    } catch (const Error&) {
        return true;  // a number, only too large for a Double
    }
}

bool CBool(std::string_view s) {
    if (auto b = ParseBoolWord(s)) return *b;
    if (auto n = ParseNumber(s)) return *n != 0;
    Raise(13);
}

bool CBool(double d) { return d != 0; }

int16_t CInt(double d) { return ToInteger<int16_t>(d); }
int16_t CInt(std::string_view s) { return CInt(TextToNumber(s)); }
int32_t CLng(double d) { return ToInteger<int32_t>(d); }
int32_t CLng(std::string_view s) { return CLng(TextToNumber(s)); }

float CSng(double d) {
    if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) Raise(6);
    return static_cast<float>(d);
}
float CSng(std::string_view s) { return CSng(TextToNumber(s)); }

double CDbl(std::string_view s) { return TextToNumber(s); }

double RoundHalfEven(double d) {
    if (!std::isfinite(d)) return d;
    double f = std::floor(d);
    double diff = d - f;
    if (diff > 0.5) return f + 1;
    if (diff < 0.5) return f;
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

double Int(double d) { return std::floor(d); }
double Fix(double d) { return std::trunc(d); }

double Round(double d, int digits) {
    if (digits < 0) Raise(5);
    if (digits == 0) return RoundHalfEven(d);
    double scale = std::pow(10.0, digits);
    double scaled = d * scale;
    if (!std::isfinite(scaled)) return d;
    return RoundHalfEven(scaled) / scale;
}

std::string CStr(double d) { return Printed(d, 15); }
std::string CStr(float f) { return Printed(f, 7); }

std::string CStr(long n) { return std::to_string(n); }
std::string CStr(int n) { return std::to_string(n); }
std::string CStr(bool b) { return b ? "True" : "False"; }

std::string Str(double d) {
    std::string s = CStr(d);
    return d < 0 ? s : " " + s;
}

std::string Hex(long n) { return InRadix(n, 16); }
std::string Oct(long n) { return InRadix(n, 8); }

}  // namespace vb
