/*
 * Fills the nine record collections and lists the classes for registration. The Add methods pass
 * the key first and then the fields to the inherited Append, which builds the record from them by
 * position and stores it under that key. PublicClasses works apart from this: it reads the
 * classes' compile-time names and ids and creates no record.
 */
#include "documentor/DocumentationRecords.h"

namespace documentor {

// A null Members is stored as it is, with no empty collection made in its place, so code that
// reads the record has to allow for it.
colEnums::Ref colEnums::Add(std::string Name, std::string Scope, std::shared_ptr<colMembers> Members, std::string_view sKey) {
    return Append(sKey, std::move(Name), std::move(Scope), std::move(Members));
}

colMembers::Ref colMembers::Add(std::string Name, std::string MemberValue, std::string_view sKey) {
    return Append(sKey, std::move(Name), std::move(MemberValue));
}

colUDTs::Ref colUDTs::Add(std::string Name, std::string Scope, std::shared_ptr<colUDTMembers> UDTMembers, std::string_view sKey) {
    return Append(sKey, std::move(Name), std::move(Scope), std::move(UDTMembers));
}

colUDTMembers::Ref colUDTMembers::Add(std::string Name, std::string MemberType, std::string_view sKey) {
    return Append(sKey, std::move(Name), std::move(MemberType));
}

colEvents::Ref colEvents::Add(std::string Name, std::string Scope, std::shared_ptr<colParameters> Parameters, std::string_view sKey) {
    return Append(sKey, std::move(Name), std::move(Scope), std::move(Parameters));
}

// All four fields are strings, so swapping two of them still compiles and fills the wrong members;
// the order must match clsParameter.
colParameters::Ref colParameters::Add(std::string ParameterName, std::string ParameterType, std::string PassingType, std::string ParameterOptional, std::string_view sKey) {
    return Append(sKey, std::move(ParameterName), std::move(ParameterType), std::move(PassingType), std::move(ParameterOptional));
}

colConsts::Ref colConsts::Add(std::string Name, std::string Value, std::string Scope, std::string_view sKey) {
    return Append(sKey, std::move(Name), std::move(Value), std::move(Scope));
}

colProperties::Ref colProperties::Add(std::string Name, std::string Scope, std::string VariableType, std::string Definition, std::string_view sKey) {
    return Append(sKey, std::move(Name), std::move(Scope), std::move(VariableType), std::move(Definition));
}

colReferences::Ref colReferences::Add(std::string Name, std::string Version, std::string Description, std::string_view sKey) {
    return Append(sKey, std::move(Name), std::move(Version), std::move(Description));
}

namespace {

// Gives one entry per template argument, in their order, under the type library's spelling:
// colUDTs yields "colUDTS".
template <class... Classes>
std::vector<com::ClassEntry> EntriesOf() {
    return {{std::string(Classes::TypeLibraryName), std::string(Classes::ClassId)}...};
}

}  // namespace

std::vector<com::ClassEntry> PublicClasses() {
    // A class left out here still compiles but is missing from the returned entries.
    return EntriesOf<clsEnum, clsMember, clsUDT, clsUDTMember, clsEvent, clsParameter, clsConst, clsProperty,
                     clsReferences, colEnums, colMembers, colUDTs, colUDTMembers, colEvents, colParameters, colConsts,
                     colProperties, colReferences>();
}

}  // namespace documentor
