// System queries, GUIDs, programs and the shell's open verb.
#include <gtest/gtest.h>
#include <locale.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/os/Process.h"
#include "platform/os/System.h"
#include "platform/os/Window.h"
#include "platform/vb/Error.h"
#include "support/SlowChmcmd.h"

namespace {

using namespace os;

TEST(System, ReportsTheNtFamilyVersionFive) {
    auto v = GetVersionEx();
    EXPECT_EQ(v.PlatformId, 2);
    EXPECT_EQ(v.MajorVersion, 5);
    // The override is process-wide and replaces what GetVersionEx returns until ResetVersion, so
    // the reset has to run before the test ends or later tests would see 4.10.
    SetVersionForTests(OsVersionInfo{4, 10, 1998, 1, ""});
    EXPECT_EQ(GetVersionEx().PlatformId, 1);
    ResetVersion();
    EXPECT_EQ(GetVersionEx().MinorVersion, 1);
}

// The separator of the numeric locale the environment names (LC_ALL first), without the process's own.
TEST(System, TheDecimalSeparatorFollowsTheNamedLocale) {
    const char* old = std::getenv("LC_ALL");
    // Copied because setenv may invalidate the pointer getenv returned; afterwards old is only
    // tested for null, which tells an unset variable from one set to nothing.
    const std::string saved = old ? old : "";
    // The last name matches no locale, so the fallback for an unknown name is checked to be a
    // point as well.
    for (const char* name : {"C", "POSIX", "C.UTF-8", "C.utf8", "no_SUCH.locale"}) {
        ::setenv("LC_ALL", name, 1);
        EXPECT_EQ(DecimalSeparator(), ".") << name;
    }
    // Where the system has a locale with a comma, it is read from the locale's files.
    if (locale_t german = newlocale(LC_NUMERIC_MASK, "de_DE.UTF-8", static_cast<locale_t>(0))) {
        // The object only probes whether the locale is installed; DecimalSeparator finds it by
        // name through LC_ALL.
        freelocale(german);
        ::setenv("LC_ALL", "de_DE.UTF-8", 1);
        EXPECT_EQ(DecimalSeparator(), ",");
    }
    if (old) ::setenv("LC_ALL", saved.c_str(), 1); else ::unsetenv("LC_ALL");
}

TEST(System, UserNameAndDecimalSeparatorHooks) {
    SetUserNameForTests("ann");
    EXPECT_EQ(UserName(), "ann");
    SetUserNameForTests("");
    SetDecimalSeparatorForTests(",");
    EXPECT_EQ(DecimalSeparator(), ",");
    SetDecimalSeparatorForTests("");
    // Which character comes back depends on the machine's locale, so only its presence is checked.
    EXPECT_FALSE(DecimalSeparator().empty());
}

TEST(Guids, AreFormattedAsThePlatformAndDiffer) {
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        std::string text = GuidToString(CoCreateGuid());
        // 32 hex digits, 4 hyphens and 2 braces make 38. It is an ASSERT because the checks below
        // index into the text.
        ASSERT_EQ(text.size(), 38u);
        EXPECT_EQ(text[0], '{');
        // The brace is at 0, eight digits at 1 to 8, a hyphen at 9, four digits at 10 to 13 and a
        // hyphen at 14, so 15 is the first digit of the third group.
        EXPECT_EQ(text[15], '4');  // version 4
        EXPECT_EQ(text.find_first_of("abcdef"), std::string::npos);
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 50u);
    Guid g = CoCreateGuid();
    EXPECT_EQ(GuidFromString(GuidToString(g)), g);
    EXPECT_THROW(GuidFromString("{1234}"), vb::Error);
}

TEST(Process, CommandLinesSplitByThePlatformsRules) {
    struct Case {
        const char* line;
        std::vector<std::string> args;
    } cases[] = {
        {"regsvr32 /s \"C:\\My Files\\a.dll\"", {"regsvr32", "/s", "C:\\My Files\\a.dll"}},
        {"a  b\tc", {"a", "b", "c"}},
        {"say \"he said \\\"hi\\\"\"", {"say", "he said \"hi\""}},
        {"x \"\"", {"x", ""}},
        {"p C:\\dir\\", {"p", "C:\\dir\\"}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.args) << c.line;
}

TEST(Process, StartsWaitsAndReportsTheExitCode) {
    long pid = StartProcess({"sh", "-c", "exit 3"}, vbHide);
    EXPECT_EQ(WaitForProcess(pid), 3);
    EXPECT_FALSE(IsProcessRunning(pid));
    // The window style stays available after the process has ended and been waited for.
    EXPECT_EQ(ProcessWindowStyle(pid), vbHide);
    // Arguments reach the program as they are: no shell reads them.
    long echo = Shell("sh -c \"test \\\"$0\\\" = ';rm -rf x'\" \";rm -rf x\"", vbHide);
    // The line splits into sh, -c, the script and ";rm -rf x", which sh -c takes as $0. The
    // script's test exits with 0 only if that word arrived whole.
    EXPECT_EQ(WaitForProcess(echo), 0);
    try {
        // A program that cannot be found is reported by StartProcess itself as an error, not later
        // through an exit code.
        StartProcess({"no-such-program-qp"});
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number, 53);
    }
}

TEST(Process, ARunningProgramIsSeenRunning) {
    long pid = StartProcess({"sh", "-c", "read x"}, vbHide);  // stdin is empty: ends at once
    WaitForProcess(pid);
    EXPECT_FALSE(IsProcessRunning(pid));
    long sleeper = StartProcess({"sleep", "5"}, vbHide);
    EXPECT_TRUE(IsProcessRunning(sleeper));
    // With a timeout of 0 the call only polls, and -1 means the program has not ended yet.
    EXPECT_EQ(WaitForProcess(sleeper, 0), -1);
    kill(static_cast<pid_t>(sleeper), SIGTERM);
    // The signal takes effect asynchronously, so the wait must come before the check that the
    // program is gone.
    WaitForProcess(sleeper);
    EXPECT_FALSE(IsProcessRunning(sleeper));
    EXPECT_TRUE(IsProcessRunning(CurrentProcessId()));  // a process that is not our child
}

// A program of its own group is ended with what it started, also when it does not end when asked: the
// shell ignores SIGTERM, so the group is ended at once after the grace; the sleep it started goes too.
TEST(Process, AProgramOfItsOwnGroupIsEndedWithWhatItStarted) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("qp_os_group_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path notes = dir / "sleep";
    StartOptions options;
    options.windowStyle = vbHide;
    options.ownGroup = true;
    // The pid is written to a .part file and then renamed, so once the notes file exists its
    // content is complete. The extra "sh" becomes $0, which makes the path $1. The final wait
    // keeps the shell alive as long as its sleep.
    const long pid = StartProcess({"sh", "-c", "sleep 300 & echo $! > \"$1.part\"; mv \"$1.part\" \"$1\"; trap '' TERM; wait",
                                   "sh", notes.string()},
                                  options);
    ASSERT_TRUE(slowchmcmd::WaitFor([&] { return fs::exists(notes); }));
    pid_t sleeper = 0;
    std::ifstream(notes) >> sleeper;
    ASSERT_GT(sleeper, 0);
    // A group id equal to its own pid makes the shell the group's leader; being different from the
    // test's group keeps signals to it away from the test runner.
    EXPECT_EQ(getpgid(static_cast<pid_t>(pid)), static_cast<pid_t>(pid));
    EXPECT_NE(getpgid(static_cast<pid_t>(pid)), getpgid(0));
    EndProcessGroup(pid, 200);
    EXPECT_FALSE(IsProcessRunning(pid));
    // Anything but -1 shows the end was recorded; the value itself depends on how the shell ended,
    // so it is not compared.
    EXPECT_NE(WaitForProcess(pid, 0), -1);
    // The sleep is the shell's child, not this process's, so it cannot be waited for here and is
    // checked by pid.
    EXPECT_TRUE(slowchmcmd::SlowChmcmd::AllEnded({sleeper}));
    EndProcessGroup(pid, 200);  // collected: left alone
    fs::remove_all(dir);
}

TEST(Process, TheEnvironmentGivenIsTheProgramsBesideThisProcesssOwn) {
    namespace fs = std::filesystem;
    const fs::path out = fs::temp_directory_path() / ("qp_os_env_" + std::to_string(::getpid()));
    StartOptions options;
    options.windowStyle = vbHide;
    // QP_GIVEN is new, HOME replaces an inherited value, and PATH is not listed, so its presence
    // shows that the rest is inherited.
    options.environment = {"QP_GIVEN=given", "HOME=/qp-home"};
    // ${PATH:+path} prints the word "path" when PATH is set and not empty, which keeps the
    // expected text the same on every machine.
    const long pid = StartProcess({"sh", "-c", "printf '%s|%s|%s' \"$QP_GIVEN\" \"$HOME\" \"${PATH:+path}\" > \"$1\"", "sh",
                                   out.string()},
                                  options);
    EXPECT_EQ(WaitForProcess(pid), 0);
    std::string text;
    std::getline(std::ifstream(out), text);
    EXPECT_EQ(text, "given|/qp-home|path");
    fs::remove(out);
}

TEST(Shell, OpenIsRecordedAndHandedToTheDesktopOpener) {
    std::vector<std::string> opened;
    // The lambda holds a reference to the local vector, so the opener must be removed before this
    // test returns.
    SetDesktopOpener([&](const ShellRequest& r) {
        opened.push_back(r.File);
        return true;
    });
    ClearShellRequests();
    // By ShellExecute's convention a result above 32 is success and a lower one an error code; 2
    // means the file was not found.
    EXPECT_GT(ShellExecute(0, "open", "http://www.example.com/help"), 32);
    EXPECT_EQ(ShellExecute(0, "open", "C:\\no\\such\\file.htm"), 2);
    EXPECT_EQ(opened, std::vector<std::string>{"http://www.example.com/help"});
    // Both requests are recorded, though the missing file never reached the opener.
    ASSERT_EQ(ShellRequests().size(), 2u);
    EXPECT_EQ(ShellRequests()[1].File, "C:\\no\\such\\file.htm");
    SetDesktopOpener(nullptr);
    EXPECT_GT(ShellExecute(0, "", "mailto:someone@example.com"), 32);
}

}  // namespace

namespace {

// Finds the top-level window of a process as a caller waiting for a program does.
os::HWND WindowOfProcess(long pid) {
    // Starts at the first window of any class and title and follows the next-window links; windows
    // with a parent are skipped, and 0 means the process has none.
    for (os::HWND w = os::FindWindow({}, {}); w; w = os::GetWindow(w, os::GW_HWNDNEXT)) {
        long owner = 0;
        os::GetWindowThreadProcessId(w, &owner);
        if (os::GetParent(w) == 0 && owner == pid) return w;
    }
    return 0;
}

TEST(Process, ARunningProgramOwnsAWindowUntilItEnds) {
    long pid = os::StartProcess({"sleep", "5"}, os::vbHide);
    // sleep creates no window itself, so the one found here is supplied by the os layer for the
    // running process.
    EXPECT_NE(WindowOfProcess(pid), 0);
    kill(static_cast<pid_t>(pid), SIGTERM);
    os::WaitForProcess(pid);
    EXPECT_EQ(WindowOfProcess(pid), 0);
}

}  // namespace
