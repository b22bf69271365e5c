// The Auto Access Keys options dialog: the option Apply Standard Access Keys and the table of standard
// access keys (caption -> key character) that the Auto Access Keys tool applies. Modal; Save stores the
// option and replaces the table, Close hides the dialog (asking first when there are unsaved changes
// and the general options say so); the opener unloads it.
//
// The stored table is read when the option's box is ticked (at opening or later), and a Save whose
// list was never read leaves the stored table as it is: a dialog opened with the option off shows an
// empty list that must not erase the table.
#pragma once

#include "platform/forms/CommonControls.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

class frmAutoAccessKeysOptions : public forms::Form {
public:
    frmAutoAccessKeysOptions();

    forms::Frame fraDefaults{*this, "fraDefaults"};
    forms::CheckBox chkStandardKeys{fraDefaults, "chkStandardKeys"};
    forms::ListView lvwStandardAccessKeys{fraDefaults, "lvwStandardAccessKeys"};
    forms::Label lblMenuItem{fraDefaults, "lblMenuItem"};
    forms::TextBox txtMenuItem{fraDefaults, "txtMenuItem"};
    forms::Label lblHotKey{fraDefaults, "lblHotKey"};
    forms::TextBox txtAccessKey{fraDefaults, "txtAccessKey"};
    forms::CommandButton cmdUpdate{fraDefaults, "cmdUpdate"};
    forms::CommandButton cmdClear{fraDefaults, "cmdClear"};
    forms::CommandButton cmdSave{*this, "cmdSave"};
    forms::CommandButton cmdClose{*this, "cmdClose"};

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_KeyDown(int& keyCode, int shift) override;

private:
    void Set_Options();
    void LoadStandardAccessKeys();
    void SaveAccessKeys();

    void chkStandardKeys_Click();
    void lvwStandardAccessKeys_Click();
    void lvwStandardAccessKeys_KeyDown(int keyCode);
    void cmdUpdate_Click();
    void cmdClear_Click();
    void cmdSave_Click();
    void cmdClose_Click();
    void Layout();

    // Whether the list holds the stored table (read once it was wanted), so that Save may replace it.
    bool tableLoaded_ = false;
};
