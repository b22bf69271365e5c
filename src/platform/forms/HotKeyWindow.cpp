/*
 * Keeps no copy of the hot key: the platform window holds it, and reads ask that window with
 * HKM_GETHOTKEY. Key presses are forwarded to it as WM_KEYDOWN, and a value given as text is
 * turned into a key press on the form.
 */
#include "platform/forms/HotKeyWindow.h"

#include "platform/forms/Form.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace forms {

HotKeyWindow::HotKeyWindow(Form& form, std::string name, long index) : Control(form, std::move(name), index) {
    CreateWindowFor("msctls_hotkey32");
}
HotKeyWindow::HotKeyWindow(Control& container, std::string name, long index) : Control(container, std::move(name), index) {
    CreateWindowFor("msctls_hotkey32");
}
long HotKeyWindow::HotKeyWord() const { return os::SendMessage(hWnd(), HKM_GETHOTKEY); }
bool HotKeyWindow::DefaultKeyDown(int keyCode, int) {
    os::SendMessage(hWnd(), os::WM_KEYDOWN, keyCode);
    return true;
}
void HotKeyWindow::UserSetValue(std::string_view value) {
    auto parts = vb::Split(value, "/");
    // Checked before the user action begins, so a malformed value changes nothing.
    if (parts.size() != 2) vb::Raise(5, {}, Parent().Name() + "." + Name() + ": a hot key is given as \"key/modifiers\"");
    long key = vb::CLng(parts[0]), mods = vb::CLng(parts[1]);
    if (!BeginUserAction()) return;
    // HOTKEYF_EXT has no counterpart here and is dropped, so "80/11" presses the same keys as
    // "80/3".
    int shift = (mods & HOTKEYF_SHIFT ? vbShiftMask : 0) | (mods & HOTKEYF_CONTROL ? vbCtrlMask : 0) |
                (mods & HOTKEYF_ALT ? vbAltMask : 0);
    Parent().PressKey(static_cast<int>(key), shift);
}
std::string HotKeyWindow::RenderValue() const {
    long word = os::SendMessage(WindowHandle(), HKM_GETHOTKEY);
    // The key is the low byte, the modifiers the next: 0x0350 gives "80/3".
    return std::to_string(word & 0xFF) + "/" + std::to_string((word >> 8) & 0xFF);
}

}  // namespace forms
