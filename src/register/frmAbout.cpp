/*
 * Builds an about box in two stages and keeps its two links in step with the mouse. The
 * constructor lays out the controls and wires the clicks; Form_Load then fills in what depends on
 * the running program, namely the App object's name and version and the site address from
 * modRegister. Page clicks and mouse moves end in modGeneral::MakeLink, told apart by its mode
 * number, with visited_ as the one flag both links share.
 */
#include "register/frmAbout.h"

#include "platform/forms/App.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "register/modRegister.h"
#include "shared/frmAbout.h"
#include "shared/modGeneral.h"

namespace comregtool {

frmAbout::frmAbout() : Form("frmAbout") {
    Design([&] {
        SetCaption("About");
        SetBorderStyle(forms::vbFixedDialog);
        SetMinButton(false);
        SetMaxButton(false);
        SetShowInTaskbar(false);
        SetStartUpPosition(forms::vbStartUpScreen);
        SetClientSize(6720, 4830);
        Picture2.Move(120, 120, 480, 480);
        lblTitle.SetAutoSize(true);
        lblTitle.Move(780, 120, 3600, 240);
        lblVersion.SetAutoSize(true);
        lblVersion.Move(5160, 120, 1200, 240);
        lblDescription.SetWordWrap(true);
        lblDescription.SetCaption("Use this application to quickly register and unregister DLL and OCX components. "
                                  "This is one of a number of free tools provided by Qorvex.");
        lblDescription.Move(780, 480, 5820, 615);
        Label3.SetAutoSize(true);
        Label3.SetCaption("View ");
        Label3.Move(780, 1200, 390, 195);
        // The link labels get no caption here: their text comes from modRegister and is set in
        // Form_Load.
        lblDownloadsPage.SetAutoSize(true);
        lblDownloadsPage.Move(1170, 1200, 3000, 195);
        Label2.SetAutoSize(true);
        Label2.SetCaption("for the latest information.");
        Label2.Move(4200, 1200, 1900, 195);
        picIcon.Move(120, 1560, 480, 480);
        lblDesc.SetWordWrap(true);
        lblDesc.Move(780, 1560, 5820, 2040);
        Label1.SetAutoSize(true);
        Label1.SetCaption("View ");
        Label1.Move(780, 3720, 390, 195);
        lblQorvex.SetAutoSize(true);
        lblQorvex.Move(1170, 3720, 3000, 195);
        Label4.SetAutoSize(true);
        Label4.SetCaption("for the latest information.");
        Label4.Move(4200, 3720, 1900, 195);
        fraSplit1.Move(120, 4020, 6480, 30);
        cmdOK.SetCaption("OK");
        // Default and Cancel together let both Enter and Esc close the box.
        cmdOK.SetDefault(true);
        cmdOK.SetCancel(true);
        cmdOK.Move(3960, 4200, 1215, 375);
        cmdSysInfo.SetCaption("&System Info...");
        cmdSysInfo.Move(5340, 4200, 1260, 375);
    });
    // The picture passes the link label, not itself, so both clicks take the same path through
    // OpenPage.
    Picture2.Click = [this] { OpenPage(lblDownloadsPage, "OtherDownloads.php"); };
    lblDownloadsPage.Click = [this] { OpenPage(lblDownloadsPage, "OtherDownloads.php"); };
    picIcon.Click = [this] { OpenPage(lblQorvex, "index.php"); };
    lblQorvex.Click = [this] { OpenPage(lblQorvex, "index.php"); };
    cmdOK.Click = [this] { vb::Quietly([&] { Unload(); }); };
    // The leading :: is needed: inside this class the bare name frmAbout means the class itself,
    // not the shared one at global scope.
    cmdSysInfo.Click = [] { ::frmAbout::cmdSysInfo_Click(); };
}

void frmAbout::Form_Load() {
    vb::Reported("frmAbout", "Form_Load", [&] {
        visited_ = false;
        const forms::AppInfo& app = forms::App();
        SetCaption("About " + app.ProductName);
        // With the identity that StartProgram copies in, 2, 0 and 0 read as "Version 2.0.0".
        lblVersion.SetCaption("Version " + vb::CStr(app.Major) + "." + vb::CStr(app.Minor) + "." +
                              vb::CStr(app.Revision));
        lblTitle.SetCaption(app.ProductName);
        lblDesc.SetCaption(
            std::string("Qorvex V3 is an integrated feature packed add-in tool for Microsoft\xAE VB6; a major "
                        "enhancement to the VB IDE. ") +
            "\r\n\r\n" + "It provides " +
            "36 add-ins plus many other functions that provide great productivity gains. It helps to remove " +
            "some of the repetitive elements in VB programming, this allows YOU to focus on YOUR more important " +
            "tasks." + "\r\n\r\n" +
            "The tool is designed to be highly integrated and configurable, to suit YOUR particular requirements. ");
        lblDownloadsPage.SetCaption(modRegister::Page("OtherDownloads.php"));
        lblQorvex.SetCaption(modRegister::WebHost());
        // Each line of labels reads on: the text after a link starts where the link ends.
        Label2.SetLeft(lblDownloadsPage.Left() + lblDownloadsPage.Width() + 30);
        // A link 2000 wide puts Label4 at 1170 + 2000 + 30 = 3200 instead of its design position
        // 4200. The width follows the caption, so this has to stay below the SetCaption calls.
        Label4.SetLeft(lblQorvex.Left() + lblQorvex.Width() + 30);
        // The set-up calls get a local flag, so they cannot change visited_.
        bool unvisited = false;
        modGeneral::MakeLink(lblDownloadsPage, "", 1, *this, unvisited);
        modGeneral::MakeLink(lblQorvex, "", 1, *this, unvisited);
    });
}

// Mode 2 is the click, the one call here that carries a page address; the others pass an empty
// one.
void frmAbout::OpenPage(forms::Label& label, const char* page) {
    vb::Quietly([&] { modGeneral::MakeLink(label, modRegister::Page(page), 2, *this, visited_); });
}

void frmAbout::Form_MouseMove() {
    // A move over the window doesn't tell which link the mouse left, so both are handled, with a
    // false flag in place of visited_.
    bool notVisited = false;
    vb::Quietly([&] { modGeneral::MakeLink(lblQorvex, "", 3, *this, notVisited); });
    vb::Quietly([&] { modGeneral::MakeLink(lblDownloadsPage, "", 3, *this, notVisited); });
}

void frmAbout::lblQorvex_MouseMove() {
    vb::Quietly([&] { modGeneral::MakeLink(lblQorvex, "", 4, *this, visited_); });
}

void frmAbout::lblDownloadsPage_MouseMove() {
    vb::Quietly([&] { modGeneral::MakeLink(lblDownloadsPage, "", 4, *this, visited_); });
}

}  // namespace comregtool
