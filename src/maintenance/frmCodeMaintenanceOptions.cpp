/*
 * Edits the stored defaults of the Code Maintenance dialog: its target, the checked tasks of each
 * target and whether progress is shown. Loading fills the list for the project and then selects
 * the stored target; choosing a target in the second box reloads the list for it. OK writes the
 * values and closes, while Cancel closes without writing. Checks are written for one target at a
 * time, the one chosen when OK is pressed, so those changed for another target before switching
 * are not stored.
 */
#include "maintenance/frmCodeMaintenanceOptions.h"

#include "maintenance/modGeneralTasks.h"
#include "platform/registry/Settings.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "settings/Options.h"
#include "settings/SettingsTree.h"
#include "shared/Globals.h"
#include "shared/modGeneral.h"
#include "shared/WindowPositions.h"

namespace {

using namespace CodeMaintenanceTasks;

constexpr std::string_view kPositionId = modGeneral::PositionOf("CMS98").id;
constexpr long kOuterWidth = 3810;
constexpr long kOuterHeight = 5490;

void Store(std::string_view name, const std::string& value) {
    vb::SaveSetting(globals::AppName, settings::kOptions, name, value);
}

}  // namespace

frmCodeMaintenanceOptions::frmCodeMaintenanceOptions() : Form("frmCodeMaintenanceOptions") {
    Design([&] {
        SetCaption("Code Maintenance Options");
        SetBorderStyle(forms::vbFixedSingle);
        SetMinButton(false);
        SetMaxButton(false);
        SetKeyPreview(true);
        Move(0, 0, kOuterWidth, kOuterHeight);
        fraDefaults.SetCaption("&Defaults");
        fraDefaults.Move(120, 60, 3495, 4395);
        lblDefaultTarget.SetCaption("Default &Target:");
        lblDefaultTarget.Move(120, 300, 1215, 255);
        cboDefaultTarget.SetStyle(forms::vbComboDropdownList);
        cboDefaultTarget.Move(1380, 255, 1995, 315);
        lblTarget.SetCaption("T&arget:");
        lblTarget.Move(120, 720, 1215, 255);
        cboTarget.SetStyle(forms::vbComboDropdownList);
        cboTarget.Move(1380, 675, 1995, 315);
        // Both boxes list the targets in the same order, and the stored default is an index into
        // it: 0 for the project, 1 for the module. The maintenance dialog relies on that "1", so a
        // new target has to go at the end.
        for (forms::ComboBox* box : {&cboDefaultTarget, &cboTarget}) {
            box->AddItem(std::string(kProject));
            box->AddItem(std::string(kModule));
        }
        DesignTaskList(lvwOptions, 120, 1110, 3255, 2730);
        chkShowProgress.SetCaption("Show &Progress");
        chkShowProgress.Move(120, 3960, 3255, 255);
        cmdOK.SetCaption("OK");
        cmdOK.SetDefault(true);
        cmdOK.Move(1395, 4560, 1035, 345);
        cmdCancel.SetCaption("Cancel");
        cmdCancel.SetCancel(true);
        cmdCancel.Move(2580, 4560, 1035, 345);
    });
    cboTarget.Click = [this] {
        vb::Quietly([&] { modGeneral::LoadOptionsIntoListview(lvwOptions, cboTarget.Text()); });
    };
    cboTarget.GotFocus = [this] { vb::Quietly([&] { modGeneral::SelectTextOnFocus(*this, cboTarget); }); };
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdCancel.Click = [this] { vb::Quietly([&] { Unload(); }); };
}

void frmCodeMaintenanceOptions::Form_Load() {
    vb::Quietly([&] { modGeneral::LoadOptionsIntoListview(lvwOptions, kProject); });
    Load_Options_From_Registry();
    vb::Quietly([&] { modGeneral::LoadFormPosition(*this, kPositionId); });
}

void frmCodeMaintenanceOptions::Load_Options_From_Registry() {
    vb::Reported(Name(), "Load_Options_From_Registry", [&] {
        const std::string target = settings::OptionText(kDefaultTarget, "");
        cboDefaultTarget.SetListIndex(vb::CInt(target));
        cboTarget.SetListIndex(vb::CInt(target));
        chkShowProgress.SetValue(vb::CInt(settings::OptionText(kShowProgress, "1")));
    });
}

void frmCodeMaintenanceOptions::Update_Registry() {
    vb::Reported(Name(), "Update_Registry", [&] {
        // Without a selection the index is -1, which the maintenance dialog reads as the project,
        // as it does anything but "1".
        Store(kDefaultTarget, std::to_string(cboDefaultTarget.ListIndex()));
        // The view refers to one of the two constants and not to the text returned by the box, so
        // it stays valid through the loop.
        const std::string_view target = cboTarget.Text() == kProject ? kProject : kModule;
        for (const Task& task : kTasks) {
            // Item key and value name come from the same target and task, so the list has to show
            // the items of the target chosen in the box.
            const bool checked = lvwOptions.Items().Item(forms::ItemRef{Key(target, task)}).Checked();
            Store(ValueName(target, task), checked ? "True" : "False");
        }
        // Stored as the check box's number, not as "True" or "False" like the tasks; the
        // maintenance dialog reads it through CBool, which takes a number.
        Store(kShowProgress, std::to_string(chkShowProgress.Value()));
    });
}

void frmCodeMaintenanceOptions::cmdOK_Click() {
    vb::Reported(Name(), "cmdOK_Click", [&] {
        Update_Registry();
        if (WindowState() == forms::vbNormal) modGeneral::SaveFormPosition(*this, kPositionId);
        Unload();
    });
}

void frmCodeMaintenanceOptions::Form_KeyDown(int& keyCode, int) {
    // The form sees the key whichever control has the focus, because the constructor turns key
    // preview on.
    if (keyCode == 112) vb::Quietly([&] { modGeneral::ShowHelpTopic(hWnd(), "CodeMaintenanceOptions.html"); });
}

void frmCodeMaintenanceOptions::Form_Resize() {
    vb::ResumeNext step;
    // Width and height are separate steps, so a failure to set one still lets the other be put
    // back.
    step([&] {
        if (WindowState() == forms::vbNormal && Width() != kOuterWidth) SetWidth(kOuterWidth);
    });
    step([&] {
        if (WindowState() == forms::vbNormal && Height() != kOuterHeight) SetHeight(kOuterHeight);
    });
}
