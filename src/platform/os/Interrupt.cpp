#include "platform/os/Interrupt.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>
#include <vector>

#include "platform/os/Immortal.h"

namespace os {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t pending = 0;  // the signal that came, 0 for none

struct Scopes {
    std::vector<const std::function<void()>*> cleanups;  // oldest first
    struct sigaction before[std::size(kSignals)] = {};   // what the signals did before the first scope
    bool caught = false;
    bool ending = false;
};

Scopes& S() { return os::Immortal<Scopes>(); }

// The step held by a StepCheckpoint, as its signal handlers see it: plain values only.
struct Step {
    volatile std::sig_atomic_t held = 0;          // a StepCheckpoint is alive in this process
    volatile std::sig_atomic_t stopAsked = 0;     // a Ctrl+C came that is not answered yet
    volatile std::sig_atomic_t cancelTried = 0;   // the tool's Cancel was looked for once
    volatile std::sig_atomic_t handingOver = 0;   // the copy is told to go on
    pid_t copy = -1;                               // the copy that waits, -1 for none
    int toCopy = -1;                               // the pipe's end that tells it what to do
    pid_t mainThread = 0;                          // the thread that runs the steps
    struct sigaction beforeInterrupt {}, beforeAlarm {};
    std::function<bool()> pressOwnCancel;
};

Step& St() { return os::Immortal<Step>(); }

extern "C" void Noted(int signal) { pending = signal; }

void Catch() {
    auto& s = S();
    if (s.caught) return;
    s.caught = true;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        // a step's Ctrl+C is the step's own: it stops the step, not the run
        if (kSignals[i] == SIGINT && St().held) continue;
        // A signal the program was started to ignore (nohup) stays ignored: the run goes on through it.
        if (sigaction(kSignals[i], nullptr, &s.before[i]) == 0 && s.before[i].sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = Noted;
        sigemptyset(&action.sa_mask);
        // SA_RESETHAND: a second signal finds the default again and ends the process at once.
        action.sa_flags = SA_RESTART | SA_RESETHAND;
        sigaction(kSignals[i], &action, &s.before[i]);
    }
}

void Release() {
    auto& s = S();
    if (!s.caught) return;
    s.caught = false;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        if (kSignals[i] == SIGINT && St().held) continue;
        sigaction(kSignals[i], &s.before[i], nullptr);
    }
}

// Runs the clean-ups of the scopes alive, newest first, once.
void RunCleanups() {
    auto& s = S();
    for (auto it = s.cleanups.rbegin(); it != s.cleanups.rend(); ++it) {
        try {
            (**it)();
        } catch (...) {
            // the next clean-up still runs
        }
    }
    s.cleanups.clear();
}

// The copy goes on in this process's place. This process lets go of all it holds (the locks of its open
// files go with them, so the copy's writes never wait for it), shows nothing more, and waits for the copy
// to end, ending as it ends. Async-signal-safe: called from the handlers too. Never returns.
[[noreturn]] void HandOver() {
    auto& st = St();
    st.handingOver = 1;
    ::alarm(0);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (int signal : {SIGINT, SIGALRM}) ::sigaction(signal, &ignore, nullptr);
    const char go = 'G';
    (void)!::write(st.toCopy, &go, 1);
    const int null = ::open("/dev/null", O_RDWR);
    for (int fd = 0; fd <= 2; ++fd)
        if (null >= 0) ::dup2(null, fd);
    ::syscall(SYS_close_range, 3U, ~0U, 0U);
    int status = 0;
    for (;;) {
        const pid_t ended = ::waitpid(st.copy, &status, 0);
        if (ended == st.copy) break;
        if (ended < 0 && errno != EINTR) ::_exit(1);
    }
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        ::sigaction(signal, &fallback, nullptr);
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, signal);
        ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
        ::kill(::getpid(), signal);
        ::_exit(128 + signal);
    }
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}

// A handler that runs on another thread (the signal came to the process) sends the signal on to the
// thread that runs the steps, which it stops.
bool OnMainThread(int signal) {
    if (static_cast<pid_t>(::syscall(SYS_gettid)) == St().mainThread) return true;
    ::syscall(SYS_tgkill, ::getpid(), St().mainThread, signal);
    return false;
}

// Ctrl+C during the step: handed over at once where nothing is to be asked first (no clean-up waits, the
// tool's Cancel was looked for), else at the next DoEvents, or a second from now.
extern "C" void OnStepInterrupt(int signal) {
    auto& st = St();
    if (!OnMainThread(signal) || st.handingOver) return;
    if (st.copy > 0 && st.cancelTried && S().cleanups.empty()) HandOver();
    st.stopAsked = 1;
    if (st.copy > 0) ::alarm(1);
}

// The second after a Ctrl+C that no DoEvents answered.
extern "C" void OnStepAlarm(int signal) {
    auto& st = St();
    if (!OnMainThread(signal) || st.handingOver || !st.stopAsked) return;
    if (st.copy > 0 && S().cleanups.empty()) HandOver();
    ::alarm(1);  // a clean-up waits for the next DoEvents
}

// At a look of the run (DoEvents, Sleep): a Ctrl+C of the step asks the tool's Cancel first, then
// stops the step.
void AnswerStepInterrupt() {
    auto& st = St();
    if (!st.held || !st.stopAsked || st.handingOver) return;
    if (!st.cancelTried) {
        st.cancelTried = 1;
        bool pressed = false;
        try {
            pressed = st.pressOwnCancel && st.pressOwnCancel();
        } catch (...) {
        }
        if (pressed) {
            st.stopAsked = 0;
            ::alarm(0);
            return;
        }
    }
    if (st.copy <= 0) return;  // nothing to go on in the step's place: it runs to its end
    RunCleanups();
    HandOver();
}

void Install(int signal, void (*handler)(int), struct sigaction* before) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, before);
}

}  // namespace

InterruptCleanup::InterruptCleanup(std::function<void()> cleanup) : cleanup_(std::move(cleanup)) {
    auto& s = S();
    if (s.cleanups.empty()) Catch();
    s.cleanups.push_back(&cleanup_);
}

InterruptCleanup::~InterruptCleanup() {
    auto& s = S();
    // A signal that came after the last look still ends the process, after this scope's clean-up too.
    if (pending) EndIfInterrupted();
    std::erase(s.cleanups, &cleanup_);
    if (s.cleanups.empty()) Release();
}

int PendingInterrupt() { return pending; }

void EndIfInterrupted() {
    AnswerStepInterrupt();
    const int signal = pending;
    auto& s = S();
    if (!signal || s.ending) return;
    s.ending = true;
    RunCleanups();
    std::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(signal);
    _exit(128 + signal);  // the signal is blocked or ignored elsewhere: end as it would have
}

StepCheckpoint::StepCheckpoint(std::function<bool()> pressOwnCancel) {
    auto& st = St();
    st.pressOwnCancel = std::move(pressOwnCancel);
    st.stopAsked = 0;
    st.cancelTried = 0;
    st.handingOver = 0;
    st.mainThread = static_cast<pid_t>(::syscall(SYS_gettid));
    st.copy = -1;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        notKept_ = std::strerror(errno);
    } else {
        // What stdio holds is written before the copy is made, or both would write it.
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid < 0) {
            notKept_ = std::strerror(errno);
            ::close(fds[0]);
            ::close(fds[1]);
        } else if (pid == 0) {
            // The copy: it waits, deaf to the Ctrl+C of the step, until it is told to go on (the step was
            // stopped) or the step ends (the pipe closes: the step ran, and the copy has nothing to do).
            struct sigaction ignore {}, interruptBefore {};
            ignore.sa_handler = SIG_IGN;
            sigemptyset(&ignore.sa_mask);
            ::sigaction(SIGINT, &ignore, &interruptBefore);
            ::close(fds[1]);
            char told = 0;
            ssize_t n;
            while ((n = ::read(fds[0], &told, 1)) < 0 && errno == EINTR) {
            }
            if (n != 1 || told != 'G') ::_exit(0);
            ::close(fds[0]);
            ::sigaction(SIGINT, &interruptBefore, nullptr);
            stopped_ = true;
            st.pressOwnCancel = nullptr;
            return;
        } else {
            ::close(fds[0]);
            st.copy = pid;
            st.toCopy = fds[1];
        }
    }
    st.held = 1;
    Install(SIGINT, &OnStepInterrupt, &st.beforeInterrupt);
    Install(SIGALRM, &OnStepAlarm, &st.beforeAlarm);
}

StepCheckpoint::~StepCheckpoint() {
    auto& st = St();
    if (stopped_ || !st.held) return;
    ::alarm(0);
    ::sigaction(SIGINT, &st.beforeInterrupt, nullptr);
    ::sigaction(SIGALRM, &st.beforeAlarm, nullptr);
    st.held = 0;
    st.pressOwnCancel = nullptr;
    if (st.copy > 0) {
        // the step ran: the copy ends when the pipe closes
        ::close(st.toCopy);
        while (::waitpid(st.copy, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    st.copy = -1;
    st.toCopy = -1;
}

bool StepCheckpoint::Interrupted() const { return St().held && St().stopAsked; }

void StepCheckpoint::StopNow() {
    auto& st = St();
    if (stopped_ || !st.held || st.copy <= 0) return;
    RunCleanups();
    HandOver();
}

}  // namespace os
