/*
 * Tells the lines that open or close a block from all others, and checks that openings and
 * closings pair up. Classify looks at one line by itself and keeps no state. Nesting holds the
 * stack of open blocks: lines are given to Take in file order, a false result is explained by
 * Problem, and Unclosed words the case where the text ends too early.
 */
#include "platform/vbide/designer/Grammar.h"

#include "platform/vb/Strings.h"
#include "platform/vbide/code/Text.h"

namespace vbide::designer_Grammar {

namespace {

// The first blank-separated word of s (s without leading blanks) and the text after it.
std::string_view Word(std::string_view s, std::string_view& rest) {
    // `s` is a copy of the view, so a caller may pass one variable as both source and rest, as
    // Classify does.
    std::size_t n = 0;
    while (n < s.size() && !IsBlank(s[n])) ++n;
    rest = TrimLeft(s.substr(n));
    return s.substr(0, n);
}

}  // namespace

Line Classify(std::string_view text) {
    const std::string_view body = Trim(text);
    Line line;
    // The whole trimmed line must match, so "End = 1" is not an End.
    if (code_Text::IEquals(body, "End")) {
        line.kind = Kind::End;
        return line;
    }
    if (code_Text::IEquals(body, "EndProperty")) {
        line.kind = Kind::EndProperty;
        return line;
    }
    std::string_view rest;
    const std::string_view keyword = Word(body, rest);
    // "Begin = 1" would be a property of that name, not a block
    if (!rest.empty() && rest.front() == '=') return line;
    if (code_Text::IEquals(keyword, "Begin")) line.kind = Kind::Begin;
    else if (code_Text::IEquals(keyword, "BeginProperty")) line.kind = Kind::BeginProperty;
    else return line;
    // "Begin VB.CommandButton Command1" gives first "VB.CommandButton" and second "Command1";
    // "BeginProperty Font" leaves second empty.
    line.first = Word(rest, rest);
    line.second = Trim(rest);
    return line;
}

bool IsControlName(std::string_view name) {
    const auto letter = [](char c) { return vb::IsCodePageLetter(c) || static_cast<unsigned char>(c) >= 0x80; };
    if (name.empty() || !letter(name.front())) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        // The second byte is skipped unchecked because it may fall in the ASCII range. If the name
        // ends on the first byte, the loop condition still stops.
        if (static_cast<unsigned char>(c) >= 0x80) ++i;  // a double-byte letter's second byte
        else if (!letter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
    }
    return true;
}

// The first problem sticks: every later call returns false and the message stays.
bool Nesting::Take(const Line& line) {
    if (!problem_.empty()) return false;
    switch (line.kind) {
        case Kind::Begin:
        case Kind::BeginProperty:
            if (line.kind == Kind::Begin && !open_.empty() && open_.back() == Kind::BeginProperty) {
                problem_ = "a Begin inside a BeginProperty group (its EndProperty is missing)";
                return false;
            }
            // Blocks and property groups count together, and the test comes before the push, so
            // the stack never exceeds the limit. That also bounds the recursion of a parser that
            // descends once per open block.
            if (open_.size() >= kMaxNesting) {
                problem_ = "blocks nested deeper than " + std::to_string(kMaxNesting) + " levels";
                return false;
            }
            open_.push_back(line.kind);
            return true;
        case Kind::End:
            // Tested before the pop, so an End cannot close a property group by mistake.
            if (!open_.empty() && open_.back() == Kind::BeginProperty) {
                problem_ = "End inside a BeginProperty group (its EndProperty is missing)";
                return false;
            }
            if (open_.empty()) {
                problem_ = "an End without its Begin";
                return false;
            }
            open_.pop_back();
            return true;
        case Kind::EndProperty:
            if (open_.empty() || open_.back() != Kind::BeginProperty) {
                problem_ = "an EndProperty without its BeginProperty";
                return false;
            }
            open_.pop_back();
            return true;
        case Kind::Other:
            return true;
    }
    return true;
}

std::string Nesting::Unclosed() const {
    if (open_.empty()) return {};
    // The innermost open block decides the wording.
    return open_.back() == Kind::BeginProperty ? "a BeginProperty without EndProperty (the file is cut short)"
                                               : "the Begin block is not closed (the file is cut short)";
}

}  // namespace vbide::designer_Grammar
