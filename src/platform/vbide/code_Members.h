// The module-level members of a module's code (procedures, properties, variables, constants, events,
// Declare statements), in declaration order.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vbide/CodeModule.h"

namespace vbide::code_Members {

// `text(i)` and `hidden(i)` give physical line i (0-based) and the hidden attribute lines after it.
std::vector<std::shared_ptr<Member>> Collect(long count, const std::function<std::string_view(long)>& text,
                                             const std::function<std::string_view(long)>& hidden);

// The names (lower case) of the module-level members a logical line declares: a procedure or
// property title, variables, constants, an event, a Declare; none for other lines.
std::vector<std::string> DeclaredNames(std::string_view line);

}  // namespace vbide::code_Members
