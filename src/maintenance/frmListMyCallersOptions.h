// The options of List My Callers: the width of the "Called From" text written into procedure headers
// (etrertretre4fg405ertwrt, at least 50) and whether the caller search adds each module's module-level
// declarations to its type check (srtgkhsdfjh46vsdfgshg, "0"/"1"). Modal; OK stores and hides, Cancel
// hides; the opener unloads it.
#pragma once

#include <string>

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

class frmListMyCallersOptions : public forms::Form {
public:
    frmListMyCallersOptions();

    forms::Frame fraOptions{*this, "fraOptions"};
    forms::Label lblMaxWidth{fraOptions, "lblMaxWidth"};
    forms::TextBox txtMaxWidth{fraOptions, "txtMaxWidth"};
    forms::CheckBox chkModuleDeclarations{fraOptions, "chkModuleDeclarations"};
    forms::CommandButton cmdOK{*this, "cmdOK"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};

    // The width the box may hold: a blank text or a number below 50 becomes "50".
    static std::string CheckedWidth(const std::string& text);

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_KeyDown(int& keyCode, int shift) override;

private:
    void Set_Options();
    void Update_Registry();
    void txtMaxWidth_LostFocus();
    void cmdOK_Click();
};
