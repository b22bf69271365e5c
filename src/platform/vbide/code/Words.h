// The words a rewrite of a line changes, for the code model's edits: a rewrite that changes no word, or
// numbers only, keeps the bytes it was given; elsewhere the listing spells only the words it changed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vbide::code_Words {

// A word of a line: where it starts and its size.
struct Word {
    std::size_t at, size;
};

// The words of the replacement that it changed in the line it replaces: an indent, a line number, a
// comment mark or the blanks before a comment put in or taken away change none. The words are compared
// as runs of identifier characters, the same ones from either end.
std::vector<Word> ChangedWords(std::string_view old, std::string_view given);

// The two have the same words in the same order (ChangedWords finds none): the rewrite changed blanks or
// marks only. One walk over both, as an indenting pass asks it of every line it changes.
bool SameWords(std::string_view a, std::string_view b);

// One of the two is the other with digits and blanks put in front (a line number put in or taken
// away), the number not run together with a word of the other: ChangedWords finds numbers only, so
// the rewrite keeps its bytes without the walk from both ends.
bool NumberInFront(std::string_view a, std::string_view b);

// Listing spells no word that starts with a digit: a rewrite that changes numbers only (a line number put
// in, taken away or changed) keeps its bytes as well.
bool ChangesNumbersOnly(std::string_view given, const std::vector<Word>& changed);

// The listed text where the replacement changed the line (`changed`), the replacement as given
// elsewhere (the listing keeps every word's size).
std::string ListedWhereChanged(std::string_view given, const std::vector<Word>& changed, std::string listed);

}  // namespace vbide::code_Words
