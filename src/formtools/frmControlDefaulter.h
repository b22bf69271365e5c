// The Control Defaulter: a modeless dialog that lists every property of a control on the form designer
// with its current value, lets the developer move the wanted ones into the list of defaults, and stores
// them (ControlDefaulterStore) for one project or "Any Project", with the type's Confirm flag. It also
// copies all defaults of another project into the selected one and clears a project.
//
// The launcher checks the selected designer, sets vbInstance, calls LoadForm with the designer, the
// active project's name and the control (the single selected one, else the first), and shows the dialog.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "shared/WindowPositions.h"

namespace vbide {
class VBE;
class VBForm;
class VBControl;
}  // namespace vbide

class frmControlDefaulter : public forms::Form {
public:
    frmControlDefaulter();

    static constexpr std::string_view kPositionId = modGeneral::PositionOf("Control Defaulter").id;
    static constexpr long kMinWidth = 8580;
    static constexpr long kMinHeight = 6315;

    std::shared_ptr<vbide::VBE> vbInstance;

    void LoadForm(const std::shared_ptr<vbide::VBForm>& objForm, std::string_view strProjectName,
                  std::string_view strClassName, std::string_view strProgID,
                  const std::shared_ptr<vbide::VBControl>& objFormsVBControl);
    void MoveControlProperties(vbide::VBControl& control);
    void MoveSelectedProperties(std::string_view strProgID);
    // Adds "name<TAB>(text)" to the list of all properties.
    void AddControlProperty(std::string_view name, std::string_view text);

    const std::string& ProgID() const { return progId_; }
    void SetProgID(std::string v) { progId_ = std::move(v); }

    void cboControls_Click();
    void cboProject_Click() { cboControls_Click(); }
    void cmdSelectOne_Click();
    void cmdUnSelectOne_Click();
    void cmdUnSelectAll_Click();
    void cmdApply_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdClear_Click();
    void cmdProjectSetup_Click();
    void GetOtherProjects();
    void SaveDefaults();

    // ---- controls
    forms::Frame fraProperties{*this, "fraProperties"};
    forms::Frame fraOptions{fraProperties, "fraOptions"};
    forms::Label lblProject{fraOptions, "lblProject"};
    forms::ComboBox cboProject{fraOptions, "cboProject"};
    forms::CommandButton cmdClear{fraOptions, "cmdClear"};
    forms::Label lblSetProjectAs{fraOptions, "lblSetProjectAs"};
    forms::ComboBox cboOtherProjects{fraOptions, "cboOtherProjects"};
    forms::CommandButton cmdProjectSetup{fraOptions, "cmdProjectSetup"};
    forms::Label lblControls{fraOptions, "lblControls"};
    forms::ComboBox cboControls{fraOptions, "cboControls"};
    forms::CheckBox chkConfirm{fraOptions, "chkConfirm"};
    forms::Label lblAllProperties{fraProperties, "lblAllProperties"};
    forms::ListBox lstAllProperties{fraProperties, "lstAllProperties"};
    forms::CommandButton cmdSelectOne{fraProperties, "cmdSelectOne"};
    forms::CommandButton cmdUnSelectOne{fraProperties, "cmdUnSelectOne"};
    forms::CommandButton cmdUnSelectAll{fraProperties, "cmdUnSelectAll"};
    forms::Label lblSelectedProperties{fraProperties, "lblSelectedProperties"};
    forms::ListBox lstSelectedProperties{fraProperties, "lstSelectedProperties"};
    forms::CommandButton cmdOK{*this, "cmdOK"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};
    forms::CommandButton cmdApply{*this, "cmdApply"};

    forms::Menu mnuFile{*this, "mnuFile"};
    forms::Menu mnuFileOptions{mnuFile, "mnuFileOptions"};
    forms::Menu mnuFileGeneral{mnuFileOptions, "mnuFileGeneral"};
    forms::Menu mnuFileSep{mnuFile, "mnuFileSep"};
    forms::Menu mnuExit{mnuFile, "mnuExit"};
    forms::Menu mnuHelp{*this, "mnuHelp"};
    forms::Menu mnuHelpContents{mnuHelp, "mnuHelpContents"};
    forms::Menu mnuHelpSep{mnuHelp, "mnuHelpSep"};
    forms::Menu mnuHelpAbout{mnuHelp, "mnuHelpAbout"};

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_KeyDown(int& keyCode, int shift) override;

private:
    void DesignControls();
    void WireEvents();
    void ShowHelp();
    void ReadConfirm();
    // Highlights the entry at `index`, or the last one when the list is shorter.
    static void HighlightNear(forms::ListBox& list, long index);

    bool loading_ = false;
    bool applyRefused_ = false;
    std::string progId_;
    std::weak_ptr<vbide::VBForm> keptForm_;
    std::weak_ptr<vbide::VBControl> keptControl_;
};

namespace host::tools {
struct Launch;
}

namespace formtools {

// The host's entries: the launcher's hand-over (the control to list, the IDE), the release at
// disconnection, and the dialog while it is held (nullptr before its first opening and after a release).
void LaunchControlDefaulter(host::tools::Launch& launch);
void CloseControlDefaulter();
frmControlDefaulter* ControlDefaulter();

}  // namespace formtools
