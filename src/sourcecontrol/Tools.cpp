/*
 * Ties the source control and backup tools to the host by registering, for each tool identifier, a
 * function that starts it and, for those with a window, one that closes it. The host passes a
 * Launch to the starter, and the tools that work on the IDE take its vbe from there. The class
 * list is separate and only pairs class names with their identifiers.
 */
#include "sourcecontrol/Tools.h"

#include <string>

#include "host/ToolEntryPoints.h"
#include "host/modConnectLaunchers.h"
#include "sourcecontrol/clsFile.h"
#include "sourcecontrol/clsProject.h"
#include "sourcecontrol/colFiles.h"
#include "sourcecontrol/colProjects.h"
#include "sourcecontrol/frmGetLatestVersions.h"
#include "sourcecontrol/frmMSSourceSafeOptions.h"
#include "sourcecontrol/frmMultiCheckIn.h"
#include "sourcecontrol/frmProjectBackupSetup.h"
#include "sourcecontrol/modProjectBackup.h"

namespace sourcecontrol {

void RegisterTools() {
    using host::tools::Launch;
    host::tools::Register(std::string(modConnect::tool::SourceSafeOptions), [](Launch&) { ShowSourceSafeOptions(); },
                          [] { CloseSourceSafeOptions(); });
    host::tools::Register(std::string(modConnect::tool::GetLatestVersions),
                          [](Launch& launch) { ShowGetLatestVersions(launch.vbe); }, [] { CloseGetLatestVersions(); });
    host::tools::Register(std::string(modConnect::tool::MultiCheckIn), [](Launch& launch) { ShowMultiCheckIn(launch.vbe); },
                          [] { CloseMultiCheckIn(); });
    // Runs the backup directly and registers no close function, unlike the four tools around it.
    host::tools::Register(std::string(modConnect::tool::ProjectBackup), [](Launch&) { modProjectBackup::DoZip(); });
    host::tools::Register(std::string(modConnect::tool::ProjectBackupSetup),
                          [](Launch& launch) { ShowProjectBackupSetup(launch.vbe); }, [] { CloseProjectBackupSetup(); });
}

// Each name must stay paired with the ClassId of its own class.
std::vector<com::ClassEntry> PublicClasses() {
    return {{"clsFile", std::string(clsFile::ClassId)},
            {"clsProject", std::string(clsProject::ClassId)},
            {"colFiles", std::string(colFiles::ClassId)},
            {"colProjects", std::string(colProjects::ClassId)}};
}

}  // namespace sourcecontrol
