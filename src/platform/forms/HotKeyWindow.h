// The hot-key window: a control whose window is the platform's hot-key control
// ("msctls_hotkey32", see os/Window.h). With the focus, a key pressed with its modifiers becomes the
// combination (modifiers in the control's order: HOTKEYF_SHIFT 1, HOTKEYF_CONTROL 2, HOTKEYF_ALT 4,
// HOTKEYF_EXT 8); Backspace alone clears it.
#pragma once

#include <string>
#include <string_view>

#include "platform/forms/Control.h"

namespace forms {

using os::HKM_GETHOTKEY;
using os::HKM_SETHOTKEY;
using os::HKM_SETRULES;
using os::HOTKEYF_ALT;
using os::HOTKEYF_CONTROL;
using os::HOTKEYF_EXT;
using os::HOTKEYF_SHIFT;

class HotKeyWindow : public Control {
public:
    HotKeyWindow(Form& form, std::string name, long index = -1);
    HotKeyWindow(Control& container, std::string name, long index = -1);
    std::string TypeName() const override { return "msctls_hotkey32"; }
    long HotKeyWord() const;  // as HKM_GETHOTKEY answers
    bool DefaultKeyDown(int keyCode, int shift) override;
    void DefaultKeyPress(char) override {}
    // "key/modifiers" in the control's flag order, e.g. "80/3" for Ctrl+Shift+P.
    void UserSetValue(std::string_view value) override;
    std::string RenderValue() const override;
};

}  // namespace forms
