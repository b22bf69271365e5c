#include "documentor/DocumentationRecords.h"

namespace documentor {

colEnums::Ref colEnums::Add(std::string Name, std::string Scope, std::shared_ptr<colMembers> Members, std::string_view sKey) {
    clsEnum record;
    record.Name = std::move(Name);
    record.Scope = std::move(Scope);
    record.Members = std::move(Members);
    return Append(std::move(record), sKey);
}

colMembers::Ref colMembers::Add(std::string Name, std::string MemberValue, std::string_view sKey) {
    clsMember record;
    record.Name = std::move(Name);
    record.MemberValue = std::move(MemberValue);
    return Append(std::move(record), sKey);
}

colUDTs::Ref colUDTs::Add(std::string Name, std::string Scope, std::shared_ptr<colUDTMembers> UDTMembers, std::string_view sKey) {
    clsUDT record;
    record.Name = std::move(Name);
    record.Scope = std::move(Scope);
    record.UDTMembers = std::move(UDTMembers);
    return Append(std::move(record), sKey);
}

colUDTMembers::Ref colUDTMembers::Add(std::string Name, std::string MemberType, std::string_view sKey) {
    clsUDTMember record;
    record.Name = std::move(Name);
    record.MemberType = std::move(MemberType);
    return Append(std::move(record), sKey);
}

colEvents::Ref colEvents::Add(std::string Name, std::string Scope, std::shared_ptr<colParameters> Parameters, std::string_view sKey) {
    clsEvent record;
    record.Name = std::move(Name);
    record.Scope = std::move(Scope);
    record.Parameters = std::move(Parameters);
    return Append(std::move(record), sKey);
}

colParameters::Ref colParameters::Add(std::string ParameterName, std::string ParameterType, std::string PassingType, std::string ParameterOptional, std::string_view sKey) {
    clsParameter record;
    record.ParameterName = std::move(ParameterName);
    record.ParameterType = std::move(ParameterType);
    record.PassingType = std::move(PassingType);
    record.ParameterOptional = std::move(ParameterOptional);
    return Append(std::move(record), sKey);
}

colConsts::Ref colConsts::Add(std::string Name, std::string Value, std::string Scope, std::string_view sKey) {
    clsConst record;
    record.Name = std::move(Name);
    record.Value = std::move(Value);
    record.Scope = std::move(Scope);
    return Append(std::move(record), sKey);
}

colProperties::Ref colProperties::Add(std::string Name, std::string Scope, std::string VariableType, std::string Definition, std::string_view sKey) {
    clsProperty record;
    record.Name = std::move(Name);
    record.Scope = std::move(Scope);
    record.VariableType = std::move(VariableType);
    record.Definition = std::move(Definition);
    return Append(std::move(record), sKey);
}

colReferences::Ref colReferences::Add(std::string Name, std::string Version, std::string Description, std::string_view sKey) {
    clsReferences record;
    record.Name = std::move(Name);
    record.Version = std::move(Version);
    record.Description = std::move(Description);
    return Append(std::move(record), sKey);
}

std::vector<com::ClassEntry> PublicClasses() {
    return {
        {"clsEnum", std::string(clsEnum::ClassId)},
        {"clsMember", std::string(clsMember::ClassId)},
        {"clsUDT", std::string(clsUDT::ClassId)},
        {"clsUDTMember", std::string(clsUDTMember::ClassId)},
        {"clsEvent", std::string(clsEvent::ClassId)},
        {"clsParameter", std::string(clsParameter::ClassId)},
        {"clsConst", std::string(clsConst::ClassId)},
        {"clsProperty", std::string(clsProperty::ClassId)},
        {"clsReferences", std::string(clsReferences::ClassId)},
        {"colEnums", std::string(colEnums::ClassId)},
        {"colMembers", std::string(colMembers::ClassId)},
        {"colUDTS", std::string(colUDTs::ClassId)},
        {"colUDTMembers", std::string(colUDTMembers::ClassId)},
        {"colEvents", std::string(colEvents::ClassId)},
        {"colParameters", std::string(colParameters::ClassId)},
        {"colConsts", std::string(colConsts::ClassId)},
        {"colProperties", std::string(colProperties::ClassId)},
        {"colReferences", std::string(colReferences::ClassId)},
    };
}

}  // namespace documentor
