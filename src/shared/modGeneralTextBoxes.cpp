// Text-box input helpers of modGeneral: selection on focus, key filters and the editable look.
#include "shared/modGeneral.h"

#include <algorithm>
#include <string>

#include "platform/forms/CommonControls.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/os/Keys.h"
#include "platform/vb/Error.h"

namespace modGeneral {

namespace {

bool IsEditingCode(int code) { return code == 3 || code == 8 || code == 22 || code == 24 || code == 127; }
bool IsDigit(int code) { return code >= '0' && code <= '9'; }
bool IsLetterCode(int code) { return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z'); }
bool IsBracket(int code) { return code == '(' || code == ')'; }
bool PassesAlways(int code) { return IsEditingCode(code) || IsBracket(code); }

bool Held(int virtualKey) { return os::GetKeyState(virtualKey) < 0; }

// The box is reached through Text, Width, SelStart and SelLength; each step stands alone.
template <class Box>
void SelectAll(Box& box) {
    bool fromKeyboard = false;
    vb::Quietly([&] { fromKeyboard = Held(os::vbKeyTab) || Held(os::vbKeyMenu); });
    if (!fromKeyboard) {
        vb::Quietly([&] { box.SetSelLength(0); });
        return;
    }
    std::string text;
    vb::Quietly([&] { text = box.Text(); });
    const long length = static_cast<long>(text.size());
    // The selection is set on the box itself, never typed as keys into whichever window is active.
    vb::Quietly([&] { box.SetSelStart(0); });
    vb::Quietly([&] { box.SetSelLength(length); });
}

}  // namespace

// Wide or narrow, the text ends selected whole from its start, so a long text shows its beginning.
void SelectTextOnFocus(forms::Form&, forms::TextBox& box) { SelectAll(box); }
void SelectTextOnFocus(forms::Form&, forms::ComboBox& box) { SelectAll(box); }

std::string VBTabSpaces() { return std::string(static_cast<std::size_t>(std::max(0L, GetVBTabWidth())), ' '); }

namespace {

template <class Box>
void TypeTab(Box& box, int& keyCode, int shift, const std::string& spaces) {
    constexpr int kKeyTab = 9;
    if (keyCode != kKeyTab || shift != 0) return;
    keyCode = 0;
    vb::Quietly([&] {
        if (!box.Locked()) box.SetSelText(spaces);
    });
}

}  // namespace

void TypeTabAsSpaces(forms::TextBox& box, int& keyCode, int shift, const std::string& spaces) {
    TypeTab(box, keyCode, shift, spaces);
}
void TypeTabAsSpaces(forms::RichTextBox& box, int& keyCode, int shift, const std::string& spaces) {
    TypeTab(box, keyCode, shift, spaces);
}

int Numbers_Only(int keyAscii, bool refuseMinus, bool refuseDecimalPoint) {
    return vb::Reported("modGeneral", "Numbers_Only", [&] {
        if (refuseMinus && keyAscii == '-') return 0;
        if (refuseDecimalPoint && keyAscii == '.') return 0;
        const bool passes = IsDigit(keyAscii) || PassesAlways(keyAscii) || keyAscii == '-' || keyAscii == '.';
        return passes ? keyAscii : 0;
    });
}

int Letters_Only(int keyAscii) {
    return (IsLetterCode(keyAscii) || keyAscii == '_' || PassesAlways(keyAscii)) ? keyAscii : 0;
}

int IdentifierChars_Only(int keyAscii) {
    return (IsLetterCode(keyAscii) || IsDigit(keyAscii) || keyAscii == '_' || PassesAlways(keyAscii)) ? keyAscii : 0;
}

int TypeNameChars_Only(int keyAscii) {
    return (IdentifierChars_Only(keyAscii) != 0 || keyAscii == '.') ? keyAscii : 0;
}

void SetTextBoxEditable(forms::TextBox& box, bool editable) {
    vb::Quietly([&] { box.SetLocked(!editable); });
    vb::Quietly([&] { box.SetBackColor(editable ? forms::vbWindowBackground : forms::vbButtonFace); });
    vb::Quietly([&] { box.SetTabStop(editable); });
}

}  // namespace modGeneral
