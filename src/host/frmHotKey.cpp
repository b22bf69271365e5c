/*
 * Registers the stored hot keys on a form's window and turns each press into a command.
 * ActivateHotkeys records an atom per stem, and its number is the id that WM_HOTKEY brings back;
 * WindowProc asks the default form for the stem of that id and gives it to RunHotKey. A press
 * therefore needs the window hooked, the keys activated on the default instance and, for commands
 * run through Connect, a target that is still alive.
 */
#include "host/frmHotKey.h"

#include <map>

#include "editing/ConnectRecoder.h"
#include "host/Connect.h"
#include "host/HostCatalogue.h"
#include "platform/os/Window.h"
#include "platform/registry/Settings.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "settings/SettingsTree.h"
#include "shared/Globals.h"
#include "shared/modGeneral.h"

namespace {
std::unique_ptr<frmHotKey>& DefaultSlot() {
    static std::unique_ptr<frmHotKey> form;
    return form;
}
}  // namespace

frmHotKey::frmHotKey() : Form("frmHotKey") {}
frmHotKey::~frmHotKey() = default;

frmHotKey& frmHotKey::Default() {
    auto& form = DefaultSlot();
    if (!form) form = std::make_unique<frmHotKey>();
    return *form;
}

void frmHotKey::ReleaseDefault() {
    auto& form = DefaultSlot();
    if (!form) return;
    // Errors while unloading are swallowed so that the instance is dropped in either case.
    vb::Quietly([&] { form->Unload(); });
    form.reset();
}

bool frmHotKey::HasDefault() { return DefaultSlot() != nullptr; }

void frmHotKey::Form_Load() {
    vb::Quietly([&] { modGeneral::LoadFormPosition(*this, "Hot Key Setup"); });
    vb::Quietly([&] {
        SetWidth(0);
        SetHeight(0);
    });
}

void frmHotKey::Form_Unload(int& cancel) { RemoveHotKeys(); }

void frmHotKey::ActivateHotkeys() {
    vb::Reported(Name(), "ActivateHotkeys", [&] {
        for (const auto& [stem, text] : vb::GetAllSettings(globals::AppName, settings::kHotKeys)) {
            // The id must come from AtomAsId here, in RemoveHotKeys and in StemOfId alike, or a
            // press would not find its stem.
            Registration key{stem, os::GlobalAddAtom(stem), false};
            const auto parts = vb::Split(text, "/");
            if (parts.size() == 2 && !vb::Trim(parts[0]).empty()) {
                const long keyCode = vb::CLng(parts[0]);
                // Stored as RegisterHotKey takes them: nothing converts the modifiers.
                const long modifiers = vb::CLng(parts[1]);
                if (keyCode != 0) key.registered = os::RegisterHotKey(hWnd(), os::AtomAsId(key.atom), modifiers, keyCode);
            }
            // Kept even when nothing was registered, as with an empty text or key code 0, because
            // RemoveHotKeys still has to delete the atom.
            mcolKeys.push_back(std::move(key));
        }
    });
}

void frmHotKey::RemoveHotKeys() {
    vb::Reported(Name(), "RemoveHotKeys", [&] {
        // A second call, such as the one from Form_Unload after an explicit removal, ends here.
        if (mcolKeys.empty()) return;
        const os::HWND window = hWnd();
        for (const auto& key : mcolKeys) {
            if (key.registered) os::UnregisterHotKey(window, os::AtomAsId(key.atom));
            os::GlobalDeleteAtom(key.atom);
        }
        mcolKeys.clear();
    });
}

std::string frmHotKey::StemOfId(long id) const {
    for (const auto& key : mcolKeys)
        if (os::AtomAsId(key.atom) == id) return key.stem;
    return {};
}

namespace modHotKeys {
namespace {
std::weak_ptr<Connect>& Target() {
    static std::weak_ptr<Connect> target;
    return target;
}
std::map<os::HWND, os::WindowProc>& SavedProcs() {
    static std::map<os::HWND, os::WindowProc> procs;
    return procs;
}

long WindowProc(os::HWND hWnd, unsigned msg, long wParam, long lParam) {
    if (msg == WM_HOTKEY) {
        vb::Quietly([&] {
            if (frmHotKey::HasDefault()) RunHotKey(frmHotKey::Default().StemOfId(wParam));
        });
    }
    // Looked up after the command has run, since a command that unhooks windows would make an
    // earlier iterator invalid.
    auto it = SavedProcs().find(hWnd);
    if (it == SavedProcs().end()) return os::DefWindowProc(hWnd, msg, wParam, lParam);
    return os::CallWindowProc(it->second, hWnd, msg, wParam, lParam);
}
}  // namespace

// Held weakly, so the hot keys do not keep the add-in object alive.
void SetTarget(std::weak_ptr<Connect> target) { Target() = std::move(target); }

bool HookWindow(os::HWND hWnd) {
    return vb::Quietly([&] {
        auto previous = os::SetWindowProc(hWnd, os::MakeWindowProc(WindowProc));
        SavedProcs()[hWnd] = previous;
    });
}

bool UnhookWindow(os::HWND hWnd) {
    auto it = SavedProcs().find(hWnd);
    if (it == SavedProcs().end()) return true;
    return vb::Quietly([&] {
        os::SetWindowProc(hWnd, it->second);
        // Erased after the old procedure is back, so an error leaves the entry for another try.
        SavedProcs().erase(it);
    });
}

void RunHotKey(const std::string& stem) {
    if (stem.empty()) return;
    const auto key = ConnectRecoder::RecoderKeyOfHotKeyStem(stem);
    if (!key.empty()) {
        ConnectRecoder::RecoderHotKey(key, globals::VBEInstance);
        return;
    }
    const auto* row = HostCatalogue::FindRow(stem);
    auto connect = Target().lock();
    if (!row || !connect || stem == "SCIW73") return;  // Clear Immediate Window has no hot key
    // The same handler as a click on the tool's Add-Ins menu item (or its toolbar button).
    const std::size_t index = static_cast<std::size_t>(row - HostCatalogue::Rows().data());
    // The index is the row's offset in the table, so Auto Coder, the third row, gives 2. The
    // toolbar item stands in when that slot has no menu item, but the menu handler runs in both
    // cases.
    Connect::ControlRef control = connect->mobjMenuItems[index] ? connect->mobjMenuItems[index]
                                                                : connect->mobjToolbarItems[index];
    bool handled = false, cancelDefault = false;
    (connect.get()->*row->menuHandler)(control, handled, cancelDefault);
}

}  // namespace modHotKeys
