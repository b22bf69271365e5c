// The Auto Coder's defaults: the error type and the three boxes with which the Auto Coder opens
// (Options ACSE64, ACDE65, ACDPH66, ACDIU67). Modal; OK stores them, Cancel stores nothing.
#pragma once

#include <string_view>

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "shared/WindowPositions.h"

class frmAutoCoderOptions : public forms::Form {
public:
    frmAutoCoderOptions();

    static constexpr std::string_view kPositionId = modGeneral::PositionOf("ACO63").id;

    void Set_Options();
    void cmdOK_Click();
    void cmdCancel_Click();

    forms::Frame fraOptions{*this, "fraOptions"};
    forms::Frame fraError{fraOptions, "fraError"};
    forms::ComboBox cboErrors{fraError, "cboErrors"};
    forms::Frame fraGenerate{fraOptions, "fraGenerate"};
    forms::CheckBox chkErrorHandlers{fraGenerate, "chkErrorHandlers"};
    forms::CheckBox chkProcedureHeaders{fraGenerate, "chkProcedureHeaders"};
    forms::CheckBox chkUserName{fraGenerate, "chkUserName"};
    forms::CommandButton cmdOK{*this, "cmdOK"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_KeyDown(int& keyCode, int shift) override;

private:
    void GetCustomErrors();
    void Update_Registry();
};
