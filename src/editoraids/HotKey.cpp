/*
 * Wraps the platform's hot-key window in a form control. UserControl_InitProperties or
 * UserControl_ReadProperties has to run first: each creates the child window, and the getters and
 * setters of the combination then talk to that window by message and keep no copy of it. SetHotKey
 * and SetHotKeyModifier each rewrite one byte of the combination word and keep the other, except
 * that a modifier of 0 clears both. UserControl_WriteProperties reads the combination back from
 * the window, while the font is written from the font object held here. Focus that reaches the
 * control is handed on to the child window.
 */
#include "editoraids/HotKey.h"

#include <cmath>
#include <cstring>

#include "platform/forms/Form.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace {

constexpr long kObjectError = static_cast<long>(0x80040000);
// The offsets are decimal: 1088 is 0x440, so this is 0x80040440, and the two below end in 0x442
// and 0x443.
constexpr long kInvalidWindow = kObjectError + 1088;
constexpr long kInvalidHotKey = kObjectError + 1090;
constexpr long kFailed = kObjectError + 1091;
constexpr long kDefaultModifier = 1;
const std::string kDefaultFont = "MS Sans Serif;8;0;0;0;0";

// The value is a sum of flags, Shift 1, Ctrl 2 and Alt 4, so 6 is "Ctrl + Alt". From 8 on, where
// the extended-key flag is set, the name is empty.
std::string ModifierName(long modifier) {
    switch (modifier) {
        case 0: return "None";
        case 1: return "Shift";
        case 2: return "Ctrl";
        case 3: return "Shift + Ctrl";
        case 4: return "Alt";
        case 5: return "Alt + Shift";
        case 6: return "Ctrl + Alt";
        case 7: return "Ctrl + Alt + Shift";
        default: return {};
    }
}

}  // namespace

HotKey::HotKey(forms::Form& form, std::string name, long index) : UserControl(form, std::move(name), index) {
    GotFocus = [this] { UserControl_GotFocus(); };
}
HotKey::HotKey(forms::Control& container, std::string name, long index)
    : UserControl(container, std::move(name), index) {
    GotFocus = [this] { UserControl_GotFocus(); };
}

HotKey::~HotKey() {
    // The child window goes with its parent; the font handle is the control's own.
    if (hotKeyWnd_) os::DestroyWindowHandle(hotKeyWnd_);
    // The font goes after the window that draws with it, so the window is not left holding a
    // deleted handle.
    if (fontHandle_) os::DeleteObject(fontHandle_);
}

template <class F>
void HotKey::Trapped(std::string_view procedure, F&& body) {
    // The control reports nothing itself: the error goes on to the code that used it.
    vb::PassedOn("HotKey", procedure, std::forward<F>(body));
}

// Six fields split by semicolons, the four flags as 1 or 0: a bold 8-point Arial gives
// "Arial;8;1;0;0;0". FontOfText depends on this order and count.
std::string HotKey::FontText(const forms::StdFont& font) {
    auto flag = [](bool b) { return b ? "1" : "0"; };
    return font.Name + ";" + vb::CStr(font.Size) + ";" + flag(font.Bold) + ";" + flag(font.Italic) + ";" +
           flag(font.Underline) + ";" + flag(font.Strikethrough);
}

forms::StdFont HotKey::FontOfText(const std::string& text) {
    forms::StdFont font;
    const auto parts = vb::Split(text, ";");
    // Any other number of fields raises 380 (invalid property value) before a field is read.
    // Below, a flag counts as set when its field is exactly "1".
    if (parts.size() != 6) vb::Raise(380);
    font.Name = parts[0];
    font.Size = vb::CDbl(parts[1]);
    font.Bold = parts[2] == "1";
    font.Italic = parts[3] == "1";
    font.Underline = parts[4] == "1";
    font.Strikethrough = parts[5] == "1";
    return font;
}

void HotKey::pCreateHotKeyWindow() {
    Trapped("pCreateHotKeyWindow", [&] {
        commonControlsReady_ = true;  // InitCommonControls: the stand-in's classes always exist
        hotKeyWnd_ = os::CreateWindowHandle("msctls_hotkey32", "", hWnd());
        // The window is created without a size, so it gets the control's size here; the handle
        // must be stored before this call, or the resize returns at once.
        UserControl_Resize();
        if (hotKeyWnd_) os::SetFocusWindow(hotKeyWnd_);
    });
}

void HotKey::pOLEFontToLogFont(const forms::StdFont& font, os::HDC hDC, os::LOGFONT& logFont) {
    Trapped("pOLEFontToLogFont", [&] {
        // The name and its terminating zero must fit the face-name field.
        if (font.Name.size() + 1 > logFont.lfFaceName.size()) vb::Raise(9);
        std::memcpy(logFont.lfFaceName.data(), font.Name.c_str(), font.Name.size() + 1);
        const long size = static_cast<long>(std::nearbyint(font.Size));  // halves to even: 8.25 gives 8
        // A negative height asks for character height instead of cell height. Points become pixels
        // at 72 points to the inch: 8 points at 96 pixels per inch is 10.67, rounded to 11, so the
        // field holds -11.
        logFont.lfHeight = -os::MulDiv(size, os::GetDeviceCaps(hDC, os::LOGPIXELSY), 72);
        logFont.lfWeight = font.Bold ? 700 : 400;
        logFont.lfItalic = font.Italic ? 255 : 0;
        logFont.lfUnderline = font.Underline ? 255 : 0;
        logFont.lfStrikeOut = font.Strikethrough ? 255 : 0;
    });
}

void HotKey::SetFontObject(const std::shared_ptr<forms::StdFont>& sFont) {
    // Compares the pointers, not the fonts: changing the same font object in place and setting it
    // again has no effect. A null font is stored but leaves the window's present font handle in
    // use.
    if (sFont == font_) return;
    font_ = sFont;
    if (!font_) return;
    pOLEFontToLogFont(*font_, os::GetDC(hWnd()), logFont_);
    const os::HFONT previous = fontHandle_;
    fontHandle_ = os::CreateFontIndirect(logFont_);
    if (hotKeyWnd_) os::SendMessage(hotKeyWnd_, os::WM_SETFONT, fontHandle_, 1);
    // The old handle is deleted after the window has been given the new one, since the window may
    // still draw with it until then.
    if (previous) os::DeleteObject(previous);
    PropertyChanged("Font");
}

long HotKey::HotKeyAndModifier() const { return os::SendMessage(hotKeyWnd_, os::HKM_GETHOTKEY, 0, 0); }
// The low byte is the key and the next byte the modifiers: 0x0650 splits into key 0x50 (P) and
// modifier 6 (Ctrl and Alt).
long HotKey::HotKeyValue() const { return HotKeyAndModifier() & 0xFF; }
long HotKey::HotKeyModifier() const { return (HotKeyAndModifier() >> 8) & 0xFF; }

void HotKey::SetHotKey(long lKey) {
    if (lKey == HotKeyValue()) return;
    // The message replaces the whole word, so the present modifiers are read and sent again: key
    // 0x42 set over 0x0241 sends 0x0242.
    os::SendMessage(hotKeyWnd_, os::HKM_SETHOTKEY, (HotKeyAndModifier() & 0xFF00) | (lKey & 0xFF), 0);
    PropertyChanged("HotKey");
}

void HotKey::SetHotKeyModifier(long eModifier) {
    if ((eModifier & 0xFF) != HotKeyModifier()) {
        // The present key is sent along with the new modifier: modifier 6 with key 80 sends 6 *
        // 256 + 80 = 1616, which is 0x0650.
        os::SendMessage(hotKeyWnd_, os::HKM_SETHOTKEY, (eModifier & 0xFF) * 256 + HotKeyValue(), 0);
        PropertyChanged("HotKeyModifier");
    }
    // Runs even when the modifier was 0 already, so the key is cleared in that case too. Coming
    // from another modifier, both blocks run and the change is notified twice.
    if (eModifier == 0) {
        os::SendMessage(hotKeyWnd_, os::HKM_SETHOTKEY, 0, 0);
        PropertyChanged("HotKeyModifier");
    }
}

void HotKey::SetInvalidHotKeyOperation(long eInvalidModifier, long eAlternateModifier, bool bState) {
    if (bState) {
        // Rules add up over calls: adding 1 and then 4 leaves 5. The message sets all rules at
        // once, so the full masks are sent each time, not just the change.
        rules_ |= eInvalidModifier & 0xFF;
        replacement_ |= eAlternateModifier & 0xFF;
    } else {
        rules_ &= ~(eInvalidModifier & 0xFF);
        replacement_ &= ~(eAlternateModifier & 0xFF);
    }
    os::SendMessage(hotKeyWnd_, os::HKM_SETRULES, rules_, replacement_);
}

std::string HotKey::Text() const {
    // The virtual-key codes of letters and digits equal their character codes, so key 80 shows as
    // "P".
    return ModifierName(HotKeyModifier()) + " + " + std::string(1, static_cast<char>(HotKeyValue()));
}

void HotKey::SetApplicationHotKey(os::HWND hwnd) {
    Trapped("SetApplicationHotKey", [&] {
        const std::string source = vb::ProjectName() + ".cHotKey";
        // Only an answer of 1 returns normally. Answers 0 and 2 raise the same number and differ
        // by their text. The cases have no break because each of the others ends by raising.
        switch (os::SendMessage(hwnd, os::WM_SETHOTKEY, HotKeyAndModifier(), 0)) {
            case 1: return;
            case 0: vb::Raise(kInvalidWindow, source, "Invalid window for Hot key");
            case 2: vb::Raise(kInvalidWindow, source, "Hot key previously assigned");
            case -1: vb::Raise(kInvalidHotKey, source, "Invalid Hot key");
            default: vb::Raise(kFailed, source, "Failed to set Hot key");
        }
    });
}

void HotKey::UserControl_InitProperties() {
    Trapped("UserControl_InitProperties", [&] {
        pCreateHotKeyWindow();
        // The control gets its own copy of the container's font, not a shared one.
        SetFontObject(std::make_shared<forms::StdFont>(Parent().Font()));
    });
}

void HotKey::UserControl_ReadProperties(forms::PropertyBag& bag) {
    Trapped("UserControl_ReadProperties", [&] {
        // The window comes first, because the three setters below send their values to it.
        pCreateHotKeyWindow();
        SetFontObject(std::make_shared<forms::StdFont>(FontOfText(bag.ReadProperty("Font", kDefaultFont))));
        SetHotKey(vb::CLng(bag.ReadProperty("HotKey", "0")));
        SetHotKeyModifier(vb::CLng(bag.ReadProperty("HotKeyModifier", std::to_string(kDefaultModifier))));
    });
}

void HotKey::UserControl_WriteProperties(forms::PropertyBag& bag) {
    Trapped("UserControl_WriteProperties", [&] {
        bag.WriteProperty("Font", font_ ? FontText(*font_) : kDefaultFont, kDefaultFont);
        bag.WriteProperty("HotKey", std::to_string(HotKeyValue()), "0");
        bag.WriteProperty("HotKeyModifier", std::to_string(HotKeyModifier()), std::to_string(kDefaultModifier));
    });
}

void HotKey::UserControl_Resize() {
    Trapped("UserControl_Resize", [&] {
        if (!hotKeyWnd_) return;
        const long tppX = forms::Screen().TwipsPerPixelX(), tppY = forms::Screen().TwipsPerPixelY();
        // Control sizes are in twips and MoveWindow takes pixels: at 15 twips per pixel, a width
        // of 1500 gives 100.
        os::MoveWindow(hotKeyWnd_, 0, 0, Width() / tppX, Height() / tppY, true);
    });
}

void HotKey::UserControl_GotFocus() {
    Trapped("UserControl_GotFocus", [&] {
        if (hotKeyWnd_) os::SetFocusWindow(hotKeyWnd_);
    });
}

void HotKey::UserSetValue(std::string_view value) {
    auto parts = vb::Split(value, "/");
    if (parts.size() != 2)
        vb::Raise(5, {}, Parent().Name() + "." + Name() + ": a hot key is given as \"key/modifiers\"");
    // Both numbers are decimal: "80/6" means P with Ctrl and Alt. The flags are translated one by
    // one below, and the extended-key flag (8) is not passed on.
    const long key = vb::CLng(parts[0]), mods = vb::CLng(parts[1]);
    if (!BeginUserAction()) return;
    SetFocus();
    if (hotKeyWnd_) os::SetFocusWindow(hotKeyWnd_);
    const int shift = (mods & os::HOTKEYF_SHIFT ? forms::vbShiftMask : 0) |
                      (mods & os::HOTKEYF_CONTROL ? forms::vbCtrlMask : 0) |
                      (mods & os::HOTKEYF_ALT ? forms::vbAltMask : 0);
    Parent().PressKey(static_cast<int>(key), shift);
}

std::string HotKey::RenderValue() const {
    const long word = HotKeyAndModifier();
    return std::to_string(word & 0xFF) + "/" + std::to_string((word >> 8) & 0xFF);
}
