// Small text helpers of the code model: case-insensitive comparison in Windows-1252, identifier
// characters, and the shape of a VB logical line (comment, blank, continuation).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vb/CodePage.h"
#include "platform/vb/Strings.h"

namespace vbide::code_Text {

inline char Fold(char c) { return vb::LCaseChar(c); }  // Windows-1252 lower case
namespace detail {
bool IEqualsOfSameSize(std::string_view a, std::string_view b);
}
// The readers of the code model compare words with keywords at every line: the sizes first, in line.
inline bool IEquals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && detail::IEqualsOfSameSize(a, b);
}
bool IStartsWith(std::string_view s, std::string_view prefix);
std::string Lower(std::string_view s);

// The offset of the first CR, LF or NUL byte of `s` at or after `from`; s.size() when there is none.
// Sixteen bytes at a time where the machine can: every file an open reads is scanned for them.
std::size_t FindLineBreakOrNul(std::string_view s, std::size_t from);
// How many bytes of `s` are `c` (sixteen at a time where the machine can).
std::size_t CountOf(std::string_view s, char c);

namespace detail {
// Per byte: 1 for a letter (Windows-1252 letters included: Š Œ Ž š œ ž Ÿ ª µ º and À..ÿ without × ÷),
// 2 for a digit or "_".
struct IdentTable {
    std::array<unsigned char, 256> kind{};
    constexpr IdentTable() {
        for (unsigned u = 0; u < 256; ++u) {
            const bool letter = vb::IsCodePageLetter(static_cast<char>(u));
            kind[u] = letter ? 1 : (u >= '0' && u <= '9') || u == '_' ? 2 : 0;
        }
    }
};
inline constexpr IdentTable kIdent{};
}  // namespace detail

// A letter (Windows-1252 letters included), digit or "_"; IsIdentStart: a letter.
inline bool IsIdentChar(char c) { return detail::kIdent.kind[static_cast<unsigned char>(c)] != 0; }
inline bool IsIdentStart(char c) { return detail::kIdent.kind[static_cast<unsigned char>(c)] == 1; }

// Blanks (spaces and tabs) trimmed; in line, as every line of a module is trimmed several times.
inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }
inline std::string_view TrimLeft(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && IsBlank(s[i])) ++i;
    return {s.data() + i, s.size() - i};
}
inline std::string_view TrimRight(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && IsBlank(s[n - 1])) --n;
    return {s.data(), n};
}
inline std::string_view Trim(std::string_view s) { return TrimRight(TrimLeft(s)); }

// The first word (identifier) of s after leading blanks, "" when s does not start with one.
inline std::string_view FirstWord(std::string_view s) {
    s = TrimLeft(s);
    if (s.empty() || !IsIdentStart(s[0])) return {};
    std::size_t n = 1;
    while (n < s.size() && IsIdentChar(s[n])) ++n;
    return {s.data(), n};
}
// The first name of s after leading blanks as the code page reads it: its letters (every character of
// two bytes in a double-byte code page, VB's letters there), digits and "_", a character never cut in
// two; FirstWord's answer in Windows-1252.
std::string_view FirstName(std::string_view s, const vb::CodePage& cp);

// Splits off the first word: gives it and leaves `rest` at the text after it (blanks skipped).
inline std::string_view TakeWord(std::string_view& rest) {
    rest = TrimLeft(rest);
    const std::string_view w = FirstWord(rest);
    rest = TrimLeft(rest.substr(w.size()));
    return w;
}

// The physical line ends with " _": the logical line goes on on the next line.
bool ContinuesOnNextLine(std::string_view line);
// The logical line goes on from `line` to `next`: `line` ends with " _" and `next` is not empty (blanks
// only count as empty). The language ends a statement, or a comment, at an empty line, marker or not.
inline bool GoesOnTo(std::string_view line, std::string_view next) {
    return ContinuesOnNextLine(line) && !Trim(next).empty();
}

enum class LineKind { Blank, Comment, Directive, Code };
// The kind of a logical line from its first physical line.
LineKind KindOf(std::string_view firstPhysicalLine);

// The line without its comment (outside string literals); "'" and a "Rem" statement start a comment,
// Rem followed by anything but "(" ("Rem*** Unload ***"; "Rem(1) As Long" goes on a declaration).
std::string_view StripComment(std::string_view line);

// Gives `word` each run of identifier characters of the line's code (its comment left out), in order,
// until it returns true: whether one did.
template <class F>
bool AnyCodeWord(std::string_view line, F&& word) {
    const std::string_view code = StripComment(line);
    for (std::size_t i = 0; i < code.size();) {
        if (!IsIdentChar(code[i])) {
            ++i;
            continue;
        }
        const std::size_t from = i;
        while (i < code.size() && IsIdentChar(code[i])) ++i;
        if (word(code.substr(from, i - from))) return true;
    }
    return false;
}

// The statements of a line's code (its comment already cut off): the pieces between the statement
// separators ":" outside string literals. A named argument's ":=" separates nothing.
std::vector<std::string_view> SplitStatements(std::string_view code);
// Where the next of those separators stands at or after `from` (outside a string literal there), npos
// when there is none.
std::size_t FindStatementSeparator(std::string_view code, std::size_t from = 0);

// The position of the ")" that closes the "(" at `open`, npos when none does; text in double quotes is
// passed over.
std::size_t ClosingParenthesis(std::string_view text, std::size_t open);

}  // namespace vbide::code_Text
