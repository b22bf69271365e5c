// What the form design tools test of a saved form file before they write menus into it.
#pragma once

#include <string_view>

namespace modVBIDEFunctions {

// True when the form file's description (the text before its first "Attribute VB_Name = ") holds a
// menu item: the text "   Begin VB.Menu", at any depth. A text without the attribute line gives False.
// An unexpected error is reported (".modVBIDEFunctions.DoesFormHaveMenu") and gives False.
bool DoesFormHaveMenu(std::string_view formText);

}  // namespace modVBIDEFunctions
