// The About box: the add-in's name and version, its description, an e-mail contact, a link to the
// product's web page, the latest-version check and the System Information program.
//
// The web host, the support address and the mailing-list page are settings (section "About":
// "WebHost", "SupportEmail", "MailingList") with placeholders until an installation sets them.
#pragma once

#include <string>

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/net/Inet.h"

class frmAbout : public forms::Form {
public:
    frmAbout();

    forms::PictureBox picIcon{*this, "picIcon"};
    forms::Label lblTitle{*this, "lblTitle"};
    forms::Label lblVersion{*this, "lblVersion"};
    forms::Label lblDescription{*this, "lblDescription"};
    forms::Frame fraSplit1{*this, "fraSplit1"};
    forms::Label lblEmail{*this, "lblEmail"};
    forms::CommandButton cmdEmail{*this, "cmdEmail"};
    forms::Label lblLatestVersion{*this, "lblLatestVersion"};
    forms::Label lblDownloadsPage{*this, "lblDownloadsPage"};
    forms::CommandButton cmdGetVersionDesc{*this, "cmdGetVersionDesc"};
    forms::Frame fraSplit2{*this, "fraSplit2"};
    forms::CommandButton cmdOK{*this, "cmdOK"};
    forms::CommandButton cmdSysInfo{*this, "cmdSysInfo"};
    net::Inet Inet1;

    // Mouse moves (the person's pointer over the form's background or over the link).
    void Form_MouseMove();
    void lblDownloadsPage_MouseMove();
    bool LinkVisited() const { return visited_; }
    // Starts the System Information program (also the Register program's about box uses it).
    static void cmdSysInfo_Click();

    // The addresses, from the settings.
    static std::string WebHost();
    static std::string SupportEmail();
    static std::string MailingList();
    static std::string ProductPage() { return WebHost() + "/QorvexPlim.php"; }
    static std::string ClickAddress() { return ProductPage() + "?About"; }
    static std::string VersionPage() { return WebHost() + "/Downloads.php"; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_KeyDown(int& keyCode, int shift) override;

private:
    void OpenLink();
    void cmdEmail_Click();
    void cmdOK_Click();
    void cmdGetVersionDesc_Click();
    std::string GetLatestVersionDesc(bool& success);

    bool visited_ = false;
};
