// The catalogue of the suite's tools and commands: the fixed table of entries that can appear in the
// Add-Ins menu and on the toolbar, and the context-menu entries of the code window and form designer.
// Every visibility flag, order entry, hot key and context switch is stored under a value name built from
// an entry's code, so each code and suffix is part of the stored format.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/OptionNames.h"

namespace AddinCatalogue {

// Value-name suffixes (section Options; settings/OptionNames.h spells them) and the reserved separator
// code of the order sections.
using settings::option::kCodeMenuSuffix;
using settings::option::kControlMenuSuffix;
using settings::option::kMenuSuffix;
using settings::option::kToolbarSuffix;
inline constexpr std::string_view kSeparatorCode = "fdsfdfdsfwert";

// A menu and toolbar entry. menuPosition 0: the entry has no menu item. hotKeyAssignable: the hot-key
// setup lists it.
struct Entry {
    std::string_view code;
    std::string_view displayName;
    int menuPosition;
    int toolbarPosition;
    bool restoreMenu;     // code + kMenuSuffix written by "Restore to defaults"
    bool restoreToolbar;  // code + kToolbarSuffix written by "Restore to defaults"
    bool hotKeyAssignable;
};

// A context-menu entry: code + suffix is its flag; hasMasterSwitch: the code alone is its master switch.
struct ContextEntry {
    std::string_view code;
    std::string_view suffix;  // kCodeMenuSuffix or kControlMenuSuffix
    std::string_view pageName;
    bool hasMasterSwitch;
};

// The 55 menu and toolbar entries in catalogue order (the default toolbar order).
std::span<const Entry> Entries();
// The nine context-menu entries.
std::span<const ContextEntry> ContextEntries();
// The menu and toolbar entry of a code (a settings::code constant; exact), or null.
const Entry* Find(std::string_view code);

// The default order section of the bar: ("1", code + suffix), ("2", ...), ...; barKind "Menu" gives the
// menu's 54 entries, any other text the toolbar's 55.
std::vector<std::pair<std::string, std::string>> DefaultOrder(std::string_view barKind);

// Writes the "Restore to defaults" visibility flags of every menu and toolbar entry (109 values of
// section Options) in one transaction; context flags, master switches and order sections stay. Raises
// to the caller.
void WriteDefaultVisibility();

}  // namespace AddinCatalogue
