// The Procedure Builder's defaults dialog: the per-project defaults of the PBO36 store (scope, kind,
// return type, error handler, three parameter rows, include classes, move cursor), with "Any Project"
// for projects without their own, copied from another stored project by Setup and removed by Clear.
//
// The Procedure Builder opens it modally from File > Options > Procedure Builder after LoadForm; every
// Apply (and OK) rewrites the selected project's key whole and then calls OnApplied, so the builder
// shows the new defaults at once. Setup only fills the dialog; Cancel stores nothing.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "builders/ProjectDefaults.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "shared/WindowPositions.h"

namespace vbide {
class VBE;
}

class frmProcedureBuilderOptions : public forms::Form {
public:
    frmProcedureBuilderOptions();

    static constexpr std::string_view kPositionId = modGeneral::PositionOf("PBO36").id;

    std::shared_ptr<vbide::VBE> vbInstance;
    // Run after every Apply (the Procedure Builder's ApplyDefaults).
    std::function<void()> OnApplied;

    void LoadForm(const std::string& projectName);

    // True when the selected project's defaults were written.
    bool cmdApply_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdClear_Click();
    void cmdProjectSetup_Click();

    forms::Frame fraOptions{*this, "fraOptions"};
    forms::Frame fraProjects{fraOptions, "fraProjects"};
    forms::Label lblProject{fraProjects, "lblProject"};
    forms::ComboBox cboProject{fraProjects, "cboProject"};
    forms::CommandButton cmdClear{fraProjects, "cmdClear"};
    forms::Label lblSetProjectAs{fraProjects, "lblSetProjectAs"};
    forms::ComboBox cboOtherProjects{fraProjects, "cboOtherProjects"};
    forms::CommandButton cmdProjectSetup{fraProjects, "cmdProjectSetup"};
    forms::Frame fraDefaults{fraOptions, "fraDefaults"};
    forms::Label lblScope{fraDefaults, "lblScope"};
    forms::ComboBox cboScope{fraDefaults, "cboScope"};
    forms::Label lblType{fraDefaults, "lblType"};
    forms::ComboBox cboType{fraDefaults, "cboType"};
    forms::Label lblReturns{fraDefaults, "lblReturns"};
    forms::ComboBox cboReturns{fraDefaults, "cboReturns"};
    forms::Label lblErrHandler{fraDefaults, "lblErrHandler"};
    forms::ComboBox cboErrorHandler{fraDefaults, "cboErrorHandler"};
    forms::Frame fraParameters{fraDefaults, "fraParameters"};
    forms::TextBox txtName1{fraParameters, "txtName1"};
    forms::ComboBox cboParameterType1{fraParameters, "cboParameterType1"};
    forms::ComboBox cboDefaultPara1{fraParameters, "cboDefaultPara1"};
    forms::CheckBox chkOptional1{fraParameters, "chkOptional1"};
    forms::TextBox txtName2{fraParameters, "txtName2"};
    forms::ComboBox cboParameterType2{fraParameters, "cboParameterType2"};
    forms::ComboBox cboDefaultPara2{fraParameters, "cboDefaultPara2"};
    forms::CheckBox chkOptional2{fraParameters, "chkOptional2"};
    forms::TextBox txtName3{fraParameters, "txtName3"};
    forms::ComboBox cboParameterType3{fraParameters, "cboParameterType3"};
    forms::ComboBox cboDefaultPara3{fraParameters, "cboDefaultPara3"};
    forms::CheckBox chkOptional3{fraParameters, "chkOptional3"};
    forms::CheckBox chkClasses{fraDefaults, "chkClasses"};
    forms::CheckBox chkMoveCursor{fraDefaults, "chkMoveCursor"};
    forms::CommandButton cmdOK{*this, "cmdOK"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};
    forms::CommandButton cmdApply{*this, "cmdApply"};

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_KeyDown(int& keyCode, int shift) override;

private:
    struct Row {
        forms::TextBox& name;
        forms::ComboBox& passing;
        forms::ComboBox& type;
        forms::CheckBox& optional;
    };
    Row RowOf(int row);
    void DesignControls();
    void WireEvents();
    std::optional<builders::DefaultsSet> Selected() const;
    void LoadSettingsForCurrentProject();
    // Reads a set into the fields: everything (a load) or what Setup copies.
    void ReadSet(const builders::DefaultsSet& set, bool wholeSet);
    void SetDefaults();
    void GetOtherProjects();
    void Update_Registry(const builders::DefaultsSet& set);
    void EnableApply();
    void RowNameChanged(int row);

    bool classesLoaded_ = false;
};
