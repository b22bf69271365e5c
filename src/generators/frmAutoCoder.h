// The Auto Coder: gives every Sub and Function of the active code module an error handler of the chosen
// type, a procedure header, or both, in one Create.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editing/modVBIDEFunctionsHeaders.h"
#include "platform/forms/CommonControls.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "shared/WindowPositions.h"

namespace settings {
class HeaderStyle;
}

namespace vbide {
class CodeModule;
class CodePane;
class VBE;
}

namespace autocoder {

// The header options as stored: read once for a pass, when its first header is written.
struct HeaderStyle {
    std::string indent;     // before every line
    std::string character;  // of the borders, after the "'" of every line
    std::string border;
    bool spacers = false;   // a spacer line after most fields
    std::vector<bool> fields;  // Name, Description, Parameters, Returns, Called From, Author, Date, Note, History
    static constexpr std::size_t kCalledFrom = 4;
    std::string dateFormat;
    bool lineAfter = false;  // an indented line after the header
    // The Date field's text for the clock's last reading (it reads whole seconds): formatted again only
    // when the clock has moved on.
    mutable std::optional<double> datedAt;
    mutable std::string dated;
    static HeaderStyle Read();
    // With the border and indent options already read.
    static HeaderStyle Read(const settings::HeaderStyle& stored);
};

}  // namespace autocoder

class frmAutoCoder : public forms::Form {
public:
    frmAutoCoder();

    static constexpr std::string_view kPositionId = modGeneral::PositionOf("Auto Coder").id;

    std::shared_ptr<vbide::VBE> vbInstance;
    const std::string& UserName() const { return userName_; }
    void SetUserName(std::string name) { userName_ = std::move(name); }

    // The launcher's steps after the position restore.
    void Open();
    void GetStandardErrors();
    void GetCustomErrors();
    void Set_Options();
    void Set_Tabs();
    void chkErrorHandlers_Click();
    void chkProcedureHeaders_Click();
    void chkUserName_Click();
    void cmdCreate_Click();
    void cmdCancel_Click();
    void mnuCustomErrors_Click();
    void mnuFileAutoCoder_Click();

    forms::Frame fraOptions{*this, "fraOptions"};
    forms::CheckBox chkErrorHandlers{fraOptions, "chkErrorHandlers"};
    forms::ComboBox cboErrors{fraOptions, "cboErrors"};
    forms::CheckBox chkProcedureHeaders{fraOptions, "chkProcedureHeaders"};
    forms::CheckBox chkUserName{fraOptions, "chkUserName"};
    forms::Label lblName{fraOptions, "lblName"};
    forms::TextBox txtName{fraOptions, "txtName"};
    forms::ProgressBar prgProgress{fraOptions, "prgProgress"};
    forms::CommandButton cmdCreate{*this, "cmdCreate"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};
    forms::Menu mnuFile{*this, "mnuFile"};
    forms::Menu mnuCustomErrors{mnuFile, "mnuCustomErrors"};
    forms::Menu mnuSep2{mnuFile, "mnuSep2"};
    forms::Menu mnuOptions{mnuFile, "mnuOptions"};
    forms::Menu mnuFileAutoCoder{mnuOptions, "mnuFileAutoCoder"};
    forms::Menu mnuFileGeneral{mnuOptions, "mnuFileGeneral"};
    forms::Menu mnuFileSep{mnuFile, "mnuFileSep"};
    forms::Menu mnuExit{mnuFile, "mnuExit"};
    forms::Menu mnuHelp{*this, "mnuHelp"};
    forms::Menu mnuHelpContents{mnuHelp, "mnuHelpContents"};
    forms::Menu mnuSepBar2{mnuHelp, "mnuSepBar2"};
    forms::Menu mnuAbout{mnuHelp, "mnuAbout"};

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_KeyDown(int& keyCode, int shift) override;

private:
    bool Create_Objects();
    void Process_CodeModule_For_ErrorHandlers(std::shared_ptr<vbide::CodeModule>& module);
    void Process_CodeModule(std::shared_ptr<vbide::CodeModule>& module);
    bool Create_Header(vbide::CodeModule& module, const settings::HeaderStyle& stored, std::string_view name,
                       std::string_view parameters, std::string_view returns, long line);
    // The pass reads settings again for each procedure: a custom handler's, the Called From field's.
    bool ReadsSettingsForEachProcedure();
    void Progress(vbide::CodeModule& module, std::string_view name);

    std::string userName_;
    std::string indent_;
    std::shared_ptr<vbide::CodePane> pane_;
    std::shared_ptr<vbide::CodeModule> module_;
    std::optional<autocoder::HeaderStyle> headerStyle_;
    // The module's methods as the handler pass read them, and whether they serve the header pass too
    // (the member list would be read again from the whole module).
    std::vector<std::string> methods_;
    bool methodsKept_ = false;
    // The header pass: the method it heads (its place in methods_), and the callers of the module's
    // procedures it heads, found at its first header with the Called From field.
    std::size_t heading_ = 0;
    std::optional<modVBIDEFunctions::CallerTexts> callers_;
};

namespace autocoder {

// The recognition and text rules of the passes, on the module as it stands.
bool Handler_Exists(vbide::CodeModule& module, long startLine, long count);
// `character` is the stored comment character (CoCh10): a pass over a module reads it once; without it
// each call reads it.
bool Header_Exists(vbide::CodeModule& module, long startLine, long titleLine, std::string_view character);
bool Header_Exists(vbide::CodeModule& module, long startLine, long titleLine);
bool Named_Header_Exists(vbide::CodeModule& module, long line);
long Get_Back_Count(vbide::CodeModule& module, long line);
// From the title line: the parameters for the header (two to a line) and the return type.
std::string Find_Parameter_String(vbide::CodeModule& module, long titleLine, std::string_view character);
std::string Find_Parameter_String(vbide::CodeModule& module, long titleLine);
std::string Find_Procedure_Return_Type(vbide::CodeModule& module, long titleLine);
std::string Remove_Char(std::string_view text, char character);
// The header block's lines, top to bottom.
std::vector<std::string> HeaderLines(const HeaderStyle& style, std::string_view name, std::string_view parameters,
                                     std::string_view returns, std::string_view callers, std::string_view author);

}  // namespace autocoder
