/*
 * Moves four default settings between the settings store and a small modal dialog. Form_Load fills
 * the handler list and then puts the stored values into the controls, which hold the edits until
 * OK writes them back; Cancel hides the dialog without storing. The stored handler is selected by
 * matching its text, so the list has to be filled first. OK can also pass three of the values to
 * the dialog in Owner, a plain pointer that has to stay valid while this dialog is open.
 */
#include "generators/frmControlCoderOptions.h"

#include <string>

#include "generators/frmControlCoder.h"
#include "platform/registry/Settings.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "settings/OptionNames.h"
#include "settings/Options.h"
#include "settings/SettingsTree.h"
#include "settings/modGeneralCustomErrors.h"
#include "shared/Globals.h"
#include "shared/modGeneral.h"

namespace {

constexpr std::string_view kForm = "frmControlCoderOptions";
// Set_Options and Update_Registry share these names, so a value is stored under the name it is
// loaded from.
constexpr std::string_view kErrorHandler = settings::option::kControlCoderErrorHandler;
constexpr std::string_view kCreateHeader = settings::option::kControlCoderHeader;
constexpr std::string_view kConfirmCode = settings::option::kControlCoderConfirm;
constexpr std::string_view kColorCode = settings::option::kControlCoderColorCode;

// A missing setting counts as "0" and leaves the box clear. Other numbers tick it, so "1" and "-1"
// both give vbChecked.
int StoredCheck(std::string_view name) {
    return vb::CLng(settings::OptionText(name, "0")) != 0 ? forms::vbChecked : forms::vbUnchecked;
}

// The entry equal to the text; the empty first entry (no handler) when the list no longer holds it.
void Choose(forms::ComboBox& list, std::string_view text) {
    // The comparison is exact, letter case included, and the first match wins. An empty list is
    // left without a selection.
    for (long i = 0; i < list.ListCount(); ++i) {
        if (list.List(i) != text) continue;
        list.SetListIndex(i);
        return;
    }
    if (list.ListCount() > 0) list.SetListIndex(0);
}

}  // namespace

frmControlCoderOptions::frmControlCoderOptions() : Form(std::string(kForm)) {
    Design([&] {
        SetCaption("Control Coder Options");
        SetBorderStyle(forms::vbSizable);
        SetMinButton(false);
        SetMaxButton(false);
        SetKeyPreview(true);
        SetClientSize(kMinWidth - 90, kHeight - 375);
        fraControlCoderOptions.SetCaption("&Defaults");
        fraControlCoderOptions.Move(60, 0, kMinWidth - 255, 1560);
        lblErrorHandler.SetCaption("&Error Handler:");
        lblErrorHandler.Move(135, 285, 1500, 195);
        cboErrorHandler.SetStyle(forms::vbComboDropdownList);
        cboErrorHandler.Move(135, 510, kMinWidth - 255 - 270, 315);
        chkCreateHeader.SetCaption("Create &Header");
        chkCreateHeader.Move(135, 960, 1575, 255);
        chkConfirmCode.SetCaption("Confir&m Code");
        chkConfirmCode.Move(1800, 960, 1500, 255);
        chkColorCode.SetCaption("Color C&ode");
        chkColorCode.Move(135, 1230, 1575, 255);
        chkColorCode.SetVisible(false);
        cmdOK.SetCaption("OK");
        cmdOK.SetDefault(true);
        cmdOK.Move(kMinWidth - 1365 - 1260, 1665, 1215, 345);
        cmdCancel.SetCaption("Cancel");
        cmdCancel.SetCancel(true);
        cmdCancel.Move(kMinWidth - 1365, 1665, 1215, 345);
        // Tab order follows this list. The label stands right before its combo box because a
        // label's access key moves the focus to the next control in tab order.
        long tab = 0;
        for (forms::Control* c : std::initializer_list<forms::Control*>{
                 &fraControlCoderOptions, &lblErrorHandler, &cboErrorHandler, &chkCreateHeader, &chkConfirmCode,
                 &chkColorCode, &cmdOK, &cmdCancel})
            c->SetTabIndex(tab++);
    });
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
}

void frmControlCoderOptions::Form_Load() {
    // This must come before Set_Options: Choose can select only what the list already holds, and
    // OK would later store the text of a wrong selection.
    vb::Quietly([&] { modGeneral::AddErrorHandlers(cboErrorHandler); });
    vb::Quietly([&] { Set_Options(); });
    vb::Quietly([&] { modGeneral::LoadFormPosition(*this, kPositionId); });
}

void frmControlCoderOptions::Set_Options() {
    vb::Reported(kForm, "Set_Options", [&] {
        Choose(cboErrorHandler, settings::OptionText(kErrorHandler, ""));
        chkCreateHeader.SetValue(StoredCheck(kCreateHeader));
        chkConfirmCode.SetValue(StoredCheck(kConfirmCode));
        chkColorCode.SetValue(StoredCheck(kColorCode));
    });
}

void frmControlCoderOptions::Update_Registry() {
    vb::Reported(kForm, "Update_Registry", [&] {
        // The handler is stored by its text, not its index, so the choice survives a change in the
        // order of the list.
        vb::SaveSetting(globals::AppName, settings::kOptions, kErrorHandler, cboErrorHandler.Text());
        vb::SaveSetting(globals::AppName, settings::kOptions, kCreateHeader, std::to_string(chkCreateHeader.Value()));
        vb::SaveSetting(globals::AppName, settings::kOptions, kConfirmCode, std::to_string(chkConfirmCode.Value()));
        vb::SaveSetting(globals::AppName, settings::kOptions, kColorCode, std::to_string(chkColorCode.Value()));
    });
}

void frmControlCoderOptions::cmdOK_Click() {
    Update_Registry();
    vb::Reported(kForm, "cmdOK_Click", [&] {
        if (WindowState() == forms::vbNormal) modGeneral::SaveFormPosition(*this, kPositionId);
        // Options already chosen for code in the Control Coder stay untouched; only an empty code
        // box takes the new defaults. Choose falls back to the first entry if the owner's list
        // lacks the handler.
        if (Owner && Owner->txtCode.Text().empty()) {
            Choose(Owner->cboErrorHandler, cboErrorHandler.Text());
            Owner->chkConfirm.SetValue(chkConfirmCode.Value());
            Owner->chkCreateHeader.SetValue(chkCreateHeader.Value());
        }
        Hide();
    });
}

void frmControlCoderOptions::cmdCancel_Click() {
    vb::Quietly([&] { Hide(); });
}

void frmControlCoderOptions::Form_Resize() {
    if (WindowState() != forms::vbNormal) return;
    vb::Quietly([&] {
        // Only the width is adjustable. Setting the height just when it differs means a resize
        // raised by this change finds nothing more to correct.
        if (Height() != kHeight) SetHeight(kHeight);
    });
    vb::Quietly([&] { KeepMinimumSize(kMinWidth); });
    vb::Quietly([&] {
        const long w = Width();
        // These are the constructor's formulas with the current width: at 3600 the frame is 3345
        // wide, Cancel starts at 2235 and OK at 975.
        fraControlCoderOptions.SetWidth(w - 255);
        cboErrorHandler.SetWidth(fraControlCoderOptions.Width() - 270);
        cmdCancel.SetLeft(w - 1365);
        cmdOK.SetLeft(cmdCancel.Left() - 1260);
    });
}

void frmControlCoderOptions::Form_KeyDown(int& keyCode, int) {
    // Key code 112 is F1. KeyPreview, set in the constructor, lets the form see it whichever
    // control has the focus.
    if (keyCode == 112) vb::Quietly([&] { modGeneral::ShowHelpTopic(hWnd(), "Help_ControlCoderOptions.html"); });
}
