// A unified diff of two texts, line by line, as `diff -u` prints it (three lines of context), that
// `patch -p1` and `git apply` apply to the file to give exactly the second text.
#pragma once

#include <string>
#include <string_view>

namespace qorvexplim {

// "--- a/<name>" / "+++ b/<name>" and the hunks; "" when the texts are equal. Each line is printed with
// its own end (a CR before the LF stays), and a last line without an end is followed by "\ No newline at
// end of file". A binary file (LooksBinary) gives a git binary patch (BinaryPatch.h): `git apply` applies
// it, patch(1) cannot; one of a file that did not exist before (created) is a new file's patch.
std::string UnifiedDiff(std::string_view before, std::string_view after, const std::string& name,
                        bool created = false);

// A file with a NUL byte is not text.
bool LooksBinary(std::string_view text);

}  // namespace qorvexplim
