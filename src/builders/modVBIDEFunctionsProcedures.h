// The module procedures the Procedure Builder's generator uses: the duplicate test, the breaking of a
// long declaration title, and the two readers of the variable prefix table.
#pragma once

#include <string>
#include <string_view>

namespace vbide {
class CodeModule;
}

namespace modVBIDEFunctions {

// The module has a Sub or Function of that name (letter case ignored, as the language does). Any error
// gives false.
bool ProcedureExists(std::string_view name, vbide::CodeModule& module);

// A title with 74 or more characters after its first "(" broken once at its last comma: ", _ ", a line
// break and the rest trimmed, indented under the first character after the parenthesis. A title without
// a comma stays whole.
std::string Format_Procedure_Title(std::string_view title);

// The characters before the first capital letter A to Z; the whole name when it has none.
std::string GetPossiblePrefix(std::string_view name);

// Every type name of the variable prefix table in the store's order, each followed by ",".
std::string GetCurrentTypes();

}  // namespace modVBIDEFunctions
