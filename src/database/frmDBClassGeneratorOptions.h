// The DB Class Generator Options dialog: the user name and password the generator offers (the password
// kept enciphered), its two time-outs, the two rules for property names, and whether a class gets
// defaults, a collection and error handlers. OK stores them and closes; Cancel stores nothing.
#pragma once

#include <string_view>

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "shared/WindowPositions.h"

class frmDBClassGeneratorOptions : public forms::Form {
public:
    frmDBClassGeneratorOptions();

    static constexpr std::string_view kPositionId = modGeneral::PositionOf("DB Class Generator Options").id;

    void Set_Options();
    void Update_Registry();
    void cmdOK_Click();
    void cmdCancel_Click();

    forms::Frame fraOptions{*this, "fraOptions"};
    forms::Label lblUsername{fraOptions, "lblUsername"};
    forms::TextBox txtUsername{fraOptions, "txtUsername"};
    forms::Label lblPassword{fraOptions, "lblPassword"};
    forms::TextBox txtPassword{fraOptions, "txtPassword"};
    forms::Label lblConnTimeout{fraOptions, "lblConnTimeout"};
    forms::TextBox txtConnTimeout{fraOptions, "txtConnTimeout"};
    forms::Label lblCommTimeout{fraOptions, "lblCommTimeout"};
    forms::TextBox txtCommTimeout{fraOptions, "txtCommTimeout"};
    forms::CheckBox chkRemoveDash{fraOptions, "chkRemoveDash"};
    forms::CheckBox chkNextCharUpper{fraOptions, "chkNextCharUpper"};
    forms::CheckBox chkCreateDefaults{fraOptions, "chkCreateDefaults"};
    forms::CheckBox chkCreateCollection{fraOptions, "chkCreateCollection"};
    forms::CheckBox chkUseErrorHandling{fraOptions, "chkUseErrorHandling"};
    forms::CommandButton cmdOK{*this, "cmdOK"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_KeyDown(int& keyCode, int shift) override;

private:
    void DesignControls();
    void WireEvents();
};

// The generator's File > Options > Class Generator: opens the dialog without modality (afresh, or brings
// the open one forward).
void ShowDBClassGeneratorOptions();
frmDBClassGeneratorOptions* DBClassGeneratorOptionsDialog();
void CloseDBClassGeneratorOptions();
