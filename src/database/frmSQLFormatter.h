// The SQL Formatter window: the developer pastes a statement into the upper box and Format SQL puts the
// code that builds it in a string variable into the lower box and on the clipboard.
//
// The window reads its option controls from the store when it is set up (SetUpForm, run by every
// launch), and the casing and left-align options at every Format; the engine itself
// (modSQLFormatter.h) sees no store. One window at a time: ShowSQLFormatter creates it on first use and
// anew after it was closed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "shared/WindowPositions.h"

class frmSQLFormatter : public forms::Form {
public:
    frmSQLFormatter();

    static constexpr std::string_view kPositionId = modGeneral::PositionOf("SQL Formatter").id;

    // The option controls from the stored settings. Errors are reported.
    void SetUpForm();
    // Set by every edit of the four boxes and every click of the three check boxes; cleared on load and
    // by Format.
    bool Changed() const { return changed_; }
    void SetChanged(bool v) { changed_ = v; }

    // The engine's recasing with the stored casing options; "" after a reported error.
    std::string FormatCaps(const std::string& statement);
    // The engine's code with the stored left-align option. In the long form the code also goes on the
    // clipboard and the focus to the output box. "" after a reported error.
    std::string FormatSQL(const std::string& statement, std::int32_t lineLength, bool continuation,
                          const std::string& variable, bool declare);

    void cmdFormat_Click();
    void cmdClose_Click();

    forms::Frame fraOptions{*this, "fraOptions"};
    forms::CheckBox chkDeclareVariable{fraOptions, "chkDeclareVariable"};
    forms::TextBox txtVar{fraOptions, "txtVar"};
    forms::CheckBox chkContinuations{fraOptions, "chkContinuations"};
    forms::Label lblLineLen{fraOptions, "lblLineLen"};
    forms::TextBox txtLineLen{fraOptions, "txtLineLen"};
    forms::CheckBox chkQuotes{fraOptions, "chkQuotes"};
    forms::TextBox txtOldString{*this, "txtOldString"};
    forms::TextBox txtNewString{*this, "txtNewString"};
    forms::CommandButton cmdFormat{*this, "cmdFormat"};
    forms::CommandButton cmdClose{*this, "cmdClose"};

    forms::Menu mnuFile{*this, "mnuFile"};
    forms::Menu mnuOptions{mnuFile, "mnuOptions"};
    forms::Menu mnuSQLFormatter{mnuOptions, "mnuSQLFormatter"};
    forms::Menu mnuGeneral{mnuOptions, "mnuGeneral"};
    forms::Menu mnuFileSep{mnuFile, "mnuFileSep"};
    forms::Menu mnuExit{mnuFile, "mnuExit"};
    forms::Menu mnuHelp{*this, "mnuHelp"};
    forms::Menu mnuContentsFile{mnuHelp, "mnuContentsFile"};
    forms::Menu mnuSepBar4{mnuHelp, "mnuSepBar4"};
    forms::Menu mnuAbout{mnuHelp, "mnuAbout"};

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_KeyDown(int& keyCode, int shift) override;

private:
    void DesignControls();
    void WireEvents();
    void chkDeclareVariable_Click();
    void txtLineLen_LostFocus();
    void txtVar_LostFocus();
    void ShowHelp();

    bool changed_ = false;
};

// The host's SQL Formatter command: restores the window's position, sets it up and shows it without
// modality; the same steps bring an open window forward. Errors are ignored step by step.
void ShowSQLFormatter();
// The open window; nullptr when there is none.
frmSQLFormatter* SQLFormatterWindow();
// Unloads the window and its options dialog (the add-in's disconnection).
void CloseSQLFormatter();
