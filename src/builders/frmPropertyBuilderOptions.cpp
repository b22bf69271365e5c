/*
 * Moves four property defaults between the dialog's controls and the stored set of the project
 * chosen in cboProject. Choosing a project lays its stored values over the built-in defaults, and
 * Apply writes the controls back under the same keys that ReadSet reads. Edits enable Apply, while
 * loading a set disables it again as the last step. vbInstance must be set before LoadForm, which
 * dereferences it to choose the project and list the classes.
 */
#include "builders/frmPropertyBuilderOptions.h"

#include "builders/BuilderOptions.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/forms/User.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/VBE.h"
#include "settings/SettingsTree.h"
#include "shared/modGeneral.h"

namespace {

constexpr std::string_view kForm = "frmPropertyBuilderOptions";
constexpr std::string_view kStore = settings::kPropertyBuilderOptions;

// The state is stored as a number in text form, which ReadSet turns back with CLng.
std::string CheckText(const forms::CheckBox& box) { return vb::CStr(static_cast<long>(box.Value())); }

}  // namespace

frmPropertyBuilderOptions::frmPropertyBuilderOptions() : Form(std::string(kForm)) {
    DesignControls();
    WireEvents();
}

void frmPropertyBuilderOptions::DesignControls() {
    Design([&] {
        SetCaption("Property Builder Options");
        SetBorderStyle(forms::vbSizable);
        SetMaxButton(false);
        SetKeyPreview(true);
        SetClientSize(8415, 3225);
        auto label = [](forms::Label& l, const char* caption, long left, long top) {
            l.SetAutoSize(true);
            l.SetCaption(caption);
            l.Move(left, top);
        };
        fraProperties.SetCaption("Property &Builder Options");
        fraProperties.Move(45, 60, 8340, 2745);
        fraProjects.SetCaption("P&rojects");
        fraProjects.Move(105, 240, 8160, 1050);
        label(lblProject, "&Project:", 105, 315);
        cboProject.SetStyle(forms::vbComboDropdownList);
        cboProject.Move(105, 585, 2830, 315);
        cmdClear.SetCaption("&Clear");
        cmdClear.Move(3000, 585, 1020, 345);
        label(lblSetProjectAs, "Se&t Proj. As:", 4170, 300);
        cboOtherProjects.SetStyle(forms::vbComboDropdownList);
        cboOtherProjects.Move(4155, 585, 2830, 315);
        cboOtherProjects.SetEnabled(false);
        cmdProjectSetup.SetCaption("Set&up");
        cmdProjectSetup.Move(7050, 585, 1020, 345);
        cmdProjectSetup.SetEnabled(false);
        fraOptions.SetCaption("&Options");
        fraOptions.Move(105, 1320, 8160, 1335);
        label(lblScope, "&Scope:", 105, 315);
        cboScope.SetStyle(forms::vbComboDropdownList);
        cboScope.Move(105, 555, 3200, 315);
        // The list index is what gets stored, so this order is part of the stored format: 0 is
        // Private, 1 is Public. Reordering the items would change the meaning of sets already
        // written.
        cboScope.AddItem("Private");
        cboScope.AddItem("Public");
        label(lblReturns, "Retur&ns:", 4215, 300);
        cboReturns.Move(4215, 555, 3200, 315);
        chkUseErrorHandling.SetCaption("Use &Error Handling");
        chkUseErrorHandling.SetToolTipText("Add an Err.Raise to each procedure");
        chkUseErrorHandling.Move(105, 1050, 1680, 195);
        chkClasses.SetCaption("Include Custom C&lasses of Project(s)");
        chkClasses.SetToolTipText("Will add the classes of the project group to the dropdown");
        chkClasses.Move(4215, 1050, 3645, 195);
        builders::DesignOkCancelApply(cmdOK, cmdCancel, cmdApply, 4770, 2865, 1095);
    });
}

void frmPropertyBuilderOptions::EnableApply() {
    vb::Quietly([&] { cmdApply.SetEnabled(true); });
}

void frmPropertyBuilderOptions::WireEvents() {
    // A newly chosen project replaces what the dialog shows; loading_ holds this back while
    // Form_Load fills the type list.
    cboProject.Click = [this] {
        if (!loading_) vb::Reported(kForm, "cboProject_Click", [&] { LoadSettingsForCurrentProject(); });
    };
    for (forms::Control* c : std::initializer_list<forms::Control*>{&cboScope, &cboReturns, &chkClasses, &chkUseErrorHandling})
        c->Click = [this] { EnableApply(); };
    cboReturns.Change = [this] { EnableApply(); };
    // The key is passed by reference, so the filter's result replaces the typed character.
    cboReturns.KeyPress = [](int& key) { key = modGeneral::TypeNameChars_Only(key); };
    builders::WireDefaultsButtons(*this);
}

void frmPropertyBuilderOptions::Form_Load() {
    vb::Reported(kForm, "Form_Load", [&] {
        loading_ = true;
        // The type list is built anew here, so the project classes have to be appended to it again
        // by GetOtherProjects.
        classesLoaded_ = false;
        modGeneral::Generate_DataTypes_For_Combo(cboReturns);
        loading_ = false;
        LoadSettingsForCurrentProject();
        modGeneral::LoadFormPosition(*this, kPositionId);
        cmdApply.SetEnabled(false);
    });
}

void frmPropertyBuilderOptions::LoadForm(const std::string& projectName) {
    vb::Reported(kForm, "LoadForm", [&] {
        builders::ChooseProject(cboProject, *vbInstance, projectName);
        // Called directly so that the classes and the other projects are listed even if no reload
        // has done it.
        GetOtherProjects();
        cmdApply.SetEnabled(false);
    });
}

std::optional<builders::DefaultsSet> frmPropertyBuilderOptions::Selected() const {
    return builders::SelectedSet(kStore, cboProject);
}

// Each control is set in its own Quietly, so one that fails does not keep the others from their
// default.
void frmPropertyBuilderOptions::SetDefaults() {
    vb::Quietly([&] { cboScope.SetListIndex(0); });
    vb::Quietly([&] { cboReturns.SetText("String"); });
    vb::Quietly([&] { chkClasses.SetValue(forms::vbChecked); });
    vb::Quietly([&] { chkUseErrorHandling.SetValue(forms::vbUnchecked); });
}

// Fills the controls from a set, with a fallback for each missing value: scope index 0, an empty
// type (replacing the "String" of SetDefaults), and missingFlag for both check boxes. Loading a
// project passes checked, Setup passes unchecked. A stored scope of "1" selects Public.
void frmPropertyBuilderOptions::ReadSet(const builders::DefaultsSet& set, int missingFlag) {
    auto v = set.Read("PrBDS58");
    cboScope.SetListIndex(v ? vb::CLng(*v) : 0);
    cboReturns.SetText(set.Read("PrBDT59").value_or(""));
    auto classes = set.Read("PrBLC60");
    chkClasses.SetValue(classes ? vb::CLng(*classes) : missingFlag);
    auto handling = set.Read("PrBUEH57");
    chkUseErrorHandling.SetValue(handling ? vb::CLng(*handling) : missingFlag);
}

void frmPropertyBuilderOptions::LoadSettingsForCurrentProject() {
    modGeneral::LockRedraw(cmdApply, true);
    vb::Reported(kForm, "LoadSettingsForCurrentProject", [&] {
        SetDefaults();
        auto set = Selected();
        // Without a selected set the values from SetDefaults stay on screen.
        if (!set) return;
        ReadSet(*set, forms::vbChecked);
        GetOtherProjects();
        cmdApply.SetEnabled(false);
    });
    // Stands outside the reported block so that redrawing resumes after the early return as well
    // as after a reported error.
    modGeneral::LockRedraw(cmdApply, false);
}

void frmPropertyBuilderOptions::GetOtherProjects() {
    vb::Reported(kForm, "GetOtherProjects", [&] {
        // Classes are appended, not replaced, so without this flag every change of project would
        // list them again. It is set only after the load succeeds, which lets a later call try
        // again.
        if (!classesLoaded_) {
            modVBIDEFunctions::LoadTheClasses(*vbInstance, [&](const std::string& item) { cboReturns.AddItem(item); });
            classesLoaded_ = true;
        }
        builders::FillOtherProjects(kStore, Selected(), cboOtherProjects, cmdProjectSetup);
    });
}

// Returns true only once the set has been written. A refused selection or a reported error gives
// false, which cmdOK_Click uses to keep the dialog open.
bool frmPropertyBuilderOptions::cmdApply_Click() {
    return vb::Reported(kForm, "cmdApply_Click", [&] {
        auto set = builders::SelectedOrRefuse(kStore, cboProject);
        if (!set) return false;
        // Saved only in the normal state, so the bounds of a minimized window never replace the
        // usable ones.
        if (WindowState() == forms::vbNormal) modGeneral::SaveFormPosition(*this, kPositionId);
        cmdApply.SetEnabled(false);
        // These keys must match those in ReadSet. With Public and Long chosen, the first two
        // values are "1" and "Long".
        set->Replace({{"PrBDS58", vb::CStr(cboScope.ListIndex())},
                      {"PrBDT59", cboReturns.Text()},
                      {"PrBLC60", CheckText(chkClasses)},
                      {"PrBUEH57", CheckText(chkUseErrorHandling)}});
        return true;
    }, false);
}

void frmPropertyBuilderOptions::cmdOK_Click() {
    vb::Quietly([&] {
        if (cmdApply_Click()) cmdCancel_Click();
    });
}

void frmPropertyBuilderOptions::cmdCancel_Click() {
    vb::Quietly([&] { Hide(); });
}

void frmPropertyBuilderOptions::cmdClear_Click() {
    vb::Reported(kForm, "cmdClear_Click", [&] {
        // A false result leaves both the store and the dialog as they are.
        if (!builders::ClearSelected(kStore, cboProject, "This will clear all options for the selected project, are you sure?"))
            return;
        modGeneral::LockRedraw(cmdApply, true);
        // The defaults are only shown, not stored, so Apply ends up disabled below.
        SetDefaults();
        GetOtherProjects();
        modGeneral::LockRedraw(cmdApply, false);
        cmdApply.SetEnabled(false);
    });
}

void frmPropertyBuilderOptions::cmdProjectSetup_Click() {
    vb::Reported(kForm, "cmdProjectSetup_Click", [&] {
        builders::CopyOtherProject(kStore, cboProject, cboOtherProjects, [&](const builders::DefaultsSet& source) {
            // The defaults go in first and the source's values over them; the selected project's
            // own set is untouched until Apply.
            SetDefaults();
            ReadSet(source, forms::vbUnchecked);
            cmdApply.SetEnabled(true);
        });
    });
}

void frmPropertyBuilderOptions::Form_KeyDown(int& keyCode, int) {
    // 112 is the key code of F1. The form sees it before the focused control because
    // DesignControls turns key preview on.
    if (keyCode != 112) return;
    vb::Quietly([&] { modGeneral::ShowHelpTopic(hWnd(), "PropertyBuilderOptions.html"); });
}

// Stretches the layout to the window's width and holds the height fixed. Every step runs on its
// own, so a failing one does not stop the rest. The order matters, because later controls are
// placed from the new edges of earlier ones.
void frmPropertyBuilderOptions::Form_Resize() {
    vb::ResumeNext step;
    step([&] { SetAutoRedraw(false); });
    step([&] { KeepMinimumSize(8535); });
    step([&] {
        // Assigned only when different, so that a resize raised by this assignment does not set
        // the height again.
        if (Height() != 3630) SetHeight(3630);
    });
    // Read after the minimum size is applied, so the layout uses the corrected width.
    const long w = Width();
    step([&] { cmdApply.SetLeft(w - 1245); });
    step([&] { cmdCancel.SetLeft(w - 2505); });
    step([&] { cmdOK.SetLeft(w - 3765); });
    step([&] { fraProperties.SetWidth(w - 195); });
    step([&] { fraProjects.SetWidth(fraProperties.Width() - 180); });
    step([&] { fraOptions.SetWidth(fraProjects.Width()); });
    // At a width of 8535 this gives (8535 - 2850) / 2 = 2842. Clear then starts at 105 + 2842 + 75
    // = 3022, the second combo box at 3022 + 1020 + 105 = 4147 and Setup at 4147 + 2842 + 75 =
    // 7064.
    step([&] { cboProject.SetWidth((w - 2850) / 2); });
    for (forms::ComboBox* box : {&cboOtherProjects, &cboScope, &cboReturns}) step([&] { box->SetWidth(cboProject.Width()); });
    step([&] { cmdClear.SetLeft(cboProject.Left() + cboProject.Width() + 75); });
    step([&] { cboOtherProjects.SetLeft(cmdClear.Left() + cmdClear.Width() + 105); });
    step([&] { cmdProjectSetup.SetLeft(cboOtherProjects.Left() + cboOtherProjects.Width() + 75); });
    step([&] { lblSetProjectAs.SetLeft(cboOtherProjects.Left()); });
    step([&] { lblReturns.SetLeft(lblSetProjectAs.Left()); });
    step([&] { cboReturns.SetLeft(cboOtherProjects.Left()); });
    step([&] { chkClasses.SetLeft(cboReturns.Left()); });
    step([&] { SetAutoRedraw(true); });
}
