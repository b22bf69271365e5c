/*
 * Two exchanges with the person at a terminal: long text piped into a pager, and one line read
 * with echo off. The pager path builds the child's arguments and environment, starts it on the
 * read end of a pipe, feeds it and waits for it to end. The secret path saves the terminal's
 * settings where a signal handler can reach them, turns echo off, reads, and then undoes each
 * step. Both change process-wide signal handling while they run and put the previous handlers
 * back.
 */
#include "platform/os/Terminal.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "platform/os/Process.h"

extern char** environ;

namespace os {

namespace {

// The terminal whose echo is off, and its settings before: for the signal handler to give them back.
volatile sig_atomic_t quietTerminal = -1;
struct termios savedSettings {};

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU};

// The signal being handled is blocked until this returns, so the raised one stays pending and
// takes its default action just after, with the echo already back.
void RestoreAndRaise(int signal) {
    if (quietTerminal >= 0) ::tcsetattr(quietTerminal, TCSAFLUSH, &savedSettings);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// A write may take only part of the text, so the loop goes on from what was accepted. Any error
// but EINTR drops the rest silently, as when the pager has quit.
void WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

bool InputIsTerminal() { return ::isatty(STDIN_FILENO) == 1; }

bool ShowThroughPager(const std::string& text) {
    if (::isatty(STDOUT_FILENO) != 1) return false;
    const char* named = std::getenv("PAGER");
    std::vector<std::string> argv = named ? SplitCommandLine(named) : std::vector<std::string>{"less", "-R"};
    if (argv.empty()) return false;
    std::vector<char*> args;
    // These pointers borrow the strings in argv, which must not change or go away before the
    // spawn.
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    std::vector<std::string> variables;
    for (char** e = environ; *e; ++e) variables.emplace_back(*e);
    if (!std::getenv("LESS")) variables.emplace_back("LESS=FRX");
    std::vector<char*> envp;
    for (auto& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    int fds[2];
    // Close-on-exec keeps the write end out of the pager, which would otherwise never see the end
    // of its input.
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    pid_t pid = 0;
    const int started = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[0]);
    if (started != 0) {
        ::close(fds[1]);
        return false;
    }
    // The pager answers Ctrl+C (less stops a search with it); this process waits through it, and a pager
    // that quits before reading everything (q on the first screen) must not end it by SIGPIPE.
    struct sigaction ignore {}, interrupt {}, pipe {};
    // Set only after the spawn, since an ignored signal stays ignored across exec and the pager
    // would inherit it.
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGINT, &ignore, &interrupt);
    ::sigaction(SIGPIPE, &ignore, &pipe);
    WriteAll(fds[1], text);
    ::close(fds[1]);
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    ::sigaction(SIGINT, &interrupt, nullptr);
    ::sigaction(SIGPIPE, &pipe, nullptr);
    return true;
}

std::optional<std::string> ReadSecret(const std::string& prompt) {
    int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    const bool opened = fd >= 0;
    if (!opened) fd = STDIN_FILENO;
    struct termios settings {};
    if (::isatty(fd) != 1 || ::tcgetattr(fd, &settings) != 0) {
        if (opened) ::close(fd);
        return std::nullopt;
    }
    struct sigaction previous[std::size(kSignals)];
    struct sigaction restore {};
    restore.sa_handler = &RestoreAndRaise;
    sigemptyset(&restore.sa_mask);
    // The settings are stored before quietTerminal and the handlers are set, so a signal never
    // restores from an unfilled struct.
    savedSettings = settings;
    quietTerminal = fd;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &restore, &previous[i]);
    struct termios quiet = settings;
    quiet.c_lflag &= static_cast<tcflag_t>(~(ECHO | ECHOE | ECHOK | ECHONL));
    quiet.c_lflag |= ICANON;
    // Echo off before the prompt shows: what is typed after it is never echoed, nor flushed away.
    ::tcsetattr(fd, TCSAFLUSH, &quiet);
    WriteAll(fd, prompt);
    std::string line;
    for (char c; ;) {
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        // End of input or an error ends the line too, giving what was read so far, perhaps "", and
        // not nullopt.
        if (n <= 0 || c == '\n') break;
        line += c;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ::tcsetattr(fd, TCSAFLUSH, &settings);
    quietTerminal = -1;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &previous[i], nullptr);
    WriteAll(fd, "\n");
    if (opened) ::close(fd);
    return line;
}

}  // namespace os
