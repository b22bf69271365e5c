// The property code generator: a member variable and the Property Get, Let and Set procedures of one
// property, with short headers and raising error handlers, written into a code module. Used by the
// Property Builder, the conversion of a selected variable and the database class generator.
//
// The header and indent options come from section "Options" (DH7, LAH8, IC2, TaCo3, InHe4, TaHe5,
// CoCh10, CoNu11), read again on every call.
#pragma once

#include <string>
#include <string_view>

namespace vbide {
class CodeModule;
}

namespace modVBIDEFunctions {

// The name the property procedures carry: trimmed, the first letter upper-cased unless the name begins
// with "col" or "obj", blanks turned into "_" and the letter after every "_" upper-cased.
std::string PropertyName(std::string_view name);

// The member variable's name without its "m": the property name tagged by its type. One of the eleven
// value and object types takes its prefix from the variable prefix table (lngTotal); any other type is a
// class: with Get and Set both on it counts as "obj" + type, or "col" + type when it ends in "s"; then a
// type beginning "cls" or "obj" gives "obj" + name, one beginning "col" gives "col" + name, any other
// the bare name. Errors are reported and give the name untagged.
std::string TagVariable(std::string_view name, std::string_view typeName, bool getFlag, bool setFlag);

// Writes the property into the module: with addMemberVariable the declaration
// "Private m<var> AS <type>" below the last declaration line, then the Get, Let and Set blocks asked for
// (in that order) below the module's last non-blank line, above its trailing blank lines. The blocks are
// built whole first and inserted in one edit. memberVariable, when given, is the variable the procedures
// read and set (a variable declared already), in place of "m" + TagVariable.
//
// Answers true when the property was written. A module that cannot be changed shows the read-only
// warning; any other error (a missing option, a border that cannot be built) is reported through the
// error form. In both cases nothing is written and the answer is false.
bool CreatePropertyCode(vbide::CodeModule& module, std::string_view name, std::string_view description,
                        bool addMemberVariable, bool letFlag, bool getFlag, bool setFlag, std::string_view typeName,
                        bool isPublic, bool useErrorHandling, std::string_view memberVariable = {});

// The module has a property whose name equals `name`, both upper-cased. Errors are reported and give false.
bool PropertyExists(std::string_view name, vbide::CodeModule& module);

}  // namespace modVBIDEFunctions
