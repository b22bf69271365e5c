// The message loop as far as the system needs one: timers, posted work and DoEvents.
//
// Time here is the session's own clock, in milliseconds, that only Advance moves, so tests never
// depend on the time of day. DoEvents runs what is queued (posted messages, posted work) and the
// timers that are due; Advance moves the clock and runs DoEvents at every timer that falls due.
#pragma once

#include <functional>

#include "platform/os/Window.h"

namespace os {

using TimerProc = std::function<void()>;

// A timer fires every `intervalMs` (at least 1) of the session clock until killed. Answers its id (> 0).
long SetTimer(long intervalMs, TimerProc proc);
bool KillTimer(long id);
bool TimerExists(long id);

// Queues work for the next DoEvents.
void Post(std::function<void()> work);

// Runs the queued messages and work and the due timers; answers how many items ran.
long DoEvents();
// Moves the session clock forward, firing due timers in time order.
void Advance(long ms);
long NowMs();

}  // namespace os
