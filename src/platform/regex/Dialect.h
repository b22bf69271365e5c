// VBScript's pattern dialect written for PCRE2: a pattern keeps the meaning the dialect gives it,
// not the one PCRE2 gives the same characters.
//
// - An escape of a letter the dialect does not know is that letter: \h \N \R \e \A \z \G \K \Q \g1
//   \p{L} ... match "h", "N", "R", "e", "A", "z", "G", "K", "Q", "g1", "p{L}". \v is the vertical tab
//   alone (PCRE2 reads it as any vertical space). \x and \u take two and four hexadecimal digits and are
//   the letter without them; \b \B \d \D \s \S \w \W \f \n \r \t \cX and the digit escapes keep their
//   meanings.
// - A class ends at its first unescaped "]": "[" inside it is that character, so "[[:digit:]]" is the
//   class of "[", ":", "d", "i", "g", "t" followed by "]", never a POSIX class. A "-" beside a class
//   escape is that character ("[\d-z]" is a digit, "-" or "z"); PCRE2 refuses it as a range.
// - What PCRE2 takes but the dialect refuses is no pattern (see ToEngine).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace regex::dialect {

// The pattern as PCRE2 (8-bit, JavaScript-compatible options) reads it with the dialect's meanings;
// nullopt for a construct the dialect does not have, found outside escapes and classes: a group opened
// with "(?" other than (?: (?= (?! (look-behind, named groups, inline modifiers such as (?i), atomic
// groups, conditionals, comments, recursion), PCRE2's "(*VERB)" forms, and a possessive quantifier (a
// quantifier followed by "+").
std::optional<std::string> ToEngine(std::string_view pattern);

}  // namespace regex::dialect
