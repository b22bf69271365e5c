// One control on a designer (menus and every element of a control array included), as the IDE's
// VBControl: its class, name, properties, container and place among its siblings, and its block as
// the designer writes it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vbide/designer/ControlClasses.h"
#include "platform/vbide/designer/PropertyValue.h"
#include "platform/vbide/designer/Property.h"
#include "platform/vbide/designer/VBControls.h"
#include "platform/vbide/Enums.h"

namespace vbide {

class DesignerParser;
class VBForm;

class VBControl : public std::enable_shared_from_this<VBControl> {
public:
    VBControl(const VBControl&) = delete;
    VBControl& operator=(const VBControl&) = delete;

    // The class part of the Begin line ("CommandButton", "Menu", "ListView").
    const std::string& ClassName() const { return class_; }
    // Library and class as the Begin line writes them ("VB.CommandButton", "MSComctlLib.ListView").
    const std::string& ProgId() const { return progId_; }
    const std::string& Name() const { return name_; }
    // Renames the control (ItemRenamed with the old name and index). A name that is not a valid name (its
    // letters those of the code page, as the language's are) or that another control has (without regard
    // to case) raises 380; a member of a control array may take the name of an array of its class whose
    // index it does not hold, and so joins it.
    void SetName(std::string name);
    // The array index, -1 for a control that is not an element of a control array.
    long Index() const;

    vbide::Properties& Properties() { return properties_; }
    const vbide::Properties& Properties() const { return properties_; }
    // Shorthands of Properties(name).Value.
    PropertyValue Value(std::string_view property) const;
    void SetValue(std::string_view property, const PropertyValue& value);

    // The controls placed directly on this one (empty unless it is a container or a menu with items).
    VBControls ContainedVBControls();
    // The container: a frame, picture box, other container control or the designer's own root
    // (nullptr only for the root). Setting it moves the control (a container that cannot hold it
    // raises 5).
    std::shared_ptr<VBControl> Container() const { return container_.lock(); }
    void SetContainer(const std::shared_ptr<VBControl>& container);
    bool InSelection() const;
    void SetInSelection(bool selected);
    vbext_ControlType ControlType() const;
    // ZOrder 0 brings the control to the front of its siblings (first in the file), 1 sends it back.
    void ZOrder(long position = 0);
    std::shared_ptr<VBForm> Designer() const { return form_.lock(); }
    // The control's block as the designer would write it now, its Begin line to its End line with every
    // child and property line, one line per element without its line end.
    std::vector<std::string> BlockLines() const;
    const ControlClass* Class() const { return class_info_.get(); }
    bool IsRoot() const { return container_.expired() && root_; }

    // Used by the designer.
    VBControl() = default;

private:
    friend class VBForm;
    friend class VBControls;
    friend class Property;
    friend class DesignerParser;

    std::shared_ptr<Property> MakeProperty(std::string name, const PropertyDef* def);
    // Whether a control of the class may be placed on this one (a menu only on the root or a menu).
    bool CanHold(const ControlClass* cls) const;
    // Places the child among this control's children and slots: before `before`, or at the end (a
    // control other than a menu before the first menu).
    void InsertChild(const std::shared_ptr<VBControl>& child, const std::shared_ptr<VBControl>& before, bool isMenu);
    void DetachChild(const VBControl& child);
    StdFont AmbientFont() const;
    StdFont CurrentFont() const;
    int Level() const;
    // The levels of controls below this one (0 without children).
    int Height() const;
    // Writes the block; `owners`, when given, gets for each line the property it writes (nullptr for
    // the Begin and End lines and the lines kept as they are).
    void Write(std::vector<std::string>& out, std::vector<const Property*>* owners = nullptr) const;
    // The stages of Write.
    struct Writing;
    struct BodyEntry;
    std::string BeginLine(const Writing& how) const;
    std::string EndLine(const Writing& how) const;
    std::vector<std::string> PropertyLines(const Property& p, const Writing& how) const;
    std::vector<BodyEntry> SlotEntries(const Writing& how) const;
    void AddNewProperties(std::vector<BodyEntry>& body, const Writing& how) const;
    // Where a property the file did not have goes among the body's entries.
    static std::size_t NewPropertyPlace(const std::vector<BodyEntry>& body, const Property& p, bool alphabetical);
    bool Changed() const;

    std::weak_ptr<VBForm> form_;
    std::weak_ptr<VBControl> container_;
    bool root_ = false;
    std::string progId_, class_;
    std::shared_ptr<const ControlClass> class_info_;
    std::string name_;
    std::string originalName_;
    vbide::Properties properties_;
    std::shared_ptr<Property> nameProperty_;

    // The block as the file has it: its lines in order, each a property, a child or a line kept as it is.
    struct Slot {
        std::shared_ptr<Property> property;
        std::shared_ptr<VBControl> child;
        std::string raw;
    };
    std::vector<Slot> slots_;
    std::vector<std::shared_ptr<VBControl>> children_;
    std::string beginRaw_, endRaw_;
    int rawLevel_ = 0;  // the level the raw lines were indented for
    bool fresh_ = false;  // added in this session: written in full
};

}  // namespace vbide
