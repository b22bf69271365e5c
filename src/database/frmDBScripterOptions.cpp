/*
 * Fills the dialog's controls from the stored options and writes them back when OK is pressed. The
 * constructor sets captions and limits first and attaches the handlers after that. Form_Load runs
 * Set_Options, cmdOK_Click runs Update_Registry before it unloads, and between the two the
 * controls alone hold the user's edits. Each opening takes a new dialog from the window slot, so
 * edits dropped with Cancel do not come back.
 */
#include "database/frmDBScripterOptions.h"

#include <memory>

#include "database/modDataSources.h"
#include "platform/registry/Settings.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "settings/OptionNames.h"
#include "settings/Options.h"
#include "settings/SettingsTree.h"
#include "shared/Globals.h"
#include "shared/WindowSlot.h"
#include "shared/modGeneral.h"

namespace {

constexpr std::string_view kForm = "frmDBScripterOptions";
using settings::kOptions;
constexpr int kKeyF1 = 112;
// The height is fixed, and Form_Resize restores it; the width may grow from its minimum.
constexpr long kHeight = 3660, kMinWidth = 4305;

void Store(std::string_view name, std::string_view value) { vb::SaveSetting(globals::AppName, kOptions, name, value); }

}  // namespace

frmDBScripterOptions::frmDBScripterOptions() : Form(std::string(kForm)) {
    DesignControls();
    WireEvents();
}

void frmDBScripterOptions::DesignControls() {
    Design([&] {
        SetCaption("DB Data Scripter Options");
        SetMaxButton(false);
        SetKeyPreview(true);
        SetWidth(kMinWidth);
        SetHeight(kHeight);
        fraDefaults.SetCaption("&Defaults");
        lblUsername.SetCaption("&Username:");
        lblPassword.SetCaption("&Password:");
        txtPassword.SetPasswordChar("*");
        lblConnTimeout.SetCaption("Conn. &Timeout ");
        lblCommTimeout.SetCaption("Comm. T&imeout ");
        txtConnTimeout.SetMaxLength(3);
        txtCommTimeout.SetMaxLength(3);
        lblFile.SetCaption("&Filename:");
        cmdFile.SetCaption("...");
        lblClearDown.SetCaption("Clear D&own:");
        // A drop-down list takes no typed text, so the list index is the whole choice. That index
        // is what gets stored, so the order of the two entries must stay as it is.
        cboClearDown.SetStyle(forms::vbComboDropdownList);
        cboClearDown.AddItem("Clear Down All Tables");
        cboClearDown.AddItem("Clear Down Script Tables");
        cmdOK.SetCaption("OK");
        cmdOK.SetDefault(true);
        cmdCancel.SetCaption("Cancel");
        cmdCancel.SetCancel(true);
    });
    // The controls get their places only in Form_Resize, so it has to run once before the dialog
    // is first seen.
    Design([&] { Form_Resize(); });
}

void frmDBScripterOptions::WireEvents() {
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    cmdFile.Click = [this] { cmdFile_Click(); };
    for (forms::TextBox* box : {&txtUsername, &txtPassword, &txtConnTimeout, &txtCommTimeout, &txtFile})
        box->GotFocus = [this, box] { vb::Quietly([&] { modGeneral::SelectTextOnFocus(*this, *box); }); };
    for (forms::TextBox* box : {&txtConnTimeout, &txtCommTimeout}) {
        // The key arrives by reference, so the filter's result replaces the typed character before
        // the box takes it.
        box->KeyPress = [](int& key) { key = modGeneral::Numbers_Only(key, true, true); };
        box->LostFocus = [box] { vb::Quietly([&] { box->SetText(modDatabase::TimeoutText(box->Text())); }); };
    }
}

void frmDBScripterOptions::Form_Load() {
    Set_Options();
    vb::Quietly([&] { modGeneral::LoadFormPosition(*this, kPositionId); });
}

void frmDBScripterOptions::Set_Options() {
    vb::Reported(kForm, "Set_Options", [&] {
        txtFile.SetText(settings::OptionText(settings::option::kScripterFile, ""));
        // Only a stored 1 selects the second entry. Another number, such as 7, selects entry 0, so
        // the list is not left without a selection.
        cboClearDown.SetListIndex(vb::CLng(settings::OptionText(settings::option::kScripterClearDown, "")) == 1 ? 1 : 0);
        txtUsername.SetText(settings::OptionText(settings::option::kScripterUserName, ""));
        // The password goes through ReadPassword here and SavePassword in Update_Registry, not
        // through OptionText and Store. The two calls must stay a pair, or the box would show the
        // stored form of the text.
        txtPassword.SetText(modDatabase::ReadPassword(settings::option::kScripterPassword));
        txtConnTimeout.SetText(settings::OptionText(settings::option::kScripterConnectionTimeout, "30"));
        txtCommTimeout.SetText(settings::OptionText(settings::option::kScripterCommandTimeout, "30"));
    });
}

void frmDBScripterOptions::Update_Registry() {
    vb::Reported(kForm, "Update_Registry", [&] {
        Store(settings::option::kScripterFile, txtFile.Text());
        Store(settings::option::kScripterClearDown, vb::CStr(cboClearDown.ListIndex()));
        Store(settings::option::kScripterUserName, txtUsername.Text());
        modDatabase::SavePassword(settings::option::kScripterPassword, txtPassword.Text());
        // The time-outs pass through TimeoutText again, although leaving a box already does this,
        // so the stored text follows the rule even if OK is reached without a LostFocus.
        Store(settings::option::kScripterConnectionTimeout, modDatabase::TimeoutText(txtConnTimeout.Text()));
        Store(settings::option::kScripterCommandTimeout, modDatabase::TimeoutText(txtCommTimeout.Text()));
    });
}

void frmDBScripterOptions::cmdOK_Click() {
    Update_Registry();
    vb::Quietly([&] {
        // The position is saved only from the normal state, since the place of a minimised window
        // is of no use at the next opening. Cancel does not save it.
        if (WindowState() == forms::vbNormal) modGeneral::SaveFormPosition(*this, kPositionId);
    });
    vb::Quietly([&] { Unload(); });
}

void frmDBScripterOptions::cmdCancel_Click() {
    vb::Quietly([&] { Unload(); });
}

void frmDBScripterOptions::cmdFile_Click() {
    // The dialog control and the text box are both handed over. Whatever name the box holds
    // afterwards is stored by OK, like a typed one.
    vb::Reported(kForm, "cmdFile_Click", [&] { modDatabase::ChooseScriptFile(CommonDialog1, txtFile); });
}

void frmDBScripterOptions::Form_KeyDown(int& keyCode, int) {
    if (keyCode != kKeyF1) return;
    // Zeroing the key by reference marks it as handled, so F1 goes no further than this handler.
    keyCode = 0;
    vb::Quietly([&] { modGeneral::ShowHelpTopic(hWnd(), "DBDataScripterOptions.html"); });
}

// Lays out two equal columns in a frame that follows the width. At the minimum width of 4305, w is
// 4065 and half is 3705 / 2 = 1852, so the right column starts at 2092 and ends at 3944, just
// inside the frame.
void frmDBScripterOptions::Form_Resize() {
    vb::Quietly([&] {
        if (WindowState() != forms::vbNormal) return;
        // The size is corrected before Width() is read below, so the layout uses the final width.
        // The test avoids setting a height that is already right, which also keeps a resize caused
        // by SetHeight from repeating itself.
        if (Height() != kHeight) SetHeight(kHeight);
        KeepMinimumSize(kMinWidth);
        const long w = Width() - 240;
        fraDefaults.Move(60, 30, w, 2625);
        const long half = (w - 360) / 2;
        lblUsername.Move(120, 240, half, 195);
        txtUsername.Move(120, 435, half, 285);
        lblPassword.Move(240 + half, 240, half, 195);
        txtPassword.Move(240 + half, 435, half, 285);
        lblConnTimeout.Move(120, 810, half, 195);
        txtConnTimeout.Move(120, 1005, 615, 285);
        lblCommTimeout.Move(240 + half, 810, half, 195);
        txtCommTimeout.Move(240 + half, 1005, 615, 285);
        lblFile.Move(120, 1380, 1200, 195);
        txtFile.Move(120, 1575, w - 720, 285);
        cmdFile.Move(w - 570, 1575, 420, 285);
        lblClearDown.Move(120, 1950, 1200, 195);
        cboClearDown.Move(120, 2145, w - 240, 315);
        cmdOK.Move(Width() - 2655, 2745, 1095, 375);
        cmdCancel.Move(Width() - 1440, 2745, 1095, 375);
    });
}

namespace {
using Slot = modGeneral::WindowSlot<frmDBScripterOptions>;
}  // namespace

void ShowDBScripterOptions() {
    // The modal Show returns only once the dialog is closed, so the slot can be released straight
    // after it.
    Slot::Fresh().Show(forms::vbModal);
    Slot::Release();
}

void CloseDBScripterOptions() { Slot::Release(); }
