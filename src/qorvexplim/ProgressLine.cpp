/*
 * Keeps one status line on standard error while a tool runs. A callback posted to the message loop
 * redraws it from the visible progress form and posts itself again, while a second thread waits
 * out the delay of a long step and writes its single note. The two share the step's note, start
 * time and stop flag under the mutex; the text last drawn stays with the posting side. Output
 * through the printer erases the line first.
 */
#include "qorvexplim/ProgressLine.h"

#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string_view>

#include "steps/Output.h"

#include "platform/forms/CommonControls.h"
#include "platform/forms/Controls.h"
#include "platform/os/Timers.h"
#include "platform/vb/Strings.h"

namespace qorvexplim {

namespace {

// Whether the terminal takes the codes that redraw a line: a terminal of no kind, or a dumb one (an
// editor's shell buffer, a CI log shown live), gets none.
bool TakesCodes() {
    const char* term = std::getenv("TERM");
    return term && *term && std::string_view(term) != "dumb";
}

}  // namespace

ProgressLine::ProgressLine(steps::Printer& printer)
    : printer_(printer), active_(!printer.Mode().quiet && isatty(STDERR_FILENO) == 1), codes_(active_ && TakesCodes()) {
    if (!active_) return;
    // a message or a window printed while the line is drawn comes after it has gone
    printer_.SetBeforeWrite([this] { Clear(); });
    // Without codes nothing is ever drawn, so drawn_ stays false and a long step still gets its
    // note.
    if (codes_) Schedule();
    StartWatch();
}

void ProgressLine::StartWatch() {
    stopping_ = false;
    watch_ = std::thread([this] { Watch(); });
}

// The join comes after the lock is released, because the watch needs the mutex to wake and see
// stopping_. A second call finds no thread to join and returns.
void ProgressLine::Suspend() {
    if (!watch_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_one();
    watch_.join();
}

void ProgressLine::Resume() {
    if (active_ && !watch_.joinable()) StartWatch();
}

void ProgressLine::BeforePrompt(bool drawnElsewhere) {
    if (!active_) return;
    {
        std::lock_guard lock(mutex_);
        stepNote_.clear();
    }
    // Clear() erases only what last_ records, so a line drawn by another process has to be erased
    // here.
    if (drawnElsewhere && codes_) std::cerr << "\r\x1b[K" << std::flush;
    Clear();
}

// A callback still queued holds its own copy of alive_, so it sees false and returns before it
// touches the destroyed object.
ProgressLine::~ProgressLine() {
    *alive_ = false;
    if (active_) printer_.SetBeforeWrite(nullptr);
    Suspend();
    Clear();
}

void ProgressLine::StepBegins(const std::string& label, const std::string& howToSeeProgress) {
    if (!active_) return;
    {
        std::lock_guard lock(mutex_);
        stepNote_ = label.empty() ? "" : "qorvexplim: " + label + " is still at work" +
                                             (howToSeeProgress.empty() ? "" : "; " + howToSeeProgress);
        stepBegan_ = std::chrono::steady_clock::now();
        drawn_ = false;
    }
    // Wakes the watch to work out its deadline again: a step begun 1.5 s after the previous one
    // moves it from 2 s to 3.5 s.
    changed_.notify_one();
}

void ProgressLine::Watch() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (stepNote_.empty()) {
            changed_.wait(lock);
            continue;
        }
        const auto due = stepBegan_ + kStillAtWorkDelay;
        if (changed_.wait_until(lock, due) == std::cv_status::timeout && !stepNote_.empty() &&
            std::chrono::steady_clock::now() >= stepBegan_ + kStillAtWorkDelay) {
            if (!drawn_) std::cerr << (codes_ ? "\r\x1b[K" : "") << stepNote_ << "\n" << std::flush;
            stepNote_.clear();  // once a step
        }
    }
}

void ProgressLine::Schedule() {
    os::Post([this, alive = alive_] {
        if (!*alive) return;
        Draw();
        Schedule();
    });
}

std::string ProgressLine::Bar(const forms::Form& form, const char* label, const char* bar) {
    auto* l = dynamic_cast<forms::Label*>(form.FindControl(label));
    auto* b = dynamic_cast<forms::ProgressBar*>(form.FindControl(bar));
    if (!l || !b || !b->Visible()) return {};
    const double span = b->Max() - b->Min();
    // Truncated, not rounded: 3 on a range of 0 to 8 gives 37%. An empty range gives 0%.
    const int percent = span > 0 ? static_cast<int>(100 * (b->Value() - b->Min()) / span) : 0;
    return steps::Utf8(l->Caption()) + " " + std::to_string(percent) + "%";
}

void ProgressLine::Draw() {
    forms::Form* progress = nullptr;
    for (forms::Form* f : forms::Screen().Forms())
        if (f->Visible() && vb::StrComp(f->Name(), "frmProgress", vb::CompareMethod::Text) == 0) progress = f;
    if (!progress) return Clear();
    std::string line = Bar(*progress, "lblProject", "prgProject");
    const std::string module = Bar(*progress, "lblModule", "prgModule");
    if (!module.empty()) line += (line.empty() ? "" : "  |  ") + module;
    // Set before the comparison, so an unchanged line also counts as progress and holds back the
    // note.
    drawn_ = true;
    if (line == last_) return;
    std::cerr << "\r\x1b[K" << line << std::flush;
    last_ = line;
}

void ProgressLine::Clear() {
    if (last_.empty() || !codes_) return;
    std::cerr << "\r\x1b[K" << std::flush;
    last_.clear();
}

}  // namespace qorvexplim
