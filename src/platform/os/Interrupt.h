// A run that a signal interrupts (Ctrl+C: SIGINT; SIGTERM; SIGHUP) and what it leaves behind.
//
// While an InterruptCleanup is alive those signals no longer end the process at once: the signal is
// noted, and the next time the run lets the system in (DoEvents, Sleep) the clean-ups of the scopes
// alive run, newest first, and the process then ends by the signal, as it would have without them (so
// nothing is saved). A second signal before that ends the process at once. A signal ignored when the
// first scope is made (a program started under nohup) stays ignored. Without a scope alive the signals
// keep what they did before the first one was made.
#pragma once

#include <functional>

namespace os {

class InterruptCleanup {
public:
    explicit InterruptCleanup(std::function<void()> cleanup);
    ~InterruptCleanup();
    InterruptCleanup(const InterruptCleanup&) = delete;
    InterruptCleanup& operator=(const InterruptCleanup&) = delete;

private:
    std::function<void()> cleanup_;
};

// When a signal came while a scope is alive: runs the clean-ups and ends the process by the signal.
void EndIfInterrupted();
// The signal that came while a scope is alive (0: none), for a clean-up that tells it.
int PendingInterrupt();

}  // namespace os
