// The module-level members of a module's code (procedures, properties, variables, constants, events,
// Declare statements), in declaration order.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/vbide/CodeModule.h"

namespace vbide::code_Members {

// `text(i)` and `hidden(i)` give physical line i (0-based) and the hidden attribute lines after it.
std::vector<std::shared_ptr<Member>> Collect(long count, const std::function<std::string_view(long)>& text,
                                             const std::function<std::string_view(long)>& hidden);

}  // namespace vbide::code_Members
