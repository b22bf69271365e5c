// The tools of the add-in's upper layers, each subsystem's installer added once when the library is
// loaded, before the IDE creates Connect. One line per subsystem:
//     host::tools::AddInstaller(&builders::RegisterTools);
#include "database/DatabaseTools.h"
#include "documentor/Tools.h"
#include "builders/Tools.h"
#include "generators/Tools.h"
#include "host/ToolEntryPoints.h"
#include "maintenance/MaintenanceTools.h"

namespace {
[[maybe_unused]] const bool installed = [] {
    host::tools::AddInstaller(&maintenance::RegisterTools);
    host::tools::AddInstaller(&documentor::RegisterTools);
    host::tools::AddInstaller(&database::RegisterTools);
    host::tools::AddInstaller(&builders::RegisterTools);
    host::tools::AddInstaller(&generators::RegisterTools);
    return true;
}();
}  // namespace
