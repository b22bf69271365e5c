/*
 * Enters three database windows in the host's tool table, each under its tool name with one
 * function that opens it and one that closes it. Only the class generator is handed the launch's
 * VBE; the other two ignore the launch.
 */
#include "database/DatabaseTools.h"

#include <string>

#include "database/frmDBClassGenerator.h"
#include "database/frmDBScripter.h"
#include "database/frmSQLFormatter.h"
#include "host/ToolEntryPoints.h"
#include "host/modConnectLaunchers.h"

namespace database {

void RegisterTools() {
    host::tools::Register(
        std::string(modConnect::tool::SQLFormatter), [](host::tools::Launch&) { ShowSQLFormatter(); },
        [] { CloseSQLFormatter(); });
    host::tools::Register(
        std::string(modConnect::tool::DBScripter), [](host::tools::Launch&) { ShowDBScripter(); },
        [] { CloseDBScripter(); });
    host::tools::Register(
        std::string(modConnect::tool::DBClassGenerator),
        [](host::tools::Launch& launch) { ShowDBClassGenerator(launch.vbe); }, [] { CloseDBClassGenerator(); });
}

}  // namespace database
