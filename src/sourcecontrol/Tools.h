// The source control and backup tools' entries in the host's tool table, and their public classes.
#pragma once

#include <vector>

#include "platform/com/Registration.h"

namespace sourcecontrol {

// Registers the source control and backup tools with the host's tool table.
void RegisterTools();

// The public classes of the project lists, as the add-in's registration lists them.
std::vector<com::ClassEntry> PublicClasses();

}  // namespace sourcecontrol
