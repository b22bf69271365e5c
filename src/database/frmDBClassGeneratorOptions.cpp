/*
 * Builds a fixed-size dialog in code and carries its values between the controls and the stored
 * options. Loading the form fills the controls; nothing is written back until the OK handler runs,
 * and both buttons close through the Cancel handler. The check boxes are handled through one table
 * whose rows the reading and writing loops pick by index. Each value is read and written under its
 * own error guard, so a failure in one does not stop the others. A single window slot holds the
 * dialog for the functions that show, find and close it.
 */
#include "database/frmDBClassGeneratorOptions.h"

#include <memory>

#include "database/modDataSources.h"
#include "platform/registry/Settings.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "settings/OptionNames.h"
#include "settings/Options.h"
#include "settings/SettingsTree.h"
#include "shared/Globals.h"
#include "shared/WindowSlot.h"
#include "shared/modGeneral.h"

namespace {

constexpr std::string_view kForm = "frmDBClassGeneratorOptions";
using settings::kOptions;
constexpr int kKeyF1 = 112;
// Used by the layout and again by Form_Resize, so a change to the layout's size has to be made
// here.
constexpr long kWidth = 3630, kHeight = 3165;

void Store(std::string_view name, std::string_view value) { vb::SaveSetting(globals::AppName, kOptions, name, value); }

// Ties a check box to its option. The box is a pointer to member because the table is shared while
// each dialog object has its own controls; this->* picks the right one. The last field is the text
// used when the option is not stored: "1" ticks the box, "0" clears it. The loops below name rows
// by number, so moving a row changes the order of reading and writing, and a new row is ignored
// until its index is added to both.
struct Check {
    forms::CheckBox frmDBClassGeneratorOptions::*box;
    std::string_view name;
    const char* missing;
};
// In the order the options are read.
const Check kChecks[] = {{&frmDBClassGeneratorOptions::chkRemoveDash, settings::option::kClassGenRemoveDash, "1"},
                         {&frmDBClassGeneratorOptions::chkNextCharUpper, settings::option::kClassGenNextCharUpper, "1"},
                         {&frmDBClassGeneratorOptions::chkCreateDefaults, settings::option::kClassGenDefaults, "0"},
                         {&frmDBClassGeneratorOptions::chkCreateCollection, settings::option::kClassGenCollection, "1"},
                         {&frmDBClassGeneratorOptions::chkUseErrorHandling, settings::option::kClassGenErrorHandling, "0"}};

}  // namespace

frmDBClassGeneratorOptions::frmDBClassGeneratorOptions() : Form(std::string(kForm)) {
    DesignControls();
    WireEvents();
}

void frmDBClassGeneratorOptions::DesignControls() {
    Design([&] {
        SetCaption("DB Class Generator Options");
        SetBorderStyle(forms::vbFixedDialog);
        SetMinButton(false);
        SetMaxButton(false);
        // Lets the form's KeyDown see F1 before the control that has the focus.
        SetKeyPreview(true);
        SetWidth(kWidth);
        SetHeight(kHeight);
        // The letter after each "&" is an access key; all those in this dialog differ, so a new
        // caption needs a letter not yet taken.
        fraOptions.SetCaption("&Options");
        fraOptions.Move(60, 30, 3390, 2175);
        lblUsername.SetCaption("&Username:");
        lblUsername.Move(120, 240, 1455, 195);
        txtUsername.Move(120, 435, 1455, 285);
        lblPassword.SetCaption("&Password:");
        lblPassword.Move(1800, 240, 1455, 195);
        txtPassword.Move(1800, 435, 1455, 285);
        txtPassword.SetPasswordChar("*");
        lblConnTimeout.SetCaption("Conn. &Timeout ");
        lblConnTimeout.Move(120, 795, 1455, 195);
        txtConnTimeout.Move(120, 990, 615, 285);
        txtConnTimeout.SetMaxLength(3);
        lblCommTimeout.SetCaption("Comm. T&imeout ");
        lblCommTimeout.Move(1800, 795, 1455, 195);
        txtCommTimeout.Move(1800, 990, 615, 285);
        txtCommTimeout.SetMaxLength(3);
        chkRemoveDash.SetCaption("&Remove Dash");
        chkRemoveDash.Move(120, 1380, 1575, 225);
        chkCreateDefaults.SetCaption("Create Defau&lts");
        chkCreateDefaults.Move(120, 1620, 1575, 225);
        chkUseErrorHandling.SetCaption("U&se Error Handling");
        chkUseErrorHandling.Move(120, 1860, 1575, 225);
        chkNextCharUpper.SetCaption("&Next Char. Upper");
        chkNextCharUpper.Move(1800, 1380, 1575, 225);
        chkCreateCollection.SetCaption("Cr&eate Collection");
        chkCreateCollection.Move(1800, 1620, 1575, 225);
        cmdOK.SetCaption("OK");
        cmdOK.SetDefault(true);
        cmdOK.Move(1140, 2310, 1095, 375);
        cmdCancel.SetCaption("Cancel");
        cmdCancel.SetCancel(true);
        // The right edge, 2355 + 1095 = 3450, lines up with that of the frame, 60 + 3390.
        cmdCancel.Move(2355, 2310, 1095, 375);
    });
}

void frmDBClassGeneratorOptions::WireEvents() {
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    for (forms::TextBox* box : {&txtUsername, &txtPassword, &txtConnTimeout, &txtCommTimeout})
        box->GotFocus = [this, box] { vb::Quietly([&] { modGeneral::SelectTextOnFocus(*this, *box); }); };
    // The key filter sees only typed characters, so text that arrives another way is put right
    // when the box loses the focus. The handlers capture the pointer by value, since the loop
    // variable is gone when they run.
    for (forms::TextBox* box : {&txtConnTimeout, &txtCommTimeout}) {
        box->KeyPress = [](int& key) { key = modGeneral::Numbers_Only(key, true, true); };
        box->LostFocus = [box] { vb::Quietly([&] { box->SetText(modDatabase::TimeoutText(box->Text())); }); };
    }
}

void frmDBClassGeneratorOptions::Form_Load() {
    Set_Options();
    vb::Quietly([&] { modGeneral::LoadFormPosition(*this, kPositionId); });
}

void frmDBClassGeneratorOptions::Set_Options() {
    // Each value on its own: one that cannot be read leaves its control as it was.
    vb::Quietly([&] { txtUsername.SetText(settings::OptionText(settings::option::kClassGenUserName, "")); });
    vb::Quietly([&] { txtPassword.SetText(modDatabase::ReadPassword(settings::option::kClassGenPassword)); });
    // A stored text that is not a number makes CInt raise an error, and the box then keeps its
    // state.
    for (int i : {0, 1}) vb::Quietly([&] { (this->*kChecks[i].box).SetValue(vb::CInt(settings::OptionText(kChecks[i].name, kChecks[i].missing))); });
    vb::Quietly([&] { txtConnTimeout.SetText(settings::OptionText(settings::option::kClassGenConnectionTimeout, "30")); });
    vb::Quietly([&] { txtCommTimeout.SetText(settings::OptionText(settings::option::kClassGenCommandTimeout, "30")); });
    for (int i : {2, 3, 4}) vb::Quietly([&] { (this->*kChecks[i].box).SetValue(vb::CInt(settings::OptionText(kChecks[i].name, kChecks[i].missing))); });
}

void frmDBClassGeneratorOptions::Update_Registry() {
    vb::Quietly([&] { Store(settings::option::kClassGenUserName, txtUsername.Text()); });
    // Does not go through Store, which would write the password as typed.
    vb::Quietly([&] { modDatabase::SavePassword(settings::option::kClassGenPassword, txtPassword.Text()); });
    // Converted here as well, so that the stored text does not depend on LostFocus having run.
    vb::Quietly([&] { Store(settings::option::kClassGenConnectionTimeout, modDatabase::TimeoutText(txtConnTimeout.Text())); });
    vb::Quietly([&] { Store(settings::option::kClassGenCommandTimeout, modDatabase::TimeoutText(txtCommTimeout.Text())); });
    // A ticked box is stored as exactly "1"; the generator compares the defaults option with that
    // text.
    for (int i : {0, 1, 4, 3, 2})
        vb::Quietly([&] { Store(kChecks[i].name, vb::CStr(static_cast<long>((this->*kChecks[i].box).Value()))); });
}

void frmDBClassGeneratorOptions::cmdOK_Click() {
    vb::Reported(kForm, "cmdOK_Click", [&] {
        Update_Registry();
        // Must come before the unload, while the window still has its place. A minimized window's
        // position is not kept, and Cancel saves none.
        if (WindowState() == forms::vbNormal) modGeneral::SaveFormPosition(*this, kPositionId);
        cmdCancel_Click();
    });
}

void frmDBClassGeneratorOptions::cmdCancel_Click() {
    vb::Quietly([&] { Unload(); });
}

void frmDBClassGeneratorOptions::Form_KeyDown(int& keyCode, int) {
    if (keyCode != kKeyF1) return;
    // Zeroing the code uses up the key, so the focused control does not act on it too.
    keyCode = 0;
    vb::Quietly([&] { modGeneral::ShowHelpTopic(hWnd(), "DBClassGeneratorOptions.html"); });
}

void frmDBClassGeneratorOptions::Form_Resize() {
    vb::Quietly([&] {
        if (WindowState() != forms::vbNormal) return;
        // Setting a size can raise Resize again; the comparisons end that, as the second pass
        // finds nothing to change.
        if (Width() != kWidth) SetWidth(kWidth);
        if (Height() != kHeight) SetHeight(kHeight);
    });
}

namespace {
using Slot = modGeneral::WindowSlot<frmDBClassGeneratorOptions>;
}  // namespace

frmDBClassGeneratorOptions* DBClassGeneratorOptionsDialog() { return Slot::Get(); }

void ShowDBClassGeneratorOptions() {
    // An open dialog is reused, because a fresh one would lose entries not yet stored.
    if (Slot::Showing()) {
        Slot::Get()->Show(forms::vbModeless);
        return;
    }
    Slot::Fresh().Show(forms::vbModeless);
}

void CloseDBClassGeneratorOptions() { Slot::Release(); }
