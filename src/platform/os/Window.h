// Windows as the rest of the system sees them: numbered handles that receive messages.
//
// Every form and every control with a window of its own gets a handle here (forms::Form::hWnd). A
// message sent to a handle runs the window's current procedure; code can replace that procedure
// (subclassing, as SetWindowLong with GWL_WNDPROC does) and pass messages on to the procedure it
// replaced with CallWindowProc. The default procedure at the bottom of every chain keeps the window's
// text, its redraw switch, its topmost flag, its place and its font, so WM_SETREDRAW,
// SetWindowPos(HWND_TOPMOST), MoveWindow and WM_SETFONT can be observed by tests. A window of the class
// "msctls_hotkey32" is the platform's hot-key control: its default procedure keeps one combination
// (HKM_SETHOTKEY / HKM_GETHOTKEY / HKM_SETRULES) and takes the key pressed into it (WM_KEYDOWN with the
// modifiers held, see GetKeyState; Backspace alone clears it).
//
// Windows belong to a process (this one unless given): a program started with StartProcess owns one
// top-level window while it runs, so code that waits for a program's window to go away works as on
// the platform. Top-level windows are listed newest first (the top of the z-order).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace os {

using HWND = long;  // 0 is no window

// A window procedure: (hWnd, uMsg, wParam, lParam) -> result.
using WindowProcFn = std::function<long(HWND, unsigned, long, long)>;
// A procedure as SetWindowProc hands it back: an opaque value that CallWindowProc runs.
using WindowProc = std::shared_ptr<const WindowProcFn>;

inline constexpr unsigned WM_SETTEXT = 0x000C;
inline constexpr unsigned WM_GETTEXT = 0x000D;
inline constexpr unsigned WM_GETTEXTLENGTH = 0x000E;
inline constexpr unsigned WM_SETREDRAW = 0x000B;
inline constexpr unsigned WM_CLOSE = 0x0010;
inline constexpr unsigned WM_SETFONT = 0x0030;
inline constexpr unsigned WM_GETFONT = 0x0031;
inline constexpr unsigned WM_SETFOCUS = 0x0007;
// The combination (virtual key | HOTKEYF_ flags << 8) that activates a top-level window. The default
// procedure answers 1 when set, 2 when another window had it too (it is set all the same), 0 for a
// child window and -1 for a key that cannot activate a window (Esc, Space, Tab).
inline constexpr unsigned WM_SETHOTKEY = 0x0032;
inline constexpr unsigned WM_GETHOTKEY = 0x0033;
inline constexpr unsigned WM_KEYDOWN = 0x0100;
inline constexpr unsigned WM_KEYUP = 0x0101;
inline constexpr unsigned WM_CHAR = 0x0102;
inline constexpr unsigned WM_COMMAND = 0x0111;
inline constexpr unsigned WM_TIMER = 0x0113;
inline constexpr unsigned WM_HOTKEY = 0x0312;
inline constexpr unsigned WM_USER = 0x0400;
inline constexpr int GWL_WNDPROC = -4;
inline constexpr HWND HWND_TOPMOST = -1;
inline constexpr HWND HWND_NOTOPMOST = -2;
inline constexpr unsigned SWP_NOSIZE = 0x0001;
inline constexpr unsigned SWP_NOMOVE = 0x0002;
inline constexpr unsigned GW_HWNDFIRST = 0;
inline constexpr unsigned GW_HWNDLAST = 1;
inline constexpr unsigned GW_HWNDNEXT = 2;
inline constexpr unsigned GW_HWNDPREV = 3;
inline constexpr unsigned GW_OWNER = 4;
inline constexpr unsigned GW_CHILD = 5;
inline constexpr unsigned HKM_SETHOTKEY = 0x0401;
inline constexpr unsigned HKM_GETHOTKEY = 0x0402;
inline constexpr unsigned HKM_SETRULES = 0x0403;
inline constexpr long HOTKEYF_SHIFT = 1;
inline constexpr long HOTKEYF_CONTROL = 2;
inline constexpr long HOTKEYF_ALT = 4;
inline constexpr long HOTKEYF_EXT = 8;

// Creates a window with the default procedure. `className` is kept for FindWindow and for tests.
// A child window has a parent; `processId` 0 is this process.
HWND CreateWindowHandle(std::string_view className, std::string_view text = {}, HWND parent = 0, long processId = 0);
// Destroys it: messages to it return 0 from now on, its hot keys are unregistered.
void DestroyWindowHandle(HWND hWnd);
bool IsWindow(HWND hWnd);

// Runs the window's current procedure at once. A message to no window returns 0.
long SendMessage(HWND hWnd, unsigned msg, long wParam = 0, long lParam = 0);
// Queues the message; DoEvents (Timers.h) delivers it.
bool PostMessage(HWND hWnd, unsigned msg, long wParam = 0, long lParam = 0);

// Subclassing: installs `proc` as the window's procedure and returns the one it replaces (nullptr when
// the window does not exist). Put the returned procedure back to detach.
WindowProc SetWindowProc(HWND hWnd, WindowProc proc);
WindowProc MakeWindowProc(WindowProcFn fn);
WindowProc GetWindowProc(HWND hWnd);
// Passes a message on to a procedure that SetWindowProc handed back (0 for an empty one).
long CallWindowProc(const WindowProc& previous, HWND hWnd, unsigned msg, long wParam, long lParam);
// The default procedure: WM_SETTEXT/WM_GETTEXTLENGTH keep the text, WM_SETREDRAW the redraw switch;
// any other message returns 0.
long DefWindowProc(HWND hWnd, unsigned msg, long wParam, long lParam);

// State kept by the default procedure.
std::string GetWindowText(HWND hWnd);
void SetWindowText(HWND hWnd, std::string_view text);
bool IsRedrawEnabled(HWND hWnd);
// Counts WM_SETREDRAW(1) messages, so a test can see that a lock was released.
long RedrawCount(HWND hWnd);
// SetWindowPos as far as the z-order goes: HWND_TOPMOST / HWND_NOTOPMOST set the topmost flag.
bool SetWindowPos(HWND hWnd, HWND insertAfter, long x, long y, long cx, long cy, unsigned flags);
bool IsTopMost(HWND hWnd);
std::string GetClassName(HWND hWnd);
// The first top-level window with that class and text (an empty one matches any).
HWND FindWindow(std::string_view className, std::string_view text);
HWND GetParent(HWND hWnd);
// GW_HWNDFIRST/LAST/NEXT/PREV among the window's siblings (top-level windows for a top-level one),
// GW_CHILD its first child; 0 when there is none.
HWND GetWindow(HWND hWnd, unsigned relation);
// The thread id (0 for no window); the process id goes to *processId.
long GetWindowThreadProcessId(HWND hWnd, long* processId);
bool MoveWindow(HWND hWnd, long x, long y, long width, long height, bool repaint);
struct WindowRect {
    long Left = 0, Top = 0, Right = 0, Bottom = 0;
};
WindowRect GetWindowRect(HWND hWnd);
// The keyboard focus among windows (SetFocus of the platform); answers the previous one.
HWND SetFocusWindow(HWND hWnd);
HWND GetFocusWindow();

// Sleep: waits (the real time, unless a test installs a hook that, say, only advances the clock).
void Sleep(long ms);
void SetSleepHook(std::function<void(long)> hook);

// The id of this process, as GetWindowThreadProcessId reports it.
long CurrentProcessId();
// (Process.cpp) Windows of started programs: one top-level window per running program.
void OwnProcessWindow(long processId, std::string_view className);
void DropProcessWindows(long processId);

}  // namespace os
