// The DB Data Scripter Options dialog: the stored script file, clear-down choice, user name, password
// (kept enciphered) and the two time-outs. OK stores them and closes; Cancel closes and stores nothing.
#pragma once

#include <string_view>

#include "platform/forms/CommonDialog.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "shared/WindowPositions.h"

class frmDBScripterOptions : public forms::Form {
public:
    frmDBScripterOptions();

    static constexpr std::string_view kPositionId = modGeneral::PositionOf("DDSrO112").id;

    void Set_Options();
    void Update_Registry();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdFile_Click();

    forms::Frame fraDefaults{*this, "fraDefaults"};
    forms::Label lblUsername{fraDefaults, "lblUsername"};
    forms::TextBox txtUsername{fraDefaults, "txtUsername"};
    forms::Label lblPassword{fraDefaults, "lblPassword"};
    forms::TextBox txtPassword{fraDefaults, "txtPassword"};
    forms::Label lblConnTimeout{fraDefaults, "lblConnTimeout"};
    forms::TextBox txtConnTimeout{fraDefaults, "txtConnTimeout"};
    forms::Label lblCommTimeout{fraDefaults, "lblCommTimeout"};
    forms::TextBox txtCommTimeout{fraDefaults, "txtCommTimeout"};
    forms::Label lblFile{fraDefaults, "lblFile"};
    forms::TextBox txtFile{fraDefaults, "txtFile"};
    forms::CommandButton cmdFile{fraDefaults, "cmdFile"};
    forms::Label lblClearDown{fraDefaults, "lblClearDown"};
    forms::ComboBox cboClearDown{fraDefaults, "cboClearDown"};
    forms::CommandButton cmdOK{*this, "cmdOK"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};
    forms::CommonDialog CommonDialog1{*this, "CommonDialog1"};

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_KeyDown(int& keyCode, int shift) override;

private:
    void DesignControls();
    void WireEvents();
};

// The scripter's File > Options > DB Data Scripter: shows the dialog modally and unloads it after.
void ShowDBScripterOptions();
void CloseDBScripterOptions();
