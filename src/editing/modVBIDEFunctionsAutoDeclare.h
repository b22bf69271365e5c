// Auto Declare: declares the variable whose name stands at the caret of the active code pane, from its
// naming prefix, at module level (names beginning with "m") or in the current procedure.
#pragma once

#include <string>
#include <string_view>

namespace modVBIDEFunctions {

// Works on CodeVBInstance's active code pane. Nothing happens (and nothing is shown) when the name is
// not a prefixed name, its prefix is not in the prefix table or it is declared already; a module that
// cannot be changed shows the read-only warning.
void Auto_Declare();

// The identifier (letters, digits, underscores) that holds column `column` of the text, or that starts
// right after it.
std::string GetAlphaNumericCharactersFromPosition(std::string_view text, long column);
// The first character of the text is A-Z, a-z, 0-9 or "_"; false for "" (reported).
bool IsAlphaNumericUnderscore(std::string_view character, bool fromAutoDocumentor);
// The 1-based position of the first character A-Z, 0 when there is none.
long FirstCapitalLetter(std::string_view text);

}  // namespace modVBIDEFunctions
