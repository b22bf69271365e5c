// The hot-key entry field: a user control whose child window is the platform's hot-key control
// ("msctls_hotkey32"). The combination lives in that window and is read and written through its
// messages each time: the virtual key in the low byte, the control's modifier flags (Shift 1, Ctrl 2,
// Alt 4, extended key 8) in the second byte.
//
// The container keeps three properties: "Font" (default MS Sans Serif, 8 points), "HotKey" (default 0)
// and "HotKeyModifier" (default 1, Shift); a value equal to its default is not written.
#pragma once

#include <memory>
#include <string>

#include "platform/forms/CommonControls.h"
#include "platform/os/Gdi.h"

class HotKey : public forms::UserControl {
public:
    HotKey(forms::Form& form, std::string name, long index = -1);
    HotKey(forms::Control& container, std::string name, long index = -1);
    ~HotKey() override;
    std::string TypeName() const override { return "QorvexPlim.HotKey"; }

    // Makes the combination the key that activates the window (WM_SETHOTKEY); refusals raise
    // 0x80040440 "Invalid window for Hot key" / "Hot key previously assigned", 0x80040442 "Invalid Hot
    // key" or 0x80040443 "Failed to set Hot key".
    void SetApplicationHotKey(os::HWND hwnd);
    // Adds (bState) or removes the HKCOMB_ rules and the replacement modifiers, then sends the rules.
    void SetInvalidHotKeyOperation(long eInvalidModifier, long eAlternateModifier, bool bState);
    // The modifier's name, " + ", the key's character ("Ctrl + Alt + P").
    std::string Text() const;
    long HotKeyValue() const;  // the HotKey property
    void SetHotKey(long lKey);
    long HotKeyModifier() const;
    // Setting 0 clears the whole combination, the key included.
    void SetHotKeyModifier(long eModifier);
    long HotKeyAndModifier() const;
    const std::shared_ptr<forms::StdFont>& FontObject() const { return font_; }
    void SetFontObject(const std::shared_ptr<forms::StdFont>& sFont);

    // The child window (0 until it exists) and the font handle it was given.
    os::HWND HotKeyWindow() const { return hotKeyWnd_; }
    os::HFONT FontHandle() const { return fontHandle_; }
    const os::LOGFONT& LogFont() const { return logFont_; }

    // "key/modifiers" in the control's flag order: the person types that combination into the field.
    void UserSetValue(std::string_view value) override;
    std::string RenderValue() const override;

    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(forms::PropertyBag& bag) override;
    void UserControl_WriteProperties(forms::PropertyBag& bag) override;
    void UserControl_Resize() override;
    void UserControl_GotFocus() override;

    // The text form of a font in the property bag, and back.
    static std::string FontText(const forms::StdFont& font);
    static forms::StdFont FontOfText(const std::string& text);

private:
    void pCreateHotKeyWindow();
    void pOLEFontToLogFont(const forms::StdFont& font, os::HDC hDC, os::LOGFONT& logFont);
    template <class F>
    void Trapped(std::string_view procedure, F&& body);

    os::HWND hotKeyWnd_ = 0;
    long rules_ = 0, replacement_ = 0;
    os::LOGFONT logFont_{};
    os::HFONT fontHandle_ = 0;
    bool commonControlsReady_ = false;
    std::shared_ptr<forms::StdFont> font_;
};
