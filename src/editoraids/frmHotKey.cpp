/*
 * Keeps a set of command hot keys in the settings store, lets the person edit them in a list
 * dialog, and runs the matching command when one is pressed. ActivateHotkeys turns each stored
 * value into an atom and a registration held in mcolKeys; a WM_HOTKEY message then reaches
 * WindowProc, which finds the stem by atom through StemOfId and hands it to the host. The dialog's
 * handlers edit the stored values, not the live registrations, so RemoveHotKeys has to run when
 * the dialog opens and ActivateHotkeys when it closes. Modifiers cross between two bit orders on
 * the way, and ConvertModifier must be applied whenever a value passes between the store and the
 * entry field.
 */
#include "editoraids/frmHotKey.h"

#include <map>

#include "editoraids/HotKeyCommands.h"
#include "host/ToolEntryPoints.h"
#include "host/modConnectLaunchers.h"
#include "platform/forms/User.h"
#include "platform/os/Window.h"
#include "platform/registry/Settings.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "settings/OptionNames.h"
#include "settings/SettingsTree.h"
#include "settings/modGeneral.h"
#include "shared/Globals.h"
#include "shared/WindowSlot.h"
#include "shared/modGeneral.h"

namespace {

constexpr std::string_view kForm = "frmHotKey";
constexpr int kKeyF1 = 112;
constexpr long kMinWidth = 7200, kMinHeight = 6500;

std::string Stored(const std::string& stem) {
    return vb::GetSetting(globals::AppName, settings::kHotKeys, stem, "");
}

// Stored gives "" both for a missing value and for an empty one, so presence is tested by going
// through the names. The comparison ignores case, as registry value names do.
bool IsStored(const std::string& stem) {
    for (const auto& [name, data] : vb::GetAllSettings(globals::AppName, settings::kHotKeys))
        if (vb::StrComp(name, stem, vb::CompareMethod::Text) == 0) return true;
    return false;
}

// The name of a key as the person knows it: letters and digits as themselves, the function keys and
// the keys of the editing block by their names.
std::string KeyName(long key) {
    static const std::map<long, std::string> names = {
        {8, "Backspace"}, {9, "Tab"},        {13, "Enter"},   {19, "Pause"},    {27, "Esc"},
        {32, "Space"},    {33, "Page Up"},   {34, "Page Down"}, {35, "End"},    {36, "Home"},
        {37, "Left"},     {38, "Up"},        {39, "Right"},   {40, "Down"},     {45, "Insert"},
        {46, "Delete"},   {106, "Num *"},    {107, "Num +"},  {109, "Num -"},   {110, "Num ."},
        {111, "Num /"},   {186, ";"},        {187, "="},      {188, ","},       {189, "-"},
        {190, "."},       {191, "/"},        {192, "`"},      {219, "["},       {220, "\\"},
        {221, "]"},       {222, "'"}};
    // Function keys run from 112 (F1) to 135 (F24): 117 - 111 gives "F6".
    if (key >= 112 && key <= 135) return "F" + std::to_string(key - 111);
    // The number pad's digits run from 96 to 105: 101 - 96 gives "Num 5".
    if (key >= 96 && key <= 105) return "Num " + std::to_string(key - 96);
    if (auto it = names.find(key); it != names.end()) return it->second;
    // The codes of letters and digits equal their upper-case characters, so 80 becomes "P". A code
    // outside the table and both ranges also ends here, as its low byte.
    return std::string(1, static_cast<char>(key & 0xFF));
}

// Takes the modifiers in the stored order (Alt 1, Ctrl 2, Shift 4), not the entry field's. Text
// outside the table, "0" included, gives "", which GetHotKeyText reads as no modifier.
std::string ModifierWords(const std::string& modifier) {
    static const std::map<std::string, std::string> words = {
        {"1", "ALT"},   {"2", "CTRL"},        {"3", "CTRL + ALT"},   {"4", "SHIFT"},
        {"5", "SHIFT + ALT"}, {"6", "CTRL + SHIFT"}, {"7", "CTRL + SHIFT + ALT"}};
    auto it = words.find(modifier);
    return it == words.end() ? std::string{} : it->second;
}

// The combinations the IDE keeps for itself, by the entry field's modifier flags.
bool IdeUses(long modifiers, long key) {
    auto in = [&](std::initializer_list<long> keys) {
        for (long k : keys)
            if (k == key) return true;
        return false;
    };
    // The flags add up in the field's order, Shift 1, Ctrl 2, Alt 4, so a stored modifier must be
    // converted before it is tested here. Ctrl+S arrives as 2 and 83, falls in the range 82 to 84
    // and is refused. Ctrl+Shift (3), Shift+Alt (5) and all three together (7) reach the default,
    // where nothing is reserved.
    switch (modifiers) {
        case 0: return in({112, 113, 114, 115, 116, 119, 120});
        case 1: return in({113, 115, 118, 119});
        case 2:
            return key == 32 || key == 65 || (key >= 67 && key <= 75) || (key >= 78 && key <= 80) ||
                   (key >= 82 && key <= 84) || (key >= 86 && key <= 88) || in({90, 116, 119, 120});
        case 4: return in({65, 68, 69, 70, 72, 73, 79, 80, 81, 82, 84, 85, 86, 87});
        case 6: return in({73, 74, 113, 119, 120});
        default: return false;
    }
}

// Key and modifiers of stored data as numbers; raises 13 (or 6) when a part is no number.
void ParseStored(const std::string& data, long& key, long& modifiers) {
    // Splits at the first slash: "80/6" gives key 80 and modifiers 6. The key is assigned before
    // the modifiers are converted, so after an error the two outputs must not be used.
    const auto slash = data.find('/');
    if (slash == std::string::npos) vb::Raise(13, {}, "The hot key \"" + data + "\" is not written key/modifiers");
    key = vb::CLng(data.substr(0, slash));
    modifiers = vb::CLng(data.substr(slash + 1));
}

}  // namespace

frmHotKey::frmHotKey() : Form(std::string(kForm)) {
    Design([&] {
        SetCaption("Hot Keys");
        // Lets the form see key presses before the focused control does; Form_KeyDown needs it to
        // catch F1 from the list or the entry field.
        SetKeyPreview(true);
        fraHotKeys.SetCaption("Hot Keys");
        lblAddins.SetCaption("Add-in / Function:");
        lvwHotkeys.SetView(forms::lvwReport);
        lvwHotkeys.SetFullRowSelect(true);
        // The selected row stays marked while the focus is in the entry field, so the person still
        // sees which command Update will change.
        lvwHotkeys.SetHideSelection(false);
        lvwHotkeys.SetLabelEdit(forms::lvwManual);
        lvwHotkeys.Columns().Add(-1, "Addin", "Addin/Function");
        lvwHotkeys.Columns().Add(-1, "HotKey", "Hot Key");
        lvwHotkeys.SetSmallIcons(&imlAddins);
        // Each picture is keyed by its command's stem, the same key LoadAddins gives as the row's
        // icon.
        for (const auto& command : modHotKeyCommands::Commands())
            imlAddins.Images().Add(-1, std::string(command.stem), os::Picture{1, 16, 16, std::string(command.stem)});
        lblHotKey.SetCaption("Hot Key:");
        cmdUpdate.SetCaption("Update");
        cmdDefaults.SetCaption("Restore to Defaults");
        cmdClear.SetCaption("Clear All");
        cmdClose.SetCaption("Close");
        cmdClose.SetCancel(true);
    });
    lvwHotkeys.Click = [this] { lvwHotKeys_Click(); };
    cmdUpdate.Click = [this] { cmdUpdate_Click(); };
    cmdDefaults.Click = [this] { cmdDefaults_Click(); };
    cmdClear.Click = [this] { cmdClear_Click(); };
    cmdClose.Click = [this] { cmdClose_Click(); };
}

frmHotKey::~frmHotKey() = default;

frmHotKey& frmHotKey::Default() { return modGeneral::WindowSlot<frmHotKey>::Default(); }

void frmHotKey::ReleaseDefault() { modGeneral::WindowSlot<frmHotKey>::Release(); }

bool frmHotKey::HasDefault() { return modGeneral::WindowSlot<frmHotKey>::Get() != nullptr; }

// ---- The registrations ------------------------------------------------------------------------------

void frmHotKey::ActivateHotkeys() {
    // Read under a guard of its own: if the settings cannot be read, the list stays empty and the
    // loop below registers nothing.
    std::vector<std::pair<std::string, std::string>> values;
    vb::Reported(kForm, "ActivateHotkeys",
                 [&] { values = vb::GetAllSettings(globals::AppName, settings::kHotKeys); });
    for (const auto& [stem, data] : values) {
        // The atom made from the stem serves as the hot key's id, which comes back in WM_HOTKEY.
        // It is put in mcolKeys before registration is tried, so RemoveHotKeys releases it even
        // when the value is blank or unreadable. Entries are added without emptying the list
        // first, so a second pass needs RemoveHotKeys before it.
        Registration key{stem, os::AddAtom(stem)};
        mcolKeys.push_back(key);
        if (vb::Trim(data).empty()) continue;
        // A value that cannot be read is told once; the values after it are registered all the same.
        vb::Reported(kForm, "ActivateHotkeys", [&] {
            long keyCode = 0, modifiers = 0;
            ParseStored(data, keyCode, modifiers);
            // Stored as RegisterHotKey takes them: nothing converts the modifiers.
            os::RegisterHotKey(hWnd(), os::AtomAsId(key.atom), modifiers, keyCode);
        });
    }
}

void frmHotKey::RemoveHotKeys() {
    vb::Reported(kForm, "RemoveHotKeys", [&] {
        // With nothing registered there is nothing to undo, so repeated calls, such as closing
        // down after the dialog has already released the keys, do no work.
        if (mcolKeys.empty()) return;
        const os::HWND window = hWnd();
        for (const auto& key : mcolKeys) {
            os::UnregisterHotKey(window, os::AtomAsId(key.atom));
            os::DeleteAtom(key.atom);
        }
        // Emptied once the atoms are given back: an entry left here would let StemOfId match an id
        // that no longer belongs to the command, and the next call would delete its atom again.
        mcolKeys.clear();
    });
}

std::string frmHotKey::StemOfId(long id) const {
    for (const auto& key : mcolKeys)
        if (os::AtomAsId(key.atom) == id) return key.stem;
    return {};
}

std::string frmHotKey::GetHotKey(const std::string& data) {
    return vb::Reported(kForm, "GetHotKey", [&] {
        // InStr counts from 1 and gives 0 when there is no slash. For "80/6" it gives 3, so the
        // two characters before it, "80", are the key.
        const long slash = vb::InStr(data, "/");
        if (slash == 0) vb::Raise(5);
        return vb::Left(data, slash - 1);
    });
}

std::string frmHotKey::GetHotMod(const std::string& data) {
    const auto slash = data.find('/');
    // Data without a slash comes back whole, unlike GetHotKey, which reports an error for it.
    return slash == std::string::npos ? data : data.substr(slash + 1);
}

// Shift and Alt trade the bits 1 and 4 while Ctrl keeps 2, so the same swap serves both
// directions. Ctrl+Shift is 3 in the field and 6 in the store; 2, 5 and 7 hold neither or both of
// the swapped bits and stay as they are.
std::string frmHotKey::ConvertModifier(const std::string& modifier) {
    if (modifier == "1") return "4";
    if (modifier == "4") return "1";
    if (modifier == "3") return "6";
    if (modifier == "6") return "3";
    return modifier;
}

// For "80/6" the words "CTRL + SHIFT" are joined to "P". Unreadable data is reported and leaves
// the text empty, so a list row can still be filled.
std::string frmHotKey::GetHotKeyText(const std::string& stem) {
    std::string text;
    vb::Reported(kForm, "GetHotKeyText", [&] {
        if (!IsStored(stem)) return;
        const std::string data = Stored(stem);
        long key = 0, modifiers = 0;
        ParseStored(data, key, modifiers);
        text = ModifierWords(std::to_string(modifiers));
        // A key stored without a modifier (F6 alone) is named by itself.
        text += (text.empty() ? "" : " + ") + KeyName(key);
    });
    return text;
}

// ---- The dialog -------------------------------------------------------------------------------------

bool frmHotKey::ShowFormForHotKeySetup() {
    vb::Quietly([&] { modGeneral::LoadFormPosition(*this, kPositionId); });
    // Set before the form is shown, because Form_Resize collapses the window to zero size until
    // this flag is on. Nothing here turns it off again, so later resizes keep the dialog's layout.
    mblnSetup = true;
    vb::Quietly([&] { LoadAddins(true); });
    // While the dialog is open no hot key may fire, and a combination already in use must be free
    // to be typed into the entry field. cmdClose_Click registers the keys again.
    vb::Quietly([&] { RemoveHotKeys(); });
    vb::Quietly([&] { Show(forms::vbModeless); });
    return true;
}

// With fill true the rows are rebuilt from the command table and the first is selected; with fill
// false the rows and the selection stay and just the hot-key column is read again. A row's key is
// the command's stem, which is also the name of its stored value.
void frmHotKey::LoadAddins(bool fill) {
    vb::Reported(kForm, "LoadAddins", [&] {
        if (fill) {
            lvwHotkeys.Items().Clear();
            for (const auto& command : modHotKeyCommands::Commands()) {
                const std::string stem(command.stem);
                auto& item = lvwHotkeys.Items().Add(-1, stem, std::string(command.caption), 0L, stem);
                item.SetSubItems(1, GetHotKeyText(stem));
            }
            if (lvwHotkeys.Items().Count() > 0) {
                lvwHotkeys.SetSelectedItem(&lvwHotkeys.Items()(1));
                // Called directly so that the entry field shows the first row's key from the
                // start.
                lvwHotKeys_Click();
            }
            return;
        }
        for (long i = 1; i <= lvwHotkeys.Items().Count(); ++i) {
            auto& item = lvwHotkeys.Items()(i);
            item.SetSubItems(1, GetHotKeyText(item.Key));
        }
    });
}

void frmHotKey::lvwHotKeys_Click() {
    vb::Reported(kForm, "lvwHotKeys_Click", [&] {
        const auto* item = lvwHotkeys.SelectedItem();
        if (!item) return;
        if (!IsStored(item->Key)) {
            // Focus has a guard of its own: LoadAddins can come through here before the form is
            // shown, and a failed focus must not keep the modifier from being reset.
            vb::Quietly([&] { txtHotKey.SetFocus(); });
            vb::Quietly([&] { txtHotKey.SetHotKeyModifier(0); });
            return;
        }
        const std::string data = Stored(item->Key);
        const long key = vb::CLng(GetHotKey(data));
        // The store's order is turned into the field's: "80/6" gives key 80 and modifiers 3, Shift
        // plus Ctrl.
        const long modifiers = vb::CLng(ConvertModifier(GetHotMod(data)));
        if (modifiers == 0) {
            // No modifier: the field is emptied first, then given the key alone.
            txtHotKey.SetHotKeyModifier(0);
            txtHotKey.SetHotKey(key);
            return;
        }
        txtHotKey.SetHotKey(key);
        txtHotKey.SetHotKeyModifier(modifiers);
    });
}

// Decides whether the selected command may take the combination, telling the person why when it
// may not. The modifiers must be in the field's order with the extended flag already removed,
// since they are compared as whole numbers.
bool frmHotKey::CheckHotKey(long keyCode, long modifiers) {
    bool ok = false;  // an error refuses the combination
    vb::Reported(kForm, "CheckHotKey", [&] {
        // An empty field is accepted, because cmdUpdate_Click takes it as a wish to remove the
        // key.
        if (keyCode == 0 && modifiers == 0) {
            ok = true;
            return;
        }
        // Only F1 to F12 (112 to 123) may stand alone. Of these the next test still refuses the
        // ones the IDE uses without a modifier, which leaves F6, F7, F10, F11 and F12.
        if (modifiers == 0 && (keyCode < 112 || keyCode > 123)) {
            forms::Refuse("You need to specify a modifier key!");
            return;
        }
        if (IdeUses(modifiers, keyCode)) {
            forms::Refuse("VB uses that Hot Key!");
            return;
        }
        const auto* item = lvwHotkeys.SelectedItem();
        const std::string own = item ? item->Key : std::string{};
        for (const auto& [name, data] : vb::GetAllSettings(globals::AppName, settings::kHotKeys)) {
            long key = 0, stored = 0;
            // A value that cannot be read takes no combination from anyone.
            if (!vb::Quietly([&] { ParseStored(data, key, stored); })) continue;
            // The stored modifiers are converted before comparing: "80/6" becomes 80 with 3 and so
            // meets Ctrl+Shift+P from the field. The selected command's own value is passed over,
            // so pressing Update again with an unchanged key is no conflict.
            if (key == keyCode && vb::CLng(ConvertModifier(std::to_string(stored))) == modifiers && name != own) {
                forms::Refuse("You have already used that Hot Key for " +
                              modGeneral::GetAddinNameFromRegValue(name + std::string(settings::option::kMenuSuffix)) + "!");
                return;
            }
        }
        ok = true;
    });
    return ok;
}

void frmHotKey::cmdUpdate_Click() {
    vb::Reported(kForm, "cmdUpdate_Click", [&] {
        auto* item = lvwHotkeys.SelectedItem();
        if (!item) return;
        const long keyCode = txtHotKey.HotKeyValue();
        // The extended-key flag says where the key sits on the keyboard, not which key it is.
        const long modifiers = txtHotKey.HotKeyModifier() & ~os::HOTKEYF_EXT;
        if (!CheckHotKey(keyCode, modifiers)) {
            vb::Quietly([&] { txtHotKey.SetFocus(); });
            return;
        }
        const std::string stem = item->Key;
        // The old value goes first, which is all that clearing needs. A command without a stored
        // value has nothing to delete, so a failure is ignored.
        vb::Quietly([&] { vb::DeleteSetting(globals::AppName, settings::kHotKeys, stem); });
        // Without a key there is nothing to register, even if a modifier is held in the field, so
        // the command ends up with no value at all.
        if (keyCode == 0) {
            item->SetSubItems(1, "");
            return;
        }
        // Ctrl+Shift+P comes from the field as 80 and 3, and is written as "80/6", the order
        // ActivateHotkeys passes on unconverted.
        const long stored = vb::CLng(ConvertModifier(std::to_string(modifiers)));
        vb::SaveSetting(globals::AppName, settings::kHotKeys, stem,
                        std::to_string(keyCode) + "/" + std::to_string(stored));
        // Read back from the store, so the row shows what was really saved.
        item->SetSubItems(1, GetHotKeyText(stem));
        if (WindowState() == forms::vbNormal) modGeneral::SaveFormPosition(*this, kPositionId);
    });
}

// True only when the clearing ran to its end; No at the question or an error gives false, and
// cmdDefaults_Click then stops before writing defaults.
bool frmHotKey::ClearHotKeys(bool ask) {
    bool cleared = false;
    vb::Reported(kForm, "ClearHotKeys", [&] {
        if (ask && forms::MsgBox("Are you sure you want to clear all hot keys?", forms::vbYesNo + forms::vbExclamation) ==
                       forms::vbNo)
            return;
        // Without a value name the whole section is deleted. A failure, as when no key was ever
        // stored, is ignored and the rows are emptied all the same.
        vb::Quietly([] { vb::DeleteSetting(globals::AppName, settings::kHotKeys); });
        for (long i = 1; i <= lvwHotkeys.Items().Count(); ++i) lvwHotkeys.Items()(i).SetSubItems(1, "");
        txtHotKey.SetHotKeyModifier(0);
        cleared = true;
    });
    return cleared;
}

void frmHotKey::cmdClear_Click() { ClearHotKeys(true); }

void frmHotKey::cmdDefaults_Click() {
    // Starts as No, so if the question cannot be shown nothing is cleared.
    long answer = forms::vbNo;
    vb::Quietly([&] {
        answer = forms::MsgBox("Are you sure you want to restore the default hot keys?",
                               forms::vbYesNo + forms::vbExclamation);
    });
    if (answer == forms::vbNo) return;
    // The person has already agreed, so no second question is asked. The section is emptied first
    // so that keys the person added do not remain beside the defaults.
    if (!ClearHotKeys(false)) return;
    vb::Quietly([] { modGeneral::CreateDefaultHotKeys(); });
    vb::Quietly([&] { LoadAddins(false); });
    // The selected row may have another key now, so the entry field is filled again from the
    // store.
    vb::Quietly([&] { lvwHotKeys_Click(); });
}

// Hides the form instead of unloading it, because its window must live on to receive WM_HOTKEY.
// Each step is guarded separately, so a failure to hide or to save the position does not keep the
// keys from being registered.
void frmHotKey::cmdClose_Click() {
    vb::Quietly([&] { Hide(); });
    vb::Quietly([&] {
        if (WindowState() == forms::vbNormal) modGeneral::SaveFormPosition(*this, kPositionId);
    });
    vb::Quietly([&] { ActivateHotkeys(); });
}

// ---- Form events ------------------------------------------------------------------------------------

void frmHotKey::Form_Load() {
    vb::Quietly([&] {
        // The entry field as the form stores it: its font, no key and no modifier.
        forms::PropertyBag bag;
        bag.WriteProperty("Font", HotKey::FontText(forms::StdFont{}));
        txtHotKey.LoadProperties(&bag);
    });
    vb::Quietly([&] { modGeneral::LoadFormPosition(*this, kPositionId); });
    // Comes last, so the form ends at zero size whatever size the position call leaves. It stays
    // out of sight this way until the setup flag is set.
    vb::Quietly([&] {
        SetWidth(0);
        SetHeight(0);
    });
}

void frmHotKey::Form_Resize() {
    // Setting the size in here can raise the resize event again; the flag turns such nested calls
    // away.
    if (mblnResizing) return;
    mblnResizing = true;
    vb::Quietly([&] {
        if (!mblnSetup) {
            SetWidth(0);
            SetHeight(0);
            return;
        }
        // Drawing is held back while the controls move one by one, and is switched on again by the
        // message at the end.
        os::SendMessage(hWnd(), os::WM_SETREDRAW, 0);
        if (WindowState() == forms::vbNormal) KeepMinimumSize(kMinWidth, kMinHeight);
        const long closeHeight = 375;
        cmdClose.Move(ScaleWidth() - 1215 - 60, ScaleHeight() - closeHeight - 60, 1215, closeHeight);
        fraHotKeys.Move(60, 0, ScaleWidth() - 120, cmdClose.Top() - 75);
        lblAddins.Move(120, 240, 2000, 195);
        // The room kept under the list, 1035 in all, for the label and the button row. In a frame
        // 6000 high the list gets 6000 - 435 - 1035 = 4530 and ends at 4965, the label starts at
        // 5040, and the buttons run from 5310 to 5685.
        const long band = 195 + 75 + 270 + 375 + 120;
        lvwHotkeys.Move(120, 435, fraHotKeys.Width() - 240, fraHotKeys.Height() - 435 - band);
        // Half the width less 30 for each column keeps the two together at least 60 narrower than
        // the list.
        lvwHotkeys.Columns()(1).Width = lvwHotkeys.Width() / 2 - 30;
        lvwHotkeys.Columns()(2).Width = lvwHotkeys.Width() / 2 - 30;
        lblHotKey.Move(120, lvwHotkeys.Top() + lvwHotkeys.Height() + 75, 1000, 195);
        const long row = lblHotKey.Top() + 270;
        const long right = lvwHotkeys.Left() + lvwHotkeys.Width();
        // The row is laid out from the right: each button is placed from the left edge of the one
        // before it, so the order of these moves matters. The entry field takes what remains,
        // ending 45 before Update, but is not made narrower than 600.
        cmdClear.Move(right - 1095, row, 1095, 375);
        cmdDefaults.Move(cmdClear.Left() - 45 - 1695, row, 1695, 375);
        cmdUpdate.Move(cmdDefaults.Left() - 45 - 1095, row, 1095, 375);
        txtHotKey.Move(120, row, std::max(600L, cmdUpdate.Left() - 165), 315);
        txtHotKey.UserControl_Resize();
        os::SendMessage(hWnd(), os::WM_SETREDRAW, 1);
    });
    // Outside the guarded block, so the early return for the hidden state and an error in the
    // layout both release the flag.
    mblnResizing = false;
}

void frmHotKey::Form_KeyDown(int& keyCode, int) {
    if (keyCode == kKeyF1) vb::Quietly([&] { modGeneral::ShowHelpTopic(hWnd(), "HotKeys.html"); });
}

void frmHotKey::Form_QueryUnload(int& cancel, int unloadMode) {
    // The window owns the keys while the add-in is connected: its close box closes the dialog as
    // Close does, so the keys are registered again instead of gone with the window.
    if (unloadMode == forms::vbFormControlMenu && modHotKeys::HookedWindow() == hWnd()) {
        cancel = 1;
        cmdClose_Click();
    }
}

void frmHotKey::Form_Unload(int&) {
    // Hot keys belong to the window, so they are released while its handle still exists.
    vb::Quietly([&] { RemoveHotKeys(); });
}

// ---- The hook ---------------------------------------------------------------------------------------

namespace modHotKeys {
namespace {

struct Hook {
    os::HWND window = 0;
    // The procedure that was in place before the hook. Whether it is set is the test for a hook
    // being in place.
    os::WindowProc saved;
};
// The one window the hot keys subclass, a mirror of the window's procedure in the platform's table of
// window procedures, which the process has: put in place at connection, taken away at disconnection.
Hook& TheHook() {
    static Hook hook;
    return hook;
}

// Stands in for the window's own procedure. A hot key's command runs inside a guard, so an error
// in it does not escape into the message loop, and the message then goes on to the saved procedure
// like the rest.
long WindowProc(os::HWND hWnd, unsigned msg, long wParam, long lParam) {
    if (msg == os::WM_HOTKEY) {
        vb::Quietly([&] {
            // Looked up first because Default is meant for an existing form here; without one
            // there is no list to find the stem in.
            if (!frmHotKey::HasDefault()) return;
            // A copy: the command may empty the lists.
            const std::string stem = frmHotKey::Default().StemOfId(wParam);
            if (stem.empty()) return;
            host::tools::Launch launch;
            launch.text = stem;
            host::tools::Run(modConnect::tool::HotKeyCommand, launch);
        });
    }
    const Hook& hook = TheHook();
    // Tested after the command has run, since the command may have taken the hook away. Without a
    // matching hook there is no saved procedure to call, so the platform's default handles the
    // message.
    if (hook.window != hWnd || !hook.saved) return os::DefWindowProc(hWnd, msg, wParam, lParam);
    return os::CallWindowProc(hook.saved, hWnd, msg, wParam, lParam);
}

}  // namespace

bool HookWindow(os::HWND hWnd) {
    return vb::Quietly([&] {
        Hook& hook = TheHook();
        // A second hook would save WindowProc as its own predecessor, and messages would then call
        // it without end. The early return counts as success.
        if (hook.saved) return;
        auto previous = os::SetWindowProc(hWnd, os::MakeWindowProc(WindowProc));
        // No previous procedure means the exchange failed. The error makes the result false and
        // leaves the hook unrecorded.
        if (!previous) vb::Raise(5);
        hook = Hook{hWnd, previous};
    });
}

bool UnhookWindow(os::HWND hWnd) {
    return vb::Quietly([&] {
        Hook& hook = TheHook();
        if (!hook.saved || hook.window != hWnd) return;
        // The window gets its procedure back before the record is cleared, because the clearing
        // drops the saved procedure.
        os::SetWindowProc(hWnd, hook.saved);
        hook = Hook{};
    });
}

os::HWND HookedWindow() { return TheHook().window; }

}  // namespace modHotKeys
