#include "platform/os/Window.h"

#include <map>

#include "platform/os/HotKeys.h"
#include "platform/os/Timers.h"
#include "platform/vb/Strings.h"

namespace os {
namespace {

struct WindowState {
    std::string className;
    std::string text;
    WindowProc proc;
    bool redraw = true;
    long redrawCount = 0;
    bool topmost = false;
};

struct Windows {
    std::map<HWND, WindowState> byHandle;
    HWND next = 0x10010;
};

Windows& Table() {
    static Windows w;
    return w;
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

}  // namespace

void UnregisterHotKeysOf(HWND hWnd);  // HotKeys.cpp

HWND CreateWindowHandle(std::string_view className, std::string_view text) {
    auto& t = Table();
    HWND h = t.next;
    t.next += 0x10;
    WindowState s;
    s.className = std::string(className);
    s.text = std::string(text);
    s.proc = DefaultProc();
    t.byHandle.emplace(h, std::move(s));
    return h;
}

void DestroyWindowHandle(HWND hWnd) {
    if (!Find(hWnd)) return;
    UnregisterHotKeysOf(hWnd);
    Table().byHandle.erase(hWnd);
}

bool IsWindow(HWND hWnd) { return Find(hWnd) != nullptr; }

long SendMessage(HWND hWnd, unsigned msg, long wParam, long lParam) {
    auto* w = Find(hWnd);
    if (!w) return 0;
    WindowProc proc = w->proc;  // the procedure may replace itself while it runs
    return CallWindowProc(proc, hWnd, msg, wParam, lParam);
}

bool PostMessage(HWND hWnd, unsigned msg, long wParam, long lParam) {
    if (!Find(hWnd)) return false;
    Post([=] { SendMessage(hWnd, msg, wParam, lParam); });
    return true;
}

WindowProc MakeWindowProc(WindowProcFn fn) { return std::make_shared<const WindowProcFn>(std::move(fn)); }

WindowProc SetWindowProc(HWND hWnd, WindowProc proc) {
    auto* w = Find(hWnd);
    if (!w) return nullptr;
    WindowProc previous = std::move(w->proc);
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
    switch (msg) {
    case WM_SETREDRAW:
        w->redraw = wParam != 0;
        if (w->redraw) ++w->redrawCount;
        return 0;
    case WM_GETTEXTLENGTH:
        return static_cast<long>(w->text.size());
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

bool SetWindowPos(HWND hWnd, HWND insertAfter, long, long, long, long, unsigned) {
    auto* w = Find(hWnd);
    if (!w) return false;
    if (insertAfter == HWND_TOPMOST) w->topmost = true;
    if (insertAfter == HWND_NOTOPMOST) w->topmost = false;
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
    for (auto& [h, w] : Table().byHandle) {
        if (!className.empty() && vb::StrComp(w.className, className, vb::CompareMethod::Text) != 0) continue;
        if (!text.empty() && w.text != text) continue;
        return h;
    }
    return 0;
}

}  // namespace os
