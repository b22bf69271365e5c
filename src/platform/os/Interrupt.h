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
#include <string>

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

// A step of an interactive session, which Ctrl+C stops without ending the session.
//
// Made before the step, it keeps a copy of the run as it stands: a forked process that only waits. A
// Ctrl+C (SIGINT) during the step then stops the step. Where `pressOwnCancel` finds a Cancel of the
// step's own tool and presses it (it is asked at the next DoEvents), the tool stops as its Cancel stops
// it and the step ends as the tool leaves it. Otherwise, and at a second Ctrl+C, the clean-ups of the
// InterruptCleanup scopes alive run and the copy goes on in this process's place, as though the step
// had never begun, while this process lets go of everything it holds (its files, the terminal) and only
// waits for the copy, ending as it ends. A step that lets no DoEvents run is stopped so a second after
// the Ctrl+C. Ended as it ends, the step lets the copy go.
//
// Where no copy can be made (no memory or process for it), a Ctrl+C during the step can only press the
// tool's Cancel; the step otherwise runs on to its end (Interrupted() then says so). Only one step is
// held at a time, made while no InterruptCleanup scope is alive, on the thread that runs the steps
// (its signals are taken there), with no other thread running (a copy has none of them).
class StepCheckpoint {
public:
    explicit StepCheckpoint(std::function<bool()> pressOwnCancel);
    ~StepCheckpoint();
    StepCheckpoint(const StepCheckpoint&) = delete;
    StepCheckpoint& operator=(const StepCheckpoint&) = delete;

    // In the copy that went on in place of a stopped step: true (here the step never ran).
    bool Stopped() const { return stopped_; }
    // Why no copy is kept ("" when one is).
    const std::string& NotKept() const { return notKept_; }
    // A Ctrl+C came that neither the tool's Cancel nor the copy answered (no copy was kept).
    bool Interrupted() const;
    // Stops the step now, as a Ctrl+C that the tool's Cancel does not answer (the person answered a
    // prompt of the step with Ctrl+C): the clean-ups run and the copy goes on; returns only when no copy
    // is kept.
    void StopNow();

private:
    bool stopped_ = false;
    std::string notKept_;
};

// When a signal came while a scope is alive: runs the clean-ups and ends the process by the signal. (In
// a StepCheckpoint's step, a Ctrl+C stops the step instead.)
void EndIfInterrupted();
// The signal that came while a scope is alive (0: none), for a clean-up that tells it.
int PendingInterrupt();

}  // namespace os
