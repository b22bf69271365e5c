// The Register program's window and about box: their renderings, the links, the help and the error form.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/forms/App.h"
#include "platform/forms/User.h"
#include "platform/htmlhelp/HtmlHelp.h"
#include "platform/os/Process.h"
#include "platform/registry/Registry.h"
#include "platform/registry/Settings.h"
#include "platform/vb/Strings.h"
#include "register/frmAbout.h"
#include "register/frmRegister.h"
#include "register/frmVBError.h"
#include "register/modRegister.h"

namespace fs = std::filesystem;

namespace {

// Reads the bytes unchanged, line ends included, and converts them from UTF-8 to the strings the
// forms use, so the result can be compared directly with Render(). A file that can't be opened
// gives an empty text.
std::string Fixture(const std::string& name) {
    std::ifstream in(fs::path(QP_FIXTURES_DIR) / "register" / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return vb::FromUtf8(s.str());
}

// Colours are written with blue in the high byte and red in the low one: 0x00FF0000 is pure blue,
// 0x000000FF pure red, and equal parts of 0x80 give purple.
constexpr long kBlue = 0x00FF0000, kPurple = 0x00800080, kRed = 0x000000FF;

class RegisterForms : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("qp_register_forms_" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        // An in-memory store gives each test empty settings and leaves the user's own alone. It is
        // in place before StartProgram, so the program starts on it.
        registry::UseStore(registry::OpenStore(":memory:"));
        modRegister::StartProgram(folder_.string());
        forms::ClearShownBoxes();
        os::ClearShellRequests();
        // Answers true as if the desktop had opened the page, so no browser starts; the request
        // can still be read from ShellRequests().
        os::SetDesktopOpener([](const os::ShellRequest&) { return true; });
        htmlhelp::ClearHelpRequests();
        htmlhelp::SetViewer([](const htmlhelp::HelpRequest&) { return true; });
    }
    void TearDown() override {
        os::SetDesktopOpener(nullptr);
        htmlhelp::SetViewer(nullptr);
        fs::remove_all(folder_);
        // The version test changes these fields, which outlive the fixture.
        forms::App() = forms::AppInfo{};
    }
    // Gives the target of the latest request and checks its verb on the way. With no request yet
    // it returns a readable text, since back() on an empty list is undefined.
    std::string LastOpened() {
        const auto& r = os::ShellRequests();
        if (r.empty()) return "(nothing)";
        EXPECT_EQ(vb::LCase(r.back().Verb), "open");
        return r.back().File;
    }

    fs::path folder_;
    forms::ScriptedUser user_;
    // Declared after user_ because it is built from it: members are destroyed in reverse order, so
    // the scope ends while its user still exists.
    forms::UserScope scope_{user_};
};

TEST_F(RegisterForms, TheWindowAndTheAboutBoxMatchTheirRenderings) {
    comregtool::frmRegister window;
    window.Show(forms::vbModeless);
    EXPECT_EQ(window.Render(), Fixture("frmRegister.txt"));
    EXPECT_EQ(window.ScaleWidth(), 6420);
    EXPECT_EQ(window.ScaleHeight(), 1815);
    EXPECT_TRUE(forms::ShownMessageBoxes().empty());

    // The about box as the File menu shows it: modally.
    std::string rendering;
    long scaleWidth = 0, scaleHeight = 0;
    // The steps are queued before the click because a modal form holds the caller until it closes.
    // The callback copies what the test needs while the box is open, and the click on cmdOK then
    // lets UserClick return.
    user_.OnForm("frmAbout").Call([&](forms::Form& about) {
        rendering = about.Render();
        scaleWidth = about.ScaleWidth();
        scaleHeight = about.ScaleHeight();
    }).Click("cmdOK");
    window.mnuAbout.UserClick();
    EXPECT_EQ(rendering, Fixture("frmAbout.txt"));
    EXPECT_EQ(scaleWidth, 6720);
    EXPECT_EQ(scaleHeight, 4830);
    window.Release();
}

TEST_F(RegisterForms, TheVersionLineFollowsTheIdentity) {
    // Only two of the three parts are set here; the leading 2 is already there after SetUp. The
    // two-digit 12 shows that the revision is neither padded nor cut.
    forms::App().Minor = 1;
    forms::App().Revision = 12;
    comregtool::frmAbout about;
    about.Load();
    EXPECT_EQ(about.lblVersion.Caption(), "Version 2.1.12");
    EXPECT_EQ(about.Caption(), "About Qorvex Component Registering Tool");
    EXPECT_EQ(about.lblTitle.Caption(), "Qorvex Component Registering Tool");
    about.Release();
}

// The link is blue at rest, purple once clicked, and red and underlined under the pointer. Moving
// over the form puts it back to blue, even after a click.
TEST_F(RegisterForms, TheWindowsLinkColoursAndOpensThePages) {
    comregtool::frmRegister window;
    window.Show(forms::vbModeless);
    EXPECT_EQ(window.lblQorvex.ForeColor(), kBlue);
    window.lblQorvex.UserClick();
    EXPECT_EQ(window.lblQorvex.ForeColor(), kPurple);
    EXPECT_EQ(LastOpened(), "https://www.example.com/index.php");
    EXPECT_EQ(os::ShellRequests().back().Folder, folder_.string());
    window.Form_MouseMove();
    EXPECT_EQ(window.lblQorvex.ForeColor(), kBlue);
    EXPECT_FALSE(window.lblQorvex.Font().Underline);
    window.lblQorvex_MouseMove();
    EXPECT_EQ(window.lblQorvex.ForeColor(), kRed);
    EXPECT_TRUE(window.lblQorvex.Font().Underline);
    // Clears the red first, so the purple checked below can only come from the click on the
    // picture.
    window.Form_MouseMove();
    window.picIcon.UserClick();
    EXPECT_EQ(LastOpened(), "https://www.example.com/Downloads.php");
    EXPECT_EQ(window.lblQorvex.ForeColor(), kPurple);
    window.Picture1.UserClick();
    EXPECT_EQ(LastOpened(), "https://www.example.com/OtherDownloads.php");
    window.Picture2.UserClick();
    EXPECT_EQ(LastOpened(), "https://www.example.com/index.php");
    window.Release();
}

TEST_F(RegisterForms, TheSiteIsASettingOfTheProgram) {
    vb::SaveSetting("Register", "About", "WebHost", "https://tools.test");
    comregtool::frmRegister window;
    window.Show(forms::vbModeless);
    EXPECT_EQ(window.lblQorvex.Caption(), "https://tools.test");
    window.picIcon.UserClick();
    EXPECT_EQ(LastOpened(), "https://tools.test/Downloads.php");
    window.Release();
}

// Each picture colours only the label of the page it opens, so the other label is checked as well.
// picIcon opens index.php here, but Downloads.php in the main window.
TEST_F(RegisterForms, TheAboutBoxsPicturesOpenTheirPagesAndColourTheirLabels) {
    comregtool::frmAbout about;
    about.Show(forms::vbModeless);
    EXPECT_EQ(about.lblQorvex.ForeColor(), kBlue);
    EXPECT_EQ(about.lblDownloadsPage.ForeColor(), kBlue);
    about.picIcon.UserClick();
    EXPECT_EQ(LastOpened(), "https://www.example.com/index.php");
    EXPECT_EQ(about.lblQorvex.ForeColor(), kPurple);
    EXPECT_EQ(about.lblDownloadsPage.ForeColor(), kBlue);
    about.Picture2.UserClick();
    EXPECT_EQ(LastOpened(), "https://www.example.com/OtherDownloads.php");
    EXPECT_EQ(about.lblDownloadsPage.ForeColor(), kPurple);
    about.lblDownloadsPage_MouseMove();
    EXPECT_TRUE(about.lblDownloadsPage.Font().Underline);
    about.Form_MouseMove();
    EXPECT_EQ(about.lblQorvex.ForeColor(), kBlue);
    EXPECT_EQ(about.lblDownloadsPage.ForeColor(), kBlue);
    EXPECT_FALSE(about.lblDownloadsPage.Font().Underline);
    about.Release();
}

TEST_F(RegisterForms, HelpOpensItsTopicOrNamesTheMissingFile) {
    std::ofstream(folder_ / "Register.chm") << "help";
    comregtool::frmRegister window;
    window.Show(forms::vbModeless);
    EXPECT_TRUE(window.mnuContents.Visible());
    window.mnuContents.UserClick();
    ASSERT_EQ(htmlhelp::HelpRequests().size(), 1u);
    EXPECT_EQ(htmlhelp::HelpRequests()[0].Data, "Contents\\RegisterDlls.html");

    // Removed while the window stays open, which shows that the click itself looks for the file
    // rather than relying on what was found at loading.
    fs::remove(folder_ / "Register.chm");
    window.mnuContents.UserClick();
    ASSERT_EQ(forms::ShownMessageBoxes().size(), 1u);
    const auto& box = forms::ShownMessageBoxes()[0];
    EXPECT_EQ(box.Title, "Register");
    EXPECT_EQ(box.Icon(), forms::vbExclamation);
    EXPECT_EQ(box.Prompt, "The help file for Register, " + (folder_ / "Register.chm").string() +
                              ", appears to be missing. \r\n\r\nPlease extract the Help file from the "
                              "Register zipfile or download the latest version from the web site - "
                              "https://www.example.com/OtherDownloads.php.");
    window.Release();
}

TEST_F(RegisterForms, SystemInfoGivesTheAddInsMessages) {
    // Both the answer and the form's steps must be waiting before the menu click: cmdSysInfo
    // raises the message box inside the modal about box, and cmdOK closes that box afterwards.
    user_.AnswerMsgBox(forms::vbOK);
    user_.OnForm("frmAbout").Click("cmdSysInfo").Click("cmdOK");
    comregtool::frmRegister window;
    window.Show(forms::vbModeless);
    window.mnuAbout.UserClick();
    ASSERT_EQ(forms::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(forms::ShownMessageBoxes()[0].Prompt,
              "The System Information program MSINFO32.EXE is not installed on this machine.");
    EXPECT_EQ(forms::ShownMessageBoxes()[0].Title, "Register");
    window.Release();
}

TEST_F(RegisterForms, TheErrorFormIsTheProgramsOwn) {
    std::string source;
    long closeHeight = 0;
    // The scripted step hands over the base class, so the cast is needed to reach this form's own
    // controls. It holds only while the form shown under this name is the Register program's.
    user_.OnForm("frmVBError").Call([&](forms::Form& f) {
        auto& form = static_cast<comregtool::frmVBError&>(f);
        source = form.txtSource.Text();
        closeHeight = form.cmdClose.Height();
    }).Click("cmdClose");
    comregtool::InstallErrorForm();
    // Reported runs the lambda and passes the raised error 5 to the installed reporter, which
    // shows the form. The reporter is cleared right after because TearDown doesn't do it, and
    // later tests would inherit it.
    vb::Reported("frmAbout", "Form_Load", [] { vb::Raise(5); });
    vb::SetReporter(nullptr);
    EXPECT_EQ(closeHeight, 375);
    // rfind with position 0 can match only at the start, so this checks the prefix and leaves the
    // rest of the source text open.
    EXPECT_EQ(source.rfind("QorvexComRegTool", 0), 0u) << source;
}

}  // namespace
