#include "platform/os/Timers.h"

#include <algorithm>
#include <deque>
#include <map>

#include "platform/os/Immortal.h"
#include "platform/os/Interrupt.h"
#include "platform/os/System.h"

namespace os {
namespace {

struct TimerEntry {
    long interval = 1;
    long due = 0;
    std::shared_ptr<TimerProc> proc;
};

struct Loop {
    std::map<long, TimerEntry> timers;
    std::deque<std::function<void()>> queue;
    long nextId = 1;
    long now = 0;
};

Loop& L() {
    return os::Immortal<Loop>();
}

// Runs each timer that is due at the current time once.
long RunDueTimers() {
    auto& l = L();
    long ran = 0;
    std::vector<long> due;
    for (auto& [id, t] : l.timers)
        if (t.due <= l.now) due.push_back(id);
    for (long id : due) {
        auto it = l.timers.find(id);
        if (it == l.timers.end()) continue;  // killed by an earlier one
        it->second.due = l.now + it->second.interval;
        auto proc = it->second.proc;
        if (proc && *proc) (*proc)();
        ++ran;
    }
    return ran;
}

}  // namespace

long SetTimer(long intervalMs, TimerProc proc) {
    auto& l = L();
    long id = l.nextId++;
    TimerEntry t;
    t.interval = std::max(1L, intervalMs);
    t.due = l.now + t.interval;
    t.proc = std::make_shared<TimerProc>(std::move(proc));
    l.timers.emplace(id, std::move(t));
    return id;
}

bool KillTimer(long id) { return L().timers.erase(id) > 0; }

bool TimerExists(long id) { return L().timers.count(id) > 0; }

void Post(std::function<void()> work) { L().queue.push_back(std::move(work)); }

long DoEvents() {
    EndIfInterrupted();  // a run a signal interrupted ends here, after its clean-ups
    KeepHeapAhead();     // a tool that lets events run is at work: the heap it grows into, in huge pages
    auto& l = L();
    long ran = 0;
    // Only what was queued before this call runs now; work posted meanwhile waits for the next one.
    auto pending = l.queue.size();
    while (pending-- > 0 && !l.queue.empty()) {
        auto work = std::move(l.queue.front());
        l.queue.pop_front();
        if (work) work();
        ++ran;
    }
    return ran + RunDueTimers();
}

void Advance(long ms) {
    auto& l = L();
    long end = l.now + std::max(0L, ms);
    for (;;) {
        long next = end + 1;
        for (auto& [id, t] : l.timers) next = std::min(next, t.due);
        if (next > end) break;
        l.now = std::max(l.now, next);
        DoEvents();
    }
    l.now = end;
    DoEvents();
}

long NowMs() { return L().now; }

}  // namespace os
