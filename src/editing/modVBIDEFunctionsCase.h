// Upper, lower and proper case of the text selected in a code pane; the same text stays selected.
#pragma once

#include <string>
#include <string_view>

namespace vb {
class CodePage;
}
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

// The text with its bytes from..to-1 in the case of `mode` ("UCASE", "LCASE", or "PROPER": lower case,
// then every letter that starts a word, after NUL, tab, LF, VT, FF, CR, space or the range's start,
// upper), as the code page has the letters' cases. Only a character of one byte changes: neither byte of
// a character of two, nor a byte that starts none of the code page, is ever folded.
std::string InCase(const vb::CodePage& cp, std::string text, std::size_t from, std::size_t to, std::string_view mode);

}  // namespace modVBIDEFunctions
