// The language's conversion functions, with its rules: error 13 "Type mismatch" for text that does not
// convert, 6 "Overflow" out of range, banker's rounding to integers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vb {

// Val: the leading number of the text; blanks (spaces, tabs, line feeds) anywhere are skipped; "&H1F" and
// "&O17" are read as hexadecimal and octal; no number gives 0.
double Val(std::string_view s);

// True when the text converts to a number as CDbl takes it: blanks around it, "$", a sign or parentheses
// for negative, "," between digits, a decimal point, an exponent with E or D, "&H" / "&O" literals.
bool IsNumeric(std::string_view s);

// CBool: "True"/"False" in any case, or a number (0 is False). Anything else raises 13.
bool CBool(std::string_view s);
bool CBool(double d);

// CInt (16-bit), CLng (32-bit): from a number, rounded half to even; from text, as CDbl then rounded;
// "True"/"False" give -1/0. Out of range raises 6, text that does not convert raises 13.
int16_t CInt(double d);
int16_t CInt(std::string_view s);
int32_t CLng(double d);
int32_t CLng(std::string_view s);
float CSng(double d);
float CSng(std::string_view s);
double CDbl(std::string_view s);  // the forms of IsNumeric, and "True"/"False" as -1/0

// Banker's rounding of the language's integer conversions.
double RoundHalfEven(double d);
// Int: the largest whole number not above d; Fix: d without its fraction; Round: half to even at
// `digits` places after the point (digits < 0 raises 5).
double Int(double d);
double Fix(double d);
double Round(double d, int digits = 0);

// CStr / Str: the text of a number as the language writes it ("1935.5", "-3", "1E+20").
std::string CStr(double d);
std::string CStr(float f);  // a Single: up to 7 significant digits ("1.2", not "1.20000004768372")
std::string CStr(long n);
std::string CStr(int n);
std::string CStr(bool b);  // "True" / "False"
inline std::string CStr(std::string_view s) { return std::string(s); }
// Str: as CStr with a leading space for numbers that are not negative.
std::string Str(double d);

// Hex and Oct as the language writes them (upper-case digits, no prefix).
std::string Hex(long n);
std::string Oct(long n);

}  // namespace vb
