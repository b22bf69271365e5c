// The code editor's pretty listing: a line the editor takes in gets the canonical case of the
// language's keywords and built-in names, outside string literals and comments. Nothing else changes
// (no spacing, no identifiers of the user's own).
#pragma once

#include <string>
#include <string_view>

namespace vbide::PrettyListing {

// The line with keywords and built-in names recased. `inComment` carries a comment continued with
// " _" from the line before (in) to the next line (out).
std::string ListLine(std::string_view line, bool& inComment);
inline std::string ListLine(std::string_view line) {
    bool inComment = false;
    return ListLine(line, inComment);
}

// The canonical spelling of a keyword or built-in name, "" when the word is none.
std::string_view CanonicalName(std::string_view word);

}  // namespace vbide::PrettyListing
