// The SQL formatter's reading of a statement: blanks, words, numbers, quoted literals, quoted and
// bracketed names, comments and single punctuation characters.
//
// One tokenizer serves the recasing (which touches words outside literals, names and comments only) and
// every check that the generated code still spells the statement. It never fails: an unterminated
// literal, name or block comment runs to the end of the text.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace modSQLFormatter {

enum class TokenKind {
    Space,       // blanks, tabs, carriage returns and line feeds
    Word,        // a letter, "_", "@", "#" or a character above 127, then those, digits and "$"
    Number,      // a digit, then digits, letters, "_" and "."
    Literal,     // 'text' (a doubled quote standing for one), E'text' (a backslash escaping the character
                 // after it), $$text$$ and $tag$text$tag$
    QuotedName,  // "name" or [name], doubled closing characters standing for one
    Comment,     // -- to the end of its line, or /* ... */
    Punct,       // any other single character
};

struct Token {
    TokenKind kind;
    std::size_t begin;
    std::size_t length;
    std::string_view In(std::string_view text) const { return text.substr(begin, length); }
};

std::vector<Token> Tokenize(std::string_view text);

// A line comment ("-- ..."), which ends where its line ends.
bool IsLineComment(const Token& token, std::string_view text);

}  // namespace modSQLFormatter
