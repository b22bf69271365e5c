/*
 * Carries out a SourceSafe tool over the projects in scope and shows its progress in a report
 * window. Run is the frame the tools share: it collects the settings, opens the database, shows
 * the report and calls the definition's perProject for each project, which can use ProjectFiles to
 * list the files. Events are let through between the steps, so two marks guard the run:
 * runInProgress keeps a second one from starting, and the window's own running mark keeps the
 * report from being closed. Both must be cleared on every way out.
 */
#include "sourcecontrol/modSourceSafeReport.h"

#include <algorithm>

#include "platform/forms/User.h"
#include "platform/os/System.h"
#include "platform/os/Timers.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vss/VSSDatabase.h"
#include "settings/Options.h"
#include "shared/modGeneral.h"
#include "sourcecontrol/DryRun.h"
#include "sourcecontrol/modSourceSafe.h"

namespace {

constexpr int kKeyF1 = 112;
constexpr std::string_view kCrLf = "\r\n";

// One flag for all tools, so a run of one also holds off the others.
bool runInProgress = false;

// Overwrites the text before it is released.
void Wipe(std::string& secret) {
    // clear alone would only set the length to 0 and leave the old characters in memory.
    std::fill(secret.begin(), secret.end(), '\0');
    secret.clear();
}

void Warn(const std::string& text, std::string_view title = {}) {
    forms::Refuse(text, forms::vbOKOnly + forms::vbExclamation, title);
}

}  // namespace

// ---- the window -------------------------------------------------------------------------------------------

SourceSafeReportWindow::SourceSafeReportWindow(const ReportWindowKind& kind) : Form(std::string(kind.name)), kind_(kind) {
    Design([&] {
        SetCaption(std::string(kind.caption));
        SetBorderStyle(forms::vbSizable);
        SetMinButton(false);
        // Lets the form see F1 before the focused control does; Form_KeyDown depends on it.
        SetKeyPreview(true);
        SetWidth(kind.designWidth);
        SetHeight(kind.designHeight);
        txtReport.SetMultiLine(true);
        txtReport.SetScrollBars(2);  // vertical
        txtReport.SetLocked(true);
        // The margins 75 and 800 here, and 1525 and 750 for the button, are repeated in
        // Form_Resize; change them together.
        txtReport.Move(0, 0, kind.designWidth - 75, kind.designHeight - 800);
        cmdClose.SetCaption("&Close");
        cmdClose.SetDefault(true);
        // Esc now acts as the button, so during a run it is ignored just as a click is.
        cmdClose.SetCancel(true);
        cmdClose.Move(kind.designWidth - 1525, kind.designHeight - 750, 1335, 375);
    });
    cmdClose.Click = [this] { cmdClose_Click(); };
}

// AppendLine and AppendText end up here too, so each addition rewrites the whole text and sets the
// caret again.
void SourceSafeReportWindow::SetReport(std::string text) {
    txtReport.SetText(std::move(text));
    txtReport.SetSelStart(static_cast<long>(txtReport.Text().size()));
}

// The break goes before the line, not after it, so the report does not end in a break and
// AppendText can continue the last line.
void SourceSafeReportWindow::AppendLine(std::string_view line) { AppendText(std::string(kCrLf) + std::string(line)); }

void SourceSafeReportWindow::AppendText(std::string_view text) {
    // The caret at the end keeps the newest lines in view.
    SetReport(txtReport.Text() + std::string(text));
}

void SourceSafeReportWindow::cmdClose_Click() {
    if (running_) return;
    vb::Reported(Name(), "cmdClose_Click", [&] {
        // The position is saved only in the normal state, since the bounds of a minimized or
        // maximized window are not those to restore.
        if (WindowState() == forms::vbNormal) modGeneral::SaveFormPosition(*this, kind_.positionId);
        Unload();
    });
}

void SourceSafeReportWindow::Form_Activate() {
    vb::Quietly([&] { cmdClose.SetFocus(); });
}

void SourceSafeReportWindow::Form_KeyDown(int& keyCode, int) {
    if (keyCode != kKeyF1) return;
    // Setting the code to 0 marks the key as handled.
    keyCode = 0;
    vb::Quietly([&] { modGeneral::ShowHelpTopic(hWnd(), kind_.helpTopic); });
}

void SourceSafeReportWindow::Form_QueryUnload(int& cancel, int) {
    // Also stops the title bar's close box, which does not pass through cmdClose_Click. Run writes
    // to this window between event calls, so it has to stay loaded until the run is over.
    if (running_) cancel = 1;
}

void SourceSafeReportWindow::Form_Resize() {
    if (WindowState() != forms::vbNormal) return;
    vb::Quietly([&] { modGeneral::LockRedraw(hWnd(), true); });
    // The minimum size is enforced before the controls are placed, so that Width and Height below
    // are the corrected ones.
    vb::Quietly([&] { KeepMinimumSize(kind_.minWidth, kind_.minHeight); });
    vb::Quietly([&] { txtReport.Move(txtReport.Left(), txtReport.Top(), Width() - 75, Height() - 800); });
    vb::Quietly([&] { cmdClose.Move(Width() - 1525, Height() - 750); });
    vb::Quietly([&] { modGeneral::LockRedraw(hWnd(), false); });
}

// ---- the run ----------------------------------------------------------------------------------------------

namespace modSourceSafeReport {

bool RunInProgress() { return runInProgress; }

void LetEventsRun() { os::DoEvents(); }

std::vector<ProjectFile> ProjectFiles(vss::VSSDatabase& database) {
    struct Folder {
        std::shared_ptr<vss::VSSItem> item;
        std::string below;  // "" for the project itself, else "Forms/"
    };
    std::vector<ProjectFile> files;
    // Used as a queue: subprojects are appended while the index moves on, so the files of one
    // level come before those of the next.
    std::vector<Folder> folders{{database.GetVSSItem(database.CurrentProject(), false), ""}};
    for (std::size_t at = 0; at < folders.size(); ++at) {
        // A copy, because push_back in the loop below can move the elements and would leave a
        // reference dangling.
        const Folder folder = folders[at];
        // The prefix grows with each level: a project Forms below the root is queued with
        // "Forms/", and its Main.frm is listed as "Forms/Main.frm". Items of other types are left
        // out.
        for (const auto& item : folder.item->Items(false)) {
            if (item->Type() == vss::VSSITEM_PROJECT)
                folders.push_back({item, folder.below + item->Name() + "/"});
            else if (item->Type() == vss::VSSITEM_FILE)
                files.push_back({item, folder.below + item->Name()});
        }
    }
    return files;
}

void ReportProjectError(vb::Error error, std::string_view object, std::string_view procedure) {
    // A project missing from the database gets a plain message; anything else is reported as an
    // error with its source.
    if (error.Number == vss::kNotFound) {
        Warn("MS SourceSafe can't find the project in the database!");
        return;
    }
    vb::AppendSource(error, object, procedure);
    vb::ReportError(error);
}

void Run(const RunDefinition& def, SourceSafeReportWindow& launcherWindow) {
    if (runInProgress) {
        Warn("Another SourceSafe run is still going on; start " + std::string(def.toolName) + " again when it has finished.");
        return;
    }
    if (sourcecontrol::DryRun()) {
        // Not a refusal: a dry run shows what would change, and this tool changes nothing there.
        forms::MsgBox(std::string(def.toolName) + " writes files as it runs, so it does not run under --dry-run.",
                      forms::vbOKOnly + forms::vbExclamation);
        return;
    }
    // No guard object resets this flag, so each return from here on has to do it, as does the
    // catch.
    runInProgress = true;
    // Declared outside the try so that the catch can wipe the password and name the user in its
    // messages.
    std::string password, runUser;
    // Does not own the window; null tells the catch that no report was made yet.
    SourceSafeReportWindow* report = nullptr;
    try {
        auto database = std::make_unique<vss::VSSDatabase>();
        colProjects projects;
        bool success = false;
        std::string databaseIni, useCurrentUser, userName;
        if (!modVBIDEFunctions::Get_Current_SourceSafe_Project_Settings(launcherWindow.vbInstance, projects, success,
                                                                        databaseIni, useCurrentUser, userName, password,
                                                                        def.scopeKey)) {
            Wipe(password);
            // If some projects were gathered before an error, that error has been reported already
            // and no second message is due.
            if (projects.Count() == 0) Warn("No projects under source code control could be found!");
            runInProgress = false;
            return;
        }
        // The launcher, and later the report window, keep the database and user settings, but the
        // password is not passed on to them.
        launcherWindow.SourceSafe_DB = databaseIni;
        launcherWindow.SourceSafe_Use_Current_User = useCurrentUser;
        launcherWindow.SourceSafe_User = userName;
        if (vb::Trim(databaseIni).empty()) {
            Wipe(password);
            Warn("You haven't set the MS SourceSafe .ini file location in options!");
            runInProgress = false;
            return;
        }
        runUser = vb::CBool(settings::OptionText(modSourceSafe::kUseCurrentUser)) ? modGeneral::GetCurrentUser() : userName;
        database->Open(databaseIni, runUser, password);
        // Wiped as soon as Open returns; the catch does the same when Open throws.
        Wipe(password);

        report = &def.newReportWindow();
        report->vbInstance = launcherWindow.vbInstance;
        report->SourceSafe_DB = databaseIni;
        report->SourceSafe_Use_Current_User = useCurrentUser;
        report->SourceSafe_User = userName;
        // Must come before the window is shown and events run, or the user could close it while
        // Run still holds its pointer.
        report->SetRunning(true);
        if (def.restorePosition && report->WindowState() == forms::vbNormal)
            vb::Quietly([&] { modGeneral::LoadFormPosition(*report, def.kind->positionId); });
        launcherWindow.Hide();
        report->Show(forms::vbModeless);
        LetEventsRun();
        report->SetReport(def.heading + std::string(kCrLf));
        LetEventsRun();
        for (const auto& project : projects) {
            // ProjectFiles starts at the database's current project, so this has to be set before
            // perProject is called.
            database->SetCurrentProject(project->Project_Title());
            report->AppendLine("Project - " + project->Project_Title());
            LetEventsRun();
            report->Refresh();
            LetEventsRun();
            def.perProject(*database, *report, *project, runUser);
        }
        report->AppendText("\r\n\r\nFinished!");
        vb::Quietly([&] { report->cmdClose.SetFocus(); });
        database.reset();
        LetEventsRun();
        report->SetRunning(false);
        runInProgress = false;
        // Works only after the running mark is off, as Form_QueryUnload would otherwise cancel the
        // unloading.
        if (vb::CDbl(settings::OptionText(def.autoCloseKey, "0")) == 1) report->Unload();
    } catch (...) {
        Wipe(password);
        // The marks are cleared before a message appears, so the report can be closed again
        // whatever went wrong.
        if (report) report->SetRunning(false);
        runInProgress = false;
        vb::Error e = vb::ToError(std::current_exception());
        // Known SourceSafe failures get a text the user can act on; the rest are reported under
        // the object and procedure the definition names.
        switch (e.Number) {
            case vss::kNotInstalled: Warn(def.notInstalledText, "MS SourceSafe V6"); break;
            case vss::kNotOpened: Warn("The MS SourceSafe database could not be opened, check the .ini file location."); break;
            case vss::kUserNotFound:
                Warn("The user " + runUser + " could not be found in the MS SourceSafe database.");
                break;
            case vss::kWrongPassword: Warn("The password is invalid for user " + runUser + "."); break;
            default:
                vb::AppendSource(e, def.errorObject, def.errorProcedure);
                vb::ReportError(e);
        }
    }
}

// ---- the report windows -----------------------------------------------------------------------------------

void ReportWindows::Prune() {
    // Being unloaded is not enough to drop a window: Run keeps a plain pointer to its report,
    // which has to stay valid until the run ends.
    std::erase_if(windows_, [](const auto& w) { return !w->IsLoaded() && !w->Running(); });
}

void ReportWindows::CloseAll() {
    for (auto& w : windows_) {
        // Cleared first, so that Form_QueryUnload has no ground to cancel the closing.
        w->SetRunning(false);
        vb::Quietly([&] { w->Release(); });
    }
    windows_.clear();
}

}  // namespace modSourceSafeReport
