// The Standards Monitor: a modeless window with two pages. On "Setup" the developer picks a project
// ("Any Project" or an open project), edits its rule rows (control class, property, value) with lists
// drawn from the form designer selected in the IDE, and saves, clears or copies them (the store is
// modStandardsStore). On "Report" the designers in scope (the selected one, or every form of the active
// project) are compared with the active project's stored standards, and "Set to Standards" sets the
// selected rows' properties, each form in one change group.
//
// Where the parts live: the window, its set-up and the Setup page (frmStandardsMonitor.cpp), the report
// and Set to Standards (frmStandardsMonitor_Report.cpp), design, layout, tab order, help and the
// control-class pictures (frmStandardsMonitor_Layout.cpp).
//
// The launcher checks the selected component, restores the position "Standards Monitor", sets
// vbInstance, calls SetUpForm, shows the window, gives lvwSetup the focus, runs lvwSetup_ItemClick and
// moves the focus twice (Open below does the steps after the checks).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/CommonControls.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "standards/modStandardsStore.h"
#include "shared/WindowPositions.h"

namespace vbide {
class VBE;
class VBForm;
class VBComponent;
}  // namespace vbide

class frmStandardsMonitor : public forms::Form {
public:
    frmStandardsMonitor();

    static constexpr std::string_view kPositionId = modGeneral::PositionOf("Standards Monitor").id;
    static constexpr long kMinWidth = 9840;
    static constexpr long kMinHeight = 8100;

    std::shared_ptr<vbide::VBE> vbInstance;

    // The launcher's steps after its checks: position, vbInstance, SetUpForm, the show, the focus.
    void Open(const std::shared_ptr<vbide::VBE>& vbe);

    void SetUpForm();
    void SetTabOrder();
    long GetControlIconIndex(std::string_view className);

    // ---- the store (Setup page)
    void LoadSettingsForCurrentProject();
    void GetOtherProjects();
    void SaveStandards();
    // The store key of the project list's current entry ("Any Project" for the first).
    std::string SelectedProjectKey() const;

    // ---- the Setup page
    void LoadControlTypes();
    void SortImageCombos(forms::ImageCombo& combo);
    void lvwSetup_ItemClick(forms::ListItem* item);
    void cboProject_Click();
    void cboControl_Click();
    void cboProperty_Click();
    void txtValue_Change();
    void txtValue_KeyPress(int& keyAscii);
    void cmdAdd_Click();
    void cmdDelete_Click();
    void cmdSave_Click();
    void cmdClose_Click();
    void cmdClear_Click();
    void cmdProjectSetup_Click();

    // ---- the Report page
    void cmdReport_Click();
    void cmdSetToStandards_Click();
    void lvwReport_DblClick();

    void tabStandards_Click();

    // ---- controls
    forms::SSTab tabStandards{*this, "tabStandards"};
    // Page 0: Setup
    forms::Frame fraProjects{tabStandards, 0, "fraProjects"};
    forms::Label lblProject{fraProjects, "lblProject"};
    forms::ComboBox cboProject{fraProjects, "cboProject"};
    forms::CommandButton cmdClear{fraProjects, "cmdClear"};
    forms::Label lblSetProjectAs{fraProjects, "lblSetProjectAs"};
    forms::ComboBox cboOtherProjects{fraProjects, "cboOtherProjects"};
    forms::CommandButton cmdProjectSetup{fraProjects, "cmdProjectSetup"};
    forms::Frame fraSetup{tabStandards, 0, "fraSetup"};
    forms::ListView lvwSetup{fraSetup, "lvwSetup"};
    forms::Label lblControl{fraSetup, "lblControl"};
    forms::ImageCombo cboControl{fraSetup, "cboControl"};
    forms::Label lblProperty{fraSetup, "lblProperty"};
    forms::ImageCombo cboProperty{fraSetup, "cboProperty"};
    forms::Label lblValue{fraSetup, "lblValue"};
    forms::TextBox txtValue{fraSetup, "txtValue"};
    forms::CommandButton cmdDelete{fraSetup, "cmdDelete"};
    forms::CommandButton cmdAdd{fraSetup, "cmdAdd"};
    forms::CommandButton cmdSave{fraSetup, "cmdSave"};
    // Page 1: Report
    forms::Frame fraReport{tabStandards, 1, "fraReport"};
    forms::ListView lvwReport{fraReport, "lvwReport"};
    forms::ImageCombo cboFormType{fraReport, "cboFormType"};
    forms::CommandButton cmdReport{fraReport, "cmdReport"};
    forms::CommandButton cmdSetToStandards{fraReport, "cmdSetToStandards"};

    forms::CommandButton cmdClose{*this, "cmdClose"};
    forms::ImageList ilsControlIcons{*this, "ilsControlIcons"};

    forms::Menu mnuFile{*this, "mnuFile"};
    forms::Menu mnuFileOptions{mnuFile, "mnuFileOptions"};
    forms::Menu mnuFileGeneral{mnuFileOptions, "mnuFileGeneral"};
    forms::Menu mnuFileSep{mnuFile, "mnuFileSep"};
    forms::Menu mnuExit{mnuFile, "mnuExit"};
    forms::Menu mnuHelp{*this, "mnuHelp"};
    forms::Menu mnuHelpContents{mnuHelp, "mnuHelpContents"};
    forms::Menu mnuHelpSep{mnuHelp, "mnuHelpSep"};
    forms::Menu mnuAbout{mnuHelp, "mnuAbout"};

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_KeyDown(int& keyCode, int shift) override;

private:
    void DesignControls();
    void WireEvents();
    void ShowHelp();
    void LayoutSetup();
    void LayoutReport();

    // The Add rule: both the class and the property text are filled in.
    void EnableAdd();
    void EnableRuleCommands(bool rows);
    std::vector<modStandards::Rule> Rows();

    // ---- the report (frmStandardsMonitor_Report.cpp)
    // The opening both commands share: the unsaved-changes question and the hourglass.
    void OpenCommand();
    std::string ScopeKey() const;
    // The designers in scope; false (after the warning) when none holds a control.
    bool FormsInScope(const std::string& scope, std::vector<std::shared_ptr<vbide::VBForm>>& designers);
    void CheckFormAgainstStandards(vbide::VBForm& designer);
    // Sets the selected rows of the designer; a row the designer refuses is added to `notSet` and the
    // others are still set.
    void SetFormToStandards(vbide::VBForm& designer, std::vector<std::string>& notSet);
    std::string ActiveProjectName() const;

    std::vector<std::string> projectKeys_;  // the store key of each cboProject entry
};
