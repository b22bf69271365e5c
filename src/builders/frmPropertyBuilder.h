// The Property Builder: a modeless dialog that describes one new property of the component selected in
// the IDE (name, description, scope, type, and which of Let, Get and Set to write) and writes it with
// CreatePropertyCode. Its scope, type and two switches start from the per-project store PrBO56 that
// frmPropertyBuilderOptions edits, read again at every activation.
//
// The launcher puts the text selected in the code window into txtName and first tries to convert it:
// a module variable such as mstrName into a property that uses it (ConvertVariableToProperty), a name
// without lower-case letters such as MAX_ROWS into a constant (ConvertVariableToConstant). Only when
// neither writes anything does the dialog open (Open below runs the launcher's steps).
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
}  // namespace vbide

class frmPropertyBuilder : public forms::Form {
public:
    frmPropertyBuilder();

    static constexpr std::string_view kPositionId = modGeneral::PositionOf("Property Builder").id;

    std::shared_ptr<vbide::VBE> vbInstance;

    // The launcher's steps after vbInstance and the position: the name, the conversions, and otherwise
    // the types, the defaults, the classes and the modeless show.
    void Open(const std::string& selectedText);

    void LoadTypes();
    void ApplyDefaults();
    bool LoadClasses() const { return loadClasses_; }
    void SetLoadClasses(bool v) { loadClasses_ = v; }
    bool ApplyFailed() const { return applyFailed_; }
    bool ConvertVariableToProperty();
    bool ConvertVariableToConstant();

    void cboTypes_Click();
    void cmdApply_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void mnuFilePropertyBuilder_Click();

    forms::Frame fraProperty{*this, "fraProperty"};
    forms::Label lblName{fraProperty, "lblName"};
    forms::TextBox txtName{fraProperty, "txtName"};
    forms::Label lblDesc{fraProperty, "lblDesc"};
    forms::TextBox txtDesc{fraProperty, "txtDesc"};
    forms::Label lblScope{fraProperty, "lblScope"};
    forms::ComboBox cboScope{fraProperty, "cboScope"};
    forms::Label lblReturnType{fraProperty, "lblReturnType"};
    forms::ComboBox cboTypes{fraProperty, "cboTypes"};
    forms::Frame fraTypes{fraProperty, "fraTypes"};
    forms::CheckBox chkLet{fraTypes, "chkLet"};
    forms::CheckBox chkGet{fraTypes, "chkGet"};
    forms::CheckBox chkSet{fraTypes, "chkSet"};
    forms::CommandButton cmdOK{*this, "cmdOK"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};
    forms::CommandButton cmdApply{*this, "cmdApply"};

    forms::Menu mnuFile{*this, "mnuFile"};
    forms::Menu mnuOptions{mnuFile, "mnuOptions"};
    forms::Menu mnuFilePropertyBuilder{mnuOptions, "mnuFilePropertyBuilder"};
    forms::Menu mnuFileGeneral{mnuOptions, "mnuFileGeneral"};
    forms::Menu mnuFileSep{mnuFile, "mnuFileSep"};
    forms::Menu mnuExit{mnuFile, "mnuExit"};
    forms::Menu mnuHelp{*this, "mnuHelp"};
    forms::Menu mnuHelpContents{mnuHelp, "mnuHelpContents"};
    forms::Menu mnuHelpSep{mnuHelp, "mnuHelpSep"};
    forms::Menu mnuAbout{mnuHelp, "mnuAbout"};

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_KeyDown(int& keyCode, int shift) override;

private:
    void DesignControls();
    void WireEvents();
    void SetDefaults();
    void SetChanged(bool changed);
    void EnableWhenNamed();
    void SaveWindowPosition();
    void Refuse(const std::string& message, forms::Control& focus);
    // The module the conversions read and write: the active code pane's (where the name was selected),
    // else the selected component's.
    std::shared_ptr<vbide::CodeModule> ConversionModule() const;

    bool loadClasses_ = true;
    bool useErrorHandling_ = false;
    bool applyFailed_ = false;
};

namespace modGeneral {
// Inserts scope + " Const " + name + " = " + value directly below the declarations; a value that is not
// numeric is written quoted, its inner quotes doubled. True when it was written (a read-only module
// shows its warning, other errors are reported).
bool Create_Constant(vbide::CodeModule& module, std::string_view name, std::string_view value, std::string_view scope);
}  // namespace modGeneral

namespace modVBIDEFunctions {
// A module variable's parts: without its leading "m", "name" is the text from the first capital letter
// on, "type" the characters before it; "" for any other element or when there is no such part.
std::string ExtractElementFromVariable(std::string_view text, std::string_view element);
}  // namespace modVBIDEFunctions
