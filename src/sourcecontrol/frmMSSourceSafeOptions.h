// The MS SourceSafe Setup dialog: where the SourceSafe database's ini file lies, whether to log in as
// the current user or under a stored name, the stored user name and password (both enciphered), and
// the options of Get Latest Versions and Multi Check-In. It reads the settings once, when it loads, and
// OK writes them all; Cancel stores nothing.
#pragma once

#include <string>
#include <string_view>

#include "platform/forms/CommonControls.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "shared/WindowPositions.h"

class frmMSSourceSafeOptions : public forms::Form {
public:
    frmMSSourceSafeOptions();

    static constexpr std::string_view kPositionId = modGeneral::PositionOf("MS Sourcesafe Options").id;

    void Set_Options();
    void Update_Registry();
    bool IsSourceSafeInstalled();

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdFile_Click();
    void chkUseCurrentUsername_Click();
    void tabSourceSafe_Click();

    // The user name that OK stores.
    const std::string& RememberedUserName() const { return userName_; }

    forms::SSTab tabSourceSafe{*this, "tabSourceSafe"};
    forms::Frame fraSourceSafe{tabSourceSafe, 0, "fraSourceSafe"};
    forms::Label lblINIFile{fraSourceSafe, "lblINIFile"};
    forms::TextBox txtINIFile{fraSourceSafe, "txtINIFile"};
    forms::CommandButton cmdFile{fraSourceSafe, "cmdFile"};
    forms::CheckBox chkUseCurrentUsername{fraSourceSafe, "chkUseCurrentUsername"};
    forms::Label lblUsername{fraSourceSafe, "lblUsername"};
    forms::TextBox txtUsername{fraSourceSafe, "txtUsername"};
    forms::Label lblPassword{fraSourceSafe, "lblPassword"};
    forms::TextBox txtPassword{fraSourceSafe, "txtPassword"};
    forms::Frame fraGLV{tabSourceSafe, 1, "fraGLV"};
    forms::Label lblGLVUse{fraGLV, "lblGLVUse"};
    forms::ComboBox cboGLVUse{fraGLV, "cboGLVUse"};
    forms::CheckBox chkGLVConfirm{fraGLV, "chkGLVConfirm"};
    forms::CheckBox chkGLVAutoClose{fraGLV, "chkGLVAutoClose"};
    forms::Frame fraMCI{tabSourceSafe, 1, "fraMCI"};
    forms::Label lblMCIUse{fraMCI, "lblMCIUse"};
    forms::ComboBox cboMCIUse{fraMCI, "cboMCIUse"};
    forms::CheckBox chkMCIConfirm{fraMCI, "chkMCIConfirm"};
    forms::CheckBox chkMCIUpdate{fraMCI, "chkMCIUpdate"};
    forms::CheckBox chkMCIAutoClose{fraMCI, "chkMCIAutoClose"};
    forms::CommandButton cmdOK{*this, "cmdOK"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};
    forms::CommonDialog dlgFile{*this, "dlgFile"};

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_KeyDown(int& keyCode, int shift) override;

private:
    void DesignControls();
    void WireEvents();
    // Makes the page's controls the tab stops, in its order, and gives the focus to its first box.
    void ApplyPage(long page);
    std::string userName_;
};

// The launcher's entry: restores the position (loading the dialog the first time) and shows it
// modeless; a second use while it is open moves it back to its stored place and activates it.
void ShowSourceSafeOptions();
frmMSSourceSafeOptions* SourceSafeOptionsDialog();
void CloseSourceSafeOptions();
