// A unified diff of two texts, line by line, as `diff -u` prints it (three lines of context), that
// `patch -p1` and `git apply` apply to the file to give exactly the second text.
#pragma once

#include <string>
#include <string_view>

namespace app {

// "--- a/<name>" / "+++ b/<name>" and the hunks; "" when the texts are equal. Each line is printed with
// its own end (a CR before the LF stays), a last line without an end is followed by "\ No newline at end
// of file", and a text with a NUL byte gives only "Binary files a/<name> and b/<name> differ".
std::string UnifiedDiff(std::string_view before, std::string_view after, const std::string& name);

}  // namespace app
