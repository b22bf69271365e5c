#include "platform/os/Terminal.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace os {

namespace {

// The terminal whose echo is off, and its settings before: for the signal handler to give them back.
volatile sig_atomic_t quietTerminal = -1;
struct termios savedSettings {};

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU};

void RestoreAndRaise(int signal) {
    if (quietTerminal >= 0) ::tcsetattr(quietTerminal, TCSAFLUSH, &savedSettings);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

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
