// The Project Backup Setup dialog: the sixteen backup settings of the project that was active when it
// was opened, and the host of the zip control that the backup command writes its archives with (the
// control's progress moves the bar of the command's progress window).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/forms/CommonControls.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/zip/ZipControl.h"
#include "shared/WindowPositions.h"

namespace vbide {
class VBE;
}

class frmProjectBackupSetup : public forms::Form {
public:
    frmProjectBackupSetup();

    static constexpr std::string_view kPositionId = modGeneral::PositionOf("Project Backup Setup").id;
    static constexpr long kWidth = 4800, kHeight = 4125;

    std::shared_ptr<vbide::VBE> vbInstance;

    void LoadSettings();
    void UpdateRegistry();
    // The question for the first weekday (Monday to Friday) without a folder, with its number (1 Monday
    // to 5 Friday) in `day`; "" when all five have one.
    std::string LocationForEachDay(int& day);

    // The zip control; created on first use (339 when it is not registered).
    vbzip::ZipControl& ZipComponent();
    // The project whose settings the dialog holds (the one active at LoadSettings).
    const std::string& ProjectName() const { return projectName_; }
    // The folders held for the days, Monday first.
    const std::array<std::string, 7>& DayFolders() const { return days_; }

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdFind_Click();
    void chkDefaultName_Click();
    void chkDifferentLocation_Click();
    void cboDays_Click();
    void txtLocation_Change();
    void tabSetup_Click();
    void zipBackup_Progress(short percent, const std::string& text);

    forms::Frame fraProjectBackup{*this, "fraProjectBackup"};
    forms::CheckBox chkDoGroup{fraProjectBackup, "chkDoGroup"};
    forms::CheckBox chkIncludeAllSubfolders{fraProjectBackup, "chkIncludeAllSubfolders"};
    forms::CheckBox chkIncludeOtherFiles{fraProjectBackup, "chkIncludeOtherFiles"};
    forms::CheckBox chkStorePath{fraProjectBackup, "chkStorePath"};
    forms::CheckBox chkShowProgress{fraProjectBackup, "chkShowProgress"};
    forms::Label lblCompLevel{fraProjectBackup, "lblCompLevel"};
    forms::ComboBox cboCompressLevel{fraProjectBackup, "cboCompressLevel"};
    forms::SSTab tabSetup{fraProjectBackup, "tabSetup"};
    forms::Frame fraName{tabSetup, 0, "fraName"};
    forms::CheckBox chkDefaultName{fraName, "chkDefaultName"};
    forms::TextBox txtName{fraName, "txtName"};
    forms::Frame fraLocation{tabSetup, 1, "fraLocation"};
    forms::CheckBox chkDifferentLocation{fraLocation, "chkDifferentLocation"};
    forms::Label lblDays{fraLocation, "lblDays"};
    forms::ComboBox cboDays{fraLocation, "cboDays"};
    forms::Label lblFolder{fraLocation, "lblFolder"};
    forms::TextBox txtLocation{fraLocation, "txtLocation"};
    forms::CommandButton cmdFind{fraLocation, "cmdFind"};
    forms::CommandButton cmdOK{*this, "cmdOK"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_KeyDown(int& keyCode, int shift) override;

private:
    void DesignControls();
    void WireEvents();
    // The day shown in the list, 0 for Monday (Monday when none is shown).
    std::size_t ShownDay() const;

    std::unique_ptr<vbzip::ZipControl> zipBackup_;
    std::array<std::string, 7> days_;
    std::string projectName_;
};

// The launcher's entry: hands the dialog the IDE, restores its position, loads the active project's
// settings and shows it modeless.
void ShowProjectBackupSetup(const std::shared_ptr<vbide::VBE>& vbe);
// The dialog when it is loaded (shown or not), else nullptr.
frmProjectBackupSetup* ProjectBackupSetupDialog();
// The dialog's zip control, loading the dialog without showing it when it is not loaded.
vbzip::ZipControl& ProjectBackupSetupComponent();
void CloseProjectBackupSetup();
