// The Tab Controller's options dialog: the one option Use Current Tab Order. Modal, fixed in size; OK
// stores the box and hides the dialog, Cancel hides it storing nothing; the opener unloads it.
#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

class frmTabControllerOptions : public forms::Form {
public:
    frmTabControllerOptions();

    void Set_Options();
    void Update_Registry();

    forms::Frame fraOptions{*this, "fraOptions"};
    forms::CheckBox chkUseCurrentTabOrder{fraOptions, "chkUseCurrentTabOrder"};
    forms::CommandButton cmdOK{*this, "cmdOK"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_KeyDown(int& keyCode, int shift) override;

private:
    void cmdOK_Click();
};
