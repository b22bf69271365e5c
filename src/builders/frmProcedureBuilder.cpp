// The Procedure Builder dialog: design, enabling rules, defaults, validation, OK, Cancel and layout.
#include "builders/frmProcedureBuilder.h"

#include "builders/BuilderOptions.h"
#include "builders/ProjectDefaults.h"
#include "builders/frmProcedureBuilderOptions.h"
#include "builders/modVBIDEFunctionsProcedures.h"
#include "builders/modVBIDEFunctionsProperties.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/forms/User.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "settings/OptionNames.h"
#include "settings/Options.h"
#include "settings/SettingsTree.h"
#include "settings/frmGeneralOptions.h"
#include "settings/modGeneralCustomErrors.h"
#include "shared/modGeneral.h"

namespace {

// Also the source name under which this dialog's errors are reported.
constexpr std::string_view kForm = "frmProcedureBuilder";

void Warn(const std::string& text, std::string_view title = {}) {
    forms::Refuse(text, forms::vbOKOnly + forms::vbExclamation, title);
}

}  // namespace

// Trims, capitalises the first letter and each letter after an underscore, and turns spaces into
// underscores last, so a letter after a space keeps its case: " load_all items" becomes
// "Load_All_items". A leading "g_" or "m_" stays in lower case, but the letter after it does not:
// "m_count" becomes "m_Count".
std::string NormalisedProcedureName(std::string_view typed) {
    std::string name = vb::Trim(typed);
    if (!name.starts_with("g_") && !name.starts_with("m_") && !name.empty()) name[0] = vb::UCaseChar(name[0]);
    // Written as i + 1 < size, so an empty name does not wrap around and an underscore at the end
    // has no next letter to touch.
    for (std::size_t i = 0; i + 1 < name.size(); ++i)
        if (name[i] == '_') name[i + 1] = vb::UCaseChar(name[i + 1]);
    return vb::Replace(name, " ", "_");
}

frmProcedureBuilder::frmProcedureBuilder() : Form(std::string(kForm)) {
    // The design comes before the handlers are attached, so filling the controls runs none of
    // them.
    DesignControls();
    WireEvents();
}

void frmProcedureBuilder::DesignControls() {
    Design([&] {
        SetCaption("Procedure Builder");
        SetBorderStyle(forms::vbSizable);
        SetMaxButton(false);
        SetKeyPreview(true);
        SetClientSize(6180, 4485);

        fraProcedure.SetCaption("&Procedure Builder");
        fraProcedure.Move(45, 15, 6120, 4050);
        auto label = [](forms::Label& l, const char* caption, long left, long top, long width) {
            l.SetAutoSize(true);
            l.SetCaption(caption);
            l.Move(left, top, width, 195);
        };
        label(lblScope, "&Scope:", 105, 270, 510);
        cboScope.SetStyle(forms::vbComboDropdownList);
        cboScope.Move(105, 510, 1485, 315);
        // The order of the entries carries meaning: Apply takes index 0 as Private and index 1 of
        // the type list as Function, and the stored defaults are such indexes too.
        cboScope.AddItem("Private");
        cboScope.AddItem("Public");
        label(lblType, "T&ype:", 1620, 270, 360);
        cboType.SetStyle(forms::vbComboDropdownList);
        cboType.Move(1620, 510, 1170, 315);
        cboType.AddItem("Sub");
        cboType.AddItem("Function");
        label(lblReturnType, "Ret&urn Type:", 2820, 270, 930);
        cboReturns.Move(2820, 510, 3195, 315);
        // Disabled to match a Sub; the Click of the type list enables it for a Function.
        cboReturns.SetEnabled(false);
        label(lblName, "&Name:", 105, 870, 465);
        txtName.Move(105, 1125, 5910, 315);
        txtName.SetMaxLength(255);
        label(lblDesc, "&Description:", 105, 1500, 840);
        txtDesc.Move(105, 1755, 5910, 315);
        txtDesc.SetMaxLength(255);
        label(lblParameters, "Para&meters:", 105, 2130, 840);
        const char* optionals[] = {"Opt&ional", "Op&tional", "Optiona&l"};
        for (int r = 1; r <= 3; ++r) {
            Row row = RowOf(r);
            // The rows are 345 apart: 2355, 2700 and 3045.
            const long top = 2355 + (r - 1) * 345;
            row.name.Move(105, top, 1890, 315);
            row.name.SetMaxLength(255);
            row.passing.SetStyle(forms::vbComboDropdownList);
            row.passing.Move(2025, top, 1005, 315);
            row.passing.AddItem("ByVal");
            row.passing.AddItem("ByRef");
            row.type.Move(3060, top, 2025, 315);
            row.optional.SetCaption(optionals[r - 1]);
            row.optional.Move(5160, top + 60, 915, 195);
            // Rows 2 and 3 start disabled; each is enabled by a name in the row above it
            // (WireEvents).
            if (r > 1) {
                row.name.SetEnabled(false);
                row.passing.SetEnabled(false);
                row.type.SetEnabled(false);
                row.optional.SetEnabled(false);
            }
        }
        label(lblErrHandlers, "&Error Handler:", 105, 3405, 975);
        cboErrors.SetStyle(forms::vbComboDropdownList);
        cboErrors.Move(105, 3645, 4335, 315);

        cmdOK.SetCaption("OK");
        cmdOK.SetDefault(true);
        cmdOK.Move(2430, 4125, 1215, 345);
        cmdCancel.SetCaption("Cancel");
        cmdCancel.SetCancel(true);
        cmdCancel.Move(3690, 4125, 1215, 345);
        cmdApply.SetCaption("&Apply");
        cmdApply.SetEnabled(false);
        cmdApply.Move(4950, 4125, 1215, 345);

        mnuFile.SetCaption("&File");
        mnuManageErrors.SetCaption("Custom &Error Handlers");
        mnuSep34.SetCaption("-");
        mnuOptions.SetCaption("&Options");
        mnuFileProcedureBuilder.SetCaption("P&rocedure Builder");
        mnuFileGeneral.SetCaption("&General");
        mnuFileSep.SetCaption("-");
        mnuFileExit.SetCaption("E&xit");
        mnuHelp.SetCaption("&Help");
        mnuHelpContents.SetCaption("&Contents...");
        mnuHelpContents.SetShortcut("{F1}");
        mnuSepBar3.SetCaption("-");
    });
}

// Gives the four controls of a parameter row under common names, so loops can treat the rows
// alike; what is set through a Row is set on the dialog. Any number other than 1 or 2 gives row 3.
frmProcedureBuilder::Row frmProcedureBuilder::RowOf(int row) {
    switch (row) {
    case 1: return {txtParaName1, cboParaByVal1, cboPara1, chkPara1Opt};
    case 2: return {txtParaName2, cboParaByVal2, cboPara2, chkPara2Opt};
    default: return {txtParaName3, cboParaByVal3, cboPara3, chkPara3Opt};
    }
}

void frmProcedureBuilder::WireEvents() {
    // Shared by the name, description, return type and parameter fields. Errors are kept inside,
    // so none escapes from a handler.
    auto changed = [this] { vb::Quietly([&] { SetChanged(true); }); };
    txtName.Change = changed;
    txtDesc.Change = changed;
    cboReturns.Change = changed;
    for (int r = 1; r <= 3; ++r) {
        Row row = RowOf(r);
        row.type.Change = changed;
        row.name.Change = [this, r, changed] {
            changed();
            // Only the next row follows. Clearing the name in row 1 disables row 2 but leaves its
            // text, and Refused still checks that text.
            if (r < 3) vb::Quietly([&] { SetRowEnabled(r + 1, !vb::Trim(RowOf(r).name.Text()).empty()); });
        };
        row.name.KeyPress = [](int& key) { key = modGeneral::IdentifierChars_Only(key); };
        // KeyUp comes when the character is already in the box, so ArrayRule sees a "(" that was
        // just typed.
        row.name.KeyUp = [this, r](int&, int) { ArrayRule(r); };
        // Choosing ByVal for an array name is turned back to ByRef at once. That selection raises
        // Click again, and ArrayRule then finds index 1 and does nothing.
        row.passing.Click = [this, r] { ArrayRule(r); };
        row.type.KeyPress = [](int& key) { key = modGeneral::TypeNameChars_Only(key); };
    }
    txtParaName3.Validate = [this](bool&) { ArrayRule(3); };
    cboParaByVal3.LostFocus = [this] { ArrayRule(3); };
    cboReturns.KeyPress = [](int& key) { key = modGeneral::TypeNameChars_Only(key); };
    // A key of 0 discards the character. The dot is dropped before the shared filter is asked,
    // because it belongs in a type such as ADODB.Recordset but not in a procedure name.
    txtName.KeyPress = [](int& key) { key = key == '.' ? 0 : modGeneral::TypeNameChars_Only(key); };
    cboType.Click = [this] { vb::Quietly([&] { cboReturns.SetEnabled(cboType.ListIndex() == 1); }); };

    // The pointer is captured by value, since the loop variable is gone by the time the handler
    // runs.
    for (forms::TextBox* box : {&txtName, &txtDesc, &txtParaName1, &txtParaName2, &txtParaName3})
        box->GotFocus = [this, box] { modGeneral::SelectTextOnFocus(*this, *box); };
    for (forms::ComboBox* box : {&cboPara1, &cboPara3})
        box->GotFocus = [this, box] { modGeneral::SelectTextOnFocus(*this, *box); };

    cmdApply.Click = [this] { cmdApply_Click(); };
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    // Exit takes the same way out as Cancel, including its question.
    mnuFileExit.Click = [this] { cmdCancel_Click(); };
    mnuManageErrors.Click = [] { vb::Quietly([] { modGeneral::ShowCustomErrorHandlers(); }); };
    mnuFileProcedureBuilder.Click = [this] { mnuFileProcedureBuilder_Click(); };
    mnuFileGeneral.Click = [] { vb::Quietly([] { modGeneral::ShowGeneralOptions(); }); };
    mnuHelpContents.Click = [this] {
        vb::Quietly([&] { modGeneral::ShowHelpTopic(hWnd(), "PlimProcedureBuilder.Html"); });
    };
    mnuAbout.Click = [] { vb::Quietly([] { modGeneral::ShowAbout(); }); };
}

// ---- the form's events ------------------------------------------------------------------------------

void frmProcedureBuilder::Form_Load() {
    // Each step is guarded separately here, so a failure in one leaves the others to run.
    vb::Quietly([&] { userName_ = modGeneral::GetCurrentUser(); });
    vb::Quietly([&] { mnuAbout.SetCaption(modGeneral::GetAboutCaption()); });
    // SetChanged does not look at its argument: Apply is enabled exactly when the name box is not
    // blank, whatever else was edited.
    vb::Quietly([&] { SetChanged(false); });
}

void frmProcedureBuilder::Form_Activate() {
    vb::Quietly([&] { txtName.SetFocus(); });
}

void frmProcedureBuilder::Form_KeyDown(int& keyCode, int) {
    // 112 is the key code of F1. KeyPreview, set in the design, lets the form see the key
    // whichever control has the focus.
    if (keyCode != 112) return;
    vb::Quietly([&] { modGeneral::ShowHelpTopic(hWnd(), "PlimProcedureBuilder.Html"); });
}

void frmProcedureBuilder::Form_Unload(int&) {
    SaveWindowPosition();
    // Clearing the name also disables Apply again, through the Change handler.
    for (forms::TextBox* box : {&txtName, &txtDesc, &txtParaName1, &txtParaName2, &txtParaName3})
        vb::Quietly([&] { box->SetText(""); });
}

void frmProcedureBuilder::Form_Resize() {
    const auto rounded = [](double v) { return static_cast<long>(vb::RoundHalfEven(v)); };
    // Each step is guarded on its own, so one control that refuses a size does not stop the rest
    // of the layout, and the last step still turns AutoRedraw on again.
    vb::ResumeNext step;
    step([&] { KeepMinimumSize(6300); });
    step([&] {
        // The height is fixed. Setting it is itself a resize, and the test ends the repetition
        // once the height is right.
        if (Height() != 5175) SetHeight(5175);
    });
    step([&] { SetAutoRedraw(false); });
    step([&] { fraProcedure.SetWidth(Width() - 180); });
    step([&] { txtName.SetWidth(fraProcedure.Width() - 210); });
    step([&] { txtDesc.SetWidth(txtName.Width()); });
    step([&] { cboReturns.SetWidth(fraProcedure.Width() - 2925); });
    step([&] {
        if (ActiveControl() != &cboReturns) cboReturns.SetSelLength(0);
    });
    long n = 0;
    // The width the names and types share. At the minimum width of 6300 the frame is 6120 and n is
    // 4005, so the names become 1562 wide and the types 2323.
    step([&] { n = rounded(fraProcedure.Width() - 2115); });
    for (int r = 1; r <= 3; ++r) {
        Row row = RowOf(r);
        step([&] { row.name.SetWidth(rounded(n * 0.39)); });
        // Positions are read from row 1, which the loop lays out first, so all rows line up. At
        // the minimum width the passing list starts at 105 + 1562 + 45 = 1712, the type at 1712 +
        // 1005 + 45 = 2762 and the check box at 2762 + 2323 + 60 = 5145.
        step([&] { row.passing.SetLeft(rounded(txtParaName1.Left() + txtParaName1.Width() + 45)); });
        step([&] { row.type.SetWidth(rounded(n * 0.58)); });
        step([&] { row.type.SetLeft(rounded(cboParaByVal1.Left() + cboParaByVal1.Width() + 45)); });
        step([&] { row.optional.SetLeft(rounded(cboPara1.Left() + cboPara1.Width() + 60)); });
    }
    step([&] { cboErrors.SetWidth(cboPara1.Left() + cboPara1.Width() - 150); });
    for (int r = 1; r <= 3; ++r) step([&] { RowOf(r).type.SetSelLength(0); });
    // The buttons are placed from the right, each from the one before it, so this order matters:
    // at a width of 6300 they start at 4950, 3695 and 2425.
    step([&] { cmdApply.SetLeft(Width() - 1350); });
    step([&] { cmdCancel.SetLeft(cmdApply.Left() - 1255); });
    step([&] { cmdOK.SetLeft(cmdCancel.Left() - 1270); });
    step([&] { SetAutoRedraw(true); });
}

// ---- enabling rules ---------------------------------------------------------------------------------

void frmProcedureBuilder::SetChanged(bool) { cmdApply.SetEnabled(!vb::Trim(txtName.Text()).empty()); }

void frmProcedureBuilder::SetRowEnabled(int row, bool enabled) {
    Row r = RowOf(row);
    r.name.SetEnabled(enabled);
    r.type.SetEnabled(enabled);
    r.passing.SetEnabled(enabled);
    r.optional.SetEnabled(enabled);
}

// One parenthesis is enough, so a half-typed "Items(" already counts as an array. An error is
// reported and taken as not an array.
bool frmProcedureBuilder::Array_Variable(std::string_view name) {
    return vb::Reported(kForm, "Array_Variable", [&] { return vb::InStr(name, "(") > 0 || vb::InStr(name, ")") > 0; },
                        false);
}

void frmProcedureBuilder::ArrayRule(int row) {
    vb::Quietly([&] {
        Row r = RowOf(row);
        // Index 1 is ByRef, the only way VB passes an array. The test for it also stops the Click
        // that this selection raises from selecting again.
        if (Array_Variable(r.name.Text()) && r.passing.ListIndex() != 1) r.passing.SetListIndex(1);
    });
}

void frmProcedureBuilder::SaveWindowPosition() {
    vb::Quietly([&] {
        // The place of a minimised or maximised window is not one to restore, so it is not saved.
        if (WindowState() == forms::vbNormal) modGeneral::SaveFormPosition(*this, kPositionId);
    });
}

// ---- opening and defaults ---------------------------------------------------------------------------

void frmProcedureBuilder::Open(const std::string& selectedText) {
    // The order matters: the lists must be filled before ApplyDefaults selects entries in them,
    // and ApplyDefaults must run before includeClasses_ is read. The defaults do not touch the
    // procedure name, so the text set here stays.
    vb::Quietly([&] { txtName.SetText(selectedText); });
    vb::Quietly([&] { LoadErrorsAndTypes(); });
    vb::Quietly([&] { ApplyDefaults(); });
    if (includeClasses_) {
        vb::Quietly([&] {
            // Each function made here keeps a reference to its combo box, a member of the dialog,
            // so it stays valid throughout the call.
            auto adder = [](forms::ComboBox& box) { return [&box](const std::string& item) { box.AddItem(item); }; };
            modVBIDEFunctions::LoadTheClasses(*vbInstance, adder(cboPara1), adder(cboPara2), adder(cboPara3),
                                              adder(cboReturns));
        });
    }
    vb::Quietly([&] { Show(forms::vbModeless); });
}

void frmProcedureBuilder::LoadErrorsAndTypes() {
    vb::Quietly([&] { modGeneral::AddErrorHandlers(cboErrors); });
    vb::Quietly([&] { modGeneral::Generate_DataTypes_For_Combo(cboPara1, &cboPara2, &cboPara3, &cboReturns); });
}

// The built-in values, applied before any stored ones; they remain when neither the project nor
// "Any Project" has a set.
void frmProcedureBuilder::SetDefaults() {
    vb::Reported(kForm, "SetDefaults", [&] {
        cboScope.SetListIndex(0);
        cboType.SetListIndex(0);
        cboReturns.SetText("String");
        cboErrors.SetListIndex(0);
        for (int r = 1; r <= 3; ++r) RowOf(r).passing.SetListIndex(0);
        includeClasses_ = true;
        for (int r = 1; r <= 3; ++r) RowOf(r).type.SetText("");
    });
}

void frmProcedureBuilder::ApplyDefaults() {
    forms::Screen().SetMousePointer(forms::vbHourglass);
    vb::Reported(kForm, "ApplyDefaults", [&] {
        // Done before anything that can raise, so a missing project or an unreadable value still
        // leaves the built-in values in the fields not yet reached.
        SetDefaults();
        if (!vbInstance || !vbInstance->ActiveVBProject()) vb::Raise(91);
        constexpr std::string_view store = settings::kProcedureBuilderOptions;
        auto set = builders::DefaultsSet::OfProject(store, vbInstance->ActiveVBProject()->Name());
        // The stored scope doubles as the sign that a set exists. The choice is made once for the
        // whole set: a value missing from the project's own set is not looked up under "Any
        // Project".
        if (!set.Read("PBDS37")) {
            set = builders::DefaultsSet::AnyProject(store);
            if (!set.Read("PBDS37")) return;
        }
        auto number = [&](std::string_view name) -> std::optional<long> {
            auto v = set.Read(name);
            if (!v) return std::nullopt;
            // A missing value gives nullopt, but text that is not a number raises, which ends the
            // loading at that field and keeps what was set before it.
            return vb::CLng(*v);
        };
        cboScope.SetListIndex(number("PBDS37").value_or(0));
        cboType.SetListIndex(number("PBDT38").value_or(0));
        cboReturns.SetText(set.Read("PBDR39").value_or(""));
        const char* names[] = {"ee1", "ceT2", "eufee3"};
        // Setting a name runs its Change handler, so a stored name in row 1 also enables row 2.
        for (int r = 1; r <= 3; ++r) RowOf(r).name.SetText(set.Read(names[r - 1]).value_or(""));
        if (auto kind = set.Read("PBDE40")) {
            // Selects entries one after another until the text matches; without a match the last
            // entry stays selected.
            for (long i = 0; i < cboErrors.ListCount(); ++i) {
                cboErrors.SetListIndex(i);
                if (cboErrors.List(i) == *kind) break;
            }
        } else {
            cboErrors.SetListIndex(0);
        }
        const char* passings[] = {"otee1", "ttceT2", "tteufee3"};
        const char* types[] = {"PBDP143", "PBDP244", "PBDP345"};
        for (int r = 1; r <= 3; ++r) {
            Row row = RowOf(r);
            auto passing = number(passings[r - 1]);
            if (passing) row.passing.SetListIndex(*passing);
            // The stored type is read only when the passing of the same row is stored too;
            // otherwise the row gets the first type in the list.
            auto type = passing ? set.Read(types[r - 1]) : std::nullopt;
            if (type) {
                row.type.SetText(*type);
            } else if (row.type.ListCount() > 0) {
                row.type.SetListIndex(0);
            }
        }
        const char* optionals[] = {"oee1", "oceT2", "oeufee3"};
        for (int r = 1; r <= 3; ++r) RowOf(r).optional.SetValue(static_cast<int>(number(optionals[r - 1]).value_or(0)));
        // The two flags are converted last, so a value that cannot be converted does not cost any
        // of the fields above.
        includeClasses_ = vb::CBool(set.Read("PBLC42").value_or(""));
        moveCursor_ = vb::CBool(set.Read("serg354sdfgsdgsr").value_or(""));
    });
    // Reached after an error as well, since Reported deals with it inside; the hourglass does not
    // stay.
    forms::Screen().SetMousePointer(forms::vbDefault);
}

// ---- Apply, OK, Cancel and the options ---------------------------------------------------------------

void frmProcedureBuilder::Refuse(const std::string& message, forms::Control& focus) {
    // The box comes first, so the focus moves to the faulty field after it is closed. applyFailed_
    // then tells cmdOK_Click to keep the dialog open.
    Warn(message);
    vb::Quietly([&] { focus.SetFocus(); });
    applyFailed_ = true;
}

// Runs the checks from the name to the return type and stops at the first problem, which Refuse
// has then shown; true means refused. The caller must have made sure that a component is selected,
// as the last check reads its module.
bool frmProcedureBuilder::Refused() {
    const std::string typed = vb::Trim(txtName.Text());
    const std::string name = NormalisedProcedureName(typed);
    // A blank name passes here: Apply is disabled for it, and OK warns before it gets this far.
    if (!typed.empty() && (modGeneral::InvalidName(name) || !vb::IsIdentifier(name)))
        return Refuse("Invalid Name!", txtName), true;
    bool listed = true;  // the rows written into the declaration: from row 1 while a name is present
    bool optionalAbove = false;
    for (int r = 1; r <= 3; ++r) {
        Row row = RowOf(r);
        const std::string paramName = vb::Trim(row.name.Text());
        if (paramName.empty()) {
            // A gap ends the declaration. With rows 1 and 3 filled and row 2 blank, the type and
            // name of row 3 are still checked, but not its Optional box.
            listed = false;
            continue;
        }
        const std::string n = vb::CStr(static_cast<long>(r));
        if (vb::Trim(row.type.Text()).empty())
            return Refuse("You need to specify the type for parameter" + n + "!", row.type), true;
        if (builders::InvalidTypeName(row.type.Text())) return Refuse("Invalid type for parameter " + n + "!", row.type), true;
        if (!builders::IsParameterName(paramName))
            return Refuse("Invalid name for parameter " + n + "!", row.name), true;
        if (!listed) continue;
        const bool optional = row.optional.Value() == forms::vbChecked;
        // A required parameter after an optional one does not compile.
        if (optionalAbove && !optional)
            return Refuse("Parameter " + n + " must be Optional, as the parameter above it is.", row.optional), true;
        // Stays true once set, so an Optional row 1 demands the same of rows 2 and 3.
        optionalAbove = optionalAbove || optional;
    }
    // The box is enabled only for a Function, so a Sub is not asked for a return type.
    if (cboReturns.Enabled()) {
        if (vb::Trim(cboReturns.Text()).empty())
            return Refuse("You need to specify the type for the function!", cboReturns), true;
        if (builders::InvalidTypeName(cboReturns.Text())) return Refuse("Invalid function return type!", cboReturns), true;
    }
    if (!typed.empty()) {
        // The lookup uses the normalised name: "load items" collides with an existing Load_items.
        auto module = vbInstance->SelectedVBComponent()->CodeModule();
        // A property of that name would not compile beside the new procedure either.
        if (module && (modVBIDEFunctions::ProcedureExists(name, *module) || modVBIDEFunctions::PropertyExists(name, *module)))
            return Refuse("Procedure name already used!", txtName), true;
    }
    return false;
}

void frmProcedureBuilder::cmdApply_Click() {
    applyFailed_ = false;
    try {
        // Raises 91, the number VB gives for an object that is not set, so this case and such an
        // error from deeper calls end in the same warning below.
        if (!vbInstance || !vbInstance->SelectedVBComponent()) vb::Raise(91);
        const std::string kind = vb::UCase(cboErrors.Text());
        // Refuse has already set applyFailed_, so nothing more is needed here.
        if (Refused()) return;
        // The two flags are true for a Function and for Private. A false result gets no message
        // here, but it keeps OK from closing the dialog.
        if (!Create_Procedure(cboType.ListIndex() == 1, cboScope.ListIndex() == 0, cboReturns.Text(), kind)) {
            applyFailed_ = true;
            return;
        }
        SaveWindowPosition();
        applyFailed_ = false;
    } catch (...) {
        vb::Error e = vb::ToError(std::current_exception());
        applyFailed_ = true;
        if (e.Number == 91) {
            Warn("Select a component in the Project window!");
            return;
        }
        vb::AppendSource(e, kForm, "cmdApply_Click");
        vb::ReportError(e);
    }
}

void frmProcedureBuilder::cmdOK_Click() {
    vb::Quietly([&] {
        // OK stays enabled with a blank name, unlike Apply, so it needs this check of its own.
        if (vb::Trim(txtName.Text()).empty()) {
            Warn("Enter a procedure name!", "Procedure Builder");
            vb::Quietly([&] { txtName.SetFocus(); });
            return;
        }
        cmdApply_Click();
        // cmdApply_Click returns nothing and handles its own errors, so the flag is the only sign
        // of its outcome. The dialog is hidden, not unloaded, and the next launch can use it
        // again.
        if (!applyFailed_) Hide();
    });
}

void frmProcedureBuilder::cmdCancel_Click() {
    vb::Quietly([&] {
        // Starts as true, so the question is still asked when the option cannot be read.
        bool ask = true;
        vb::Quietly([&] { ask = settings::OptionFlag(settings::option::kConfirmCancel); });
        // Apply being enabled stands for unsaved changes, which comes down to a name that is not
        // blank.
        if (ask && cmdApply.Enabled() &&
            forms::MsgBox("You have made changes, are you sure?", forms::vbYesNo + forms::vbExclamation) == forms::vbNo)
            return;
        Unload();
    });
}

void frmProcedureBuilder::mnuFileProcedureBuilder_Click() {
    auto options = std::make_unique<frmProcedureBuilderOptions>();
    vb::Quietly([&] { options->vbInstance = vbInstance; });
    // The callback holds `this`, which is sound because the options dialog is modal and released
    // before this function returns. Each Apply there loads the defaults into this dialog again.
    vb::Quietly([&] { options->OnApplied = [this] { ApplyDefaults(); }; });
    vb::Quietly([&] { options->LoadForm(vbInstance->ActiveVBProject()->Name()); });
    vb::Quietly([&] { options->Show(forms::vbModal, this); });
    // Show returns only when the modal dialog is closed, and the separate guards let this line run
    // even if an earlier step failed.
    vb::Quietly([&] { options->Release(); });
}
