/*
 * Edits the default field values that a new procedure starts with, kept as one set of named texts
 * per project. Choosing a project resets the controls and reads its set into them; Apply collects
 * the controls into a list of name and text pairs and replaces the set with it. Edits reach the
 * store through Apply, whose enabled state doubles as the mark of unsaved changes that Cancel
 * looks at. LoadForm needs vbInstance to be set, because it is dereferenced to list the projects.
 * Reading and writing have to agree on key names, list order and the meaning of an absent value.
 */
#include "builders/frmProcedureBuilderOptions.h"

#include "codereaders/modVBIDEFunctions.h"
#include "platform/forms/User.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/VBE.h"
#include "settings/OptionNames.h"
#include "settings/Options.h"
#include "settings/SettingsTree.h"
#include "shared/modGeneral.h"
#include "builders/BuilderOptions.h"

namespace {

constexpr std::string_view kForm = "frmProcedureBuilderOptions";
constexpr std::string_view kStore = settings::kProcedureBuilderOptions;

// Store keys of the three parameter rows, indexed by row number minus one, so the name of row 2 is
// under "ceT2". ReadSet and Update_Registry both go through these arrays; changing a string would
// leave values already stored under the old key unread.
const char* const kNames[] = {"ee1", "ceT2", "eufee3"};
const char* const kPassings[] = {"otee1", "ttceT2", "tteufee3"};
const char* const kTypes[] = {"PBDP143", "PBDP244", "PBDP345"};
const char* const kOptionals[] = {"oee1", "oceT2", "oeufee3"};

// Turns the state of a check box into the text that is stored, such as "1" for a ticked box;
// ReadSet turns it back with CLng.
std::string CheckText(const forms::CheckBox& box) { return vb::CStr(static_cast<long>(box.Value())); }

}  // namespace

frmProcedureBuilderOptions::frmProcedureBuilderOptions() : Form(std::string(kForm)) {
    DesignControls();
    WireEvents();
}

// Gives the loops one way to reach the four controls of a parameter row. Rows count from 1, and
// every number other than 1 or 2 yields row 3, so callers must stay within 1 to 3.
frmProcedureBuilderOptions::Row frmProcedureBuilderOptions::RowOf(int row) {
    switch (row) {
    case 1: return {txtName1, cboParameterType1, cboDefaultPara1, chkOptional1};
    case 2: return {txtName2, cboParameterType2, cboDefaultPara2, chkOptional2};
    default: return {txtName3, cboParameterType3, cboDefaultPara3, chkOptional3};
    }
}

void frmProcedureBuilderOptions::DesignControls() {
    Design([&] {
        SetCaption("Procedure Builder Options");
        SetBorderStyle(forms::vbSizable);
        SetMaxButton(false);
        // Lets the form see keys before the focused control does, which Form_KeyDown needs to open
        // the help from any field.
        SetKeyPreview(true);
        SetClientSize(8340, 5175);
        auto label = [](forms::Label& l, const char* caption, long left, long top, long width) {
            l.SetAutoSize(true);
            l.SetCaption(caption);
            l.Move(left, top, width, 195);
        };
        // With dropDownList false the box keeps its editable style, so a type that is not in the
        // list can be typed; the KeyPress handlers then filter the characters.
        auto list = [](forms::ComboBox& box, long left, long top, long width, bool dropDownList) {
            if (dropDownList) box.SetStyle(forms::vbComboDropdownList);
            box.Move(left, top, width, 315);
        };
        fraOptions.SetCaption("&Options");
        fraOptions.Move(45, 30, 8265, 4710);
        fraProjects.SetCaption("Pro&jects");
        fraProjects.Move(75, 240, 8115, 1020);
        label(lblProject, "&Project:", 75, 315, 540);
        list(cboProject, 75, 585, 2790, true);
        cmdClear.SetCaption("&Clear");
        cmdClear.Move(3060, 585, 1020, 345);
        label(lblSetProjectAs, "&Set Proj. As:", 4215, 300, 870);
        list(cboOtherProjects, 4200, 585, 2790, true);
        cboOtherProjects.SetEnabled(false);
        cmdProjectSetup.SetCaption("Set&up");
        cmdProjectSetup.Move(7035, 585, 1020, 345);
        cmdProjectSetup.SetEnabled(false);
        fraDefaults.SetCaption("De&faults");
        fraDefaults.Move(75, 1320, 8115, 3330);
        label(lblScope, "Scop&e:", 75, 330, 510);
        list(cboScope, 75, 585, 3765, true);
        // The position in the list is what gets stored: Private is 0 and Public is 1. Reordering
        // or inserting entries would change the meaning of sets already saved; the same holds for
        // the Sub/Function and ByVal/ByRef lists.
        cboScope.AddItem("Private");
        cboScope.AddItem("Public");
        label(lblType, "Procedure T&ype:", 4275, 345, 1185);
        list(cboType, 4275, 585, 3765, true);
        cboType.AddItem("Sub");
        cboType.AddItem("Function");
        label(lblReturns, "Function &Return Type:", 75, 990, 1590);
        list(cboReturns, 75, 1230, 3765, false);
        label(lblErrHandler, "Error &Handler:", 4275, 960, 975);
        list(cboErrorHandler, 4275, 1215, 3765, true);
        fraParameters.SetCaption("Para&meters");
        fraParameters.Move(75, 1590, 7965, 1395);
        // Each caption marks a different letter (i, t, l), so that every row's box has its own
        // access key.
        const char* optionals[] = {"Opt&ional", "Op&tional", "Optiona&l"};
        const long tops[] = {300, 645, 990};
        const long checkTops[] = {375, 720, 1050};
        for (int r = 1; r <= 3; ++r) {
            Row row = RowOf(r);
            row.name.Move(75, tops[r - 1], 2610, 315);
            row.name.SetMaxLength(255);
            list(row.passing, 2835, tops[r - 1], 1200, true);
            row.passing.AddItem("ByVal");
            row.passing.AddItem("ByRef");
            list(row.type, 4095, tops[r - 1], 2610, false);
            row.optional.SetCaption(optionals[r - 1]);
            row.optional.Move(6750, checkTops[r - 1], 900, 195);
            // Rows 2 and 3 start disabled because the row above has no name yet; RowNameChanged
            // opens them.
            if (r > 1) {
                row.name.SetEnabled(false);
                row.passing.SetEnabled(false);
                row.type.SetEnabled(false);
                row.optional.SetEnabled(false);
            }
        }
        chkClasses.SetCaption("I&nclude Custom Classes of Project(s)");
        chkClasses.SetToolTipText("Will add the classes of the project group to the dropdowns");
        chkClasses.Move(75, 3060, 3045, 210);
        chkMoveCursor.SetCaption("Mo&ve Cursor to Procedure");
        chkMoveCursor.SetToolTipText("Moves the cursor to the just created procedure");
        chkMoveCursor.Move(3285, 3060, 2490, 210);
        builders::DesignOkCancelApply(cmdOK, cmdCancel, cmdApply, 4575, 4800, 1215);
    });
}

void frmProcedureBuilderOptions::EnableApply() {
    vb::Quietly([&] { cmdApply.SetEnabled(true); });
}

void frmProcedureBuilderOptions::WireEvents() {
    cboProject.Click = [this] { vb::Reported(kForm, "cboProject_Click", [&] { LoadSettingsForCurrentProject(); }); };
    cboType.Click = [this] {
        vb::Reported(kForm, "cboType_Click", [&] {
            // A Sub has no return type, so the box is emptied as well as disabled, and no old type
            // shows when Function is chosen again.
            if (cboType.Text() == "Sub") {
                cboReturns.SetEnabled(false);
                cboReturns.SetText("");
            } else {
                cboReturns.SetEnabled(true);
            }
            cmdApply.SetEnabled(true);
        });
    };
    // The list type is spelled out because combo boxes and check boxes have different pointer
    // types and need their common base.
    for (forms::Control* c : std::initializer_list<forms::Control*>{&cboScope, &cboErrorHandler, &cboReturns,
                                                                     &cboDefaultPara1, &cboDefaultPara2, &cboDefaultPara3,
                                                                     &chkClasses, &chkMoveCursor})
        c->Click = [this] { EnableApply(); };
    for (int r = 1; r <= 3; ++r) {
        Row row = RowOf(r);
        // The handler keeps the row number by value and fetches the row again, since the local row
        // ends with this pass of the loop.
        row.passing.Click = [this, r] {
            vb::Reported(kForm, "cboParameterType" + vb::CStr(static_cast<long>(r)) + "_Click", [&] {
                Row x = RowOf(r);
                x.type.SetEnabled(!x.passing.Text().empty());
                cmdApply.SetEnabled(true);
            });
        };
        row.type.KeyPress = [](int& key) { key = modGeneral::TypeNameChars_Only(key); };
        row.name.GotFocus = [this, r] { modGeneral::SelectTextOnFocus(*this, RowOf(r).name); };
        row.name.Change = [this, r] { RowNameChanged(r); };
    }
    cboReturns.KeyPress = [](int& key) { key = modGeneral::TypeNameChars_Only(key); };
    builders::WireDefaultsButtons(*this);
}

// Opens or closes the row below according to whether this row has a name, so parameters are filled
// from the top. Names are trimmed first: "x" in row 1 enables row 2, while blanks alone disable
// it.
void frmProcedureBuilderOptions::RowNameChanged(int row) {
    // Row 3 has no successor. Without this return RowOf(4) would hand back row 3 itself, and
    // emptying its name would disable the very box being typed in.
    if (row == 3) return EnableApply();
    vb::Reported(kForm, "txtName" + vb::CStr(static_cast<long>(row)) + "_Change", [&] {
        const bool on = !vb::Trim(RowOf(row).name.Text()).empty();
        Row next = RowOf(row + 1);
        next.name.SetEnabled(on);
        next.passing.SetEnabled(on);
        next.type.SetEnabled(on);
        next.optional.SetEnabled(on);
    });
}

// ---- loading ------------------------------------------------------------------------------------------

void frmProcedureBuilderOptions::Form_Load() {
    vb::Reported(kForm, "Form_Load", [&] {
        vb::Reported(kForm, "AddErrorHandlers", [&] {
            cboErrorHandler.Clear();
            // The empty entry must stay first, since index 0 is the default. This choice is stored
            // by its text, not its position, so the wording of the entries is part of the stored
            // format.
            for (const char* kind : {"", "Show", "Raise", "Next", "Blank"}) cboErrorHandler.AddItem(kind);
        });
        modGeneral::Generate_DataTypes_For_Combo(cboReturns, &cboDefaultPara1, &cboDefaultPara2, &cboDefaultPara3);
        modGeneral::LoadFormPosition(*this, kPositionId);
    });
}

void frmProcedureBuilderOptions::LoadForm(const std::string& projectName) {
    vb::Reported(kForm, "LoadForm", [&] {
        builders::ChooseProject(cboProject, *vbInstance, projectName);
        GetOtherProjects();
        // Brings the rows in line with the names now shown. The pass for row 3 merely enables
        // Apply, which Form_Activate disables again.
        for (int r = 1; r <= 3; ++r) RowNameChanged(r);
    });
}

std::optional<builders::DefaultsSet> frmProcedureBuilderOptions::Selected() const {
    return builders::SelectedSet(kStore, cboProject);
}

// Apply is disabled again at the end because filling the controls can run their handlers, which
// enable it. The redraw lock around the work hides that flicker.
void frmProcedureBuilderOptions::LoadSettingsForCurrentProject() {
    cmdApply.SetEnabled(false);
    modGeneral::LockRedraw(cmdApply, true);
    vb::Reported(kForm, "LoadSettingsForCurrentProject", [&] {
        // The reset has to come first: ReadSet leaves some controls alone when a value is absent,
        // for example a row's type when its passing mode was not stored, and they would otherwise
        // show the previous project's value.
        SetDefaults();
        if (auto set = Selected()) ReadSet(*set, true);
        GetOtherProjects();
    });
    cmdApply.SetEnabled(false);
    modGeneral::LockRedraw(cmdApply, false);
}

// Fills the controls from a stored set. With wholeSet false, as when copying from another project,
// the parameter names, the optional boxes and the cursor choice are left as they are, and no
// classes are loaded.
void frmProcedureBuilderOptions::ReadSet(const builders::DefaultsSet& set, bool wholeSet) {
    auto number = [&](std::string_view name, long missing) {
        auto v = set.Read(name);
        return v ? static_cast<long>(vb::CLng(*v)) : missing;
    };
    cboScope.SetListIndex(number("PBDS37", 0));
    cboType.SetListIndex(number("PBDT38", 0));
    cboReturns.SetText(set.Read("PBDR39").value_or(""));
    if (auto kind = set.Read("PBDE40")) {
        // Selects entries one after the other until the text matches, so a stored text that is not
        // in the list ends with the last entry selected.
        for (long i = 0; i < cboErrorHandler.ListCount(); ++i) {
            cboErrorHandler.SetListIndex(i);
            if (cboErrorHandler.List(i) == *kind) break;
        }
    } else {
        cboErrorHandler.SetListIndex(0);
    }
    for (int r = 1; r <= 3; ++r) {
        Row row = RowOf(r);
        if (auto passing = set.Read(kPassings[r - 1])) {
            row.passing.SetListIndex(vb::CLng(*passing));
            // A type that was not stored stays empty, so what is shown is stored again unchanged.
            row.type.SetText(set.Read(kTypes[r - 1]).value_or(""));
        } else {
            row.passing.SetListIndex(0);
        }
    }
    if (wholeSet) {
        for (int r = 1; r <= 3; ++r) RowOf(r).name.SetText(set.Read(kNames[r - 1]).value_or(""));
        for (int r = 1; r <= 3; ++r) RowOf(r).optional.SetValue(static_cast<int>(number(kOptionals[r - 1], 0)));
    }
    chkClasses.SetValue(static_cast<int>(number("PBLC42", 1)));
    // The flag stops a second project from appending the classes to the same four lists again.
    if (wholeSet && chkClasses.Value() == forms::vbChecked && !classesLoaded_) {
        auto adder = [](forms::ComboBox& box) { return [&box](const std::string& item) { box.AddItem(item); }; };
        modVBIDEFunctions::LoadTheClasses(*vbInstance, adder(cboReturns), adder(cboDefaultPara1),
                                          adder(cboDefaultPara2), adder(cboDefaultPara3));
        classesLoaded_ = true;
    }
    if (wholeSet) chkMoveCursor.SetValue(static_cast<int>(number("serg354sdfgsdgsr", 1)));
}

// Puts the fields back to their starting values, but leaves the parameter names untouched.
void frmProcedureBuilderOptions::SetDefaults() {
    vb::Reported(kForm, "SetDefaults", [&] {
        cboScope.SetListIndex(0);
        cboType.SetListIndex(0);
        cboErrorHandler.SetListIndex(0);
        for (int r = 1; r <= 3; ++r) RowOf(r).passing.SetListIndex(0);
        // These follow the loop above because selecting a passing mode can run the Click handler
        // that enables the type box.
        cboDefaultPara2.SetEnabled(false);
        cboDefaultPara3.SetEnabled(false);
        chkClasses.SetValue(forms::vbChecked);
        chkMoveCursor.SetValue(forms::vbChecked);
        for (int r = 1; r <= 3; ++r) RowOf(r).type.SetText("");
        for (int r = 1; r <= 3; ++r) RowOf(r).optional.SetValue(forms::vbUnchecked);
    });
}

void frmProcedureBuilderOptions::GetOtherProjects() {
    vb::Reported(kForm, "GetOtherProjects",
                 [&] { builders::FillOtherProjects(kStore, Selected(), cboOtherProjects, cmdProjectSetup); });
}

// ---- Apply, OK, Cancel, Clear, Setup -----------------------------------------------------------------

void frmProcedureBuilderOptions::Update_Registry(const builders::DefaultsSet& set) {
    vb::Reported(kForm, "Update_Registry", [&] {
        std::vector<std::pair<std::string, std::string>> values;
        auto add = [&](std::string name, std::string text) { values.emplace_back(std::move(name), std::move(text)); };
        add("PBDS37", vb::CStr(cboScope.ListIndex()));
        add("PBDT38", vb::CStr(cboType.ListIndex()));
        if (cboType.Text() == "Function") add("PBDR39", cboReturns.Text());
        add("PBDE40", cboErrorHandler.Text());
        for (int r = 1; r <= 3; ++r)
            if (!vb::Trim(RowOf(r).name.Text()).empty()) add(kNames[r - 1], RowOf(r).name.Text());
        for (int r = 1; r <= 3; ++r)
            if (!vb::Trim(RowOf(r).passing.Text()).empty()) add(kPassings[r - 1], vb::CStr(RowOf(r).passing.ListIndex()));
        for (int r = 1; r <= 3; ++r)
            if (!vb::Trim(RowOf(r).type.Text()).empty()) add(kTypes[r - 1], RowOf(r).type.Text());
        for (int r = 1; r <= 3; ++r) add(kOptionals[r - 1], CheckText(RowOf(r).optional));
        // This and the cursor choice count as ticked when absent, so an unticked box must be
        // written explicitly to stay unticked after a reload.
        add("PBLC42", CheckText(chkClasses));
        add("serg354sdfgsdgsr", CheckText(chkMoveCursor));
        set.Replace(values);
    });
}

// The result tells cmdOK_Click whether it may close the form. It is false when no project is
// chosen, and the last argument makes it false when the block fails.
bool frmProcedureBuilderOptions::cmdApply_Click() {
    return vb::Reported(kForm, "cmdApply_Click", [&] {
        // Without a project chosen there is no key to write (and none to delete).
        auto set = builders::SelectedOrRefuse(kStore, cboProject);
        if (!set) return false;
        Update_Registry(*set);
        // A minimized or maximized window is skipped, so its placement does not replace the normal
        // one.
        if (WindowState() == forms::vbNormal) modGeneral::SaveFormPosition(*this, kPositionId);
        if (OnApplied) OnApplied();
        // Must precede the return to cmdOK_Click, which goes on to cmdCancel_Click; with Apply
        // disabled, that does not ask about changes.
        cmdApply.SetEnabled(false);
        return true;
    }, false);
}

void frmProcedureBuilderOptions::cmdOK_Click() {
    vb::Quietly([&] {
        if (cmdApply_Click()) cmdCancel_Click();
    });
}

void frmProcedureBuilderOptions::cmdCancel_Click() {
    vb::Quietly([&] {
        // Starts as true so that the question is still asked if the option cannot be read.
        bool ask = true;
        vb::Quietly([&] { ask = settings::OptionFlag(settings::option::kConfirmCancel); });
        if (ask && cmdApply.Enabled() &&
            forms::MsgBox("You have made changes, are you sure?", forms::vbYesNo + forms::vbExclamation) != forms::vbYes)
            return;
        Hide();
    });
}

void frmProcedureBuilderOptions::cmdClear_Click() {
    vb::Reported(kForm, "cmdClear_Click", [&] {
        if (!builders::ClearSelected(kStore, cboProject,
                                     "This will clear all defaults for the selected project, are you sure?"))
            return;
        SetDefaults();
        GetOtherProjects();
    });
}

// The callback fills the fields from the other project's set and writes nothing itself; the result
// is stored for the selected project by Apply.
void frmProcedureBuilderOptions::cmdProjectSetup_Click() {
    vb::Reported(kForm, "cmdProjectSetup_Click", [&] {
        builders::CopyOtherProject(kStore, cboProject, cboOtherProjects, [&](const builders::DefaultsSet& source) {
            SetDefaults();
            ReadSet(source, false);
        });
    });
}

// ---- form events ------------------------------------------------------------------------------------

void frmProcedureBuilderOptions::Form_Activate() {
    vb::Quietly([&] { cmdApply.SetEnabled(false); });
    // Takes the text selection off the editable boxes. Each one has its own Quietly, so a failure
    // in one does not skip the rest.
    for (forms::ComboBox* box : {&cboReturns, &cboDefaultPara1, &cboDefaultPara2, &cboDefaultPara3})
        vb::Quietly([&] { box->SetSelLength(0); });
    vb::Quietly([&] { cboScope.SetFocus(); });
}

void frmProcedureBuilderOptions::Form_KeyDown(int& keyCode, int) {
    // Key code 112 is F1.
    if (keyCode != 112) return;
    vb::Quietly([&] { modGeneral::ShowHelpTopic(hWnd(), "Help_ProcedureBuilderOptions.html"); });
}

// Lays the controls out from the outside in, each width derived from one set just before, so the
// order of steps matters. At width 8460, fraOptions becomes 8265, fraProjects and fraDefaults
// 8115, fraParameters 7965, and each of the two columns (8115 - 315) / 2 = 3900. Every step runs
// on its own, so a failing one does not stop the others.
void frmProcedureBuilderOptions::Form_Resize() {
    // Halves go to the even neighbour: 3900.5 becomes 3900 and 3901.5 becomes 3902.
    const auto rounded = [](double v) { return static_cast<long>(vb::RoundHalfEven(v)); };
    vb::ResumeNext step;
    step([&] { SetAutoRedraw(false); });
    step([&] { KeepMinimumSize(8460); });
    step([&] {
        if (Height() != 5580) SetHeight(5580);
    });
    // Read after the steps above, which may have changed the size of the window.
    const long w = Width();
    step([&] { cmdApply.SetLeft(w - 1365); });
    step([&] { cmdCancel.SetLeft(w - 2625); });
    step([&] { cmdOK.SetLeft(w - 3885); });
    step([&] { fraOptions.SetWidth(w - 195); });
    step([&] { fraProjects.SetWidth(fraOptions.Width() - 150); });
    step([&] { fraDefaults.SetWidth(fraProjects.Width()); });
    step([&] { fraParameters.SetWidth(fraDefaults.Width() - 150); });
    long h = 0;
    step([&] { h = rounded((fraDefaults.Width() - 315) / 2.0); });
    step([&] { cboScope.SetWidth(h); });
    step([&] { cboType.SetWidth(h); });
    step([&] { cboReturns.SetWidth(h); });
    step([&] {
        // The box being edited keeps its selection; the others lose any that resizing left behind.
        if (ActiveControl() != &cboReturns) cboReturns.SetSelLength(0);
    });
    step([&] { cboErrorHandler.SetWidth(h); });
    step([&] { cboProject.SetWidth(h - (cmdClear.Width() + 60)); });
    step([&] { cmdClear.SetLeft(cboProject.Left() + cboProject.Width() + 60); });
    long c = 0;
    step([&] { c = rounded(cboScope.Left() + cboScope.Width() + 145); });
    for (forms::Control* x : std::initializer_list<forms::Control*>{&cboType, &lblType, &cboErrorHandler, &cboOtherProjects})
        step([&] { x->SetLeft(c); });
    step([&] { lblErrHandler.SetLeft(cboErrorHandler.Left()); });
    step([&] { cboOtherProjects.SetWidth(cboProject.Width()); });
    step([&] { lblSetProjectAs.SetLeft(cboOtherProjects.Left()); });
    step([&] { cmdProjectSetup.SetLeft(cboOtherProjects.Left() + cboOtherProjects.Width() + 60); });
    long s = 0;
    // The width left for the name and type boxes, split 45 to 55. With fraParameters at 7965, s is
    // 5355, the name gets 2410 and the type 2945.
    step([&] { s = rounded(fraParameters.Width() - 2610); });
    for (int r = 1; r <= 3; ++r) {
        Row row = RowOf(r);
        step([&] { row.name.SetWidth(rounded(s * 0.45)); });
        // Positions are taken from row 1, which the first pass has already sized, so the columns
        // of all three rows line up.
        step([&] { row.passing.SetLeft(rounded(txtName1.Left() + txtName1.Width() + 45)); });
        step([&] { row.type.SetLeft(rounded(cboParameterType1.Left() + cboParameterType1.Width() + 45)); });
        step([&] { row.type.SetWidth(rounded(s * 0.55)); });
        step([&] {
            if (ActiveControl() != &row.type) row.type.SetSelLength(0);
        });
        step([&] { row.optional.SetLeft(rounded(cboDefaultPara1.Left() + cboDefaultPara1.Width() + 60)); });
    }
    step([&] { SetAutoRedraw(true); });
}
