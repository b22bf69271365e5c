// One declared variable, as the declaration readers found it: its scope, where its type comes from, its
// naming prefix and name as written and as the naming standard would have them.
#pragma once

#include <string>

class clsDeclaration {
public:
    std::string Scope;                 // "Module" or "Procedure"
    std::string Class;                 // the class part of the type (procedure level)
    std::string Project;               // the project, or the library of a dotted type
    std::string Variable_Type;         // the text after " As ", or "Variant"
    std::string Original_Prefix;       // the characters before the name's first capital letter
    std::string Updated_Prefix;
    std::string Updated_Name;
    std::string Original_Name;         // the name from its first capital letter on
    std::string Just_Original_Prefix;  // Original_Prefix without its scope letter ("mstr" gives "str")
};
