// The Menu Copier: the form selected in the IDE gets the menus of another form of the active project,
// as that form's file last saved them. The copied menu blocks replace the target's own (after the
// developer agrees) in the IDE's designer, in one change that keeps the target's unsaved work; the
// target's file is written when its project is saved. Modal; the launcher unloads it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/forms/CommonControls.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "shared/WindowPositions.h"

namespace vbide {
class VBE;
}

class frmMenuCopier : public forms::Form {
public:
    static constexpr std::string_view kPositionId = modGeneral::PositionOf("Menu Copier").id;

    frmMenuCopier();

    std::shared_ptr<vbide::VBE> vbInstance;

    // Places the dialog where it was last stored and fills the list; answers LoadFormsWithMenus.
    std::string SetUpForm();
    // Lists the other forms of the active project that have menus: "Select Form" without a selected
    // component, "False" when none has, "True" when some have, "" after a reported error.
    std::string LoadFormsWithMenus();
    // Copies the menus of the form of the selected row into the selected form.
    void UpdateFormWithMenus();

    forms::Frame fraMenus{*this, "fraMenus"};
    forms::ListView lvwMenus{fraMenus, "lvwMenus"};
    forms::CommandButton cmdUpdate{*this, "cmdUpdate"};
    forms::CommandButton cmdClose{*this, "cmdClose"};

    forms::Menu mnuFile{*this, "mnuFile"};
    forms::Menu mnuOptions{mnuFile, "mnuOptions"};
    forms::Menu mnuFileGeneral{mnuOptions, "mnuFileGeneral"};
    forms::Menu mnuFileSep{mnuFile, "mnuFileSep"};
    forms::Menu mnuExit{mnuFile, "mnuExit"};
    forms::Menu mnuHelp{*this, "mnuHelp"};
    forms::Menu mnuHelpContents{mnuHelp, "mnuHelpContents"};
    forms::Menu mnuSepBar3{mnuHelp, "mnuSepBar3"};
    forms::Menu mnuHelpAbout{mnuHelp, "mnuHelpAbout"};

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_KeyDown(int& keyCode, int shift) override;

private:
    void cmdUpdate_Click();
};
