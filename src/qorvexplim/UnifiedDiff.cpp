#include "qorvexplim/UnifiedDiff.h"

#include "qorvexplim/BinaryPatch.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace qorvexplim {
namespace {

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
    std::vector<std::uint8_t>& ChangedA() { return changedA_; }
    std::vector<std::uint8_t>& ChangedB() { return changedB_; }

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
    std::vector<std::uint8_t> changedA_, changedB_;
    std::vector<long> forward_, backward_;
};

// Lines with their ends ("\r\n", "\n", or none for a last line without one): the ends are compared and
// printed as they are, so the diff applies to the very bytes.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    lines.reserve(text.size() / 16 + 1);  // code lines are longer; a text of shorter ones grows it
    const char* const end = text.data() + text.size();
    for (const char* at = text.data(); at < end;) {
        const void* found = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
        const char* next = found ? static_cast<const char*>(found) + 1 : end;
        lines.emplace_back(at, static_cast<std::size_t>(next - at));
        at = next;
    }
    return lines;
}

// The lines' numbers: equal text, equal number, numbered in the order they first come, with how often
// each occurs on each side. An open table of the lines' hashes, sized once for all the lines of both
// sides.
class LineNumbers {
public:
    explicit LineNumbers(std::size_t lines) {
        std::size_t size = 16;
        while (size < 2 * lines) size *= 2;
        slots_.assign(size, Slot{});
        mask_ = size - 1;
        classes_.reserve(lines);
    }

    // The lines' numbers, counted as lines of side A or B.
    std::vector<std::uint32_t> Number(const std::vector<std::string_view>& lines, bool sideA) {
        std::vector<std::uint32_t> numbers(lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::uint32_t n = Of(lines[i]);
            ++(sideA ? classes_[n].inA : classes_[n].inB);
            numbers[i] = n;
        }
        return numbers;
    }

    bool OnlyInA(std::uint32_t n) const { return classes_[n].inB == 0; }
    bool OnlyInB(std::uint32_t n) const { return classes_[n].inA == 0; }

private:
    // A line is hashed eight bytes at a time (the last eight overlapping the ones before): the table
    // only needs its lines spread.
    static std::uint64_t Hash(std::string_view line) {
        const char* p = line.data();
        std::size_t n = line.size();
        std::uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
        auto mix = [&h](std::uint64_t word) {
            h = (h ^ word) * 0xFF51AFD7ED558CCDull;
            h ^= h >> 32;
        };
        if (n >= 8) {
            for (; n > 8; p += 8, n -= 8) mix(Load8(p));
            mix(Load8(line.data() + line.size() - 8));
        } else {
            std::uint64_t word = 0;
            for (std::size_t i = 0; i < n; ++i) word = word << 8 | static_cast<unsigned char>(p[i]);
            mix(word);
        }
        return h * 0xC4CEB9FE1A85EC53ull;
    }
    static std::uint64_t Load8(const char* p) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        return word;
    }

    std::uint32_t Of(std::string_view line) {
        const std::uint64_t hash = Hash(line);
        const auto tag = static_cast<std::uint32_t>(hash >> 32);
        for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
            Slot& slot = slots_[i];
            if (slot.number == kNone) {
                slot = {tag, static_cast<std::uint32_t>(classes_.size())};
                classes_.push_back({line, 0, 0});
                return slot.number;
            }
            if (slot.tag == tag && classes_[slot.number].text == line) return slot.number;
        }
    }

    static constexpr std::uint32_t kNone = UINT32_MAX;
    struct Slot {
        std::uint32_t tag = 0;  // the hash's high half
        std::uint32_t number = kNone;
    };
    struct Class {
        std::string_view text;
        std::uint32_t inA, inB;  // how often it occurs on each side
    };
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::vector<Class> classes_;  // by number
};

// A run of changed lines: `removed` lines of before from line a, `added` lines of after from line b
// (0-based), with the lines before it kept on both sides.
struct Block {
    std::size_t a, b, removed, added;
};

// The edit script as its changed runs, in order: lines that occur on one side only are changed for
// certain and left out of the comparison (most lines of a heavily changed file are of that kind), the
// rest are compared. Between two blocks, and after the last, the lines of both sides are kept in pairs.
std::vector<Block> Script(const std::vector<std::uint32_t>& na, const std::vector<std::uint32_t>& nb,
                          const LineNumbers& numbers) {
    const std::size_t sizeA = na.size(), sizeB = nb.size();
    std::vector<std::uint8_t> changedA(sizeA), changedB(sizeB);
    std::vector<std::uint32_t> fa, fb;
    std::vector<std::size_t> ia, ib;  // filtered position -> line
    fa.reserve(sizeA), ia.reserve(sizeA), fb.reserve(sizeB), ib.reserve(sizeB);
    for (std::size_t i = 0; i < sizeA; ++i) {
        if (numbers.OnlyInA(na[i])) changedA[i] = 1;
        else fa.push_back(na[i]), ia.push_back(i);
    }
    for (std::size_t j = 0; j < sizeB; ++j) {
        if (numbers.OnlyInB(nb[j])) changedB[j] = 1;
        else fb.push_back(nb[j]), ib.push_back(j);
    }
    {
        Comparison comparison(fa, fb);
        for (std::size_t i = 0; i < fa.size(); ++i) changedA[ia[i]] = comparison.ChangedA()[i];
        for (std::size_t j = 0; j < fb.size(); ++j) changedB[ib[j]] = comparison.ChangedB()[j];
    }

    std::vector<Block> blocks;
    std::size_t i = 0, j = 0;
    while (i < sizeA || j < sizeB) {
        if (i < sizeA && j < sizeB && !changedA[i] && !changedB[j]) {
            ++i, ++j;
            continue;
        }
        Block block{i, j, 0, 0};
        while (i < sizeA && changedA[i]) ++i;
        while (j < sizeB && changedB[j]) ++j;
        // The kept lines of both sides pair up by construction; should they not, the rest is replaced
        // rather than looped on.
        if (i == block.a && j == block.b) i = sizeA, j = sizeB;
        block.removed = i - block.a;
        block.added = j - block.b;
        blocks.push_back(block);
    }
    return blocks;
}

void AppendNumber(std::string& out, std::size_t n) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, static_cast<std::size_t>(end - digits));
}

void AppendRange(std::string& out, std::size_t start, std::size_t count) {
    // diff -u: "start,count", a count of 1 left out, an empty range names the line before it.
    AppendNumber(out, count == 0 ? start : start + 1);
    if (count == 1) return;
    out += ',';
    AppendNumber(out, count);
}

// Lines of a hunk: their mark and their bytes; a last line without an end says so, as diff does.
void AppendLines(std::string& out, char mark, const std::vector<std::string_view>& lines, std::size_t from,
                 std::size_t count) {
    for (std::size_t k = from; k < from + count; ++k) {
        const std::string_view line = lines[k];
        out += mark;
        out += line;
        if (line.empty() || line.back() != '\n') out += "\n\\ No newline at end of file\n";
    }
}

}  // namespace

bool LooksBinary(std::string_view text) { return text.find('\0') != std::string_view::npos; }

std::string UnifiedDiff(std::string_view before, std::string_view after, const std::string& name,
                        bool created) {
    if (LooksBinary(before) || LooksBinary(after)) return GitBinaryPatch(before, after, name, created);
    if (before == after) return {};
    const auto a = SplitLines(before);
    const auto b = SplitLines(after);
    LineNumbers numbers(a.size() + b.size());
    const auto na = numbers.Number(a, true);
    const auto nb = numbers.Number(b, false);
    const std::vector<Block> blocks = Script(na, nb, numbers);
    constexpr std::size_t kContext = 3;
    // A name that holds a blank ends with a tab, as git writes it: patch(1) reads a name up to the tab
    // (without one it cuts at the first blank) and git apply takes it.
    const std::string end = name.find(' ') == std::string::npos ? "\n" : "\t\n";
    std::string out = "--- a/" + name + end + "+++ b/" + name + end;
    // Kept lines after the block k (up to the next block, or to the end).
    auto keptAfter = [&](std::size_t k) {
        const std::size_t end = blocks[k].a + blocks[k].removed;
        return (k + 1 < blocks.size() ? blocks[k + 1].a : a.size()) - end;
    };
    for (std::size_t k = 0; k < blocks.size();) {
        // A hunk: kContext kept lines before its first block, the blocks at most 2*kContext kept lines
        // apart, and kContext kept lines after its last (fewer at the texts' ends).
        std::size_t last = k;
        while (last + 1 < blocks.size() && keptAfter(last) <= 2 * kContext) ++last;
        const std::size_t keptBefore = k == 0 ? blocks[0].a : keptAfter(k - 1);
        const std::size_t leading = std::min(kContext, keptBefore), trailing = std::min(kContext, keptAfter(last));
        const std::size_t startA = blocks[k].a - leading, startB = blocks[k].b - leading;
        const std::size_t endA = blocks[last].a + blocks[last].removed + trailing;
        const std::size_t endB = blocks[last].b + blocks[last].added + trailing;
        out += "@@ -";
        AppendRange(out, startA, endA - startA);
        out += " +";
        AppendRange(out, startB, endB - startB);
        out += " @@\n";
        std::size_t kept = startA;  // the next kept line of before
        for (std::size_t m = k; m <= last; ++m) {
            AppendLines(out, ' ', a, kept, blocks[m].a - kept);
            AppendLines(out, '-', a, blocks[m].a, blocks[m].removed);
            AppendLines(out, '+', b, blocks[m].b, blocks[m].added);
            kept = blocks[m].a + blocks[m].removed;
        }
        AppendLines(out, ' ', a, kept, trailing);
        k = last + 1;
    }
    return out;
}

}  // namespace qorvexplim
