// The Control Coder's defaults for a newly configured event (Options CoCoErH130, CoCoUHe131, 265erdeer and
// the hidden Color Code sdfgj345snfdgsdfg). Modal, opened from the Control Coder's File > Options menu;
// OK stores them and, while the Control Coder's code box is empty, carries them into it.
#pragma once

#include <string_view>

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "shared/WindowPositions.h"

class frmControlCoder;

class frmControlCoderOptions : public forms::Form {
public:
    frmControlCoderOptions();

    static constexpr std::string_view kPositionId = modGeneral::PositionOf("CoCOs129").id;
    static constexpr long kMinWidth = 3600;
    static constexpr long kHeight = 2520;

    // The Control Coder dialog that opened this one (none: OK only stores).
    frmControlCoder* Owner = nullptr;

    void Set_Options();
    void cmdOK_Click();
    void cmdCancel_Click();

    forms::Frame fraControlCoderOptions{*this, "fraControlCoderOptions"};
    forms::Label lblErrorHandler{fraControlCoderOptions, "lblErrorHandler"};
    forms::ComboBox cboErrorHandler{fraControlCoderOptions, "cboErrorHandler"};
    forms::CheckBox chkCreateHeader{fraControlCoderOptions, "chkCreateHeader"};
    forms::CheckBox chkConfirmCode{fraControlCoderOptions, "chkConfirmCode"};
    forms::CheckBox chkColorCode{fraControlCoderOptions, "chkColorCode"};
    forms::CommandButton cmdOK{*this, "cmdOK"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_KeyDown(int& keyCode, int shift) override;

private:
    void Update_Registry();
};
