// The code editor's pretty listing: a line the editor takes in gets the canonical case of the
// language's keywords and built-in names, outside string literals and comments. Nothing else changes
// (no spacing, no identifiers of the user's own, no built-in name the code declares for itself).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vbide::PrettyListing {

// The spelling of a name the module or its project declares (the word given in any case), "" for a
// name none declares.
using DeclaredSpelling = std::function<std::string(std::string_view word)>;

// The line with keywords and built-in names recased. `inComment` carries a comment continued with
// " _" from the line before (in) to the next line (out). A built-in name that the code declares for
// itself (a variable `str`, a parameter `step`) keeps the spelling of its declaration, as the editor keeps
// it; a reserved word always takes its own case, except where it names a member (`sUB As Long`).
std::string ListLine(std::string_view line, bool& inComment, const DeclaredSpelling& declared = {});
inline std::string ListLine(std::string_view line) {
    bool inComment = false;
    return ListLine(line, inComment);
}

// Whether a comment goes on from the line into the next, `inComment` telling whether one came into it:
// the comment state of ListLine without the listing.
bool CommentGoesOn(std::string_view line, bool inComment);

// The word is a built-in name that takes the spelling of a declaration of the module or its project:
// ListLine asks `declared` for these words only.
bool TakesDeclaredSpelling(std::string_view word);

// The word is one of the language's reserved words (Sub, Type, As, ...), which no declaration recases.
bool IsReservedWord(std::string_view word);

// The canonical spelling of a keyword or built-in name, "" when the word is none.
std::string_view CanonicalName(std::string_view word);

}  // namespace vbide::PrettyListing
