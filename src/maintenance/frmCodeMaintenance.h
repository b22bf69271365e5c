// The Code Maintenance dialog: a target (the active project, or the component selected in the IDE),
// the eight tasks of that target with their stored defaults, and OK, which checks the choice, sets up
// the progress form, runs the pass (and, for the project, the procedure sort) and closes. Modeless;
// while a run is under way a second OK, Cancel and the close box are turned away.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "maintenance/modCodeMaintainance.h"
#include "platform/forms/CommonControls.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "shared/WindowPositions.h"

class frmProgress;

namespace vbide {
class VBE;
}

class frmCodeMaintenance : public forms::Form {
public:
    static constexpr std::string_view kPositionId = modGeneral::PositionOf("Code Maintenance").id;

    frmCodeMaintenance();
    ~frmCodeMaintenance() override;

    std::shared_ptr<vbide::VBE> vbInstance;

    // With blnLoadingForm, selects the stored default target (CMDT99: "1" Module, anything else Project).
    void Get_Options(bool blnLoadingForm);
    bool Processing() const { return mblnProcessing; }
    // Told of every step of the next run that this dialog starts (tests).
    void SetStepObserver(modCodeMaintainance::StepObserver observer) { stepObserver_ = std::move(observer); }

    forms::ComboBox cboType{*this, "cboType"};
    forms::ListView lvwOptions{*this, "lvwOptions"};
    forms::CommandButton cmdOK{*this, "cmdOK"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};
    forms::Menu mnuFile{*this, "mnuFile"};
    forms::Menu mnuOptions{mnuFile, "mnuOptions"};
    forms::Menu mnuCodeMaintenanceOptions{mnuOptions, "mnuCodeMaintenanceOptions"};
    forms::Menu mnuGeneralOptions{mnuOptions, "mnuGeneralOptions"};
    forms::Menu mnuSep1{mnuFile, "mnuSep1"};
    forms::Menu mnuExit{mnuFile, "mnuExit"};
    forms::Menu mnuHelp{*this, "mnuHelp"};
    forms::Menu mnuContents{mnuHelp, "mnuContents"};
    forms::Menu mnuSep2{mnuHelp, "mnuSep2"};
    forms::Menu mnuAbout{mnuHelp, "mnuAbout"};

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;

private:
    void cmdOK_Click();
    void Run();
    void CloseDialog();
    // The check of the current target's task with these words.
    bool Checked(std::string_view words) const;
    long Count_Module_Options() const;
    long Count_Project_Options() const;
    long CountChecked(std::string_view target) const;
    // The procedure sort of every component of the active project that may be changed; askReadOnly: a
    // read-only one asks whether to go on (No ends the sort), as the project pass asks.
    void SortProject(bool showProgress, bool askReadOnly);

    bool mblnProcessing = false;
    std::unique_ptr<frmProgress> progress_;
    modCodeMaintainance::StepObserver stepObserver_;
};
