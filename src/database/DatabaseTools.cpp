#include "database/DatabaseTools.h"

#include <string>

#include "database/frmSQLFormatter.h"
#include "host/ToolEntryPoints.h"
#include "host/modConnectLaunchers.h"

namespace database {

void RegisterTools() {
    host::tools::Register(
        std::string(modConnect::tool::SQLFormatter), [](host::tools::Launch&) { ShowSQLFormatter(); },
        [] { CloseSQLFormatter(); });
}

}  // namespace database
