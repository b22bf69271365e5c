// The declaration readers: the variables a module declares in its declarations section, and the Dim
// lines of a procedure, each variable as one clsDeclaration record.
//
// A variable name is read by the suite's naming convention: a lower-case prefix, then a part that starts
// with a capital letter ("mstrName": prefix "mstr", name "Name").
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "codereaders/colDeclarations.h"

namespace vbide {
class CodeModule;
}

namespace modDeclarations {

// One record per variable of the module's Public, Private and Dim lines (constants, Declare, Type, Enum
// and Event lines left out), keyed "1", "2", ... in order. Null after a trapped error (reported).
std::unique_ptr<colDeclarations> Get_Module_Declarations(vbide::CodeModule& module);

// One unkeyed record per variable of the Dim lines from firstLine up to, not including, endLine (the
// first line is always read): the declared name split at its first capital letter (a name without one,
// "counter" or "x%", is the name without a prefix; "i" of a whole-number type the prefix of "Count"),
// without its type-declaration character. Null after a trapped error (reported). `lines`, when given,
// gets the line of each record's Dim statement, in the records' order (a report names that line).
std::unique_ptr<colDeclarations> Get_Procedure_Declarations(std::string_view projectName, vbide::CodeModule& module,
                                                           long firstLine, long endLine,
                                                           std::vector<long>* lines = nullptr);

// The characters before the first capital letter, trimmed ("" when it starts with one or has none).
std::string Extract_Prefix(std::string_view text);
// The name from its first capital letter on, before " As " ("" without a capital letter), without the
// bounds of an array or a type-declaration character.
std::string Extract_Name(std::string_view text);
// The text after the first " As " of the piece without its comment, trimmed; without one, the type of the
// name's type-declaration character ("X%" Integer, "n&" Long, "s$" String, ...), else "Variant".
std::string Extract_Type(std::string_view text);
// A dotted type ("rs As ADODB.Recordset") split into library ("ADODB") and class ("Recordset"); a type
// without a dot sets only the class. "New" in front of the type is not part of it.
void Extract_Type_Parts(std::string_view text, std::string& library, std::string& className);

}  // namespace modDeclarations
