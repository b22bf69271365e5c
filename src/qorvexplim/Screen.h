// The person at the screen and the IDE's keyboard for a run, from the connection to the save: the boxes
// and dialogs the tools show are printed and answered from the steps (or, in an interactive session,
// asked at the terminal), and a long step gets a progress line.
#pragma once

#include <deque>
#include <string>

#include "qorvexplim/ErrorFormWatch.h"
#include "qorvexplim/Ide.h"
#include "qorvexplim/ProgressLine.h"
#include "qorvexplim/Session.h"
#include "steps/HostUser.h"
#include "platform/forms/User.h"
#include "platform/os/Keys.h"
#include "platform/vbide/AddIn.h"

namespace qorvexplim {

// The keys sent to the IDE reach its windows while the run lasts.
class KeysToIde {
public:
    explicit KeysToIde(const Ide& ide);
    ~KeysToIde();
    KeysToIde(const KeysToIde&) = delete;
    KeysToIde& operator=(const KeysToIde&) = delete;

private:
    vbide::IdeKeyboard keyboard_;
    os::KeyTarget* previous_;
};

class Screen {
public:
    // Prints through `printer`, which outlives it (the progress line clears itself before each write).
    Screen(const Ide& ide, Options& options, steps::Printer& printer);
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;
    steps::HostUser& User() { return user_; }

    // Runs the steps in turn; the first failure, or "" when every step ran.
    std::string RunSteps(Ide& ide, std::deque<steps::Step>& steps);

    // Begin-shutdown and disconnection; a failure during them, or "".
    std::string ShutDown(vbide::AddInConnection& connection);

    // Says why the run failed, with what the failing step showed, and that nothing was saved.
    int Failed(const std::string& failure);

    // A prompt is about to wait for the person: what the step under way draws ends first (see
    // ProgressLine::BeforePrompt).
    void BeforePrompt(bool drawnElsewhere = false) { progress_.BeforePrompt(drawnElsewhere); }
    // The session's own thread stops while a copy of the session is made, and starts again after.
    void SuspendWatch() { progress_.Suspend(); }
    void ResumeWatch() { progress_.Resume(); }

    // Whether the last report the Standards Monitor showed lists controls that break the standards.
    bool DeviationsListed() const { return deviations_; }

private:
    std::string RunEach(Ide& ide, std::deque<steps::Step>& steps);
    std::string RunOne(Ide& ide, const steps::Step& step);
    // Keeps what the Standards Monitor's report lists after a step.
    void NoteDeviations();

    KeysToIde keys_;
    steps::HostUser user_;
    forms::UserScope scope_;
    ProgressLine progress_;
    ErrorFormWatch errorForm_;
    bool echo_;
    bool exitCode_;
    // The files the tools wrote as they ran (said as they were): a step that wrote one did something.
    long filesWritten_ = 0;
    // The texts the tools kept for a later command of their own: a step that kept one did something.
    long textsKept_ = 0;
    bool deviations_ = false;
};

}  // namespace qorvexplim
