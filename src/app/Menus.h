// qorvexplim menus: the command bar controls the add-in creates when it connects.
#pragma once

#include <string>
#include <vector>

namespace app {

// Connects the add-in to the projects and prints every command bar control it created.
int PrintMenus(const std::vector<std::string>& projects);

}  // namespace app
