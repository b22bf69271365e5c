/*
 * Edits the stored defaults of the SQL formatter. Loading the form runs Set_Options, the controls
 * hold the edits, and OK writes them through Update_Registry before unloading. Check boxes are
 * stored as numbers and the two casing lists as list indexes, but the capital position is stored
 * as the text of its entry. That position matters only while the table-name casing is "Initial
 * Caps.", a link that loading, clicking and storing each test for themselves.
 */
#include "database/frmSQLFormatterOptions.h"

#include <memory>

#include "database/modSQLFormatter.h"
#include "database/modSQLFormatterSettings.h"
#include "platform/registry/Settings.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "settings/Options.h"
#include "settings/SettingsTree.h"
#include "shared/Globals.h"
#include "shared/WindowSlot.h"
#include "shared/modGeneral.h"

namespace {

constexpr std::string_view kForm = "frmSQLFormatterOptions";
using settings::kOptions;
// Must match the last casing entry added in DesignControls letter for letter. The selected text is
// compared with it in three places, and a difference would leave cboChar disabled and its value
// unstored.
constexpr std::string_view kInitialCaps = "Initial Caps.";
constexpr int kKeyF1 = 112;
// As in the resize handler, the height is fixed and the width is a lower limit.
constexpr long kHeight = 3640, kMinWidth = 5220;

void Store(std::string_view name, std::string_view value) { vb::SaveSetting(globals::AppName, kOptions, name, value); }

// The cast makes the state convert as a plain number: "1" for a checked box and "0" for a cleared
// one, which Set_Options turns back with CInt.
std::string CheckText(const forms::CheckBox& box) { return vb::CStr(static_cast<long>(box.Value())); }

}  // namespace

frmSQLFormatterOptions::frmSQLFormatterOptions() : Form(std::string(kForm)) {
    DesignControls();
    WireEvents();
}

void frmSQLFormatterOptions::DesignControls() {
    Design([&] {
        SetCaption("SQL Formatter Options");
        SetBorderStyle(forms::vbFixedSingle);
        SetMinButton(false);
        SetMaxButton(false);
        SetKeyPreview(true);
        SetWidth(kMinWidth);
        SetHeight(kHeight);
        fraDefaults.SetCaption("&Defaults");
        fraDefaults.Move(60, 30, 5025, 2610);
        fraGeneral.SetCaption("&General");
        fraGeneral.Move(105, 225, 2535, 2280);
        lblVariableName.SetCaption("&Variable Name:");
        lblVariableName.Move(120, 240, 1215, 195);
        txtVariableName.Move(120, 435, 2295, 285);
        txtVariableName.SetMaxLength(255);
        lblLineLen.SetCaption("L&ine Length:");
        lblLineLen.Move(120, 750, 1215, 195);
        txtLineLen.Move(120, 945, 615, 285);
        txtLineLen.SetMaxLength(3);
        chkDoubleQuotes.SetCaption("Double &Quotes");
        chkDoubleQuotes.Move(120, 1290, 2295, 225);
        chkContinuation.SetCaption("Use &Line Continuation");
        chkContinuation.Move(120, 1530, 2295, 225);
        chkUseVariable.SetCaption("Decla&re Variable");
        chkUseVariable.Move(120, 1770, 2295, 225);
        chkLeftAlignSQL.SetCaption("Le&ft Align SQL Statements");
        chkLeftAlignSQL.Move(120, 2010, 2295, 225);
        fraCapitalisation.SetCaption("Capitalisatio&n");
        fraCapitalisation.Move(2700, 225, 2235, 2280);
        lblReservedWords.SetCaption("Reserved &Words:");
        lblReservedWords.Move(120, 240, 1455, 195);
        cboReservedWords.Move(120, 435, 1995, 315);
        lblTableName.SetCaption("&Table Name:");
        lblTableName.Move(120, 870, 1455, 195);
        cboTableName.Move(120, 1065, 1995, 315);
        lblChar.SetCaption("&Char in Cap:");
        lblChar.Move(120, 1575, 975, 195);
        cboChar.Move(1155, 1515, 960, 315);
        for (forms::ComboBox* box : {&cboReservedWords, &cboTableName, &cboChar}) box->SetStyle(forms::vbComboDropdownList);
        // The order of these entries is the stored code, so "Upper Case" is 1 and "Initial Caps."
        // is 3. Inserting or moving an entry would change the meaning of settings already stored.
        for (forms::ComboBox* box : {&cboReservedWords, &cboTableName})
            for (const char* item : {"None", "Upper Case", "Lower Case", "Initial Caps."}) box->AddItem(item);
        // Text and index differ by one here: the entry "4" has index 3.
        for (const char* item : {"1", "2", "3", "4", "5"}) cboChar.AddItem(item);
        // Stays disabled until cboTableName_Click finds "Initial Caps." selected.
        cboChar.SetEnabled(false);
        cmdOK.SetCaption("OK");
        cmdOK.SetDefault(true);
        cmdOK.Move(2685, 2745, 1095, 375);
        cmdCancel.SetCaption("Cancel");
        cmdCancel.SetCancel(true);
        cmdCancel.Move(3900, 2745, 1095, 375);
    });
}

void frmSQLFormatterOptions::WireEvents() {
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    // This handler keeps cboChar in step with the table-name list, both for the user's choice and
    // for the selection that Set_Options makes.
    cboTableName.Click = [this] { cboTableName_Click(); };
    txtLineLen.GotFocus = [this] { vb::Quietly([&] { modGeneral::SelectTextOnFocus(*this, txtLineLen); }); };
    txtVariableName.GotFocus = [this] { vb::Quietly([&] { modGeneral::SelectTextOnFocus(*this, txtVariableName); }); };
    txtLineLen.KeyPress = [](int& key) { key = modGeneral::Numbers_Only(key, true, true); };
    txtVariableName.KeyPress = [](int& key) { key = modGeneral::IdentifierChars_Only(key); };
    // The box holds three characters at most, so no length above 999 reaches the rule.
    txtLineLen.LostFocus = [this] {
        vb::Quietly([&] { txtLineLen.SetText(modSQLFormatter::LineLengthText(txtLineLen.Text())); });
    };
    txtVariableName.LostFocus = [this] {
        vb::Quietly([&] { txtVariableName.SetText(modSQLFormatter::VariableNameText(txtVariableName.Text())); });
    };
}

void frmSQLFormatterOptions::Form_Load() {
    vb::Quietly([&] { modGeneral::LoadFormPosition(*this, kPositionId); });
    Set_Options();
}

void frmSQLFormatterOptions::Set_Options() {
    namespace s = modSQLFormatter::settings;
    vb::Reported(kForm, "Set_Options", [&] {
        txtLineLen.SetText(settings::OptionText(s::kLineLength, "50"));
        txtVariableName.SetText(settings::OptionText(s::kVariableName, ""));
        chkContinuation.SetValue(vb::CInt(settings::OptionText(s::kLineContinuation, "1")));
        chkDoubleQuotes.SetValue(vb::CInt(settings::OptionText(s::kDoubleQuotes, "1")));
        chkUseVariable.SetValue(vb::CInt(settings::OptionText(s::kDeclareVariable, "1")));
        chkLeftAlignSQL.SetValue(vb::CInt(settings::OptionText(s::kLeftAlign, "0")));
        // The lists accept only the indexes of their four entries, 0 to 3. A stored number outside
        // that range is an error that ends the loading, so the controls set further down keep
        // their initial state.
        cboReservedWords.SetListIndex(vb::CInt(settings::OptionText(s::kReservedWordCase, "0")));
        // This must come before the capital position is loaded. Selecting index 3 raises Click,
        // and that handler enables cboChar and sets it to "4", which would overwrite a position
        // loaded earlier.
        cboTableName.SetListIndex(vb::CInt(settings::OptionText(s::kTableNameCase, "0")));
        // With another casing the position has no effect, so cboChar is left disabled and its
        // stored value is not looked up.
        if (cboTableName.Text() != kInitialCaps) return;
        // Looks the position up by its text: a stored "2" is found at index 1. The fallback "0" is
        // not in the list, so the result is negative and the "4" chosen by the click handler
        // stays.
        const long at = cboChar.FindItem(settings::OptionText(s::kCapitalPosition, "0"));
        if (at >= 0) cboChar.SetListIndex(at);
    });
}

void frmSQLFormatterOptions::cboTableName_Click() {
    vb::Quietly([&] {
        if (cboTableName.Text() == kInitialCaps) {
            cboChar.SetEnabled(true);
            // Index 3 is the entry "4", the starting choice whenever the user turns to "Initial
            // Caps.". The other branch only disables the box and leaves its selection.
            cboChar.SetListIndex(3);
        } else {
            cboChar.SetEnabled(false);
        }
    });
}

void frmSQLFormatterOptions::Update_Registry() {
    namespace s = modSQLFormatter::settings;
    vb::Reported(kForm, "Update_Registry", [&] {
        Store(s::kDoubleQuotes, CheckText(chkDoubleQuotes));
        Store(s::kVariableName, txtVariableName.Text());
        Store(s::kLineContinuation, CheckText(chkContinuation));
        Store(s::kDeclareVariable, CheckText(chkUseVariable));
        Store(s::kLineLength, txtLineLen.Text());
        Store(s::kLeftAlign, CheckText(chkLeftAlignSQL));
        // The indexes are written as numbers, "1" for "Upper Case", and the formatter window reads
        // them back in its FormatCaps at each run.
        Store(s::kReservedWordCase, vb::CStr(cboReservedWords.ListIndex()));
        Store(s::kTableNameCase, vb::CStr(cboTableName.ListIndex()));
        // With another casing the position is not written, so the one stored before stays in
        // place.
        if (cboTableName.Text() == kInitialCaps) Store(s::kCapitalPosition, cboChar.Text());
    });
}

void frmSQLFormatterOptions::cmdOK_Click() {
    vb::Quietly([&] {
        // Saved only from the normal state, and in a quiet scope of its own, so a failure here
        // does not keep the options from being stored.
        if (WindowState() == forms::vbNormal) modGeneral::SaveFormPosition(*this, kPositionId);
    });
    Update_Registry();
    // Unloading comes after Update_Registry because that method reads its values from the
    // controls.
    vb::Quietly([&] { Unload(); });
}

void frmSQLFormatterOptions::cmdCancel_Click() {
    vb::Quietly([&] { Unload(); });
}

void frmSQLFormatterOptions::Form_KeyDown(int& keyCode, int) {
    if (keyCode != kKeyF1) return;
    // Set to zero by reference before help opens, so the key counts as used.
    keyCode = 0;
    vb::Quietly([&] { modGeneral::ShowHelpTopic(hWnd(), "SQLFormatterOptions.html"); });
}

// Moves no controls, since DesignControls gave them fixed places. It only puts the height back and
// holds the minimum width, and it leaves a minimised window alone.
void frmSQLFormatterOptions::Form_Resize() {
    vb::Quietly([&] {
        if (WindowState() != forms::vbNormal) return;
        if (Height() != kHeight) SetHeight(kHeight);
        KeepMinimumSize(kMinWidth);
    });
}

// ---- the single dialog ---------------------------------------------------------------------------------

namespace {
using Slot = modGeneral::WindowSlot<frmSQLFormatterOptions>;
}  // namespace

frmSQLFormatterOptions* SQLFormatterOptionsDialog() { return Slot::Get(); }

void ShowSQLFormatterOptions() {
    // An open dialog is just shown again as it is, so choices not yet confirmed with OK survive a
    // second use of the menu command.
    if (Slot::Showing()) {
        Slot::Get()->Show(forms::vbModeless);
        return;
    }
    // Each opening reads the settings afresh.
    Slot::Fresh().Show(forms::vbModeless);
}

// CloseSQLFormatter also calls this, so the dialog does not outlast the formatter window on that
// path.
void CloseSQLFormatterOptions() { Slot::Release(); }
