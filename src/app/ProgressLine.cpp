/*
 * Posts a task to the message loop that redraws a status line and posts itself again, so no thread
 * is needed. A redraw looks up the visible frmProgress form, reads two label and bar pairs, and
 * writes only when the text differs from last_. An empty last_ means that nothing is on the
 * terminal line.
 */
#include "app/ProgressLine.h"

#include <unistd.h>

#include <iostream>

#include "platform/forms/CommonControls.h"
#include "platform/forms/Controls.h"
#include "platform/os/Timers.h"
#include "platform/vb/Strings.h"

namespace app {

ProgressLine::ProgressLine() : active_(isatty(STDERR_FILENO) == 1) {
    if (active_) Schedule();
}

ProgressLine::~ProgressLine() {
    *alive_ = false;
    Clear();
}

void ProgressLine::Schedule() {
    // The captured copy of alive_ outlives the object, so a task still queued after destruction
    // returns before it touches this.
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
    // Min 0, Max 50 and Value 20 give 40; an empty range gives 0 instead of a division by zero.
    const int percent = span > 0 ? static_cast<int>(100 * (b->Value() - b->Min()) / span) : 0;
    return vb::ToUtf8(l->Caption()) + " " + std::to_string(percent) + "%";
}

void ProgressLine::Draw() {
    forms::Form* progress = nullptr;
    for (forms::Form* f : forms::Screen().Forms())
        if (f->Visible() && vb::StrComp(f->Name(), "frmProgress", vb::CompareMethod::Text) == 0) progress = f;
    if (!progress) return Clear();
    std::string line = Bar(*progress, "lblProject", "prgProject");
    const std::string module = Bar(*progress, "lblModule", "prgModule");
    if (!module.empty()) line += (line.empty() ? "" : "  |  ") + module;
    if (line == last_) return;
    std::cerr << "\r\x1b[K" << line << std::flush;
    last_ = line;
}

void ProgressLine::Clear() {
    if (last_.empty()) return;
    std::cerr << "\r\x1b[K" << std::flush;
    last_.clear();
}

}  // namespace app
