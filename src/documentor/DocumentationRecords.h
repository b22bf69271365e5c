// The documentation records the documentor builds from a module's text (enums, user-defined types,
// events, parameters) and the three it documents straight from the IDE (constants, properties,
// references), each kind in its own ordered, keyed collection.
//
// Every field is a text, except a record's child collection, which is shared: the record holds the very
// collection that was passed to Add, so a member added to it later shows through the record too. A record
// made without Add has no child collection. Add with a key already present raises 457 and adds nothing;
// Item or Remove of a position outside 1 to Count, or of a key not present, raises 5.
//
// All eighteen classes are public, creatable classes of the add-in's type library, with fixed class and
// interface ids; the collection of user-defined types is registered as colUDTS.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/com/Registration.h"
#include "platform/vb/Collection.h"

namespace documentor {

class colMembers;
class colUDTMembers;
class colParameters;

// A class name or id written as a template argument.
template <std::size_t N>
struct ClassText {
    char text[N]{};
    constexpr ClassText(const char (&s)[N]) { std::copy_n(s, N, text); }
    constexpr std::string_view View() const { return {text, N - 1}; }
};

// What makes a class one of the type library's: its name there, its class id and the id of its default
// interface (_ and its name), with its ProgID, the library's name and its own joined by a dot.
template <ClassText Name, ClassText Clsid, ClassText Iid>
class PublicClass {
    static constexpr std::string_view kLibrary = "QorvexPlim.";
    static constexpr auto kProgId = [] {
        std::array<char, kLibrary.size() + Name.View().size()> text{};
        std::copy_n(Name.View().data(), Name.View().size(), std::copy(kLibrary.begin(), kLibrary.end(), text.begin()));
        return text;
    }();

public:
    static constexpr std::string_view TypeLibraryName = Name.View();
    static constexpr std::string_view ClassId = Clsid.View();
    static constexpr std::string_view InterfaceId = Iid.View();
    static constexpr std::string_view ProgId{kProgId.data(), kProgId.size()};
};

// An enum: its name as written after its keywords, "Public" or "Private", its members in source order.
class clsEnum : public PublicClass<"clsEnum", "{D6D7D1D4-3832-4567-A065-FD2AE195CBE6}", "{67849AB3-CDB0-4E66-9E88-873FA8379738}"> {
public:
    std::string Name;
    std::string Scope;
    std::shared_ptr<colMembers> Members;
};

// A member of an enum: its name and the text after its "=" (empty when it has none).
class clsMember : public PublicClass<"clsMember", "{EBD3057E-21C9-4CC0-B763-87C2293CE603}", "{8B3444CA-4EAA-4CAB-A05B-9FE96E03A9EC}"> {
public:
    std::string Name;
    std::string MemberValue;
};

// A user-defined type: its name, "Public" or "Private", its members in source order.
class clsUDT : public PublicClass<"clsUDT", "{B1DBA141-9AAE-409A-A402-552D9B13E3FE}", "{AEDD8AB3-6017-4848-ADBA-2578153E5AA0}"> {
public:
    std::string Name;
    std::string Scope;
    std::shared_ptr<colUDTMembers> UDTMembers;
};

// A member of a user-defined type: its name (array bounds included) and the text after " As ".
class clsUDTMember : public PublicClass<"clsUDTMember", "{2EBCB953-58F3-4005-906B-728D5AF8340A}", "{99E3AAE6-BB33-4342-A3DE-42BE6C17CDAB}"> {
public:
    std::string Name;
    std::string MemberType;
};

// A declared event: its name, "Public" or "Private", its parameters in declaration order.
class clsEvent : public PublicClass<"clsEvent", "{DC04890A-AE7C-4F5C-9D2E-5FC6EC93DA11}", "{8CEC80A0-0125-436A-9D0C-1ECF14DE12EE}"> {
public:
    std::string Name;
    std::string Scope;
    std::shared_ptr<colParameters> Parameters;
};

// A parameter of a procedure or an event: its name, its declared type, its passing keyword, and its
// optional marker and default ("Optional - 5").
class clsParameter : public PublicClass<"clsParameter", "{0B7F445D-03D9-4607-86EA-2AE6D32151EA}", "{4B44A17D-38F7-4883-ACE5-F48E8866BEB8}"> {
public:
    std::string ParameterName;
    std::string ParameterType;
    std::string PassingType;
    std::string ParameterOptional;
};

// A constant: its name, value text and scope text.
class clsConst : public PublicClass<"clsConst", "{0E432481-9CC2-455D-A559-ADCF04C37215}", "{39818BDF-77C1-4F07-83BC-0681362A4E39}"> {
public:
    std::string Name;
    std::string Value;
    std::string Scope;
};

// A property: its name, scope text, type and declaration text.
class clsProperty : public PublicClass<"clsProperty", "{6AC41EE9-2F5E-4FC3-B079-F36D7782AF82}", "{D0ABA044-24C7-4C34-B44E-DE16367CB61F}"> {
public:
    std::string Name;
    std::string Scope;
    std::string VariableType;
    std::string Definition;
};

// A reference of a project: its name, version text and description.
class clsReferences : public PublicClass<"clsReferences", "{1A628CD6-0CF4-441D-8D84-942F53BEFB35}", "{3D5C82A5-0BDC-4FC0-9537-19C89DF55BF7}"> {
public:
    std::string Name;
    std::string Version;
    std::string Description;
};

// A collection: its records in the order of adding, each also found by its key when it has one, and the
// collection's own place in the type library. Its Add takes the record's fields in the order the record
// declares them.
template <class Record, ClassText Name, ClassText Clsid, ClassText Iid>
class RecordList : public vb::RecordCollection<Record>, public PublicClass<Name, Clsid, Iid> {
public:
    using Ref = std::shared_ptr<Record>;

protected:
    template <class... Fields>
    Ref Append(std::string_view key, Fields&&... fields) {
        auto ref = std::make_shared<Record>(Record{{}, std::forward<Fields>(fields)...});
        this->items_.Add(ref, key);
        return ref;
    }
};

class colEnums : public RecordList<clsEnum, "colEnums", "{4786B44C-089E-4B04-B462-B9DE85E4D6F0}", "{F33A23E4-00B5-4F63-B109-4F0D9A87CC7B}"> {
public:
    Ref Add(std::string Name, std::string Scope, std::shared_ptr<colMembers> Members, std::string_view sKey = {});
};

class colMembers : public RecordList<clsMember, "colMembers", "{364815B8-2CC7-481F-8927-EAB32411EEB5}", "{61A602E4-E596-4DEF-A2DF-798C344BE412}"> {
public:
    Ref Add(std::string Name, std::string MemberValue, std::string_view sKey = {});
};

class colUDTs : public RecordList<clsUDT, "colUDTS", "{95BD01E6-BA9D-4666-B6DB-386181FC32FD}", "{2A8F2FD4-6723-45EC-812F-E8495D56109A}"> {
public:
    Ref Add(std::string Name, std::string Scope, std::shared_ptr<colUDTMembers> UDTMembers, std::string_view sKey = {});
};

class colUDTMembers : public RecordList<clsUDTMember, "colUDTMembers", "{423E3D06-D53C-43A3-98F1-5DBDF8388632}", "{A8C189FD-6FC5-498F-8BB5-6B172D3052DA}"> {
public:
    Ref Add(std::string Name, std::string MemberType, std::string_view sKey = {});
};

class colEvents : public RecordList<clsEvent, "colEvents", "{1078232D-1112-445F-8934-B8BB0E2E490C}", "{E2613750-042C-4C65-B2F1-A8AB14DE5181}"> {
public:
    Ref Add(std::string Name, std::string Scope, std::shared_ptr<colParameters> Parameters, std::string_view sKey = {});
};

class colParameters : public RecordList<clsParameter, "colParameters", "{1459F725-3B10-4B3E-9012-E9E578E9AEDF}", "{749AC4D2-F8A5-473E-9B56-3BC21B3F89F9}"> {
public:
    Ref Add(std::string ParameterName, std::string ParameterType, std::string PassingType, std::string ParameterOptional, std::string_view sKey = {});
};

class colConsts : public RecordList<clsConst, "colConsts", "{D047790A-3E31-47EF-BD24-95C292EF0BD6}", "{B8291A67-B7C1-4578-A07B-93A9956EDEEA}"> {
public:
    Ref Add(std::string Name, std::string Value, std::string Scope, std::string_view sKey = {});
};

class colProperties : public RecordList<clsProperty, "colProperties", "{B6181989-D935-4CED-85B5-EDCBE19B50A0}", "{114AAC3E-DD99-43FE-B536-BA1542D23ED6}"> {
public:
    Ref Add(std::string Name, std::string Scope, std::string VariableType, std::string Definition, std::string_view sKey = {});
};

class colReferences : public RecordList<clsReferences, "colReferences", "{0E656B4B-92CD-426F-B244-5315DF7F19F8}", "{0772819A-2CFC-461E-AFBE-E895336AC8AE}"> {
public:
    Ref Add(std::string Name, std::string Version, std::string Description, std::string_view sKey = {});
};

// The names and class ids of the eighteen classes, as the add-in registers them.
std::vector<com::ClassEntry> PublicClasses();

}  // namespace documentor
