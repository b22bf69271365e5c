#include "qorvexplim/UnifiedDiff.h"

#include "qorvexplim/BinaryPatch.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <functional>
#include <vector>

namespace app {
namespace {

// Lines with their ends ("\r\n", "\n", or none for a last line without one): the ends are compared and
// printed as they are, so the diff applies to the very bytes.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, next - start));
        start = next;
    }
    return lines;
}

// Myers' O((N+M)D) comparison with the linear-space refinement: the middle snake of an optimal path is
// found by searching from both ends at once, then the parts before and after it are compared the same
// way. Memory is linear and the recursion depth logarithmic (each part has at most half the edits).
// Lines are compared as numbers (equal text, equal number). The result is a flag per line of each side:
// changed (removed from a, added in b) or kept.
class Comparison {
public:
    Comparison(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
        : a_(a), b_(b), changedA_(a.size(), false), changedB_(b.size(), false) {
        Compare(0, static_cast<long>(a.size()), 0, static_cast<long>(b.size()));
    }
    std::vector<bool>& ChangedA() { return changedA_; }
    std::vector<bool>& ChangedB() { return changedB_; }

private:
    struct Point {
        long x, y;
    };

    // Past this many edits from each end the search takes the furthest point reached as its split: the
    // script stays correct, if not always the shortest, and the time stays bounded on texts that have
    // almost nothing in common in long runs.
    static constexpr long kTooExpensive = 4096;

    void Compare(long left, long right, long top, long bottom) {
        while (left < right && top < bottom && a_[left] == b_[top]) ++left, ++top;
        while (left < right && top < bottom && a_[right - 1] == b_[bottom - 1]) --right, --bottom;
        if (left == right) {
            for (long y = top; y < bottom; ++y) changedB_[y] = true;
            return;
        }
        if (top == bottom) {
            for (long x = left; x < right; ++x) changedA_[x] = true;
            return;
        }
        const auto [start, finish] = MiddleSnake(left, right, top, bottom);
        Compare(left, start.x, top, start.y);
        Walk(start, finish);
        Compare(finish.x, right, finish.y, bottom);
    }

    // From p to q along at most one edit and diagonals.
    void Walk(Point p, Point q) {
        while (p.x < q.x && p.y < q.y && a_[p.x] == b_[p.y]) ++p.x, ++p.y;
        if (q.x - p.x > q.y - p.y) changedA_[p.x++] = true;
        else if (q.y - p.y > q.x - p.x) changedB_[p.y++] = true;
        while (p.x < q.x && p.y < q.y) {
            if (a_[p.x] != b_[p.y]) changedA_[p.x] = changedB_[p.y] = true;  // never on a snake; kept safe
            ++p.x, ++p.y;
        }
    }

    std::pair<Point, Point> MiddleSnake(long left, long right, long top, long bottom) {
        const long width = right - left, height = bottom - top;
        const long delta = width - height;
        const long max = (width + height + 1) / 2;
        // forward_[k]: the furthest x on diagonal k (x - left - (y - top)); backward_[c]: the furthest
        // (smallest) y on diagonal c of the search from the bottom right, k = c + delta.
        forward_.assign(static_cast<std::size_t>(2 * max + 3), 0);
        backward_.assign(static_cast<std::size_t>(2 * max + 3), 0);
        auto f = [&](long k) -> long& { return forward_[static_cast<std::size_t>(k + max + 1)]; };
        auto r = [&](long c) -> long& { return backward_[static_cast<std::size_t>(c + max + 1)]; };
        f(1) = left;
        r(1) = bottom;
        for (long d = 0; d <= max; ++d) {
            for (long k = d; k >= -d; k -= 2) {
                const long c = k - delta;
                long x, px;
                if (k == -d || (k != d && f(k - 1) < f(k + 1))) {
                    px = x = f(k + 1);
                } else {
                    px = f(k - 1);
                    x = px + 1;
                }
                long y = top + (x - left) - k;
                const long py = (d == 0 || x != px) ? y : y - 1;
                while (x < right && y < bottom && a_[x] == b_[y]) ++x, ++y;
                f(k) = x;
                if ((delta & 1) != 0 && c >= -(d - 1) && c <= d - 1 && y >= r(c)) return {{px, py}, {x, y}};
            }
            for (long c = d; c >= -d; c -= 2) {
                const long k = c + delta;
                long y, py;
                if (c == -d || (c != d && r(c - 1) > r(c + 1))) {
                    py = y = r(c + 1);
                } else {
                    py = r(c - 1);
                    y = py - 1;
                }
                long x = left + (y - top) + k;
                const long px = (d == 0 || y != py) ? x : x + 1;
                while (x > left && y > top && a_[x - 1] == b_[y - 1]) --x, --y;
                r(c) = y;
                if ((delta & 1) == 0 && k >= -d && k <= d && x <= f(k)) return {{x, y}, {px, py}};
            }
            if (d >= kTooExpensive) {
                if (auto split = FurthestForward(d, left, right, top, bottom, f)) return {*split, *split};
            }
        }
        // Not reached: the two searches meet within max edits.
        return {{left, top}, {right, bottom}};
    }

    // The point of the forward search that got furthest, when it splits the box in two non-empty parts.
    template <typename F>
    static std::optional<Point> FurthestForward(long d, long left, long right, long top, long bottom, F& f) {
        std::optional<Point> best;
        for (long k = d; k >= -d; k -= 2) {
            const long x = std::min(f(k), right);
            const long y = std::min(top + (x - left) - k, bottom);
            if (y < top) continue;
            if (!best || x + y > best->x + best->y) best = Point{x, y};
        }
        if (!best || (best->x == left && best->y == top) || (best->x == right && best->y == bottom)) return std::nullopt;
        return best;
    }

    const std::vector<std::uint32_t>& a_;
    const std::vector<std::uint32_t>& b_;
    std::vector<bool> changedA_, changedB_;
    std::vector<long> forward_, backward_;
};

enum class Op { Keep, Remove, Add };
struct Edit {
    Op op;
    std::size_t a, b;  // line in before / after (0-based)
};

// The lines' numbers: equal text, equal number, numbered in the order they first come. An open table
// of the lines' hashes, sized once for all the lines of both sides.
class LineNumbers {
public:
    explicit LineNumbers(std::size_t lines) {
        std::size_t size = 16;
        while (size < 2 * lines) size *= 2;
        slots_.assign(size, Slot{});
        mask_ = size - 1;
        texts_.reserve(lines);
    }
    std::size_t Count() const { return texts_.size(); }
    std::uint32_t Of(std::string_view line) {
        const std::size_t hash = std::hash<std::string_view>{}(line);
        for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
            Slot& slot = slots_[i];
            if (slot.number == kNone) {
                slot = {hash, static_cast<std::uint32_t>(texts_.size())};
                texts_.push_back(line);
                return slot.number;
            }
            if (slot.hash == hash && texts_[slot.number] == line) return slot.number;
        }
    }

private:
    static constexpr std::uint32_t kNone = UINT32_MAX;
    struct Slot {
        std::size_t hash = 0;
        std::uint32_t number = kNone;
    };
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::vector<std::string_view> texts_;  // by number
};

// The edit script: lines that occur on one side only are changed for certain and left out of the
// comparison (most lines of a heavily changed file are of that kind), the rest are compared.
std::vector<Edit> Script(const std::vector<std::string_view>& a, const std::vector<std::string_view>& b) {
    LineNumbers numbers(a.size() + b.size());
    std::vector<std::uint32_t> inA, inB;  // per number: how often it occurs on each side
    auto number = [&](std::string_view line) {
        const std::uint32_t n = numbers.Of(line);
        if (n == inA.size()) inA.push_back(0), inB.push_back(0);
        return n;
    };
    std::vector<std::uint32_t> na(a.size()), nb(b.size());
    for (std::size_t i = 0; i < a.size(); ++i) ++inA[na[i] = number(a[i])];
    for (std::size_t j = 0; j < b.size(); ++j) ++inB[nb[j] = number(b[j])];

    std::vector<bool> changedA(a.size()), changedB(b.size());
    std::vector<std::uint32_t> fa, fb;
    std::vector<std::size_t> ia, ib;  // filtered position -> line
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (inB[na[i]] == 0) changedA[i] = true;
        else fa.push_back(na[i]), ia.push_back(i);
    }
    for (std::size_t j = 0; j < b.size(); ++j) {
        if (inA[nb[j]] == 0) changedB[j] = true;
        else fb.push_back(nb[j]), ib.push_back(j);
    }
    {
        Comparison comparison(fa, fb);
        for (std::size_t i = 0; i < fa.size(); ++i) changedA[ia[i]] = comparison.ChangedA()[i];
        for (std::size_t j = 0; j < fb.size(); ++j) changedB[ib[j]] = comparison.ChangedB()[j];
    }

    std::vector<Edit> edits;
    edits.reserve(std::max(a.size(), b.size()));
    std::size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        if (i < a.size() && j < b.size() && !changedA[i] && !changedB[j]) {
            edits.push_back({Op::Keep, i++, j++});
            continue;
        }
        const std::size_t at = edits.size();
        while (i < a.size() && changedA[i]) edits.push_back({Op::Remove, i++, j});
        while (j < b.size() && changedB[j]) edits.push_back({Op::Add, i, j++});
        // The kept lines of both sides pair up by construction; should they not, the rest is replaced
        // rather than looped on.
        if (edits.size() == at) {
            while (i < a.size()) edits.push_back({Op::Remove, i++, j});
            while (j < b.size()) edits.push_back({Op::Add, i, j++});
        }
    }
    return edits;
}

std::string Range(std::size_t start, std::size_t count) {
    // diff -u: "start,count", a count of 1 left out, an empty range names the line before it.
    if (count == 0) return std::to_string(start) + ",0";
    if (count == 1) return std::to_string(start + 1);
    return std::to_string(start + 1) + "," + std::to_string(count);
}

// One line of a hunk: its mark and its bytes; a last line without an end says so, as diff does.
void AppendLine(std::string& out, char mark, std::string_view line) {
    out += mark;
    out += line;
    if (line.empty() || line.back() != '\n') out += "\n\\ No newline at end of file\n";
}

}  // namespace

bool LooksBinary(std::string_view text) { return text.find('\0') != std::string_view::npos; }

std::string UnifiedDiff(std::string_view before, std::string_view after, const std::string& name,
                        bool created) {
    if (LooksBinary(before) || LooksBinary(after)) return GitBinaryPatch(before, after, name, created);
    if (before == after) return {};
    const auto a = SplitLines(before);
    const auto b = SplitLines(after);
    const auto edits = Script(a, b);
    constexpr std::size_t kContext = 3;
    std::string out = "--- a/" + name + "\n+++ b/" + name + "\n";
    std::size_t k = 0;
    while (k < edits.size()) {
        while (k < edits.size() && edits[k].op == Op::Keep) ++k;
        if (k == edits.size()) break;
        // A hunk: from kContext before this change through the last change closer than 2*kContext apart.
        const std::size_t first = k >= kContext ? k - kContext : 0;
        std::size_t last = k;  // one past the last change
        std::size_t scan = k;
        while (scan < edits.size()) {
            if (edits[scan].op != Op::Keep) {
                last = ++scan;
                continue;
            }
            std::size_t run = scan;
            while (run < edits.size() && edits[run].op == Op::Keep) ++run;
            if (run == edits.size() || run - scan > 2 * kContext) break;
            scan = run;
        }
        const std::size_t end = std::min(edits.size(), last + kContext);
        std::size_t countA = 0, countB = 0;
        std::string body;
        for (std::size_t e = first; e < end; ++e) {
            const Edit& ed = edits[e];
            if (ed.op == Op::Keep) {
                AppendLine(body, ' ', a[ed.a]);
                ++countA, ++countB;
            } else if (ed.op == Op::Remove) {
                AppendLine(body, '-', a[ed.a]);
                ++countA;
            } else {
                AppendLine(body, '+', b[ed.b]);
                ++countB;
            }
        }
        const std::size_t startA = edits[first].a, startB = edits[first].b;
        out += "@@ -" + Range(startA, countA) + " +" + Range(startB, countB) + " @@\n" + body;
        k = end;
    }
    return out;
}

}  // namespace app
