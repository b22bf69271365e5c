// The Custom Error Handlers editor: creates, edits and deletes the named handler templates under
// ManEs148\Custom. It is their only writer; the code window's "Custom Errors" items, the Auto Coder, the
// builders and the Control Coder read them. Shown modally by modGeneral::ShowCustomErrorHandlers, loaded
// afresh at every opening.
#pragma once

#include <string>
#include <string_view>

#include "platform/forms/CommonControls.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "shared/WindowPositions.h"

class frmCustomErrorHandlers : public forms::Form {
public:
    frmCustomErrorHandlers();

    static constexpr std::string_view kPositionId = modGeneral::PositionOf("ManEs148").id;
    static constexpr long kMaxHandlers = 12;

    // True while the dialog fills itself: a selection then asks nothing and the editor's changes leave
    // Save alone.
    bool Loading() const { return loading_; }
    void SetLoading(bool v) { loading_ = v; }

    // Refills the list from the store and sets what can be used.
    void GetErrorTypes();
    // Stores the editor's text as the handler of that name.
    void Save_Error(std::string_view name);
    void Load_StandardElements();

    void cboErrors_Click();
    void cmdAdd_Click();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdClear_Click();
    void cmdAddElements_Click();
    void cmdClose_Click();

    forms::Label lblErrors{*this, "lblErrors"};
    forms::ComboBox cboErrors{*this, "cboErrors"};
    forms::CommandButton cmdDelete{*this, "cmdDelete"};
    forms::Label lblName{*this, "lblName"};
    forms::TextBox txtName{*this, "txtName"};
    forms::CommandButton cmdAdd{*this, "cmdAdd"};
    forms::Frame fraCode{*this, "fraCode"};
    forms::RichTextBox txtError{fraCode, "txtError"};
    forms::CommandButton cmdSave{fraCode, "cmdSave"};
    forms::CommandButton cmdClear{fraCode, "cmdClear"};
    forms::Label lblStandardElements{fraCode, "lblStandardElements"};
    forms::ImageCombo cboStandardElements{fraCode, "cboStandardElements"};
    forms::CommandButton cmdAddElements{fraCode, "cmdAddElements"};
    forms::CommandButton cmdClose{*this, "cmdClose"};
    forms::Menu mnuFile{*this, "mnuFile"};
    forms::Menu mnuOptions{mnuFile, "mnuOptions"};
    forms::Menu mnuCustomErrorHandlersOptions{mnuOptions, "mnuCustomErrorHandlersOptions"};
    forms::Menu mnuGeneral{mnuOptions, "mnuGeneral"};
    forms::Menu mnuFileSep{mnuFile, "mnuFileSep"};
    forms::Menu mnuExit{mnuFile, "mnuExit"};
    forms::Menu mnuHelp{*this, "mnuHelp"};
    forms::Menu mnuContents{mnuHelp, "mnuContents"};
    forms::Menu mnuHelpSep{mnuHelp, "mnuHelpSep"};
    forms::Menu mnuAbout{mnuHelp, "mnuAbout"};

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;

private:
    void txtError_KeyDown(int& keyCode, int shift);
    void txtError_Change();
    void txtName_Change();
    void mnuCustomErrorHandlersOptions_Click();
    // The question about unsaved changes; true on Yes.
    static bool KeepChanges();

    bool loading_ = false;
    // The handler whose text the editor holds (the name under which pending changes are saved).
    std::string remembered_;
    std::string tabText_;
};
