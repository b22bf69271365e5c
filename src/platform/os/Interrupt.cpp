#include "platform/os/Interrupt.h"

#include <unistd.h>

#include <csignal>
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
    bool ending = false;
};

Scopes& S() { return os::Immortal<Scopes>(); }

extern "C" void Noted(int signal) { pending = signal; }

void Catch() {
    auto& s = S();
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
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
    for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &s.before[i], nullptr);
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
    const int signal = pending;
    auto& s = S();
    if (!signal || s.ending) return;
    s.ending = true;
    for (auto it = s.cleanups.rbegin(); it != s.cleanups.rend(); ++it) {
        try {
            (**it)();
        } catch (...) {
            // the next clean-up still runs
        }
    }
    std::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(signal);
    _exit(128 + signal);  // the signal is blocked or ignored elsewhere: end as it would have
}

}  // namespace os
