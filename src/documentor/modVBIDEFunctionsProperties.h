// The readers of a component's properties and module-level variables that the documentor's pages show:
// a property's type, which property procedures define it, its access, whether it uses an error handler
// and its description; a module variable's type. They find the property procedures by the code window's
// search ("Property Get " + name followed by "(" or a blank, outside comments, from the declarations
// section on) and never change the code. A documentor flag of true shows a failure in the documentor's
// error list, false in the error form; either way the reader then returns its empty result.
#pragma once

#include <string>
#include <string_view>

namespace vbide {
class CodeModule;
class Member;
}  // namespace vbide

namespace modVBIDEFunctions {

// The property's type from the declaration on lngPosition: a Get's return type ("String", "String()"),
// a Let's or Set's value parameter type; "Variant" when none is declared. Comments are left out.
std::string FindPropertiesType(vbide::CodeModule& module, long lngPosition, bool fromAutoDocumentor);

// "Get", "Let", "Set" joined by "/" in that order for the property procedures that exist; "" for none.
std::string GetPropertyDeclarations(vbide::CodeModule& module, std::string_view strName, bool fromAutoDocumentor);

// "Read Write", "Read Only", "Write Only" or "Private", from the scopes of the Get, Let and Set; a
// procedure with no scope word is private. A public Get alone is "Read Only", a public Let or Set
// alone "Write Only"; "" for a name without property procedures.
std::string GetPropertiesScope(vbide::CodeModule& module, std::string_view strName, bool fromAutoDocumentor);

// True when a line of code (comments left out) of one of the property procedures holds "On Error ".
bool DoesPropertyUseErrorHandler(vbide::CodeModule& module, std::string_view strName, bool fromAutoDocumentor);

// The Description field of the header block above the first property procedure that has one: the text
// after "'" + CoCh10 + "  Description  :" on its line, trimmed.
std::string GetPropertiesDescription(vbide::CodeModule& module, std::string_view strName, bool fromAutoDocumentor);
// The same with the header blocks' comment character given (a run that has read it).
std::string GetPropertiesDescription(vbide::CodeModule& module, std::string_view strName, bool fromAutoDocumentor,
                                     std::string_view commentCharacter);

// The declared type of the module variable: the text after " As " of its own part of its declaration
// statement (Long, String * 10, New Collection); "Variant" when it has none.
std::string GetModuleVariableType(vbide::CodeModule& module, const vbide::Member& objMem, bool fromAutoDocumentor);

// The declaration statement, its " _" continuations joined and its line breaks removed, that holds the
// physical line lngLine of the text of module lines; for lngLine 0, the statement of the first line on
// which strName stands as a name of the code (case-sensitive; not in a string or a comment), "" when it
// stands nowhere.
std::string GetLineAccountingForContinuations(vbide::CodeModule& module, std::string_view strText, long lngLine,
                                              std::string_view strName, bool fromAutoDocumentor);

}  // namespace modVBIDEFunctions
