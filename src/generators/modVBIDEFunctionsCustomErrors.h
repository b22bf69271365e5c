// Putting a custom error handler template into a Sub or Function of the developer's code.
//
// The procedure gets a jump to errHandler after its title and, at its bottom, "Exit <kind>", the label
// and the template with its placeholders filled in:
//     <Procedure Name>  the procedure's name
//     <Module Name>     TypeName (Me) in a class, form, MDI form, property page, user control or designer;
//                       vb_Module_Name in a standard module
//     <Project Name>    the IDE's active project
//     <Username>        the user name passed in
//     <Date>            now, in the Options date pattern DefDF17
//     <Time>            now, "hh:mm"
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace vbide {
class CodeModule;
class CodePane;
class Member;
class VBComponent;
}

namespace modVBIDEFunctions {

// Rewrites the procedure whose block runs from startLine to the line before endLine (its End line is
// endLine - 1) with the handler named handlerName, in one edit. Nothing changes when the block already
// holds "On Error GoTo " or the template is missing. A standard module gets its VB_MODULE_NAME constant.
// 40198 shows the read-only warning; other errors go to the error form
// (".modVBIDEFunctions.Create_Custom_Error").
void Create_Custom_Error(std::shared_ptr<vbide::CodeModule>& codeModule, vbide::VBComponent& component,
                         std::string_view procName, const std::shared_ptr<vbide::Member>& member, long startLine,
                         long endLine, std::string_view procType, std::string_view handlerName,
                         std::string_view userName);

// Inserts the handler named by the caption (every "&" removed) into the Sub or Function at the caret of
// the pane. Answers false only when the template is missing or empty ("Custom error '<name>' not
// found!"); true otherwise, also when nothing was to be done and after a reported error.
bool CreateCustomErrorHandler(vbide::VBComponent& component, vbide::CodePane& codePane,
                              std::shared_ptr<vbide::CodeModule>& codeModule, std::string_view caption);

// The same, but a module that cannot be changed raises 40198 (with the read-only text) to the caller in
// place of the warning, so that a caller walking many procedures warns once.
bool CreateCustomErrorHandlerOrRaise(vbide::VBComponent& component, vbide::CodePane& codePane,
                                     std::shared_ptr<vbide::CodeModule>& codeModule, std::string_view caption);

// Gives an event procedure that was just written (its title and "End <kind>" as the caller wrote them)
// the handler named handlerName. firstBodyLine .. lastBodyLine are the lines between the title and the
// End line (at least one). The template is looked up by its registry value name (letter case does not
// count); a missing one shows "Custom error '<name>' not found!" and changes nothing. The placeholders
// are filled as above, except:
//     <Procedure Name>  controlName + "_" + eventLine, e.g. Command1_Click() or Text1_KeyPress(KeyAscii As Integer)
//     <Project Name>    stays as it is
//     <Username>        userName
// An empty template is inserted as it is. The new body (jump, old body, exit, label, template) is
// written in one edit, so a failure leaves the procedure as it was; a standard module then gets its
// VB_MODULE_NAME constant. Every error, 40198 included, goes to the error form
// (".modVBIDEFunctions.Create_Custom_Error").
void Create_Custom_Error_For_Event(std::shared_ptr<vbide::CodeModule>& codeModule, vbide::VBComponent& component,
                                   std::string_view eventLine, std::string_view controlName, long firstBodyLine,
                                   long lastBodyLine, std::string_view procType, std::string_view handlerName,
                                   std::string_view userName);

// The kind word of a title line: "Sub" or "Function" (the word after Public, Private, Friend, Static);
// "" for anything else.
std::string ProcedureKindWord(std::string_view titleLine);

}  // namespace modVBIDEFunctions
