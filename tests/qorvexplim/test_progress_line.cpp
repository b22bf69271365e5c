// The line a long step gets on a terminal: a dumb one (an editor's shell buffer, a CI log shown live)
// gets the line alone, without the codes that redraw a line, which another terminal gets.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "qorvexplim/ProgressLine.h"

namespace {

// Standard error on a pseudo-terminal of its own while it lives; what was written there, read back.
class StandardErrorOnATerminal {
public:
    StandardErrorOnATerminal() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
        const int follower = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
        if (follower < 0) return;
        saved_ = ::dup(STDERR_FILENO);
        ::dup2(follower, STDERR_FILENO);
        ::close(follower);
    }
    ~StandardErrorOnATerminal() {
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
        if (master_ >= 0) ::close(master_);
    }
    bool Ready() const { return saved_ >= 0; }

    // Reads until `text` was written, or 20 s went by.
    bool WaitFor(const std::string& text) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (shown_.find(text) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            struct pollfd p {master_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            char buffer[512];
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0) return false;
            shown_.append(buffer, static_cast<std::size_t>(n));
        }
        return true;
    }
    const std::string& Shown() const { return shown_; }

private:
    int master_ = -1, saved_ = -1;
    std::string shown_;
};

TEST(ProgressLine, ALongStepSaysItIsAtWorkAndADumbTerminalGetsNoCodes) {
    const char* before = std::getenv("TERM");
    const std::string kept = before ? before : "";
    for (const std::string term : {"dumb", "xterm"}) {
        ::setenv("TERM", term.c_str(), 1);
        std::string shown;
        {
            StandardErrorOnATerminal terminal;
            ASSERT_TRUE(terminal.Ready());
            steps::Printer printer;
            qorvexplim::ProgressLine line(printer);
            ASSERT_TRUE(line.Active());
            line.StepBegins("step 1 (press cmdOK)", "");
            EXPECT_TRUE(terminal.WaitFor("qorvexplim: step 1 (press cmdOK) is still at work\r\n")) << terminal.Shown();
            shown = terminal.Shown();
        }
        EXPECT_EQ(shown.find('\x1b') != std::string::npos, term != "dumb") << term << ": " << shown;
    }
    if (before) ::setenv("TERM", kept.c_str(), 1);
    else ::unsetenv("TERM");
}

}  // namespace
