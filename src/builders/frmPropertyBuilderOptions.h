// The Property Builder's defaults dialog: per project (and "Any Project") the default scope, type, the
// classes switch and error handling of the PrBO56 store, copied from another stored project by Setup and
// removed by Clear. Opened modally from the Property Builder's File > Options > Property Builder.
//
// Apply and OK rewrite the selected project's set whole; Setup only fills the dialog; Cancel hides it
// and stores nothing.
#pragma once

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

class frmPropertyBuilderOptions : public forms::Form {
public:
    frmPropertyBuilderOptions();

    static constexpr std::string_view kPositionId = modGeneral::PositionOf("PrBO56").id;

    std::shared_ptr<vbide::VBE> vbInstance;

    void LoadForm(const std::string& projectName);

    bool cmdApply_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdClear_Click();
    void cmdProjectSetup_Click();

    forms::Frame fraProperties{*this, "fraProperties"};
    forms::Frame fraProjects{fraProperties, "fraProjects"};
    forms::Label lblProject{fraProjects, "lblProject"};
    forms::ComboBox cboProject{fraProjects, "cboProject"};
    forms::CommandButton cmdClear{fraProjects, "cmdClear"};
    forms::Label lblSetProjectAs{fraProjects, "lblSetProjectAs"};
    forms::ComboBox cboOtherProjects{fraProjects, "cboOtherProjects"};
    forms::CommandButton cmdProjectSetup{fraProjects, "cmdProjectSetup"};
    forms::Frame fraOptions{fraProperties, "fraOptions"};
    forms::Label lblScope{fraOptions, "lblScope"};
    forms::ComboBox cboScope{fraOptions, "cboScope"};
    forms::Label lblReturns{fraOptions, "lblReturns"};
    forms::ComboBox cboReturns{fraOptions, "cboReturns"};
    forms::CheckBox chkUseErrorHandling{fraOptions, "chkUseErrorHandling"};
    forms::CheckBox chkClasses{fraOptions, "chkClasses"};
    forms::CommandButton cmdOK{*this, "cmdOK"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};
    forms::CommandButton cmdApply{*this, "cmdApply"};

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_KeyDown(int& keyCode, int shift) override;

private:
    void DesignControls();
    void WireEvents();
    std::optional<builders::DefaultsSet> Selected() const;
    void LoadSettingsForCurrentProject();
    void SetDefaults();
    void GetOtherProjects();
    void ReadSet(const builders::DefaultsSet& set, int missingFlag);
    void EnableApply();

    bool loading_ = false;
    bool classesLoaded_ = false;
};
