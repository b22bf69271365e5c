// The enhanced clipboard: an appending clipboard of the add-in's own, apart from the system clipboard.
// Pieces of code (selected lines, whole procedures) are gathered into one text and pasted at once at
// the caret. The gathered text lives while the add-in is loaded and is never stored.
//
// Two options, section "Options", "1" or "0", "1" when missing (their names in settings/OptionNames.h):
//   kAddBlankLineOnCopy  "Add Blank Line On Copy": an empty line goes before every piece
//   kClearOnPaste        "Clear Clipboard on Paste": the gathered text is emptied after a paste
#pragma once

#include <string>
#include <string_view>

#include "settings/OptionNames.h"

namespace vbide {
class CodeModule;
class VBE;
}

namespace modEnhancedClipboard {

inline constexpr std::string_view kAddBlankLineOnCopy = settings::option::kAddBlankLineOnCopy;
inline constexpr std::string_view kClearOnPaste = settings::option::kClearClipboardOnPaste;

// The gathered text.
const std::string& EnhancedClipboardText();

// Appends the piece (after one line break, or two with Add Blank Line On Copy). Reports its errors and
// then leaves the text as it was.
void EnhancedClipboardCopy(const std::string& text);
void EnhancedClipboardClear();
// Pastes the gathered text at the caret of the module's code pane (nothing when the text is blank; the
// message "You need to open a code window!" without a module). A module the IDE will not change gets
// the read-only warning; the gathered text stays on every failure.
void EnhancedClipboardPaste(vbide::CodeModule* module);

// The four commands of the code window's "Enhanced Clipboard" popup, on the selected component's code.
// A step the IDE refuses is passed over; they show nothing themselves.
void CopySelectedLines(vbide::VBE& vbe);
void CopyProcedureAtCaret(vbide::VBE& vbe);
void PasteIntoSelectedComponent(vbide::VBE& vbe);

}  // namespace modEnhancedClipboard
