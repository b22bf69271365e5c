/*
 * Shows one check box and keeps its state as a number in the application's saved settings. Loading
 * restores the window's place and then fills the box from the setting; OK writes the box back,
 * records the window's place and hides the form. Set_Options and Update_Registry use the same
 * setting name, so what one writes the other reads.
 */
#include "generators/frmCustomErrorHandlersOptions.h"

#include <string>

#include "platform/registry/Settings.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "settings/OptionNames.h"
#include "settings/Options.h"
#include "settings/SettingsTree.h"
#include "shared/Globals.h"
#include "shared/modGeneral.h"

namespace {

constexpr std::string_view kForm = "frmCustomErrorHandlersOptions";
constexpr std::string_view kColorCode = settings::option::kErrorHandlersColorCode;

}  // namespace

frmCustomErrorHandlersOptions::frmCustomErrorHandlersOptions() : Form(std::string(kForm)) {
    Design([&] {
        SetCaption("Custom Error Handlers Options");
        SetBorderStyle(forms::vbFixedDialog);
        SetMinButton(false);
        SetMaxButton(false);
        SetKeyPreview(true);
        // The inside measures 3435 by 1470 after these deductions; the frame and the Cancel button
        // both end at 3390, 45 short of the right edge.
        SetClientSize(kWidth - 90, kHeight - 375);
        fraOptions.SetCaption("&Options");
        fraOptions.Move(45, 0, 3345, 915);
        chkColorCode.SetCaption("C&olor Code");
        chkColorCode.Move(240, 405, 2835, 255);
        cmdOK.SetCaption("OK");
        cmdOK.SetDefault(true);
        cmdOK.Move(900, 1020, 1215, 345);
        cmdCancel.SetCaption("Cancel");
        cmdCancel.SetCancel(true);
        cmdCancel.Move(2175, 1020, 1215, 345);
    });
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
}

void frmCustomErrorHandlersOptions::Form_Load() {
    vb::Quietly([&] { modGeneral::LoadFormPosition(*this, kPositionId); });
    vb::Quietly([&] { Set_Options(); });
}

void frmCustomErrorHandlersOptions::Set_Options() {
    vb::Quietly([&] {
        // With nothing stored the text is "0", which leaves the box cleared.
        chkColorCode.SetValue(static_cast<int>(vb::CLng(settings::OptionText(kColorCode, "0"))));
    });
}

void frmCustomErrorHandlersOptions::Update_Registry() {
    vb::Quietly([&] {
        vb::SaveSetting(globals::AppName, settings::kOptions, kColorCode, std::to_string(chkColorCode.Value()));
    });
}

void frmCustomErrorHandlersOptions::cmdOK_Click() {
    vb::Reported(kForm, "cmdOK_Click", [&] {
        Update_Registry();
        // The place is recorded only in the normal state, so a minimized or maximized window does
        // not replace it.
        if (WindowState() == forms::vbNormal) modGeneral::SaveFormPosition(*this, kPositionId);
        Hide();
    });
}

void frmCustomErrorHandlersOptions::cmdCancel_Click() {
    vb::Quietly([&] { Hide(); });
}

void frmCustomErrorHandlersOptions::Form_Resize() {
    vb::Quietly([&] {
        if (WindowState() != forms::vbNormal) return;
        // Testing before setting keeps a resize caused by these setters from setting the size
        // again.
        if (Width() != kWidth) SetWidth(kWidth);
        if (Height() != kHeight) SetHeight(kHeight);
    });
}

void frmCustomErrorHandlersOptions::Form_KeyDown(int& keyCode, int) {
    if (keyCode == 112) vb::Quietly([&] { modGeneral::ShowHelpTopic(hWnd(), "Help_CustomErrorHandlersOptions.html"); });
}
