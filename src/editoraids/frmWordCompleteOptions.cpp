/*
 * Shows a single check box and keeps its state in the options section of the settings. Loading the
 * form restores its position and reads the stored value into the box; OK writes the box back,
 * saves the position and hides the form, while Cancel just hides it. Each step is guarded
 * separately, so a failed write or position does not leave the dialog open.
 */
#include "editoraids/frmWordCompleteOptions.h"

#include <string>

#include "editoraids/modWordComplete.h"
#include "platform/registry/Settings.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "settings/Options.h"
#include "settings/SettingsTree.h"
#include "shared/Globals.h"
#include "shared/modGeneral.h"

namespace {

constexpr std::string_view kForm = "frmWordCompleteOptions";

}  // namespace

frmWordCompleteOptions::frmWordCompleteOptions() : Form(std::string(kForm)) {
    Design([&] {
        SetCaption("Word Complete Options");
        SetBorderStyle(forms::vbFixedSingle);
        SetMinButton(false);
        SetMaxButton(false);
        SetKeyPreview(true);
        // Leaves 3180 by 1515 inside. The frame and Cancel both end at 3135, a margin of 45 on the
        // right.
        SetClientSize(kWidth - 90, kHeight - 375);
        fraOptions.SetCaption("&Options");
        fraOptions.Move(45, 0, 3090, 915);
        chkUseFormProperties.SetCaption("Use &Form Properties");
        chkUseFormProperties.Move(240, 405, 2595, 255);
        cmdOK.SetCaption("OK");
        cmdOK.SetDefault(true);
        cmdOK.Move(645, 1035, 1215, 345);
        cmdCancel.SetCaption("Cancel");
        cmdCancel.SetCancel(true);
        cmdCancel.Move(1920, 1035, 1215, 345);
    });
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
}

void frmWordCompleteOptions::Form_Load() {
    vb::Quietly([&] { modGeneral::LoadFormPosition(*this, kPositionId); });
    vb::Quietly([&] { Set_Options(); });
}

void frmWordCompleteOptions::Set_Options() {
    vb::Reported(kForm, "Set_Options", [&] {
        const long stored = vb::CLng(
            settings::OptionText(modWordComplete::kUseFormProperties, "0"));
        // Any stored number but 0 ticks the box, so "5" shows as 1 and is written back as "1" on
        // OK. Text that is no number is reported and leaves the box as it was.
        chkUseFormProperties.SetValue(stored == 0 ? 0 : 1);
    });
}

void frmWordCompleteOptions::Update_Registry() {
    vb::Reported(kForm, "Update_Registry", [&] {
        vb::SaveSetting(globals::AppName, settings::kOptions, modWordComplete::kUseFormProperties,
                        std::to_string(chkUseFormProperties.Value()));
    });
}

void frmWordCompleteOptions::cmdOK_Click() {
    vb::Quietly([&] { Update_Registry(); });
    vb::Quietly([&] {
        // The position is saved only in the normal window state.
        if (WindowState() == forms::vbNormal) modGeneral::SaveFormPosition(*this, kPositionId);
    });
    vb::Quietly([&] { Hide(); });
}

void frmWordCompleteOptions::cmdCancel_Click() {
    vb::Quietly([&] { Hide(); });
}

void frmWordCompleteOptions::Form_Resize() {
    vb::Quietly([&] {
        if (WindowState() != forms::vbNormal) return;
        // Setting a size can raise this event again; comparing first ends that, because the next
        // pass finds the size right.
        if (Width() != kWidth) SetWidth(kWidth);
        if (Height() != kHeight) SetHeight(kHeight);
    });
}

void frmWordCompleteOptions::Form_KeyDown(int& keyCode, int) {
    // 112 is F1, seen here whichever control has the focus because key preview is on.
    if (keyCode == 112) vb::Quietly([&] { modGeneral::ShowHelpTopic(hWnd(), "Help_WordCompleteOptions.html"); });
}
