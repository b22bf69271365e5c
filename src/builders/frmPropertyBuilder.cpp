// The Property Builder dialog: design, the type rule, enabling, defaults, validation, OK and Cancel.
#include "builders/frmPropertyBuilder.h"

#include "builders/BuilderOptions.h"
#include "builders/ProjectDefaults.h"
#include "builders/frmPropertyBuilderOptions.h"
#include "builders/modVBIDEFunctionsProcedures.h"
#include "builders/modVBIDEFunctionsProperties.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/forms/User.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/code/CodePane.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "settings/OptionNames.h"
#include "settings/Options.h"
#include "settings/SettingsTree.h"
#include "settings/frmGeneralOptions.h"
#include "shared/modGeneral.h"

namespace {
// Runs the Property Builder dialog, from selected text or typed fields to the property code in the
// selected module. Open first tries to convert the selected text directly and shows the dialog
// only when that does not succeed. The enabled state of Apply doubles as the mark for unsaved
// changes, which Cancel reads before it closes. Apply validates the fields and hands them to
// CreatePropertyCode, and OK learns the outcome through applyFailed_. ApplyDefaults sets
// loadClasses_ and useErrorHandling_, so it has to run before either is used.
constexpr std::string_view kForm = "frmPropertyBuilder";
}  // namespace

frmPropertyBuilder::frmPropertyBuilder() : Form(std::string(kForm)) {
    // The handlers are attached after the design, so none of them can run while the controls are
    // still being set up.
    DesignControls();
    WireEvents();
}

void frmPropertyBuilder::DesignControls() {
    Design([&] {
        SetCaption("Property Builder");
        SetBorderStyle(forms::vbSizable);
        SetMaxButton(false);
        // Lets the form see keys before the focused control does, which Form_KeyDown needs for the
        // help key.
        SetKeyPreview(true);
        SetClientSize(4650, 3480);
        auto label = [](forms::Label& l, const char* caption, long left, long top) {
            l.SetAutoSize(true);
            l.SetCaption(caption);
            l.Move(left, top);
        };
        fraProperty.SetCaption("&Property");
        fraProperty.Move(45, 30, 4575, 3045);
        label(lblName, "&Name:", 105, 285);
        txtName.Move(105, 525, 4380, 315);
        txtName.SetMaxLength(255);
        label(lblDesc, "&Description:", 105, 855);
        txtDesc.Move(105, 1080, 4380, 315);
        label(lblScope, "Scop&e:", 105, 1425);
        cboScope.SetStyle(forms::vbComboDropdownList);
        cboScope.Move(105, 1665, 1545, 315);
        // The order is part of the stored defaults: ApplyDefaults selects the scope by list index,
        // so Private must stay 0 and Public 1. cmdApply_Click compares the text Public as well.
        cboScope.AddItem("Private");
        cboScope.AddItem("Public");
        label(lblReturnType, "Return &Type:", 1695, 1425);
        cboTypes.Move(1695, 1665, 2790, 315);
        fraTypes.SetCaption("T&ypes");
        fraTypes.Move(105, 2025, 4395, 975);
        chkLet.SetCaption("&Let");
        chkLet.Move(165, 315, 690, 195);
        chkLet.SetValue(forms::vbChecked);
        chkGet.SetCaption("&Get");
        chkGet.Move(2100, 315, 690, 195);
        chkGet.SetValue(forms::vbChecked);
        chkSet.SetCaption("&Set");
        chkSet.Move(165, 630, 690, 240);
        cmdOK.SetCaption("OK");
        cmdOK.SetDefault(true);
        cmdOK.Move(900, 3120, 1215, 345);
        cmdCancel.SetCaption("Cancel");
        cmdCancel.SetCancel(true);
        cmdCancel.Move(2160, 3120, 1215, 345);
        cmdApply.SetCaption("&Apply");
        cmdApply.SetEnabled(false);
        cmdApply.Move(3420, 3120, 1215, 345);

        mnuFile.SetCaption("&File");
        mnuOptions.SetCaption("&Options");
        mnuFilePropertyBuilder.SetCaption("&Property Builder");
        mnuFileGeneral.SetCaption("&General");
        mnuFileSep.SetCaption("-");
        mnuExit.SetCaption("E&xit");
        mnuHelp.SetCaption("&Help");
        mnuHelpContents.SetCaption("&Contents...");
        mnuHelpContents.SetShortcut("{F1}");
        mnuHelpSep.SetCaption("-");
    });
}

void frmPropertyBuilder::WireEvents() {
    // The one field handler that can also disable Apply, when the name becomes blank; the others
    // go through EnableWhenNamed or cboTypes_Click, which only enable it.
    txtName.Change = [this] {
        vb::Reported(kForm, "txtName_Change", [&] { cmdApply.SetEnabled(!vb::Trim(txtName.Text()).empty()); });
    };
    // A key set to 0 is discarded. The dot is refused in a name but left to TypeNameChars_Only in
    // the type box, where names such as ADODB.Recordset need it. Text set by code does not pass
    // here, so cmdApply_Click checks the name again.
    txtName.KeyPress = [](int& key) { key = key == '.' ? 0 : modGeneral::TypeNameChars_Only(key); };
    cboTypes.KeyPress = [](int& key) { key = modGeneral::TypeNameChars_Only(key); };
    txtDesc.Change = [this] { EnableWhenNamed(); };
    cboTypes.Change = [this] { EnableWhenNamed(); };
    cboScope.Click = [this] { EnableWhenNamed(); };
    for (forms::CheckBox* box : {&chkLet, &chkGet, &chkSet}) box->Click = [this] { EnableWhenNamed(); };
    // Choosing a type from the list also sets the method ticks; typing one raises Change and
    // leaves them alone.
    cboTypes.Click = [this] { cboTypes_Click(); };
    txtName.GotFocus = [this] { modGeneral::SelectTextOnFocus(*this, txtName); };
    txtDesc.GotFocus = [this] { modGeneral::SelectTextOnFocus(*this, txtDesc); };
    cmdApply.Click = [this] { cmdApply_Click(); };
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    mnuExit.Click = [this] { vb::Quietly([&] { cmdCancel_Click(); }); };
    mnuFilePropertyBuilder.Click = [this] { mnuFilePropertyBuilder_Click(); };
    mnuFileGeneral.Click = [] { vb::Quietly([] { modGeneral::ShowGeneralOptions(); }); };
    mnuHelpContents.Click = [this] { vb::Quietly([&] { modGeneral::ShowHelpTopic(hWnd(), "PlimPropertyBuilder.Html"); }); };
    mnuAbout.Click = [] { vb::Quietly([] { modGeneral::ShowAbout(); }); };
}

void frmPropertyBuilder::EnableWhenNamed() {
    vb::Quietly([&] {
        if (!vb::Trim(txtName.Text()).empty()) cmdApply.SetEnabled(true);
    });
}

void frmPropertyBuilder::SetChanged(bool changed) { cmdApply.SetEnabled(changed); }

void frmPropertyBuilder::SaveWindowPosition() {
    vb::Quietly([&] {
        // A minimised or maximised window is not stored, so the saved position stays that of the
        // normal window.
        if (WindowState() == forms::vbNormal) modGeneral::SaveFormPosition(*this, kPositionId);
    });
}

// ---- the form's events ------------------------------------------------------------------------------

void frmPropertyBuilder::Form_Load() {
    vb::Quietly([&] { SetChanged(false); });
    vb::Quietly([&] { mnuAbout.SetCaption(modGeneral::GetAboutCaption()); });
    vb::Quietly([&] { cmdApply.SetEnabled(false); });
}

void frmPropertyBuilder::Form_Activate() {
    vb::Quietly([&] { txtName.SetFocus(); });
    vb::Quietly([&] { ApplyDefaults(); });
    // Has to come last, because ApplyDefaults can enable Apply through cboTypes_Click.
    vb::Quietly([&] { cmdApply.SetEnabled(false); });
}

void frmPropertyBuilder::Form_KeyDown(int& keyCode, int) {
    // 112 is the key code of F1.
    if (keyCode != 112) return;
    vb::Quietly([&] { modGeneral::ShowHelpTopic(hWnd(), "PlimPropertyBuilder.Html"); });
}

void frmPropertyBuilder::Form_Resize() {
    vb::ResumeNext step;
    step([&] { SetAutoRedraw(false); });
    step([&] { KeepMinimumSize(4575); });
    step([&] {
        // Setting the height can raise Resize again; the test ends that after one round.
        if (Height() != 4170) SetHeight(4170);
    });
    // Read only after the minimum size is enforced, so that everything below works with the
    // corrected width.
    const long w = Width();
    step([&] { fraProperty.SetWidth(w - 195); });
    // Depends on the frame width set just before. A form width of 4770 gives a frame of 4575 and a
    // name box of 4380, the designed sizes.
    step([&] { txtName.SetWidth(fraProperty.Width() - 195); });
    step([&] { txtDesc.SetWidth(txtName.Width()); });
    step([&] { fraTypes.SetWidth(txtName.Width()); });
    step([&] { cboTypes.SetWidth(fraProperty.Width() - 1785); });
    step([&] { lblReturnType.SetLeft(cboTypes.Left()); });
    // The three buttons keep their distance from the right edge. Their offsets differ by 1260,
    // which is the button width of 1215 plus a gap of 45.
    step([&] { cmdApply.SetLeft(w - 1360); });
    step([&] { cmdCancel.SetLeft(w - 2620); });
    step([&] { cmdOK.SetLeft(w - 3880); });
    step([&] {
        if (ActiveControl() != &cboTypes) cboTypes.SetSelLength(0);
    });
    step([&] { SetAutoRedraw(true); });
}

// ---- opening, types and defaults ---------------------------------------------------------------------

void frmPropertyBuilder::Open(const std::string& selectedText) {
    vb::Quietly([&] { txtName.SetText(selectedText); });
    if (!vb::Trim(selectedText).empty()) {
        bool converted = false;
        vb::Quietly([&] {
            // Text with a lower-case letter, such as mCount, is tried as a property; text without
            // one, such as MAX_ROWS, as a constant. A successful conversion ends Open without
            // showing the dialog.
            converted = modGeneral::HasLowerCase(selectedText) ? ConvertVariableToProperty() : ConvertVariableToConstant();
        });
        if (converted) return;
    }
    vb::Quietly([&] { LoadTypes(); });
    vb::Quietly([&] { ApplyDefaults(); });
    // ApplyDefaults has just set this flag, so the classes can only be loaded after it.
    if (loadClasses_) {
        vb::Quietly([&] {
            modVBIDEFunctions::LoadTheClasses(*vbInstance, [&](const std::string& item) { cboTypes.AddItem(item); });
        });
    }
    vb::Quietly([&] { cmdApply.SetEnabled(false); });
    vb::Quietly([&] { Show(forms::vbModeless); });
    vb::Quietly([&] { txtName.SetFocus(); });
}

void frmPropertyBuilder::LoadTypes() {
    vb::Quietly([&] { modGeneral::Generate_DataTypes_For_Combo(cboTypes); });
}

// Ticks the methods that suit the type: Let and Get for plain values, Get and Set for objects, all
// three for Variant, which can hold either. A type that matches no rule leaves the ticks as they
// are.
void frmPropertyBuilder::cboTypes_Click() {
    vb::Reported(kForm, "cboTypes_Click", [&] {
        // Does not look at the name, unlike EnableWhenNamed, so code that calls this while loading
        // has to disable Apply again.
        cmdApply.SetEnabled(true);
        const std::string type = vb::LCase(cboTypes.Text());
        auto tick = [&](bool let, bool get, bool set) {
            chkLet.SetValue(let ? forms::vbChecked : forms::vbUnchecked);
            chkGet.SetValue(get ? forms::vbChecked : forms::vbUnchecked);
            chkSet.SetValue(set ? forms::vbChecked : forms::vbUnchecked);
        };
        auto oneOf = [&](std::initializer_list<const char*> names) {
            for (const char* n : names)
                if (type == n) return true;
            return false;
        };
        if (oneOf({"integer", "long", "string", "single", "double", "date", "boolean", "byte"})) {
            tick(true, true, false);
        } else if (oneOf({"object", "collection", "adodb.recordset"})) {
            tick(false, true, true);
        } else if (type == "variant") {
            tick(true, true, true);
        }
        // Catches class names by prefix: clsOrder gets Get and Set. Collection and object match
        // here too, with the same result as above.
        const std::string first = vb::Left(type, 3);
        if (first == "cls" || first == "col" || first == "obj") tick(false, true, true);
    });
}

// These values hold when no stored set is found, and the last two match the fallbacks
// ApplyDefaults uses for missing entries.
void frmPropertyBuilder::SetDefaults() {
    vb::Quietly([&] { cboScope.SetListIndex(0); });
    vb::Quietly([&] { cboTypes.SetText("String"); });
    loadClasses_ = true;
    useErrorHandling_ = false;
}

void frmPropertyBuilder::ApplyDefaults() {
    vb::Reported(kForm, "ApplyDefaults", [&] {
        SetDefaults();
        if (!vbInstance || !vbInstance->ActiveVBProject()) return;
        constexpr std::string_view store = settings::kPropertyBuilderOptions;
        auto set = builders::DefaultsSet::OfProject(store, vbInstance->ActiveVBProject()->Name());
        bool own = true;
        // The stored scope doubles as the test for whether a set exists. A project without it
        // falls back to Any Project, and without that one the values of SetDefaults stay.
        if (!set.Read("PrBDS58")) {
            own = false;
            set = builders::DefaultsSet::AnyProject(store);
            if (!set.Read("PrBDS58")) return;
        }
        cboScope.SetListIndex(vb::CLng(*set.Read("PrBDS58")));
        cboTypes.SetText(set.Read("PrBDT59").value_or(""));
        // Only a project's own set adjusts the method ticks to its type; the Any Project set
        // leaves them alone.
        if (own) cboTypes_Click();
        loadClasses_ = vb::CBool(set.Read("PrBLC60").value_or("1"));
        useErrorHandling_ = vb::CBool(set.Read("PrBUEH57").value_or("0"));
    });
}

// ---- Apply, OK, Cancel and the options ---------------------------------------------------------------

void frmPropertyBuilder::Refuse(const std::string& message, forms::Control& focus) {
    forms::Refuse(message, forms::vbOKOnly + forms::vbExclamation);
    vb::Quietly([&] { focus.SetFocus(); });
    applyFailed_ = true;
}

void frmPropertyBuilder::cmdApply_Click() {
    vb::Reported(kForm, "cmdApply_Click", [&] {
        // Counts as failed until the code is written, so every early return below, and an error
        // too, keeps OK from closing the dialog.
        applyFailed_ = true;
        SaveWindowPosition();
        auto component = vbInstance ? vbInstance->SelectedVBComponent() : nullptr;
        if (!component || !component->CodeModule()) {
            forms::Refuse("Select a component in the Project window!", forms::vbOKOnly + forms::vbExclamation);
            return;
        }
        vbide::CodeModule& module = *component->CodeModule();
        const std::string typed = txtName.Text();
        const std::string name = modVBIDEFunctions::PropertyName(typed);
        // The name as it is written counts; a Sub or Function of that name would not compile beside it.
        if (!name.empty() &&
            (modVBIDEFunctions::PropertyExists(name, module) || modVBIDEFunctions::ProcedureExists(name, module)))
            return Refuse("Property name already used!", txtName);
        if (vb::Trim(typed).empty()) return Refuse("You must specify a name!", txtName);
        // Both forms are checked, because the typed text goes to CreatePropertyCode while the
        // derived name is the one looked up in the module.
        if (modGeneral::InvalidName(typed) || modGeneral::InvalidName(name) || !vb::IsIdentifier(name))
            return Refuse("Invalid Name!", txtName);
        if (vb::Trim(cboTypes.Text()).empty()) return Refuse("You need to specify the properties type!", cboTypes);
        if (builders::InvalidTypeName(cboTypes.Text())) return Refuse("Invalid Type!", cboTypes);
        const bool let = chkLet.Value() == forms::vbChecked;
        const bool get = chkGet.Value() == forms::vbChecked;
        const bool set = chkSet.Value() == forms::vbChecked;
        if (!let && !get && !set) return Refuse("You must specify the properties methods.", chkLet);
        // A property that was not written keeps the fields for another try.
        if (!modVBIDEFunctions::CreatePropertyCode(module, typed, txtDesc.Text(), true, let, get, set, cboTypes.Text(),
                                                   cboScope.Text() == "Public", useErrorHandling_))
            return;
        vb::Quietly([&] { txtName.SetFocus(); });
        txtName.SetText("");
        applyFailed_ = false;
        // With Apply disabled, the cmdCancel_Click that OK calls next closes without asking about
        // changes.
        cmdApply.SetEnabled(false);
    });
}

void frmPropertyBuilder::cmdOK_Click() {
    vb::Reported(kForm, "cmdOK_Click", [&] {
        SaveWindowPosition();
        // Checked here as well, so that OK reports a missing name before cmdApply_Click looks for
        // a component.
        if (vb::Trim(txtName.Text()).empty()) {
            forms::Refuse("You must specify a name!", forms::vbOKOnly + forms::vbExclamation);
            vb::Quietly([&] { txtName.SetFocus(); });
            return;
        }
        cmdApply_Click();
        if (applyFailed_) return;
        cmdCancel_Click();
    });
}

void frmPropertyBuilder::cmdCancel_Click() {
    vb::Reported(kForm, "cmdCancel_Click", [&] {
        // Starts as true, so the question is still asked if the option cannot be read.
        bool ask = true;
        vb::Quietly([&] { ask = settings::OptionFlag(settings::option::kConfirmCancel); });
        if (ask && cmdApply.Enabled() &&
            forms::MsgBox("You have made changes, are you sure?", forms::vbYesNo + forms::vbExclamation) != forms::vbYes)
            return;
        Unload();
    });
}

void frmPropertyBuilder::mnuFilePropertyBuilder_Click() {
    vb::Reported(kForm, "mnuFilePropertyBuilder_Click", [&] {
        auto options = std::make_unique<frmPropertyBuilderOptions>();
        options->vbInstance = vbInstance;
        options->LoadForm(vbInstance->ActiveVBProject()->Name());
        // Modal, so the lines below run only after the options dialog has closed and its changes
        // are stored.
        options->Show(forms::vbModal, this);
        options->Release();
        // Back from the options: the (possibly new) defaults apply.
        vb::Quietly([&] { ApplyDefaults(); });
    });
}
