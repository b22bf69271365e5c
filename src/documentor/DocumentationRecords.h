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

// An enum: its name as written after its keywords, "Public" or "Private", its members in source order.
class clsEnum {
public:
    static constexpr std::string_view ClassId = "{D6D7D1D4-3832-4567-A065-FD2AE195CBE6}";
    static constexpr std::string_view InterfaceId = "{67849AB3-CDB0-4E66-9E88-873FA8379738}";  // _clsEnum
    static constexpr std::string_view ProgId = "QorvexPlim.clsEnum";

    std::string Name;
    std::string Scope;
    std::shared_ptr<colMembers> Members;
};

// A member of an enum: its name and the text after its "=" (empty when it has none).
class clsMember {
public:
    static constexpr std::string_view ClassId = "{EBD3057E-21C9-4CC0-B763-87C2293CE603}";
    static constexpr std::string_view InterfaceId = "{8B3444CA-4EAA-4CAB-A05B-9FE96E03A9EC}";  // _clsMember
    static constexpr std::string_view ProgId = "QorvexPlim.clsMember";

    std::string Name;
    std::string MemberValue;
};

// A user-defined type: its name, its members in source order, "Public" or "Private".
class clsUDT {
public:
    static constexpr std::string_view ClassId = "{B1DBA141-9AAE-409A-A402-552D9B13E3FE}";
    static constexpr std::string_view InterfaceId = "{AEDD8AB3-6017-4848-ADBA-2578153E5AA0}";  // _clsUDT
    static constexpr std::string_view ProgId = "QorvexPlim.clsUDT";

    std::string Name;
    std::shared_ptr<colUDTMembers> UDTMembers;
    std::string Scope;
};

// A member of a user-defined type: its name (array bounds included) and the text after " As ".
class clsUDTMember {
public:
    static constexpr std::string_view ClassId = "{2EBCB953-58F3-4005-906B-728D5AF8340A}";
    static constexpr std::string_view InterfaceId = "{99E3AAE6-BB33-4342-A3DE-42BE6C17CDAB}";  // _clsUDTMember
    static constexpr std::string_view ProgId = "QorvexPlim.clsUDTMember";

    std::string Name;
    std::string MemberType;
};

// A declared event: its name, "Public" or "Private", its parameters in declaration order.
class clsEvent {
public:
    static constexpr std::string_view ClassId = "{DC04890A-AE7C-4F5C-9D2E-5FC6EC93DA11}";
    static constexpr std::string_view InterfaceId = "{8CEC80A0-0125-436A-9D0C-1ECF14DE12EE}";  // _clsEvent
    static constexpr std::string_view ProgId = "QorvexPlim.clsEvent";

    std::string Name;
    std::string Scope;
    std::shared_ptr<colParameters> Parameters;
};

// A parameter of a procedure or an event: its optional marker and default ("Optional - 5"), its
// passing keyword, its declared type and its name.
class clsParameter {
public:
    static constexpr std::string_view ClassId = "{0B7F445D-03D9-4607-86EA-2AE6D32151EA}";
    static constexpr std::string_view InterfaceId = "{4B44A17D-38F7-4883-ACE5-F48E8866BEB8}";  // _clsParameter
    static constexpr std::string_view ProgId = "QorvexPlim.clsParameter";

    std::string ParameterOptional;
    std::string PassingType;
    std::string ParameterType;
    std::string ParameterName;
};

// A constant: its name, value text and scope text.
class clsConst {
public:
    static constexpr std::string_view ClassId = "{0E432481-9CC2-455D-A559-ADCF04C37215}";
    static constexpr std::string_view InterfaceId = "{39818BDF-77C1-4F07-83BC-0681362A4E39}";  // _clsConst
    static constexpr std::string_view ProgId = "QorvexPlim.clsConst";

    std::string Name;
    std::string Value;
    std::string Scope;
};

// A property: its type, name, scope text and declaration text.
class clsProperty {
public:
    static constexpr std::string_view ClassId = "{6AC41EE9-2F5E-4FC3-B079-F36D7782AF82}";
    static constexpr std::string_view InterfaceId = "{D0ABA044-24C7-4C34-B44E-DE16367CB61F}";  // _clsProperty
    static constexpr std::string_view ProgId = "QorvexPlim.clsProperty";

    std::string VariableType;
    std::string Name;
    std::string Scope;
    std::string Definition;
};

// A reference of a project: its name, version text and description.
class clsReferences {
public:
    static constexpr std::string_view ClassId = "{1A628CD6-0CF4-441D-8D84-942F53BEFB35}";
    static constexpr std::string_view InterfaceId = "{3D5C82A5-0BDC-4FC0-9537-19C89DF55BF7}";  // _clsReferences
    static constexpr std::string_view ProgId = "QorvexPlim.clsReferences";

    std::string Name;
    std::string Version;
    std::string Description;
};

// The list under a collection: records in the order of adding, each also found by its key when it has one.
template <class Record>
class RecordList : public vb::RecordCollection<Record> {
public:
    using Ref = std::shared_ptr<Record>;

protected:
    Ref Append(Record record, std::string_view key) {
        auto ref = std::make_shared<Record>(std::move(record));
        this->items_.Add(ref, key);
        return ref;
    }
};

class colEnums : public RecordList<clsEnum> {
public:
    static constexpr std::string_view ClassId = "{4786B44C-089E-4B04-B462-B9DE85E4D6F0}";
    static constexpr std::string_view InterfaceId = "{F33A23E4-00B5-4F63-B109-4F0D9A87CC7B}";  // _colEnums
    static constexpr std::string_view ProgId = "QorvexPlim.colEnums";

    Ref Add(std::string Name, std::string Scope, std::shared_ptr<colMembers> Members, std::string_view sKey = {});
};

class colMembers : public RecordList<clsMember> {
public:
    static constexpr std::string_view ClassId = "{364815B8-2CC7-481F-8927-EAB32411EEB5}";
    static constexpr std::string_view InterfaceId = "{61A602E4-E596-4DEF-A2DF-798C344BE412}";  // _colMembers
    static constexpr std::string_view ProgId = "QorvexPlim.colMembers";

    Ref Add(std::string Name, std::string MemberValue, std::string_view sKey = {});
};

class colUDTs : public RecordList<clsUDT> {
public:
    static constexpr std::string_view ClassId = "{95BD01E6-BA9D-4666-B6DB-386181FC32FD}";
    static constexpr std::string_view InterfaceId = "{2A8F2FD4-6723-45EC-812F-E8495D56109A}";  // _colUDTS
    static constexpr std::string_view ProgId = "QorvexPlim.colUDTS";

    Ref Add(std::string Name, std::string Scope, std::shared_ptr<colUDTMembers> UDTMembers, std::string_view sKey = {});
};

class colUDTMembers : public RecordList<clsUDTMember> {
public:
    static constexpr std::string_view ClassId = "{423E3D06-D53C-43A3-98F1-5DBDF8388632}";
    static constexpr std::string_view InterfaceId = "{A8C189FD-6FC5-498F-8BB5-6B172D3052DA}";  // _colUDTMembers
    static constexpr std::string_view ProgId = "QorvexPlim.colUDTMembers";

    Ref Add(std::string Name, std::string MemberType, std::string_view sKey = {});
};

class colEvents : public RecordList<clsEvent> {
public:
    static constexpr std::string_view ClassId = "{1078232D-1112-445F-8934-B8BB0E2E490C}";
    static constexpr std::string_view InterfaceId = "{E2613750-042C-4C65-B2F1-A8AB14DE5181}";  // _colEvents
    static constexpr std::string_view ProgId = "QorvexPlim.colEvents";

    Ref Add(std::string Name, std::string Scope, std::shared_ptr<colParameters> Parameters, std::string_view sKey = {});
};

class colParameters : public RecordList<clsParameter> {
public:
    static constexpr std::string_view ClassId = "{1459F725-3B10-4B3E-9012-E9E578E9AEDF}";
    static constexpr std::string_view InterfaceId = "{749AC4D2-F8A5-473E-9B56-3BC21B3F89F9}";  // _colParameters
    static constexpr std::string_view ProgId = "QorvexPlim.colParameters";

    Ref Add(std::string ParameterName, std::string ParameterType, std::string PassingType, std::string ParameterOptional, std::string_view sKey = {});
};

class colConsts : public RecordList<clsConst> {
public:
    static constexpr std::string_view ClassId = "{D047790A-3E31-47EF-BD24-95C292EF0BD6}";
    static constexpr std::string_view InterfaceId = "{B8291A67-B7C1-4578-A07B-93A9956EDEEA}";  // _colConsts
    static constexpr std::string_view ProgId = "QorvexPlim.colConsts";

    Ref Add(std::string Name, std::string Value, std::string Scope, std::string_view sKey = {});
};

class colProperties : public RecordList<clsProperty> {
public:
    static constexpr std::string_view ClassId = "{B6181989-D935-4CED-85B5-EDCBE19B50A0}";
    static constexpr std::string_view InterfaceId = "{114AAC3E-DD99-43FE-B536-BA1542D23ED6}";  // _colProperties
    static constexpr std::string_view ProgId = "QorvexPlim.colProperties";

    Ref Add(std::string Name, std::string Scope, std::string VariableType, std::string Definition, std::string_view sKey = {});
};

class colReferences : public RecordList<clsReferences> {
public:
    static constexpr std::string_view ClassId = "{0E656B4B-92CD-426F-B244-5315DF7F19F8}";
    static constexpr std::string_view InterfaceId = "{0772819A-2CFC-461E-AFBE-E895336AC8AE}";  // _colReferences
    static constexpr std::string_view ProgId = "QorvexPlim.colReferences";

    Ref Add(std::string Name, std::string Version, std::string Description, std::string_view sKey = {});
};

// The names and class ids of the eighteen classes, as the add-in registers them.
std::vector<com::ClassEntry> PublicClasses();

}  // namespace documentor
