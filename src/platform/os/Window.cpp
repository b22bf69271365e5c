/*
 * Keeps a process-wide table of simulated windows and runs the messages sent to them. A message
 * goes from SendMessage to the window's current procedure, and through CallWindowProc down to
 * DefWindowProc, which reads and writes the same record that the plain accessors use. Handles are
 * looked up afresh on each call, so a handle whose window is gone gets a neutral answer, not an
 * error. Windows that stand for started programs are swept before FindWindow and GetWindow search,
 * so these see only programs still running.
 */
#include "platform/os/Window.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/os/HotKeys.h"
#include "platform/os/Immortal.h"
#include "platform/os/Interrupt.h"
#include "platform/os/Keys.h"
#include "platform/os/Process.h"
#include "platform/os/Timers.h"
#include "platform/vb/Strings.h"

namespace os {
namespace {

// What is known about one window. The defaults matter: they are what a new window reports before
// any message reaches it, such as redraw on and an empty rectangle.
struct WindowState {
    std::string className;
    std::string text;
    WindowProc proc;
    HWND parent = 0;
    long processId = 0;
    bool processWindow = false;  // stands for a started program while it runs
    bool redraw = true;
    long redrawCount = 0;
    bool topmost = false;
    WindowRect rect;
    long font = 0;
    long hotKey = 0, hotKeyRules = 0, hotKeyRuleModifiers = 0;  // the hot-key control's state
    long activationHotKey = 0;  // WM_SETHOTKEY: the combination that activates a top-level window
};

// The map's nodes do not move, so a pointer from Find stays valid while other windows are created
// or destroyed, until its own window is erased.
struct Windows {
    std::map<HWND, WindowState> byHandle;
    std::vector<HWND> order;  // creation order; top-level windows are listed newest first
    // Grows by 0x10 per window and never goes back, so an old handle cannot come to mean a newer
    // window.
    HWND next = 0x10010;
    HWND focus = 0;
    std::function<void(long)> sleepHook;
};

Windows& Table() {
    return os::Immortal<Windows>();
}

WindowState* Find(HWND h) {
    auto& t = Table().byHandle;
    auto it = t.find(h);
    return it == t.end() ? nullptr : &it->second;
}

const WindowProc& DefaultProc() {
    static const WindowProc proc = MakeWindowProc(&DefWindowProc);
    return proc;
}

// Windows standing for started programs go away when their program has ended.
void SweepProcessWindows() {
    // The ids are gathered first because DropProcessWindows erases from the map, which would break
    // a loop still walking it. An id listed twice does no harm: the second drop finds nothing.
    std::vector<long> programs;
    for (auto& [h, w] : Table().byHandle)
        if (w.processWindow) programs.push_back(w.processId);
    for (long pid : programs)
        if (!IsProcessRunning(pid)) DropProcessWindows(pid);
}

// The siblings of a window, in the order GetWindow walks them.
std::vector<HWND> SiblingsOf(HWND parent) {
    // With top-level windows A, B and C created in that order the result is C, B, A; children of
    // one parent stay oldest first.
    std::vector<HWND> out;
    for (HWND h : Table().order)
        if (Find(h) && Find(h)->parent == parent) out.push_back(h);
    if (parent == 0) std::reverse(out.begin(), out.end());  // the newest top-level window is on top
    return out;
}

// GetKeyState is negative while a key is down. Shift and Alt held together give 1 | 4 = 5.
long HotKeyModifiersHeld() {
    return (GetKeyState(vbKeyShift) < 0 ? HOTKEYF_SHIFT : 0) | (GetKeyState(vbKeyControl) < 0 ? HOTKEYF_CONTROL : 0) |
           (GetKeyState(vbKeyMenu) < 0 ? HOTKEYF_ALT : 0);
}

}  // namespace

void UnregisterHotKeysOf(HWND hWnd);  // HotKeys.cpp

long CurrentProcessId() { return static_cast<long>(getpid()); }

HWND CreateWindowHandle(std::string_view className, std::string_view text, HWND parent, long processId) {
    auto& t = Table();
    HWND h = t.next;
    t.next += 0x10;
    WindowState s;
    s.className = std::string(className);
    s.text = std::string(text);
    s.proc = DefaultProc();
    // An unknown parent makes the window top-level, so a stored parent is a window that exists.
    s.parent = Find(parent) ? parent : 0;
    s.processId = processId ? processId : CurrentProcessId();
    t.byHandle.emplace(h, std::move(s));
    t.order.push_back(h);
    return h;
}

void DestroyWindowHandle(HWND hWnd) {
    auto& t = Table();
    if (!Find(hWnd)) return;
    // Children go with their parent.
    std::vector<HWND> children;
    for (auto& [h, w] : t.byHandle)
        if (w.parent == hWnd) children.push_back(h);
    for (HWND c : children) DestroyWindowHandle(c);
    UnregisterHotKeysOf(hWnd);
    t.byHandle.erase(hWnd);
    t.order.erase(std::remove(t.order.begin(), t.order.end(), hWnd), t.order.end());
    if (t.focus == hWnd) t.focus = 0;
}

bool IsWindow(HWND hWnd) { return Find(hWnd) != nullptr; }

long SendMessage(HWND hWnd, unsigned msg, long wParam, long lParam) {
    auto* w = Find(hWnd);
    if (!w) return 0;
    // The copy also shares ownership, so the function object lives until the call returns even if
    // it destroys its own window.
    WindowProc proc = w->proc;  // the procedure may replace itself while it runs
    return CallWindowProc(proc, hWnd, msg, wParam, lParam);
}

bool PostMessage(HWND hWnd, unsigned msg, long wParam, long lParam) {
    if (!Find(hWnd)) return false;
    // Only the handle and the numbers are captured. The window is looked up again on delivery, so
    // one destroyed in the meantime simply gets no message; true means queued, not handled.
    Post([=] { SendMessage(hWnd, msg, wParam, lParam); });
    return true;
}

WindowProc MakeWindowProc(WindowProcFn fn) { return std::make_shared<const WindowProcFn>(std::move(fn)); }

WindowProc SetWindowProc(HWND hWnd, WindowProc proc) {
    auto* w = Find(hWnd);
    if (!w) return nullptr;
    WindowProc previous = std::move(w->proc);
    // An empty procedure puts the default one back, so a window is not left without one.
    w->proc = proc ? std::move(proc) : DefaultProc();
    return previous;
}

WindowProc GetWindowProc(HWND hWnd) {
    auto* w = Find(hWnd);
    return w ? w->proc : nullptr;
}

long CallWindowProc(const WindowProc& previous, HWND hWnd, unsigned msg, long wParam, long lParam) {
    if (!previous || !*previous) return 0;
    return (*previous)(hWnd, msg, wParam, lParam);
}

long DefWindowProc(HWND hWnd, unsigned msg, long wParam, long lParam) {
    auto* w = Find(hWnd);
    if (!w) return 0;
    const bool hotKeyControl = w->className == "msctls_hotkey32";
    switch (msg) {
    case WM_SETREDRAW:
        w->redraw = wParam != 0;
        if (w->redraw) ++w->redrawCount;
        return 0;
    case WM_GETTEXTLENGTH:
        return static_cast<long>(w->text.size());
    case WM_SETFONT:
        w->font = wParam;
        return 0;
    case WM_GETFONT:
        return w->font;
    case WM_SETHOTKEY: {
        // Only a top-level window can be activated by a key; Esc, Space and Tab are never such keys.
        if (w->parent) return 0;
        // The low byte is the virtual key and the next byte the modifiers: 0x0274 is key 0x74 (F5)
        // with HOTKEYF_CONTROL.
        const long word = wParam & 0xFFFF;
        const long key = word & 0xFF;
        if (key == 27 || key == 32 || key == 9) return -1;
        // A word of 0 clears the combination and is never counted as taken, so clearing answers 1
        // however many windows have none.
        bool taken = false;
        for (auto& [handle, other] : Table().byHandle)
            if (handle != hWnd && word != 0 && other.activationHotKey == word) taken = true;
        w->activationHotKey = word;
        return taken ? 2 : 1;
    }
    case WM_GETHOTKEY:
        return w->activationHotKey;
    case HKM_SETHOTKEY:
        if (hotKeyControl) w->hotKey = wParam & 0xFFFF;
        return 0;
    case HKM_GETHOTKEY:
        return hotKeyControl ? w->hotKey : 0;
    case HKM_SETRULES:
        if (hotKeyControl) {
            w->hotKeyRules = wParam;
            w->hotKeyRuleModifiers = lParam;
        }
        return 0;
    case WM_KEYDOWN: {
        if (!hotKeyControl) return 0;
        long key = wParam & 0xFF;
        // A modifier pressed alone leaves the stored combination as it was; it counts only when
        // another key follows.
        if (key == vbKeyShift || key == vbKeyControl || key == vbKeyMenu) return 0;
        long mods = HotKeyModifiersHeld();
        if (key == vbKeyBack && mods == 0) {
            w->hotKey = 0;
            return 0;
        }
        if (key >= vbKeyPageUp && key <= vbKeyDelete) mods |= HOTKEYF_EXT;  // the navigation block
        // Ctrl+Shift+Delete: key 46 (0x2E), modifiers 1 | 2, plus 8 for the navigation block =
        // 0x0B, stored as 0x0B2E.
        w->hotKey = key | (mods << 8);
        return 0;
    }
    default:
        return 0;
    }
}

std::string GetWindowText(HWND hWnd) {
    auto* w = Find(hWnd);
    return w ? w->text : std::string();
}

void SetWindowText(HWND hWnd, std::string_view text) {
    if (auto* w = Find(hWnd)) w->text = std::string(text);
}

bool IsRedrawEnabled(HWND hWnd) {
    auto* w = Find(hWnd);
    return w ? w->redraw : true;
}

long RedrawCount(HWND hWnd) {
    auto* w = Find(hWnd);
    return w ? w->redrawCount : 0;
}

bool SetWindowPos(HWND hWnd, HWND insertAfter, long x, long y, long cx, long cy, unsigned flags) {
    auto* w = Find(hWnd);
    if (!w) return false;
    if (insertAfter == HWND_TOPMOST) w->topmost = true;
    if (insertAfter == HWND_NOTOPMOST) w->topmost = false;
    // The move keeps the size and comes first, because the sizing below measures from the new Left
    // and Top. A rectangle 10,10,110,60 moved to 50,20 becomes 50,20,150,70.
    if (!(flags & SWP_NOMOVE)) {
        long width = w->rect.Right - w->rect.Left, height = w->rect.Bottom - w->rect.Top;
        w->rect = WindowRect{x, y, x + width, y + height};
    }
    if (!(flags & SWP_NOSIZE)) {
        w->rect.Right = w->rect.Left + cx;
        w->rect.Bottom = w->rect.Top + cy;
    }
    return true;
}

bool IsTopMost(HWND hWnd) {
    auto* w = Find(hWnd);
    return w && w->topmost;
}

std::string GetClassName(HWND hWnd) {
    auto* w = Find(hWnd);
    return w ? w->className : std::string();
}

HWND FindWindow(std::string_view className, std::string_view text) {
    SweepProcessWindows();
    for (HWND h : SiblingsOf(0)) {
        auto* w = Find(h);
        // The class is compared without regard to case, the text exactly.
        if (!className.empty() && vb::StrComp(w->className, className, vb::CompareMethod::Text) != 0) continue;
        if (!text.empty() && w->text != text) continue;
        return h;
    }
    return 0;
}

HWND GetParent(HWND hWnd) {
    auto* w = Find(hWnd);
    return w ? w->parent : 0;
}

HWND GetWindow(HWND hWnd, unsigned relation) {
    // Must run before Find: the sweep may destroy this very window and leave the pointer dangling.
    SweepProcessWindows();
    auto* w = Find(hWnd);
    if (!w) return 0;
    if (relation == GW_CHILD) {
        auto children = SiblingsOf(hWnd);
        return children.empty() ? 0 : children.front();
    }
    if (relation == GW_OWNER) return 0;
    auto siblings = SiblingsOf(w->parent);
    // Always found, since the window is among its own parent's children; the list therefore has a
    // first and a last entry.
    auto it = std::find(siblings.begin(), siblings.end(), hWnd);
    switch (relation) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    case GW_HWNDNEXT: return it + 1 < siblings.end() ? *(it + 1) : 0;
    case GW_HWNDPREV: return it != siblings.begin() ? *(it - 1) : 0;
    default: return 0;
    }
}

long GetWindowThreadProcessId(HWND hWnd, long* processId) {
    auto* w = Find(hWnd);
    if (processId) *processId = w ? w->processId : 0;
    return w ? w->processId : 0;  // one thread per process here: the thread id is the process id
}

bool MoveWindow(HWND hWnd, long x, long y, long width, long height, bool) {
    auto* w = Find(hWnd);
    if (!w) return false;
    w->rect = WindowRect{x, y, x + width, y + height};
    return true;
}

WindowRect GetWindowRect(HWND hWnd) {
    auto* w = Find(hWnd);
    return w ? w->rect : WindowRect{};
}

HWND SetFocusWindow(HWND hWnd) {
    auto& t = Table();
    HWND previous = t.focus;
    if (hWnd && !Find(hWnd)) return previous;
    // Set before the message goes out, so a WM_SETFOCUS handler that asks for the focus sees the
    // new window. Setting the same window again, or 0, sends nothing.
    t.focus = hWnd;
    if (hWnd && hWnd != previous) SendMessage(hWnd, WM_SETFOCUS, previous);
    return previous;
}

HWND GetFocusWindow() { return Table().focus; }

void Sleep(long ms) {
    EndIfInterrupted();  // a run a signal interrupted ends here, after its clean-ups
    if (Table().sleepHook) {
        Table().sleepHook(ms);
        return;
    }
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// An empty hook brings back real waiting.
void SetSleepHook(std::function<void(long)> hook) { Table().sleepHook = std::move(hook); }

void OwnProcessWindow(long processId, std::string_view className) {
    HWND h = CreateWindowHandle(className, {}, 0, processId);
    // The flag, not the process id alone, is what lets the sweep and DropProcessWindows remove
    // this window.
    Find(h)->processWindow = true;
}

void DropProcessWindows(long processId) {
    std::vector<HWND> doomed;
    for (auto& [h, w] : Table().byHandle)
        if (w.processWindow && w.processId == processId) doomed.push_back(h);
    for (HWND h : doomed) DestroyWindowHandle(h);
}

}  // namespace os
