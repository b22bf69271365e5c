// A tool's progress form as one live line on a terminal's standard error: redrawn whenever the tool lets
// the message loop run, cleared when the form goes. Nothing at all when standard error is not a terminal,
// or under --quiet; on a dumb terminal (TERM=dumb or unset) only the line a long step gets, with no codes.
// The line is cleared before any other output, and drawn again at the next redraw.
//
// A step that runs long with no progress line (a tool whose progress form is off) gets one line instead,
// once, after kStillAtWorkDelay: that the step is still at work, and how to see its progress form.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/forms/Form.h"
#include "steps/Output.h"

namespace qorvexplim {

class ProgressLine {
public:
    static constexpr std::chrono::milliseconds kStillAtWorkDelay{2000};

    // Draws unless `printer` is quiet; it clears the line before it writes, while the line lives.
    explicit ProgressLine(steps::Printer& printer);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // Whether it draws at all (a terminal, not quiet).
    bool Active() const { return active_; }

    // A step begins (its label, "step 5 (press cmdGenerate)", and how to see its progress form, or "");
    // "" for the label when none runs.
    void StepBegins(const std::string& label, const std::string& howToSeeProgress);

    // A prompt is about to wait for the person (the step asks, or it ended): the line drawn ends, and the
    // step under way says no more that it is still at work, so that nothing is written over the prompt.
    // `drawnElsewhere`: a line may stand there that this process did not draw (a copy of the session
    // goes on where the step it stopped had drawn one).
    void BeforePrompt(bool drawnElsewhere = false);

    // The watch over long steps stops (its thread ends) and starts again: a copy of the session, made
    // meanwhile, has no thread but the one that made it.
    void Suspend();
    void Resume();

private:
    void Schedule();
    void StartWatch();
    static std::string Bar(const forms::Form& form, const char* label, const char* bar);
    void Draw();
    void Clear();
    void Watch();
    steps::Printer& printer_;
    bool active_;
    bool codes_;  // the terminal redraws a line (TERM is set, and not dumb): else only the one line a long step gets
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::string last_;
    // The watch over long steps, on a thread of its own: it only writes its one line.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string stepNote_;  // the line for the step under way; "" when none is due
    std::chrono::steady_clock::time_point stepBegan_;
    bool stopping_ = false;
    std::atomic<bool> drawn_{false};  // a progress line was drawn since the step began
    std::thread watch_;
};

}  // namespace qorvexplim
