// The language's string functions, with its semantics: text is single-byte Windows-1252, one char is
// one character, positions are 1-based.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vb {

enum class CompareMethod { Binary = 0, Text = 1 };

long Len(std::string_view s);
std::string Left(std::string_view s, long length);             // length < 0 raises 5
std::string Right(std::string_view s, long length);            // length < 0 raises 5
std::string Mid(std::string_view s, long start);               // start < 1 raises 5; past the end ""
std::string Mid(std::string_view s, long start, long length);  // length < 0 raises 5
// Mid statement: overwrite characters of s from start, at most Len(replacement) / length of them.
void MidAssign(std::string& s, long start, std::string_view replacement, long length = -1);

// InStr([start, ]s, find[, compare]): 0 when not found; start < 1 raises 5; an empty s gives 0; an empty
// find gives start while start <= Len(s) + 1; otherwise start > Len(s) gives 0.
long InStr(std::string_view s, std::string_view find, CompareMethod compare = CompareMethod::Binary);
long InStr(long start, std::string_view s, std::string_view find, CompareMethod compare = CompareMethod::Binary);
// InStrRev(s, find[, start = -1 (end)][, compare]): the last match that lies wholly within the first
// `start` characters; start 0 or below -1 raises 5; start > Len(s) gives 0; an empty find gives start.
long InStrRev(std::string_view s, std::string_view find, long start = -1,
              CompareMethod compare = CompareMethod::Binary);

// Replace(s, find, with[, start = 1][, count = -1][, compare]); like VB, the result starts at `start`
// (start > Len(s) gives ""); an empty find or a count of 0 changes nothing; matches do not overlap.
std::string Replace(std::string_view s, std::string_view find, std::string_view with, long start = 1,
                    long count = -1, CompareMethod compare = CompareMethod::Binary);
// Split("") gives one empty element; an empty delimiter gives the whole text as one element; a limit of
// 0 gives no element, n > 0 at most n (the last holds the rest).
std::vector<std::string> Split(std::string_view s, std::string_view delimiter = " ", long limit = -1,
                               CompareMethod compare = CompareMethod::Binary);
std::string Join(const std::vector<std::string>& parts, std::string_view delimiter = " ");

// Spaces only, as the language's Trim functions.
std::string Trim(std::string_view s);
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);

// Windows-1252 case mapping (à <-> À ...).
std::string UCase(std::string_view s);
std::string LCase(std::string_view s);

// The case tables over the whole code page; inline, as the code model folds the case of every
// character it compares.
struct CaseTables {
    std::array<char, 256> upper{};
    std::array<char, 256> lower{};
    constexpr CaseTables() {
        for (unsigned i = 0; i < 256; ++i) upper[i] = lower[i] = static_cast<char>(static_cast<unsigned char>(i));
        auto pair = [this](unsigned lo, unsigned up) {
            upper[lo] = static_cast<char>(static_cast<unsigned char>(up));
            lower[up] = static_cast<char>(static_cast<unsigned char>(lo));
        };
        for (unsigned c = 'a'; c <= 'z'; ++c) pair(c, c - 32);
        for (unsigned c = 0xE0; c <= 0xFE; ++c)
            if (c != 0xF7) pair(c, c - 32);  // à..þ except the division sign
        pair(0x9A, 0x8A);  // š Š
        pair(0x9C, 0x8C);  // œ Œ
        pair(0x9E, 0x8E);  // ž Ž
        pair(0xFF, 0x9F);  // ÿ Ÿ
    }
};
inline constexpr CaseTables kCases{};

inline char UCaseChar(char c) { return kCases.upper[static_cast<unsigned char>(c)]; }
inline char LCaseChar(char c) { return kCases.lower[static_cast<unsigned char>(c)]; }

// -1, 0 or 1. Text comparison ignores case (Windows-1252 letters included).
int StrComp(std::string_view a, std::string_view b, CompareMethod compare = CompareMethod::Binary);
// The same text without regard to case: StrComp's text comparison gives 0.
bool SameText(std::string_view a, std::string_view b);
// A letter as the language takes it in a name: A-Z, a-z and the letters of the Windows-1252 code page
// (Š Œ Ž š œ ž Ÿ ª µ º, and À..ÿ but × and ÷).
constexpr bool IsCodePageLetter(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == 0x8A || u == 0x8C || u == 0x8E || u == 0x9A ||
           u == 0x9C || u == 0x9E || u == 0x9F || u == 0xAA || u == 0xB5 || u == 0xBA ||
           (u >= 0xC0 && u != 0xD7 && u != 0xF7);
}
// Which letters a name may have: ASCII ones, or the code page's (IsCodePageLetter).
enum class NameLetters { Ascii, CodePage };
// A name of the language as a file or a control may carry it: a letter, then letters, digits and
// underscores, at most maxLength characters (a project's and a control's names take 40, a file's 255).
// Only such a name is used to make a file's name, so a name read from a project cannot lead a file
// elsewhere.
bool IsIdentifier(std::string_view name, std::size_t maxLength = std::string_view::npos,
                  NameLetters letters = NameLetters::Ascii);
// The Like operator (?, *, #, [list], [!list], ranges a-z in lists); binary comparison; an unclosed list
// raises 93.
bool Like(std::string_view s, std::string_view pattern);

std::string Chr(long code);  // 0..255, else raises 5
long Asc(std::string_view s);  // "" raises 5
std::string Space(long n);
std::string String(long n, char c);
std::string StrReverse(std::string_view s);

// Constants.
inline constexpr std::string_view vbCr = "\r";
inline constexpr std::string_view vbLf = "\n";
inline constexpr std::string_view vbCrLf = "\r\n";
inline constexpr std::string_view vbTab = "\t";
inline constexpr std::string_view vbNullString = "";
inline constexpr std::string_view vbNullChar = std::string_view("\0", 1);

// Conversions between this system's Windows-1252 text and UTF-8, for text that leaves for a terminal,
// a file meant for Linux tools, or a web page. Bytes 0x81, 0x8D, 0x8F, 0x90, 0x9D map to U+0081...;
// a UTF-8 character without a Windows-1252 form becomes "?".
std::string ToUtf8(std::string_view cp1252);
std::string FromUtf8(std::string_view utf8);
// The same where every character has a Windows-1252 form; nullopt otherwise (or for bytes that are no
// UTF-8), for text that must not change on its way in.
std::optional<std::string> FromUtf8Exactly(std::string_view utf8);
// Whether the bytes are well-formed UTF-8 (ASCII is), as names on this machine's disks are written.
bool IsUtf8(std::string_view bytes);
// UTF-16LE bytes (no byte-order mark) as Windows-1252 text; a character without a Windows-1252 form,
// and a lone surrogate, become "?"; an odd last byte is dropped.
std::string FromUtf16(std::string_view utf16le);
// The same where every character has a Windows-1252 form; nullopt otherwise.
std::optional<std::string> FromUtf16Exactly(std::string_view utf16le);

}  // namespace vb
