// One declared variable, as the declaration readers found it: its scope, where its type comes from, its
// naming prefix and name as written and as the naming standard would have them.
#pragma once

#include <string>
#include <string_view>

class clsDeclaration {
public:
    // Its identity as a public, creatable COM class of the add-in.
    static constexpr std::string_view ClassId = "{79B1A4A7-4DCD-4B17-A9E8-E01E773AE2FD}";
    static constexpr std::string_view InterfaceId = "{6E661A1E-15E1-496C-9734-F3607B5BD571}";  // _clsDeclaration
    static constexpr std::string_view ProgId = "QorvexPlim.clsDeclaration";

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
