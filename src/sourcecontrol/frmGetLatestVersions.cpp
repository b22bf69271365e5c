#include "sourcecontrol/frmGetLatestVersions.h"

#include <filesystem>

#include "platform/forms/User.h"
#include "platform/os/FileSystem.h"
#include "platform/vb/Error.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "platform/vss/VSSDatabase.h"
#include "shared/WindowSlot.h"
#include "shared/modGeneral.h"
#include "sourcecontrol/clsProject.h"
#include "sourcecontrol/modSourceSafe.h"
#include "shared/WindowPositions.h"

namespace {

constexpr std::string_view kModule = "modGet_Latest_Versions";

const ReportWindowKind kKind{"frmGetLatestVersions", "Get Latest Versions", 6075, 5145, 6165, 5520,
                             modGeneral::PositionOf("Get Latest Versions").id, "GetLatestVersions.html"};

// Whether the person lets the IDE's unsaved copy of `what` go.
bool MayDropChanges(const std::string& what) {
    return forms::MsgBox(what + " has changes that are not saved. Reload it from MS SourceSafe and lose them?",
                         forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2, "Get Latest Versions") == forms::vbYes;
}

// Whether two folders are one on disk; a folder that is not there is no other's.
bool SameFolder(std::string_view a, std::string_view b) {
    try {
        return os::Folder(os::ToNativePath(a)).RealPath() == os::Folder(os::ToNativePath(b)).RealPath();
    } catch (const vb::Error&) {
        return false;
    }
}

// Whether the project's files are got into the project's own folder: the user's working folder for the
// database's project is elsewhere (the IDE has a copy of the project open) or not set. Getting into the
// working folder then would leave the project the IDE has open as it was, so the files go where the
// project is, and the report says so.
bool IntoOwnFolder(vss::VSSDatabase& database, clsProject& project, SourceSafeReportWindow& report) {
    const std::string own = modSourceSafe::FolderPart(project.Project_FileName());
    std::string working;
    try {
        working = database.GetVSSItem(database.CurrentProject(), false)->LocalSpec();
    } catch (const vb::Error& e) {
        if (e.Number != vss::kNoWorkingFolder) throw;
    }
    if (!working.empty() && SameFolder(working, own)) return false;
    report.AppendLine("Getting into the project's folder " + own +
                      (working.empty() ? std::string(", no working folder is set") : ", not the working folder " + working));
    return true;
}

// The report windows left open, like the forms the platform keeps loaded: a registry of the process's
// windows, closed at disconnection (CloseAll); each run makes its own window and keeps nothing here.
modSourceSafeReport::ReportWindows& Reports() {
    static modSourceSafeReport::ReportWindows windows;
    return windows;
}

// The launcher's window: the same one at every launch (a closed one loads again).
using Launcher = modGeneral::WindowSlot<frmGetLatestVersions>;

}  // namespace

frmGetLatestVersions::frmGetLatestVersions() : SourceSafeReportWindow(kKind) {}

void frmGetLatestVersions::Do_Get_Latest_Versions() {
    modSourceSafeReport::RunDefinition def;
    def.kind = &kKind;
    def.toolName = "Get Latest Versions";
    def.scopeKey = modSourceSafe::kGLVScope;
    def.autoCloseKey = modSourceSafe::kGLVAutoClose;
    def.notInstalledText = "MS SourceSafe V6 does not seem to be installed! Get Latest Versions will not be available "
                           "until MS SourceSafe V6 is installed!";
    def.errorObject = kModule;
    def.errorProcedure = "Get_Latest_Versions";
    def.heading = "Getting Latest Versions";
    def.restorePosition = true;
    def.perProject = [this](vss::VSSDatabase& database, SourceSafeReportWindow& report, clsProject& project,
                            const std::string&) { Do_Get(database, *project.Files(), report, project); };
    def.newReportWindow = []() -> SourceSafeReportWindow& { return Reports().Make<frmGetLatestVersions>(); };
    modSourceSafeReport::Run(def, *this);
}

void frmGetLatestVersions::Do_Get(vss::VSSDatabase& database, colFiles& files, SourceSafeReportWindow& report,
                                  clsProject& project) {
    using modSourceSafeReport::LetEventsRun;
    try {
        const std::string ownFolder = IntoOwnFolder(database, project, report) ? modSourceSafe::FolderPart(project.Project_FileName()) : "";
        // The project is reloaded once, after the walk, so no step acts on a project that was removed.
        bool reloadProject = false;
        std::string projectFile;
        for (const auto& [item, name] : modSourceSafeReport::ProjectFiles(database)) {
            const std::string local = ownFolder.empty() ? item->LocalSpec() : ownFolder + name;
            if (modSourceSafe::EndsInVbp(local) && (projectFile.empty() || local == project.Project_FileName())) projectFile = local;
            if (!os::PathExists(local)) {
                LetEventsRun();
                item->Get(local);
                report.AppendLine("Getting - " + name);
                reloadProject = true;
                continue;
            }
            if (!item->IsDifferent(local) || item->IsCheckedOut() != vss::VSSFILE_NOTCHECKEDOUT) continue;
            if (modSourceSafe::EndsInVbp(local)) {
                LetEventsRun();
                item->Get(local);
                report.AppendLine("Getting - " + name);
                report.AppendLine("Reloading Project - " + project.VBProject()->Name());
                reloadProject = true;
                continue;
            }
            std::shared_ptr<clsFile> match;
            for (const auto& file : files)
                if (file->File() == local) {
                    match = file;
                    break;
                }
            if (match && match->VBComponent()->IsDirty() && !MayDropChanges(match->VBComponent()->Name())) {
                report.AppendLine("Not reloaded, unsaved changes kept - " + name);
                continue;
            }
            LetEventsRun();
            item->Get(local);
            if (!match) continue;  // a companion or resource file: fetched without a line
            report.AppendLine("Getting - " + name);
            vb::Quietly([&] { match->VBComponent()->Reload(); });
        }
        if (reloadProject && !projectFile.empty()) {
            auto ideProject = project.VBProject();
            if (ideProject->IsDirty() && !MayDropChanges("The project " + ideProject->Name())) {
                report.AppendLine("Not reloaded, unsaved changes kept - Project " + ideProject->Name());
                return;
            }
            auto projects = ideProject->Collection();
            projects->Remove(ideProject);
            try {
                projects->AddFromFile(projectFile);
            } catch (...) {
                projects->Append(ideProject);  // a file that cannot be opened leaves the IDE's copy open
                throw;
            }
        }
    } catch (...) {
        modSourceSafeReport::ReportProjectError(vb::ToError(std::current_exception()), kModule, "Do_Get");
    }
}

// ---- the launcher's window ----------------------------------------------------------------------------

frmGetLatestVersions* GetLatestVersionsWindow() { return Launcher::Get(); }

const std::vector<std::unique_ptr<SourceSafeReportWindow>>& GetLatestVersionsReports() { return Reports().All(); }

void ShowGetLatestVersions(const std::shared_ptr<vbide::VBE>& vbe) {
    frmGetLatestVersions& window = Launcher::Default();
    window.vbInstance = vbe;
    vb::Quietly([&] { modGeneral::LoadFormPosition(window, kKind.positionId); });
    window.Show(forms::vbModeless);
    window.Do_Get_Latest_Versions();
}

void CloseGetLatestVersions() {
    Reports().CloseAll();
    Launcher::Release();
}
