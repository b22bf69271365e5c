// A form designer: the `Begin VB.Form ... End` block of a component parsed into its controls, its
// text and companion as they are to be saved, block operations, change groups and the binding to the
// rest of the model (events, project, component, companion reader).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/vbide/designer/ControlClasses.h"
#include "platform/vbide/designer/Companion.h"
#include "platform/vbide/designer/PropertyValue.h"
#include "platform/vbide/designer/Property.h"
#include "platform/vbide/designer/VBControl.h"
#include "platform/vbide/designer/VBControls.h"

namespace vb {
class CodePage;
}

namespace vbide {

class DesignerParser;
class Events;
class VBComponent;
class VBProject;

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
    // A stamp of the designer's last change (0 before any), from one count that every designer and every
    // component's designer text share: a reader of the controls that finds it where it was has nothing to
    // read again.
    std::uint64_t ChangedAt() const { return changedAt_; }
    static std::uint64_t NextStamp();
    // The last stamp NextStamp gave (0 before any): no designer changed since a reader saw it there.
    static std::uint64_t LastStamp();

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
    // The code page of its component's project (Windows-1252 for a designer of none).
    const vb::CodePage& CodePage() const;
    // Asked before every change; True refuses it with 40198.
    void SetReadOnlyTest(std::function<bool()> test) { readOnly_ = std::move(test); }
    // Reads a binary companion by the name the file gives ("Main.frx"); nullopt when it cannot. Each
    // companion is read once: the designer's references stand for the bytes it had then.
    void SetFrxReader(std::function<std::optional<std::string>(const std::string&)> reader) {
        frx_ = std::move(reader);
        companions_.clear();
    }
    // The designer's own companion, by the name of its file ("Main.frx"): where long texts go. Without
    // one ("") a text with a line break is refused (380) and a long text stays on its line. Every
    // spelling of that file's name (case, code page) names the one companion; a new reference takes the
    // spelling the designer's lines already give it, else the name in the code page.
    void SetCompanionName(const std::string& name);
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
    // The designer's text and companion as they are now, in stages: the companion as read, the lines,
    // their references to the companion and the companion written anew, the lines joined.
    Saved Render() const;
    std::optional<std::string> CompanionAsRead() const;
    struct CompanionRecordsFound {
        std::vector<designer_Companion::Item> items;  // one for each reference, in the order of the lines
        std::vector<std::pair<std::size_t, designer_Companion::Reference>> at;  // its line, as written
        bool written = false;     // a text goes into the companion anew
        bool unreadable = false;  // a line names the companion otherwise than by a reference
        const Property* firstWritten = nullptr;  // the first property whose text goes in anew
    };
    CompanionRecordsFound CompanionRecords(const std::vector<std::string>& lines,
                                           const std::vector<const Property*>& owners) const;
    void WriteCompanion(std::vector<std::string>& lines, const CompanionRecordsFound& found, Saved& saved) const;
    std::string JoinedText(const std::vector<std::string>& lines) const;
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
    // A control renamed: every property of the designer that names it by its old name (with its index
    // for a member of a control array) names it by its new one.
    void RenameReferences(const std::string& oldName, long index, const std::string& newName);
    // A control removed: the properties that named it name nothing (their lines go), and the SSTab
    // lists that held it close up.
    void ForgetReferences(const std::string& name, long index);
    // The property's line goes (it takes the value its omission means).
    void DropProperty(Property& property);
    // The SSTab list's entry `key` takes the value of `source` (made below the entry `after` when the
    // file lacks it), or goes when there is no source.
    void CopyTabEntry(VBControl& control, const std::string& key, const std::string& after,
                      const std::shared_ptr<Property>& source);
    void RaiseSelection(const std::shared_ptr<VBControl>& control, bool added);

    std::string original_;
    std::string preamble_, trailer_;
    std::string lineEnd_ = "\r\n";  // the text's own line end (its first one), written on every line
    bool noFinalLineEnd_ = false;  // the text ends with the root's End and no line end
    std::shared_ptr<VBControl> root_;
    bool changed_ = false;
    std::uint64_t changedAt_ = 0;
    std::vector<std::weak_ptr<VBControl>> selection_;
    std::weak_ptr<vbide::Events> events_;
    std::weak_ptr<VBProject> project_;
    std::weak_ptr<VBComponent> parent_;
    std::function<bool()> readOnly_;
    std::function<std::optional<std::string>(const std::string&)> frx_;
    std::string companionName_;
    mutable std::unordered_map<std::string, std::optional<std::string>> companions_;  // by folded file name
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

}  // namespace vbide
