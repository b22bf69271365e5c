// Form designers: the `Begin VB.Form ... End` block of a .frm, .ctl, .pag or .dob file as the IDE's
// designer objects. VBForm is the designer, VBControl one control on it (menus and every element of a
// control array included), Properties the design-time properties of a control or of the designer
// itself, VBControls / SelectedVBControls the collections.
//
// Parsing keeps every line of the block: writing back an unchanged designer gives the same bytes, and a
// change rewrites only the lines it concerns (a moved control its Left and Top lines). A property the
// file omits reads as its class's default; setting a property to its default removes its line (except
// the lines the IDE always writes), setting it otherwise writes the line where the IDE puts it.
// A text kept in the binary companion (.frx) reads as the text stored there; written again, it stays in
// the companion, and a new text with a line break or longer than the IDE keeps inline goes there too.
// The companion is then rebuilt compactly: records no line names any more go, the others keep their
// bytes, and every reference of the file gets its new offset (SavedFiles gives text and companion).
//
// Index bases, as the tools read them: VBControls and ContainedVBControls count from 1,
// SelectedVBControls from 0.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "platform/vbide/ControlClasses.h"
#include "platform/vbide/DesignerValue.h"
#include "platform/vbide/project_Enums.h"

namespace vbide {

class Events;
class VBComponent;
class VBControl;
class VBForm;
class VBProject;
class DesignerParser;

// The error numbers of the designers.
inline constexpr long kDesignerReadOnly = 40198;    // the component's file is read-only
inline constexpr long kDesignerInvalidValue = 380;  // a value or name the designer refuses
inline constexpr long kDesignerFileInvalid = 321;   // the designer block does not parse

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
    std::vector<std::shared_ptr<Property>> items_;
};

// Range-for over a live collection: walks the controls it holds when the loop starts.
template <class Collection>
class Snapshot {
public:
    auto begin() const {
        snapshot_ = static_cast<const Collection*>(this)->Items();
        return snapshot_.cbegin();
    }
    auto end() const { return snapshot_.cend(); }

private:
    mutable std::vector<std::shared_ptr<VBControl>> snapshot_;
};

// A live collection of controls: every control of a designer, or the controls placed directly on a
// designer or a container.
class VBControls : public Snapshot<VBControls> {
public:
    long Count() const;
    // 1-based; raises 9 out of range.
    std::shared_ptr<VBControl> Item(long index) const;
    // By name (without regard to case): the first control of that name; with an array index, the
    // element of that index. Raises 9 when there is none.
    std::shared_ptr<VBControl> Item(std::string_view name, std::optional<long> arrayIndex = std::nullopt) const;
    // Add(ProgId[, Container][, Before]): a new control named after its class (Command1, Text1, ...),
    // in the container (this collection's own container when omitted), before the given sibling or at
    // the end (a control other than a menu before the menus). Raises ItemAdded with the control already
    // in VBControls. An unknown ProgId without a library raises 5; a menu outside the designer and its
    // menus, or a control inside a menu, raises 5.
    std::shared_ptr<VBControl> Add(std::string_view progId, const std::shared_ptr<VBControl>& container = nullptr,
                                   const std::shared_ptr<VBControl>& before = nullptr);
    // Removes the control and everything it contains (ItemRemoved for each).
    void Remove(const std::shared_ptr<VBControl>& control);

    std::vector<std::shared_ptr<VBControl>> Items() const;

private:
    friend class VBForm;
    friend class VBControl;
    VBControls(std::weak_ptr<VBForm> form, std::weak_ptr<VBControl> owner, bool all)
        : form_(std::move(form)), owner_(std::move(owner)), all_(all) {}
    std::weak_ptr<VBForm> form_;
    std::weak_ptr<VBControl> owner_;
    bool all_;
};

// The controls selected on a designer, in the order they were selected.
class SelectedVBControls : public Snapshot<SelectedVBControls> {
public:
    long Count() const;
    // 0-based; raises 9 out of range.
    std::shared_ptr<VBControl> Item(long index) const;
    // Deselects every control (ItemRemoved for each).
    void Clear();
    std::vector<std::shared_ptr<VBControl>> Items() const;

private:
    friend class VBForm;
    explicit SelectedVBControls(std::weak_ptr<VBForm> form) : form_(std::move(form)) {}
    std::weak_ptr<VBForm> form_;
};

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
    StdFont AmbientFont() const;
    StdFont CurrentFont() const;
    int Level() const;
    // The levels of controls below this one (0 without children).
    int Height() const;
    // Writes the block; `owners`, when given, gets for each line the property it writes (nullptr for
    // the Begin and End lines and the lines kept as they are).
    void Write(std::vector<std::string>& out, std::vector<const Property*>* owners = nullptr) const;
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

class VBForm : public std::enable_shared_from_this<VBForm> {
public:
    // The class of a control that the class table lacks (a user control of an open project), by the
    // ProgId of its Begin line; nullptr when it knows none.
    using ClassResolver = std::function<std::shared_ptr<const ControlClass>(std::string_view progId)>;

    // Parses designer text: the lines before the root Begin (VERSION, Object = ...) and after its End
    // are kept as they are. A block that does not parse raises 321 with the line it stopped at. A control
    // whose class neither the table nor the resolver knows gets a class of the shape its block shows.
    static std::shared_ptr<VBForm> Parse(std::string_view text, ClassResolver resolver = {});
    // Raises what Parse raises for the text, without making the controls' properties (an open checks
    // every designer so, and parses it when it is first used).
    static void Check(std::string_view text);
    // The names of every control of the text, nested ones and menus included, in the file's order (as
    // VBControls of the parsed designer lists them), read as Check reads the text: no control is made.
    static std::vector<std::string> ControlNames(std::string_view text);
    VBForm(const VBForm&) = delete;
    VBForm& operator=(const VBForm&) = delete;

    // The designer text as it is to be saved: the parsed text itself while nothing changed.
    std::string Text() const;
    // The designer text and the bytes its own companion is to hold with it: nullopt when the companion
    // was never read and need not be written; the companion as it was read while no record of it
    // changed. Raises 321 when a text has to go into a companion that cannot be rebuilt (missing while
    // lines name it, or with a record outside it).
    struct Saved {
        std::string text;
        std::optional<std::string> companion;
    };
    Saved SavedFiles() const;
    bool IsChanged() const { return changed_; }

    // The designer's own properties and identity (the root block).
    std::shared_ptr<VBControl> Root() const { return root_; }
    vbide::Properties& Properties() { return root_->Properties(); }
    const std::string& Name() const { return root_->Name(); }
    // Renames the root (the component does this when it is renamed; no control event).
    void SetRootName(std::string name);
    const std::string& ClassName() const { return root_->ClassName(); }

    // Every control, nested ones and menus included, in the file's order.
    vbide::VBControls VBControls();
    // The controls placed directly on the designer.
    vbide::VBControls ContainedVBControls();
    vbide::SelectedVBControls SelectedVBControls();

    // Block operations: whole control blocks taken out of or put into the designer as text, for the
    // tools that work on a form's structure (menus copied from one form to another). They raise no
    // control events: the IDE sees such a change as the form read again, not as controls the developer
    // added or deleted one by one.
    //
    // Replaces the blocks placed directly on the designer whose library and class are `progId` (without
    // regard to case; none when it is empty), with everything inside them, by the given control blocks
    // (each a Begin ... End block as BlockLines gives it, its lines kept as they stand), which become the
    // last children of the designer's root, in order. One change: the other controls keep their lines,
    // their order and their tab indexes. Nothing changes when the designer is read-only (40198), when a
    // block does not parse as one control block (321), or when a control of the blocks is named like a
    // control the designer keeps (without regard to case; 380, naming it). Answers the new blocks.
    std::vector<std::shared_ptr<VBControl>> ReplaceTopLevelBlocks(std::string_view progId,
                                                                  const std::vector<std::vector<std::string>>& blocks);

    // Selects exactly this control (the others leave the selection first), as a click on it does.
    void Select(const std::shared_ptr<VBControl>& control);
    void SelectAll();
    bool CanPaste() const { return false; }

    // --- Binding to the rest of the model ------------------------------------------------------------
    // Where the control events go, and the project and component the designer belongs to.
    void SetEvents(std::weak_ptr<vbide::Events> events) { events_ = std::move(events); }
    void SetProject(std::weak_ptr<VBProject> project) { project_ = std::move(project); }
    void SetParent(std::weak_ptr<VBComponent> component) { parent_ = std::move(component); }
    std::shared_ptr<VBComponent> Parent() const { return parent_.lock(); }
    // Asked before every change; True refuses it with 40198.
    void SetReadOnlyTest(std::function<bool()> test) { readOnly_ = std::move(test); }
    // Reads a binary companion by the name the file gives ("Main.frx"); nullopt when it cannot. Each
    // companion is read once: the designer's references stand for the bytes it had then.
    void SetFrxReader(std::function<std::optional<std::string>(const std::string&)> reader) {
        frx_ = std::move(reader);
        companions_.clear();
    }
    // The designer's own companion, as its lines name it ("Main.frx"): where long texts go. Without one
    // ("") a text with a line break is refused (380) and a long text stays on its line.
    void SetCompanionName(std::string name) {
        companionName_ = std::move(name);
        originalReferences_.reset();
    }
    const std::string& CompanionName() const { return companionName_; }
    // Called after every change.
    void SetChangeHandler(std::function<void()> handler) { onChange_ = std::move(handler); }

    // A long text kept in a companion: $"File.frx":OFFSET gives the string stored there.
    std::optional<std::string> ReadFrxString(std::string_view reference) const;

    VBForm() = default;

    // A change group: a form rewritten all or nothing. While a group is open every property written
    // (names, and the tab indexes a new TabIndex moves, included) keeps its old value in the group, and
    // the bound component's designer text is written once, when the group commits. Rollback (or a group
    // left without Commit, as an exception leaves it) puts every remembered value and name back, so the
    // designer's text is again what it was when the group began and the component was never touched.
    // Adding, removing or moving controls inside a group is not undone. Groups do not nest: opening a
    // second one on the same designer raises 5.
    class ChangeGroup {
    public:
        explicit ChangeGroup(std::shared_ptr<VBForm> form);
        ChangeGroup(const ChangeGroup&) = delete;
        ChangeGroup& operator=(const ChangeGroup&) = delete;
        ~ChangeGroup();
        // Keeps the changes and writes the component's designer text once if anything changed.
        void Commit();
        // Puts back every value written since the group began.
        void Rollback();

    private:
        std::shared_ptr<VBForm> form_;
    };

private:
    friend class VBControl;
    friend class VBControls;
    friend class SelectedVBControls;
    friend class Property;
    friend class DesignerParser;

    void CheckWritable() const;
    void Touch();
    // The companion bytes of `name` as first read (nullopt when there is no reader or it cannot read).
    const std::optional<std::string>* CompanionBytes(std::string_view name) const;
    bool IsOwnCompanion(std::string_view file) const;
    // The text a property's reference stands for (nullopt when it names no readable record).
    std::optional<std::string> ReferencedText(const Property& property, std::string_view reference) const;
    // Whether the value is a reference to a text record ($"File.frx":OFFSET, or "File.frx":OFFSET where
    // the property keeps its text so), readable or not.
    bool IsTextReference(const Property& property, std::string_view reference) const;
    // How a changed text property is written: in the designer's companion (a record to write, and the
    // record of the file it replaces), or on its line (nullopt).
    struct CompanionText {
        std::string record;
        bool string = true;  // a string record (`$`), else a text record
        std::optional<std::uint32_t> replaces;
    };
    std::optional<CompanionText> CompanionTextOf(const Property& property) const;
    // The offsets the parsed text's references to the own companion name, and whether a line names
    // the companion in a way that is not a reference (the companion cannot then be rebuilt safely).
    struct OriginalReferences {
        std::vector<std::uint32_t> offsets;
        bool unreadable = false;
    };
    const OriginalReferences& OriginalCompanionReferences() const;
    Saved Render() const;
    // The class of a control: the table's, the resolver's, else one of `shape` (a new control's when
    // null). Made once per ProgId and shape.
    std::shared_ptr<const ControlClass> ClassFor(std::string_view progId, const ControlShape* shape);
    // With a change group open: the state of a property or a control's name before its first change.
    void Remember(Property& property);
    void RememberName(VBControl& control);
    void EndGroup(bool keep);
    // The events and the project: those set, else the bound component's.
    std::shared_ptr<vbide::Events> EventsNow() const;
    std::shared_ptr<VBProject> ProjectNow() const;
    std::vector<std::shared_ptr<VBControl>> AllControls() const;
    std::shared_ptr<VBControl> AddControl(std::string_view progId, std::shared_ptr<VBControl> container,
                                          const std::shared_ptr<VBControl>& before);
    void RemoveControl(const std::shared_ptr<VBControl>& control);
    std::vector<std::shared_ptr<VBControl>> TabOrder() const;
    long NextFreeTabIndex() const;
    void PlaceInTabOrder(const std::shared_ptr<VBControl>& control, long position);
    void NumberTabOrder(const std::vector<std::shared_ptr<VBControl>>& order, std::size_t from, std::size_t to);
    void WritePendingTabIndexes();
    void Deselect(const std::shared_ptr<VBControl>& control);
    void RaiseAdded(const std::shared_ptr<VBControl>& control);
    void RaiseRemoved(const std::shared_ptr<VBControl>& control);
    void RaiseRenamed(const std::shared_ptr<VBControl>& control, const std::string& oldName, long oldIndex);
    void RaiseSelection(const std::shared_ptr<VBControl>& control, bool added);

    std::string original_;
    std::string preamble_, trailer_;
    std::string lineEnd_ = "\r\n";  // the text's own line end (its first one), written on every line
    bool noFinalLineEnd_ = false;  // the text ends with the root's End and no line end
    std::shared_ptr<VBControl> root_;
    bool changed_ = false;
    std::vector<std::weak_ptr<VBControl>> selection_;
    std::weak_ptr<vbide::Events> events_;
    std::weak_ptr<VBProject> project_;
    std::weak_ptr<VBComponent> parent_;
    std::function<bool()> readOnly_;
    std::function<std::optional<std::string>(const std::string&)> frx_;
    std::string companionName_;
    mutable std::unordered_map<std::string, std::optional<std::string>> companions_;  // by lower-case name
    mutable std::optional<OriginalReferences> originalReferences_;
    std::function<void()> onChange_;
    ClassResolver resolver_;
    std::unordered_map<std::string, std::shared_ptr<const ControlClass>> classes_;

    struct SavedProperty {
        std::shared_ptr<Property> property;
        PropertyType type;
        PropertyValue value;
        bool set;
        std::optional<StdFont> font;  // the property's own font, nullopt when it had none
        bool fontAssigned;
    };
    struct SavedName {
        std::shared_ptr<VBControl> control;
        std::string name;
    };
    struct OpenGroup {
        bool changedBefore = false;
        bool touched = false;
        std::vector<SavedProperty> properties;
        std::unordered_set<const Property*> remembered;  // the properties of `properties`
        std::vector<SavedName> names;
        // The tab order as the group's TabIndex writes left it, read from the values once and dropped
        // when a control comes or goes; its indexes are written (numbered 0 .. n-1) before anything
        // reads a value, the text or the order, and when the group commits.
        std::optional<std::vector<std::shared_ptr<VBControl>>> tabOrder;
        bool tabIndexesPending = false;
    };
    std::optional<OpenGroup> changeGroup_;
};

// The designer of a component, parsed from its designer text and bound to it: every change goes back
// into the component's designer text, the control events go to the component's IDE, a read-only file
// refuses changes (40198), and long texts are read from the companion beside the component's file.
// nullptr for a component without designer text, or one whose text does not parse.
std::shared_ptr<VBForm> BindDesigner(const std::shared_ptr<VBComponent>& component);

}  // namespace vbide
