/*
 * Edits one project's backup settings and hosts the zip control used for its archives.
 * ShowProjectBackupSetup loads the dialog, passes it the IDE and calls LoadSettings, which fixes
 * the project name and fills the controls; OK checks the folders and UpdateRegistry writes
 * everything back under that name. The folders live in days_, not in the text box:
 * txtLocation_Change copies each edit into the array and cboDays_Click shows the entry of the
 * chosen day. Form_Load must have filled the lists before LoadSettings selects in them.
 * ProjectBackupSetupComponent reaches the zip control without showing the dialog.
 */
#include "sourcecontrol/frmProjectBackupSetup.h"

#include <utility>
#include <vector>

#include "platform/forms/User.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "settings/SettingsTree.h"
#include "shared/frmProgress.h"
#include "shared/frmSelectFolder.h"
#include "shared/WindowSlot.h"
#include "shared/modGeneral.h"
#include "sourcecontrol/BackupSettings.h"
#include "sourcecontrol/modProjectBackup.h"

namespace {

constexpr std::string_view kForm = "frmProjectBackupSetup";
constexpr int kKeyF1 = 112;

// Flag and Ticked are the two directions between a check box and its stored text; any state other
// than checked is stored as "0".
std::string Flag(const forms::CheckBox& box) { return box.Value() == forms::vbChecked ? "1" : "0"; }
int Ticked(const std::string& stored) { return backup::IsOn(stored) ? forms::vbChecked : forms::vbUnchecked; }

}  // namespace

frmProjectBackupSetup::frmProjectBackupSetup() : Form(std::string(kForm)) {
    // The handlers are attached after the layout, so nothing set while designing can run them.
    DesignControls();
    WireEvents();
}

void frmProjectBackupSetup::DesignControls() {
    Design([&] {
        SetCaption("Project Backup Setup");
        SetBorderStyle(forms::vbFixedSingle);
        SetMinButton(false);
        SetMaxButton(false);
        SetKeyPreview(true);
        SetWidth(kWidth);
        SetHeight(kHeight);
        fraProjectBackup.SetCaption("&Project Backup - ");
        fraProjectBackup.Move(60, 60, 4560, 3015);
        chkDoGroup.SetCaption("&Include Group");
        chkDoGroup.Move(120, 240, 2055, 255);
        chkIncludeAllSubfolders.SetCaption("In&clude All Subfolders");
        chkIncludeAllSubfolders.Move(120, 510, 2055, 255);
        chkIncludeOtherFiles.SetCaption("Include Ot&her Files in Folder");
        chkIncludeOtherFiles.Move(2280, 240, 2175, 255);
        chkStorePath.SetCaption("S&tore Path");
        chkStorePath.Move(2280, 510, 1335, 255);
        chkShowProgress.SetCaption("&Show Progress");
        chkShowProgress.Move(120, 780, 2055, 255);
        lblCompLevel.SetCaption("Co&mpress. Level:");
        lblCompLevel.Move(2280, 825, 1095, 195);
        cboCompressLevel.SetStyle(forms::vbComboDropdownList);
        cboCompressLevel.Move(3360, 765, 1095, 315);
        tabSetup.SetTabs(2);
        tabSetup.SetTabsPerRow(2);
        tabSetup.SetTabCaption(0, "N&ame");
        tabSetup.SetTabCaption(1, "&Location");
        tabSetup.Move(120, 1140, 4335, 1755);
        fraName.SetCaption("&Name");
        fraName.Move(120, 360, 4095, 1275);
        chkDefaultName.SetCaption("Us&e Default Name ");
        chkDefaultName.Move(120, 285, 2055, 255);
        txtName.Move(120, 645, 3855, 285);
        fraLocation.SetCaption("L&ocation");
        fraLocation.Move(120, 360, 4095, 1275);
        chkDifferentLocation.SetCaption("&Use Different Location on Different Days");
        chkDifferentLocation.Move(120, 240, 3735, 255);
        lblDays.SetCaption("&Days:");
        lblDays.Move(120, 585, 495, 195);
        cboDays.SetStyle(forms::vbComboDropdownList);
        cboDays.Move(720, 525, 1575, 315);
        // Matches the unticked chkDifferentLocation; its Click handler enables the list when the
        // box is ticked.
        cboDays.SetEnabled(false);
        lblFolder.SetCaption("&Folder:");
        lblFolder.Move(120, 945, 615, 195);
        txtLocation.Move(720, 885, 2895, 285);
        cmdFind.SetCaption("...");
        cmdFind.Move(3660, 885, 315, 285);
        cmdOK.SetCaption("OK");
        cmdOK.SetDefault(true);
        cmdOK.Move(2160, 3180, 1155, 375);
        cmdCancel.SetCaption("Cancel");
        cmdCancel.SetCancel(true);
        cmdCancel.Move(3420, 3180, 1155, 375);
    });
}

void frmProjectBackupSetup::WireEvents() {
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    cmdFind.Click = [this] { cmdFind_Click(); };
    chkDefaultName.Click = [this] { chkDefaultName_Click(); };
    chkDifferentLocation.Click = [this] { chkDifferentLocation_Click(); };
    cboDays.Click = [this] { cboDays_Click(); };
    txtLocation.Change = [this] { txtLocation_Change(); };
    tabSetup.TabClick = [this](int) { tabSetup_Click(); };
    // `box` is captured by value because the loop variable is gone by the time a text box gets the
    // focus. The pointer itself stays good, as it points to a member of the form.
    for (forms::TextBox* box : {&txtName, &txtLocation})
        box->GotFocus = [this, box] { vb::Quietly([&] { modGeneral::SelectTextOnFocus(*this, *box); }); };
}

// The control is made once and then reused. If creating it throws, zipBackup_ stays null and the
// next call tries again.
vbzip::ZipControl& frmProjectBackupSetup::ZipComponent() {
    if (!zipBackup_) {
        zipBackup_ = std::make_unique<vbzip::ZipControl>();
        zipBackup_->Progress = [this](short percent, const std::string& text) { zipBackup_Progress(percent, text); };
    }
    return *zipBackup_;
}

void frmProjectBackupSetup::Form_Load() {
    vb::Quietly([&] { tabSetup.SetTab(0); });
    vb::Quietly([&] {
        // The names go in with the same order as days_, so a list index is also an index into that
        // array.
        for (auto day : backup::kDayNames) cboDays.AddItem(std::string(day));
    });
    vb::Quietly([&] {
        // The position in this list is what gets stored as the level: 0 for Max up to 4 for None.
        // Reordering the entries would change the meaning of settings already stored.
        for (const char* level : {"Max", "Good", "Normal", "Low", "None"}) cboCompressLevel.AddItem(level);
    });
    // Called directly so that the tab stops fit the first page even if SetTab raised no event.
    tabSetup_Click();
}

// Keeps the result a valid index into days_ whatever the list reports: -1 (nothing selected) gives
// 0, and 6 stays 6.
std::size_t frmProjectBackupSetup::ShownDay() const {
    const long index = cboDays.ListIndex();
    return index < 0 || index > 6 ? 0 : static_cast<std::size_t>(index);
}

void frmProjectBackupSetup::LoadSettings() {
    try {
        // Comes first so that an unregistered control ends the load before any setting is read;
        // the handler below looks for its error, 339.
        ZipComponent();
        // 91 is VB's "Object variable or With block variable not set"; it takes the general error
        // path below.
        if (!vbInstance || !vbInstance->ActiveVBProject()) vb::Raise(91);
        // The settings stay those of this project, whichever project is active when OK is pressed.
        projectName_ = vbInstance->ActiveVBProject()->Name();
        fraProjectBackup.SetCaption("&Project Backup - " + projectName_);
        auto stored = [&](std::string_view name) { return backup::Stored(projectName_, name); };
        chkDoGroup.SetValue(Ticked(stored(backup::kDoGroup)));
        chkIncludeOtherFiles.SetValue(Ticked(stored(backup::kIncludeOtherFiles)));
        chkShowProgress.SetValue(Ticked(stored(backup::kShowProgress)));
        chkStorePath.SetValue(Ticked(stored(backup::kStorePath)));
        chkIncludeAllSubfolders.SetValue(Ticked(stored(backup::kIncludeAllSubfolders)));
        // Set before the name is loaded, because chkDefaultName_Click blanks txtName when the box
        // becomes ticked.
        chkDefaultName.SetValue(Ticked(stored(backup::kDefaultName)));
        const std::string level = stored(backup::kCompressLevel);
        // A stored "2" selects Normal; a level that IsOn rejects falls back to the first entry,
        // Max.
        cboCompressLevel.SetListIndex(backup::IsOn(level) ? vb::CInt(level) : 0);
        const std::string name = stored(backup::kNameTemplate);
        txtName.SetText(backup::IsOn(name) ? name : std::string());
        // Must come before the folders are read: a change of this box runs
        // chkDifferentLocation_Click, which empties days_. Set after the loop, it would wipe the
        // folders just loaded.
        chkDifferentLocation.SetValue(Ticked(stored(backup::kDifferentLocation)));
        for (std::size_t day = 0; day < days_.size(); ++day) {
            const std::string folder = stored(backup::kDayFolders[day]);
            // The marker for a missing setting becomes an empty folder, so it never appears in the
            // text box as if it were a path.
            days_[day] = folder == backup::kNotFound ? std::string() : folder;
        }
        if (chkDifferentLocation.Value() == forms::vbChecked) {
            // Opens on today's folder. VB's Weekday counts from Sunday as 1 while the list starts
            // with Monday, hence the conversion: a Monday comes as 2 and needs index 0.
            cboDays.SetListIndex(backup::DayIndexOfWeekday(vb::Weekday(vb::Now())));
            txtLocation.SetText(days_[ShownDay()]);
        } else {
            cboDays.SetListIndex(0);
            txtLocation.SetText(days_[0]);
            // With a single location only the first entry counts. The loop clears the others even
            // when the text did not change and so raised no Change event.
            for (std::size_t day = 1; day < days_.size(); ++day) days_[day].clear();
        }
    } catch (...) {
        vb::Error e = vb::ToError(std::current_exception());
        if (e.Number == 339) {
            forms::Refuse("You need to register VBZip_Control.ocx before Project Backup can be used, see Qorvex.chm for "
                          "further details.",
                          forms::vbOKOnly + forms::vbExclamation);
            // ShowProjectBackupSetup tests IsLoaded after this method returns, so unloading here
            // also keeps the dialog from being shown.
            vb::Quietly([&] { Unload(); });
            return;
        }
        // After any other error the dialog stays loaded, holding whatever was read before the
        // failure.
        vb::AppendSource(e, kForm, "LoadSettings");
        vb::ReportError(e);
    }
}

void frmProjectBackupSetup::chkDefaultName_Click() {
    const bool ticked = chkDefaultName.Value() == forms::vbChecked;
    // Each step runs even if the one before it failed.
    vb::ResumeNext step;
    step([&] { txtName.SetEnabled(!ticked); });
    step([&] { txtName.SetBackColor(ticked ? forms::vbButtonFace : forms::vbWindowBackground); });
    // The typed name is lost, and OK then stores an empty template.
    if (ticked) step([&] { txtName.SetText(""); });
    step([&] { txtName.SetTabStop(!ticked); });
}

void frmProjectBackupSetup::chkDifferentLocation_Click() {
    // Switching either way discards every folder typed so far.
    days_.fill(std::string());
    vb::Quietly([&] { txtLocation.SetText(""); });
    vb::Quietly([&] { cboDays.SetEnabled(chkDifferentLocation.Value() == forms::vbChecked); });
}

void frmProjectBackupSetup::cboDays_Click() {
    // The previous day's folder needs no saving here, as txtLocation_Change stored it while it was
    // typed. The list already stands on the new day, so the Change event caused by SetText writes
    // the same text back to the same entry.
    vb::Quietly([&] { txtLocation.SetText(days_[ShownDay()]); });
}

void frmProjectBackupSetup::txtLocation_Change() {
    vb::Quietly([&] {
        if (chkDifferentLocation.Value() == forms::vbChecked) {
            days_[ShownDay()] = txtLocation.Text();
        } else {
            // A single location is kept as the first day's folder with the other six blank. Typing
            // D:\Bak with the box unticked gives days_[0] = "D:\Bak" and six empty strings, which
            // is also what OK stores.
            days_[0] = txtLocation.Text();
            for (std::size_t day = 1; day < days_.size(); ++day) days_[day].clear();
        }
    });
}

void frmProjectBackupSetup::cmdFind_Click() {
    vb::Quietly([&] {
        frmSelectFolder chooser;
        chooser.Show(forms::vbModal);
        const std::string folder = chooser.Folder();
        // A blank result leaves the present folder alone. A chosen one reaches days_ through the
        // Change event, just as typed text does.
        if (!vb::Trim(folder).empty()) txtLocation.SetText(folder);
        chooser.Release();
    });
}

void frmProjectBackupSetup::tabSetup_Click() {
    // Page 0 is assumed if the current tab cannot be read.
    long tab = 0;
    vb::Quietly([&] { tab = tabSetup.CurrentTab(); });
    const bool name = tab == 0;
    // Only controls on the visible page remain tab stops, so the Tab key does not move the focus
    // to a control the user cannot see.
    for (forms::Control* c : std::vector<forms::Control*>{&chkDefaultName, &txtName})
        vb::Quietly([&] { c->SetTabStop(name); });
    for (forms::Control* c : std::vector<forms::Control*>{&chkDifferentLocation, &txtLocation, &cmdFind})
        vb::Quietly([&] { c->SetTabStop(!name); });
}

void frmProjectBackupSetup::Form_Activate() {
    vb::Quietly([&] { chkDefaultName.SetFocus(); });
}

void frmProjectBackupSetup::Form_KeyDown(int& keyCode, int) {
    if (keyCode != kKeyF1) return;
    // Zeroing the code consumes the key, so the focused control does not handle F1 as well. The
    // form sees it first because KeyPreview is on.
    keyCode = 0;
    vb::Quietly([&] { modGeneral::ShowHelpTopic(hWnd(), "ProjectBackupSetup.html"); });
}

void frmProjectBackupSetup::Form_Resize() {
    // Only a window in its normal state is put back to its fixed size. The comparisons below stop
    // a Resize raised by SetWidth or SetHeight from setting the same size again.
    if (WindowState() != forms::vbNormal) return;
    vb::Quietly([&] { if (Width() != kWidth) SetWidth(kWidth); });
    vb::Quietly([&] { if (Height() != kHeight) SetHeight(kHeight); });
}

std::string frmProjectBackupSetup::LocationForEachDay(int& day) {
    return vb::Reported(kForm, "LocationForEachDay", [&] {
        // Saturday and Sunday may stay blank without a question. A folder of spaces counts as
        // missing. With Monday and Tuesday filled and Wednesday blank, d is 2, `day` becomes 3 and
        // the question names Wednesday; `day` is left untouched when nothing is missing.
        for (std::size_t d = 0; d < 5; ++d)
            if (vb::Trim(days_[d]).empty()) {
                day = static_cast<int>(d) + 1;
                return "No location for " + std::string(backup::kDayNames[d]) + ", Continue?";
            }
        return std::string();
    });
}

void frmProjectBackupSetup::UpdateRegistry() {
    vb::Reported(kForm, "UpdateRegistry", [&] {
        std::vector<std::pair<std::string, std::string>> values = {
            {std::string(backup::kDoGroup), Flag(chkDoGroup)},
            {std::string(backup::kIncludeOtherFiles), Flag(chkIncludeOtherFiles)},
            {std::string(backup::kIncludeAllSubfolders), Flag(chkIncludeAllSubfolders)},
            {std::string(backup::kShowProgress), Flag(chkShowProgress)},
            {std::string(backup::kCompressLevel), std::to_string(cboCompressLevel.ListIndex())},
            {std::string(backup::kStorePath), Flag(chkStorePath)},
            {std::string(backup::kDefaultName), Flag(chkDefaultName)},
            {std::string(backup::kNameTemplate), txtName.Text()},
            {std::string(backup::kDifferentLocation), Flag(chkDifferentLocation)},
        };
        // All seven days are written, blank ones too, which makes sixteen values with the nine
        // above. The folders come from days_ because the text box shows just one of them.
        for (std::size_t day = 0; day < days_.size(); ++day) values.emplace_back(backup::kDayFolders[day], days_[day]);
        // One transaction: the project keeps its old settings when any write fails.
        settings::ReplaceSection(settings::ProjectKey(settings::kProjectBackupSetup, projectName_), values);
    });
}

void frmProjectBackupSetup::cmdOK_Click() {
    vb::Reported(kForm, "cmdOK_Click", [&] {
        // A minimized window has no useful coordinates to store. The position is saved even if the
        // user then answers No below.
        if (WindowState() == forms::vbNormal) modGeneral::SaveFormPosition(*this, kPositionId);
        if (chkDifferentLocation.Value() == forms::vbChecked) {
            int day = 0;
            const std::string question = LocationForEachDay(day);
            if (!vb::Trim(question).empty() &&
                forms::MsgBox(question, forms::vbYesNo + forms::vbExclamation) == forms::vbNo) {
                // The Location page has to be in front before its text box can take the focus.
                vb::Quietly([&] { tabSetup.SetTab(1); });
                // `day` counts from 1 and the list from 0: Wednesday, 3, is index 2.
                vb::Quietly([&] { cboDays.SetListIndex(day - 1); });
                // Set explicitly because the list may already stand on that day, in which case
                // selecting it need not raise Click.
                vb::Quietly([&] { txtLocation.SetText(days_[ShownDay()]); });
                vb::Quietly([&] { txtLocation.SetFocus(); });
                return;
            }
        }
        UpdateRegistry();
        Unload();
    });
}

void frmProjectBackupSetup::cmdCancel_Click() {
    vb::Quietly([&] { Unload(); });
}

// The bar runs 10 ahead of the control's own figure, so 40 percent sets it to 50. Nothing happens
// when no progress window is open, and an error from the bar is kept from the zip control.
void frmProjectBackupSetup::zipBackup_Progress(short percent, const std::string&) {
    vb::Quietly([&] {
        if (frmProgress* progress = modProjectBackup::ProgressWindow())
            progress->prgProject.SetValue(static_cast<std::int16_t>(percent + 10));
    });
}

// ---- the single dialog ---------------------------------------------------------------------------------

namespace {

using Slot = modGeneral::WindowSlot<frmProjectBackupSetup>;

// The loaded dialog, loading a fresh one when there is none.
frmProjectBackupSetup& Loaded() {
    frmProjectBackupSetup* held = Slot::Get();
    // After OK or Cancel the slot may still hold the unloaded dialog. It is replaced rather than
    // reloaded, so no folders or project name carry over.
    if (held && held->IsLoaded()) return *held;
    frmProjectBackupSetup& dialog = Slot::Fresh();
    // Load runs Form_Load, which fills the lists that LoadSettings later selects in.
    dialog.Load();
    return dialog;
}

}  // namespace

frmProjectBackupSetup* ProjectBackupSetupDialog() {
    frmProjectBackupSetup* dialog = Slot::Get();
    return dialog && dialog->IsLoaded() ? dialog : nullptr;
}

vbzip::ZipControl& ProjectBackupSetupComponent() {
    // A dialog loaded here has no project settings in it yet; ShowProjectBackupSetup reuses it
    // later and reads them then.
    frmProjectBackupSetup& dialog = Loaded();
    try {
        return dialog.ZipComponent();
    } catch (...) {
        // A dialog that cannot hold its control is not kept loaded.
        vb::Quietly([&] { dialog.Unload(); });
        throw;
    }
}

void ShowProjectBackupSetup(const std::shared_ptr<vbide::VBE>& vbe) {
    frmProjectBackupSetup& dialog = Loaded();
    dialog.vbInstance = vbe;
    vb::Quietly([&] { modGeneral::LoadFormPosition(dialog, frmProjectBackupSetup::kPositionId); });
    dialog.vbInstance = vbe;
    // Runs on every call, so using the command while the dialog is open switches it to the project
    // now active and drops edits not yet stored with OK.
    dialog.LoadSettings();
    if (dialog.IsLoaded()) dialog.Show(forms::vbModeless);
}

void CloseProjectBackupSetup() { Slot::Release(); }
