/*
 * Ranks known names by how few single-character edits separate them from a given one. The overload
 * that takes a text passes TextDistance to the general one, which does the sorting.
 */
#include "platform/vb/Nearest.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "platform/vb/Strings.h"

namespace vb {

std::size_t TextDistance(std::string_view a, std::string_view b) {
    const std::string x = LCase(a), y = LCase(b);
    // One row of the edit table is enough: row[j] holds the edits from the first i characters of x
    // to the first j of y, and diagonal keeps the previous row's value at j - 1, which has been
    // overwritten by then. "cat" and "Cart" are 1 apart.
    std::vector<std::size_t> row(y.size() + 1);
    std::iota(row.begin(), row.end(), 0);
    for (std::size_t i = 1; i <= x.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= y.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[y.size()];
}

std::vector<std::string> Nearest(const std::vector<std::string>& known,
                                 const std::function<std::size_t(const std::string&)>& distance, std::size_t count) {
    // The pointers refer into known, so names are copied only once they are chosen.
    std::vector<std::pair<std::size_t, const std::string*>> ranked;
    for (const auto& k : known) ranked.emplace_back(distance(k), &k);
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> nearest;
    for (std::size_t k = 0; k < ranked.size() && k < count; ++k) nearest.push_back(*ranked[k].second);
    return nearest;
}

std::vector<std::string> Nearest(std::string_view given, const std::vector<std::string>& known, std::size_t count) {
    return Nearest(known, [&](const std::string& k) { return TextDistance(given, k); }, count);
}

}  // namespace vb
