// The declaration records of a module or a procedure, in the order they were found, found by 1-based
// position or by key. Adding a key that is present raises 457; Item or Remove of a position or key that
// is not present raises 5.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "codereaders/clsDeclaration.h"
#include "platform/vb/Collection.h"

class colDeclarations : public vb::RecordCollection<clsDeclaration> {
public:
    // Its identity as a public, creatable COM class of the add-in.
    static constexpr std::string_view ClassId = "{5BFA4841-376B-4EC0-8B29-5BB1EF271124}";
    static constexpr std::string_view InterfaceId = "{128CF29B-16DA-427F-A000-83A7EC3CAEBE}";  // _colDeclarations
    static constexpr std::string_view ProgId = "QorvexPlim.colDeclarations";

    // Creates a record with the nine texts and appends it, keyed by sKey unless it is empty.
    Record Add(std::string Original_Name, std::string Updated_Name, std::string Original_Prefix,
               std::string Updated_Prefix, std::string Variable_Type, std::string Scope, std::string Project,
               std::string Class, std::string Just_Original_Prefix, std::string_view sKey = {});
};
