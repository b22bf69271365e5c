/*
 * Drives the about box through its controls and checks what reaches the user, the error reporter
 * and the desktop. The fixture swaps the registry for an in-memory store, records message boxes
 * and shell requests, and shows the box without blocking; each version test then supplies the
 * answer of the network. A derived fixture adds a temporary folder and machine-wide registry
 * values for the System Information button. The last piece of each path is read back from the
 * recorded boxes, errors, requests or settings.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <stdlib.h>

#include "support/ErrorRecorder.h"
#include "platform/forms/User.h"
#include "platform/net/Inet.h"
#include "platform/os/FileSystem.h"
#include "platform/os/Process.h"
#include "platform/registry/Registry.h"
#include "platform/registry/Settings.h"
#include "shared/Globals.h"
#include "shared/frmAbout.h"
#include "shared/modGeneral.h"

namespace {

class AboutBox : public ::testing::Test {
protected:
    void SetUp() override {
        // A new empty store for each test, installed before the box is shown, so settings saved by
        // one test cannot reach the next.
        registry::UseStore(registry::OpenStore(":memory:"));
        forms::ClearShownBoxes();
        os::ClearShellRequests();
        os::SetDesktopOpener([](const os::ShellRequest&) { return true; });
        about_.Show(forms::vbModeless);
    }
    void TearDown() override {
        // The transport and the desktop opener are global, so both are taken out again before the
        // next test.
        net::SetTransport(nullptr);
        os::SetDesktopOpener(nullptr);
        about_.Release();
    }
    // Clicks the Latest Version button with the page the version host answers.
    void CheckVersion(const std::string& page) {
        // The page is captured by value because the transport stays installed after this method
        // has returned. The address check inside runs only if the click really sends a request.
        net::SetTransport([page](const net::Request& r) {
            EXPECT_EQ(r.Url, "https://www.example.com/Downloads.php");
            return page;
        });
        about_.cmdGetVersionDesc.UserClick();
    }
    // Returns the text of the single box shown. The count check does not stop the test, so the
    // empty case is handled here to avoid indexing an empty list.
    std::string OnlyBox() {
        EXPECT_EQ(forms::ShownMessageBoxes().size(), 1u);
        return forms::ShownMessageBoxes().empty() ? std::string() : forms::ShownMessageBoxes()[0].Prompt;
    }

    // Declared before the scope that refers to it, and the box comes last. Members are destroyed
    // in reverse order, so the box goes first and the user outlives its scope.
    forms::ScriptedUser user_;
    forms::UserScope scope_{user_};
    frmAbout about_;
};

std::string Page(const std::string& marker) { return "<html><head>" + marker + "</head></html>"; }

TEST_F(AboutBox, LoadsItsTexts) {
    about_.Load();
    EXPECT_EQ(about_.Caption(), "About QorvexPlim");
    EXPECT_EQ(about_.lblVersion.Caption(), "Version 3.0.0");
    EXPECT_EQ(about_.lblTitle.Caption(), "QorvexPlim");
    EXPECT_EQ(about_.lblLatestVersion.Caption(), "The QorvexPlim web site is at ");
    EXPECT_EQ(about_.lblDownloadsPage.Caption(), "https://www.example.com/QorvexPlim.php");
    // The link follows the label in front of it: label left plus label width plus a gap of 30.
    EXPECT_EQ(about_.lblDownloadsPage.Left(), about_.lblLatestVersion.Left() + about_.lblLatestVersion.Width() + 30);
    EXPECT_EQ(about_.lblEmail.Caption(),
              "If you have questions, suggestions or bug reports use the email address support@example.com.");
    EXPECT_EQ(about_.lblDescription.Caption().substr(0, 79),
              "QorvexPlim is an integrated and highly configurable Add-in suite for MS Visual ");
    EXPECT_EQ(about_.lblEmail.Top(), about_.fraSplit1.Top() + 125);
    EXPECT_EQ(about_.cmdSysInfo.Top(), about_.cmdOK.Top() + 290);
    EXPECT_EQ(about_.lblDownloadsPage.ForeColor(), 0xFF0000);
}

TEST_F(AboutBox, AddressesAreSettings) {
    vb::SaveSetting("QorvexPlim", "About", "WebHost", "https://tools.test");
    vb::SaveSetting("QorvexPlim", "About", "SupportEmail", "help@tools.test");
    // A second box is built after the settings are saved, because the fixture's own box was
    // already shown with the default addresses.
    frmAbout about;
    about.Load();
    EXPECT_EQ(about.lblDownloadsPage.Caption(), "https://tools.test/QorvexPlim.php");
    EXPECT_EQ(frmAbout::VersionPage(), "https://tools.test/Downloads.php");
    EXPECT_EQ(frmAbout::ClickAddress(), "https://tools.test/QorvexPlim.php?About");
    EXPECT_NE(about.lblEmail.Caption().find("help@tools.test."), std::string::npos);
    about.Release();
}

TEST_F(AboutBox, ANewerPublishedVersionIsNamed) {
    CheckVersion(Page("<META NAME=\"Version\" CONTENT=\"3.0.1\">"));
    EXPECT_EQ(OnlyBox(), "The lastest version available is 3.0.1 and you are using 3.0.0!");
    EXPECT_EQ(forms::ShownMessageBoxes()[0].Icon(), forms::vbExclamation);
}

// Covers both sides of "not newer" against the running 3.0.0: 2.9.9 is lower and 3.0.0 is equal.
// The boxes are cleared on each pass because OnlyBox expects exactly one.
TEST_F(AboutBox, AnOlderOrEqualVersionIsTheLatest) {
    for (const char* version : {"2.9.9", "3.0.0"}) {
        forms::ClearShownBoxes();
        CheckVersion(Page(std::string("<META NAME=\"Version\" CONTENT=\"") + version + "\">"));
        EXPECT_EQ(OnlyBox(), "You are using the latest version!");
        EXPECT_EQ(forms::ShownMessageBoxes()[0].Icon(), forms::vbInformation);
    }
}

// The marker is matched case-sensitively, so the lower-case tag counts as absent even though it
// holds a newer version. Only the first 46 characters are compared, which is the sentence and its
// two line breaks; the text after them is left open.
TEST_F(AboutBox, AMarkerInAnotherCaseGivesNoVersion) {
    CheckVersion(Page("<meta name=\"Version\" content=\"3.0.1\">"));
    EXPECT_EQ(OnlyBox().substr(0, 46), "Unable to get the lastest version details!\r\n\r\n");
}

// Text after the digits makes the whole version invalid; it is not cut down to 3.0.1. The click
// handler reports error 13 (type mismatch) instead of showing a box, and the description must not
// carry any of the page's text.
TEST_F(AboutBox, AVersionThatIsNotDigitsAndDotsIsNeverShown) {
    ErrorRecorder recorder;
    CheckVersion(Page("<META NAME=\"Version\" CONTENT=\"3.0.1<b>evil</b>\">"));
    EXPECT_TRUE(forms::ShownMessageBoxes().empty());
    ASSERT_EQ(recorder.errors.size(), 1u);
    EXPECT_EQ(recorder.errors[0].Number, 13);
    EXPECT_EQ(recorder.errors[0].Source, "QorvexPlim.frmAbout.cmdGetVersionDesc_Click");
    EXPECT_EQ(recorder.errors[0].Description.find("evil"), std::string::npos);
}

// Two parts pass the digits-and-dots form but are not enough for a comparison, so 3.1 is reported
// as an error and not announced as newer than 3.0.0.
TEST_F(AboutBox, AVersionOfTwoPartsIsReported) {
    ErrorRecorder recorder;
    CheckVersion(Page("<META NAME=\"Version\" CONTENT=\"3.1\">"));
    ASSERT_EQ(recorder.errors.size(), 1u);
    EXPECT_EQ(recorder.errors[0].Source, "QorvexPlim.frmAbout.cmdGetVersionDesc_Click");
}

// Three transport failures take three routes: a timeout gives a message box, a request still
// running gives nothing, and a failed connection goes to the error reporter. The recorder must
// still be empty before the third, which proves that the first two were not reported.
TEST_F(AboutBox, NoConnectionGetsItsMessageAndABusyControlNothing) {
    ErrorRecorder recorder;
    // The return type is spelled out because the body only raises; without it the lambda would
    // return void and not fit a transport that answers with text.
    net::SetTransport([](const net::Request&) -> std::string { vb::Raise(net::icTimeout, "Inet", "Request timed out"); });
    about_.cmdGetVersionDesc.UserClick();
    EXPECT_EQ(OnlyBox(), "Can't connect to the internet at the present time!");
    forms::ClearShownBoxes();
    net::SetTransport([](const net::Request&) -> std::string { vb::Raise(net::icStillExecuting, "Inet"); });
    about_.cmdGetVersionDesc.UserClick();
    EXPECT_TRUE(forms::ShownMessageBoxes().empty());
    EXPECT_TRUE(recorder.errors.empty());
    net::SetTransport([](const net::Request&) -> std::string { vb::Raise(net::icConnectFailed, "Inet"); });
    about_.cmdGetVersionDesc.UserClick();
    ASSERT_EQ(recorder.errors.size(), 1u);
    // The path begins with the raising source, Inet, followed by the module and procedure that
    // reported it. The click handler is not in it, so the error was dealt with one level below.
    EXPECT_EQ(recorder.errors[0].Source, "Inet.frmAbout.GetLatestVersionDesc");
}

// Colours are in blue-green-red order: 0xFF0000 is blue, 0x0000FF red and 0x800080 purple. The
// link turns red and underlined under the pointer, purple once clicked, and plain blue again when
// the pointer moves over the form, even though it was visited.
TEST_F(AboutBox, TheLinkChangesColourAndOpensItsAddress) {
    about_.Load();
    about_.lblDownloadsPage_MouseMove();
    EXPECT_EQ(about_.lblDownloadsPage.ForeColor(), 0x0000FF);
    EXPECT_TRUE(about_.lblDownloadsPage.Font().Underline);
    about_.lblDownloadsPage.UserClick();
    ASSERT_EQ(os::ShellRequests().size(), 1u);
    EXPECT_EQ(os::ShellRequests()[0].Verb, "Open");
    EXPECT_EQ(os::ShellRequests()[0].File, "https://www.example.com/QorvexPlim.php?About");
    EXPECT_EQ(about_.lblDownloadsPage.ForeColor(), 0x800080);
    EXPECT_TRUE(about_.LinkVisited());
    about_.Form_MouseMove();
    EXPECT_EQ(about_.lblDownloadsPage.ForeColor(), 0xFF0000);
    EXPECT_FALSE(about_.lblDownloadsPage.Font().Underline);
}

TEST_F(AboutBox, EmailOpensAPreparedMessage) {
    about_.cmdEmail.UserClick();
    ASSERT_EQ(os::ShellRequests().size(), 1u);
    EXPECT_EQ(os::ShellRequests()[0].File, "mailto:support@example.com?subject=QorvexPlim%20FeedBack&body=");
}

TEST_F(AboutBox, F1OpensTheHelpIndex) {
    // The folder is one that should hold no help file, so the key press ends in the missing-file
    // message and no help window opens.
    globals::SetAddInFolder((std::filesystem::temp_directory_path() / "qp_shared_no_help").string());
    about_.PressKey(112);
    ASSERT_EQ(forms::ShownMessageBoxes().size(), 1u);
    EXPECT_NE(forms::ShownMessageBoxes()[0].Prompt.find("QorvexPlim.chm, appears to be missing."), std::string::npos);
}

// Stands outside the fixture because ShowAbout creates its own box, so it sets up its own store
// and user. The script must be queued before the call: a modal show returns only once the box is
// closed, here by the click on OK. The caption is copied while the box is open.
TEST(ShowAbout, ShowsTheBoxModallyAndOkSavesItsPlace) {
    registry::UseStore(registry::OpenStore(":memory:"));
    vb::SaveSetting("QorvexPlim", "Options", "seg360nsdgdg", "1");
    forms::ScriptedUser user;
    std::string caption;
    user.OnForm("frmAbout").Call([&](forms::Form& f) { caption = f.Caption(); }).Click("cmdOK");
    forms::UserScope scope(user);
    modGeneral::ShowAbout();
    EXPECT_EQ(caption, "About QorvexPlim");
    EXPECT_NE(vb::GetSetting("QorvexPlim", "Options", "xdfhd3456hjdf5ghasd"), "");
    EXPECT_EQ(vb::GetSetting("QorvexPlim", "Options", "dh5jfhjkgykisga5r"), "6810");
}

TEST(SendEmail, EncodesSubjectAndBody) {
    // Reserved characters are escaped so they cannot split the query: & becomes %26, ? becomes %3F
    // and = becomes %3D. A space becomes %20, not a plus sign. The single byte E9 is turned into
    // UTF-8 first and so gives two escapes, %C3%A9.
    EXPECT_EQ(modGeneral::MailtoAddress("a@b.test", "Hi & bye?", "x=1\r\n\xE9"),
              "mailto:a@b.test?subject=Hi%20%26%20bye%3F&body=x%3D1%0D%0A%C3%A9");
}

class SystemInfo : public AboutBox {
protected:
    void SetUp() override {
        // The base goes first because it installs the in-memory store that MachineValue later
        // writes to.
        AboutBox::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "qp_shared_msinfo_XXXXXX").string();
        // mkdtemp replaces the six X characters in the buffer itself, so the pattern has to be a
        // writable string and holds the real folder name afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // The error code overload keeps a failed removal from throwing, so the base clean-up still
        // runs.
        std::filesystem::remove_all(folder_, ec);
        AboutBox::TearDown();
    }
    void MachineValue(const char* key, const char* name, const std::string& value) {
        registry::HKEY h = 0;
        registry::RegCreateKeyEx(registry::HKEY_LOCAL_MACHINE, key, h);
        // The terminating zero is stored as part of the data, as is usual for REG_SZ values.
        registry::RegSetValueEx(h, name, registry::REG_SZ, value + std::string(1, '\0'));
        registry::RegCloseKey(h);
    }
    std::filesystem::path folder_;
};

// The registry names a folder that exists but is empty, so the message gives the full path that
// was tried.
TEST_F(SystemInfo, AMissingProgramIsNamed) {
    ErrorRecorder recorder;
    MachineValue("SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO", os::ToWindowsPath(folder_));
    about_.cmdSysInfo.UserClick();
    EXPECT_EQ(OnlyBox(), "The System Information program " + os::ToWindowsPath(folder_) + "\\MSINFO32.EXE cannot be found.");
    EXPECT_TRUE(recorder.errors.empty());
}

// With no registry value there is no folder to name, so the message carries the bare program name
// and a different wording.
TEST_F(SystemInfo, NoLocationAtAllIsNamedToo) {
    ErrorRecorder recorder;
    about_.cmdSysInfo.UserClick();
    EXPECT_EQ(OnlyBox(), "The System Information program MSINFO32.EXE is not installed on this machine.");
    EXPECT_TRUE(recorder.errors.empty());
}

// Only this one registry value is set, so the program can be found only after the earlier lookup
// came up empty.
TEST_F(SystemInfo, TheProgramInTheSecondLocationIsStarted) {
    ErrorRecorder recorder;
    const auto program = folder_ / "MSINFO32.EXE";
    const auto started = folder_ / "started";
    // The program leaves a mark of its start: written whole under another name, then renamed.
    std::ofstream(program) << "#!/bin/sh\necho \"$0\" > '" << started.string() << ".part' && mv '" << started.string()
                           << ".part' '" << started.string() << "'\n";
    // A newly written file is not executable. The temporary stream closed at the end of its
    // statement, so the script is complete before it is started.
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    MachineValue("SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO", os::ToWindowsPath(folder_));
    about_.cmdSysInfo.UserClick();
    EXPECT_TRUE(forms::ShownMessageBoxes().empty());
    EXPECT_TRUE(recorder.errors.empty());
    // The program runs on its own: wait for its mark (a bound on a hung start, not a measure of speed).
    for (int i = 0; i < 1000 && !std::filesystem::exists(started); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The wait ends after at most 1000 rounds of 10 ms, about ten seconds of sleeping, and then
    // fails here with a clear message.
    ASSERT_TRUE(std::filesystem::exists(started)) << "the System Information program was not started";
    std::ifstream mark(started);
    std::string startedAs;
    std::getline(mark, startedAs);
    std::error_code ec;
    // Compares the files and not the path texts, since the path went through its Windows form and
    // may be spelled differently.
    EXPECT_TRUE(std::filesystem::equivalent(startedAs, program, ec)) << startedAs;
}

}  // namespace
