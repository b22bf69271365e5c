// The Control Coder dialog: edits the store of default event code (controlcoder::store) for the control
// types of the selected designer, per project or for "Any Project": per event the code, the error handler,
// Create Header and Confirm Code. Modeless; the launcher sets vbInstance, calls LoadForm and shows it.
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

class frmControlCoder : public forms::Form {
public:
    frmControlCoder();

    static constexpr std::string_view kPositionId = modGeneral::PositionOf("Control Coder").id;
    static constexpr std::string_view kNoEvents = "No events found for control type.";
    static constexpr long kMinWidth = 8505;
    static constexpr long kMinHeight = 7365;

    std::shared_ptr<vbide::VBE> vbInstance;
    // True while the stored values of an event are put into the controls: the change handlers then
    // leave Save and Clear alone.
    bool Loading = false;

    // Fills the dialog for the project and the control type (a ProgID); errors are reported.
    void LoadForm(std::string_view strProjectName, std::string_view strClassName);
    // The launcher's last step: the text of the events list unselected, the focus in the code box.
    void FocusCode();

    void cboProject_Click();
    void cboControls_Click();
    void cboEvents_Click();
    void cmdSave_Click();
    void cmdClear_Click();
    void cmdAdd_Click();
    void cmdClearEvent_Click();
    void cmdClearControls_Click();
    void cmdClearProject_Click();
    void cmdProjectSetup_Click();
    void cmdClose_Click();
    void mnuControlCoderOptions_Click();

    forms::Frame fraControlCoder{*this, "fraControlCoder"};
    forms::Label lblProject{fraControlCoder, "lblProject"};
    forms::ComboBox cboProject{fraControlCoder, "cboProject"};
    forms::CommandButton cmdClearProject{fraControlCoder, "cmdClearProject"};
    forms::Label lblSetProjectAs{fraControlCoder, "lblSetProjectAs"};
    forms::ComboBox cboOtherProjects{fraControlCoder, "cboOtherProjects"};
    forms::CommandButton cmdProjectSetup{fraControlCoder, "cmdProjectSetup"};
    forms::Frame fraOptions{fraControlCoder, "fraOptions"};
    forms::Label lblControl{fraOptions, "lblControl"};
    forms::ComboBox cboControls{fraOptions, "cboControls"};
    forms::CommandButton cmdClearControls{fraOptions, "cmdClearControls"};
    forms::Label lblEvents{fraOptions, "lblEvents"};
    forms::ComboBox cboEvents{fraOptions, "cboEvents"};
    forms::Label lblErrorHandler{fraOptions, "lblErrorHandler"};
    forms::ComboBox cboErrorHandler{fraOptions, "cboErrorHandler"};
    forms::CommandButton cmdClearEvent{fraOptions, "cmdClearEvent"};
    forms::CheckBox chkCreateHeader{fraOptions, "chkCreateHeader"};
    forms::CheckBox chkConfirm{fraOptions, "chkConfirm"};
    forms::RichTextBox txtCode{fraControlCoder, "txtCode"};
    forms::CommandButton cmdSave{fraControlCoder, "cmdSave"};
    forms::CommandButton cmdClear{fraControlCoder, "cmdClear"};
    forms::CommandButton cmdColorCode{fraControlCoder, "cmdColorCode"};
    forms::Label lblStandardElements{fraControlCoder, "lblStandardElements"};
    forms::ImageCombo imgcboStandardElements{fraControlCoder, "imgcboStandardElements"};
    forms::CommandButton cmdAdd{fraControlCoder, "cmdAdd"};
    forms::CommandButton cmdClose{*this, "cmdClose"};
    forms::Menu mnuFile{*this, "mnuFile"};
    forms::Menu mnuCustomErrorHandlers{mnuFile, "mnuCustomErrorHandlers"};
    forms::Menu mnuFileSep1{mnuFile, "mnuFileSep1"};
    forms::Menu mnuOptions{mnuFile, "mnuOptions"};
    forms::Menu mnuControlCoderOptions{mnuOptions, "mnuControlCoderOptions"};
    forms::Menu mnuGeneral{mnuOptions, "mnuGeneral"};
    forms::Menu mnuFileSep2{mnuFile, "mnuFileSep2"};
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
    void GetOtherProjects();
    void DeleteProject();
    void txtCode_Change();
    void txtCode_KeyDown(int& keyCode, int shift);
    void OptionChanged();
    // The chosen event line without its "* " mark.
    std::string EventLine() const;
    bool HasEvents() const;
    void SetEventControls(bool enabled);

    std::string tabSpaces_;
};
