/*
 * Builds a small fixed-size dialog that loads the stored Auto Coder defaults into a list and three
 * check boxes and writes them back on OK. Form_Load first completes the list of error types and
 * then selects the stored values, because a stored custom type can be selected only once it is
 * listed. The four values are written in Update_Registry alone, which cmdOK_Click calls before it
 * hides the form.
 */
#include "generators/frmAutoCoderOptions.h"

#include "generators/AutoCoderSettings.h"
#include "platform/registry/Settings.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "settings/OptionNames.h"
#include "settings/SettingsTree.h"
#include "shared/Globals.h"
#include "shared/modGeneral.h"

namespace {

constexpr std::string_view kForm = "frmAutoCoderOptions";
constexpr long kWidth = 3360;
constexpr long kHeight = 3495;

// A greyed box counts as "True" as well, since only vbUnchecked gives "False".
std::string BoolText(const forms::CheckBox& box) { return box.Value() != forms::vbUnchecked ? "True" : "False"; }

}  // namespace

frmAutoCoderOptions::frmAutoCoderOptions() : Form(std::string(kForm)) {
    Design([&] {
        SetCaption("Auto Coder Options");
        SetBorderStyle(forms::vbFixedSingle);
        SetMinButton(false);
        SetMaxButton(false);
        SetKeyPreview(true);
        SetClientSize(3270, 3120);
        fraOptions.SetCaption("&Options");
        fraOptions.Move(45, 60, 3195, 2640);
        fraError.SetCaption("Error &Type");
        fraError.Move(90, 270, 3045, 735);
        cboErrors.SetStyle(forms::vbComboDropdownList);
        cboErrors.Move(285, 285, 2430, 315);
        // These four standard types come first; GetCustomErrors adds the custom ones at load.
        for (const char* kind : {"Show", "Raise", "Next", "Blank"}) cboErrors.AddItem(kind);
        fraGenerate.SetCaption("&Generate");
        fraGenerate.Move(90, 1080, 3045, 1470);
        chkErrorHandlers.SetCaption("Error &Handlers");
        chkErrorHandlers.Move(285, 300, 2430, 255);
        chkProcedureHeaders.SetCaption("&Procedure Headers");
        chkProcedureHeaders.Move(285, 660, 2430, 255);
        chkUserName.SetCaption("&Include Login UserName");
        chkUserName.Move(585, 1020, 2130, 255);
        cmdOK.SetCaption("OK");
        cmdOK.SetDefault(true);
        cmdOK.Move(780, 2745, 1215, 345);
        cmdCancel.SetCaption("Cancel");
        cmdCancel.SetCancel(true);
        cmdCancel.Move(2025, 2745, 1215, 345);
    });
    chkProcedureHeaders.Click = [this] {
        // Only the enabled state follows the headers box. The tick of chkUserName stays as it was,
        // and Update_Registry stores it even while the box is disabled.
        vb::Quietly([&] { chkUserName.SetEnabled(chkProcedureHeaders.Value() == forms::vbChecked); });
    };
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
}

void frmAutoCoderOptions::GetCustomErrors() {
    vb::Reported(kForm, "GetCustomErrors", [&] { generators::AppendCustomErrors(cboErrors); });
}

void frmAutoCoderOptions::Set_Options() {
    vb::Reported(kForm, "Set_Options", [&] {
        generators::SelectStoredType(cboErrors);
        chkErrorHandlers.SetValue(generators::StoredCheck(settings::option::kAutoCoderErrorHandlers));
        chkProcedureHeaders.SetValue(generators::StoredCheck(settings::option::kAutoCoderHeaders));
        chkUserName.SetValue(generators::StoredCheck(settings::option::kAutoCoderUserName));
    });
}

void frmAutoCoderOptions::Form_Load() {
    vb::Quietly([&] { GetCustomErrors(); });
    vb::Quietly([&] { Set_Options(); });
    // Run directly, so that chkUserName gets its enabled state even when setting the stored value
    // raised no Click, as when the box already had that value.
    vb::Quietly([&] { chkProcedureHeaders.Click(); });
    vb::Quietly([&] { modGeneral::LoadFormPosition(*this, kPositionId); });
    vb::Quietly([&] { Form_Resize(); });
}

void frmAutoCoderOptions::Form_Activate() {
    vb::Quietly([&] { cboErrors.SetFocus(); });
}

void frmAutoCoderOptions::Form_Resize() {
    vb::Quietly([&] {
        if (WindowState() != forms::vbNormal) return;
        // Setting a size can raise Resize again; the comparison ends that second call, because the
        // size then already matches.
        if (Width() != kWidth) SetWidth(kWidth);
        if (Height() != kHeight) SetHeight(kHeight);
    });
}

void frmAutoCoderOptions::Form_KeyDown(int& keyCode, int) {
    if (keyCode == 112) vb::Quietly([&] { modGeneral::ShowHelpTopic(0, "Help_AutoCoderOptions.html"); });
}

void frmAutoCoderOptions::Update_Registry() {
    vb::Reported(kForm, "Update_Registry", [&] {
        // The text is stored and not the list index, as the index of a custom type would shift
        // when handlers are added or removed.
        vb::SaveSetting(globals::AppName, settings::kOptions, settings::option::kAutoCoderErrorType, cboErrors.Text());
        vb::SaveSetting(globals::AppName, settings::kOptions, settings::option::kAutoCoderErrorHandlers,
                        BoolText(chkErrorHandlers));
        vb::SaveSetting(globals::AppName, settings::kOptions, settings::option::kAutoCoderHeaders,
                        BoolText(chkProcedureHeaders));
        vb::SaveSetting(globals::AppName, settings::kOptions, settings::option::kAutoCoderUserName, BoolText(chkUserName));
    });
}

void frmAutoCoderOptions::cmdOK_Click() {
    Update_Registry();
    vb::Quietly([&] {
        // A minimized or maximized window has no position worth restoring, so only the normal
        // state is saved.
        if (WindowState() == forms::vbNormal) modGeneral::SaveFormPosition(*this, kPositionId);
    });
    vb::Quietly([&] { Hide(); });
}

void frmAutoCoderOptions::cmdCancel_Click() {
    vb::Quietly([&] { Hide(); });
}
