/*
 * Sorts table rows by the member name held in each row's link. QuickSort_Table checks the bounds
 * and hands the range to Sort, which orders rows by Key. Key takes the name through ExtractValue,
 * and both ask Marker for the text that stands before a name of the given kind. Keys are worked
 * out afresh for each comparison, not stored.
 */
#include "documentor/modGeneralTables.h"

#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace modGeneral {
namespace {

constexpr std::string_view kModule = "modGeneral";
constexpr long kInvalidArgument = 5;

std::string_view Marker(std::string_view kind) {
    if (kind == "Procedure") return ") Procedure (";
    if (kind == "Property") return ") Property (";
    if (kind == "Module") return ") Module Variable (";
    return {};
}

// The row's key, upper-cased for the comparison.
std::string Key(std::string_view row, std::string_view kind) {
    const std::string_view marker = Marker(kind);
    if (marker.empty() || row.find(marker) == std::string_view::npos) return vb::UCase(row);
    return vb::UCase(ExtractValue(row, kind));
}

// Quicksort that moves strings into a free place instead of swapping. With b, a, c the pivot b
// frees place 0, i stops at a, a moves to 0, and b lands in 1. Rows with equal keys may change
// their order.
void Sort(std::vector<std::string>& rows, long low, long high, std::string_view kind) {
    while (low < high) {
        std::string pivot = std::move(rows[static_cast<std::size_t>(low)]);
        const std::string k = Key(pivot, kind);
        auto at = [&](long i) -> std::string& { return rows[static_cast<std::size_t>(i)]; };
        long i = high, j = low;  // j is the free place
        long place = low;
        for (;;) {
            bool done = false;
            while (Key(at(i), kind) >= k) {
                // Stops before the free place is read, since its string has been moved away.
                if (--i <= j) {
                    place = j;
                    done = true;
                    break;
                }
            }
            if (done) break;
            at(j) = std::move(at(i));
            ++j;
            while (j < i && Key(at(j), kind) < k) ++j;
            if (j >= i) {
                place = i;
                break;
            }
            at(i) = std::move(at(j));
        }
        at(place) = std::move(pivot);
        // The smaller side by recursion, the larger one by the loop.
        if (place - low < high - place) {
            Sort(rows, low, place - 1, kind);
            low = place + 1;
        } else {
            Sort(rows, place + 1, high, kind);
            high = place - 1;
        }
    }
}

}  // namespace

std::string ExtractValue(std::string_view strValue, std::string_view strType) {
    return vb::Reported(kModule, "ExtractValue", [&]() -> std::string {
        const std::string_view marker = Marker(strType);
        const std::size_t at = strValue.find(marker);
        // The marker needs its own test because a search for an empty text succeeds at 0.
        if (marker.empty() || at == std::string_view::npos) return {};
        const std::string_view rest = strValue.substr(at + marker.size());
        const std::size_t end = rest.find(").html");
        if (end == std::string_view::npos) vb::Raise(kInvalidArgument);
        return std::string(rest.substr(0, end));
    });
}

void QuickSort_Table(std::vector<std::string>& rows, long Low, long High, std::string_view strType) {
    vb::Reported(kModule, "QuickSort_Table", [&] {
        if (Low < 0 || High >= static_cast<long>(rows.size())) {
            // A bad range is an error only when it spans two or more places; otherwise there is
            // nothing to sort.
            if (Low < High) vb::Raise(9);
            return;
        }
        Sort(rows, Low, High, strType);
    });
}

}  // namespace modGeneral
