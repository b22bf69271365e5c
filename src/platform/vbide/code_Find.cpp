/*
 * Finds a target in lines of code, as plain text or as a wildcard pattern, and gives back where it
 * lies. Search walks a range of lines, turns 1-based columns into 0-based offsets and hands
 * SearchLine one line at a time, so a match cannot span lines. SearchLine compares characters
 * directly, or has ParsePattern cut the target into elements and PatternEnds list the ends they
 * reach from a given start. Both ways take the leftmost start that passes the whole-word test.
 */
#include "platform/vbide/code_Find.h"

#include <vector>

#include "platform/vbide/code_Text.h"

namespace vbide::code_Find {
namespace {

using code_Text::Fold;
using code_Text::IsIdentChar;

bool SameChar(char a, char b, bool matchCase) { return a == b || (!matchCase && Fold(a) == Fold(b)); }

// The neighbours are read from the whole line, even outside the searched columns: "cat" in "concat
// cat" fails at 3, where "n" stands before it, and passes at 7.
bool WordBoundaries(std::string_view text, std::size_t pos, std::size_t len) {
    if (pos > 0 && IsIdentChar(text[pos - 1])) return false;
    if (pos + len < text.size() && IsIdentChar(text[pos + len])) return false;
    return true;
}

// One element of a wildcard pattern.
struct Element {
    enum Kind { Literal, AnyRun, AnyOne, Digit, List } kind;
    char c = 0;
    bool negated = false;
    std::string_view list;  // the list without brackets and "!"

    Element(Kind k, char ch = 0) : kind(k), c(ch) {}
};

// The lists are views into `p`, so the elements must not outlive it.
std::vector<Element> ParsePattern(std::string_view p) {
    std::vector<Element> out;
    for (std::size_t i = 0; i < p.size(); ++i) {
        char c = p[i];
        if (c == '*') {
            // A second star in a row adds no match, so dropping it saves PatternEnds a pass.
            if (out.empty() || out.back().kind != Element::AnyRun) out.push_back({Element::AnyRun});
        } else if (c == '?') {
            out.push_back({Element::AnyOne});
        } else if (c == '#') {
            out.push_back({Element::Digit});
        } else if (c == '[') {
            // The first "]" closes the list, so "[]" is an empty list that accepts no character. A
            // "[" that is not closed stands for itself.
            std::size_t close = p.find(']', i + 1);
            if (close == std::string_view::npos) {
                out.push_back({Element::Literal, c});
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
        }
    }
    return out;
}

bool InList(std::string_view list, char c) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        // A range needs a character on both sides of the dash; in "a-" or "-a" the dash is an
        // ordinary member.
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

// Literals and lists ignore case whatever Options says, as no matchCase is passed here.
// PatternEnds handles AnyRun itself.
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

// The ends (exclusive, descending) at which the pattern matches text[start, end) with end <= to.
std::vector<std::size_t> PatternEnds(const std::vector<Element>& pat, std::string_view text, std::size_t start,
                                     std::size_t to) {
    // reach[k] says the elements so far can match exactly the k characters from `start`. For "a*"
    // on "abc", the "a" leaves k = 1 and the star spreads it to 1, 2 and 3, so the ends are 3, 2,
    // 1. The size needs start <= to.
    std::vector<char> reach(to - start + 1, 0), next(reach.size());
    reach[0] = 1;
    for (const Element& e : pat) {
        std::fill(next.begin(), next.end(), 0);
        bool any = false;
        if (e.kind == Element::AnyRun) {
            bool on = false;
            for (std::size_t k = 0; k < reach.size(); ++k) {
                on = on || reach[k];
                next[k] = on;
                any = any || on;
            }
        } else {
            for (std::size_t k = 0; k + 1 < reach.size(); ++k)
                if (reach[k] && Accepts(e, text[start + k])) next[k + 1] = 1, any = true;
        }
        reach.swap(next);
        if (!any) return {};
    }
    std::vector<std::size_t> ends;
    for (std::size_t k = reach.size(); k-- > 0;)
        if (reach[k]) ends.push_back(start + k);
    return ends;
}

}  // namespace

bool SearchLine(std::string_view target, std::string_view text, std::size_t from, std::size_t to,
                const Options& o, std::size_t& position, std::size_t& length) {
    if (to > text.size()) to = text.size();
    // The plain search reads target[0], so an empty target has to stop here.
    if (target.empty() || from > to) return false;
    if (o.pattern) {
        const std::vector<Element> pat = ParsePattern(target);
        for (std::size_t s = from; s <= to; ++s) {
            // Ends come longest first; a shorter one gets its turn when the longer fails the
            // whole-word test.
            for (std::size_t e : PatternEnds(pat, text, s, to)) {
                if (e == s) continue;  // an empty match is no match
                if (o.wholeWord && !WordBoundaries(text, s, e - s)) continue;
                position = s;
                length = e - s;
                return true;
            }
        }
        return false;
    }
    const std::size_t n = target.size();
    for (std::size_t s = from; s + n <= to; ++s) {
        if (!SameChar(text[s], target[0], o.matchCase)) continue;
        std::size_t k = 1;
        while (k < n && SameChar(text[s + k], target[k], o.matchCase)) ++k;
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
    for (long l = first; l <= last; ++l) {
        std::string_view text = line(l);
        std::size_t from = l == startLine && startColumn > 1 ? static_cast<std::size_t>(startColumn - 1) : 0;
        std::size_t to = text.size();
        if (l == endLine && endColumn > 0 && static_cast<std::size_t>(endColumn) < to)
            to = static_cast<std::size_t>(endColumn);
        std::size_t pos = 0, len = 0;
        if (SearchLine(target, text, from, to, o, pos, len)) {
            // The arguments change on a hit alone; after a miss the caller still has its range.
            // The end column is one past the match: offset 4 and length 3 give columns 5 and 8.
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
