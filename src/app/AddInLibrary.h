// The add-in library: registered in the store as its installer would, then found through the registry and
// its library's class factory.
#pragma once

#include <string>

#include "platform/com/Registration.h"

namespace app {

// The add-in loaded through the registry and its library's class factory.
struct LoadedAddIn {
    std::string progId, clsid, library;
    com::AddInObject object;
};

// Finds the add-in in the current store (registering the build tree's library first when it has no entry)
// and creates an add-in object through DllGetClassObject. Throws std::runtime_error saying what is missing.
LoadedAddIn LoadAddIn(bool quiet);
// Registers or unregisters the build tree's add-in library in the current store; the exit status.
int RegisterAddIn(bool unregister);

}  // namespace app
