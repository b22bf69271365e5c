// Runs the steps that act in the IDE itself (select, caret, click, hotkey, timer ...), and finds the windows
// that the person sees after them.
#pragma once

#include <vector>

#include "qorvexplim/Ide.h"
#include "steps/HostUser.h"
#include "steps/Steps.h"
#include "platform/forms/Form.h"

namespace qorvexplim {

// Runs one step (what it prints goes through the person at the screen); throws Failure with what was
// expected, or the vb::Error the IDE raised.
void RunStep(const Ide& ide, const steps::HostUser& user, const steps::Step& step);

// The dialog the person acts on: the active form, else the last one shown.
forms::Form* ShownDialog();

}  // namespace qorvexplim
