/*
 * Builds the dialog in its constructor and carries one number between the option store and the
 * check box. Loading restores the window position, enforces the fixed size and then fills the box
 * from the store. OK saves the position, writes the box back and hides the form, in that order.
 */
#include "formtools/frmTabControllerOptions.h"

#include <string_view>

#include "formtools/modFormToolsStore.h"
#include "platform/vb/Error.h"
#include "shared/modGeneral.h"
#include "shared/WindowPositions.h"

namespace {
constexpr std::string_view kPositionId = modGeneral::PositionOf("Tab Controller Options").id;
constexpr long kOuterWidth = 3210;
constexpr long kOuterHeight = 1920;
constexpr int kF1 = 112;
}  // namespace

frmTabControllerOptions::frmTabControllerOptions() : Form("frmTabControllerOptions") {
    Design([&] {
        SetCaption("Tab Controller Options");
        SetBorderStyle(forms::vbFixedDialog);
        SetMinButton(false);
        SetMaxButton(false);
        // Key preview hands F1 to Form_KeyDown before the focused control gets it.
        SetKeyPreview(true);
        Move(0, 0, kOuterWidth, kOuterHeight);
        fraOptions.SetCaption("&Options");
        fraOptions.Move(60, 0, 3015, 855);
        chkUseCurrentTabOrder.SetCaption("&Use Current Tab Order");
        chkUseCurrentTabOrder.Move(120, 360, 2775, 255);
        cmdOK.SetCaption("OK");
        cmdOK.SetDefault(true);
        cmdOK.Move(780, 975, 1095, 345);
        cmdCancel.SetCaption("Cancel");
        cmdCancel.SetCancel(true);
        cmdCancel.Move(1980, 975, 1095, 345);
    });
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdCancel.Click = [this] { vb::Quietly([&] { Hide(); }); };
}

void frmTabControllerOptions::Form_Load() {
    vb::Quietly([&] { modGeneral::LoadFormPosition(*this, kPositionId); });
    // Runs after the position is restored, so a size restored with it is brought back to 3210 by
    // 1920.
    Form_Resize();
    Set_Options();
}

void frmTabControllerOptions::Set_Options() {
    vb::Reported(Name(), "Set_Options", [&] {
        chkUseCurrentTabOrder.SetValue(static_cast<int>(modFormToolsStore::UseCurrentTabOrderValue()));
    });
}

void frmTabControllerOptions::Update_Registry() {
    vb::Quietly([&] { modFormToolsStore::SaveUseCurrentTabOrder(chkUseCurrentTabOrder.Value()); });
}

void frmTabControllerOptions::cmdOK_Click() {
    vb::Reported(Name(), "cmdOK_Click", [&] {
        // Coordinates of a minimized or maximized window are not stored, so they cannot become the
        // next opening position.
        if (WindowState() == forms::vbNormal) modGeneral::SaveFormPosition(*this, kPositionId);
        Update_Registry();
        Hide();
    });
}

void frmTabControllerOptions::Form_KeyDown(int& keyCode, int /*shift*/) {
    if (keyCode == kF1) vb::Quietly([&] { modGeneral::ShowHelpTopic(hWnd(), "TabControllerOptions.html"); });
}

void frmTabControllerOptions::Form_Resize() {
    // Each dimension is a step of its own, so a failure to set the width still lets the height be
    // tried. The comparisons keep a resize that these assignments cause from assigning again.
    vb::ResumeNext step;
    step([&] {
        if (Width() != kOuterWidth) SetWidth(kOuterWidth);
    });
    step([&] {
        if (Height() != kOuterHeight) SetHeight(kOuterHeight);
    });
}
