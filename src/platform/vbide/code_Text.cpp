/*
 * Character and word tools for lines of VB source: comparing without case, cutting words, and
 * telling code from comments. IsIdentStart and IsIdentChar settle what a word is, and FirstWord,
 * TakeWord and StripComment build on them, so a change there moves word borders in all three.
 * Blank means space or tab; a line break is not trimmed. Functions that return views copy nothing,
 * so the caller's text has to outlive the result.
 */
#include "platform/vbide/code_Text.h"

#include "platform/vb/Strings.h"

namespace vbide::code_Text {

char Fold(char c) { return vb::LCaseChar(c); }

bool IEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && Fold(a[i]) != Fold(b[i])) return false;
    return true;
}

bool IStartsWith(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && IEquals(s.substr(0, prefix.size()), prefix);
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = Fold(c);
    return out;
}

bool IsIdentStart(char c) {
    // `char` may be signed; without the cast, letters from 0x80 up could compare as negative
    // numbers and fail.
    auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')) return true;
    // Windows-1252 letters: Š Œ Ž š œ ž Ÿ ª µ º and À..ÿ without × ÷.
    switch (u) {
        case 0x8A: case 0x8C: case 0x8E: case 0x9A: case 0x9C: case 0x9E: case 0x9F:
        case 0xAA: case 0xB5: case 0xBA:
            return true;
        default:
            return u >= 0xC0 && u != 0xD7 && u != 0xF7;
    }
}

bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9') || c == '_'; }

static bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimLeft(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && IsBlank(s[i])) ++i;
    return s.substr(i);
}

std::string_view TrimRight(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && IsBlank(s[n - 1])) --n;
    return s.substr(0, n);
}

std::string_view Trim(std::string_view s) { return TrimRight(TrimLeft(s)); }

std::string_view FirstWord(std::string_view s) {
    s = TrimLeft(s);
    std::size_t n = 0;
    if (s.empty() || !IsIdentStart(s[0])) return {};
    while (n < s.size() && IsIdentChar(s[n])) ++n;
    return s.substr(0, n);
}

// "Public  Foo As Long" returns "Public" and leaves "Foo As Long". When no word is in front,
// `rest` loses just its leading blanks, so a loop has to stop on an empty word.
std::string_view TakeWord(std::string_view& rest) {
    rest = TrimLeft(rest);
    std::string_view w = FirstWord(rest);
    rest = TrimLeft(rest.substr(w.size()));
    return w;
}

bool ContinuesOnNextLine(std::string_view line) {
    line = TrimRight(line);
    if (line.empty() || line.back() != '_') return false;
    // "x = 1 _" continues, but in "foo_" the underscore is part of the name.
    return line.size() == 1 || IsBlank(line[line.size() - 2]);
}

LineKind KindOf(std::string_view line) {
    std::string_view t = TrimLeft(line);
    if (t.empty()) return LineKind::Blank;
    if (t[0] == '\'') return LineKind::Comment;
    if (t[0] == '#') return LineKind::Directive;
    // The whole first word is compared, so "Remove x" is code.
    if (IEquals(FirstWord(t), "Rem")) return LineKind::Comment;
    return LineKind::Code;
}

std::string_view StripComment(std::string_view line) {
    bool inString = false;
    // Rem opens a comment just where a statement can begin: `x = 1: Rem note` is cut before Rem.
    bool statementStart = true;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (inString) {
            if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
            statementStart = false;
        } else if (c == '\'') {
            return line.substr(0, i);
        } else if (c == ':') {
            statementStart = true;
        } else if (IsBlank(c)) {
            continue;
        } else if (IsIdentStart(c)) {
            std::size_t j = i;
            while (j < line.size() && IsIdentChar(line[j])) ++j;
            if (statementStart && IEquals(line.substr(i, j - i), "Rem") &&
                (j == line.size() || IsBlank(line[j])))
                return line.substr(0, i);
            statementStart = false;
            // Jumps over the word, so that a "Rem" inside a longer name is not tested.
            i = j - 1;
        } else {
            statementStart = false;
        }
    }
    return line;
}

std::vector<std::string_view> SplitStatements(std::string_view code) {
    std::vector<std::string_view> out;
    bool inString = false;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (code[i] == '"') inString = !inString;
        // A ":=" names an argument and does not split: `Foo x:=1: Bar` gives "Foo x:=1" and "
        // Bar". Comments are not recognised, so a colon in one would split too.
        if (code[i] != ':' || inString || (i + 1 < code.size() && code[i + 1] == '=')) continue;
        out.push_back(code.substr(begin, i - begin));
        begin = i + 1;
    }
    out.push_back(code.substr(begin));
    return out;
}

}  // namespace vbide::code_Text
