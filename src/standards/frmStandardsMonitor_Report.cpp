// The Standards Monitor's Report page: the report, Set to Standards and the report's double-click.
//
// Set to Standards finds the control of every selected row of a form before it changes anything and
// keeps that control for the row, so a rename by one row does not lose the form's later rows. Each form
// is set inside one change group of its designer (its text is written once). A row the designer refuses
// (a name another control has, a value of the wrong type) is left as it was and the others are set; one
// message at the end names every row not set. A read-only form is named and left whole, and the other
// forms are set: the work done is kept either way.
#include <algorithm>

#include "codereaders/modVBIDEFunctions.h"
#include "platform/forms/User.h"
#include "platform/vb/Error.h"
#include "platform/vbide/designer/Designer.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "standards/frmStandardsMonitor.h"
#include "standards/modStandardsRules.h"
#include "standards/modStandardsStore.h"

namespace {

constexpr std::string_view kForm = "frmStandardsMonitor";
constexpr std::string_view kCurrentForm = "Current Form";
constexpr std::string_view kCurrentProject = "Current Project";

// The report rows' columns after the "Form Name" text.
constexpr long kTypeColumn = 1;
constexpr long kNameColumn = 2;
constexpr long kPropertyColumn = 3;
constexpr long kStandardColumn = 4;
constexpr long kValueColumn = 5;

constexpr long kReadOnly = 40198;
constexpr long kPermissionDenied = 70;

void NormalPointer() { forms::Screen().SetMousePointer(forms::vbDefault); }

std::string TypeNameOf(const vbide::VBComponent& component) {
    return modVBIDEFunctions::ComponentTypeNameInMessage(component.Type());
}

bool IsFormComponent(const vbide::VBComponent& component) {
    return component.Type() == vbide::vbext_ct_VBForm || component.Type() == vbide::vbext_ct_VBMDIForm;
}

std::string ComponentName(vbide::VBForm& designer) {
    auto component = designer.Parent();
    return component ? component->Name() : designer.Name();
}

}  // namespace

std::string frmStandardsMonitor::ActiveProjectName() const {
    if (!vbInstance || !vbInstance->ActiveVBProject()) vb::Raise(91);
    return vbInstance->ActiveVBProject()->Name();
}

std::string frmStandardsMonitor::ScopeKey() const {
    const forms::ComboItem* item = cboFormType.SelectedItem();
    return item ? item->Key : std::string(kCurrentForm);
}

void frmStandardsMonitor::OpenCommand() {
    if (cmdSave.Enabled()) {
        const std::string question =
            std::string("Standards Monitor uses the stored standards to compare against and you ") +
            "have made changes.\r\n\r\nDo you want to save these changes?";
        if (forms::MsgBox(question, forms::vbYesNo + forms::vbQuestion) == forms::vbYes) cmdSave_Click();
    }
    forms::Screen().SetMousePointer(forms::vbHourglass);
}

bool frmStandardsMonitor::FormsInScope(const std::string& scope,
                                       std::vector<std::shared_ptr<vbide::VBForm>>& designers) {
    designers.clear();
    if (scope == kCurrentProject) {
        auto project = vbInstance->ActiveVBProject();
        if (!project) vb::Raise(91);
        bool anyControl = false;
        for (const auto& component : *project->VBComponents()) {
            if (!IsFormComponent(*component)) continue;
            auto designer = component->Designer();
            if (!designer) continue;
            if (designer->VBControls().Count() > 0) anyControl = true;
            designers.push_back(designer);
        }
        if (!anyControl) {
            NormalPointer();
            forms::MsgBox("No controls exist on any form of " + project->Name() + "!", forms::vbExclamation);
            return false;
        }
        return true;
    }
    auto component = vbInstance->SelectedVBComponent();
    if (!component) vb::Raise(91);
    auto designer = component->Designer();
    if (!designer) vb::Raise(91);
    if (designer->VBControls().Count() == 0) {
        NormalPointer();
        forms::MsgBox("No controls exist on " + TypeNameOf(*component) + "!", forms::vbExclamation);
        return false;
    }
    designers.push_back(designer);
    return true;
}

void frmStandardsMonitor::cmdReport_Click() {
    vb::Reported(kForm, "cmdReport_Click", [&] {
        OpenCommand();
        lvwReport.Items().Clear();
        const std::string scope = ScopeKey();
        std::vector<std::shared_ptr<vbide::VBForm>> designers;
        if (!FormsInScope(scope, designers)) return;
        for (const auto& designer : designers) CheckFormAgainstStandards(*designer);
        Refresh();
        NormalPointer();
        if (lvwReport.Items().Count() > 0) {
            cmdSetToStandards.SetEnabled(true);
            return;
        }
        const std::string subject =
            scope == kCurrentProject ? std::string("Project") : TypeNameOf(*vbInstance->SelectedVBComponent());
        forms::MsgBox(subject + " matches your standards!", forms::vbInformation);
        cmdSetToStandards.SetEnabled(false);
    });
    NormalPointer();
}

void frmStandardsMonitor::CheckFormAgainstStandards(vbide::VBForm& designer) {
    const std::string project = ActiveProjectName();
    const std::string formName = ComponentName(designer);
    for (const auto& control : designer.VBControls()) {
        vb::Quietly([&] {
            const auto standards = modStandards::GetProjectStandards(project, control->ClassName());
            if (!standards) return;
            for (const auto& [property, standard] : *standards) {
                vb::Quietly([&] {
                    const auto current = modStandards::BrokenRule(*control, property, standard);
                    if (!current) return;
                    auto& row = lvwReport.Items().Add(-1, {}, formName, 0L, GetControlIconIndex(control->ClassName()));
                    row.SetSubItems(kTypeColumn, control->ClassName());
                    row.SetSubItems(kNameColumn, modStandards::ListedName(*control));
                    row.SetSubItems(kPropertyColumn, property);
                    row.SetSubItems(kStandardColumn, standard);
                    row.SetSubItems(kValueColumn, *current);
                });
            }
        });
    }
}

void frmStandardsMonitor::cmdSetToStandards_Click() {
    vb::Reported(kForm, "cmdSetToStandards_Click", [&] {
        OpenCommand();
        std::vector<std::shared_ptr<vbide::VBForm>> designers;
        if (!FormsInScope(ScopeKey(), designers)) return;
        std::vector<std::string> notSet;
        for (const auto& designer : designers) SetFormToStandards(*designer, notSet);
        if (!notSet.empty()) {
            NormalPointer();
            std::string text = "These properties could not be set to your standards:\r\n";
            for (const std::string& row : notSet) text += "\r\n" + row;
            forms::MsgBox(text, forms::vbOKOnly + forms::vbExclamation);
        }
        cmdReport_Click();
    });
    NormalPointer();
}

void frmStandardsMonitor::SetFormToStandards(vbide::VBForm& designer, std::vector<std::string>& notSet) {
    const std::string formName = ComponentName(designer);
    const std::string project = ActiveProjectName();
    struct Change {
        std::shared_ptr<vbide::VBControl> control;
        std::string controlText, className, property;
    };
    // Every row's control first, while the names are still those the report listed.
    std::vector<Change> changes;
    for (const auto& row : lvwReport.Items()) {
        if (!row->Selected() || row->Text() != formName) continue;
        auto control = modStandards::FindListedControl(designer, row->SubItems(kNameColumn));
        if (!control) continue;  // no longer on the form: nothing to set
        changes.push_back({control, row->SubItems(kNameColumn), row->SubItems(kTypeColumn),
                           row->SubItems(kPropertyColumn)});
    }
    if (changes.empty()) return;

    vbide::VBForm::ChangeGroup group(designer.shared_from_this());
    for (const Change& change : changes) {
        try {
            // The rule as it is stored now: a standard saved after the report applies in its new form,
            // and a deleted one not at all.
            const auto standards = modStandards::GetProjectStandards(project, change.className);
            if (!standards) continue;
            auto rule = std::find_if(standards->begin(), standards->end(),
                                     [&](const auto& pair) { return pair.first == change.property; });
            if (rule == standards->end()) continue;
            modStandards::ApplyRule(*change.control, rule->first, rule->second);
        } catch (const vb::Error& e) {
            if (e.Number == kReadOnly || e.Number == kPermissionDenied) {
                // the form cannot be changed at all: named once, and the other forms are still set
                group.Rollback();
                NormalPointer();
                forms::MsgBox("Either the file " + formName +
                                  " is readonly or it's checked in within Source Code control.",
                              forms::vbOKOnly + forms::vbExclamation);
                forms::Screen().SetMousePointer(forms::vbHourglass);
                return;
            }
            // refused, and left as it was: the form's other rows are still set
            notSet.push_back(formName + " " + change.controlText + " " + change.property + ": " + e.Description);
        }
    }
    group.Commit();
}

void frmStandardsMonitor::lvwReport_DblClick() {
    vb::Quietly([&] {
        forms::ListItem* row = lvwReport.SelectedItem();
        if (!row) return;
        // The row's own form: the selected component when it is that form, else the active project's
        // component of that name.
        std::shared_ptr<vbide::VBComponent> component = vbInstance->SelectedVBComponent();
        if (!component || component->Name() != row->Text()) {
            component = nullptr;
            for (const auto& candidate : *vbInstance->ActiveVBProject()->VBComponents()) {
                if (candidate->Name() == row->Text()) {
                    component = candidate;
                    break;
                }
            }
        }
        if (!component) return;
        auto designer = component->Designer();
        if (!designer) return;
        auto control = modStandards::FindListedControl(*designer, row->SubItems(kNameColumn));
        if (!control) return;
        for (const auto& other : designer->VBControls()) other->SetInSelection(false);
        control->SetInSelection(true);
        vb::Quietly([&] { vbInstance->SetSelectedVBComponent(component); });
        SetWindowState(forms::vbMinimized);
    });
}
