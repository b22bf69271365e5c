// A design-time property of a control or of a designer, and the collection of a control's properties.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/vbide/designer/ControlClasses.h"
#include "platform/vbide/designer/PropertyValue.h"

namespace vbide {

class DesignerParser;
class VBControl;
class VBForm;

// One design-time property.
class Property : public std::enable_shared_from_this<Property> {
public:
    const std::string& Name() const { return name_; }
    PropertyType Type() const { return type_; }
    // The value; the class's default when the file omits the property. A property group (Font and
    // others) gives an object: its members as a Properties collection (reading it as text raises 450).
    PropertyValue Value() const;
    // Converts to the property's type (13 when it does not convert, 380 for a value the property
    // refuses) and writes it. Raises 40198 when the designer's file is read-only.
    void SetValue(const PropertyValue& value);
    // The font object of a Font property (nullptr for other properties). It is the property's own:
    // changing it changes the control's font; SetObject assigns a whole font.
    std::shared_ptr<StdFont> Object() const;
    void SetObject(const StdFont& font);
    long NumIndices() const { return 0; }
    // The value an omitted line means.
    PropertyValue DefaultValue() const;
    // True when the file has a line (or group) for the property.
    bool InFile() const;
    std::shared_ptr<VBControl> Parent() const { return control_.lock(); }

private:
    friend class VBControl;
    friend class VBForm;
    friend class DesignerParser;

    std::weak_ptr<VBControl> control_;
    std::string name_;  // the key as the file writes it ("Caption", "Object.Width", "Font")
    PropertyType type_ = PropertyType::Raw;
    const PropertyDef* def_ = nullptr;
    std::shared_ptr<const ControlClass> defOwner_;  // the class def_ belongs to, kept while the property is
    bool synthetic_ = false;  // not a line of the block: the Name (kept in the Begin line), Container, Parent
    bool object_ = false;     // Container or Parent: the object itself, read only

    // As parsed.
    bool present_ = false;
    bool reference_ = false;  // the file's value is a reference into a companion, not a quoted text
    std::vector<std::string> raw_;  // the file's lines (a group: BeginProperty .. EndProperty)
    int rawLevel_ = 0;              // the nesting level the raw lines are indented for
    PropertyValue original_;
    std::optional<StdFont> originalFont_;
    // Now.
    PropertyValue value_;
    std::shared_ptr<StdFont> font_;  // a Font property with its own font (else the ambient one)
    bool fontAssigned_ = false;      // given a whole font (SetObject), not only read
    std::shared_ptr<vbide::Properties> group_;  // a group other than Font, read-only
    std::string groupGuid_;  // " {GUID}" of the group's header, "" for none
    bool set_ = false;       // given a value (the file's or a new one)
    bool slotted_ = false;   // not in the file, but given a place among its lines (an SSTab list's line)

    bool Changed() const;
    bool WillWrite() const;
};

// The design-time properties of a control, in its class's order (the Name first); the file's
// properties that the class does not know follow in the file's order.
class Properties {
public:
    long Count() const { return static_cast<long>(items_.size()); }
    // 1-based, or by name without regard to case; raises 9 when there is none.
    std::shared_ptr<Property> Item(long index) const;
    std::shared_ptr<Property> Item(std::string_view name) const;
    std::shared_ptr<Property> operator()(std::string_view name) const { return Item(name); }
    std::shared_ptr<Property> Find(std::string_view name) const;
    bool Exists(std::string_view name) const { return Find(name) != nullptr; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    friend class VBControl;
    friend class VBForm;
    friend class DesignerParser;
    std::vector<std::shared_ptr<Property>> items_;  // only ever added to, each with the name it is made with
    // The first position of each name (in lower case), made when Find is first asked after items were
    // added: a tool that sets a property of every control of a large form asks thousands of times.
    mutable std::unordered_map<std::string, std::size_t> positions_;
    mutable std::size_t positioned_ = 0;  // how many items positions_ holds
};

}  // namespace vbide
