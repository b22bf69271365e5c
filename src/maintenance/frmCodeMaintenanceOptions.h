// The options of Code Maintenance: the target the dialog opens on (CMDT99), the default check of each
// task per target, and whether a run shows the progress form. Modal; OK stores the shown target's
// tasks with the other two values and unloads, Cancel unloads without storing.
#pragma once

#include "platform/forms/CommonControls.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

class frmCodeMaintenanceOptions : public forms::Form {
public:
    frmCodeMaintenanceOptions();

    forms::Frame fraDefaults{*this, "fraDefaults"};
    forms::Label lblDefaultTarget{fraDefaults, "lblDefaultTarget"};
    forms::ComboBox cboDefaultTarget{fraDefaults, "cboDefaultTarget"};
    forms::Label lblTarget{fraDefaults, "lblTarget"};
    forms::ComboBox cboTarget{fraDefaults, "cboTarget"};
    forms::ListView lvwOptions{fraDefaults, "lvwOptions"};
    forms::CheckBox chkShowProgress{fraDefaults, "chkShowProgress"};
    forms::CommandButton cmdOK{*this, "cmdOK"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_KeyDown(int& keyCode, int shift) override;

private:
    void Load_Options_From_Registry();
    void Update_Registry();
    void cmdOK_Click();
};
