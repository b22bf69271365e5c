// The Template Coder: copies event procedures of one control on the selected designer (the template) to
// other controls of its class there, with the template's name replaced by the receiver's. Modeless; the
// launcher sets vbInstance, restores the position, shows it and calls Load.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/forms/CommonControls.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "shared/WindowPositions.h"

namespace vbide {
class VBE;
}

class frmTemplateCoder : public forms::Form {
public:
    frmTemplateCoder();

    static constexpr std::string_view kPositionId = modGeneral::PositionOf("Template Coder").id;
    static constexpr long kMinWidth = 4260;
    static constexpr long kMinHeight = 5700;

    std::shared_ptr<vbide::VBE> vbInstance;

    // Lists the controls of the selected designer that have event procedures; empties both check-box
    // lists, so nothing of an earlier template stays offered.
    void Load();
    // True when at least one item of the list is ticked.
    bool Atleast1ColumnClicked(const forms::ListView& list) const;

    void cboTemplateControl_Click();
    void cmdGenerateCode_Click();
    void cmdClose_Click();

    forms::Label lblTemplateControl{*this, "lblTemplateControl"};
    forms::ComboBox cboTemplateControl{*this, "cboTemplateControl"};
    forms::Label lblTemplateEvents{*this, "lblTemplateEvents"};
    forms::ListView lvwTemplateProcedures{*this, "lvwTemplateProcedures"};
    forms::Label lblControls{*this, "lblControls"};
    forms::ListView lvwControls{*this, "lvwControls"};
    forms::CommandButton cmdGenerateCode{*this, "cmdGenerateCode"};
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
    // "name - class" for each control of the selected designer that is not a control array member, of
    // the class when one is given.
    std::vector<std::string> GetFormControls(std::string_view className);
    void SetGenerate();
    void ClearLists();

    // The controls offered as templates: name and class, in the order Load found them.
    std::vector<std::pair<std::string, std::string>> templates_;
    bool eventsFound_ = false;
};

namespace templatecoder {

// The template procedure's text for the receiver: the template's name replaced wherever it stands as a
// whole identifier (in strings and comments too), and as the start of the template's event procedure
// names (cmdOK_Click).
std::string CopyFor(std::string_view text, std::string_view templateName, std::string_view receiver);
// The receiver's procedure for a template procedure: the receiver's name and the template procedure's
// name after the template's name (cmd_OK_Click for cmd_OK gives cmdNo_Click for cmdNo).
std::string ProcedureFor(std::string_view procedure, std::string_view templateName, std::string_view receiver);

}  // namespace templatecoder
