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
