// Help display, the shared tool-form commands, the About box and links of modGeneral.
#include <cstdio>

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/User.h"
#include "platform/htmlhelp/HtmlHelp.h"
#include "platform/os/FileSystem.h"
#include "platform/os/Process.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "shared/Globals.h"
#include "shared/frmAbout.h"
#include "shared/modGeneral.h"

namespace modGeneral {

namespace {

// A bare file name: ShowHelpTopic puts the folder and a backslash in front, so no path belongs
// here.
constexpr std::string_view kHelpFile = "QorvexPlim.chm";

// The add-in's folder as the person knows it (a Windows path).
std::string AddInFolderShown() {
    const std::string& folder = globals::AddInFolder();
    // A leading "/" marks a folder that is not in Windows form. If the conversion fails or gives
    // nothing, the stored folder is returned as it stands, so the caller still has a path to show.
    if (!folder.empty() && folder.front() == '/') {
        std::string shown;
        if (vb::Quietly([&] { shown = os::ToWindowsPath(folder); }) && !shown.empty()) return shown;
    }
    return folder;
}

// Installed by the code generators when the add-in's tools are registered: a registry of the process, as
// the tool table is (this layer cannot call up to the editor's own layer).
FormFactory& CustomErrorHandlersForm() {
    // Built empty on the first call and handed out by reference, so the setter replaces the
    // factory in place and ShowCustomErrorHandlers can test whether one is there.
    static FormFactory factory;
    return factory;
}

// Percent-encoding of a mailto field (RFC 6068): the text as UTF-8, every byte but the unreserved
// characters written as %XX.
std::string PercentEncode(std::string_view cp1252) {
    std::string result;
    // Converting to UTF-8 first turns a character beyond ASCII into several bytes, each escaped on
    // its own: e acute, E9 in cp1252, becomes C3 A9 and so "%C3%A9". The unsigned type keeps bytes
    // above 7F from turning negative in the "%02X" below.
    for (unsigned char c : vb::ToUtf8(cp1252)) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            result += static_cast<char>(c);
        } else {
            // Room for "%", two hex digits and the closing null.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            result += hex;
        }
    }
    return result;
}

// In these colour values red is the lowest byte and blue the highest, the reverse of the usual
// RRGGBB notation.
constexpr long kBlue = 0xFF0000;    // RGB(0, 0, 255)
constexpr long kPurple = 0x800080;  // RGB(128, 0, 128)
constexpr long kRed = 0x0000FF;     // RGB(255, 0, 0)

}  // namespace

void ShowHelpTopic(long hWnd, std::string_view topic) {
    vb::Quietly([&] {
        const std::string folder = AddInFolderShown();
        const std::string path = folder + "\\" + std::string(kHelpFile);
        // The file is looked for before the viewer is called, so a missing one leads to the
        // message below, which names the full path tried.
        if (os::FileSystemObject().FileExists(path)) {
            htmlhelp::HtmlHelpA(hWnd, path, htmlhelp::HH_DISPLAY_TOPIC, "Contents\\" + std::string(topic));
            return;
        }
        const std::string& app = globals::AppName;
        forms::Refuse("The help file for " + app + ", " + path + ", appears to be missing. " + "\r\n\r\n" +
                          "Please extract the Help file from the " + app +
                          " zipfile or download the latest version from the web site.",
                      forms::vbExclamation | forms::vbOKOnly, app);
    });
}

void ShowCustomErrorHandlers() {
    const FormFactory& factory = CustomErrorHandlersForm();
    // Calling an empty std::function throws, so the test must come before the call.
    if (!factory) return;
    std::unique_ptr<forms::Form> form;
    // A factory that fails leaves form null, and the next test then ends the command.
    vb::Quietly([&] { form = factory(); });
    if (!form) return;
    // Show and Unload are guarded apart, so the form is still unloaded when showing it fails; form
    // then destroys it on return.
    vb::Quietly([&] { form->Show(forms::vbModal); });
    vb::Quietly([&] { form->Unload(); });
}

void SetCustomErrorHandlersForm(FormFactory factory) { CustomErrorHandlersForm() = std::move(factory); }

void ShowAbout() {
    frmAbout about;
    // The modal Show holds this function until the box is closed, so about, a local object,
    // outlives its time on the screen.
    vb::Quietly([&] { about.Show(forms::vbModal); });
    vb::Quietly([&] { about.Unload(); });
}

void MakeLink(forms::Label& label, std::string_view address, int mode, forms::Form& owner, bool& visited) {
    vb::Reported("modGeneral", "MakeLink", [&] {
        switch (mode) {
            case 1:
                label.SetForeColor(kBlue);
                break;
            case 2:
                os::ShellExecute(owner.hWnd(), "Open", address, "", globals::AddInFolder(), os::vbNormalFocus);
                label.SetForeColor(kPurple);
                // The caller owns this flag and must pass the same one on later calls: mode 3
                // reads it to choose between purple and blue.
                visited = true;
                break;
            case 3:
                label.Font().Underline = false;
                label.SetForeColor(visited ? kPurple : kBlue);
                break;
            case 4:
                label.SetForeColor(kRed);
                label.Font().Underline = true;
                break;
            default:
                break;
        }
    });
}

std::string MailtoAddress(std::string_view address, std::string_view subject, std::string_view body) {
    // Subject and body are encoded so that a "&" or "?" inside them is not read as a separator: "A
    // & B" becomes "A%20%26%20B". The address goes in as given.
    return "mailto:" + std::string(address) + "?subject=" + PercentEncode(subject) + "&body=" + PercentEncode(body);
}

void SendEmail(long hWnd, std::string_view address, std::string_view subject, std::string_view body) {
    vb::Quietly([&] {
        const long result =
            os::ShellExecute(hWnd, "", MailtoAddress(address, subject, body), "", globals::AddInFolder(), os::vbNormalFocus);
        // ShellExecute signals success with a value above 32; anything up to 32 is an error code.
        if (result <= 32)
            forms::Refuse("Error occurred, Cannot send email!", forms::vbExclamation, "EMail disabled or not installed");
    });
}

}  // namespace modGeneral
