// The General Options dialog: the options shared by the whole suite on six pages of one tabbed
// control — General, Headers, Add-ins Display, Variable Prefixes, Proc. Recoder (with the random GUID
// and DLL base functions) and Module Headers.
//
// OK stores the General, Headers and Proc. Recoder pages and the prefix table, after asking once for
// each page whose own Update button marks an edit not yet applied; Cancel closes and stores nothing.
// The add-ins display, the rename prefixes, the module header templates and their switch are stored by
// their pages' own buttons at once.
//
// Opening: one dialog at a time. The host's General Options command calls OpenGeneralOptions (shown
// without modality; a second call brings the same dialog forward with its edits); the File menus of
// the tool dialogs call ShowGeneralOptions (modal; while the dialog is already open without modality
// it brings that one forward instead). The host calls UnloadGeneralOptions when it disconnects.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/CommonControls.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/vb/Error.h"
#include "shared/WindowPositions.h"

namespace vbide {
class VBE;
}

class frmGeneralOptions : public forms::Form {
public:
    frmGeneralOptions();

    // The position id of the dialog's window place.
    static constexpr std::string_view kPositionId = modGeneral::PositionOf("General Options").id;

    // The type whose commands the Add-ins Display list shows: "Menu" or "Toolbar".
    const std::string& CurrentDisplayType() const { return currentDisplayType_; }
    void SetCurrentDisplayType(std::string v) { currentDisplayType_ = std::move(v); }
    bool PrefixUpdateFailed() const { return prefixUpdateFailed_; }
    const std::string& TabSpaces() const { return tabSpaces_; }

    // ---- the dialog
    void Load_Options_From_Registry();
    void Update_Registry();
    void SaveWindowPosition();
    void cmdOK_Click();
    void cmdCancel_Click();

    // ---- page lists and page switching
    void LoadHeaderFields();
    void LoadVizaRizirurItems();
    void LoadModuleHeaderElements();
    void SetTabs1(bool show);
    void SetTabs2(bool show);
    void SetTabs3(bool show);
    void SetTabs4(bool show);
    void SetTabs5(bool show);
    void SetTabs6(bool show);
    void tabOptions_Click();

    // ---- add-ins display
    void Display_Addins();
    void PutAddinsIntoListview(const std::string& type);
    void SetAddinValuesMenus(const std::string& type);
    void UpdateOrderAndEnabledStatus(const std::string& barKind);
    void CreateDefaultMenusToolbarChecked();
    void cboType_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdDisplayAddinsUpdate_Click();
    void cmdAddinsDisplayRestoreDefaults_Click();

    // ---- variable prefixes
    void LoadVariablePrefixes();
    void lvwVariablePrefixes_Click();
    void lvwVariablePrefixes_KeyDown(int& keyCode, int shift);
    void cmdUpdate_Click();
    void cmdRestore_Click();

    // ---- module headers
    void chkModuleHeader_Click();
    void cboModuleType_Click();
    void cmdAdd_Click();
    void cmdUpdateModuleHeaders_Click();
    void txtModuleHeader_KeyDown(int& keyCode, int shift);

    // ---- general and header field rules
    void chkDisplayHeader_Click();
    void chkIndentHeader_Click();
    void chkIndentCode_Click();
    void chkUserName_Click();
    void chkDeleteCodeDeleteControl_Click();
    void chkRenameComponents_Click();
    void cboCompType_Click();
    void cmdCompUpdate_Click();

    // ---- random functions
    void cmdRandom_Click();

    // ---- controls: the tab control and the buttons below it
    forms::SSTab tabOptions{*this, "tabOptions"};

    // Page 0: General
    forms::Frame fraGeneral{tabOptions, 0, "fraGeneral"};
    forms::CheckBox chkMaxForms{fraGeneral, "chkMaxForms"};
    forms::CheckBox chkRemoveCFiles{fraGeneral, "chkRemoveCFiles"};
    forms::CheckBox chkBeginGroup{fraGeneral, "chkBeginGroup"};
    forms::CheckBox chkAddToolbarSeparator{fraGeneral, "chkAddToolbarSeparator"};
    forms::CheckBox chkControlMenuSeparator{fraGeneral, "chkControlMenuSeparator"};
    forms::CheckBox chkUseOwnToolbar{fraGeneral, "chkUseOwnToolbar"};
    forms::CheckBox chkUseOwnMenu{fraGeneral, "chkUseOwnMenu"};
    forms::CheckBox chkAddVBError{fraGeneral, "chkAddVBError"};
    forms::CheckBox chkUserName{fraGeneral, "chkUserName"};
    forms::TextBox txtUsername{fraGeneral, "txtUsername"};
    forms::CheckBox chkIndentCode{fraGeneral, "chkIndentCode"};
    forms::Label lblCodeTabs{fraGeneral, "lblCodeTabs"};
    forms::TextBox txtCodeTabs{fraGeneral, "txtCodeTabs"};
    forms::Label lblDateFormat{fraGeneral, "lblDateFormat"};
    forms::ComboBox cboDateFormat{fraGeneral, "cboDateFormat"};
    forms::CheckBox chkClearVBW{fraGeneral, "chkClearVBW"};
    forms::CheckBox chkDeleteCodeDeleteControl{fraGeneral, "chkDeleteCodeDeleteControl"};
    forms::CheckBox chkConfirmDeleteCode{fraGeneral, "chkConfirmDeleteCode"};
    forms::CheckBox chkConfirmCancel{fraGeneral, "chkConfirmCancel"};
    forms::CheckBox chkPreserveClipboard{fraGeneral, "chkPreserveClipboard"};
    forms::CheckBox chkRenameControlInCode{fraGeneral, "chkRenameControlInCode"};
    forms::CheckBox chkSaveWindowLocation{fraGeneral, "chkSaveWindowLocation"};
    forms::CheckBox chkRenameComponents{fraGeneral, "chkRenameComponents"};
    forms::Label lblCompPrefix{fraGeneral, "lblCompPrefix"};
    forms::TextBox txtCompPrefix{fraGeneral, "txtCompPrefix"};
    forms::Label lblCompType{fraGeneral, "lblCompType"};
    forms::ComboBox cboCompType{fraGeneral, "cboCompType"};
    forms::CommandButton cmdCompUpdate{fraGeneral, "cmdCompUpdate"};
    forms::Label lblMaxWidthCodeLine{fraGeneral, "lblMaxWidthCodeLine"};
    forms::TextBox txtMaxWidthCodeLine{fraGeneral, "txtMaxWidthCodeLine"};
    forms::Frame fraEnhancedClipboard{tabOptions, 0, "fraEnhancedClipboard"};
    forms::CheckBox chkClearClipboardOnPaste{fraEnhancedClipboard, "chkClearClipboardOnPaste"};
    forms::CheckBox chkAddBlankLineOnCopy{fraEnhancedClipboard, "chkAddBlankLineOnCopy"};

    // Page 1: Headers
    forms::Frame fraHeaderFields{tabOptions, 1, "fraHeaderFields"};
    forms::ListView lvwHeaderFields{fraHeaderFields, "lvwHeaderFields"};
    forms::Frame fraHeader{tabOptions, 1, "fraHeader"};
    forms::CheckBox chkDisplayHeader{fraHeader, "chkDisplayHeader"};
    forms::CheckBox chkLineAfterHeader{fraHeader, "chkLineAfterHeader"};
    forms::CheckBox chkBlankLinesInHeader{fraHeader, "chkBlankLinesInHeader"};
    forms::Label lblCommentChar{fraHeader, "lblCommentChar"};
    forms::TextBox txtCommentCharacter{fraHeader, "txtCommentCharacter"};
    forms::CheckBox chkIndentHeader{fraHeader, "chkIndentHeader"};
    forms::Label lblHeaderTabs{fraHeader, "lblHeaderTabs"};
    forms::TextBox txtHeaderTabs{fraHeader, "txtHeaderTabs"};
    forms::Label lblNochars{fraHeader, "lblNochars"};
    forms::TextBox txtNumOfCommentCharacters{fraHeader, "txtNumOfCommentCharacters"};

    // Page 2: Add-ins Display
    forms::Frame fraDisplayAddins{tabOptions, 2, "fraDisplayAddins"};
    forms::Label lblType{fraDisplayAddins, "lblType"};
    forms::ImageCombo cboType{fraDisplayAddins, "cboType"};
    forms::CommandButton cmdDisplayAddinsUpdate{fraDisplayAddins, "cmdDisplayAddinsUpdate"};
    forms::CommandButton cmdAddinsDisplayRestoreDefaults{fraDisplayAddins, "cmdAddinsDisplayRestoreDefaults"};
    forms::CommandButton cmdDown{fraDisplayAddins, "cmdDown"};
    forms::CommandButton cmdUp{fraDisplayAddins, "cmdUp"};
    forms::ListView lvwAddins{fraDisplayAddins, "lvwAddins"};
    forms::ListView lvwOthers{fraDisplayAddins, "lvwOthers"};

    // Page 3: Variable Prefixes
    forms::Frame fraVariablePrefixes{tabOptions, 3, "fraVariablePrefixes"};
    forms::ListView lvwVariablePrefixes{fraVariablePrefixes, "lvwVariablePrefixes"};
    forms::Label lblVariablePrefix{fraVariablePrefixes, "lblVariablePrefix"};
    forms::TextBox txtVariablePrefix{fraVariablePrefixes, "txtVariablePrefix"};
    forms::Label lblVariableType{fraVariablePrefixes, "lblVariableType"};
    forms::TextBox txtVariableType{fraVariablePrefixes, "txtVariableType"};
    forms::CommandButton cmdUpdate{fraVariablePrefixes, "cmdUpdate"};
    forms::CommandButton cmdRestore{fraVariablePrefixes, "cmdRestore"};

    // Page 4: Proc. Recoder and Random Functions
    forms::Frame fraVizaRizirur{tabOptions, 4, "fraVizaRizirur"};
    forms::ListView lvwVizaRizirur{fraVizaRizirur, "lvwVizaRizirur"};
    forms::Frame fraRandom{tabOptions, 4, "fraRandom"};
    forms::Label lblRandom{fraRandom, "lblRandom"};
    forms::ComboBox cboRandom{fraRandom, "cboRandom"};
    forms::CommandButton cmdRandom{fraRandom, "cmdRandom"};
    forms::Label lblValue{fraRandom, "lblValue"};
    forms::TextBox txtValue{fraRandom, "txtValue"};

    // Page 5: Module Headers
    forms::Frame fraModuleHeader{tabOptions, 5, "fraModuleHeader"};
    forms::CheckBox chkModuleHeader{fraModuleHeader, "chkModuleHeader"};
    forms::RichTextBox txtModuleHeader{fraModuleHeader, "txtModuleHeader"};
    forms::Label lblModuleType{fraModuleHeader, "lblModuleType"};
    forms::ComboBox cboModuleType{fraModuleHeader, "cboModuleType"};
    forms::CommandButton cmdUpdateModuleHeaders{fraModuleHeader, "cmdUpdateModuleHeaders"};
    forms::ImageCombo cboStandardElements{fraModuleHeader, "cboStandardElements"};
    forms::CommandButton cmdAdd{fraModuleHeader, "cmdAdd"};

    forms::CommandButton cmdOK{*this, "cmdOK"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_KeyDown(int& keyCode, int shift) override;

private:
    // One keyboard entry of a page: the control and the caption it shows while the page is shown
    // (nullopt: its caption is not touched).
    struct PageEntry {
        forms::Control* control;
        std::optional<std::string> caption;
    };
    std::vector<PageEntry> PageEntries(int page);
    forms::Control* FirstFocus(int page);
    void SetTabs(int page, bool show);
    void ApplyPageRules(int page);

    // The rules of the dependent fields; reapply: the dialog re-applies the rule on page entry, which
    // keeps the dependent fields' values.
    void DisplayHeaderRule(bool reapply);
    void IndentHeaderRule(bool reapply);
    void IndentCodeRule(bool reapply);
    void UserNameRule(bool reapply);
    void DeleteCodeRule(bool reapply);
    void ModuleHeaderRule();
    void RenameComponentsRule();
    void LoadCompPrefix();
    void LoadModuleTemplate();
    void MoveAddin(int direction);
    // Sets the check marks of lvwAddins from the stored flags; the first failure is kept in `failure`.
    void SetAddinChecks(const std::string& type, std::optional<vb::Error>& failure);
    void WireEvents();
    void DesignControls();

    // The OK-stored values in saving order: value name and the text the controls give it.
    struct StoredValue {
        std::string_view name;  // a name of static storage
        std::function<std::string()> text;
    };
    std::vector<StoredValue> StoredValues();

    std::string currentDisplayType_ = "Menu";
    bool prefixUpdateFailed_ = false;
    std::string tabSpaces_;
    // The type whose order lvwAddins holds as read from the store; "" when the last read failed, so
    // that what the list shows is never stored as that type's order.
    std::string addinsListType_;
    // What the controls gave each OK-stored value right after loading, and the values whose stored text
    // could not be shown; see NeedsWriting.
    std::map<std::string, std::string> loadedTexts_;
    std::set<std::string> unloadedValues_;
    bool NeedsWriting(const std::string& name, const std::string& text) const;
    // Check-list rows (by key) whose stored flag could not be read; their flags are not written until
    // the person sets their check mark.
    std::set<std::string> uncheckedUnknown_;
};

namespace modGeneral {

// The single dialog; nullptr while none exists.
frmGeneralOptions* GeneralOptionsDialog();
// The host's General Options command: loads the dialog when it is not loaded, restores its position
// under "General Options" and shows it without modality; an open dialog comes forward with its edits.
// The IDE root object is not needed by the dialog; the parameter keeps the launchers uniform.
void OpenGeneralOptions(const std::shared_ptr<vbide::VBE>& vbe = nullptr);
// The File > Options > General item of the tool dialogs: restores the position, shows the dialog
// modally and unloads it when it returns. While the dialog is open without modality it is brought
// forward instead, keeping its edits. Nothing is reported.
void ShowGeneralOptions();
// Unloads the dialog (unapplied edits are dropped); the host calls it when the add-in disconnects.
void UnloadGeneralOptions();

}  // namespace modGeneral
