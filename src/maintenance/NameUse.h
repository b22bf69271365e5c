// What counts as a use of a procedure's name on a line of code, for the callers search, the unused-
// procedure report and any index over them: the one rule every reader of calls applies.
#pragma once

#include <optional>
#include <string_view>

namespace maintenance {

// The first occurrence of a name in a line's code as a whole word (case-sensitive, as the code window's
// Find with whole word and match case finds it), passing over string literals and stopping at the
// comment: the text of a string or a comment names no procedure.
struct NameOnLine {
    long column = 0;         // 1-based
    bool qualified = false;  // the character before it is neither "(" nor a blank: a member access
                             // ("obj.Name", "Module.Name") or no call at all
    bool ends = false;       // what follows it ends a use: the line's end, a blank, "(" (its arguments),
                             // "," or ")" (an argument itself: AddressOf Name, a function's value) or ":"
                             // (the next statement)
};
std::optional<NameOnLine> FindNameOnLine(std::string_view line, std::string_view name);

}  // namespace maintenance
