/*
 * Works on text as single Windows-1252 bytes: searching, cutting, comparing, pattern matching and
 * conversion to and from Unicode. Callers' 1-based positions are checked first, with Raise for a
 * bad argument, and then turned into 0-based offsets. Comparison without case goes through the
 * kCases tables, so InStr, Replace, Split and StrComp fold letters alike. Like parses its pattern
 * into tokens before it matches them. The conversions share kHigh1252 for the bytes 0x80 to 0x9F,
 * read one way by CodePoint and the other way by To1252.
 */
#include "platform/vb/Strings.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/vb/Error.h"

namespace vb {

namespace {

using Byte = unsigned char;

// A plain char may be signed, so 0xE9 could come out negative; going through Byte keeps table
// indexes and range tests within 0..255.
Byte ToByte(char c) { return static_cast<Byte>(c); }
char ToChar(unsigned v) { return static_cast<char>(static_cast<Byte>(v)); }

// Unicode code points of Windows-1252 bytes 0x80..0x9F. The five bytes the code page leaves undefined
// map to the C1 control of the same value, so every byte round-trips.
constexpr std::array<char16_t, 32> kHigh1252 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

char32_t CodePoint(char c) {
    Byte b = ToByte(c);
    if (b >= 0x80 && b <= 0x9F) return kHigh1252[b - 0x80];
    return b;
}

// Characters are equal under the comparison method.
bool SameChar(char a, char b, CompareMethod compare) {
    if (a == b) return true;
    if (compare == CompareMethod::Binary) return false;
    const auto& low = kCases.lower;
    return low[ToByte(a)] == low[ToByte(b)];
}

// 0-based position of `find` in `s` at or after `from`, or npos.
std::size_t FindFrom(std::string_view s, std::string_view find, std::size_t from, CompareMethod compare) {
    if (compare == CompareMethod::Binary) return s.find(find, from);
    if (find.empty()) return from <= s.size() ? from : std::string_view::npos;
    // Without this test the subtraction that gives last would wrap round to a huge value.
    if (find.size() > s.size()) return std::string_view::npos;
    const auto& low = kCases.lower;
    // The sought text is folded once here and s one character at a time, so s is not copied. An
    // empty find has to be dealt with before this point, as folded[0] is read as its first
    // character.
    std::string folded(find);
    for (char& c : folded) c = low[ToByte(c)];
    const char first = folded[0];
    const std::size_t last = s.size() - find.size();
    for (std::size_t i = from; i <= last; ++i) {
        if (low[ToByte(s[i])] != first) continue;
        std::size_t k = 1;
        while (k < folded.size() && low[ToByte(s[i + k])] == folded[k]) ++k;
        if (k == folded.size()) return i;
    }
    return std::string_view::npos;
}

void CheckNotNegative(long n) {
    if (n < 0) Raise(5);
}

// A negative n would become a huge size, so callers rule it out first.
std::size_t Size(long n) { return static_cast<std::size_t>(n); }

// Three bytes are the longest form written, which is enough for what CodePoint returns: its
// largest value is 0x2122. The euro sign, 0x20AC, becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The Windows-1252 byte of a code point, or '?' when the code page has none.
char To1252(char32_t cp) {
    // Code points 0x80..0x9F must not pass straight through: byte 0x80 is the euro sign, while
    // code point 0x80 is a control. The five undefined bytes are found in the table under their
    // own value.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return ToChar(static_cast<unsigned>(cp));
    for (unsigned i = 0; i < kHigh1252.size(); ++i)
        if (kHigh1252[i] == cp) return ToChar(0x80 + i);
    return '?';
}

// One pattern element of Like: a literal, "?", "#", "*" or a bracketed list.
struct LikeToken {
    enum Kind { Literal, AnyChar, Digit, AnyRun, List };
    explicit LikeToken(Kind k, char c = 0) : kind(k), ch(c) {}

    Kind kind;
    // Read for a Literal only; negate and ranges below serve a List.
    char ch;
    bool negate = false;
    // Both ends are inclusive; a single character is stored as a range whose ends are equal.
    std::vector<std::pair<Byte, Byte>> ranges;

    bool Matches(char c) const {
        switch (kind) {
            case Literal: return c == ch;
            case AnyChar: return true;
            case Digit: return c >= '0' && c <= '9';
            case List: {
                Byte b = ToByte(c);
                bool in = std::any_of(ranges.begin(), ranges.end(),
                                      [b](const auto& r) { return b >= r.first && b <= r.second; });
                return in != negate;
            }
            // Like handles a run before it calls Matches, because a run may take any number of
            // characters, none included.
            case AnyRun: return true;
        }
        return false;
    }
};

// Turns the pattern into tokens from left to right, each one standing for one character of text
// except AnyRun. A "]" with no "[" before it falls through to the last branch and is a literal.
std::vector<LikeToken> ParseLike(std::string_view pattern) {
    std::vector<LikeToken> tokens;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '?') {
            tokens.emplace_back(LikeToken::AnyChar);
        } else if (c == '#') {
            tokens.emplace_back(LikeToken::Digit);
        } else if (c == '*') {
            // "**" means the same as "*", so neighbouring stars share one token.
            if (tokens.empty() || tokens.back().kind != LikeToken::AnyRun) tokens.emplace_back(LikeToken::AnyRun);
        } else if (c == '[') {
            // The list ends at the first "]", so a list cannot contain that character.
            std::size_t close = pattern.find(']', i + 1);
            if (close == std::string_view::npos) Raise(93);
            LikeToken t(LikeToken::List);
            std::size_t j = i + 1;
            // "!" negates only as the first character of the list; further on it is an ordinary
            // member.
            if (j < close && pattern[j] == '!') {
                t.negate = true;
                ++j;
            }
            if (close == i + 1) {
                // "[]" matches the empty string: no token at all.
                i = close;
                continue;
            }
            while (j < close) {
                Byte lo = ToByte(pattern[j]);
                // A "-" makes a range only with a character on both sides inside the list. "[a-c]"
                // gives the range a..c, while "[a-]" gives the two single characters "a" and "-".
                if (j + 2 < close && pattern[j + 1] == '-') {
                    Byte hi = ToByte(pattern[j + 2]);
                    // Ranges compare byte values, so "[z-a]" raises 93 instead of matching
                    // nothing.
                    if (hi < lo) Raise(93);
                    t.ranges.emplace_back(lo, hi);
                    j += 3;
                } else {
                    t.ranges.emplace_back(lo, lo);
                    ++j;
                }
            }
            tokens.push_back(std::move(t));
            i = close;
        } else {
            tokens.emplace_back(LikeToken::Literal, c);
        }
    }
    return tokens;
}

}  // namespace

long Len(std::string_view s) { return static_cast<long>(s.size()); }

std::string Left(std::string_view s, long length) {
    CheckNotNegative(length);
    return std::string(s.substr(0, Size(length)));
}

std::string Right(std::string_view s, long length) {
    CheckNotNegative(length);
    // Capping n at the text's length keeps the subtraction below from wrapping; asking for more
    // than there is gives the whole text.
    std::size_t n = std::min(Size(length), s.size());
    return std::string(s.substr(s.size() - n));
}

std::string Mid(std::string_view s, long start) {
    if (start < 1) Raise(5);
    // substr throws for an offset beyond the end, so such a start is answered here with an empty
    // text.
    if (Size(start) > s.size()) return {};
    return std::string(s.substr(Size(start - 1)));
}

std::string Mid(std::string_view s, long start, long length) {
    if (start < 1) Raise(5);
    CheckNotNegative(length);
    if (Size(start) > s.size()) return {};
    return std::string(s.substr(Size(start - 1), Size(length)));
}

// Never changes the length of s: the count is the smallest of the replacement's size, length when
// it is not -1, and the room left from start. With s "abcdef", start 5 and "XYZ", at is 4 and n is
// 2, which gives "abcdXY". An empty s has no valid start and raises 5.
void MidAssign(std::string& s, long start, std::string_view replacement, long length) {
    if (start < 1 || Size(start) > s.size()) Raise(5);
    if (length < -1) Raise(5);
    std::size_t at = Size(start - 1);
    std::size_t n = replacement.size();
    if (length >= 0) n = std::min(n, Size(length));
    n = std::min(n, s.size() - at);
    s.replace(at, n, replacement.substr(0, n));
}

long InStr(std::string_view s, std::string_view find, CompareMethod compare) { return InStr(1, s, find, compare); }

long InStr(long start, std::string_view s, std::string_view find, CompareMethod compare) {
    if (start < 1) Raise(5);
    if (s.empty()) return 0;
    // An empty find matches at start itself, up to one position past the last character: in "abc"
    // start 4 gives 4 and start 5 gives 0.
    if (find.empty()) return Size(start) <= s.size() + 1 ? start : 0;
    if (Size(start) > s.size()) return 0;
    std::size_t at = FindFrom(s, find, Size(start - 1), compare);
    // The offset found counts from the beginning of s, not from start, so adding 1 is all it takes
    // to make it a position.
    return at == std::string_view::npos ? 0 : static_cast<long>(at + 1);
}

long InStrRev(std::string_view s, std::string_view find, long start, CompareMethod compare) {
    if (start == 0 || start < -1) Raise(5);
    if (s.empty()) return 0;
    // Must follow the range check above, which lets -1 through as the one negative value.
    if (start == -1) start = Len(s);
    if (find.empty()) return Size(start) <= s.size() ? start : 0;
    // The second test also protects the unsigned subtraction in the loop below.
    if (Size(start) > s.size() || find.size() > Size(start)) return 0;
    // The match must lie wholly within the first `start` characters.
    for (std::size_t i = Size(start) - find.size() + 1; i-- > 0;) {
        std::size_t k = 0;
        while (k < find.size() && SameChar(s[i + k], find[k], compare)) ++k;
        // The scan goes from right to left, so the first hit is the last match. In "abcabc" with
        // find "bc" and start 5, i runs 3, 2, 1 and the result is 2.
        if (k == find.size()) return static_cast<long>(i + 1);
    }
    return 0;
}

std::string Replace(std::string_view s, std::string_view find, std::string_view with, long start, long count,
                    CompareMethod compare) {
    if (start < 1 || count < -1) Raise(5);
    if (Size(start) > s.size()) return {};
    // Text before start is dropped from the result, not copied in front of it.
    std::string_view rest = s.substr(Size(start - 1));
    if (find.empty() || count == 0) return std::string(rest);
    std::string out;
    out.reserve(rest.size());
    std::size_t pos = 0;
    long done = 0;
    while (count < 0 || done < count) {
        std::size_t at = FindFrom(rest, find, pos, compare);
        if (at == std::string_view::npos) break;
        out.append(rest.substr(pos, at - pos));
        out.append(with);
        // The search goes on behind the match and never looks into the inserted text, so a
        // replacement that contains find cannot loop. "aaa" with "aa" replaced by "b" gives "ba".
        pos = at + find.size();
        ++done;
    }
    out.append(rest.substr(pos));
    return out;
}

std::vector<std::string> Split(std::string_view s, std::string_view delimiter, long limit, CompareMethod compare) {
    if (limit < -1) Raise(5);
    std::vector<std::string> parts;
    if (limit == 0) return parts;
    if (delimiter.empty()) {
        parts.emplace_back(s);
        return parts;
    }
    std::size_t pos = 0;
    // Stops one part short of the limit, leaving the last place for the rest. "a b c" with limit 2
    // is cut once, into "a" and "b c"; limit 1 makes no cut.
    while (limit < 0 || static_cast<long>(parts.size()) < limit - 1) {
        std::size_t at = FindFrom(s, delimiter, pos, compare);
        if (at == std::string_view::npos) break;
        parts.emplace_back(s.substr(pos, at - pos));
        pos = at + delimiter.size();
    }
    // Also runs when nothing was cut, and after a delimiter at the very end, where it adds an
    // empty part.
    parts.emplace_back(s.substr(pos));
    return parts;
}

std::string Join(const std::vector<std::string>& parts, std::string_view delimiter) {
    std::string out;
    std::size_t total = 0;
    // Counts one delimiter more than is written; the total only sizes the reservation.
    for (const auto& p : parts) total += p.size() + delimiter.size();
    out.reserve(total);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out.append(delimiter);
        out.append(parts[i]);
    }
    return out;
}

std::string LTrim(std::string_view s) {
    std::size_t b = s.find_first_not_of(' ');
    return b == std::string_view::npos ? std::string() : std::string(s.substr(b));
}

std::string RTrim(std::string_view s) {
    std::size_t e = s.find_last_not_of(' ');
    return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}

std::string Trim(std::string_view s) {
    std::size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    std::size_t e = s.find_last_not_of(' ');
    return std::string(s.substr(b, e - b + 1));
}

std::string UCase(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = UCaseChar(c);
    return out;
}

std::string LCase(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = LCaseChar(c);
    return out;
}

bool SameText(std::string_view a, std::string_view b) { return StrComp(a, b, CompareMethod::Text) == 0; }

bool IsIdentifier(std::string_view name, std::size_t maxLength, NameLetters letters) {
    // The same test serves the first character and the rest; digits and underscores are accepted
    // only in the loop, which is why "1a" and "_a" fail.
    const auto letter = [letters](char c) {
        return letters == NameLetters::CodePage ? IsCodePageLetter(c) : (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    };
    if (name.empty() || name.size() > maxLength || !letter(name.front())) return false;
    for (char c : name)
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
    return true;
}

// The first differing character decides; if there is none, the shorter text comes first.
int StrComp(std::string_view a, std::string_view b, CompareMethod compare) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        char x = a[i], y = b[i];
        // Folding to lower case also affects the order of non-letters: "_" (0x5F) comes after "Z"
        // (0x5A) in a binary comparison but before "z" (0x7A) in a text one. By code point the
        // euro sign, byte 0x80, sorts after byte 0xFF.
        if (compare == CompareMethod::Text) {
            x = LCaseChar(x);
            y = LCaseChar(y);
        }
        if (x == y) continue;
        // Binary order is the order of the characters' code points, as the language compares them.
        return CodePoint(x) < CodePoint(y) ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool Like(std::string_view s, std::string_view pattern) {
    const std::vector<LikeToken> tokens = ParseLike(pattern);
    // Greedy matching with backtracking to the last "*".
    std::size_t si = 0, ti = 0;
    // starToken is the last "*" met, and starText is where the text after its run is currently
    // assumed to begin.
    std::size_t starToken = std::string_view::npos, starText = 0;
    while (si < s.size()) {
        if (ti < tokens.size() && tokens[ti].kind == LikeToken::AnyRun) {
            starToken = ti++;
            starText = si;
        } else if (ti < tokens.size() && tokens[ti].Matches(s[si])) {
            ++ti;
            ++si;
        } else if (starToken != std::string_view::npos) {
            // On a mismatch the last "*" takes one more character and matching restarts behind it.
            // For "abcb" and "*b", the "b" at offset 1 matches too early; the run then grows to
            // "abc" and the final "b" fits. Earlier stars need no second try, since what follows
            // them has already matched as far left as possible.
            ti = starToken + 1;
            si = ++starText;
        } else {
            return false;
        }
    }
    while (ti < tokens.size() && tokens[ti].kind == LikeToken::AnyRun) ++ti;
    // The text is used up here, so only stars may remain in the pattern; that is also how an empty
    // text matches "*".
    return ti == tokens.size();
}

std::string Chr(long code) {
    if (code < 0 || code > 255) Raise(5);
    return std::string(1, ToChar(static_cast<unsigned>(code)));
}

long Asc(std::string_view s) {
    if (s.empty()) Raise(5);
    // Gives the byte, not the code point: the euro sign gives 128.
    return ToByte(s[0]);
}

std::string Space(long n) {
    CheckNotNegative(n);
    return std::string(Size(n), ' ');
}

std::string String(long n, char c) {
    CheckNotNegative(n);
    return std::string(Size(n), c);
}

std::string StrReverse(std::string_view s) { return std::string(s.rbegin(), s.rend()); }

std::string ToUtf8(std::string_view cp1252) {
    std::string out;
    // Room for some growth only, as a character may take up to three bytes; the string still grows
    // if this falls short.
    out.reserve(cp1252.size() + cp1252.size() / 4);
    for (char c : cp1252) AppendUtf8(out, CodePoint(c));
    return out;
}

namespace {

// A conversion's text, or nothing where a character had no Windows-1252 form.
std::optional<std::string> Exactly(std::string (*convert)(std::string_view, bool&), std::string_view bytes) {
    bool lost = false;
    std::string text = convert(bytes, lost);
    if (lost) return std::nullopt;
    return text;
}

// UTF-16LE as Windows-1252; `lost` tells whether a character had no Windows-1252 form (each became "?").
std::string Utf16To1252(std::string_view bytes, bool& lost) {
    lost = false;
    std::string out;
    out.reserve(bytes.size() / 2);
    // The low byte comes first. Both bytes go through ToByte so that a high one is not
    // sign-extended into the upper bits.
    auto unit = [&](std::size_t i) { return static_cast<char32_t>(ToByte(bytes[i]) | ToByte(bytes[i + 1]) << 8); };
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t cp = unit(i);
        // A high surrogate counts as half of a pair only if a low one follows; otherwise it stays
        // as it is and To1252 gives "?".
        if (cp >= 0xD800 && cp < 0xDC00 && i + 3 < bytes.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. Skipping the second unit
                // makes the whole pair a single "?".
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        const char c = To1252(cp);
        // A real "?" in the input has code point 0x3F and is no loss, hence the second test.
        if (c == '?' && cp != '?') lost = true;
        out += c;
    }
    return out;
}

}  // namespace

std::string FromUtf16(std::string_view bytes) {
    bool lost = false;
    return Utf16To1252(bytes, lost);
}

std::optional<std::string> FromUtf16Exactly(std::string_view bytes) { return Exactly(Utf16To1252, bytes); }

namespace {

// UTF-8 as Windows-1252; `lost` tells whether a character had no Windows-1252 form (each became "?").
std::string Utf8To1252(std::string_view utf8, bool& lost) {
    lost = false;
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        Byte b = ToByte(utf8[i]);
        std::size_t extra = 0;
        char32_t cp = 0;
        if (b < 0x80) {
            out += utf8[i++];
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            cp = b & 0x07;
        } else {
            lost = true;
            out += '?';  // a stray continuation byte or an invalid lead byte
            ++i;
            continue;
        }
        std::size_t k = 1;
        // Each continuation byte adds six bits: C3 A9 starts with 3 and gives 0xC0 | 0x29 = 0xE9.
        // k ends at extra + 1 only if every expected byte was there.
        for (; k <= extra && i + k < utf8.size(); ++k) {
            Byte nb = ToByte(utf8[i + k]);
            if ((nb & 0xC0) != 0x80) break;
            cp = (cp << 6) | (nb & 0x3F);
        }
        if (k <= extra) {
            // Truncated sequence: one "?" for what was read; go on at the byte that broke it.
            lost = true;
            out += '?';
            i += k;
            continue;
        }
        i += k;
        // Overlong forms and C1 controls other than the five undefined bytes have no Windows-1252 form.
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        // kMin is indexed by the number of continuation bytes and holds the smallest value that
        // needs that length. C0 80 decodes to 0, below 0x80, and so counts as lost.
        if (cp < kMin[extra]) {
            lost = true;
            out += '?';
        } else if (cp >= 0x80 && cp <= 0x9F) {
            bool undefinedByte = cp == 0x81 || cp == 0x8D || cp == 0x8F || cp == 0x90 || cp == 0x9D;
            lost = lost || !undefinedByte;
            out += undefinedByte ? ToChar(static_cast<unsigned>(cp)) : '?';
        } else {
            const char c = To1252(cp);
            // cp is at least 0x80 here, so a "?" can only mean that no byte was found.
            lost = lost || c == '?';
            out += c;
        }
    }
    return out;
}

}  // namespace

std::string FromUtf8(std::string_view utf8) {
    bool lost = false;
    return Utf8To1252(utf8, lost);
}

std::optional<std::string> FromUtf8Exactly(std::string_view utf8) { return Exactly(Utf8To1252, utf8); }

// Stricter than the decoding in Utf8To1252: a single malformed sequence anywhere makes the answer
// false. Empty input is well-formed.
bool IsUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const Byte lead = ToByte(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // The second byte's range shuts out overlong forms, surrogates and code points above U+10FFFF.
        Byte low = 0x80, high = 0xBF;
        std::size_t length = 0;
        // C0 and C1 could only begin overlong forms, and F5 and above would exceed U+10FFFF, so
        // they reach the final else.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (i + length > bytes.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const Byte b = ToByte(bytes[i + k]);
            // Only the second byte has the narrowed range; after E0 it starts at A0, which makes
            // U+0800 the smallest three-byte value.
            if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF)) return false;
        }
        i += length;
    }
    return true;
}

}  // namespace vb
