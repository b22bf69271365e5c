/*
 * Scans VB source text byte by byte to compare words, find line breaks and tell comments,
 * continuations and statements apart. The functions share no state, and the views they give point
 * into the caller's text, which has to outlive them. Order matters when a line is taken apart:
 * StripComment goes first, then SplitStatements, which walks the rest through
 * FindStatementSeparator and would take a ":" inside a comment for a separator.
 */
#include "platform/vbide/code/Text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/vb/Strings.h"

namespace vbide::code_Text {

std::string_view FirstName(std::string_view s, const vb::CodePage& cp) {
    // Compared by address: that one object takes the quick way through the identifier table, and
    // any other code page is asked character by character.
    if (&cp == &vb::CodePage::Windows1252()) return FirstWord(s);
    s = TrimLeft(s);
    if (s.empty() || !cp.IsLetterAt(s, 0)) return {};
    std::size_t n = cp.CharSize(s, 0);
    while (n < s.size() && cp.IsNameCharAt(s, n)) n += cp.CharSize(s, n);
    return s.substr(0, n);
}

// The loop is bounded by `a` alone, so a shorter `b` would be read past its end; IEquals compares
// the sizes before it calls this.
bool detail::IEqualsOfSameSize(std::string_view a, std::string_view b) {
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && Fold(a[i]) != Fold(b[i])) return false;
    return true;
}

bool IStartsWith(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && IEquals(s.substr(0, prefix.size()), prefix);
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = Fold(c);
    return out;
}

std::size_t FindLineBreakOrNul(std::string_view s, std::size_t from) {
    const char* p = s.data();
    const std::size_t n = s.size();
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), nul = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i hit =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)), _mm_cmpeq_epi8(v, nul));
        // Bit k of the mask stands for byte k of the block, so the lowest set bit is the earliest
        // hit: mask 0x28 (bits 3 and 5) gives i + 3.
        if (const int mask = _mm_movemask_epi8(hit)) return i + static_cast<std::size_t>(__builtin_ctz(mask));
    }
#endif
    for (; i < n; ++i)
        if (p[i] == '\r' || p[i] == '\n' || p[i] == '\0') return i;
    return n;
}

std::size_t CountOf(std::string_view s, char c) {
    const char* p = s.data();
    const std::size_t n = s.size();
    std::size_t i = 0, count = 0;
#if defined(__SSE2__)
    // each byte lane counts its hits (a hit compares as -1, taken away) over at most 255 blocks, then the
    // lanes are added up
    const __m128i wanted = _mm_set1_epi8(c), zero = _mm_setzero_si128();
    while (i + 16 <= n) {
        __m128i lanes = zero;
        // A lane is one byte: a 256th hit in it would wrap to 0, so the lanes are emptied into
        // `count` before that.
        for (int blocks = 0; blocks < 255 && i + 16 <= n; ++blocks, i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(v, wanted));
        }
        // Gives two sums, one per half of eight lanes, each at most 8 * 255 = 2040, which the
        // 32-bit reads below hold.
        const __m128i sums = _mm_sad_epu8(lanes, zero);
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                 static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    }
#endif
    for (; i < n; ++i) count += p[i] == c;
    return count;
}

bool ContinuesOnNextLine(std::string_view line) {
    line = TrimRight(line);
    if (line.empty() || line.back() != '_') return false;
    // The "_" needs a blank before it or the line to itself: "x = a _" goes on, "total_" ends in a
    // name.
    return line.size() == 1 || IsBlank(line[line.size() - 2]);
}

LineKind KindOf(std::string_view line) {
    std::string_view t = TrimLeft(line);
    if (t.empty()) return LineKind::Blank;
    if (t[0] == '\'') return LineKind::Comment;
    if (t[0] == '#') return LineKind::Directive;
    if ((t[0] == 'R' || t[0] == 'r') && IEquals(FirstWord(t), "Rem")) return LineKind::Comment;
    return LineKind::Code;
}

std::string_view StripComment(std::string_view line) {
    bool inString = false;
    bool statementStart = true;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (inString) {
            if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
            statementStart = false;
        } else if (c == '\'') {
            return line.substr(0, i);
        } else if (c == ':') {
            statementStart = true;
        } else if (IsBlank(c)) {
            // Leaves statementStart as it is, so the Rem in "a:  Rem x" still starts a statement.
            continue;
        } else if (IsIdentStart(c)) {
            std::size_t j = i;
            while (j < line.size() && IsIdentChar(line[j])) ++j;
            // "Rem" the whole word, then anything but the "(" of an array element ("Rem*** Unload ***")
            if (statementStart && IEquals(line.substr(i, j - i), "Rem") && (j == line.size() || line[j] != '('))
                return line.substr(0, i);
            statementStart = false;
            // The loop's ++i then lands on j, the first byte after the word.
            i = j - 1;
        } else {
            statementStart = false;
        }
    }
    return line;
}

std::size_t FindStatementSeparator(std::string_view code, std::size_t from) {
    if (code.find(':', from) == std::string_view::npos) return std::string_view::npos;
    bool inString = false;
    for (std::size_t i = from; i < code.size(); ++i) {
        // A doubled quote flips this twice and so stays inside the string.
        if (code[i] == '"') inString = !inString;
        // In "f a:=1: g" the ":" at 3 is passed over for its "=", and 6 is returned.
        if (code[i] == ':' && !inString && (i + 1 == code.size() || code[i + 1] != '=')) return i;
    }
    return std::string_view::npos;
}

// `open` must be at the "(" itself, which brings depth to 1. In `f(a(1), ")")` with open = 1,
// depth goes 1, 2, 1, the quoted ")" is skipped, and 11 is returned.
std::size_t ClosingParenthesis(std::string_view text, std::size_t open) {
    int depth = 0;
    bool quoted = false;
    for (std::size_t i = open; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '(') ++depth;
        if (c == ')' && --depth == 0) return i;
    }
    return std::string_view::npos;
}

std::vector<std::string_view> SplitStatements(std::string_view code) {
    std::vector<std::string_view> out;
    std::size_t begin = 0;
    // a separator stands outside any string: the search for the next one starts outside one too
    for (std::size_t at; (at = FindStatementSeparator(code, begin)) != std::string_view::npos; begin = at + 1)
        out.push_back(code.substr(begin, at - begin));
    // The piece after the last separator, even when empty: the result has at least one element,
    // and blanks around pieces are kept ("a: b" gives "a" and " b").
    out.push_back(code.substr(begin));
    return out;
}

}  // namespace vbide::code_Text
