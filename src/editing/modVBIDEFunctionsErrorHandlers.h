// The standard error handlers the code-window commands write into a procedure (Show, Raise, Next and
// Blank), the module-name constant their code relies on in standard modules, and the code indent string
// that generated code lines start with.
//
// Every command builds the changed procedure first and writes it in one step: a module that cannot be
// changed shows the read-only warning and stays as it was.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vbide {
class CodeModule;
}

namespace modVBIDEFunctions {

// The indent of generated code lines, read from IC2 and TaCo3 ("Options"): TaCo3 tab characters when
// IC2 is on, else "". A value that does not convert is reported and gives "". Each command reads it as
// it starts; a pass that runs a command on every procedure of a module reads it once and hands it on.
std::string Set_Tabs();

// The commands: add the handler to the procedure named `procedureName` that holds `line` (its title
// line or any line below it). Show, Next and Blank work on Sub and Function procedures, Raise also on
// Property procedures. A procedure that already has a handler, an End line, a line outside every
// procedure or a name that is not the procedure's own change nothing. Errors are reported here.
// `indent`: the code indent the caller read (null: the command reads it, Set_Tabs).
void Add_Show_Error_Code(vbide::CodeModule& module, std::string_view procedureName, long line,
                         const std::string* indent = nullptr);
void Add_Raise_Error_Code(vbide::CodeModule& module, std::string_view procedureName, long line,
                          const std::string* indent = nullptr);
void Add_Next_Error_Code(vbide::CodeModule& module, std::string_view procedureName, long line,
                         const std::string* indent = nullptr);
void Add_Blank_Error_Code(vbide::CodeModule& module, std::string_view procedureName, long line,
                          const std::string* indent = nullptr);

// The writers: rewrite the procedure whose title ends on titleEndLine and whose End line is endLine,
// the handler's code lines indented by `indent`. Errors are passed on with
// ".modVBIDEFunctions.Create_..._Error_Handler".
void Create_Show_Error_Handler(vbide::CodeModule& module, long titleEndLine, long endLine,
                               std::string_view procedureName, std::string_view kindWord, const std::string& indent);
void Create_Raise_Error_Handler(vbide::CodeModule& module, long titleEndLine, long endLine,
                                std::string_view procedureName, std::string_view kindWord, const std::string& indent);
void Create_Next_Error_Handler(vbide::CodeModule& module, long titleEndLine, long endLine,
                               std::string_view procedureName, std::string_view kindWord, const std::string& indent);
void Create_Blank_Error_Handler(vbide::CodeModule& module, long titleEndLine, long endLine,
                                std::string_view procedureName, std::string_view kindWord, const std::string& indent);

// A procedure written on one line ("Public Sub Execute(ByVal a As Long): End Sub") whose title ends on
// `titleEnd` is split as the editor holds a procedure: its title, a line for each statement of its body,
// its End line (which keeps the line's comment). True when the line was such a procedure.
bool SplitOneLineProcedure(vbide::CodeModule& module, long titleEnd);

// The procedure that holds `line` (from its title down to its End line) already has an error handler:
// an "On Error GoTo" statement or an "errHandler:" label, in any letter case, line numbers allowed.
// Errors are passed on with ".modVBIDEFunctions.Handler_Exists".
bool Handler_Exists(vbide::CodeModule& module, long line);

// The module-name constant line of a standard module named moduleName:
// Private Const VB_MODULE_NAME = ".<name>" '* Used in Error Handling
std::string ModuleNameConstantLine(std::string_view moduleName);
// The declarations section lacks "Private Const VB_MODULE_NAME = " (exact case).
bool NeedsModuleNameConstant(vbide::CodeModule& module);
// Inserts the constant line after the declarations when it is missing; true when it inserted it.
// Errors are reported and give false.
bool Ensure_VB_Module_Name_Is_Defined(vbide::CodeModule& module);

// The closing lines of each handler (before the procedure's End line), top to bottom, for the kind
// word K ("Sub", "Function", "Property") and procedure name N in a module of the given component type,
// their code lines indented by `indent`.
std::vector<std::string> ShowHandlerLines(std::string_view kindWord, std::string_view procedureName, bool standardModule,
                                          const std::string& indent);
std::vector<std::string> RaiseHandlerLines(std::string_view kindWord, std::string_view procedureName, bool standardModule,
                                           const std::string& indent);
std::vector<std::string> BlankHandlerLines(std::string_view kindWord);

}  // namespace modVBIDEFunctions
