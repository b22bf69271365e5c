// The table of control classes the form designers know: for each class its ProgId, the stem of new
// controls' names, its kind, the size a new control gets, and its design-time properties in the order
// of its Properties collection, each with its type and the default that an omitted line means.
//
// The IDE writes a property only when it differs from the default, except the lines it always writes
// (Left/Top/Width/Height, TabIndex, a menu's Caption, ...): PropertyDef::alwaysWritten.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vbide/DesignerValue.h"
#include "platform/vbide/project_Enums.h"

namespace vbide {

struct PropertyDef {
    std::string name;
    PropertyType type = PropertyType::String;
    PropertyValue defaultValue;
    std::span<const EnumName> names;
    bool alwaysWritten = false;
};

struct ControlClass {
    std::string progId;     // "VB.CommandButton"
    std::string className;  // "CommandButton"
    std::string nameStem;   // "Command": new controls are Command1, Command2, ...
    vbext_ControlType controlType = vbext_ct_Standard;
    bool intrinsic = true;       // a VB.* class: properties written in alphabetical order
    bool root = false;           // Form, MDIForm, UserControl, PropertyPage, UserDocument
    bool menu = false;
    bool captionIsName = false;  // a new control's Caption is its name
    bool textIsName = false;     // a new control's Text is its name
    bool hasTabIndex = false;
    bool invisibleAtRunTime = false;  // only Left/Top in the file
    double width = 0, height = 0;     // size of a new control
    std::vector<PropertyDef> properties;  // in the order of the Properties collection

    const PropertyDef* Find(std::string_view name) const;
};

// The class of a ProgId ("VB.CommandButton", "MSComctlLib.ListView"), without regard to case;
// nullptr for a class the table does not know (it keeps the properties its file has).
const ControlClass* FindControlClass(std::string_view progId);

// Every class of the table.
std::span<const ControlClass> ControlClassTable();

}  // namespace vbide
