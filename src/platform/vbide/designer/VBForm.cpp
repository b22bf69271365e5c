/*
 * Keeps a designer as its original text and a tree of controls: Parse splits the text into
 * preamble, root block and trailer, and Render gives the original back until something has
 * changed, then writes the tree and, where records changed, a rebuilt companion. Adding and
 * removing controls follow one order: check, write the pending tab indexes, change the tree,
 * Touch, raise the events. While a change group is open, Remember and RememberName keep the old
 * values and Touch holds back onChange_, until EndGroup commits or puts them back. Companion bytes
 * are read through frx_ once for each name and cached.
 */
#include "platform/vbide/designer/VBForm.h"

#include <algorithm>
#include <cstdint>

#include "platform/os/NamesOnDisk.h"
#include "platform/vb/CodePage.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/designer/Companion.h"
#include "platform/vbide/designer/Errors.h"
#include "platform/vbide/designer/Grammar.h"
#include "platform/vbide/designer/DesignerParser.h"
#include "platform/vbide/designer/Text.h"
#include "platform/vbide/Events.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/project/VBProject.h"

namespace vbide {

using namespace designer_Text;

namespace {

// The line of the root Begin of designer text split into `lines`; raises when there is none.
std::size_t RootBegin(const Lines& lines) {
    std::size_t at = 0;
    while (at < lines.text.size() && designer_Grammar::Classify(lines.text[at]).kind != Kind::Begin) ++at;
    if (at == lines.text.size()) BadFile(at, "no Begin line");
    return at;
}

}  // namespace

// The root block is parsed into a form that is dropped at once; the only result is the error
// raised for a block the parser refuses.
void VBForm::Check(std::string_view text) {
    const Lines lines = SplitLines(text);
    std::size_t at = RootBegin(lines);
    DesignerParser(lines, std::make_shared<VBForm>(), true).Root(at);
}

std::vector<std::string> VBForm::ControlNames(std::string_view text) {
    std::vector<std::string> names;
    const Lines lines = SplitLines(text);
    std::size_t at = RootBegin(lines);
    DesignerParser parser(lines, std::make_shared<VBForm>(), true);
    // The parser must have the vector before Root runs, since it collects the names while it reads
    // the block.
    parser.GatherNames(&names);
    parser.Root(at);
    return names;
}

// A form without a component, such as the temporary ones of Check and ControlNames, or one whose
// component has no project, falls back to Windows-1252.
const vb::CodePage& VBForm::CodePage() const {
    const auto component = Parent();
    const auto project = component ? component->Project() : nullptr;
    return project ? project->CodePage() : vb::CodePage::Windows1252();
}

std::shared_ptr<VBForm> VBForm::Parse(std::string_view text, ClassResolver resolver) {
    auto form = std::make_shared<VBForm>();
    form->resolver_ = std::move(resolver);
    form->original_ = std::string(text);
    const Lines lines = SplitLines(text);
    std::size_t at = RootBegin(lines);
    const std::size_t preambleEnd = at == 0 ? 0 : lines.next[at - 1];
    form->preamble_ = std::string(text.substr(0, preambleEnd));
    DesignerParser parser(lines, form);
    form->root_ = parser.Root(at);
    // Root has moved at past the block's End line, so at - 1 is that line and everything after it
    // is the trailer.
    const std::size_t blockEnd = lines.next[at - 1];
    form->trailer_ = std::string(text.substr(blockEnd));
    // True only when the End line closes the text without a line end. JoinedText then leaves the
    // last line open too, so that saving a changed designer adds no line end the file did not
    // have.
    form->noFinalLineEnd_ = blockEnd == text.size() && text.back() != '\n' && text.back() != '\r';
    form->lineEnd_ = FirstLineEnd(text);
    return form;
}

std::string VBForm::Text() const { return Render().text; }

VBForm::Saved VBForm::SavedFiles() const { return Render(); }

VBForm::Saved VBForm::Render() const {
    // Tab indexes still pending in an open group must reach the properties before Changed is asked
    // and the lines are written, or the saved text would lack them. That is why a const method
    // writes here.
    const_cast<VBForm*>(this)->WritePendingTabIndexes();
    Saved saved;
    saved.companion = CompanionAsRead();
    // Both tests are needed. A removed control or a new z-order leaves nothing that
    // VBControl::Changed can see, so changed_ reports it; the tree reports what its controls and
    // properties know of themselves.
    if (!changed_ && !root_->Changed()) {
        saved.text = original_;
        return saved;
    }
    std::vector<std::string> lines;
    std::vector<const Property*> owners;
    root_->Write(lines, &owners);
    // saved.companion already holds the bytes as read, and WriteCompanion replaces them only when
    // the companion has to be rebuilt.
    if (!companionName_.empty()) WriteCompanion(lines, CompanionRecords(lines, owners), saved);
    saved.text = JoinedText(lines);
    return saved;
}

// The companion as read, when it was read: what the text's references stand for while nothing changed.
std::optional<std::string> VBForm::CompanionAsRead() const {
    if (companionName_.empty()) return std::nullopt;
    // This looks in the cache alone and does not call frx_, so a companion that has not been asked
    // for yet gives nullopt.
    if (auto found = companions_.find(os::FoldedFileName(companionName_)); found != companions_.end() && found->second)
        return *found->second;
    return std::nullopt;
}

// The references the written lines make to the own companion, in the order of the lines, and the texts
// to write there.
VBForm::CompanionRecordsFound VBForm::CompanionRecords(const std::vector<std::string>& lines,
                                                       const std::vector<const Property*>& owners) const {
    CompanionRecordsFound found;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto line = FindReference(lines[i], companionName_);
        // One such line marks the whole result, and WriteCompanion then does not attempt a
        // rebuild.
        if (line.other) found.unreadable = true;
        if (!line.reference) continue;
        designer_Companion::Item item;
        // An item with bytes is a new record; one without keeps the old record at its offset.
        // PropertyLines writes a new text's reference with offset 0, so the line cannot tell which
        // record it replaces and the offset comes from text->replaces. Begin lines, End lines and
        // kept lines have no owner and count as references to old records.
        if (auto text = owners[i] ? CompanionTextOf(*owners[i]) : std::nullopt) {
            item.old = text->replaces;
            item.bytes = std::move(text->record);
            found.written = true;
            if (!found.firstWritten) found.firstWritten = owners[i];
        } else {
            item.old = line.reference->offset;
        }
        item.string = line.reference->string;
        found.items.push_back(std::move(item));
        // items and at grow together: entry k of both belongs to the same reference, and
        // WriteCompanion relies on this when it reads rebuilt->offsets[k].
        found.at.emplace_back(i, *line.reference);
    }
    return found;
}

// A record no line names any more, or one written anew, makes the companion rewritten: the lines'
// references take the offsets of the rebuilt companion, which goes into `saved`.
void VBForm::WriteCompanion(std::vector<std::string>& lines, const CompanionRecordsFound& found,
                            Saved& saved) const {
    const OriginalReferences& before = OriginalCompanionReferences();
    bool dropped = false;
    // With original offsets 0 and 12 and only an item for 0 left, 12 counts as dropped. An item
    // that brings new bytes does not keep its old record in use, so it is left out of the
    // comparison.
    for (std::uint32_t offset : before.offsets) {
        dropped = dropped || std::none_of(found.items.begin(), found.items.end(), [&](const auto& item) {
                      return !item.bytes && item.old == offset;
                  });
    }
    // Other lines may have changed, but each reference still points to its old record, so the
    // companion can stay as it was read.
    if (!found.written && !dropped) return;
    const auto* old = CompanionBytes(companionName_);
    const bool missing = !old || !*old;
    // Items without bytes are copied out of the old companion. If that cannot be read, a rebuild
    // is possible only when every item brings its own record.
    const bool needsOld =
        std::any_of(found.items.begin(), found.items.end(), [](const auto& item) { return !item.bytes; });
    std::optional<designer_Companion::Rebuilt> rebuilt;
    if (!found.unreadable && !before.unreadable && (!missing || !needsOld))
        rebuilt = designer_Companion::Rebuild(missing ? std::string_view() : std::string_view(**old), before.offsets,
                                              found.items);
    if (!rebuilt) {
        // only records that nothing names any more, in a companion that cannot be rebuilt: they stay
        // where they are
        if (!found.written) return;
        // firstWritten is not null here: CompanionRecords sets it together with written. The
        // control is held weakly, so the form's name stands in when it is gone.
        const auto control = found.firstWritten->control_.lock();
        vb::Raise(kDesignerFileInvalid, {},
                  "The " + found.firstWritten->name_ + " of " + (control ? control->name_ : Name()) +
                      " cannot be written to " + companionName_ + ", the companion of " + Name() + ": " +
                      (missing ? "the file cannot be read" : "its records do not fit the references of " + Name() + "'s lines"));
    }
    for (std::size_t k = 0; k < found.at.size(); ++k) {
        const auto& [line, reference] = found.at[k];
        // A line whose record did not move stays exactly as it is. A new text's line carries
        // offset 0 and is therefore changed unless its record lands at 0.
        if (reference.offset == rebuilt->offsets[k]) continue;
        std::string& text = lines[line];
        // Only the part from the value on goes to WithOffset; indentation, property name and
        // spacing before it are kept character for character.
        const std::size_t value = ValueStart(text);
        text = text.substr(0, value) +
               designer_Companion::WithOffset(std::string_view(text).substr(value), reference, rebuilt->offsets[k]);
    }
    // a companion that was not there and holds nothing stays away
    if (!missing || !rebuilt->bytes.empty()) saved.companion = std::move(rebuilt->bytes);
}

// The designer's text: the preamble, the lines and the trailer, each line ended as the file ends them.
std::string VBForm::JoinedText(const std::vector<std::string>& lines) const {
    std::string out = WithLineEnd(preamble_, lineEnd_);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out += lines[i];
        if (i + 1 < lines.size() || !noFinalLineEnd_) out += lineEnd_;
    }
    out += WithLineEnd(trailer_, lineEnd_);
    return out;
}

// Writes name_ directly, because VBControl::SetName on the root passes the name to the component
// when there is one. The writable check and the remembering for an open group are done there,
// before the component is called, and not here.
void VBForm::SetRootName(std::string name) {
    if (!vb::IsIdentifier(name, 40)) vb::Raise(kDesignerInvalidValue);
    root_->name_ = std::move(name);
    Touch();
}

vbide::VBControls VBForm::VBControls() { return vbide::VBControls(weak_from_this(), root_, true); }
vbide::VBControls VBForm::ContainedVBControls() { return vbide::VBControls(weak_from_this(), root_, false); }
vbide::SelectedVBControls VBForm::SelectedVBControls() { return vbide::SelectedVBControls(weak_from_this()); }

// The loop runs over a copy because deselecting changes selection_. A control that is already
// selected stays selected without a new event, and a null control just clears the selection.
void VBForm::Select(const std::shared_ptr<VBControl>& control) {
    for (const auto& c : vbide::SelectedVBControls(weak_from_this()).Items()) {
        if (c != control) c->SetInSelection(false);
    }
    if (control) control->SetInSelection(true);
}

void VBForm::SelectAll() {
    for (const auto& c : AllControls()) {
        if (!(c->class_info_ && c->class_info_->menu)) c->SetInSelection(true);
    }
}

void VBForm::CheckWritable() const {
    if (readOnly_ && readOnly_()) {
        vb::Raise(kDesignerReadOnly, {}, "The designer " + Name() + " cannot be changed: its file is read-only");
    }
}

// Looks in the fixed table first, then asks the resolver, and last makes a class from the shape of
// the control's block. The made and resolved classes share one map, where the prefix of the key
// keeps the kinds apart and the lower-cased id lets spellings in other case find the same entry.
std::shared_ptr<const ControlClass> VBForm::ClassFor(std::string_view progId, const ControlShape* shape) {
    if (const ControlClass* c = FindControlClass(progId))
        return std::shared_ptr<const ControlClass>(std::shared_ptr<const ControlClass>(), c);  // the table's own
    const std::string id = vb::LCase(std::string(progId));
    if (resolver_) {
        auto [found, added] = classes_.try_emplace("resolved " + id);
        // A null answer stays in the map as well, so later lookups of this id go straight on to
        // the shape without asking the resolver again.
        if (added) found->second = resolver_(progId);
        if (found->second && shape && shape->tabIndex && !found->second->hasTabIndex && !found->second->root) {
            // its block writes a TabIndex its class lacks: it keeps its place in the tab order
            auto [placed, made] = classes_.try_emplace("tab-indexed " + id);
            // The variant gets an entry of its own, leaving the resolved class as it is for
            // controls whose blocks write no TabIndex.
            if (made) placed->second = WithTabIndex(*found->second);
            return placed->second;
        }
        if (found->second) return found->second;
    }
    const ControlShape s = shape ? *shape : ControlShape{};
    // The flags are part of the key because one id can need several classes: a visible container
    // without tab index or tab stop gives "shape v--c " followed by the id.
    const std::string key = std::string("shape ") + (s.visible ? "v" : "-") + (s.tabIndex ? "i" : "-") +
                            (s.tabStop ? "s" : "-") + (s.container ? "c " : "- ") + id;
    auto [found, added] = classes_.try_emplace(key);
    if (added) found->second = MakeOcxClass(progId, s);
    return found->second;
}

namespace {
// One counter serves all designers, so stamps can be compared between forms. The first stamp given
// out is 1, and 0 means that none has been given yet.
std::uint64_t stamps = 0;
}

std::uint64_t VBForm::NextStamp() { return ++stamps; }

std::uint64_t VBForm::LastStamp() { return stamps; }

// Call this after the change is in place: outside a group onChange_ runs at once and may read the
// designer. Inside a group only the flag is set, and EndGroup makes a single call however many
// changes there were.
void VBForm::Touch() {
    changed_ = true;
    changedAt_ = NextStamp();
    if (changeGroup_) {
        changeGroup_->touched = true;  // the component hears of it when the group commits
        return;
    }
    if (onChange_) onChange_();
}

// --- Change groups --------------------------------------------------------------------------------------------

void VBForm::Remember(Property& property) {
    // Must be called before the property is written, since it copies the value found now. Without
    // an open group there is nothing to go back to.
    if (!changeGroup_) return;
    auto& saved = changeGroup_->properties;
    // Only the first write counts: that is the value the group began with.
    if (!changeGroup_->remembered.insert(&property).second) return;
    std::optional<StdFont> font;
    // The font is copied by value, because the object behind font_ can be changed in place and a
    // kept pointer would then show the new settings.
    if (property.font_) font = *property.font_;
    saved.push_back({property.shared_from_this(), property.type_, property.value_, property.set_, std::move(font),
                     property.fontAssigned_});
}

// Must run before name_ changes. As with properties, only the first name is kept, so a control
// renamed twice goes back to the name it had when the group began.
void VBForm::RememberName(VBControl& control) {
    if (!changeGroup_) return;
    auto& saved = changeGroup_->names;
    if (std::any_of(saved.begin(), saved.end(), [&](const SavedName& s) { return s.control.get() == &control; }))
        return;
    saved.push_back({control.shared_from_this(), control.name_});
}

void VBForm::EndGroup(bool keep) {
    if (!changeGroup_) return;
    if (keep) WritePendingTabIndexes();  // a rollback puts back what was written, and the rest never was
    // The group is closed before anything else runs. Otherwise the handlers and the SetName call
    // below would still find it open, and their changes would be recorded in a group that is
    // ending.
    OpenGroup group = std::move(*changeGroup_);
    changeGroup_.reset();
    if (keep) {
        if (group.touched && onChange_) onChange_();
        return;
    }
    // The fields are set directly and not through SetValue, so that going back is not treated as
    // an edit of its own.
    for (auto it = group.properties.rbegin(); it != group.properties.rend(); ++it) {
        Property& p = *it->property;
        p.type_ = it->type;
        p.value_ = it->value;
        p.set_ = it->set;
        p.fontAssigned_ = it->fontAssigned;
        if (!it->font) p.font_.reset();
        else if (p.font_) *p.font_ = *it->font;  // the font object callers hold stays the property's
        else p.font_ = std::make_shared<StdFont>(*it->font);
    }
    std::shared_ptr<VBControl> renamedRoot;
    std::string rootName;
    for (const auto& saved : group.names) {
        VBControl& c = *saved.control;
        // A control that was renamed and then given its first name again needs nothing, and no
        // event is raised for it.
        if (c.name_ == saved.name) continue;
        if (c.root_) {
            renamedRoot = saved.control;
            rootName = saved.name;
            continue;
        }
        const std::string newName = c.name_;
        c.name_ = saved.name;
        // The properties went back before the names, so Index gives the index from the start of
        // the group. The event names the abandoned name as the old one.
        RaiseRenamed(saved.control, newName, c.Index());
    }
    changed_ = group.changedBefore;
    // The designer's own name is its component's: the component renamed itself at once, so it is
    // renamed back the way it was renamed.
    if (renamedRoot) renamedRoot->SetName(rootName);
}

// Groups do not nest: a second one on the same form raises. changed_ is kept so that a rollback
// can also restore whether the designer counted as changed.
VBForm::ChangeGroup::ChangeGroup(std::shared_ptr<VBForm> form) : form_(std::move(form)) {
    if (!form_) vb::Raise(kInvalidCall);
    if (form_->changeGroup_) vb::Raise(kInvalidCall, {}, "A change group is already open on " + form_->Name());
    form_->changeGroup_ = OpenGroup{};
    form_->changeGroup_->changedBefore = form_->changed_;
}

// A group left without Commit, for example because an exception passed through, is rolled back
// here. After Commit form_ is null and Rollback does nothing. No exception may leave a destructor,
// or the program would end.
VBForm::ChangeGroup::~ChangeGroup() {
    try {
        Rollback();
    } catch (...) {
        // A handler of the rename events failed while the values went back; the values are back.
    }
}

void VBForm::ChangeGroup::Commit() {
    if (form_) form_->EndGroup(true);
    form_.reset();
}

void VBForm::ChangeGroup::Rollback() {
    // form_ is emptied before the work starts, so if a handler throws, the destructor does not
    // begin a second rollback.
    auto form = std::move(form_);
    if (form) form->EndGroup(false);
}

// Lists parents before their children and siblings in the order of children_; the root itself is
// left out.
std::vector<std::shared_ptr<VBControl>> VBForm::AllControls() const {
    std::vector<std::shared_ptr<VBControl>> out;
    std::function<void(const VBControl&)> walk = [&](const VBControl& c) {
        for (const auto& child : c.children_) {
            out.push_back(child);
            walk(*child);
        }
    };
    walk(*root_);
    return out;
}

std::shared_ptr<VBControl> VBForm::AddControl(std::string_view progId, std::shared_ptr<VBControl> container,
                                              const std::shared_ptr<VBControl>& before) {
    CheckWritable();
    // Pending indexes must be in the properties before NextFreeTabIndex is asked and before the
    // group's tab order is dropped below.
    WritePendingTabIndexes();
    const std::size_t dot = progId.rfind('.');
    // A class that is not in the table needs a library and a class name around the last dot:
    // "Grid", ".Grid" and "Lib." are all refused.
    if (!FindControlClass(progId) && (dot == std::string_view::npos || dot == 0 || dot + 1 == progId.size()))
        vb::Raise(kInvalidCall);
    const std::shared_ptr<const ControlClass> cls = ClassFor(progId, nullptr);
    if (cls->root) vb::Raise(kInvalidCall);
    if (!container || container->form_.lock().get() != this) vb::Raise(kInvalidCall);
    if (!container->CanHold(cls.get())) vb::Raise(kInvalidCall);
    // The new control has no children yet, so its own level is the deepest; SetContainer has to
    // add Height for a control that brings some.
    if (static_cast<std::size_t>(container->Level() + 1) > designer_Grammar::kMaxControlNesting)
        vb::Raise(kInvalidCall, {}, "Controls cannot be nested deeper than " +
                                        std::to_string(designer_Grammar::kMaxControlNesting) + " levels");
    if (before && before->container_.lock() != container) vb::Raise(kInvalidCall);

    auto control = std::make_shared<VBControl>();
    control->form_ = weak_from_this();
    control->container_ = container;
    // The name comes from the class and not from the argument, so the Begin line has the class's
    // spelling whatever case the caller used.
    control->progId_ = cls->progId;
    control->class_ = control->progId_.substr(control->progId_.rfind('.') + 1);
    control->class_info_ = cls;
    control->fresh_ = true;
    control->rawLevel_ = container->Level() + 1;
    const std::string stem = cls->nameStem.empty() ? control->class_ : cls->nameStem;
    const auto all = AllControls();
    // Takes the lowest free number, compared without regard to case: with Command1 and Command3
    // present the new control becomes Command2.
    for (long n = 1;; ++n) {
        const std::string candidate = stem + std::to_string(n);
        const bool taken = std::any_of(all.begin(), all.end(), [&](const auto& c) { return vb::SameText(c->name_, candidate); });
        if (!taken) {
            control->name_ = control->originalName_ = candidate;
            break;
        }
    }
    std::vector<std::shared_ptr<Property>> none;
    // Assemble has to run before the values are set: set looks in properties_ and silently passes
    // over a name the control does not have.
    DesignerParser::Assemble(*control, none);
    auto set = [&](std::string_view name, PropertyValue v) {
        if (auto p = control->properties_.Find(name)) {
            // The value is converted to the property's type and stored directly; the control is
            // not in the tree yet, so there is no edit to remember or announce.
            p->value_ = designer_PropertyValue::Convert(p->type_, v);
            p->set_ = true;
        }
    };
    if (cls->captionIsName) set("Caption", control->name_);
    if (cls->textIsName) set("Text", control->name_);
    for (const char* g : {"Left", "Top"}) set(g, 0.0);
    if (!cls->invisibleAtRunTime && !cls->menu) {
        set("Width", cls->width);
        set("Height", cls->height);
    }
    for (const char* g : {"X1", "X2", "Y1", "Y2"}) set(g, 0.0);
    if (cls->hasTabIndex) set("TabIndex", NextFreeTabIndex());
    container->InsertChild(control, before, cls->menu);
    if (changeGroup_) changeGroup_->tabOrder.reset();  // its indexes were written above
    Touch();
    RaiseAdded(control);
    return control;
}

void VBForm::RemoveControl(const std::shared_ptr<VBControl>& control) {
    CheckWritable();
    WritePendingTabIndexes();
    if (!control || control == root_ || control->form_.lock().get() != this) vb::Raise(kInvalidCall);
    auto container = control->container_.lock();
    if (!container) vb::Raise(kInvalidCall);
    // The list is made before the detach and holds shared pointers, which keep the controls alive
    // until the last event below has been raised. The control comes first, then everything inside
    // it, parents before children.
    std::vector<std::shared_ptr<VBControl>> removed = {control};
    std::function<void(const VBControl&)> walk = [&](const VBControl& c) {
        for (const auto& child : c.children_) {
            removed.push_back(child);
            walk(*child);
        }
    };
    walk(*control);
    for (const auto& c : removed) {
        // Deselecting comes before the detach, so the selection events are raised while the
        // control is still in its container.
        if (c->InSelection()) Deselect(c);
    }
    container->DetachChild(*control);
    if (changeGroup_) changeGroup_->tabOrder.reset();  // its indexes were written above
    PlaceInTabOrder(nullptr, 0);
    for (const auto& c : removed) ForgetReferences(c->name_, c->Index());
    Touch();
    // The events come last, when the tree, the tab order and the references are already without
    // these controls.
    for (const auto& c : removed) RaiseRemoved(c);
}

std::vector<std::shared_ptr<VBControl>> VBForm::ReplaceTopLevelBlocks(
    std::string_view progId, const std::vector<std::vector<std::string>>& blocks) {
    CheckWritable();
    WritePendingTabIndexes();
    // Everything is parsed and checked before the designer changes.
    std::vector<std::shared_ptr<VBControl>> parsed;
    for (const auto& block : blocks) {
        std::string text;
        for (const auto& line : block) {
            text += line;
            text += '\n';
        }
        const Lines lines = SplitLines(text);
        if (lines.text.empty() || designer_Grammar::Classify(lines.text[0]).kind != Kind::Begin)
            BadFile(1, "a control block must start with a Begin line");
        // The parser works with this form, but the parsed controls become children of the root
        // only at InsertChild below. A block that fails therefore leaves the tree as it was.
        DesignerParser parser(lines, shared_from_this());
        std::size_t at = 0;
        auto control = parser.Child(at, root_);
        // Child stops after the End line of its block; any line left over means the text held more
        // than this one block.
        if (at != lines.text.size()) BadFile(at + 1, "more than one control block");
        parsed.push_back(std::move(control));
    }
    std::vector<std::shared_ptr<VBControl>> old;
    // An empty progId selects no old blocks, so the call only adds.
    if (!progId.empty()) {
        for (const auto& c : root_->children_) {
            if (vb::SameText(c->progId_, progId)) old.push_back(c);
        }
    }
    // The controls that go with the old blocks and those that come with the new ones.
    std::function<void(const std::shared_ptr<VBControl>&, std::vector<std::shared_ptr<VBControl>>&)> walk =
        [&](const std::shared_ptr<VBControl>& c, std::vector<std::shared_ptr<VBControl>>& into) {
            into.push_back(c);
            for (const auto& child : c->children_) walk(child, into);
        };
    std::vector<std::shared_ptr<VBControl>> removed, added;
    for (const auto& c : old) walk(c, removed);
    for (const auto& c : parsed) walk(c, added);
    for (const auto& e : AllControls()) {
        // Controls about to be removed are passed over, so a new block may use the names of the
        // block it replaces.
        if (std::find(removed.begin(), removed.end(), e) != removed.end()) continue;
        for (const auto& c : added) {
            if (vb::SameText(c->name_, e->name_))
                vb::Raise(kDesignerInvalidValue, {}, "The designer already has a control named " + e->name_);
        }
    }
    if (old.empty() && parsed.empty()) return {};
    for (const auto& c : removed) {
        if (c->InSelection()) Deselect(c);
    }
    for (const auto& block : old) root_->DetachChild(*block);
    // With true as isMenu each block goes to the very end, in the order given. With false
    // InsertChild would put it before the first menu.
    for (const auto& control : parsed) root_->InsertChild(control, nullptr, true);
    if (changeGroup_) changeGroup_->tabOrder.reset();  // its indexes were written above
    Touch();
    // Apart from the selection events of Deselect, the exchange raises no event for single
    // controls; the caller gets the new top-level controls back.
    return parsed;
}

// Expired entries are erased along with the control, so selection_ does not collect dead pointers.
void VBForm::Deselect(const std::shared_ptr<VBControl>& control) {
    const auto before = selection_.size();
    std::erase_if(selection_, [&](const auto& w) {
        auto c = w.lock();
        return !c || c == control;
    });
    if (selection_.size() != before) RaiseSelection(control, false);
}

void VBForm::RaiseAdded(const std::shared_ptr<VBControl>& control) {
    if (auto events = EventsNow()) events->RaiseControlAdded(ProjectNow(), shared_from_this(), control);
}

void VBForm::RaiseRemoved(const std::shared_ptr<VBControl>& control) {
    if (auto events = EventsNow()) events->RaiseControlRemoved(ProjectNow(), shared_from_this(), control);
}

void VBForm::RaiseRenamed(const std::shared_ptr<VBControl>& control, const std::string& oldName, long oldIndex) {
    if (auto events = EventsNow()) events->RaiseControlRenamed(ProjectNow(), shared_from_this(), control, oldName, oldIndex);
}

void VBForm::RaiseSelection(const std::shared_ptr<VBControl>& control, bool added) {
    auto events = EventsNow();
    if (!events) return;
    if (added) events->RaiseSelectionAdded(ProjectNow(), shared_from_this(), control);
    else events->RaiseSelectionRemoved(ProjectNow(), shared_from_this(), control);
}

// --- The companion ------------------------------------------------------------------------------------------

void VBForm::SetCompanionName(const std::string& name) {
    // The cached offsets were gathered for the former companion name, so they must be gathered
    // again for the new one.
    originalReferences_.reset();
    companionName_ = os::CodePageFileName(name);
    if (name.empty()) return;
    for (const auto& line : SplitLines(original_).text) {
        if (const auto found = FindReference(line, name); found.reference) {
            // The spelling the designer's own lines use is taken over, so new references are
            // written like the ones already there.
            companionName_ = found.reference->file;
            return;
        }
    }
}

// There are three outcomes: nullptr without a reader, a pointer to an empty optional when the
// reader gave nothing, and a pointer to the bytes. An empty answer is cached too, and the folded
// key lets spellings of one file name share an entry.
const std::optional<std::string>* VBForm::CompanionBytes(std::string_view name) const {
    if (!frx_) return nullptr;
    const std::string key = os::FoldedFileName(name);
    auto found = companions_.find(key);
    if (found == companions_.end()) found = companions_.emplace(key, frx_(std::string(name))).first;
    return &found->second;
}

bool VBForm::IsOwnCompanion(std::string_view file) const {
    return !companionName_.empty() && os::SameFileName(file, companionName_);
}

std::optional<std::string> VBForm::ReadFrxString(std::string_view reference) const {
    const auto r = designer_Companion::ParseReference(reference);
    if (!r || !r->string) return std::nullopt;
    const auto* bytes = CompanionBytes(r->file);
    if (!bytes || !*bytes) return std::nullopt;
    return designer_Companion::ReadString(**bytes, r->offset);
}

// A reference marked as a string is text by its form alone. For others the reference does not say,
// so the control's class and the property's name decide.
bool VBForm::IsTextReference(const Property& property, std::string_view reference) const {
    const auto r = designer_Companion::ParseReference(reference);
    if (!r) return false;
    if (r->string) return true;
    auto control = property.control_.lock();
    return control && designer_Companion::UsesTextRecord(control->progId_, property.name_);
}

// The two kinds of reference lead to different record layouts, so each goes to its own reader. A
// result of nullopt also covers a companion that could not be read.
std::optional<std::string> VBForm::ReferencedText(const Property& property, std::string_view reference) const {
    const auto r = designer_Companion::ParseReference(reference);
    if (!r) return std::nullopt;
    if (r->string) return ReadFrxString(reference);
    auto control = property.control_.lock();
    if (!control || !designer_Companion::UsesTextRecord(control->progId_, property.name_)) return std::nullopt;
    const auto* bytes = CompanionBytes(r->file);
    if (!bytes || !*bytes) return std::nullopt;
    return designer_Companion::ReadText(**bytes, r->offset);
}

std::optional<VBForm::CompanionText> VBForm::CompanionTextOf(const Property& p) const {
    if (companionName_.empty() || p.type_ != PropertyType::String || p.synthetic_ || p.object_ || p.group_) return std::nullopt;
    // Unchanged properties are written from their raw lines with the reference still in them, so
    // only a changed text that will be written needs a record.
    if (!p.set_ || !p.value_.IsString() || !p.Changed() || !p.WillWrite()) return std::nullopt;
    auto control = p.control_.lock();
    if (!control) return std::nullopt;
    const std::string text = p.value_.AsText();
    std::optional<designer_Companion::Reference> was;
    if (p.reference_ && p.original_.IsString()) {
        was = designer_Companion::ParseReference(p.original_.AsText());
        // A reference to some other file has no record in this companion that could be replaced,
        // so the text is treated as new.
        if (was && !IsOwnCompanion(was->file)) was.reset();
    }
    // a text the companion held stays there; a new one goes there when a line cannot hold it
    if (!was && text.find_first_of("\r\n") == std::string::npos && text.size() <= designer_Companion::kMaxInlineText)
        return std::nullopt;
    CompanionText out;
    // A text that was referenced as a string keeps that form even where the property would
    // otherwise use a text record.
    out.string = !designer_Companion::UsesTextRecord(control->progId_, p.name_) || (was && was->string);
    if (was) out.replaces = was->offset;
    if (out.string) {
        out.record = designer_Companion::StringRecord(text);
    } else {
        auto record = designer_Companion::TextRecord(text);
        if (!record) vb::Raise(kDesignerInvalidValue);  // longer than a text box holds
        out.record = std::move(*record);
    }
    return out;
}

const VBForm::OriginalReferences& VBForm::OriginalCompanionReferences() const {
    // The offsets come from the original text and not from the tree, so records of controls
    // removed since are still listed and WriteCompanion can notice that they were dropped.
    if (!originalReferences_) {
        OriginalReferences found;
        if (!companionName_.empty()) {
            const Lines lines = SplitLines(original_);
            for (const auto& line : lines.text) {
                const auto r = FindReference(line, companionName_);
                if (r.other) found.unreadable = true;
                if (r.reference) found.offsets.push_back(r.reference->offset);
            }
        }
        originalReferences_ = std::move(found);
    }
    return *originalReferences_;
}

}  // namespace vbide
