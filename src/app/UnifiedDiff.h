// A unified diff of two texts, line by line, as `diff -u` prints it (three lines of context).
#pragma once

#include <string>
#include <string_view>

namespace app {

// "--- a/<name>" / "+++ b/<name>" and the hunks; "" when the texts are equal. Line ends (CR LF, LF) are
// kept out of the comparison's output: each line is printed without its end.
std::string UnifiedDiff(std::string_view before, std::string_view after, const std::string& name);

}  // namespace app
