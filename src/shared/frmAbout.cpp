/*
 * Runs the About dialog: it shows the product's name, running version, web link and support
 * address, starts the system information program, and compares the running version with one
 * published on a web page. The constructor sets the fixed design and binds the clicks; Form_Load
 * then fills in the texts and places the rows from the sizes those texts give. Addresses come from
 * the settings section "About", with built-in defaults. The flag visited_ is cleared on load and
 * passed along by the link's click and hover handlers. Event handlers work inside vb::Quietly or
 * vb::Reported, so a failing step is either dropped or reported.
 */
#include "shared/frmAbout.h"

#include "platform/forms/User.h"
#include "platform/os/FileSystem.h"
#include "platform/os/Process.h"
#include "platform/registry/Registry.h"
#include "platform/registry/Settings.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "shared/Globals.h"
#include "shared/modGeneral.h"
#include "shared/WindowPositions.h"

namespace {

// Loading and saving the window's place both use this one id, so the place written on OK is the
// place read at the next load.
constexpr std::string_view kPositionId = modGeneral::PositionOf("sfghsdfgksdfg3547yuj").id;
constexpr std::string_view kProductName = "QorvexPlim";
constexpr std::string_view kAboutSection = "About";
constexpr long kOuterWidth = 6810;
constexpr long kOuterHeight = 4430;

// An error while reading leaves value empty, so a failed read, a missing entry and an entry stored
// as empty text all answer the placeholder.
std::string Setting(std::string_view name, std::string_view placeholder) {
    std::string value;
    vb::Quietly([&] { value = vb::GetSetting(globals::AppName, kAboutSection, name, placeholder); });
    return value.empty() ? std::string(placeholder) : value;
}

std::string RunningVersion() {
    return vb::CStr(globals::VersionMajor) + "." + vb::CStr(globals::VersionMinor) + "." +
           vb::CStr(globals::VersionRevision);
}

// A string value of HKEY_LOCAL_MACHINE; "" when it is missing.
std::string MachineValue(std::string_view subKey, std::string_view valueName) {
    using namespace registry;
    // The type is read but not checked, so callers must ask for values that hold text.
    HKEY key = 0;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, subKey, key) != ERROR_SUCCESS) return {};
    DWORD type = 0;
    std::string data;
    const long status = RegQueryValueEx(key, valueName, type, data);
    // Closed before the status is looked at, so the key is released whether or not the value was
    // found.
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) return {};
    // Registry strings may carry their terminating NUL. Cut here, since a file name appended after
    // it would sit behind an embedded NUL.
    if (const auto nul = data.find('\0'); nul != std::string::npos) data.resize(nul);
    return data;
}

// Checks the characters only: "1.2.3" passes and "1.2b" does not, but "1.2" passes too, so the
// caller still has to count the parts.
bool IsVersionText(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789.") == std::string_view::npos;
}

}  // namespace

std::string frmAbout::WebHost() { return Setting("WebHost", "https://www.example.com"); }
std::string frmAbout::SupportEmail() { return Setting("SupportEmail", "support@example.com"); }
std::string frmAbout::MailingList() { return Setting("MailingList", "https://www.example.com/MailingList.php"); }

frmAbout::frmAbout() : Form("frmAbout") {
    Design([&] {
        SetBorderStyle(forms::vbFixedDialog);
        SetMinButton(false);
        SetMaxButton(false);
        SetShowInTaskbar(false);
        SetStartUpPosition(forms::vbStartUpScreen);
        // Lets the form see keys before the focused button does, which Form_KeyDown needs for its
        // help key.
        SetKeyPreview(true);
        Move(0, 0, kOuterWidth, kOuterHeight);

        picIcon.Move(120, 120, 480, 480);
        lblTitle.SetAutoSize(true);
        lblTitle.Move(780, 120, 1200, 240);
        lblVersion.SetAutoSize(true);
        lblVersion.Move(2160, 120, 1200, 240);
        lblDescription.SetWordWrap(true);
        lblDescription.SetForeColor(forms::vbBlack);
        lblDescription.Move(780, 480, 4440, 1080);
        fraSplit1.Move(120, 1560, 5100, 30);
        lblEmail.SetWordWrap(true);
        lblEmail.Move(120, 1700, 5100, 400);
        cmdEmail.SetCaption("&Email");
        cmdEmail.SetToolTipText("Loads your email client");
        cmdEmail.Move(5400, 1700, 1215, 345);
        lblLatestVersion.SetAutoSize(true);
        lblLatestVersion.Move(120, 2400, 2000, 195);
        lblDownloadsPage.SetAutoSize(true);
        lblDownloadsPage.Move(2150, 2400, 2000, 195);
        cmdGetVersionDesc.SetCaption("Latest &Version");
        cmdGetVersionDesc.SetToolTipText("Check that you are using the latest version");
        cmdGetVersionDesc.Move(5400, 2400, 1215, 345);
        fraSplit2.Move(120, 2760, 5100, 30);
        cmdOK.SetCaption("OK");
        // Being both the default and the cancel button, OK answers Enter and Esc alike, so either
        // key also saves the window's position through cmdOK_Click.
        cmdOK.SetDefault(true);
        cmdOK.SetCancel(true);
        cmdOK.Move(5400, 2900, 1215, 345);
        cmdSysInfo.SetCaption("&System Info...");
        cmdSysInfo.Move(5400, 3290, 1215, 345);
    });
    picIcon.Click = [this] { OpenLink(); };
    lblDownloadsPage.Click = [this] { OpenLink(); };
    lblEmail.Click = [this] { cmdEmail_Click(); };
    cmdEmail.Click = [this] { cmdEmail_Click(); };
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdSysInfo.Click = [this] { cmdSysInfo_Click(); };
    cmdGetVersionDesc.Click = [this] { cmdGetVersionDesc_Click(); };
}

void frmAbout::Form_Load() {
    vb::Reported("frmAbout", "Form_Load", [&] {
        visited_ = false;
        modGeneral::LoadFormPosition(*this, kPositionId);
        SetCaption("About " + std::string(kProductName));
        lblVersion.SetCaption("Version " + RunningVersion());
        lblTitle.SetCaption(std::string(kProductName));
        // The title label sizes itself to its caption, so its width is right only after the
        // caption is set; the version follows 120 twips behind it.
        lblVersion.SetLeft(lblTitle.Left() + lblTitle.Width() + 120);
        bool unused = false;
        modGeneral::MakeLink(lblDownloadsPage, "", 1, *this, unused);
        cmdEmail.SetVisible(true);
        lblEmail.SetCaption("If you have questions, suggestions or bug reports use the email address " +
                            SupportEmail() + ".");
        lblLatestVersion.SetCaption("The " + globals::AppName + " web site is at ");
        lblDownloadsPage.SetLeft(lblLatestVersion.Left() + lblLatestVersion.Width() + 30);
        lblDownloadsPage.SetCaption(ProductPage());
        lblDescription.SetCaption(globals::AppName +
                                  " is an integrated and highly configurable Add-in suite for MS Visual Basic 6." +
                                  "\r\n\r\n" +
                                  "Its main purpose is to remove the repetitive elements to programming in VB "
                                  "allowing you to focus on more important tasks.");
        // From here each row is placed from the one above, so the order matters. With the design's
        // top of 480 and height of 1080, the height becomes 1180, the first split line lands at
        // 480 + 1180 + 150 = 1810, the email row at 1935 and the web site row at 2285.
        lblDescription.SetHeight(lblDescription.Height() + 100);
        fraSplit1.SetTop(lblDescription.Top() + lblDescription.Height() + 150);
        lblEmail.SetTop(fraSplit1.Top() + 125);
        cmdEmail.SetTop(lblEmail.Top());
        lblLatestVersion.SetTop(lblEmail.Top() + 350);
        lblDownloadsPage.SetTop(lblLatestVersion.Top());
        cmdGetVersionDesc.SetTop(lblLatestVersion.Top());
        fraSplit2.SetTop(lblDownloadsPage.Top() + 180);
        fraSplit2.SetWidth(fraSplit1.Width());
        fraSplit2.SetLeft(fraSplit1.Left());
        cmdOK.SetTop(fraSplit2.Top() + 100);
        cmdSysInfo.SetTop(cmdOK.Top() + 290);
        cmdGetVersionDesc.SetVisible(true);
    });
}

void frmAbout::Form_Activate() {
    vb::Quietly([&] { cmdOK.SetFocus(); });
}

void frmAbout::Form_Resize() {
    // Holds the dialog at its fixed size. The two settings are guarded separately, so a refused
    // width does not skip the height.
    vb::Quietly([&] { SetWidth(kOuterWidth); });
    vb::Quietly([&] { SetHeight(kOuterHeight); });
}

void frmAbout::Form_KeyDown(int& keyCode, int shift) {
    // Key code 112 is F1.
    if (keyCode == 112) vb::Quietly([&] { modGeneral::ShowHelpTopic(hWnd(), "Help_Index.html"); });
}

void frmAbout::Form_MouseMove() {
    // A local flag stands in for visited_, so moving over the form leaves the link's visited state
    // alone.
    bool notVisited = false;
    vb::Quietly([&] { modGeneral::MakeLink(lblDownloadsPage, "", 3, *this, notVisited); });
}

void frmAbout::lblDownloadsPage_MouseMove() {
    vb::Quietly([&] { modGeneral::MakeLink(lblDownloadsPage, "", 4, *this, visited_); });
}

void frmAbout::OpenLink() {
    vb::Quietly([&] { modGeneral::MakeLink(lblDownloadsPage, ClickAddress(), 2, *this, visited_); });
}

void frmAbout::cmdEmail_Click() {
    vb::Quietly([&] { modGeneral::SendEmail(hWnd(), SupportEmail(), globals::AppName + " FeedBack", ""); });
}

void frmAbout::cmdOK_Click() {
    // Saved while the form is still loaded. A failed save does not keep the dialog open, because
    // unloading has its own guard.
    vb::Quietly([&] { modGeneral::SaveFormPosition(*this, kPositionId); });
    vb::Quietly([&] { Unload(); });
}

void frmAbout::cmdSysInfo_Click() {
    vb::Reported("frmAbout", "cmdSysInfo_Click", [&] {
        // The first value is taken as the program's full path; the fallback gives only a folder,
        // so the program's name is appended and the file looked for before it is started.
        std::string program = MachineValue("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH");
        if (program.empty()) {
            const std::string folder = MachineValue("SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO");
            if (!folder.empty()) {
                program = folder + "\\MSINFO32.EXE";
                if (!os::FileSystemObject().FileExists(program)) {
                    forms::Refuse("The System Information program " + program + " cannot be found.", forms::vbExclamation);
                    return;
                }
            }
        }
        if (program.empty()) {
            forms::Refuse("The System Information program MSINFO32.EXE is not installed on this machine.",
                          forms::vbExclamation);
            return;
        }
        os::StartProcess({program}, os::vbNormalFocus);
    });
}

// Success means the page was fetched and searched, not that a version was found: an empty answer
// with success true is a page without a usable marker. On failure success stays false.
std::string frmAbout::GetLatestVersionDesc(bool& success) {
    success = false;
    try {
        const std::string page = Inet1.OpenURL(VersionPage());
        const std::string startMarker = "<META NAME=\"Version\" CONTENT=\"";
        std::string version;
        const long start = vb::InStr(page, startMarker);
        if (start > 0) {
            // Positions count from 1. With the 30-character marker at 11, the text starts at 41;
            // for "1.2.3" the closing mark is at 46, so 46 - 41 = 5 characters are taken. A
            // missing closing mark gives 0, which the test below turns away before a negative
            // length can arise.
            const long end = vb::InStr(start + 1, page, "\">");
            const long first = start + vb::Len(startMarker);
            if (end >= first) version = vb::Mid(page, first, end - first);
        }
        success = true;
        return version;
    } catch (...) {
        vb::Error e = vb::ToError(std::current_exception());
        // A timeout gets a plain message, a request still under way gets none, and other errors
        // are reported with their source.
        if (e.Number == net::icTimeout) {
            forms::Refuse("Can't connect to the internet at the present time!", forms::vbExclamation);
        } else if (e.Number != net::icStillExecuting) {
            vb::AppendSource(e, "frmAbout", "GetLatestVersionDesc");
            vb::ReportError(e);
        }
        return {};
    }
}

void frmAbout::cmdGetVersionDesc_Click() {
    vb::Reported("frmAbout", "cmdGetVersionDesc_Click", [&] {
        bool success = false;
        const std::string version = GetLatestVersionDesc(success);
        // Any message due was already given by GetLatestVersionDesc.
        if (!success) return;
        if (version.empty()) {
            forms::Refuse("Unable to get the lastest version details!\r\n\r\nPlease look at the downloads page " +
                              VersionPage() + " or join the mailing list at " + MailingList() + ".",
                          forms::vbExclamation);
            return;
        }
        // Only a version made of digits and dots is compared or shown; anything else is a type mismatch.
        if (!IsVersionText(version)) vb::Raise(13);
        const auto parts = vb::Split(version, ".");
        // Three parts are needed, else error 9, subscript out of range, goes to the reporting
        // wrapper; parts after the third are ignored.
        if (parts.size() < 3) vb::Raise(9);
        const long major = vb::CLng(parts[0]), minor = vb::CLng(parts[1]), revision = vb::CLng(parts[2]);
        // Compared as numbers, a lower part counting only when those above it are equal: 1.10.0 is
        // newer than 1.9.5, though as text it would sort before it. An equal or older published
        // version counts as up to date.
        const bool newer = major > globals::VersionMajor ||
                           (major == globals::VersionMajor && minor > globals::VersionMinor) ||
                           (major == globals::VersionMajor && minor == globals::VersionMinor &&
                            revision > globals::VersionRevision);
        if (newer) {
            forms::MsgBox("The lastest version available is " + version + " and you are using " + RunningVersion() + "!",
                          forms::vbExclamation);
        } else {
            forms::MsgBox("You are using the latest version!", forms::vbInformation);
        }
    });
}
