// The add-in as an in-process server: what it registers (its type library, its public classes and the
// IDE's add-in entry) and the class factory that creates Connect. The C entry points of the shared
// library (addin/DllEntryPoints.cpp) call these; tests that link the add-in statically call them directly.
#pragma once

#include <string>
#include <vector>

#include "platform/com/Registration.h"

namespace AddInServer {

inline constexpr const char* kConnectClsid = "{BA647067-2F83-494A-BDE8-4FB5D6F83CFC}";
inline constexpr const char* kLibId = "{73753A80-ABF5-4176-99D1-385A192FC938}";

// Public classes of the upper layers, added to the registration by the add-in library when it loads.
void AddPublicClasses(std::vector<com::ClassEntry> classes);

// The registration data for the library file at `path`.
com::ServerEntry Registration(const std::string& path);
// The factory of Connect objects.
com::ClassFactory& ConnectFactory();

}  // namespace AddInServer
