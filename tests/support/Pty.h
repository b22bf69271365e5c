// A program run on a pseudo-terminal of its own, as a person at a terminal runs it: what the test writes
// is typed (Tab, Ctrl+C and Ctrl+D included, as the terminal's line discipline takes them), and what the
// program shows on the terminal is read back, waiting for a text to appear.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace pty {

class Terminal {
public:
    // Starts `argv` (argv[0] a path) in `cwd` on a new pseudo-terminal, with the variables `set`
    // ("NAME=VALUE") besides this process's environment.
    Terminal(const std::vector<std::string>& argv, const std::filesystem::path& cwd, const std::vector<std::string>& set) {
        struct winsize size {};
        size.ws_row = 40;
        size.ws_col = 200;
        pid_ = ::forkpty(&fd_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            if (::chdir(cwd.c_str()) != 0) ::_exit(127);
            for (const auto& s : set) ::putenv(::strdup(s.c_str()));
            std::vector<char*> args;
            for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            ::execv(args[0], args.data());
            ::_exit(127);
        }
    }
    ~Terminal() {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) ::close(fd_);
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    bool Started() const { return pid_ > 0; }

    // Types the keys once the program reads them one at a time, as a person types at a prompt: its line
    // editor shows the prompt before it takes the terminal from the line discipline, and keys typed in
    // between are the line discipline's (a Ctrl+D ends a line there, and Tab is no completion).
    void Type(const std::string& keys) {
        AwaitKeys();
        TypeNow(keys);
    }
    // Types the keys at once, whatever the terminal's mode.
    void TypeNow(const std::string& keys) {
        std::size_t done = 0;
        while (done < keys.size()) {
            const ssize_t n = ::write(fd_, keys.data() + done, keys.size() - done);
            if (n <= 0) return;
            done += static_cast<std::size_t>(n);
        }
    }

    // Reads until `text` appears after what earlier waits took (true), or the time is up or the program
    // ended (false). What was read so far is in Shown().
    bool WaitFor(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(60)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            if (const auto at = shown_.find(text, taken_); at != std::string::npos) {
                taken_ = at + text.size();
                return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            if (!TakeShown(static_cast<int>(left.count()))) return false;
        }
    }

    // Waits for the program to end; its exit status (-1 when a signal ended it, or the time is up).
    int Wait(std::chrono::milliseconds limit = std::chrono::seconds(60)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            WaitFor("\x01\x02 never shown", std::chrono::milliseconds(100));
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
        }
        return -1;
    }

    // Waits until the terminal is out of canonical mode (the program reads keys), taking what it shows
    // meanwhile; false when the time is up or the program ended.
    bool AwaitKeys(std::chrono::milliseconds limit = std::chrono::seconds(60)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            struct termios mode {};
            if (::tcgetattr(fd_, &mode) != 0) return false;
            if (!(mode.c_lflag & ICANON)) return true;
            if (std::chrono::steady_clock::now() >= end) return false;
            if (!TakeShown(2)) return false;
        }
    }

    const std::string& Shown() const { return shown_; }
    // What was shown after the last text a wait found.
    std::string Since() const { return shown_.substr(taken_); }

private:
    // Adds what the program shows within `waitMs` to shown_; false when it closed the terminal.
    bool TakeShown(int waitMs) {
        struct pollfd p {fd_, POLLIN, 0};
        if (::poll(&p, 1, waitMs) <= 0) return true;
        char buffer[4096];
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n <= 0) return false;
        shown_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    int fd_ = -1;
    pid_t pid_ = -1;
    bool exited_ = false;
    std::string shown_;
    std::size_t taken_ = 0;
};

}  // namespace pty
