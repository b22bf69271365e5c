// The Hot Key Setup dialog, and the hidden window that owns the global hot keys.
//
// One form does both: the add-in loads it hidden at connection (collapsed to zero size), subclasses
// its window and registers the stored keys on it; once ShowFormForHotKeySetup has set the setup flag
// it lays itself out as the dialog. Opening the dialog unregisters every key, Close registers the
// stored keys again, so changes take effect on Close.
//
// The stored keys are the values of the settings section "awes345df": value name = the command's stem,
// data = "<key>/<modifiers>", the modifiers as RegisterHotKey takes them (Alt 1, Ctrl 2, Shift 4, Win
// 8) and passed to it unchanged: "80/6" is Ctrl+Shift+P. The entry field reports its modifiers in the
// hot-key control's order (Shift 1, Ctrl 2, Alt 4); ConvertModifier swaps between the two.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editoraids/HotKey.h"
#include "platform/forms/CommonControls.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/os/HotKeys.h"
#include "shared/WindowPositions.h"

class frmHotKey : public forms::Form {
public:
    frmHotKey();
    ~frmHotKey() override;

    static constexpr std::string_view kPositionId = modGeneral::PositionOf("Hot Key Setup").id;

    static frmHotKey& Default();
    // Unloads the default instance (which unregisters the keys) and drops it.
    static void ReleaseDefault();
    static bool HasDefault();

    // The registration pass: every stored key on this window. A value that cannot be read is reported
    // once and the pass goes on with the next one.
    void ActivateHotkeys();
    // Unregisters every key the last pass registered and gives the atoms back.
    void RemoveHotKeys();
    // The key part (before the first "/") and the modifier part (after it) of stored data. GetHotKey
    // of data without "/" reports error 5 and gives "".
    std::string GetHotKey(const std::string& data);
    static std::string GetHotMod(const std::string& data);
    // Opens the dialog: position, setup flag, the 53 rows, no key registered, shown modeless.
    bool ShowFormForHotKeySetup();
    // "1" <-> "4", "3" <-> "6"; any other text unchanged.
    static std::string ConvertModifier(const std::string& modifier);
    // The text of a stored key ("CTRL + SHIFT + P", "F6"), "" when the command has none.
    static std::string GetHotKeyText(const std::string& stem);

    bool SetupFlag() const { return mblnSetup; }

    struct Registration {
        std::string stem;
        os::ATOM atom = 0;
    };
    const std::vector<Registration>& Registrations() const { return mcolKeys; }
    // The stem of a registered key's id ("" when none).
    std::string StemOfId(long id) const;

    forms::Frame fraHotKeys{*this, "fraHotKeys"};
    forms::Label lblAddins{fraHotKeys, "lblAddins"};
    forms::ListView lvwHotkeys{fraHotKeys, "lvwHotkeys"};
    forms::ImageList imlAddins{*this, "imlAddins"};
    forms::Label lblHotKey{fraHotKeys, "lblHotKey"};
    HotKey txtHotKey{fraHotKeys, "txtHotKey"};
    forms::CommandButton cmdUpdate{fraHotKeys, "cmdUpdate"};
    forms::CommandButton cmdDefaults{fraHotKeys, "cmdDefaults"};
    forms::CommandButton cmdClear{fraHotKeys, "cmdClear"};
    forms::CommandButton cmdClose{*this, "cmdClose"};

    void lvwHotKeys_Click();
    void cmdUpdate_Click();
    void cmdDefaults_Click();
    void cmdClear_Click();
    void cmdClose_Click();

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_KeyDown(int& keyCode, int shift) override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;
    void Form_Unload(int& cancel) override;

private:
    bool CheckHotKey(long keyCode, long modifiers);
    bool ClearHotKeys(bool ask);
    void LoadAddins(bool fill);

    std::vector<Registration> mcolKeys;
    bool mblnSetup = false;
    bool mblnResizing = false;
};

namespace modHotKeys {

// Subclasses the window with the hot-key procedure, whose WM_HOTKEY runs the pressed key's command
// through the host's "Connect.HotKeyCommand". While a hook is in place a further HookWindow changes
// nothing. False after an error.
bool HookWindow(os::HWND hWnd);
// Gives the hooked window its procedure back; any other window, or no hook, changes nothing.
bool UnhookWindow(os::HWND hWnd);
// The window that is hooked (0 for none).
os::HWND HookedWindow();

}  // namespace modHotKeys
