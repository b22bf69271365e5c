/*
 * Runs the program's main window, whose loading does the real work: Form_Load has modRegister
 * write the Explorer commands and keeps a failure in configureFailed_. The link and the three
 * pictures go through OpenPage, which gets the page's address and hands it to modGeneral::MakeLink
 * along with visited_. The menu leads to the help file and to a modal about box. App.Path must be
 * set before the window loads, since the help file and the registration utility are both looked
 * for there.
 */
#include "register/frmRegister.h"

#include "platform/forms/App.h"
#include "platform/forms/User.h"
#include "platform/htmlhelp/HtmlHelp.h"
#include "platform/os/FileSystem.h"
#include "platform/vb/Error.h"
#include "register/frmAbout.h"
#include "register/modRegister.h"
#include "shared/modGeneral.h"

namespace comregtool {
namespace {

constexpr const char* kHelpFileName = "Register.chm";
// The topic's path inside the help file, so it has to match the name the page was compiled under.
constexpr const char* kHelpTopic = "Contents\\RegisterDlls.html";

}  // namespace

// Put together anew on each call, so it follows App.Path; a folder of C:\Tools gives
// C:\Tools\Register.chm.
std::string frmRegister::HelpFile() { return forms::App().Path + "\\" + kHelpFileName; }

frmRegister::frmRegister() : Form("frmRegister") {
    Design([&] {
        SetCaption(modRegister::Identity().ProductName);
        SetBorderStyle(forms::vbFixedSingle);
        SetMinButton(false);
        SetMaxButton(false);
        SetClientSize(6420, 1815);
        Picture1.Move(120, 120, 480, 480);
        Label1.SetWordWrap(true);
        Label1.SetCaption("You can now register and unregister components by right clicking and selecting the "
                          "appropriate item.");
        Label1.Move(780, 120, 5520, 435);
        picIcon.Move(120, 660, 480, 480);
        Label2.SetCaption("Qorvex is an add-in tool for Microsoft\xAE Visual Basic 6. V3 contains 36 add-ins with "
                          "many other features available.");
        Label2.SetWordWrap(true);
        Label2.Move(780, 660, 5520, 435);
        Picture2.Move(120, 1200, 480, 480);
        lblQorvex.SetAutoSize(true);
        lblQorvex.Move(780, 1380, 2000, 195);
        cmdOK.SetCaption("OK");
        cmdOK.SetDefault(true);
        cmdOK.SetCancel(true);
        cmdOK.Move(5160, 1320, 1140, 375);
        mnuFile.SetCaption("&File");
        mnuContents.SetCaption("Contents");
        mnuContents.SetShortcut("{F1}");
        mnuAbout.SetCaption("&About");
        mnuSep1.SetCaption("-");
        mnuExit.SetCaption("E&xit");
    });
    lblQorvex.Click = [this] { OpenPage("index.php"); };
    // Whichever picture is clicked, OpenPage works on lblQorvex, the one link label in the window.
    Picture1.Click = [this] { OpenPage("OtherDownloads.php"); };
    picIcon.Click = [this] { OpenPage("Downloads.php"); };
    Picture2.Click = [this] { OpenPage("index.php"); };
    cmdOK.Click = [this] { vb::Quietly([&] { Unload(); }); };
    mnuExit.Click = [this] { vb::Quietly([&] { Unload(); }); };
    mnuContents.Click = [this] { mnuContents_Click(); };
    mnuAbout.Click = [this] { mnuAbout_Click(); };
}

void frmRegister::Form_Load() {
    visited_ = false;
    configureFailed_ = false;
    try {
        // A vb::Error from this question skips the rest of the block: the commands are then not
        // written and the failure message follows.
        if (!os::FileSystemObject().FileExists(HelpFile())) mnuContents.SetVisible(false);
        lblQorvex.SetCaption(modRegister::WebHost());
        bool unvisited = false;
        modGeneral::MakeLink(lblQorvex, "", 1, *this, unvisited);
        configureFailed_ = !modRegister::WriteExplorerCommands();
    } catch (const vb::Error&) {
        // the runtime's errors only (a file-system question refused): a fault of the program goes on
        configureFailed_ = true;
    }
    // Two ways lead here: WriteExplorerCommands answered false, or a vb::Error was caught above.
    if (configureFailed_)
        vb::Quietly([] {
            forms::Refuse("Could not configure your computer to use this tool.", forms::vbExclamation,
                          modRegister::Identity().Title);
        });
}

void frmRegister::OpenPage(const char* page) {
    vb::Quietly([&] { modGeneral::MakeLink(lblQorvex, modRegister::Page(page), 2, *this, visited_); });
}

void frmRegister::Form_MouseMove() {
    // A local false goes in, so moving off the link leaves visited_ as it was.
    bool notVisited = false;
    vb::Quietly([&] { modGeneral::MakeLink(lblQorvex, "", 3, *this, notVisited); });
}

void frmRegister::lblQorvex_MouseMove() {
    vb::Quietly([&] { modGeneral::MakeLink(lblQorvex, "", 4, *this, visited_); });
}

void frmRegister::mnuContents_Click() {
    vb::Quietly([&] {
        // Asked again although Form_Load hides the item when the file is missing, because the file
        // can go away while the window is open.
        if (os::FileSystemObject().FileExists(HelpFile())) {
            htmlhelp::HtmlHelpA(hWnd(), HelpFile(), htmlhelp::HH_DISPLAY_TOPIC, kHelpTopic);
            return;
        }
        const std::string title = modRegister::Identity().Title;
        // The path as this machine's disks name it, where the person can put the file.
        forms::Refuse("The help file for " + title + ", " + os::ToNativePath(HelpFile()).string() +
                          ", appears to be missing. \r\n\r\n" +
                          "Please extract the Help file from the " + title +
                          " zipfile or download the latest version from the web site - " +
                          modRegister::Page("OtherDownloads.php") + ".",
                      forms::vbExclamation, title);
    });
}

void frmRegister::mnuAbout_Click() {
    vb::Quietly([&] {
        // The bare name finds comregtool::frmAbout before any global one. A local object is
        // enough, since a modal Show returns only once the box is closed.
        frmAbout about;
        vb::Quietly([&] { about.Show(forms::vbModal); });
        about.Release();
    });
}

}  // namespace comregtool
