// The tools of the add-in's upper layers, each subsystem's installer added once when the library is
// loaded, before the IDE creates Connect. One line per subsystem:
//     host::tools::AddInstaller(&builders::RegisterTools);
#include "builders/Tools.h"
#include "database/DatabaseTools.h"
#include "documentor/DocumentationRecords.h"
#include "documentor/Tools.h"
#include "editoraids/Tools.h"
#include "formtools/Tools.h"
#include "generators/Tools.h"
#include "host/AddInServer.h"
#include "host/ToolEntryPoints.h"
#include "maintenance/MaintenanceTools.h"
#include "search/modSearch.h"
#include "sourcecontrol/Tools.h"
#include "standards/Tools.h"

namespace {
[[maybe_unused]] const bool installed = [] {
    host::tools::AddInstaller(&maintenance::RegisterTools);
    host::tools::AddInstaller(&documentor::RegisterTools);
    host::tools::AddInstaller(&database::RegisterTools);
    host::tools::AddInstaller(&builders::RegisterTools);
    host::tools::AddInstaller(&generators::RegisterTools);
    host::tools::AddInstaller(&modSearch::RegisterSearch);
    host::tools::AddInstaller(&standards::RegisterTools);
    host::tools::AddInstaller(&formtools::RegisterTools);
    host::tools::AddInstaller(&editoraids::RegisterTools);
    host::tools::AddInstaller(&sourcecontrol::RegisterTools);
    AddInServer::AddPublicClasses(sourcecontrol::PublicClasses());
    AddInServer::AddPublicClasses(documentor::PublicClasses());
    return true;
}();
}  // namespace
