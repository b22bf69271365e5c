// Upper, lower and proper case of the text selected in a code pane; the same text stays selected.
#pragma once

#include <string>
#include <string_view>

namespace vbide {
class CodePane;
}

namespace modVBIDEFunctions {

// mode: "UCASE", "LCASE" or "PROPER", in any letter case. A bare caret changes nothing.
void MakeSelectionCase(vbide::CodePane& pane, std::string_view mode);

// From text T (lines joined by CR LF): with toEnd, the part from column `column` of line `lineIndex`
// (0 = first) to the end; otherwise the part from column startColumn of line 0 up to, not including,
// column `column` of line `lineIndex`.
std::string ExtractStringFromMultiLineString(std::string_view text, long lineIndex, long column, bool toEnd,
                                             long startColumn);

// Lower case, then every letter that starts a word (after NUL, tab, LF, VT, FF, CR or space) upper.
std::string ProperCase(std::string_view text);

}  // namespace modVBIDEFunctions
