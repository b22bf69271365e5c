// The hidden window that owns the global hot keys, and the hot-key window procedure that runs the
// command of a pressed hot key.
//
// The stored keys are the values of the settings section "awes345df": value name = the tool stem, text =
// "<KeyCode>/<Modifiers>", the modifiers as RegisterHotKey takes them (1 Alt, 2 Ctrl, 4 Shift, 8 Win),
// registered as they stand: "72/3" is Ctrl+Alt+H, "80/6" Ctrl+Shift+P. A pressed hot key reaches
// the same handlers as the clicks: the re-coder commands go to the re-coder dispatcher, every other tool
// to the click handler of its Add-Ins menu item.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/forms/Form.h"
#include "platform/os/HotKeys.h"

class Connect;

class frmHotKey : public forms::Form {
public:
    frmHotKey();
    ~frmHotKey() override;

    static frmHotKey& Default();
    // Unloads the default instance (which unregisters the hot keys) and drops it.
    static void ReleaseDefault();
    static bool HasDefault();

    // Registers every stored hot key on this window; errors are reported.
    void ActivateHotkeys();
    // Unregisters them and deletes their atoms; errors are reported.
    void RemoveHotKeys();

    struct Registration {
        std::string stem;
        os::ATOM atom = 0;
        bool registered = false;
    };
    const std::vector<Registration>& Registrations() const { return mcolKeys; }
    // The stem of a registered hot key's id ("" when none).
    std::string StemOfId(long id) const;

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;

private:
    std::vector<Registration> mcolKeys;
};

namespace modHotKeys {

inline constexpr unsigned WM_HOTKEY = 0x312;

// The add-in object whose handlers the hot keys run (set at connection).
void SetTarget(std::weak_ptr<Connect> target);
// Subclasses the window with the hot-key procedure; False after an error.
bool HookWindow(os::HWND hWnd);
// Puts back the procedure HookWindow replaced; does nothing when none was saved; False after an error.
bool UnhookWindow(os::HWND hWnd);
// Runs the command of a hot key's tool stem.
void RunHotKey(const std::string& stem);

}  // namespace modHotKeys
