#include "platform/vbide/code/Words.h"

#include <algorithm>

#include "platform/vbide/code/Text.h"

namespace vbide::code_Words {

namespace {

// The next word of `text` from `i` on (i moves past it); false when there is none.
bool NextWord(std::string_view text, std::size_t& i, std::string_view& word) {
    while (i < text.size() && !code_Text::IsIdentChar(text[i])) ++i;
    if (i == text.size()) return false;
    const std::size_t from = i;
    while (i < text.size() && code_Text::IsIdentChar(text[i])) ++i;
    word = text.substr(from, i - from);
    return true;
}

// The word of `text` that ends at `i` or before and starts at `floor` or after (i moves to its start);
// false when there is none.
bool PreviousWord(std::string_view text, std::size_t floor, std::size_t& i, std::string_view& word) {
    while (i > floor && !code_Text::IsIdentChar(text[i - 1])) --i;
    if (i == floor) return false;
    const std::size_t to = i;
    while (i > floor && code_Text::IsIdentChar(text[i - 1])) --i;
    word = text.substr(i, to - i);
    return true;
}

}  // namespace

std::vector<Word> ChangedWords(std::string_view old, std::string_view given) {
    // the ends of the words the two have the same from the front
    std::size_t i = 0, j = 0, wasHead = 0, nowHead = 0;
    std::string_view a, b;
    while (NextWord(old, i, a) && NextWord(given, j, b) && a == b) {
        wasHead = i;
        nowHead = j;
    }
    // the starts of those they have the same from the back, down to those
    std::size_t nowTail = given.size();
    i = old.size();
    j = given.size();
    while (PreviousWord(old, wasHead, i, a) && PreviousWord(given, nowHead, j, b) && a == b) nowTail = j;
    std::vector<Word> changed;
    for (std::size_t k = nowHead; NextWord(given, k, b) && k <= nowTail;) changed.push_back({k - b.size(), b.size()});
    return changed;
}

bool SameWords(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    for (;;) {
        while (i < a.size() && !code_Text::IsIdentChar(a[i])) ++i;
        while (j < b.size() && !code_Text::IsIdentChar(b[j])) ++j;
        if (i == a.size() || j == b.size()) return i == a.size() && j == b.size();
        while (i < a.size() && j < b.size() && code_Text::IsIdentChar(a[i]) && a[i] == b[j]) {
            ++i;
            ++j;
        }
        const bool aEnds = i == a.size() || !code_Text::IsIdentChar(a[i]);
        const bool bEnds = j == b.size() || !code_Text::IsIdentChar(b[j]);
        if (!aEnds || !bEnds) return false;
    }
}

bool NumberInFront(std::string_view a, std::string_view b) {
    if (a.size() < b.size()) std::swap(a, b);
    if (!a.ends_with(b)) return false;
    const std::string_view front = a.substr(0, a.size() - b.size());
    for (char c : front)
        if (!(c >= '0' && c <= '9') && c != ' ' && c != '\t') return false;
    return front.empty() || b.empty() || !code_Text::IsIdentChar(front.back()) || !code_Text::IsIdentChar(b.front());
}

bool ChangesNumbersOnly(std::string_view given, const std::vector<Word>& changed) {
    return std::all_of(changed.begin(), changed.end(),
                       [&](const Word& w) { return given[w.at] >= '0' && given[w.at] <= '9'; });
}

std::string ListedWhereChanged(std::string_view given, const std::vector<Word>& changed, std::string listed) {
    if (listed.size() != given.size() || listed == given) return listed;
    std::string out(given);
    for (const Word& w : changed) out.replace(w.at, w.size, listed, w.at, w.size);
    return out;
}

}  // namespace vbide::code_Words
