// The MsgBox Builder: composes one MsgBox statement (a plain call, an answer assigned to a variable, an
// If testing one answer, or a Select Case over the answers of the button set) from a title, a caption,
// an icon, a button set and a modality. Copy puts it on the clipboard, Paste writes it at the caret of
// the IDE's selected component, View shows the message box itself. Modeless.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/forms/CommonControls.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "shared/WindowPositions.h"

namespace vbide {
class CodeModule;
class VBE;
}

class frmMsgboxBuilder : public forms::Form {
public:
    frmMsgboxBuilder();

    static constexpr std::string_view kPositionId = modGeneral::PositionOf("MsgBox Builder").id;
    static constexpr long kWidth = 4920;
    static constexpr long kHeight = 4440;

    std::shared_ptr<vbide::VBE> vbInstance;

    // The statement with the indentation n (blanks) for its If / End if, or its branches and End Select.
    std::string GetMessageCode(long n);

    void cboOptions_Click();
    void cmdCritical_Click();
    void cmdQuestion_Click();
    void cmdExclamation_Click();
    void cmdCopyToClipboard_Click();
    void cmdPasteCode_Click();
    void cmdView_Click();
    void cmdClose_Click();

    forms::ImageList ImageList1{*this, "ImageList1"};
    forms::ImageList iltEquals{*this, "iltEquals"};
    forms::Frame fraMsgBox{*this, "fraMsgBox"};
    forms::Label lblTitle{fraMsgBox, "lblTitle"};
    forms::TextBox txtTitle{fraMsgBox, "txtTitle"};
    forms::Label lblCaption{fraMsgBox, "lblCaption"};
    forms::TextBox txtCaption{fraMsgBox, "txtCaption"};
    forms::Label lblIcons{fraMsgBox, "lblIcons"};
    forms::CommandButton cmdExclamation{fraMsgBox, "cmdExclamation"};
    forms::CommandButton cmdQuestion{fraMsgBox, "cmdQuestion"};
    forms::CommandButton cmdCritical{fraMsgBox, "cmdCritical"};
    forms::Label lblSelected{fraMsgBox, "lblSelected"};
    forms::PictureBox picSelectedIcon{fraMsgBox, "picSelectedIcon"};
    forms::Label lblButton{fraMsgBox, "lblButton"};
    forms::ImageCombo imgcboButtons{fraMsgBox, "imgcboButtons"};
    forms::Label lblModal{fraMsgBox, "lblModal"};
    forms::ImageCombo imgcboModal{fraMsgBox, "imgcboModal"};
    forms::Label lblOptions{fraMsgBox, "lblOptions"};
    forms::ComboBox cboOptions{fraMsgBox, "cboOptions"};
    forms::TextBox txtVariable{fraMsgBox, "txtVariable"};
    forms::ImageCombo imgcboEquals{fraMsgBox, "imgcboEquals"};
    forms::CommandButton cmdCopyToClipboard{fraMsgBox, "cmdCopyToClipboard"};
    forms::CommandButton cmdPasteCode{fraMsgBox, "cmdPasteCode"};
    forms::CommandButton cmdView{fraMsgBox, "cmdView"};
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
    const std::string& SelectedIcon() const { return selectedIcon_; }
    void SetSelectedIcon(std::string v) { selectedIcon_ = std::move(v); }

    void LoadIconTypes();
    void LoadButtonTypes();
    void LoadModalTypes();
    void SetTabIndexes();
    void ChooseIcon(forms::CommandButton& button, std::string_view value, std::string_view procedure);
    void EnableCopyAndPaste(bool on);
    void txtVariable_Change();
    void SavePosition();
    std::string GetButtonCases(long buttons);

    std::string selectedIcon_;
};

namespace msgboxbuilder {

// The constants and branches of the button sets (by value 0..5), icons (by SelectedIcon) and answers
// (by the Use If picker's key).
std::string GetButtonsConstant(long buttons);
std::string GetIconConstant(std::string_view selectedIcon);
std::string GetResultConstant(std::string_view key);

// Where Paste writes the statement: `count` lines from `first` give way to `text` (count 0: the text goes
// in before line `first`).
struct PastedStatement {
    long first = 0;
    long count = 0;
    std::string text;
};
// The statement pasted with the caret on `line` before column `column` (1-based) of the module.
// `compose(n)` gives the statement with the indentation n; `useIf` is the If form, which indents itself.
// No line of the module changes: the statement goes on lines of its own, with the indentation of the
// caret's line, below the line (below the last line of a continued statement) when the caret stands past
// the line's code, above it (above a continued statement's first line) otherwise; below a procedure's
// title and above its End line wherever the caret is, so that it stays inside the procedure. A blank
// line takes the statement in its place, indented to the caret; past the module's last line it is added
// at the end.
PastedStatement PastePlace(vbide::CodeModule& module, long line, long column, bool useIf,
                           const std::function<std::string(long)>& compose);

}  // namespace msgboxbuilder
