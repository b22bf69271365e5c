/*
 * Produces the text of a unified diff between two versions of a file. Both texts are split into
 * lines, the lines are aligned into one list of keep, remove and add edits, and that list is then
 * cut into hunks with three lines of context. The lines are views into the caller's texts, so they
 * are valid only while those texts live; the returned string holds copies.
 */
#include "app/UnifiedDiff.h"

#include <algorithm>
#include <vector>

namespace app {
namespace {

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) end = text.size();
        std::size_t stop = end;
        // Dropping the carriage return makes "x\r\n" and "x\n" equal as lines. A last line without
        // a newline also counts as a line, and an empty text has none.
        if (stop > start && text[stop - 1] == '\r') --stop;
        lines.push_back(text.substr(start, stop - start));
        start = next;
    }
    return lines;
}

enum class Op { Keep, Remove, Add };
struct Edit {
    Op op;
    // Both positions are set for every edit: an Add records in a the next unused line of before,
    // and a Remove does the same in b, so a hunk can start at any kind of edit.
    std::size_t a, b;  // line in before / after (0-based)
};

// The edit script by longest common subsequence over the lines between the common head and tail.
std::vector<Edit> Script(const std::vector<std::string_view>& a, const std::vector<std::string_view>& b) {
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
    // The tail may use only what the head left over, so no line is matched twice: for one line x
    // against x, x the head takes one, the tail none, and one Add remains.
    std::size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) ++tail;
    const std::size_t n = a.size() - head - tail, m = b.size() - head - tail;
    // lcs[i][j] is the longest common subsequence of the middle parts from i and j onward. The
    // extra row and column of zeros are the end cases, and filling from the back lets the walk
    // below run forwards. The table has (n+1)*(m+1) cells, which is why the common ends are cut
    // off first.
    std::vector<std::vector<std::uint32_t>> lcs(n + 1, std::vector<std::uint32_t>(m + 1, 0));
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            lcs[i][j] = a[head + i] == b[head + j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    std::vector<Edit> edits;
    for (std::size_t k = 0; k < head; ++k) edits.push_back({Op::Keep, k, k});
    std::size_t i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && a[head + i] == b[head + j]) {
            edits.push_back({Op::Keep, head + i++, head + j++});
        } else if (j < m && (i == n || lcs[i][j + 1] >= lcs[i + 1][j])) {
            // A tie lands here too, so when x is replaced by y the Add comes before the Remove.
            edits.push_back({Op::Add, head + i, head + j++});
        } else {
            edits.push_back({Op::Remove, head + i++, head + j});
        }
    }
    for (std::size_t k = 0; k < tail; ++k) edits.push_back({Op::Keep, a.size() - tail + k, b.size() - tail + k});
    return edits;
}

std::string Range(std::size_t start, std::size_t count) {
    // diff -u: "start,count", a count of 1 left out, an empty range names the line before it.
    if (count == 0) return std::to_string(start) + ",0";
    if (count == 1) return std::to_string(start + 1);
    return std::to_string(start + 1) + "," + std::to_string(count);
}

}  // namespace

std::string UnifiedDiff(std::string_view before, std::string_view after, const std::string& name) {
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
            // A run of exactly 6 kept lines joins two changes into one hunk, while 7 splits them:
            // 3 lines trail the first, 3 lead the second, and one lies between, so hunks cannot
            // overlap.
            if (run == edits.size() || run - scan > 2 * kContext) break;
            scan = run;
        }
        const std::size_t end = std::min(edits.size(), last + kContext);
        std::size_t countA = 0, countB = 0;
        std::string body;
        for (std::size_t e = first; e < end; ++e) {
            const Edit& ed = edits[e];
            if (ed.op == Op::Keep) {
                body += " " + std::string(a[ed.a]) + "\n";
                ++countA, ++countB;
            } else if (ed.op == Op::Remove) {
                body += "-" + std::string(a[ed.a]) + "\n";
                ++countA;
            } else {
                body += "+" + std::string(b[ed.b]) + "\n";
                ++countB;
            }
        }
        // Starts are 0-based and Range turns them into line numbers. An empty text against the
        // single line x gives "@@ -0,0 +1 @@".
        const std::size_t startA = edits[first].a, startB = edits[first].b;
        out += "@@ -" + Range(startA, countA) + " +" + Range(startB, countB) + " @@\n" + body;
        k = end;
    }
    return out;
}

}  // namespace app
