#include "platform/vbide/code/Scan.h"

namespace vbide::code_Scan {

using code_Text::IEquals;
using code_Text::TakeWord;

namespace {
bool StartsTitleWord(char c) {
    const char lower = static_cast<char>(c | 0x20);  // the ASCII letters only: no other byte folds to these
    return lower == 'p' || lower == 'f' || lower == 's';
}

// What follows a title's name: a type character at most, then its parameter list, a comment or nothing.
bool NameEndsTitle(std::string_view after) {
    if (!after.empty() && std::string_view("%&!#@$").find(after[0]) != std::string_view::npos) after.remove_prefix(1);
    after = code_Text::TrimLeft(after);
    return after.empty() || after[0] == '(' || after[0] == '\'' || code_Text::ContinuesOnNextLine(after);
}
}  // namespace

bool ParseTitle(std::string_view text, Title& title, const vb::CodePage& cp) {
    title = Title{};
    // Every word a title can start with (Public, Private, Friend, Static, Sub, Function, Property) starts
    // with one of these letters: the procedure table asks of every line of code, and most start otherwise.
    if (const std::string_view t = code_Text::TrimLeft(text); t.empty() || !StartsTitleWord(t[0])) return false;
    std::string_view rest = text;
    std::string_view w = TakeWord(rest);
    if (IEquals(w, "Public")) {
        title.scope = vbext_Public;
        w = TakeWord(rest);
    } else if (IEquals(w, "Private")) {
        title.scope = vbext_Private;
        w = TakeWord(rest);
    } else if (IEquals(w, "Friend")) {
        title.scope = vbext_Friend;
        w = TakeWord(rest);
    }
    if (IEquals(w, "Static")) {
        title.isStatic = true;
        w = TakeWord(rest);
    }
    if (IEquals(w, "Sub") || IEquals(w, "Function")) {
        title.kind = vbext_pk_Proc;
    } else if (IEquals(w, "Property")) {
        std::string_view k = TakeWord(rest);
        if (IEquals(k, "Get")) title.kind = vbext_pk_Get;
        else if (IEquals(k, "Let")) title.kind = vbext_pk_Let;
        else if (IEquals(k, "Set")) title.kind = vbext_pk_Set;
        else return false;
        title.isProperty = true;
    } else {
        return false;
    }
    title.name = code_Text::FirstName(rest, cp);
    if (title.name.empty()) return false;
    return NameEndsTitle(rest.substr(title.name.size()));
}

std::string_view BlockOpening(std::string_view text) {
    std::string_view rest = text;
    std::string_view w = TakeWord(rest);
    if (IEquals(w, "Public") || IEquals(w, "Private") || IEquals(w, "Global")) w = TakeWord(rest);
    std::string_view opening = IEquals(w, "Type") ? "Type" : IEquals(w, "Enum") ? "Enum" : "";
    if (opening.empty()) return {};
    std::string_view name = code_Text::FirstWord(rest);
    if (name.empty()) return {};
    // the name ends the line: `Type As Integer` is a member named Type
    std::string_view after = code_Text::TrimLeft(rest.substr(name.size()));
    return after.empty() || after[0] == '\'' ? opening : std::string_view{};
}

bool ClosesBlock(std::string_view text, std::string_view opening) {
    std::string_view rest = text;
    return IEquals(TakeWord(rest), "End") && IEquals(TakeWord(rest), opening);
}

bool IsProcEnd(std::string_view text) {
    std::string_view rest = code_Text::TrimLeft(text);
    // "End" comes first, or after a line number or a label: a line that starts with another word and no
    // ":" after it (most lines of a module) is told at once.
    if (rest.empty()) return false;
    if (code_Text::Fold(rest[0]) != 'e' && !(rest[0] >= '0' && rest[0] <= '9')) {
        const std::string_view label = code_Text::FirstWord(rest);
        if (label.empty() || label.size() >= rest.size() || rest[label.size()] != ':') return false;
    }
    // a line number or a label in front
    std::size_t n = 0;
    while (n < rest.size() && rest[n] >= '0' && rest[n] <= '9') ++n;
    if (n > 0) {
        rest = rest.substr(n);
        if (!rest.empty() && rest[0] == ':') rest = rest.substr(1);
    } else {
        std::string_view label = code_Text::FirstWord(rest);
        if (!label.empty() && label.size() < rest.size() && rest[label.size()] == ':' &&
            !IEquals(label, "End"))
            rest = rest.substr(label.size() + 1);
        else if (label.size() != 3)
            return false;  // the word read next is this one, and it must be "End"
    }
    std::string_view w = TakeWord(rest);
    if (!IEquals(w, "End")) return false;
    std::string_view k = TakeWord(rest);
    if (!(IEquals(k, "Sub") || IEquals(k, "Function") || IEquals(k, "Property"))) return false;
    rest = code_Text::TrimLeft(rest);
    return rest.empty() || rest[0] == '\'' || rest[0] == ':';
}

void ForEachLogicalLine(long count, const std::function<std::string_view(long)>& line,
                        const std::function<void(long, long, code_Text::LineKind)>& f) {
    long i = 0;
    while (i < count) {
        long first = i;
        std::string_view text = line(i);
        code_Text::LineKind kind = code_Text::KindOf(text);
        while (i + 1 < count && code_Text::GoesOnTo(text, line(i + 1))) text = line(++i);
        f(first, i, kind);
        ++i;
    }
}

}  // namespace vbide::code_Scan
