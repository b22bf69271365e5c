// The Word Complete Setup dialog: the editor of the word list (settings section "WCW92"). The grid
// lists the entries in stored order, with one blank row after the last; the boxes beside it show the
// current row. Save and Delete rewrite the whole list at once. Modeless, one instance at a time.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/forms/CommonControls.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "shared/WindowPositions.h"

class frmWordCompleteSetup : public forms::Form {
public:
    frmWordCompleteSetup();

    static constexpr std::string_view kPositionId = modGeneral::PositionOf("Word Complete Setup").id;
    static constexpr long kMinWidth = 9850;
    static constexpr long kMinHeight = 6550;

    // The open dialog, or a fresh one when none is loaded: a second opening brings the first forward.
    static frmWordCompleteSetup& Open();
    // Unloads and drops the dialog (at disconnection).
    static void CloseDefault();
    static frmWordCompleteSetup* Current();

    void cmdSave_Click();
    void cmdNew_Click();
    void cmdClear_Click();
    void cmdAdd_Click();
    void cmdClose_Click();
    void grdWords_Click();

    forms::Frame fraCurrentWords{*this, "fraCurrentWords"};
    forms::MSFlexGrid grdWords{fraCurrentWords, "grdWords"};
    forms::Label lblTypedText{fraCurrentWords, "lblTypedText"};
    forms::TextBox txtTypedText{fraCurrentWords, "txtTypedText"};
    forms::Label lblCode{fraCurrentWords, "lblCode"};
    forms::RichTextBox txtCode{fraCurrentWords, "txtCode"};
    forms::CommandButton cmdSave{fraCurrentWords, "cmdSave"};
    forms::CommandButton cmdClear{fraCurrentWords, "cmdClear"};
    forms::CommandButton cmdNew{fraCurrentWords, "cmdNew"};
    forms::Label lblStandardElements{fraCurrentWords, "lblStandardElements"};
    forms::ImageCombo imgcboStandardElements{fraCurrentWords, "imgcboStandardElements"};
    forms::CommandButton cmdAdd{fraCurrentWords, "cmdAdd"};
    forms::CommandButton cmdClose{*this, "cmdClose"};
    forms::Menu mnuFile{*this, "mnuFile"};
    forms::Menu mnuOptions{mnuFile, "mnuOptions"};
    forms::Menu mnuWordCompleteOptions{mnuOptions, "mnuWordCompleteOptions"};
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
    void Setup_Grid();
    void Update_Registry();
    void LoadFormProperties();
    void LoadElements();
    // Fills the boxes from the grid's current row and sets the buttons for it.
    void ShowCurrentRow();
    void BoxesChanged();
    void grdWords_KeyDown(int& keyCode, int shift);
    void txtCode_KeyDown(int& keyCode, int shift);
    void txtTypedText_GotFocus();
    void mnuWordCompleteOptions_Click();
    // The row (other than `except`) whose typed text equals the text, letter case ignored; 0 for none.
    long RowOfTypedText(std::string_view typed, long except) const;

    bool busy_ = false;
    std::string tabText_;
};
