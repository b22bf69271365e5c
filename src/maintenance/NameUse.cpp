/*
 * Scans a line once, left to right, for a whole-word use of a name outside strings and comments,
 * and reports what stands on either side of it.
 */
#include "maintenance/NameUse.h"

#include "platform/vbide/code/Text.h"

namespace maintenance {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool EndsAUse(char c) { return IsBlank(c) || c == '(' || c == ',' || c == ')' || c == ':'; }

}  // namespace

std::optional<NameOnLine> FindNameOnLine(std::string_view line, std::string_view name) {
    using vbide::code_Text::IsIdentChar;
    if (name.empty()) return std::nullopt;
    const std::string_view code = vbide::code_Text::StripComment(line);
    bool inString = false;
    for (std::size_t at = 0; at < code.size(); ++at) {
        const char c = code[at];
        // A doubled quote inside a string flips the flag twice, so the string goes on after it.
        if (c == '"') inString = !inString;
        if (inString || c == '"') continue;
        if ((at > 0 && IsIdentChar(code[at - 1])) || code.compare(at, name.size(), name) != 0) continue;
        const std::size_t end = at + name.size();
        if (end < code.size() && IsIdentChar(code[end])) continue;
        NameOnLine found;
        found.column = static_cast<long>(at) + 1;
        // In "x = obj.Save" the name Save starts at index 8, so the column is 9; the dot before it
        // makes it qualified.
        found.qualified = at > 0 && code[at - 1] != '(' && !IsBlank(code[at - 1]);
        found.ends = end == code.size() || EndsAUse(code[end]);
        return found;
    }
    return std::nullopt;
}

}  // namespace maintenance
