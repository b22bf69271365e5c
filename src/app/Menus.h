// qorvexplim menus: the command bar controls the add-in creates when it connects.
#pragma once

#include <string>
#include <vector>

namespace app {

// Connects the add-in to the projects and prints every command bar control it created. With `all`, prints
// instead every Add-Ins menu item and toolbar button the add-in can create, on or off, with the Options
// value that turns it on.
int PrintMenus(const std::vector<std::string>& projects, bool all = false);

}  // namespace app
