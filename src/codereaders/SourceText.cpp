#include "codereaders/SourceText.h"

#include <algorithm>

#include "platform/vb/Strings.h"
#include "platform/vbide/code/Scan.h"
#include "platform/vbide/code/Text.h"

namespace sourcetext {

namespace {

bool SameWord(std::string_view a, std::string_view b, bool ignoreCase) {
    return vb::StrComp(a, b, ignoreCase ? vb::CompareMethod::Text : vb::CompareMethod::Binary) == 0;
}

// Takes the next word (up to a blank) off the front of `rest` and the blanks after it; answers whether
// at least one blank followed the word.
std::string_view TakeWord(std::string_view& rest, bool& blankAfter) {
    std::size_t end = 0;
    while (end < rest.size() && !IsBlankChar(rest[end])) ++end;
    std::string_view word = rest.substr(0, end);
    blankAfter = end < rest.size();
    rest = SkipBlanks(rest.substr(end));
    return word;
}

}  // namespace

std::string_view SkipBlanks(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlankChar(text[i])) ++i;
    return text.substr(i);
}

bool StartsWithWord(std::string_view text, std::string_view word, bool ignoreCase) {
    return text.size() > word.size() && SameWord(text.substr(0, word.size()), word, ignoreCase) &&
           IsBlankChar(text[word.size()]);
}

ProcedureTitle ParseProcedureTitle(std::string_view text, bool ignoreCase) {
    // Every word a title starts with (Public, Private, Friend, Static, Sub, Function, Property) starts with
    // one of these letters, in either case: most lines of code are passed over at their first character.
    if (text.empty()) return {};
    if (const char lower = static_cast<char>(text[0] | 0x20); lower != 'p' && lower != 'f' && lower != 's') return {};
    ProcedureTitle title;
    std::string_view rest = text;
    bool blank = false;
    std::string_view word = TakeWord(rest, blank);

    for (std::string_view scope : {"Public", "Private", "Friend"}) {
        if (blank && SameWord(word, scope, ignoreCase)) {
            title.scope = std::string(word);
            word = TakeWord(rest, blank);
            break;
        }
    }
    if (blank && SameWord(word, "Static", ignoreCase)) {
        title.isStatic = true;
        word = TakeWord(rest, blank);
    }
    if (!blank) return {};

    TitleKind kind = TitleKind::None;
    if (SameWord(word, "Sub", ignoreCase)) {
        kind = TitleKind::Sub;
    } else if (SameWord(word, "Function", ignoreCase)) {
        kind = TitleKind::Function;
    } else if (SameWord(word, "Property", ignoreCase)) {
        word = TakeWord(rest, blank);
        if (!blank) return {};
        if (SameWord(word, "Get", ignoreCase)) kind = TitleKind::PropertyGet;
        else if (SameWord(word, "Let", ignoreCase)) kind = TitleKind::PropertyLet;
        else if (SameWord(word, "Set", ignoreCase)) kind = TitleKind::PropertySet;
    }
    if (kind == TitleKind::None || rest.empty()) return {};

    std::size_t end = 0;
    while (end < rest.size() && rest[end] != '(' && !IsBlankChar(rest[end])) ++end;
    if (end == 0) return {};
    // The name is followed by its parameter list, a comment or the line's end: `sUB As Long` is a member
    // of a Type block named like a keyword.
    std::string_view after = SkipBlanks(rest.substr(end));
    if (!after.empty() && after[0] != '(' && after[0] != '\'' && !IsContinued(after)) return {};
    title.kind = kind;
    title.name = std::string(rest.substr(0, end));
    return title;
}

std::size_t CommentStart(std::string_view text) {
    // Most lines hold no apostrophe at all, and most that do open their comment with the first one: the
    // quotes before it tell whether it stands inside a string.
    const std::size_t apostrophe = text.find('\'');
    if (apostrophe == std::string_view::npos) return apostrophe;
    bool inString = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(apostrophe), '"') % 2 != 0;
    if (!inString) return apostrophe;
    for (std::size_t i = apostrophe + 1; i < text.size(); ++i) {
        if (text[i] == '"') inString = !inString;  // a doubled quote flips twice and stays inside
        else if (text[i] == '\'' && !inString) return i;
    }
    return std::string_view::npos;
}

bool ContinuesCommentAbove(std::string_view above, std::string_view line) {
    const std::size_t column = CommentStart(above);
    if (column == std::string_view::npos || column == 0) return false;
    const std::size_t first = line.find_first_not_of(" \t");
    return first == column && line[first] == '\'';
}

bool IsContinued(std::string_view text) { return vbide::code_Text::ContinuesOnNextLine(text); }

LineKind KindOf(std::string_view firstLine) { return vbide::code_Text::KindOf(firstLine); }

namespace {
template <class Lines>
std::vector<LogicalLine> LogicalLinesOf(const Lines& lines) {
    std::vector<LogicalLine> out;
    vbide::code_Scan::ForEachLogicalLine(
        static_cast<long>(lines.size()), [&](long i) -> std::string_view { return lines[static_cast<std::size_t>(i)]; },
        [&](long first, long last, LineKind kind) {
            out.push_back({static_cast<std::size_t>(first), static_cast<std::size_t>(last), kind});
        });
    return out;
}
}  // namespace

std::vector<LogicalLine> LogicalLines(const std::vector<std::string>& lines) { return LogicalLinesOf(lines); }
std::vector<LogicalLine> LogicalLines(const std::vector<std::string_view>& lines) { return LogicalLinesOf(lines); }

std::vector<std::string> SplitStatements(std::string_view text) {
    std::vector<std::string> statements;
    for (std::string_view s : vbide::code_Text::SplitStatements(text.substr(0, std::min(text.size(), CommentStart(text)))))
        statements.emplace_back(s);
    return statements;
}

std::vector<std::string> SplitDeclarationList(std::string_view text) {
    std::vector<std::string> pieces(1);
    int depth = 0;
    for (char c : text) {
        if (c == '(') ++depth;
        else if (c == ')' && depth > 0) --depth;
        if (c == ',' && depth == 0) pieces.emplace_back();
        else pieces.back() += c;
    }
    return pieces;
}

}  // namespace sourcetext
