// The control classes of the form designers: for each class its ProgId, the stem of new controls'
// names, its kind, the size a new control gets, and its design-time properties in the order of its
// Properties collection, each with its type and the default that an omitted line means.
//
// The table holds the intrinsic classes and the common OCXs. Every other control gets a class made
// for it: an OCX the table lacks has the extender properties its container gives it (as many as its
// block shows it to have: a size, a place in the tab order) and keeps the properties its block writes;
// a user control of a project has the extender properties and the public properties of its .ctl.
//
// The IDE writes a property only when it differs from the default, except the lines it always writes
// (Left/Top/Width/Height, TabIndex, a menu's Caption, ...): PropertyDef::alwaysWritten. An intrinsic
// control's lines stand in alphabetical order; another control writes its extender lines first, in
// alphabetical order, then its own.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vbide/designer/PropertyValue.h"
#include "platform/vbide/Enums.h"

namespace vbide {

struct PropertyDef {
    std::string name;
    PropertyType type = PropertyType::String;
    PropertyValue defaultValue;
    std::span<const EnumName> names;
    bool alwaysWritten = false;
    bool extender = false;  // given by the container (Left, Tag, TabIndex, ...), not by the control
    bool object = false;    // an object the extender gives (Container, Parent): read only, never written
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
// nullptr for a class the table does not know.
const ControlClass* FindControlClass(std::string_view progId);

// Every class of the table.
std::span<const ControlClass> ControlClassTable();

// What a class outside the table is known to have: a size (it is visible at run time), a place in the
// tab order, a TabStop (it can take the focus), children.
struct ControlShape {
    bool visible = true;
    bool tabIndex = true;
    bool tabStop = true;
    bool container = false;
};

// A class for an OCX the table lacks: the extender properties of its shape. The properties its block
// writes are its own and come from the block.
std::shared_ptr<const ControlClass> MakeOcxClass(std::string_view progId, const ControlShape& shape);

// A property that a user control declares in its code.
struct DeclaredProperty {
    std::string name;
    PropertyType type = PropertyType::Raw;
    PropertyValue defaultValue;  // what an omitted line means
    bool knownDefault = false;   // the control's code gives its default; otherwise it is written once set
};

// A class for a user control: the extender properties of its shape and its declared properties (a
// declared property named like an extender property is the extender's).
std::shared_ptr<const ControlClass> MakeUserControlClass(std::string_view progId, const ControlShape& shape,
                                                         std::vector<DeclaredProperty> declared, double width,
                                                         double height);

// The class with a place in the tab order (a TabIndex, no TabStop), for a control whose block writes a
// TabIndex its class lacks: a user control that cannot take the focus, saved when it could.
std::shared_ptr<const ControlClass> WithTabIndex(const ControlClass& c);

}  // namespace vbide
