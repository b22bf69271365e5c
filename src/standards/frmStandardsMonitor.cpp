// The Standards Monitor: set-up of the window and the Setup page (the rule rows and the store).
#include "standards/frmStandardsMonitor.h"

#include "codereaders/modVBIDEFunctions.h"
#include "platform/forms/User.h"
#include "platform/os/Timers.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vbide/designer/Designer.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "settings/OptionNames.h"
#include "settings/Options.h"
#include "settings/SettingsTree.h"
#include "settings/frmGeneralOptions.h"
#include "shared/Globals.h"
#include "shared/modGeneral.h"

namespace {

// Serves twice: as the form's name given to the base class, and as the source named by the
// handlers that run under vb::Reported.
constexpr std::string_view kForm = "frmStandardsMonitor";

// The rule rows' columns: the row text is the class, then these sub-items.
constexpr long kPropertyColumn = 1;
// Sub-items count from 1 because the row's own text is the class; a row reading CommandButton,
// Height, 375 keeps Height in sub-item 1 and 375 in sub-item 2.
constexpr long kValueColumn = 2;

// Each missing link (no IDE, no selected component, no designer) raises error 91, so a caller gets
// either a usable designer or an error, not a null pointer.
std::shared_ptr<vbide::VBForm> SelectedDesigner(const std::shared_ptr<vbide::VBE>& vbe) {
    if (!vbe) vb::Raise(91);
    auto component = vbe->SelectedVBComponent();
    if (!component) vb::Raise(91);
    auto designer = component->Designer();
    if (!designer) vb::Raise(91);
    return designer;
}

// Matches the shown text exactly, case included, and gives nullptr when no entry has it. The
// pointer is to an item the combo holds, so it must not be kept across a Clear or a sort, which
// rebuilds the items.
forms::ComboItem* EntryWithText(forms::ImageCombo& combo, std::string_view text) {
    for (auto& item : combo.Items()) {
        if (item->Text == text) return item.get();
    }
    return nullptr;
}

// One step of a procedure whose errors of number 5 are skipped (the focus cannot move while the
// window is hidden); any other error goes on to the procedure's own trap.
template <class F>
void SkippingInvalidCall(F&& step) {
    try {
        step();
    } catch (const vb::Error& e) {
        // Error 91, raised when no class is selected or no designer is found, is not 5, so it
        // leaves the step and ends the whole handler.
        if (e.Number != 5) throw;
    }
}

}  // namespace

frmStandardsMonitor::frmStandardsMonitor() : Form(std::string(kForm)) {
    // The controls are set up before the handlers are attached, so a change made by the design
    // step reaches none of the handlers wired below.
    DesignControls();
    WireEvents();
}

void frmStandardsMonitor::WireEvents() {
    cboProject.Click = [this] { cboProject_Click(); };
    cboControl.Click = [this] { cboControl_Click(); };
    cboProperty.Click = [this] { cboProperty_Click(); };
    txtValue.Change = [this] { txtValue_Change(); };
    txtValue.KeyPress = [this](int& keyAscii) { txtValue_KeyPress(keyAscii); };
    txtValue.GotFocus = [this] { vb::Quietly([&] { modGeneral::SelectTextOnFocus(*this, txtValue); }); };
    lvwSetup.ItemClick = [this](forms::ListItem& item) { lvwSetup_ItemClick(&item); };
    // Cancelling the label edit keeps a rule row from being retyped in place. Rows change through
    // Add and Delete, which also turn on Save as the unsaved-changes flag.
    lvwSetup.BeforeLabelEdit = [](int& cancel) { cancel = 1; };
    lvwReport.BeforeLabelEdit = [](int& cancel) { cancel = 1; };
    lvwReport.DblClick = [this] { lvwReport_DblClick(); };
    cmdAdd.Click = [this] { cmdAdd_Click(); };
    cmdDelete.Click = [this] { cmdDelete_Click(); };
    cmdSave.Click = [this] { cmdSave_Click(); };
    cmdClose.Click = [this] { cmdClose_Click(); };
    cmdClear.Click = [this] { cmdClear_Click(); };
    cmdProjectSetup.Click = [this] { cmdProjectSetup_Click(); };
    cmdReport.Click = [this] { cmdReport_Click(); };
    cmdSetToStandards.Click = [this] { cmdSetToStandards_Click(); };
    tabStandards.TabClick = [this](int) { tabStandards_Click(); };
    mnuFileGeneral.Click = [] { vb::Quietly([] { modGeneral::ShowGeneralOptions(); }); };
    mnuExit.Click = [this] { cmdClose_Click(); };
    mnuHelpContents.Click = [this] { ShowHelp(); };
    mnuAbout.Click = [] { vb::Quietly([] { modGeneral::ShowAbout(); }); };
}

void frmStandardsMonitor::Open(const std::shared_ptr<vbide::VBE>& vbe) {
    vb::Quietly([&] { modGeneral::LoadFormPosition(*this, kPositionId); });
    // Must come before SetUpForm, which reads the open projects, the active project and the
    // selected designer through vbInstance.
    vbInstance = vbe;
    vb::Quietly([&] { SetUpForm(); });
    vb::Quietly([] { forms::Screen().SetMousePointer(forms::vbDefault); });
    vb::Quietly([&] { Show(forms::vbModeless); });
    vb::Quietly([&] { lvwSetup.SetFocus(); });
    // The handler ignores its argument and reads the list's selected row itself, so an empty list,
    // with nothing selected, is harmless here: it returns at once.
    vb::Quietly([&] { lvwSetup_ItemClick(lvwSetup.SelectedItem()); });
    // The launcher's two {TAB} keystrokes.
    vb::Quietly([&] { MoveFocus(true); });
    vb::Quietly([&] { MoveFocus(true); });
}

// ---- set-up ------------------------------------------------------------------------------------------------

void frmStandardsMonitor::SetUpForm() {
    // Set-up runs as separate quiet steps, so an error in one does not stop the later ones. The
    // lists are emptied first because SetUpForm may run again on a window that is already loaded,
    // and the entries would otherwise double.
    vb::Quietly([&] {
        cboFormType.Items().Clear();
        cboControl.Items().Clear();
        cboProperty.Items().Clear();
        lvwSetup.Items().Clear();
        lvwReport.Items().Clear();
    });
    vb::Quietly([&] {
        // The second argument is the entry's key and the third its shown text; for the
        // project-wide entry the two differ ("Current Project" against "All Forms in Project").
        auto& first = cboFormType.Items().Add(-1, "Current Form", "Current Form");
        cboFormType.Items().Add(-1, "Current Project", "All Forms in Project");
        cboFormType.SetSelectedItem(&first);
    });
    vb::Quietly([&] { tabStandards.SetTab(0); });
    vb::Quietly([&] { LoadControlTypes(); });
    vb::Quietly([&] { SetTabOrder(); });
    vb::Quietly([&] {
        cboProject.Clear();
        // projectKeys_ runs parallel to cboProject: entry i of the list has its store key at
        // projectKeys_[i]. Both are cleared together and must be added to together and in the same
        // order, or rules would be loaded and saved under another project's key.
        projectKeys_.clear();
        cboProject.AddItem(std::string(settings::kAnyProject));
        projectKeys_.emplace_back(settings::kAnyProject);
        modGeneral::StringArray names;
        for (const auto& project : *vbInstance->VBProjects()) {
            const long type = project->Type();
            // A range test on the project type: it takes the types from Standard EXE up to ActiveX
            // Control and passes over a project whose type lies outside.
            if (type >= vbide::vbext_pt_StandardExe && type <= vbide::vbext_pt_ActiveXControl) {
                names.push_back(project->Name());
            }
        }
        // The guard matters: with no names the upper bound would be -1. The names are sorted
        // before they are added, so the list and its keys need no sorting afterwards.
        if (!names.empty()) modGeneral::QuickSort(names, 0, static_cast<long>(names.size()) - 1);
        for (const auto& name : names) {
            cboProject.AddItem(name);
            projectKeys_.push_back(modStandards::ProjectKeyOf(name));
        }
    });
    vb::Quietly([&] {
        os::DoEvents();
        // A provisional choice, the first project by name. It stays when the active project is not
        // in the list; otherwise the loop below replaces it.
        cboProject.SetListIndex(1);
    });
    vb::Quietly([&] { GetOtherProjects(); });
    vb::Quietly([&] {
        const std::string active = vbInstance->ActiveVBProject()->Name();
        // The active project's own entry (the list's text lookup ignores case; the entry must not).
        for (long i = 1; i < cboProject.ListCount(); ++i) {
            if (cboProject.List(i) == active) {
                cboProject.SetListIndex(i);
                break;
            }
        }
    });
    // Comes after the project is chosen, since the rules are looked up by the list's current
    // entry.
    vb::Quietly([&] { LoadSettingsForCurrentProject(); });
    vb::Quietly([&] {
        if (cboProperty.Items().Count() > 0) cboProperty.SetText(cboProperty.Items().Item(1L).Text);
    });
}

// ---- the store ---------------------------------------------------------------------------------------------

std::string frmStandardsMonitor::SelectedProjectKey() const {
    const long index = cboProject.ListIndex();
    // With two open projects the list has three entries, so 0 to 2 are valid; -1 (nothing
    // selected) or 3 raises error 5 rather than reading outside the vector.
    if (index < 0 || index >= static_cast<long>(projectKeys_.size())) vb::Raise(5, {}, "No project is selected");
    return projectKeys_[static_cast<std::size_t>(index)];
}

// The list view itself is the working copy of the rules: they are read back from its rows, top to
// bottom, so whatever the list shows is what gets saved.
std::vector<modStandards::Rule> frmStandardsMonitor::Rows() {
    std::vector<modStandards::Rule> rules;
    for (const auto& row : lvwSetup.Items()) {
        rules.push_back({row->Text(), row->SubItems(kPropertyColumn), row->SubItems(kValueColumn)});
    }
    return rules;
}

// Delete, Report and the scope list make sense only while there is a rule; callers pass whether
// the list has rows. Add and Save follow rules of their own.
void frmStandardsMonitor::EnableRuleCommands(bool rows) {
    cmdDelete.SetEnabled(rows);
    cmdReport.SetEnabled(rows);
    cboFormType.SetEnabled(rows);
}

// Replaces the rows with the stored rules of the selected project, then brings the class and
// property lists into line with the first row. With no rules it turns the rule commands off,
// refreshes the copy sources and stops there.
void frmStandardsMonitor::LoadSettingsForCurrentProject() {
    vb::Reported(kForm, "LoadSettingsForCurrentProject", [&] {
        lvwSetup.Items().Clear();
        for (const auto& rule : modStandards::LoadRules(SelectedProjectKey())) {
            auto& row = lvwSetup.Items().Add(-1, {}, rule.className, 0L, GetControlIconIndex(rule.className));
            row.SetSubItems(kPropertyColumn, rule.property);
            row.SetSubItems(kValueColumn, rule.value);
        }
        if (lvwSetup.Items().Count() == 0) {
            EnableRuleCommands(false);
            GetOtherProjects();
            return;
        }
        EnableRuleCommands(true);
        auto& first = lvwSetup.Items().Item(1L);
        lvwSetup.SetSelectedItem(&first);
        // The class must be selected before cboControl_Click is called, because that handler reads
        // the selected entry to decide whose properties to list. A class absent from the list
        // leaves the selection as it was.
        if (auto* entry = EntryWithText(cboControl, first.Text())) cboControl.SetSelectedItem(entry);
        cboControl_Click();
        // Has to follow cboControl_Click, which empties and refills the property list and picks an
        // entry of its own; a selection made earlier would be lost.
        if (auto* entry = EntryWithText(cboProperty, first.SubItems(kPropertyColumn))) cboProperty.SetSelectedItem(entry);
        os::DoEvents();
        GetOtherProjects();
    });
}

// Lists the stored projects whose rules can be copied into the selected one. The selected key is
// left out so that a project is not offered as its own source; with nothing left, the list and its
// button are disabled.
void frmStandardsMonitor::GetOtherProjects() {
    vb::Reported(kForm, "GetOtherProjects", [&] {
        cboOtherProjects.Clear();
        const std::string selected = SelectedProjectKey();
        for (const auto& project : modStandards::StoredProjects()) {
            if (project != selected) cboOtherProjects.AddItem(project);
        }
        const bool any = cboOtherProjects.ListCount() > 0;
        if (any) cboOtherProjects.SetListIndex(0);
        cboOtherProjects.SetEnabled(any);
        cmdProjectSetup.SetEnabled(any);
    });
}

void frmStandardsMonitor::SaveStandards() {
    modStandards::SaveRules(SelectedProjectKey(), Rows());
}

void frmStandardsMonitor::cmdSave_Click() {
    // The button is the unsaved-changes flag: it stays on when the save failed, so nothing is lost
    // without the question.
    const bool saved = vb::Reported(kForm, "SaveStandards", [&] {
        SaveStandards();
        return true;
    }, false);
    if (saved) cmdSave.SetEnabled(false);
}

void frmStandardsMonitor::cmdClear_Click() {
    vb::Reported(kForm, "cmdClear_Click", [&] {
        if (forms::MsgBox("This will clear all standards for the selected project, are you sure?",
                          forms::vbYesNo + forms::vbExclamation) != forms::vbYes)
            return;
        modStandards::ClearRules(SelectedProjectKey());
        GetOtherProjects();
        LoadSettingsForCurrentProject();
    });
}

void frmStandardsMonitor::cmdProjectSetup_Click() {
    vb::Reported(kForm, "cmdProjectSetup_Click", [&] {
        // The question shows the project's list text, while the copy below uses its store key; the
        // source needs no such lookup, as that list is filled with the store's own keys.
        const std::string target = cboProject.Text();
        const std::string source = cboOtherProjects.Text();
        if (forms::MsgBox("Are you sure you want to setup " + target + " to match " + source + "?",
                          forms::vbYesNo + forms::vbExclamation, globals::AppName) != forms::vbYes)
            return;
        forms::Screen().SetMousePointer(forms::vbHourglass);
        try {
            modStandards::CopyRules(source, SelectedProjectKey());
        } catch (...) {
            // The pointer is put back before the error travels on to vb::Reported, so the
            // hourglass does not outlast a failed copy.
            forms::Screen().SetMousePointer(forms::vbDefault);
            throw;
        }
        forms::Screen().SetMousePointer(forms::vbDefault);
        LoadSettingsForCurrentProject();
    });
}

// ---- the Setup page ----------------------------------------------------------------------------------------

void frmStandardsMonitor::LoadControlTypes() {
    std::shared_ptr<vbide::VBForm> designer;
    vb::Quietly([&] { designer = SelectedDesigner(vbInstance); });
    vb::Quietly([&] {
        for (const auto& control : designer->VBControls()) {
            vb::Quietly([&] {
                // Gives one entry per class, not per control: with Command1 and Command2 on the
                // form, only the first found is added, under the key "Command1 : CommandButton".
                // The return leaves just this control's step, and so does an error, so the loop
                // goes on with the next control.
                if (EntryWithText(cboControl, control->ClassName())) return;
                cmdAdd.SetEnabled(true);
                cboControl.Items().Add(-1, control->Value("Name").AsText() + " : " + control->ClassName(),
                                       control->ClassName());
            });
        }
    });
    // Sorting rebuilds the entries, so it must come before the first entry is taken and selected
    // below.
    vb::Quietly([&] { SortImageCombos(cboControl); });
    vb::Quietly([&] {
        if (cboControl.Items().Count() == 0) {
            cmdAdd.SetEnabled(false);
            return;
        }
        auto& first = cboControl.Items().Item(1L);
        cboControl.SetSelectedItem(&first);
        for (const auto& control : designer->VBControls()) {
            // The first control of the chosen class stands for the class: its property names fill
            // the list and the search ends.
            if (control->ClassName() != first.Text) continue;
            cboProperty.Items().Clear();
            for (const auto& property : control->Properties()) cboProperty.Items().Add(-1, {}, property->Name());
            break;
        }
        SortImageCombos(cboProperty);
        cmdAdd.SetEnabled(true);
    });
}

// Sorts by turning each entry into one string and rebuilding the combo from the sorted strings. An
// entry with a key becomes "text <> key", and the key is expected to hold " : " as
// LoadControlTypes writes it; the rebuilt key no longer does, so a keyed list must be loaded
// afresh before it is sorted again.
void frmStandardsMonitor::SortImageCombos(forms::ImageCombo& combo) {
    vb::Reported(kForm, "SortImageCombos", [&] {
        const long n = combo.Items().Count();
        // One slot more than there are entries: the last stays empty and, sorting lowest, ends up
        // at 0. That is why the sort covers 0 to n and the rebuild reads slots 1 to n.
        modGeneral::StringArray slots(static_cast<std::size_t>(n) + 1);
        bool keyed = false;
        for (long i = 1; i <= n; ++i) {
            const auto& item = combo.Items().Item(i);
            if (!modGeneral::IsBlank(item.Key)) {
                slots[static_cast<std::size_t>(i - 1)] = item.Text + " <> " + item.Key;
                keyed = true;
            } else {
                slots[static_cast<std::size_t>(i - 1)] = item.Text;
            }
        }
        modGeneral::QuickSort(slots, 0, n);
        combo.Items().Clear();
        for (long i = 1; i <= n; ++i) {
            const std::string& slot = slots[static_cast<std::size_t>(i)];
            if (!keyed) {
                combo.Items().Add(-1, {}, slot);
                continue;
            }
            const auto at = slot.find(" : ");
            if (at == std::string::npos) vb::Raise(5);
            // "CommandButton <> Command1 : CommandButton" has " : " at 25, so the key becomes its
            // first 26 characters, "CommandButton <> Command1 " with the trailing blank, and the
            // text what follows from 28, "CommandButton".
            combo.Items().Add(-1, slot.substr(0, at + 1), slot.substr(at + 3));
        }
    });
}

void frmStandardsMonitor::EnableAdd() {
    // The value is not tested, so a rule with an empty value can be added.
    cmdAdd.SetEnabled(!modGeneral::IsBlank(cboControl.Text()) && !modGeneral::IsBlank(cboProperty.Text()));
}

// Refills the property list for the chosen class from the first control of that class on the
// selected designer, clears the value and picks a property. Each step skips error 5 by itself, so
// a refused focus move does not prevent the steps after it.
void frmStandardsMonitor::cboControl_Click() {
    vb::Reported(kForm, "cboControl_Click", [&] {
        std::string className;
        SkippingInvalidCall([&] {
            const forms::ComboItem* item = cboControl.SelectedItem();
            if (!item) vb::Raise(91);
            const auto at = item->Key.find(" <> ");
            // After sorting, the key starts with the class, as in "CommandButton <> Command1 ",
            // and the part before " <> " is taken. A key without that mark falls back to the shown
            // text.
            className = at == std::string::npos ? item->Text : item->Key.substr(0, at);
        });
        auto designer = SelectedDesigner(vbInstance);
        SkippingInvalidCall([&] {
            for (const auto& control : designer->VBControls()) {
                if (control->ClassName() != className) continue;
                cboProperty.Items().Clear();
                for (const auto& property : control->Properties()) cboProperty.Items().Add(-1, {}, property->Name());
                break;
            }
        });
        SkippingInvalidCall([&] { SortImageCombos(cboProperty); });
        SkippingInvalidCall([&] { txtValue.SetText({}); });
        SkippingInvalidCall([&] { cboProperty.SetFocus(); });
        SkippingInvalidCall([&] {
            os::DoEvents();
            // The {UP} keystroke in the property box: the previous entry becomes current (the first
            // when none is).
            const long count = cboProperty.Items().Count();
            if (count == 0) return;
            const forms::ComboItem* current = cboProperty.SelectedItem();
            // Indexes count from 1: entry 3 moves to 2, entry 1 stays at 1, and no selection gives
            // 1.
            const long index = current ? std::max(1L, current->Index - 1) : 1L;
            cboProperty.SetSelectedItem(&cboProperty.Items().Item(index));
        });
        SkippingInvalidCall([&] { EnableAdd(); });
    });
}

void frmStandardsMonitor::cboProperty_Click() {
    // A value typed for the previous property does not carry over to the newly chosen one.
    vb::Quietly([&] { txtValue.SetText({}); });
    vb::Quietly([&] {
        cboControl.Refresh();
        cboProperty.Refresh();
    });
    vb::Quietly([] { os::DoEvents(); });
    vb::Quietly([&] { EnableAdd(); });
}

void frmStandardsMonitor::txtValue_Change() {
    vb::Quietly([&] { EnableAdd(); });
}

void frmStandardsMonitor::txtValue_KeyPress(int& keyAscii) {
    vb::Quietly([&] {
        // Setting the code to 0 drops the keystroke. That happens only while class and property
        // are both blank; with either one filled, typing goes through.
        if (modGeneral::IsBlank(cboControl.Text()) && modGeneral::IsBlank(cboProperty.Text())) keyAscii = 0;
    });
}

void frmStandardsMonitor::cmdAdd_Click() {
    vb::Reported(kForm, "cmdAdd_Click", [&] {
        const std::string className = cboControl.Text();
        const std::string property = cboProperty.Text();
        for (const auto& row : lvwSetup.Items()) {
            // Keeps one row per class and property: adding CommandButton, Height, 375 over a row
            // with 300 removes the old row and leaves one with 375. The break is needed, as the
            // loop must not go on over a list it has just changed.
            if (row->Text() == className && row->SubItems(kPropertyColumn) == property) {
                lvwSetup.Items().Remove(row->Index);
                break;
            }
        }
        auto& row = lvwSetup.Items().Add(-1, {}, className, 0L, GetControlIconIndex(className));
        row.SetSubItems(kPropertyColumn, property);
        row.SetSubItems(kValueColumn, txtValue.Text());
        EnableRuleCommands(true);
        cmdSave.SetEnabled(true);
        txtValue.SetText({});
    });
}

void frmStandardsMonitor::cmdDelete_Click() {
    vb::Reported(kForm, "cmdDelete_Click", [&] {
        if (auto* row = lvwSetup.SelectedItem()) lvwSetup.Items().Remove(row->Index);
        // Counted after the removal, so deleting the last row turns off Delete, Report and the
        // scope list.
        EnableRuleCommands(lvwSetup.Items().Count() > 0);
        cmdSave.SetEnabled(true);
    });
}

void frmStandardsMonitor::lvwSetup_ItemClick(forms::ListItem*) {
    vb::Reported(kForm, "lvwSetup_ItemClick", [&] {
        forms::ListItem* row = lvwSetup.SelectedItem();
        if (!row) return;
        // Class and property are copied because DoEvents can run handlers that rebuild the rows;
        // after it only the copies are used, not the row.
        const std::string className = row->Text();
        const std::string property = row->SubItems(kPropertyColumn);
        // The texts are set first, so a rule whose class or property is not in the lists is still
        // shown; the matching entries, where they exist, are selected afterwards.
        cboControl.SetText(className);
        cboProperty.SetText(property);
        txtValue.SetText(row->SubItems(kValueColumn));
        os::DoEvents();
        if (auto* entry = EntryWithText(cboControl, className)) cboControl.SetSelectedItem(entry);
        if (auto* entry = EntryWithText(cboProperty, property)) cboProperty.SetSelectedItem(entry);
        os::DoEvents();
    });
}

void frmStandardsMonitor::cboProject_Click() { LoadSettingsForCurrentProject(); }

void frmStandardsMonitor::cmdClose_Click() {
    vb::Quietly([&] {
        // A minimized or maximized window keeps its earlier stored position, since its current
        // bounds are not the ones to restore.
        if (WindowState() == forms::vbNormal) modGeneral::SaveFormPosition(*this, kPositionId);
    });
    // Starts as true, so if the option cannot be read as a number the question is still asked.
    // Otherwise it is asked only when Save is enabled and the option equals 1.
    bool ask = true;
    vb::Quietly([&] {
        const double option = vb::CDbl(settings::OptionText(settings::option::kConfirmCancel));
        ask = cmdSave.Enabled() && option == 1;
    });
    if (ask) {
        // Yes is the default, so a message box that fails to open does not keep the window from
        // closing. With any other answer the window stays open and returns to the Setup page.
        long answer = forms::vbYes;
        vb::Quietly([&] {
            answer = forms::MsgBox("You have made changes, are you sure?", forms::vbYesNo + forms::vbExclamation);
        });
        if (answer != forms::vbYes) {
            vb::Quietly([&] { tabStandards.SetTab(0); });
            vb::Quietly([&] { lvwSetup.SetFocus(); });
            return;
        }
    }
    vb::Quietly([&] { Unload(); });
}
