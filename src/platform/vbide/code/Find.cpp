#include "platform/vbide/code/Find.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/vbide/code/Text.h"

namespace vbide::code_Find {
namespace {

using code_Text::Fold;
using code_Text::IsIdentChar;

bool SameChar(char a, char b, bool matchCase) { return a == b || (!matchCase && Fold(a) == Fold(b)); }

bool WordBoundaries(std::string_view text, std::size_t pos, std::size_t len) {
    if (pos > 0 && IsIdentChar(text[pos - 1])) return false;
    if (pos + len < text.size() && IsIdentChar(text[pos + len])) return false;
    return true;
}

// A plain target in a code page other than Windows-1252: the line is walked a character at a time, as
// only that tells a second byte from a first.
bool FindInCodePage(const vb::CodePage& cp, std::string_view target, std::string_view text, std::size_t from,
                    std::size_t to, const Options& o, std::size_t& position) {
    const auto same = [&](std::size_t s) {
        for (std::size_t k = 0; k < target.size();) {
            const std::size_t size = cp.CharSize(target, k);
            if (s + k + size > to || cp.CharSize(text, s + k) != size) return false;
            const bool differs = size > 1 ? text.substr(s + k, size) != target.substr(k, size)
                                          : text[s + k] != target[k] &&
                                                (o.matchCase || cp.UpperByte(text[s + k]) != cp.UpperByte(target[k]));
            if (differs) return false;
            k += size;
        }
        return true;
    };
    std::size_t before = std::string_view::npos;  // where the character before stands
    for (std::size_t s = 0; s < to; before = s, s += cp.CharSize(text, s)) {
        if (s < from || !same(s)) continue;
        const std::size_t end = s + target.size();
        if (o.wholeWord && ((before != std::string_view::npos && cp.IsNameCharAt(text, before)) ||
                            (end < text.size() && cp.IsNameCharAt(text, end))))
            continue;
        position = s;
        return true;
    }
    return false;
}

// The code page a plain search reads the text in, when it is not Windows-1252 (which the finders
// below read byte by byte).
const vb::CodePage* OtherCodePage(const Options& o) {
    return o.codePage != &vb::CodePage::Windows1252() ? o.codePage : nullptr;
}

// One element of a wildcard pattern.
struct Element {
    enum Kind { Literal, AnyRun, AnyOne, Digit, List } kind;
    char c = 0;
    std::string_view chars;  // a literal's character, all its bytes
    bool negated = false;
    std::string_view list;  // the list without brackets and "!"

    Element(Kind k, char ch = 0) : kind(k), c(ch) {}
};

// The pattern's elements; in a code page of characters of more bytes (cp), a character is one literal
// and a list ends at the first "]" that is a character of its own.
std::vector<Element> ParsePattern(std::string_view p, const vb::CodePage* cp = nullptr) {
    const auto size = [&](std::size_t at) { return cp ? cp->CharSize(p, at) : std::size_t{1}; };
    std::vector<Element> out;
    for (std::size_t i = 0; i < p.size(); i += size(i)) {
        char c = p[i];
        if (c == '*') {
            if (out.empty() || out.back().kind != Element::AnyRun) out.push_back({Element::AnyRun});
        } else if (c == '?') {
            out.push_back({Element::AnyOne});
        } else if (c == '#') {
            out.push_back({Element::Digit});
        } else if (c == '[') {
            std::size_t close = i + 1;
            while (close < p.size() && p[close] != ']') close += size(close);
            if (close >= p.size()) {
                out.push_back({Element::Literal, c});
                out.back().chars = p.substr(i, 1);
                continue;
            }
            Element e(Element::List);
            std::string_view body = p.substr(i + 1, close - i - 1);
            if (!body.empty() && body[0] == '!') {
                e.negated = true;
                body.remove_prefix(1);
            }
            e.list = body;
            out.push_back(e);
            i = close;
        } else {
            out.push_back({Element::Literal, c});
            out.back().chars = p.substr(i, size(i));
        }
    }
    return out;
}

bool InList(std::string_view list, char c) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i + 2 < list.size() && list[i + 1] == '-') {
            char lo = Fold(list[i]), hi = Fold(list[i + 2]), f = Fold(c);
            if (lo <= f && f <= hi) return true;
            i += 2;
        } else if (SameChar(list[i], c, false)) {
            return true;
        }
    }
    return false;
}

bool Accepts(const Element& e, char c) {
    switch (e.kind) {
        case Element::Literal: return SameChar(e.c, c, false);
        case Element::AnyOne: return true;
        case Element::Digit: return c >= '0' && c <= '9';
        case Element::List: return InList(e.list, c) != e.negated;
        case Element::AnyRun: return true;
    }
    return false;
}

// The same character of a pattern and of a text in a code page other than Windows-1252: a letter of one
// byte in either case as that code page has it, a character of more bytes only as it is.
bool SameIn(const vb::CodePage& cp, std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    return a.size() == 1 ? cp.LowerByte(a[0]) == cp.LowerByte(b[0]) : a == b;
}

// Whether a list of a pattern holds the character c of such a code page: a range takes the characters
// of its ends' size between them, in the order of their bytes.
bool InListIn(const vb::CodePage& cp, std::string_view list, std::string_view c) {
    const auto folded = [&](std::string_view x) {
        return x.size() == 1 ? std::string(1, cp.LowerByte(x[0])) : std::string(x);
    };
    for (std::size_t i = 0; i < list.size();) {
        const std::string_view low = list.substr(i, cp.CharSize(list, i));
        i += low.size();
        if (i + 1 < list.size() && list[i] == '-') {
            const std::string_view high = list.substr(i + 1, cp.CharSize(list, i + 1));
            i += 1 + high.size();
            if (low.size() == c.size() && high.size() == c.size() && folded(low) <= folded(c) &&
                folded(c) <= folded(high))
                return true;
        } else if (SameIn(cp, low, c)) {
            return true;
        }
    }
    return false;
}

// Whether the element takes the character text[at, at + n) of such a code page.
bool AcceptsIn(const vb::CodePage& cp, const Element& e, std::string_view text, std::size_t at, std::size_t n) {
    const std::string_view c = text.substr(at, n);
    switch (e.kind) {
        case Element::Literal: return SameIn(cp, e.chars, c);
        case Element::AnyOne: return true;
        case Element::Digit: return n == 1 && c[0] >= '0' && c[0] <= '9';
        case Element::List: return InListIn(cp, e.list, c) != e.negated;
        case Element::AnyRun: return true;
    }
    return false;
}

// A plain (not wildcard) target, found quickly: each line is scanned with memchr for one byte of the
// target (the one that should be rarest in code, in every letter case it can take), and the target is
// compared only where that byte stands.
class Literal {
public:
    Literal(std::string_view target, const Options& o) : target_(target), o_(o) {
        const auto& cost = Costs()[o.matchCase ? 1 : 0];
        unsigned best = ~0U;
        for (std::size_t k = 0; k < target.size(); ++k) {
            const unsigned c = cost[static_cast<unsigned char>(target[k])];
            if (c < best) {
                best = c;
                anchor_ = k;
            }
        }
        if (!target.empty()) forms_ = Forms(static_cast<unsigned char>(target[anchor_]), o.matchCase);
    }

    bool Find(std::string_view text, std::size_t from, std::size_t to, std::size_t& position) const {
        const std::size_t n = target_.size();
        if (to > text.size()) to = text.size();
        if (n == 0 || from > to || to - from < n) return false;
        // The anchor of a match at s stands at s + anchor_, for s in [from, to - n].
        const char* begin = text.data();
        std::size_t scan = from + anchor_;
        const std::size_t scanEnd = to - n + anchor_ + 1;
        while (scan < scanEnd) {
            const char* hit = nullptr;
            for (char f : forms_) {
                const void* h = std::memchr(begin + scan, static_cast<unsigned char>(f), scanEnd - scan);
                if (h && (!hit || h < hit)) hit = static_cast<const char*>(h);
            }
            if (!hit) return false;
            const std::size_t s = static_cast<std::size_t>(hit - begin) - anchor_;
            if (Matches(text, s) && (!o_.wholeWord || WordBoundaries(text, s, n))) {
                position = s;
                return true;
            }
            scan = static_cast<std::size_t>(hit - begin) + 1;
        }
        return false;
    }

private:
    bool Matches(std::string_view text, std::size_t s) const {
        const auto& fold = FoldTable();
        for (std::size_t k = 0; k < target_.size(); ++k) {
            const unsigned char a = static_cast<unsigned char>(text[s + k]), b = static_cast<unsigned char>(target_[k]);
            if (a != b && (o_.matchCase || fold[a] != fold[b])) return false;
        }
        return true;
    }
    // Fold of every byte, computed once.
    static const std::array<char, 256>& FoldTable() {
        static const std::array<char, 256> table = [] {
            std::array<char, 256> t{};
            for (int b = 0; b < 256; ++b) t[static_cast<std::size_t>(b)] = Fold(static_cast<char>(b));
            return t;
        }();
        return table;
    }
    // A rough count of how often a byte stands in code, for choosing the anchor.
    // The bytes that match t: itself and, unless the case must match, the other bytes of its fold.
    static std::vector<char> Forms(unsigned char t, bool matchCase) {
        const auto& fold = FoldTable();
        std::vector<char> forms;
        for (int b = 0; b < 256; ++b)
            if (b == t || (!matchCase && fold[static_cast<std::size_t>(b)] == fold[t]))
                forms.push_back(static_cast<char>(b));
        return forms;
    }

    // What scanning for each byte's forms costs, without and with matching the case: worked out once,
    // not for every search.
    static const std::array<std::array<unsigned, 256>, 2>& Costs() {
        static const auto costs = [] {
            std::array<std::array<unsigned, 256>, 2> c{};
            for (int m = 0; m < 2; ++m)
                for (int t = 0; t < 256; ++t)
                    for (char f : Forms(static_cast<unsigned char>(t), m == 1))
                        c[static_cast<std::size_t>(m)][static_cast<std::size_t>(t)] += Frequency(f);
            return c;
        }();
        return costs;
    }

    static unsigned Frequency(char c) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == ' ') return 1000;
        if (std::string_view("etaoinsrlETAOINSRL").find(c) != std::string_view::npos) return 120;
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return 60;
        if (std::string_view("()=.,\"'_&").find(c) != std::string_view::npos) return 40;
        if (c >= '0' && c <= '9') return 25;
        return u >= 0x80 ? 2 : 10;
    }

    std::string_view target_;
    Options o_;
    std::size_t anchor_ = 0;
    std::vector<char> forms_;
};

// A wildcard target, parsed once for a whole search. A match can start only where the pattern's first
// element takes the character (unless it is "*"), and only where its leading plain characters stand,
// which the plain finder finds; from there the ends the pattern reaches are worked out element by
// element in two arrays kept from one start to the next, so a line costs no allocation.
//
// In a code page other than Windows-1252 (cp) the text is walked a character at a time: a match starts
// and ends only between characters, each element takes a whole one, and a whole word ends where that
// code page's name characters end.
class Pattern {
public:
    explicit Pattern(std::string_view target, const vb::CodePage* cp = nullptr)
        : cp_(cp), elements_(ParsePattern(target, cp)) {
        if (cp_) return;
        for (const Element& e : elements_) {
            if (e.kind != Element::Literal) break;
            prefix_ += e.c;
        }
        if (!prefix_.empty()) prefixFinder_.emplace(prefix_, Options{});
    }
    // the finder looks at prefix_ where it stands
    Pattern(const Pattern&) = delete;
    Pattern& operator=(const Pattern&) = delete;

    // The longest match at the leftmost start in text[from, to): false when there is none.
    bool Find(std::string_view text, std::size_t from, std::size_t to, bool wholeWord, std::size_t& position,
              std::size_t& length) {
        if (elements_.empty()) return false;
        const Element& first = elements_.front();
        // in another code page the line is walked from its start, as only that tells a trail byte
        std::size_t before = std::string_view::npos;  // there: where the character before stands
        for (std::size_t s = cp_ ? 0 : from, n = 1; s < to; before = s, s += n) {  // no empty match at `to`
            if (prefixFinder_ && !prefixFinder_->Find(text, s, to, s)) return false;
            n = SizeAt(text, s);
            if (s < from || (cp_ && wholeWord && before != std::string_view::npos && cp_->IsNameCharAt(text, before)))
                continue;
            if (first.kind != Element::AnyRun && (s + n > to || !Takes(first, text, s, n))) continue;
            const std::size_t end = LongestEnd(text, s, to, wholeWord);
            if (end > s) {
                position = s;
                length = end - s;
                return true;
            }
        }
        return false;
    }

private:
    // The bytes of the character at text[at] (1 in Windows-1252), and whether the element takes it.
    std::size_t SizeAt(std::string_view text, std::size_t at) const { return cp_ ? cp_->CharSize(text, at) : 1; }
    bool Takes(const Element& e, std::string_view text, std::size_t at, std::size_t n) const {
        return cp_ ? AcceptsIn(*cp_, e, text, at, n) : Accepts(e, text[at]);
    }
    // Whether a match of a whole word may end at text[end] (its start was seen to).
    bool EndsWord(std::string_view text, std::size_t start, std::size_t end) const {
        if (!cp_) return WordBoundaries(text, start, end - start);
        return end >= text.size() || !cp_->IsNameCharAt(text, end);
    }

    // The greatest end e > start at which the pattern matches text[start, e) (and, for a whole word,
    // the match stands alone); `start` when there is none.
    std::size_t LongestEnd(std::string_view text, std::size_t start, std::size_t to, bool wholeWord) {
        const std::size_t width = to - start + 1;
        reach_.assign(width, 0);
        next_.resize(width);
        reach_[0] = 1;
        std::size_t low = 0, high = 0;  // the reached offsets lie in [low, high], each between characters
        const std::size_t widest = cp_ ? 4 : 1;  // the most bytes one element takes
        for (const Element& e : elements_) {
            std::fill(next_.begin() + static_cast<std::ptrdiff_t>(low),
                      next_.begin() + static_cast<std::ptrdiff_t>(std::min(width, high + widest + 1)), 0);
            std::size_t newLow = width, newHigh = 0;
            if (e.kind == Element::AnyRun && !cp_) {
                std::fill(next_.begin() + static_cast<std::ptrdiff_t>(low), next_.end(), 1);
                newLow = low;
                newHigh = width - 1;
            } else if (e.kind == Element::AnyRun) {
                std::fill(next_.begin() + static_cast<std::ptrdiff_t>(low), next_.end(), 0);
                for (std::size_t k = low; k < width; k += SizeAt(text, start + k)) {
                    next_[k] = 1;
                    newHigh = k;
                    if (start + k >= to) break;
                }
                newLow = low;
            } else {
                for (std::size_t k = low; k <= high && k + 1 < width; ++k) {
                    if (!reach_[k]) continue;
                    const std::size_t n = SizeAt(text, start + k);
                    if (k + n < width && Takes(e, text, start + k, n)) {
                        next_[k + n] = 1;
                        newLow = std::min(newLow, k + n);
                        newHigh = std::max(newHigh, k + n);
                    }
                }
                if (newLow == width) return start;
            }
            // only [low, high] of reach_ is read: that range was cleared (or filled by "*") for this element
            reach_.swap(next_);
            low = newLow;
            high = newHigh;
        }
        for (std::size_t k = high; k > 0 && k >= low; --k)
            if (reach_[k] && (!wholeWord || EndsWord(text, start, start + k))) return start + k;
        return start;
    }

    const vb::CodePage* cp_;  // none: Windows-1252, read byte by byte
    std::vector<Element> elements_;
    std::string prefix_;  // the plain characters the pattern starts with
    std::optional<Literal> prefixFinder_;
    std::vector<char> reach_, next_;
};

// The matcher of a target and options, made once: a search of a project asks every module, and each
// module again from each line it found, with the same ones. The last one made is kept for the next
// search of this thread.
struct Matcher {
    Matcher(std::string_view t, const Options& o) : target(t), options(o) {
        if (o.pattern) pattern.emplace(target, OtherCodePage(o));
        else literal.emplace(target, o);
    }
    Matcher(const Matcher&) = delete;
    Matcher& operator=(const Matcher&) = delete;
    bool Fits(std::string_view t, const Options& o) const {
        return t == target && o.wholeWord == options.wholeWord && o.matchCase == options.matchCase &&
               o.pattern == options.pattern && o.codePage == options.codePage;
    }

    const std::string target;  // the finders look at it where it stands
    const Options options;
    std::optional<Literal> literal;
    std::optional<Pattern> pattern;
};

std::shared_ptr<Matcher> MatcherOf(std::string_view target, const Options& o) {
    thread_local std::shared_ptr<Matcher> last;
    // one that a search under way holds is not shared with another (a pattern keeps its state as it runs)
    if (!last || !last->Fits(target, o) || last.use_count() > 1) last = std::make_shared<Matcher>(target, o);
    return last;
}

}  // namespace

bool SearchLine(std::string_view target, std::string_view text, std::size_t from, std::size_t to,
                const Options& o, std::size_t& position, std::size_t& length) {
    if (to > text.size()) to = text.size();
    if (target.empty() || from > to) return false;
    if (o.pattern) return Pattern(target, OtherCodePage(o)).Find(text, from, to, o.wholeWord, position, length);
    const std::size_t n = target.size();
    if (const vb::CodePage* cp = OtherCodePage(o)) {
        length = n;
        return FindInCodePage(*cp, target, text, from, to, o, position);
    }
    if (o.matchCase) {
        const std::string_view within = text.substr(0, to);
        for (std::size_t s = within.find(target, from); s != std::string_view::npos; s = within.find(target, s + 1)) {
            if (o.wholeWord && !WordBoundaries(text, s, n)) continue;
            position = s;
            length = n;
            return true;
        }
        return false;
    }
    // A first character in ASCII matches only its two cases (no other byte folds to one): the places
    // where either stands are found a block at a time, as a search that matches case finds them.
    const auto first = static_cast<unsigned char>(target[0]);
    const bool ascii = first < 0x80;
    const char lower = static_cast<char>(first >= 'A' && first <= 'Z' ? first + ('a' - 'A') : first);
    const char upper = static_cast<char>(first >= 'a' && first <= 'z' ? first - ('a' - 'A') : first);
    std::size_t nextLower = from, nextUpper = from;  // where each case stands next, at or after the place looked at
    const auto next = [&](std::size_t at, char c, std::size_t& known) {
        if (known < at) known = at;
        if (known < to && text[known] != c) {
            const void* found = std::memchr(text.data() + known, c, to - known);
            known = found ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data()) : to;
        }
        return known;
    };
    for (std::size_t s = from; s + n <= to; ++s) {
        if (ascii) {
            s = std::min(next(s, lower, nextLower), next(s, upper, nextUpper));
            if (s + n > to) break;
        } else if (!SameChar(text[s], target[0], false)) {
            continue;
        }
        std::size_t k = 1;
        while (k < n && SameChar(text[s + k], target[k], false)) ++k;
        if (k < n) continue;
        if (o.wholeWord && !WordBoundaries(text, s, n)) continue;
        position = s;
        length = n;
        return true;
    }
    return false;
}

bool Search(std::string_view target, long lineCount, const std::function<std::string_view(long)>& line,
            const Options& o, long& startLine, long& startColumn, long& endLine, long& endColumn) {
    long first = startLine < 1 ? 1 : startLine;
    // An end line of 0 or -1 (or past the end) searches to the module's last line; an end column of 0 or
    // -1 to the end of the line.
    long last = endLine < 1 || endLine > lineCount ? lineCount : endLine;
    if (target.empty()) return false;  // never found
    // held for the search: a search run from inside the line reader makes one of its own
    const std::shared_ptr<Matcher> matcher = MatcherOf(target, o);
    std::optional<Literal>& literal = matcher->literal;
    std::optional<Pattern>& pattern = matcher->pattern;
    for (long l = first; l <= last; ++l) {
        std::string_view text = line(l);
        std::size_t from = l == startLine && startColumn > 1 ? static_cast<std::size_t>(startColumn - 1) : 0;
        std::size_t to = text.size();
        if (l == endLine && endColumn > 0 && static_cast<std::size_t>(endColumn) < to)
            to = static_cast<std::size_t>(endColumn);
        std::size_t pos = 0, len = target.size();
        if (to > text.size()) to = text.size();
        const vb::CodePage* cp = pattern ? nullptr : OtherCodePage(o);
        const bool found = cp        ? FindInCodePage(*cp, target, text, from, to, o, pos)
                           : literal ? literal->Find(text, from, to, pos)
                           : pattern ? from <= to && pattern->Find(text, from, to, o.wholeWord, pos, len)
                                     : SearchLine(target, text, from, to, o, pos, len);
        if (found) {
            startLine = l;
            endLine = l;
            startColumn = static_cast<long>(pos) + 1;
            endColumn = static_cast<long>(pos + len) + 1;
            return true;
        }
    }
    return false;
}

}  // namespace vbide::code_Find
