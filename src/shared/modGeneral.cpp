// Text, array and sorting helpers of modGeneral.
#include "shared/modGeneral.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/vb/Conversions.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace modGeneral {

namespace {

constexpr std::string_view kModule = "modGeneral";

bool IsAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsAsciiLower(char c) { return c >= 'a' && c <= 'z'; }

// ---- The sorts: one partition scheme, three keys ----

int CompareBinary(std::string_view a, std::string_view b) {
    // Bytes compare as unsigned values, so accented characters sort after the ASCII letters.
    const int c = a.compare(b);
    return (c > 0) - (c < 0);
}

// Compares character by character without building upper-cased copies. When one text is the start
// of the other, the shorter comes first: "ab" before "ABC".
int CompareUpperCased(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(vb::UCaseChar(a[i]));
        const auto y = static_cast<unsigned char>(vb::UCaseChar(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return (a.size() > b.size()) - (a.size() < b.size());
}

// A text of spaces alone gives an empty key and so sorts to the front.
std::string_view WithoutLeadingSpaces(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view{} : s.substr(first);
}

int CompareTrimmed(std::string_view a, std::string_view b) {
    return CompareBinary(WithoutLeadingSpaces(a), WithoutLeadingSpaces(b));
}

// Quicksort with a random pivot and a three-way partition: elements whose key equals the pivot's are
// gathered in the middle and left out of both sides, so many equal keys cost one pass, not a quadratic
// walk. The smaller side is sorted by recursion and the larger one by the loop, which bounds the depth
// by the logarithm of the range's size.
template <class Compare>
void SortRange(StringArray& items, long low, long high, Compare compare) {
    while (low < high) {
        auto offset = static_cast<long>(static_cast<double>(high - low + 1) * vb::Rnd());
        // Keeps the pivot inside the range even if the scaled random number lands on its upper
        // end.
        offset = std::clamp(offset, 0L, high - low);
        std::swap(items[static_cast<std::size_t>(low)], items[static_cast<std::size_t>(low + offset)]);
        // A copy, because the swaps below move the elements while they are still being compared
        // with it.
        const std::string pivot = items[static_cast<std::size_t>(low)];

        long less = low;      // items[low..less-1] < pivot
        long scan = low + 1;  // items[less..scan-1] == pivot
        long greater = high;  // items[greater+1..high] > pivot
        // With "5", "3", "9", "5" and the first "5" as pivot, the passes give 3 5 9 5, then 3 5 5
        // 9, ending with less = 1 and greater = 2; only the ranges outside 1..2 are left to sort.
        while (scan <= greater) {
            const int c = compare(items[static_cast<std::size_t>(scan)], pivot);
            if (c < 0) {
                std::swap(items[static_cast<std::size_t>(less++)], items[static_cast<std::size_t>(scan++)]);
            } else if (c > 0) {
                // scan stays where it is, because the element swapped in from the right has not
                // been compared yet.
                std::swap(items[static_cast<std::size_t>(scan)], items[static_cast<std::size_t>(greater--)]);
            } else {
                ++scan;
            }
        }

        if (less - low < high - greater) {
            SortRange(items, low, less - 1, compare);
            low = greater + 1;
        } else {
            SortRange(items, greater + 1, high, compare);
            high = less - 1;
        }
    }
}

template <class Compare>
void Sort(std::string_view procedure, StringArray& items, long low, long high, Compare compare) {
    vb::Reported(kModule, procedure, [&] {
        // Comes before the bounds check, so an empty array sorted from 0 to -1 returns quietly
        // instead of raising error 9.
        if (low >= high) return;
        if (low < 0 || high >= static_cast<long>(items.size())) vb::Raise(9);
        SortRange(items, low, high, compare);
    });
}

}  // namespace

// ---- Text ------------------------------------------------------------------------------------------

std::string Capitalize(std::string_view text) {
    return vb::Reported(kModule, "Capitalize", [&] {
        std::string result = vb::Trim(text);
        // Only the first letter of each word changes and the others keep their case: "big RED dog"
        // becomes "Big RED Dog".
        for (std::size_t i = 0; i < result.size(); ++i)
            if (i == 0 || result[i - 1] == ' ') result[i] = vb::UCaseChar(result[i]);
        return result;
    });
}

std::string Trim_CRs(std::string_view text) {
    return vb::Reported(kModule, "Trim_CRs", [&] {
        // Line breaks are cut from the two ends only; those between other characters stay.
        const auto first = text.find_first_not_of("\r\n");
        if (first == std::string_view::npos) return std::string{};
        const auto last = text.find_last_not_of("\r\n");
        return std::string(text.substr(first, last - first + 1));
    });
}

// Looks for "a" to "z" only, so a text whose only small letters are accented gives false.
bool HasLowerCase(std::string_view text) { return std::any_of(text.begin(), text.end(), IsAsciiLower); }

std::int32_t Floor(float value, float step) {
    return vb::Reported(kModule, "Floor", [&] {
        const float unit = std::fabs(step);
        if (unit == 0.0f) vb::Raise(11);
        // Rounds down, not towards zero: -7 with step 5 gives floor(-1.4) * 5 = -10. The sign of
        // the step plays no part.
        return vb::CLng(std::floor(static_cast<double>(value) / unit) * unit);
    });
}

std::string RemoveSingleAmps(std::string_view caption) {
    return vb::Reported(kModule, "RemoveSingleAmps", [&] {
        std::string result;
        result.reserve(caption.size());
        for (std::size_t i = 0; i < caption.size(); ++i) {
            // Drops the last "&" of each run, so "&File" becomes "File" and "A && B" becomes "A &
            // B".
            const bool lastOfRun = caption[i] == '&' && (i + 1 == caption.size() || caption[i + 1] != '&');
            if (!lastOfRun) result += caption[i];
        }
        return result;
    });
}

std::string LeadingZeros(std::int32_t width, std::int32_t length) {
    return vb::Reported(kModule, "LeadingZeros", [&] {
        // A width of 5 and a length of 3 give "00"; equal values give an empty text, and a length
        // above the width raises error 5.
        const long count = static_cast<long>(width) - length;
        if (count < 0) vb::Raise(5);
        return vb::String(count, '0');
    });
}

std::string MakeKey(std::string_view text) { return "X" + std::string(text); }

// Undoes MakeKey by dropping the first character, without checking that it is an "X".
std::string GetKey(std::string_view key) {
    return vb::Reported(kModule, "GetKey", [&] { return key.size() > 1 ? std::string(key.substr(1)) : std::string{}; });
}

std::string RemoveBracket(std::string_view text) {
    // Without a bracket find returns npos and the whole text is kept. A space before the bracket
    // stays too.
    return vb::Reported(kModule, "RemoveBracket", [&] { return std::string(text.substr(0, text.find('('))); });
}

std::string RepeatString(std::string_view text, std::int32_t count) {
    std::string result;
    // Must come before the cast below, which would turn a negative count into a huge size.
    if (count <= 0) return result;
    result.reserve(text.size() * static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) result += text;
    return result;
}

bool IsLetter(std::string_view text) {
    return vb::Reported(kModule, "IsLetter", [&] { return !text.empty() && IsAsciiLower(vb::LCaseChar(text[0])); });
}

std::int32_t FindFirstNonSpaceChar(std::string_view text) {
    return vb::Reported(kModule, "FindFirstNonSpaceChar", [&] {
        const auto first = text.find_first_not_of(' ');
        // The index counts from 0, so 0 means either that the text starts with a non-space or that
        // it has none at all.
        return first == std::string_view::npos ? 0 : static_cast<std::int32_t>(first);
    });
}

// Cuts a lower-case prefix: "txtName" gives "Name". A text without an ASCII capital comes back
// whole.
std::string ReturnStringFromUpperCase(std::string_view text) {
    return vb::Reported(kModule, "ReturnStringFromUpperCase", [&] {
        const auto first = std::find_if(text.begin(), text.end(), IsAsciiUpper);
        return first == text.end() ? std::string(text) : std::string(first, text.end());
    });
}

StringArray SplitLineToArray(std::string_view text, std::int32_t width) {
    return vb::Reported(kModule, "SplitLineToArray", [&] {
        if (width == 0) vb::Raise(11);
        // The loop makes one piece more than this rounded quotient, so a remainder is not lost.
        // For width 4, 10 characters give 2.5, rounded to 2, and pieces of 4, 4 and 2; 11 give 3,
        // and the fourth piece is empty and dropped below.
        const auto pieces = static_cast<long>(vb::RoundHalfEven(static_cast<double>(text.size()) / width));
        if (pieces < 0) vb::Raise(9);
        StringArray result;
        result.reserve(static_cast<std::size_t>(pieces) + 1);
        for (long i = 0; i <= pieces; ++i) {
            const auto start = static_cast<std::size_t>(i) * static_cast<std::size_t>(width);
            result.emplace_back(start < text.size() ? text.substr(start, static_cast<std::size_t>(width))
                                                    : std::string_view{});
        }
        // Dropping the empty last piece of an empty text leaves no array at all.
        if (result.back().empty()) {
            if (result.size() == 1) vb::Raise(9);
            result.pop_back();
        }
        return result;
    });
}

// ---- Arrays ----------------------------------------------------------------------------------------

bool IsBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// The result is the index of the first blank element, counted from 0: {"a", " ", "b"} gives 1. It
// is empty when no element is blank, as with an empty array.
std::optional<long> LatestNonBlankIndex(const StringArray& items) {
    return vb::Reported(kModule, "LatestNonBlankIndex", [&]() -> std::optional<long> {
        const auto blank = std::find_if(items.begin(), items.end(), [](const std::string& s) { return IsBlank(s); });
        if (blank == items.end()) return std::nullopt;
        return static_cast<long>(blank - items.begin());
    });
}

bool BlankRowInArray(const StringArray& items) {
    // Tests has_value and not the number, since a blank at index 0 counts as well.
    return vb::Reported(kModule, "BlankRowInArray", [&] { return LatestNonBlankIndex(items).has_value(); });
}

StringArray ReplaceStringInSplitArray(StringArray& items, std::string_view text) {
    return vb::Reported(kModule, "ReplaceStringInSplitArray", [&] {
        // The last element gets no text: {"a", "b", "c"} with "," becomes {"a,", "b,", "c"}. The
        // caller's array is changed and a copy of it returned. Writing i + 1 < size keeps an empty
        // array from wrapping below zero.
        for (std::size_t i = 0; i + 1 < items.size(); ++i) items[i] += text;
        return items;
    });
}

// Both bounds are inclusive, so a whole array runs from 0 to its size less one.
void QuickSort(StringArray& items, long low, long high) {
    Sort("QuickSort", items, low, high, CompareBinary);
}

// Texts that differ only in case count as equal, and the random pivot leaves their order among
// themselves open.
void QuickInsensitiveSort(StringArray& items, long low, long high) {
    Sort("QuickInsensitiveSort", items, low, high, CompareUpperCased);
}

// Leading spaces are ignored for the comparison only; the elements keep them.
void QuickTrimmedSort(StringArray& items, long low, long high) {
    Sort("QuickTrimmedSort", items, low, high, CompareTrimmed);
}

}  // namespace modGeneral
