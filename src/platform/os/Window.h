// Windows as the rest of the system sees them: numbered handles that receive messages.
//
// Every form and every control with a window of its own gets a handle here (forms::Form::hWnd). A
// message sent to a handle runs the window's current procedure; code can replace that procedure
// (subclassing, as SetWindowLong with GWL_WNDPROC does) and pass messages on to the procedure it
// replaced with CallWindowProc. The default procedure at the bottom of every chain keeps the window's
// text, its redraw switch and its topmost flag, so WM_SETREDRAW and SetWindowPos(HWND_TOPMOST) can be
// observed by tests.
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

// Creates a window with the default procedure. `className` is kept for FindWindow and for tests.
HWND CreateWindowHandle(std::string_view className, std::string_view text = {});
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
HWND FindWindow(std::string_view className, std::string_view text);

}  // namespace os
