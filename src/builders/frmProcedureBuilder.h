// The Procedure Builder: a modeless dialog that describes a new Sub or Function (scope, kind, return
// type, name, description, up to three parameters, error handler) and writes it, with its header and
// handler, at the end of the code module of the component selected in the IDE.
//
// The launcher sets vbInstance, restores the position "Procedure Builder", proposes the selected text as
// the name, then calls LoadErrorsAndTypes and ApplyDefaults, adds the project classes to the type lists
// when IncludeClasses is on, and shows the dialog (Open below does all of it). Apply validates the fields
// and runs Create_Procedure (frmProcedureBuilder_Generate.cpp); OK applies and hides; Cancel unloads.
// The defaults come from the per-project store PBO36 that frmProcedureBuilderOptions edits.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "shared/WindowPositions.h"

namespace vbide {
class VBE;
class CodeModule;
class VBComponent;
}  // namespace vbide

class frmProcedureBuilder : public forms::Form {
public:
    frmProcedureBuilder();

    static constexpr std::string_view kPositionId = modGeneral::PositionOf("Procedure Builder").id;

    std::shared_ptr<vbide::VBE> vbInstance;

    // The launcher's steps after vbInstance and the position: the name, the lists, the defaults, the
    // classes and the modeless show.
    void Open(const std::string& selectedText);

    void LoadErrorsAndTypes();
    void ApplyDefaults();
    bool IncludeClasses() const { return includeClasses_; }
    bool MoveCursor() const { return moveCursor_; }
    bool ApplyFailed() const { return applyFailed_; }

    // Writes the procedure the fields describe; true when it was written (Apply then clears the fields).
    bool Create_Procedure(bool isFunction, bool isPrivate, const std::string& returnType, const std::string& errorKind);

    void cmdApply_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void mnuFileProcedureBuilder_Click();

    // ---- controls
    forms::Frame fraProcedure{*this, "fraProcedure"};
    forms::Label lblScope{fraProcedure, "lblScope"};
    forms::ComboBox cboScope{fraProcedure, "cboScope"};
    forms::Label lblType{fraProcedure, "lblType"};
    forms::ComboBox cboType{fraProcedure, "cboType"};
    forms::Label lblReturnType{fraProcedure, "lblReturnType"};
    forms::ComboBox cboReturns{fraProcedure, "cboReturns"};
    forms::Label lblName{fraProcedure, "lblName"};
    forms::TextBox txtName{fraProcedure, "txtName"};
    forms::Label lblDesc{fraProcedure, "lblDesc"};
    forms::TextBox txtDesc{fraProcedure, "txtDesc"};
    forms::Label lblParameters{fraProcedure, "lblParameters"};
    forms::TextBox txtParaName1{fraProcedure, "txtParaName1"};
    forms::ComboBox cboParaByVal1{fraProcedure, "cboParaByVal1"};
    forms::ComboBox cboPara1{fraProcedure, "cboPara1"};
    forms::CheckBox chkPara1Opt{fraProcedure, "chkPara1Opt"};
    forms::TextBox txtParaName2{fraProcedure, "txtParaName2"};
    forms::ComboBox cboParaByVal2{fraProcedure, "cboParaByVal2"};
    forms::ComboBox cboPara2{fraProcedure, "cboPara2"};
    forms::CheckBox chkPara2Opt{fraProcedure, "chkPara2Opt"};
    forms::TextBox txtParaName3{fraProcedure, "txtParaName3"};
    forms::ComboBox cboParaByVal3{fraProcedure, "cboParaByVal3"};
    forms::ComboBox cboPara3{fraProcedure, "cboPara3"};
    forms::CheckBox chkPara3Opt{fraProcedure, "chkPara3Opt"};
    forms::Label lblErrHandlers{fraProcedure, "lblErrHandlers"};
    forms::ComboBox cboErrors{fraProcedure, "cboErrors"};
    forms::CommandButton cmdOK{*this, "cmdOK"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};
    forms::CommandButton cmdApply{*this, "cmdApply"};

    forms::Menu mnuFile{*this, "mnuFile"};
    forms::Menu mnuManageErrors{mnuFile, "mnuManageErrors"};
    forms::Menu mnuSep34{mnuFile, "mnuSep34"};
    forms::Menu mnuOptions{mnuFile, "mnuOptions"};
    forms::Menu mnuFileProcedureBuilder{mnuOptions, "mnuFileProcedureBuilder"};
    forms::Menu mnuFileGeneral{mnuOptions, "mnuFileGeneral"};
    forms::Menu mnuFileSep{mnuFile, "mnuFileSep"};
    forms::Menu mnuFileExit{mnuFile, "mnuFileExit"};
    forms::Menu mnuHelp{*this, "mnuHelp"};
    forms::Menu mnuHelpContents{mnuHelp, "mnuHelpContents"};
    forms::Menu mnuSepBar3{mnuHelp, "mnuSepBar3"};
    forms::Menu mnuAbout{mnuHelp, "mnuAbout"};

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_KeyDown(int& keyCode, int shift) override;
    void Form_Unload(int& cancel) override;

private:
    struct Row {
        forms::TextBox& name;
        forms::ComboBox& passing;
        forms::ComboBox& type;
        forms::CheckBox& optional;
    };
    Row RowOf(int row);

    void DesignControls();
    void WireEvents();
    void SetDefaults();
    void SetChanged(bool changed);
    void SetRowEnabled(int row, bool enabled);
    void ArrayRule(int row);
    static bool Array_Variable(std::string_view name);
    void SaveWindowPosition();
    // The first refusal of Apply's checks (its message and control), or false when every check passed.
    bool Refused();
    void Refuse(const std::string& message, forms::Control& focus);

    // The generator's parts (frmProcedureBuilder_Generate.cpp).
    std::string TagVariable(std::string_view name, std::string_view typeName) const;
    long FindLineForCursor(vbide::CodeModule& module, const std::string& kindWord, const std::string& errorKind) const;
    void ClearFields();

    std::string userName_;
    bool includeClasses_ = true;
    bool moveCursor_ = false;
    bool applyFailed_ = false;
};

// The name a procedure gets from the text typed: trimmed, the first letter upper-cased (unless it begins
// "g_" or "m_") and the letter after every "_", then blanks turned into "_".
std::string NormalisedProcedureName(std::string_view typed);
