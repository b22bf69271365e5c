// qorvexplim menus: the command bar controls the add-in creates when it connects, and the Add-Ins items and
// toolbar buttons it can create, on or off.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "steps/Output.h"
#include "platform/vbide/CommandBars.h"
#include "platform/vbide/VBE.h"

namespace qorvexplim {

struct Options;

// Connects the add-in to the projects and prints every command bar control it created. With `all`, prints
// instead every Add-Ins menu item and toolbar button the add-in can create, on or off, with the Options
// value that turns it on. Prints through `printer`.
int PrintMenus(const Options& options, const steps::Printer& printer, bool all = false);

// Every control of every command bar, and of the popups below them.
using ControlSet = std::set<const vbide::CommandBarControl*>;
ControlSet AllControls(const vbide::VBE& vbe);

// An Add-Ins menu item, toolbar button or item of the code window's popup, of the add-in's list.
struct AddInItem {
    std::string bar;      // "Menu Bar", the toolbar its buttons are on, or "Code Window"
    std::string path;     // a menu item's caption path below the bar ("&Add-Ins/Project Stats"); "" for a button
    std::string tooltip;  // a button's tooltip; "" for a menu item
    std::string setting;  // the Options value that turns it on
    bool on;              // the connection created it
};

// Every item of the add-in's list, once it has connected; `ide` holds the IDE's own controls, noted
// before the connection.
std::vector<AddInItem> AddInItems(const vbide::VBE& vbe, const ControlSet& ide);

// The item of the list that is off and that the caption path of a click names ("Add-Ins/Project Stats",
// "Menu Bar|Add-Ins|Project Stats", "Standard/Project Stats" for a button by its tooltip).
std::optional<AddInItem> OffItemAt(const vbide::VBE& vbe, const ControlSet& ide, const std::vector<std::string>& path);

// Every caption path a click takes, as the completion offers them: each control that is not a menu, and
// each item of the list that is off, by its bar and captions without ampersands (a menu of the menu bar
// without the bar, a button without a caption by its tooltip).
std::vector<std::string> ClickPaths(const vbide::VBE& vbe, const ControlSet& ide);

}  // namespace qorvexplim
