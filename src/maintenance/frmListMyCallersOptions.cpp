/*
 * Loading fills the width box and the check box from the stored options. OK corrects the width,
 * writes both values back, keeps the window position and hides the form. Cancel hides it without
 * writing. CheckedWidth guards the width both when the box loses the focus and on OK, and
 * Update_Registry reads the controls as they stand, so the correction has to come before it.
 */
#include "maintenance/frmListMyCallersOptions.h"

#include "platform/registry/Settings.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "settings/OptionNames.h"
#include "settings/Options.h"
#include "settings/SettingsTree.h"
#include "shared/Globals.h"
#include "shared/modGeneral.h"
#include "shared/WindowPositions.h"

namespace {
constexpr std::string_view kPositionId = modGeneral::PositionOf("List My Callers Options").id;
constexpr std::string_view kWidth = settings::option::kCalledFromWidth;
constexpr std::string_view kModuleDeclarations = settings::option::kCallersModuleDeclarations;
constexpr long kOuterWidth = 3270;
constexpr long kOuterHeight = 1850;
}  // namespace

frmListMyCallersOptions::frmListMyCallersOptions() : Form("frmListMyCallersOptions") {
    Design([&] {
        SetCaption("List My Callers Options");
        SetBorderStyle(forms::vbFixedSingle);
        SetMinButton(false);
        SetMaxButton(false);
        SetStartUpPosition(forms::vbStartUpWindowsDefault);
        SetKeyPreview(true);
        Move(0, 0, kOuterWidth, kOuterHeight);
        fraOptions.SetCaption("&Options");
        fraOptions.Move(60, 0, 3075, 915);
        lblMaxWidth.SetAutoSize(true);
        lblMaxWidth.SetCaption("Called From - &Max. Width:");
        lblMaxWidth.Move(120, 270);
        txtMaxWidth.SetMaxLength(3);
        txtMaxWidth.Move(2280, 225, 615, 285);
        chkModuleDeclarations.SetCaption("&Use Module Declarations");
        chkModuleDeclarations.SetAlignment(forms::vbRightJustify);
        chkModuleDeclarations.Move(120, 570, 2775, 255);
        cmdOK.SetCaption("OK");
        cmdOK.SetDefault(true);
        cmdOK.Move(915, 990, 1035, 345);
        cmdCancel.SetCaption("Cancel");
        cmdCancel.SetCancel(true);
        cmdCancel.SetCausesValidation(false);
        cmdCancel.Move(2055, 990, 1035, 345);
    });
    txtMaxWidth.GotFocus = [this] { modGeneral::SelectTextOnFocus(*this, txtMaxWidth); };
    // The key code is passed by reference, so whatever Numbers_Only returns takes the place of the
    // typed character.
    txtMaxWidth.KeyPress = [](int& keyAscii) { keyAscii = modGeneral::Numbers_Only(keyAscii, true, true); };
    txtMaxWidth.LostFocus = [this] { txtMaxWidth_LostFocus(); };
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdCancel.Click = [this] { vb::Quietly([&] { Hide(); }); };
}

std::string frmListMyCallersOptions::CheckedWidth(const std::string& text) {
    // Val reads the leading number and gives 0 where there is none, so "abc" and "49" both become
    // "50", while "50" and "120" come back unchanged.
    if (vb::Trim(text).empty() || vb::Val(text) < 50) return "50";
    return text;
}

void frmListMyCallersOptions::Form_Load() {
    // Each step fails on its own: a position that cannot be restored still leaves the options to
    // be filled in.
    vb::ResumeNext step;
    step([&] { modGeneral::LoadFormPosition(*this, kPositionId); });
    step([&] { Set_Options(); });
}

void frmListMyCallersOptions::Set_Options() {
    vb::ResumeNext step;
    step([&] { txtMaxWidth.SetText(settings::OptionText(kWidth, "80")); });
    step([&] {
        // A stored text that does not start with a number counts as 0, which leaves the box
        // unchecked.
        chkModuleDeclarations.SetValue(
            static_cast<int>(vb::Val(settings::OptionText(kModuleDeclarations, "0"))));
    });
}

void frmListMyCallersOptions::Update_Registry() {
    // The two values are written separately, so a failure with the width does not keep the check
    // box from being stored.
    vb::ResumeNext step;
    step([&] { vb::SaveSetting(globals::AppName, settings::kOptions, kWidth, txtMaxWidth.Text()); });
    step([&] {
        vb::SaveSetting(globals::AppName, settings::kOptions, kModuleDeclarations,
                        std::to_string(chkModuleDeclarations.Value()));
    });
}

void frmListMyCallersOptions::txtMaxWidth_LostFocus() {
    vb::Reported(Name(), "txtMaxWidth_LostFocus", [&] {
        const std::string checked = CheckedWidth(txtMaxWidth.Text());
        if (checked != txtMaxWidth.Text()) txtMaxWidth.SetText(checked);
    });
}

void frmListMyCallersOptions::cmdOK_Click() {
    vb::Reported(Name(), "cmdOK_Click", [&] {
        // Enter presses OK with the focus still in the box, and pasted text passes the key filter: the
        // width is checked here as well as on leaving the box
        const std::string checked = CheckedWidth(txtMaxWidth.Text());
        if (checked != txtMaxWidth.Text()) txtMaxWidth.SetText(checked);
        Update_Registry();
        // The bounds of a minimized or maximized window are not worth restoring, so the position
        // is kept for the normal state only.
        if (WindowState() == forms::vbNormal) modGeneral::SaveFormPosition(*this, kPositionId);
        Hide();
    });
}

void frmListMyCallersOptions::Form_KeyDown(int& keyCode, int shift) {
    // The form sees the key even while the text box has the focus, because key preview is switched
    // on in the constructor.
    if (keyCode == 112) vb::Quietly([&] { modGeneral::ShowHelpTopic(hWnd(), "ListMyCallersOptions.html"); });
}

void frmListMyCallersOptions::Form_Resize() {
    vb::ResumeNext step;
    step([&] {
        // Setting the size can raise another resize; the comparison lets that second pass end
        // without a further change.
        if (Width() != kOuterWidth) SetWidth(kOuterWidth);
    });
    step([&] {
        if (Height() != kOuterHeight) SetHeight(kOuterHeight);
    });
}
