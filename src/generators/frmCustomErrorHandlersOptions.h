// The one option of the custom error handler tool, "Color Code" (Options uklsdf5682srghs, "0" or "1").
// Modal, reached from the editor's File > Options menu; OK stores the box, Cancel stores nothing.
#pragma once

#include <string_view>

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "shared/WindowPositions.h"

class frmCustomErrorHandlersOptions : public forms::Form {
public:
    frmCustomErrorHandlersOptions();

    static constexpr std::string_view kPositionId = modGeneral::PositionOf("aagkjh45654ydy").id;
    static constexpr long kWidth = 3525;
    static constexpr long kHeight = 1845;

    void Set_Options();
    void cmdOK_Click();
    void cmdCancel_Click();

    forms::Frame fraOptions{*this, "fraOptions"};
    forms::CheckBox chkColorCode{fraOptions, "chkColorCode"};
    forms::CommandButton cmdOK{*this, "cmdOK"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_KeyDown(int& keyCode, int shift) override;

private:
    void Update_Registry();
};
