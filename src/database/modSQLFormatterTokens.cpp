#include "database/modSQLFormatterTokens.h"

namespace modSQLFormatter {
namespace {

bool IsBlankChar(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
// Characters above 127 are the letters of the code page (and a few signs): part of a word, so that
// recasing, which maps them among themselves, never moves a word's bounds.
bool IsWordStart(unsigned char c) { return IsAsciiLetter(c) || c == '_' || c == '@' || c == '#' || c >= 0x80; }
bool IsWordChar(unsigned char c) { return IsWordStart(c) || IsDigit(c) || c == '$'; }
bool IsNumberChar(unsigned char c) { return IsAsciiLetter(c) || IsDigit(c) || c == '_' || c == '.'; }

// The end (one past) of a quoted run opened at `open`, where a doubled `close` stands for one.
std::size_t QuotedEnd(std::string_view text, std::size_t open, char close) {
    std::size_t at = open + 1;
    while (true) {
        const std::size_t found = text.find(close, at);
        if (found == std::string_view::npos) return text.size();
        if (found + 1 < text.size() && text[found + 1] == close) {
            at = found + 2;
            continue;
        }
        return found + 1;
    }
}

// The end (one past) of an escape string E'...' opened at `open` (its quote): a backslash takes the
// character after it, a doubled quote stands for one.
std::size_t EscapeStringEnd(std::string_view text, std::size_t open) {
    for (std::size_t at = open + 1; at < text.size(); ++at) {
        if (text[at] == '\\') {
            ++at;
        } else if (text[at] == '\'') {
            if (at + 1 < text.size() && text[at + 1] == '\'') {
                ++at;
                continue;
            }
            return at + 1;
        }
    }
    return text.size();
}

// The length of the dollar-quote tag ("$$" or "$name$") that starts at `open`, 0 when none starts there.
// A tag's name is a word without "$" that does not start with a digit, so "$1" is a parameter.
std::size_t DollarTagLength(std::string_view text, std::size_t open) {
    std::size_t at = open + 1;
    if (at < text.size() && IsWordStart(static_cast<unsigned char>(text[at])) && text[at] != '@' && text[at] != '#') {
        while (at < text.size() && text[at] != '$' && IsWordChar(static_cast<unsigned char>(text[at])) && text[at] != '@' &&
               text[at] != '#')
            ++at;
    }
    return at < text.size() && text[at] == '$' ? at + 1 - open : 0;
}

}  // namespace

std::vector<Token> Tokenize(std::string_view text) {
    std::vector<Token> tokens;
    const std::size_t n = text.size();
    std::size_t i = 0;
    auto at = [&](std::size_t k) { return k < n ? static_cast<unsigned char>(text[k]) : 0; };
    while (i < n) {
        const unsigned char c = at(i);
        std::size_t end = i + 1;
        TokenKind kind = TokenKind::Punct;
        if (IsBlankChar(c)) {
            kind = TokenKind::Space;
            while (end < n && IsBlankChar(at(end))) ++end;
        } else if (c == '\'' || c == '"') {
            kind = c == '\'' ? TokenKind::Literal : TokenKind::QuotedName;
            end = QuotedEnd(text, i, static_cast<char>(c));
        } else if (const std::size_t tag = c == '$' ? DollarTagLength(text, i) : 0; tag > 0) {
            // $$...$$ or $name$...$name$: everything up to the same tag is the literal's.
            kind = TokenKind::Literal;
            const std::size_t close = text.find(text.substr(i, tag), i + tag);
            end = close == std::string_view::npos ? n : close + tag;
        } else if ((c == 'E' || c == 'e') && at(i + 1) == '\'') {
            kind = TokenKind::Literal;
            end = EscapeStringEnd(text, i + 1);
        } else if (c == '[') {
            kind = TokenKind::QuotedName;
            end = QuotedEnd(text, i, ']');
        } else if (c == '-' && at(i + 1) == '-') {
            kind = TokenKind::Comment;
            end = text.find_first_of("\r\n", i);
            if (end == std::string_view::npos) end = n;
        } else if (c == '/' && at(i + 1) == '*') {
            kind = TokenKind::Comment;
            const std::size_t close = text.find("*/", i + 2);
            end = close == std::string_view::npos ? n : close + 2;
        } else if (IsWordStart(c)) {
            kind = TokenKind::Word;
            while (end < n && IsWordChar(at(end))) ++end;
        } else if (IsDigit(c)) {
            kind = TokenKind::Number;
            while (end < n && IsNumberChar(at(end))) ++end;
        }
        tokens.push_back({kind, i, end - i});
        i = end;
    }
    return tokens;
}

bool IsLineComment(const Token& token, std::string_view text) {
    return token.kind == TokenKind::Comment && token.In(text).starts_with("--");
}

}  // namespace modSQLFormatter
