// The Mass Property Updater: one design-time property set to one value on every control of the selected
// designer that has it, or of every form-like designer of the active project, and on request on the
// designer itself. Modeless; the launcher hands it the IDE and fills its property list.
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
class VBComponent;
}  // namespace vbide

class frmMassPropertyUpdater : public forms::Form {
public:
    static constexpr std::string_view kPositionId = modGeneral::PositionOf("Mass Property Updater").id;

    frmMassPropertyUpdater();

    std::shared_ptr<vbide::VBE> vbInstance;

    // Fills the property list for the IDE's selected component.
    void LoadProps();
    // The designer's distinct, non-blank property names (its first control of each class, and the form
    // property names with includeForm), sorted without regard to case.
    std::vector<std::string> GetUniqueProperties(const std::shared_ptr<vbide::VBComponent>& objVBComp,
                                                 bool blnIncludeForm);
    // Sets the property on one component's designer; a refusal ends that designer's update with its
    // message. The controls met that lack the property (menus aside) are added to the update's list of
    // them, which its closing message names.
    void UpdateControlProperty(const std::shared_ptr<vbide::VBComponent>& objVBComp, const std::string& strProp,
                               const std::string& strValue, const std::string& strSize, const std::string& strStyle);

    forms::Frame fraProperties{*this, "fraProperties"};
    forms::Label lblProperties{fraProperties, "lblProperties"};
    forms::ComboBox cboProps{fraProperties, "cboProps"};
    forms::CheckBox chkIncludeForm{fraProperties, "chkIncludeForm"};
    forms::CheckBox chkApplyProject{fraProperties, "chkApplyProject"};
    forms::Label lblValue{fraProperties, "lblValue"};
    forms::TextBox txtValue{fraProperties, "txtValue"};
    forms::Label lblSize{fraProperties, "lblSize"};
    forms::TextBox txtFontSize{fraProperties, "txtFontSize"};
    forms::Label lblStyle{fraProperties, "lblStyle"};
    forms::ComboBox cboFontStyle{fraProperties, "cboFontStyle"};
    forms::CommandButton cmdUpdate{*this, "cmdUpdate"};
    forms::CommandButton cmdClose{*this, "cmdClose"};

    forms::Menu mnuFile{*this, "mnuFile"};
    forms::Menu mnuOptions{mnuFile, "mnuOptions"};
    forms::Menu mnuGeneral{mnuOptions, "mnuGeneral"};
    forms::Menu mnuFileSep{mnuFile, "mnuFileSep"};
    forms::Menu mnuExit{mnuFile, "mnuExit"};
    forms::Menu mnuHelp{*this, "mnuHelp"};
    forms::Menu mnuContents{mnuHelp, "mnuContents"};
    forms::Menu mnuHelpSep{mnuHelp, "mnuHelpSep"};
    forms::Menu mnuAbout{mnuHelp, "mnuAbout"};

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_KeyDown(int& keyCode, int shift) override;

private:
    void FillProperties();
    // The controls the current update met without the property, as the closing message names them.
    std::vector<std::string> lacking_;
    bool wholeProject_ = false;
    void cboProps_Click();
    void chkIncludeForm_Click();
    void cmdUpdate_Click();
};
