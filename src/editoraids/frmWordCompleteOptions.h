// The one option of word completion, "Use Form Properties" (Options wfdg356fgdsfgafdfsderb, "0" or "1"):
// when on, a code's "<Caption>", "<BackColor>"... placeholders take the selected component's design-time
// properties. Modal, reached from the Word Complete Setup dialog's File > Options menu; OK stores the
// box, Cancel stores nothing.
#pragma once

#include <string_view>

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "shared/WindowPositions.h"

class frmWordCompleteOptions : public forms::Form {
public:
    frmWordCompleteOptions();

    static constexpr std::string_view kPositionId = modGeneral::PositionOf("ewrwerqwer396qewrqwerqwer").id;
    static constexpr long kWidth = 3270;
    static constexpr long kHeight = 1890;

    void Set_Options();
    void Update_Registry();
    void cmdOK_Click();
    void cmdCancel_Click();

    forms::Frame fraOptions{*this, "fraOptions"};
    forms::CheckBox chkUseFormProperties{fraOptions, "chkUseFormProperties"};
    forms::CommandButton cmdOK{*this, "cmdOK"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_KeyDown(int& keyCode, int shift) override;
};
