/*
 * Checks a project's files back in to SourceSafe and reports on each one it handles.
 * HandleMultiCheckIns describes the run in a RunDefinition and hands it to the shared runner,
 * which calls back into PerformMultiCheckin with one project at a time. That method picks the
 * files held by the run's user, and CheckInOne saves, checks in and then checks out again or marks
 * each of them. The launcher's window lives in a WindowSlot, while further report windows belong
 * to the registry behind Reports().
 */
#include "sourcecontrol/frmMultiCheckIn.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "platform/vss/VSSDatabase.h"
#include "settings/Options.h"
#include "shared/WindowSlot.h"
#include "shared/modGeneral.h"
#include "sourcecontrol/clsProject.h"
#include "sourcecontrol/modSourceSafe.h"
#include "shared/WindowPositions.h"

namespace {

// The run definition keeps a pointer to this object, so it has to outlive every run; namespace
// scope gives it that.
const ReportWindowKind kKind{"frmMultiCheckIn", "Multi Check In", 6390, 5130, 6840, 5505,
                             modGeneral::PositionOf("Multi Check in").id, "MultiCheckIn.Html"};

// The report windows left open, like the forms the platform keeps loaded: a registry of the process's
// windows, closed at disconnection (CloseAll); each run makes its own window and keeps nothing here.
modSourceSafeReport::ReportWindows& Reports() {
    static modSourceSafeReport::ReportWindows windows;
    return windows;
}

// The launcher's window: the same one at every launch (a closed one loads again).
using Launcher = modGeneral::WindowSlot<frmMultiCheckIn>;

}  // namespace

namespace modVBIDEFunctions {

bool Save_VBComponent(vbide::VBComponent& component) {
    return vb::Reported("modVBIDEFunctions", "Save_VBComponent", [&] {
        // An unchanged component counts as saved without a write, so its check-in goes ahead.
        if (!component.IsDirty()) return true;
        // The main file: the IDE writes a form's binary companion with it.
        return component.SaveAs(component.FileNames(1));
    }, false);
}

}  // namespace modVBIDEFunctions

frmMultiCheckIn::frmMultiCheckIn() : SourceSafeReportWindow(kKind) {}

void frmMultiCheckIn::HandleMultiCheckIns() {
    modSourceSafeReport::RunDefinition def;
    def.kind = &kKind;
    def.toolName = "Multi Check In";
    def.scopeKey = modSourceSafe::kMCIScope;
    def.autoCloseKey = modSourceSafe::kMCIAutoClose;
    def.notInstalledText = "MS SourceSafe V6 does not seem to be installed! Multi Check In will not be available until "
                           "MS SourceSafe V6 is installed!";
    def.errorObject = Name();
    def.errorProcedure = "HandleMultiCheckins";
    def.heading = "Checking in all checked out files";
    // ShowMultiCheckIn has already restored the position before it starts the run.
    def.restorePosition = false;
    def.perProject = [this](vss::VSSDatabase& database, SourceSafeReportWindow& report, clsProject& project,
                            const std::string& runUser) {
        PerformMultiCheckin(database, report, *project.Files(), *project.VBProject(), runUser);
    };
    def.newReportWindow = []() -> SourceSafeReportWindow& { return Reports().Make<frmMultiCheckIn>(); };
    modSourceSafeReport::Run(def, *this);
}

void frmMultiCheckIn::PerformMultiCheckin(vss::VSSDatabase& database, SourceSafeReportWindow& report, colFiles& files,
                                          vbide::VBProject& project, const std::string& runUser) {
    using modSourceSafeReport::LetEventsRun;
    try {
        // Read once per project, so one setting governs all of its files; without a stored option
        // the answer is False.
        const bool update = vb::CBool(settings::OptionText(modSourceSafe::kMCIUpdate, "0"));
        for (const auto& [item, name] : modSourceSafeReport::ProjectFiles(database)) {
            const long state = item->IsCheckedOut();
            // Files that are not checked out are passed over without a line in the report.
            if (state != vss::VSSFILE_CHECKEDOUT && state != vss::VSSFILE_CHECKEDOUT_ME) continue;
            // The state alone does not settle whose file it is, so the holder's name is compared
            // with the run's user, ignoring case: "Anna" and "ANNA" are the same user.
            if (const std::string holder = item->Checkouts().Item(1).Username(); vb::UCase(holder) != vb::UCase(runUser)) {
                report.AppendLine("Not checked in, checked out to " + holder + " - " + name);
                LetEventsRun();
                continue;
            }
            CheckInOne(*item, name, report, files, project, update);
        }
    } catch (...) {
        // The try encloses the whole loop: an error at one file is reported and ends the work on
        // this project's remaining files.
        modSourceSafeReport::ReportProjectError(vb::ToError(std::current_exception()), Name(), "PerformMultiCheckin");
    }
}

void frmMultiCheckIn::CheckInOne(vss::VSSItem& item, const std::string& name, SourceSafeReportWindow& report,
                                 colFiles& files, vbide::VBProject& project, bool update) {
    using modSourceSafeReport::LetEventsRun;
    const std::string local = item.LocalSpec();
    std::shared_ptr<vbide::VBComponent> component;
    bool saved = true;
    // The project file is not looked up among the components; it is saved through the project
    // itself. For any other file the path must equal File() exactly. Without a match `component`
    // stays null and `saved` stays true, so the file is checked in as it lies on disk and no icon
    // is changed.
    if (!modSourceSafe::EndsInVbp(local)) {
        for (const auto& file : files)
            if (file->File() == local) {
                component = file->VBComponent();
                break;
            }
        if (component) saved = modVBIDEFunctions::Save_VBComponent(*component);
    } else if (project.IsDirty()) {
        project.SaveAs(project.FileName());
    }
    // This test must stay ahead of Checkin, or SourceSafe would receive a disk copy that lacks the
    // IDE's latest changes.
    if (!saved) {
        report.AppendLine("Not checked in, not saved - " + name);
        LetEventsRun();
        return;
    }
    item.Checkin("", "", 0);
    // A file that is checked out again keeps its icon; only one left checked in gets state 1.
    if (update) {
        item.Checkout("", "", 0);
    } else if (component) {
        component->SetIconState(1);
    } else if (modSourceSafe::EndsInVbp(local)) {
        project.SetIconState(1);
    }
    report.AppendLine((update ? "Updated - " : "Checked in - ") + name);
    LetEventsRun();
}

// ---- the launcher's window ----------------------------------------------------------------------------

frmMultiCheckIn* MultiCheckInWindow() { return Launcher::Get(); }

const std::vector<std::unique_ptr<SourceSafeReportWindow>>& MultiCheckInReports() { return Reports().All(); }

void ShowMultiCheckIn(const std::shared_ptr<vbide::VBE>& vbe) {
    frmMultiCheckIn& window = Launcher::Default();
    window.vbInstance = vbe;
    vb::Quietly([&] { modGeneral::LoadFormPosition(window, kKind.positionId); });
    // Modeless, so Show returns at once and the run can write into a window that is already
    // visible.
    window.Show(forms::vbModeless);
    window.HandleMultiCheckIns();
}

void CloseMultiCheckIn() {
    Reports().CloseAll();
    Launcher::Release();
}
