/*
 * Keeps a designer as a tree of controls that can be read, edited and turned back into text. Parse
 * builds the tree and keeps the original text beside it; edits made through the methods check that
 * the designer is writable, let an open change group remember the old state, change the tree and
 * end in Touch. Render gives back the original text while nothing differs, and otherwise lets the
 * root write itself, copying the kept lines of unchanged parts and formatting the rest. Texts that
 * a line cannot hold go to a companion file, whose records and offsets Render rebuilds together
 * with the lines. Controls point to their designer and container weakly, so methods lock those
 * pointers first and must cope with a designer that is gone.
 */
#include "platform/vbide/Designer.h"

#include <algorithm>
#include <cstdint>

#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/DesignerCompanion.h"
#include "platform/vbide/DesignerGrammar.h"
#include "platform/vbide/DesignerParser.h"
#include "platform/vbide/DesignerText.h"
#include "platform/vbide/Events.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/code_Text.h"
#include "platform/vbide/project_Keys.h"

namespace vbide {

using namespace designer_Text;

// --- Property -----------------------------------------------------------------------------------------------

PropertyValue Property::DefaultValue() const {
    // A font has no fixed default: it is whatever font the container has now, so the result
    // changes when a font further up changes.
    if (type_ == PropertyType::Font) {
        auto control = control_.lock();
        return PropertyValue(DesignerParser::FontMembers(control ? control->AmbientFont() : StdFont{}));
    }
    return def_ ? def_->defaultValue : PropertyValue();
}

bool Property::InFile() const { return present_; }

// The special kinds are sorted out first, in this order: object, name, font, group. Only what is
// left is a plain value, which falls back to the default while nothing has set it.
PropertyValue Property::Value() const {
    auto control = control_.lock();
    // tab indexes that a change group's moves left to write are written before any value is read
    if (auto form = control ? control->form_.lock() : nullptr) form->WritePendingTabIndexes();
    if (object_) {
        // The container, or the designer for the Parent: its properties stand for the object.
        auto form = control ? control->form_.lock() : nullptr;
        std::shared_ptr<VBControl> object;
        // "Parent" means the designer's root; any other object property means the container. For a
        // control directly on the root both give the same object.
        if (control) object = vb::SameText(name_, "Parent") ? (form ? form->root_ : nullptr) : control->container_.lock();
        if (!object) return PropertyValue();
        // This pointer shares ownership of the control but points at its properties, so the
        // control stays alive as long as a caller holds the value.
        return PropertyValue(std::shared_ptr<vbide::Properties>(object, &object->properties_));
    }
    if (synthetic_) return PropertyValue(control ? control->name_ : std::string());
    if (type_ == PropertyType::Font) return PropertyValue(DesignerParser::FontMembers(control ? control->CurrentFont() : StdFont{}));
    if (group_) return PropertyValue(group_);
    if (!set_) return DefaultValue();
    // The companion is consulted only while the value is still the reference that was read. Once
    // another text has been set, value_ is that text and is returned as it is.
    if (type_ == PropertyType::String && reference_ && value_ == original_ && control) {
        // "File.frx":offset: the text kept in the companion. One that cannot be read is no text of the
        // property's: read as its reference, it would be written back as its caption.
        if (auto form = control->form_.lock()) {
            const std::string reference = value_.AsText();
            if (auto text = form->ReferencedText(*this, reference)) return PropertyValue(*text);
            // A reference that does not stand for text passes this test and is returned below as
            // the reference itself.
            if (form->IsTextReference(*this, reference))
                vb::Raise(kDesignerFileInvalid, {},
                          "The " + name_ + " of " + control->name_ + " is kept in " + reference +
                              ", which cannot be read");
        }
    }
    return value_;
}

// The new value is converted and checked before any field changes. The name, Index and TabIndex
// each leave by a path of their own, since they affect more than this property; the rest is stored
// at the end.
void Property::SetValue(const PropertyValue& value) {
    auto control = control_.lock();
    auto form = control ? control->form_.lock() : nullptr;
    if (form) form->CheckWritable();
    if (object_) vb::Raise(kTypeMismatch);  // an object is set as an object, never from a value
    // This has to come before any change, because it saves the current state. A set that is
    // refused further down does no damage to a rollback: what was saved is still the state before
    // it. The name is left out here because SetName remembers it separately.
    if (form && !synthetic_) form->Remember(*this);
    if (synthetic_) {
        if (!control) vb::Raise(kDesignerInvalidValue);
        control->SetName(value.AsText());
        return;
    }
    if (type_ == PropertyType::Font || group_) vb::Raise(kDesignerInvalidValue);
    // A Raw property given a Boolean becomes a Boolean one, so that it is formatted as such. type_
    // itself changes only after the checks have passed.
    const PropertyType target = type_ == PropertyType::Raw && value.IsBoolean() ? PropertyType::Boolean : type_;
    PropertyValue converted = designer_Value::Convert(target, value);
    // An enumeration with a list of names takes only the numbers on that list. One without names
    // takes any number that converts.
    if (target == PropertyType::Enum && def_ && !def_->names.empty()) {
        const long n = converted.AsLong();
        if (std::none_of(def_->names.begin(), def_->names.end(), [&](const EnumName& e) { return e.value == n; })) {
            vb::Raise(kDesignerInvalidValue);
        }
    }
    // A text with a line break goes into the designer's companion, as the IDE puts it there; a line of the
    // file cannot hold it.
    const bool companionText = form && control && target == PropertyType::String;
    if (converted.IsString()) {
        const std::string text = converted.AsText();
        // Taking the original reference back makes value_ equal to original_, so Changed is false
        // again. A text that is altered and then set back therefore leaves the line with its old
        // reference and needs no new record.
        if (companionText && reference_) {
            // the text the companion holds already: the line stays as it is
            if (auto held = form->ReferencedText(*this, original_.IsString() ? original_.AsText() : std::string());
                held && *held == text)
                converted = original_;
        }
        // A line break is accepted only for a String property of a control whose designer has a
        // companion to put it in.
        if (text.find_first_of("\r\n") != std::string::npos && (!companionText || form->CompanionName().empty()))
            vb::Raise(kDesignerInvalidValue);
    }
    // Without a control there is no designer, array or tab order to keep in step, so the value is
    // just stored.
    if (!control) {
        value_ = converted;
        set_ = true;
        return;
    }
    if (vb::SameText(name_, "Index")) {
        const long index = converted.AsLong();
        // -1 stands for a control outside any array, the same number Index returns when none is
        // set; 0 to 32767 are places in an array.
        if (index < -1 || index > 32767) vb::Raise(kDesignerInvalidValue);
        const long oldIndex = control->Index();
        // Setting the index it already has ends here, with no Touch and no rename event.
        if (index == oldIndex) return;
        if (form) {
            // A member keeps its array's name: it cannot leave the array (-1) while another member is
            // there, nor take a place another member holds.
            for (const auto& other : form->AllControls()) {
                // With members 0 and 1 in an array, giving member 1 the index 0 fails because it
                // is taken, and -1 fails because member 0 still uses the name; 2 is accepted.
                if (other != control && vb::SameText(other->name_, control->name_) &&
                    (index == -1 || other->Index() == index)) {
                    vb::Raise(kDesignerInvalidValue);
                }
            }
        }
        type_ = PropertyType::Integer;
        value_ = index;
        set_ = true;
        if (form) {
            // The value is stored and the designer marked as changed before the event goes out, so
            // handlers see the new state. They get the old index, which is why it was read before
            // the assignment.
            form->Touch();
            form->RaiseRenamed(control, control->name_, oldIndex);
        }
        return;
    }
    if (vb::SameText(name_, "TabIndex") && form && control->class_info_ && control->class_info_->hasTabIndex) {
        // The number is not stored in value_ here: PlaceInTabOrder takes it over, and reads of the
        // property have pending indexes written first.
        form->PlaceInTabOrder(control, converted.AsLong());
        form->Touch();
        return;
    }
    const PropertyType oldType = type_;
    PropertyValue oldValue = value_;
    const bool oldSet = set_;
    // This must be asked while value_ still holds the old text, because CompanionTextOf looks at
    // the current value.
    const bool companionBefore = companionText && form->CompanionTextOf(*this);
    type_ = target;
    value_ = converted;
    set_ = true;
    if (companionText) {
        // a text that goes into the companion or leaves it: the companion must be able to take the change
        try {
            // Render runs only as a trial and its result is dropped. It raises when the companion
            // cannot take the text, and the property then gets its old type, value and set state
            // back before the error goes on, without a Touch. Texts that neither were nor will be
            // in the companion skip this cost.
            if (form->CompanionTextOf(*this) || companionBefore) (void)form->Render();
        } catch (const vb::Error&) {
            type_ = oldType;
            value_ = std::move(oldValue);
            set_ = oldSet;
            throw;
        }
    }
    if (form) form->Touch();
}

// The font object is made on the first request as a copy of the container's font and then stays
// the same object. Callers may edit it directly: CurrentFont and the written Font group read from
// that very object.
std::shared_ptr<StdFont> Property::Object() const {
    if (type_ != PropertyType::Font) return nullptr;
    if (!font_) {
        auto control = control_.lock();
        auto* self = const_cast<Property*>(this);
        self->font_ = std::make_shared<StdFont>(control ? control->AmbientFont() : StdFont{});
        // what a font the file does not write started as: reading it changes nothing
        if (!present_) self->originalFont_ = *font_;
    }
    return font_;
}

// Assigning a font copies its values; the caller's object is not kept.
void Property::SetObject(const StdFont& font) {
    if (type_ != PropertyType::Font) vb::Raise(kDesignerInvalidValue);
    auto control = control_.lock();
    auto form = control ? control->form_.lock() : nullptr;
    if (form) form->CheckWritable();
    if (form) form->Remember(*this);
    // Copying into the existing object keeps it valid for callers who got it from Object, and they
    // see the new values too.
    if (font_) *font_ = font;
    else font_ = std::make_shared<StdFont>(font);
    // Records that a font was given even when it equals the starting one, which a comparison of
    // values could not show. WillWrite needs the difference.
    fontAssigned_ = true;
    if (form) form->Touch();
}

// Compares with what the file held, not with the default. Write combines this with WillWrite:
// unchanged means the kept lines are copied, changed and to be written means new lines, and
// changed but not to be written means the line goes away.
bool Property::Changed() const {
    if (auto control = control_.lock()) {
        if (auto form = control->form_.lock()) form->WritePendingTabIndexes();
    }
    if (synthetic_) return false;
    if (type_ == PropertyType::Font) {
        if (!present_) return font_ != nullptr;
        return !font_ || !originalFont_ || !(*font_ == *originalFont_);
    }
    // A property that the file lacks has no original value to compare with, so having been set at
    // all counts as a change.
    if (!present_) return set_;
    return !(value_ == original_);
}

// Tells whether the property gets lines in the text. As a rule a value equal to its default gets
// none, except where the definition asks for it always. It says nothing about whether the value
// has changed.
bool Property::WillWrite() const {
    if (synthetic_) return false;
    if (type_ == PropertyType::Font) {
        if (!font_) return false;
        auto control = control_.lock();
        // A control other than an intrinsic one keeps a font it has in its own properties, whatever the
        // container's font is.
        const ControlClass* cls = control ? control->class_info_.get() : nullptr;
        if (cls && !cls->intrinsic) {
            if (present_) return true;
            // The font counts as given when SetObject assigned it or when its object was edited
            // away from the values it started with. A font that was only read through Object is
            // neither.
            const bool given = fontAssigned_ || !originalFont_ || !(*font_ == *originalFont_);
            if (given && def_ && def_->alwaysWritten) return true;
        }
        // A font equal to the container's is left out, since reading the file back gives the same
        // font by inheritance. If both have size 8 nothing is written; setting the control's to 10
        // brings the Font group in.
        return !(*font_ == (control ? control->AmbientFont() : StdFont{}));
    }
    if (!set_) return false;
    // Without a definition no default is known, so any value that was set is written.
    if (!def_) return true;
    if (def_->alwaysWritten) return true;
    return !(value_ == def_->defaultValue);
}

// --- Properties ---------------------------------------------------------------------------------------------

std::shared_ptr<Property> Properties::Item(long index) const {
    // Positions count from 1: Item(1) is items_[0], and Item(Count()) is the last one. 0 raises.
    if (index < 1 || index > Count()) vb::Raise(kOutOfRange);
    return items_[static_cast<std::size_t>(index - 1)];
}

// Returns null when there is no such property, for callers that treat it as optional. Item with a
// name runs the same search and raises instead.
std::shared_ptr<Property> Properties::Find(std::string_view name) const {
    for (const auto& p : items_) {
        if (vb::SameText(p->Name(), name)) return p;
    }
    return nullptr;
}

std::shared_ptr<Property> Properties::Item(std::string_view name) const {
    auto p = Find(name);
    if (!p) vb::Raise(kOutOfRange, "", "Property '" + std::string(name) + "' not found");
    return p;
}

// --- VBControl ----------------------------------------------------------------------------------------------

std::shared_ptr<Property> VBControl::MakeProperty(std::string name, const PropertyDef* def) {
    auto p = std::make_shared<Property>();
    // The control must already be owned by a shared pointer when this runs; otherwise the link
    // stays empty and the property acts as one without a control.
    p->control_ = weak_from_this();
    p->name_ = std::move(name);
    p->def_ = def;
    if (def) p->defOwner_ = class_info_;
    // A name that the class does not define becomes a Raw property.
    p->type_ = def ? def->type : PropertyType::Raw;
    p->rawLevel_ = rawLevel_;
    return p;
}

PropertyValue VBControl::Value(std::string_view property) const { return properties_.Item(property)->Value(); }

void VBControl::SetValue(std::string_view property, const PropertyValue& value) {
    properties_.Item(property)->SetValue(value);
}

// Gives -1 when there is no Index property, when it is not set and when its value is not a number,
// so a caller needs only the test for a negative result. It reads value_ directly and so does not
// set off the writing of pending tab indexes.
long VBControl::Index() const {
    auto p = properties_.Find("Index");
    if (!p || !p->set_) return -1;
    try {
        return p->value_.AsLong();
    } catch (const vb::Error&) {
        return -1;
    }
}

// Renames a control, or hands the rename to the component when this is the root. Checks come
// before the change, so a refused name leaves everything as it was.
void VBControl::SetName(std::string name) {
    auto form = form_.lock();
    if (form) form->CheckWritable();
    if (root_ && form) {
        // The path through the component returns before the RememberName further down, so the old
        // name has to be saved here for a rollback.
        if (form->changeGroup_ && name != name_) form->RememberName(*this);
        // The designer's own name is its component's: renaming one renames the other.
        if (auto component = form->Parent()) {
            component->SetName(std::move(name));
            return;
        }
    }
    if (!vb::IsIdentifier(name, 40, vb::NameLetters::CodePage)) vb::Raise(kDesignerInvalidValue);
    // The very same name ends here without a Touch or an event. A name that differs but counts as
    // the same text, such as one in other letter case, skips the search for clashes below and is
    // still stored.
    if (name == name_) return;
    if (form && !vb::SameText(name, name_)) {
        // A member of a control array may join an array of that name: one of its class whose index it
        // does not take. Every other name another control has is refused.
        const long index = Index();
        for (const auto& other : form->AllControls()) {
            if (other.get() == this || !vb::SameText(other->name_, name)) continue;
            // A control with index 2 may take the name of an array that holds 0 and 1 of the same
            // progId_. With index 1 it is refused, because that place is taken, and with no index
            // it is refused as well.
            const bool joins = index >= 0 && other->Index() >= 0 && other->Index() != index && other->progId_ == progId_;
            if (!joins) vb::Raise(kDesignerInvalidValue);
        }
        // AllControls leaves the root out, so the root's name needs a test of its own.
        if (!root_ && vb::SameText(form->root_->name_, name)) vb::Raise(kDesignerInvalidValue);
    }
    const std::string oldName = name_;
    const long oldIndex = Index();
    // Has to run before the assignment, since it copies the name the control has at that moment.
    if (form) form->RememberName(*this);
    name_ = std::move(name);
    if (form) {
        form->Touch();
        // The event carries the name and index from before the change. The root raises none from
        // here.
        if (!root_) form->RaiseRenamed(shared_from_this(), oldName, oldIndex);
    }
}

VBControls VBControl::ContainedVBControls() { return vbide::VBControls(form_, weak_from_this(), false); }

vbext_ControlType VBControl::ControlType() const {
    return class_info_ ? class_info_->controlType : vbext_ct_Standard;
}

bool VBControl::InSelection() const {
    auto form = form_.lock();
    if (!form) return false;
    return std::any_of(form->selection_.begin(), form->selection_.end(),
                       [&](const auto& w) { return w.lock().get() == this; });
}

// The root cannot be selected, and asking for the state the control already has does nothing, so
// handlers hear only of real changes. Deselect raises its own event.
void VBControl::SetInSelection(bool selected) {
    auto form = form_.lock();
    if (!form || root_) return;
    if (selected == InSelection()) return;
    auto self = shared_from_this();
    if (selected) {
        form->selection_.push_back(self);
        form->RaiseSelection(self, true);
    } else {
        form->Deselect(self);
    }
}

namespace {

// A menu goes on the root or into another menu. Other controls go on the root or into a container
// control, and never into a menu. An unknown class, passed as null, is treated as not being a
// menu.
bool CanHold(const VBControl& container, const ControlClass* cls) {
    const bool menu = cls && cls->menu;
    const bool containerIsMenu = container.Class() && container.Class()->menu;
    if (menu) return container.IsRoot() || containerIsMenu;
    if (containerIsMenu) return false;
    return container.IsRoot() || container.ControlType() == vbext_ct_Container;
}

// The position among the container's slots and children where a control goes: before `before`, or at
// the end (a control other than a menu before the first menu of the designer).
void Insert(VBControl& container, std::vector<std::shared_ptr<VBControl>>& children, auto& slots,
            const std::shared_ptr<VBControl>& child, const std::shared_ptr<VBControl>& before, bool isMenu) {
    // A container keeps its children twice: in children, and in slots between its properties and
    // kept lines, which is the order of writing. Both lists must take the child at the matching
    // place, or the written order would no longer be the one callers see.
    std::shared_ptr<VBControl> anchor = before;
    if (!anchor && !isMenu) {
        for (const auto& c : children) {
            if (c->Class() && c->Class()->menu) {
                anchor = c;
                break;
            }
        }
    }
    if (anchor) {
        auto ci = std::find(children.begin(), children.end(), anchor);
        // Raised before either list is touched, so a wrong anchor leaves the container as it was.
        if (ci == children.end()) vb::Raise(kInvalidCall);
        children.insert(ci, child);
        auto si = std::find_if(slots.begin(), slots.end(), [&](const auto& s) { return s.child == anchor; });
        slots.insert(si, {nullptr, child, {}});
    } else {
        children.push_back(child);
        slots.push_back({nullptr, child, {}});
    }
    (void)container;
}

// Takes the child out of both lists but leaves its own pointers to the container and designer
// alone. These lists may hold the last owning pointers, so the caller must keep one of its own
// while this runs.
void Detach(VBControl& container, std::vector<std::shared_ptr<VBControl>>& children, auto& slots,
            const VBControl& child) {
    std::erase_if(children, [&](const auto& c) { return c.get() == &child; });
    std::erase_if(slots, [&](const auto& s) { return s.child.get() == &child; });
    (void)container;
}

}  // namespace

// Moves the control with everything in it. The conditions are all checked before Detach, so a
// refused move leaves the tree untouched.
void VBControl::SetContainer(const std::shared_ptr<VBControl>& container) {
    auto form = form_.lock();
    if (!form || root_) vb::Raise(kInvalidCall);
    form->CheckWritable();
    if (!container || container->form_.lock() != form) vb::Raise(kInvalidCall);
    if (container.get() == this) vb::Raise(kInvalidCall);
    // Climbs from the new container to the root. If this control turns up on the way, the move
    // would close a loop, and the walks over the tree, such as Level, would not end.
    for (auto c = container->container_.lock(); c; c = c->container_.lock()) {
        if (c.get() == this) vb::Raise(kInvalidCall);  // into its own child
    }
    if (!CanHold(*container, class_info_.get())) vb::Raise(kInvalidCall);
    // What counts is the deepest descendant, not just the control. A control with children but no
    // grandchildren has Height 1; moved into a container at level 2 it stands at level 3 and its
    // children at 2 + 1 + 1 = 4.
    if (static_cast<std::size_t>(container->Level() + 1 + Height()) > designer_Grammar::kMaxControlNesting)
        vb::Raise(kInvalidCall, {}, "Controls cannot be nested deeper than " +
                                        std::to_string(designer_Grammar::kMaxControlNesting) + " levels");
    auto old = container_.lock();
    if (old == container) return;
    // Keeps the control alive between leaving the old lists and entering the new ones.
    auto self = shared_from_this();
    Detach(*old, old->children_, old->slots_, *this);
    Insert(*container, container->children_, container->slots_, self, nullptr, class_info_ && class_info_->menu);
    // From here on Level may differ from rawLevel_; Write reindents the kept lines by that
    // difference, so they need not be changed now.
    container_ = container;
    form->Touch();
}

// Position 0 puts the control before the first sibling that is not a menu. Any other number leaves
// `before` empty, and Insert then picks the end, which for a control other than a menu is in front
// of the menus.
void VBControl::ZOrder(long position) {
    auto form = form_.lock();
    auto container = container_.lock();
    if (!form || !container) return;
    form->CheckWritable();
    auto self = shared_from_this();
    // Detaching comes first so that the control cannot be found as its own anchor in the loop
    // below.
    Detach(*container, container->children_, container->slots_, *this);
    std::shared_ptr<VBControl> before;
    if (position == 0) {
        for (const auto& c : container->children_) {
            if (!(c->class_info_ && c->class_info_->menu)) {
                before = c;
                break;
            }
        }
    }
    Insert(*container, container->children_, container->slots_, self, before, class_info_ && class_info_->menu);
    form->Touch();
}

// Together with CurrentFont this climbs the containers until one has a font object of its own. If
// none has, the result is a default StdFont.
StdFont VBControl::AmbientFont() const {
    auto container = container_.lock();
    return container ? container->CurrentFont() : StdFont{};
}

StdFont VBControl::CurrentFont() const {
    auto p = properties_.Find("Font");
    // Looks at font_ directly. Going through Object would create a font object, and Changed counts
    // such an object as a change when the file has no Font group.
    if (p && p->type_ == PropertyType::Font && p->font_) return *p->font_;
    return AmbientFont();
}

// Counts the levels below this control: 0 without children, 2 for a control whose child has a
// child. SetContainer adds it to the new level to find the deepest point.
int VBControl::Height() const {
    int height = 0;
    for (const auto& child : children_) height = std::max(height, child->Height() + 1);
    return height;
}

// The root is level 0 and its direct children are level 1. This is also the indentation Write
// uses.
int VBControl::Level() const {
    int level = 0;
    for (auto c = container_.lock(); c; c = c->container_.lock()) ++level;
    return level;
}

// Looks through the whole subtree for values, names or depths that differ from the file. A child
// that was removed or moved among its siblings leaves no trace here; changed_, set by Touch,
// covers that, and Render asks both.
bool VBControl::Changed() const {
    if (fresh_ || name_ != originalName_ || Level() != rawLevel_) return true;
    for (const auto& p : properties_.items_) {
        if (p->Changed()) return true;
    }
    for (const auto& s : slots_) {
        if (s.child && s.child->Changed()) return true;
    }
    return false;
}

namespace {

// A Font group as the IDE writes it: all seven members, in this order.
std::vector<std::string> FontLines(int level, const StdFont& font, bool ocx, const std::string& guid) {
    // A GUID kept from the file is joined on without a space, so it has to bring its own, while
    // the standard one gets a space here. An intrinsic control without a kept GUID has none in its
    // header.
    const std::string header = Indent(level) + "BeginProperty Font" +
                               (guid.empty() ? (ocx ? " " + std::string(kStdFontGuid) : std::string()) : guid) + " ";
    const int in = level + 1;
    auto boolean = [](bool b) { return designer_Value::Format(PropertyType::Boolean, b); };
    return {header,
            designer_Value::PropertyLine(in, "Name", project_Keys::Quote(font.Name)),
            designer_Value::PropertyLine(in, "Size", designer_Value::Number(font.Size)),
            designer_Value::PropertyLine(in, "Charset", std::to_string(font.Charset)),
            designer_Value::PropertyLine(in, "Weight", std::to_string(font.Weight)),
            designer_Value::PropertyLine(in, "Underline", boolean(font.Underline)),
            designer_Value::PropertyLine(in, "Italic", boolean(font.Italic)),
            designer_Value::PropertyLine(in, "Strikethrough", boolean(font.Strikethrough)),
            Indent(level) + "EndProperty"};
}

}  // namespace

std::vector<std::string> VBControl::BlockLines() const {
    std::vector<std::string> out;
    Write(out);
    return out;
}

// Works in three steps: one entry for each slot in file order, then the properties new to the file
// placed among them, then all entries poured into `out`. When `owners` is given it gets exactly
// one item for each line, null where a line belongs to no property; Render relies on equal
// positions in both lists.
void VBControl::Write(std::vector<std::string>& out, std::vector<const Property*>* owners) const {
    const int level = Level();
    auto own = [&](const Property* p) {
        if (owners) owners->push_back(p);
    };
    // How many levels the control has moved since it was read; negative when it moved outwards.
    // Kept lines are shifted by this amount.
    const int delta = level - rawLevel_;
    // The line as read may be reused only if nothing in it can have changed: its name and its
    // indentation.
    if (!fresh_ && name_ == originalName_ && delta == 0) {
        out.push_back(beginRaw_);
    } else {
        out.push_back(Indent(level) + "Begin " + progId_ + " " + name_ + " ");
    }
    own(nullptr);
    // Without class information, a progId_ that begins with "VB." is taken as intrinsic. The
    // result decides on the Font header and on the placing of new properties.
    const bool ocx = !(class_info_ ? class_info_->intrinsic : progId_.rfind("VB.", 0) == 0);

    struct Entry {
        const Property* property = nullptr;  // nullptr: a child or a kept line
        std::vector<std::string> lines;
        bool child = false;
        std::vector<const Property*> owners;  // a child's
    };
    std::vector<Entry> body;
    auto form = form_.lock();
    auto formatted = [&](const Property& p) {
        // font_ can be followed without a test because both uses of this lambda come after
        // WillWrite, which is false for a font property without a font object.
        if (p.type_ == PropertyType::Font) return FontLines(level + 1, *p.font_, ocx, p.groupGuid_);
        // a text kept in the companion: the designer gives the reference its offset when it writes the
        // companion (a block written on its own has no companion and keeps the text on its line)
        if (owners && form) {
            if (auto text = form->CompanionTextOf(p)) {
                return std::vector<std::string>{designer_Value::PropertyLine(
                    level + 1, p.name_, designer_Companion::FormatReference(text->string, form->companionName_, 0))};
            }
        }
        std::span<const EnumName> names = p.def_ ? p.def_->names : std::span<const EnumName>(NoNames());
        return std::vector<std::string>{
            designer_Value::PropertyLine(level + 1, p.name_, designer_Value::Format(p.type_, p.value_, names))};
    };
    // A slot is a child, a property or, with neither, a line that was kept as text. Going through
    // them in order keeps the arrangement of the file.
    for (const Slot& s : slots_) {
        if (s.child) {
            Entry e;
            e.child = true;
            s.child->Write(e.lines, owners ? &e.owners : nullptr);
            body.push_back(std::move(e));
        } else if (s.property) {
            const Property& p = *s.property;
            Entry e;
            e.property = &p;
            // A changed property that is no longer written still gets an entry, only without
            // lines. It puts nothing in the text but goes on marking a place in the order for the
            // search below.
            if (!p.Changed()) {
                for (const auto& line : p.raw_) e.lines.push_back(Reindent(line, delta));
            } else if (p.WillWrite()) {
                e.lines = formatted(p);
            }
            body.push_back(std::move(e));
        } else {
            body.push_back({nullptr, {Reindent(s.raw, delta)}, false, {}});
        }
    }
    // Properties the file did not have that now differ from their default go where the IDE writes them,
    // before the child controls: an intrinsic control's in alphabetical order among the class's
    // properties; another control's extender properties in alphabetical order among its extender lines,
    // which come first, and its own properties after its own lines.
    const bool alphabetical = !ocx;
    for (const auto& p : properties_.items_) {
        // Properties the file had are in the body already through their slots, and the name stands
        // in the Begin line.
        if (p->present_ || p->synthetic_ || !p->WillWrite()) continue;
        // Looked up anew for each property, because every insertion before the children shifts
        // them by one.
        std::size_t firstChild = body.size();
        for (std::size_t i = 0; i < body.size(); ++i) {
            if (body[i].child) {
                firstChild = i;
                break;
            }
        }
        std::size_t at = firstChild;
        if (alphabetical || (p->def_ && p->def_->extender)) {
            // Only entries that this returns true for serve as landmarks. Kept lines and
            // properties without a definition are passed over, and for a control that is not
            // intrinsic so are its own properties.
            auto orderedWith = [&](const Entry& e) {
                return e.property && e.property->def_ && (alphabetical || e.property->def_->extender);
            };
            // With Caption, Height and Left in the body, Enabled stops at Height, so `after` is 1
            // and it goes between Caption and Height. Top finds nothing greater, so it goes behind
            // the last landmark, at 2 + 1 = 3. With no landmark at all, an intrinsic control's
            // property goes right before the children and an extender property to the very front.
            std::size_t lastKnown = SIZE_MAX, after = SIZE_MAX;
            for (std::size_t i = 0; i < firstChild; ++i) {
                if (!orderedWith(body[i])) continue;
                if (vb::StrComp(body[i].property->name_, p->name_, vb::CompareMethod::Text) > 0) {
                    after = i;
                    break;
                }
                lastKnown = i;
            }
            at = after != SIZE_MAX ? after : lastKnown != SIZE_MAX ? lastKnown + 1 : (alphabetical ? firstChild : 0);
        }
        Entry e;
        e.property = p.get();
        e.lines = formatted(*p);
        body.insert(body.begin() + static_cast<std::ptrdiff_t>(at), std::move(e));
    }
    for (auto& e : body) {
        for (std::size_t i = 0; i < e.lines.size(); ++i) {
            out.push_back(std::move(e.lines[i]));
            // A child's Write filled its own owners line by line, so the same index fits both
            // lists.
            if (owners) owners->push_back(e.child ? e.owners[i] : e.property);
        }
    }
    // The End line holds no name, so unlike the Begin line it can be reused after a rename; only a
    // new depth rules it out.
    if (!fresh_ && delta == 0 && !endRaw_.empty()) {
        out.push_back(endRaw_);
    } else {
        out.push_back(Indent(level) + "End");
    }
    own(nullptr);
}

// --- VBControls / SelectedVBControls ----------------------------------------------------------------------

std::vector<std::shared_ptr<VBControl>> VBControls::Items() const {
    // Builds a new list on each call: every control at any depth for the whole designer, or just
    // the direct children of the owner. Since it is a copy, callers may change the tree while they
    // loop over it. A designer that is gone gives an empty list.
    auto form = form_.lock();
    if (!form) return {};
    if (all_) return form->AllControls();
    auto owner = owner_.lock();
    return owner ? owner->children_ : std::vector<std::shared_ptr<VBControl>>{};
}

long VBControls::Count() const { return static_cast<long>(Items().size()); }

std::shared_ptr<VBControl> VBControls::Item(long index) const {
    auto items = Items();
    if (index < 1 || index > static_cast<long>(items.size())) vb::Raise(kOutOfRange);
    return items[static_cast<std::size_t>(index - 1)];
}

std::shared_ptr<VBControl> VBControls::Item(std::string_view name, std::optional<long> arrayIndex) const {
    for (const auto& c : Items()) {
        // Without an array index the first match is returned, which for a control array is the
        // member that comes first in the tree.
        if (vb::SameText(c->Name(), name) && (!arrayIndex || c->Index() == *arrayIndex)) return c;
    }
    vb::Raise(kOutOfRange);
}

std::shared_ptr<VBControl> VBControls::Add(std::string_view progId, const std::shared_ptr<VBControl>& container,
                                           const std::shared_ptr<VBControl>& before) {
    auto form = form_.lock();
    if (!form) vb::Raise(kInvalidCall);
    std::shared_ptr<VBControl> target = container;
    // With no container given, a new control goes on the root for the collection of all controls,
    // and into the owner for a collection of contained ones.
    if (!target) target = all_ ? form->root_ : owner_.lock();
    return form->AddControl(progId, target, before);
}

void VBControls::Remove(const std::shared_ptr<VBControl>& control) {
    auto form = form_.lock();
    if (!form) vb::Raise(kInvalidCall);
    form->RemoveControl(control);
}

std::vector<std::shared_ptr<VBControl>> SelectedVBControls::Items() const {
    std::vector<std::shared_ptr<VBControl>> out;
    if (auto form = form_.lock()) {
        for (const auto& w : form->selection_) {
            // Entries whose control no longer exists are skipped, so Count and Item deal only with
            // living ones.
            if (auto c = w.lock()) out.push_back(std::move(c));
        }
    }
    return out;
}

long SelectedVBControls::Count() const { return static_cast<long>(Items().size()); }

std::shared_ptr<VBControl> SelectedVBControls::Item(long index) const {
    auto items = Items();
    // Positions count from 0 here, unlike the Item methods of the controls and properties, which
    // count from 1.
    if (index < 0 || index >= static_cast<long>(items.size())) vb::Raise(kOutOfRange);
    return items[static_cast<std::size_t>(index)];
}

void SelectedVBControls::Clear() {
    // Items returns a copy, which matters because SetInSelection removes entries from the
    // selection during the loop.
    for (const auto& c : Items()) c->SetInSelection(false);
}

// --- VBForm -------------------------------------------------------------------------------------------------

namespace {

// The line of the root Begin of designer text split into `lines`; raises when there is none.
std::size_t RootBegin(const Lines& lines) {
    // Lines before the first Begin are passed over; Parse keeps them as the preamble.
    std::size_t at = 0;
    while (at < lines.text.size() && designer_Grammar::Classify(lines.text[at]).kind != Kind::Begin) ++at;
    if (at == lines.text.size()) BadFile(at, "no Begin line");
    return at;
}

}  // namespace

void VBForm::Check(std::string_view text) {
    const Lines lines = SplitLines(text);
    std::size_t at = RootBegin(lines);
    // The designer parsed into is thrown away at once. All that counts is whether the parser
    // raises.
    DesignerParser(lines, std::make_shared<VBForm>(), true).Root(at);
}

std::vector<std::string> VBForm::ControlNames(std::string_view text) {
    std::vector<std::string> names;
    const Lines lines = SplitLines(text);
    std::size_t at = RootBegin(lines);
    DesignerParser parser(lines, std::make_shared<VBForm>(), true);
    // Must come before Root, which does the parsing and so is when the names are found.
    parser.GatherNames(&names);
    parser.Root(at);
    return names;
}

// Cuts the text into three parts: the preamble before the root block, the block that becomes the
// tree, and the trailer after it. The first and last are kept as text and written back around the
// tree.
std::shared_ptr<VBForm> VBForm::Parse(std::string_view text, ClassResolver resolver) {
    auto form = std::make_shared<VBForm>();
    form->resolver_ = std::move(resolver);
    form->original_ = std::string(text);
    const Lines lines = SplitLines(text);
    std::size_t at = RootBegin(lines);
    // lines.next[i] is where the text after line i begins. With the Begin at index 2, the preamble
    // is everything up to next[1].
    const std::size_t preambleEnd = at == 0 ? 0 : lines.next[at - 1];
    form->preamble_ = std::string(text.substr(0, preambleEnd));
    DesignerParser parser(lines, form);
    form->root_ = parser.Root(at);
    // Root has moved `at` past the block by now, so the line before it is the block's last one.
    const std::size_t blockEnd = lines.next[at - 1];
    form->trailer_ = std::string(text.substr(blockEnd));
    // Remembers that the text stops right at the end of the block without a line end, so that
    // Render does not add one.
    form->noFinalLineEnd_ = blockEnd == text.size() && text.back() != '\n' && text.back() != '\r';
    form->lineEnd_ = FirstLineEnd(text);
    return form;
}

std::string VBForm::Text() const { return Render().text; }

VBForm::Saved VBForm::SavedFiles() const { return Render(); }

// Produces the text and, where one is involved, the companion that goes with it. It raises when a
// changed text cannot be put into the companion, and SetValue uses exactly that to test a value.
VBForm::Saved VBForm::Render() const {
    const_cast<VBForm*>(this)->WritePendingTabIndexes();
    // the companion as read, when it was read: what the text's references stand for while nothing changed
    std::optional<std::string> asRead;
    if (!companionName_.empty()) {
        // Looks only at what has been read already. A companion that has not been asked for so far
        // is not loaded for this, and the result then has none.
        if (auto found = companions_.find(vb::LCase(companionName_)); found != companions_.end() && found->second)
            asRead = *found->second;
    }
    // Gives back the text exactly as it was read, including line ends that Render would otherwise
    // unify.
    if (!changed_ && !root_->Changed()) return {original_, std::move(asRead)};
    std::vector<std::string> lines;
    std::vector<const Property*> owners;
    root_->Write(lines, &owners);
    Saved saved;
    saved.companion = std::move(asRead);
    if (!companionName_.empty()) {
        // The references to the own companion, in the order of the lines, and the texts to write there.
        std::vector<designer_Companion::Item> items;
        std::vector<std::pair<std::size_t, designer_Companion::Reference>> at;  // line, reference
        bool written = false, unreadable = false;
        // `items` and `at` grow together: items[k] describes the record named on line at[k].first.
        // The offsets that Rebuild returns are matched to lines by the same k.
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const auto found = FindReference(lines[i], companionName_);
            if (found.other) unreadable = true;
            if (!found.reference) continue;
            designer_Companion::Item item;
            // A line whose property has a new text brings the bytes of its record, along with the
            // offset it replaces if there was one. Any other reference names only its old offset,
            // and its record is carried over.
            if (auto text = owners[i] ? CompanionTextOf(*owners[i]) : std::nullopt) {
                item.old = text->replaces;
                item.bytes = std::move(text->record);
                written = true;
            } else {
                item.old = found.reference->offset;
            }
            item.string = found.reference->string;
            items.push_back(std::move(item));
            at.emplace_back(i, *found.reference);
        }
        const OriginalReferences& before = OriginalCompanionReferences();
        // a record no line names any more, or one written anew, makes the companion rewritten
        bool dropped = false;
        // If the original text named offsets 0 and 40 and the lines now carry over only 40, offset
        // 0 counts as dropped. A record that gets new bytes counts too, since items with bytes are
        // not matched.
        for (std::uint32_t offset : before.offsets) {
            dropped = dropped || std::none_of(items.begin(), items.end(), [&](const auto& item) {
                          return !item.bytes && item.old == offset;
                      });
        }
        if (written || dropped) {
            const auto* old = CompanionBytes(companionName_);
            const bool missing = !old || !*old;
            // Items without bytes have to be copied from the old companion. When every item brings
            // its own bytes, a companion that is missing can still be built from nothing.
            const bool needsOld = std::any_of(items.begin(), items.end(), [](const auto& item) { return !item.bytes; });
            std::optional<designer_Companion::Rebuilt> rebuilt;
            // Rebuilding moves records, so it is tried only when the references were understood in
            // the new lines as well as in the original text. Otherwise a reference that was not
            // understood could be left with a stale offset.
            if (!unreadable && !before.unreadable && (!missing || !needsOld))
                rebuilt = designer_Companion::Rebuild(missing ? std::string_view() : std::string_view(**old),
                                                      before.offsets, items);
            if (rebuilt) {
                for (std::size_t k = 0; k < at.size(); ++k) {
                    const auto& [line, reference] = at[k];
                    // Only lines whose record has moved are touched. A reference that was just
                    // written carries the offset 0 and gets its real one here, such as 40.
                    if (reference.offset == rebuilt->offsets[k]) continue;
                    std::string& text = lines[line];
                    const std::size_t value = ValueStart(text);
                    text = text.substr(0, value) +
                           designer_Companion::WithOffset(std::string_view(text).substr(value), reference,
                                                          rebuilt->offsets[k]);
                }
                // a companion that was not there and holds nothing stays away
                if (!missing || !rebuilt->bytes.empty()) saved.companion = std::move(rebuilt->bytes);
            } else if (written) {
                // Without its record the new text would be lost, so rendering fails instead of
                // writing a reference to nothing. During SetValue this error brings the old value
                // back.
                vb::Raise(kDesignerFileInvalid, {},
                          "The text cannot be written to " + companionName_ + ": " +
                              (missing ? "the file cannot be read"
                                       : "its records do not match the references of " + Name()));
            }
            // else: only records that nothing names any more, in a companion that cannot be rebuilt;
            // they stay where they are
        }
    }
    // Preamble, block and trailer are all written with the line end that was found first in the
    // file.
    std::string out = WithLineEnd(preamble_, lineEnd_);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out += lines[i];
        // The last line of the block goes without a line end if the file ended that way.
        if (i + 1 < lines.size() || !noFinalLineEnd_) out += lineEnd_;
    }
    out += WithLineEnd(trailer_, lineEnd_);
    saved.text = std::move(out);
    return saved;
}

// Changes only the designer's side of the name. SetName on the root goes through the component
// when there is one; this does not, and it neither remembers the old name nor raises an event.
void VBForm::SetRootName(std::string name) {
    if (!vb::IsIdentifier(name, 40)) vb::Raise(kDesignerInvalidValue);
    root_->name_ = std::move(name);
    Touch();
}

vbide::VBControls VBForm::VBControls() { return vbide::VBControls(weak_from_this(), root_, true); }
vbide::VBControls VBForm::ContainedVBControls() { return vbide::VBControls(weak_from_this(), root_, false); }
vbide::SelectedVBControls VBForm::SelectedVBControls() { return vbide::SelectedVBControls(weak_from_this()); }

// Makes the control the whole selection; null just empties it. A control that is selected already
// stays so, without being removed and added again.
void VBForm::Select(const std::shared_ptr<VBControl>& control) {
    for (const auto& c : vbide::SelectedVBControls(weak_from_this()).Items()) {
        if (c != control) c->SetInSelection(false);
    }
    if (control) control->SetInSelection(true);
}

void VBForm::SelectAll() {
    for (const auto& c : AllControls()) {
        // Menus are left out, and the root is not in AllControls to begin with.
        if (!(c->class_info_ && c->class_info_->menu)) c->SetInSelection(true);
    }
}

void VBForm::CheckWritable() const {
    // The callback is asked at every edit and its answer is not kept, so a change of the file's
    // state takes effect at once. Without a callback the designer is writable.
    if (readOnly_ && readOnly_()) {
        vb::Raise(kDesignerReadOnly, {}, "The designer " + Name() + " cannot be changed: its file is read-only");
    }
}

// Looks in three places in turn: the built-in table, the resolver, and last a class made up from
// the shape of the control. The latter two are kept in classes_, under key prefixes that keep them
// apart.
std::shared_ptr<const ControlClass> VBForm::ClassFor(std::string_view progId, const ControlShape* shape) {
    // The pointer returned for a class in the table owns nothing, because the table itself holds
    // the class.
    if (const ControlClass* c = FindControlClass(progId))
        return std::shared_ptr<const ControlClass>(std::shared_ptr<const ControlClass>(), c);  // the table's own
    const std::string id = vb::LCase(std::string(progId));
    if (resolver_) {
        // A resolver that finds nothing is remembered too, as a null entry, so it is not asked
        // again for the same progId.
        auto [found, added] = classes_.try_emplace("resolved " + id);
        if (added) found->second = resolver_(progId);
        if (found->second && shape && shape->tabIndex && !found->second->hasTabIndex && !found->second->root) {
            // its block writes a TabIndex its class lacks: it keeps its place in the tab order
            auto [placed, made] = classes_.try_emplace("tab-indexed " + id);
            if (made) placed->second = WithTabIndex(*found->second);
            return placed->second;
        }
        if (found->second) return found->second;
    }
    const ControlShape s = shape ? *shape : ControlShape{};
    // The shape is part of the key because two controls with one progId can differ in what their
    // blocks write. One that is visible, has a tab index and is a container, but has no tab stop,
    // gets "shape vi-c " followed by its progId.
    const std::string key = std::string("shape ") + (s.visible ? "v" : "-") + (s.tabIndex ? "i" : "-") +
                            (s.tabStop ? "s" : "-") + (s.container ? "c " : "- ") + id;
    auto [found, added] = classes_.try_emplace(key);
    if (added) found->second = MakeOcxClass(progId, s);
    return found->second;
}

// Edits end here. Inside a change group they add up to a single onChange_ call at the commit;
// outside, each one calls it.
void VBForm::Touch() {
    changed_ = true;
    if (changeGroup_) {
        changeGroup_->touched = true;  // the component hears of it when the group commits
        return;
    }
    if (onChange_) onChange_();
}

// --- Change groups --------------------------------------------------------------------------------------------

void VBForm::Remember(Property& property) {
    if (!changeGroup_) return;
    auto& saved = changeGroup_->properties;
    // Only the first write counts: that is the value the group began with.
    if (!changeGroup_->remembered.insert(&property).second) return;
    std::optional<StdFont> font;
    // The font is copied by value, because both SetObject and callers holding the object change it
    // in place.
    if (property.font_) font = *property.font_;
    saved.push_back({property.shared_from_this(), property.type_, property.value_, property.set_, std::move(font),
                     property.fontAssigned_});
}

void VBForm::RememberName(VBControl& control) {
    if (!changeGroup_) return;
    auto& saved = changeGroup_->names;
    // Only the first name is kept, so a control renamed twice in a group goes back to the name it
    // had when the group began.
    if (std::any_of(saved.begin(), saved.end(), [&](const SavedName& s) { return s.control.get() == &control; }))
        return;
    saved.push_back({control.shared_from_this(), control.name_});
}

void VBForm::EndGroup(bool keep) {
    if (!changeGroup_) return;
    if (keep) WritePendingTabIndexes();  // a rollback puts back what was written, and the rest never was
    // The group is taken off the designer before any callback or event runs. Handlers, and the
    // rename of the root below, therefore find no open group: nothing they do is remembered in it,
    // and they may open another.
    OpenGroup group = std::move(*changeGroup_);
    changeGroup_.reset();
    if (keep) {
        if (group.touched && onChange_) onChange_();
        return;
    }
    // The fields are put back directly, without the checks and conversions of SetValue, since
    // these values were held before.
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
    // Names also go back without the search for clashes; two controls that swapped names would
    // otherwise block each other. The event names the dropped name as the old one. The root waits
    // until the rest is restored.
    for (const auto& saved : group.names) {
        VBControl& c = *saved.control;
        if (c.name_ == saved.name) continue;
        if (c.root_) {
            renamedRoot = saved.control;
            rootName = saved.name;
            continue;
        }
        const std::string newName = c.name_;
        c.name_ = saved.name;
        RaiseRenamed(saved.control, newName, c.Index());
    }
    changed_ = group.changedBefore;
    // The designer's own name is its component's: the component renamed itself at once, so it is
    // renamed back the way it was renamed.
    if (renamedRoot) renamedRoot->SetName(rootName);
}

VBForm::ChangeGroup::ChangeGroup(std::shared_ptr<VBForm> form) : form_(std::move(form)) {
    if (!form_) vb::Raise(kInvalidCall);
    // Only one group can be open on a designer, because there is one place to keep the saved state
    // and groups do not nest.
    if (form_->changeGroup_) vb::Raise(kInvalidCall, {}, "A change group is already open on " + form_->Name());
    form_->changeGroup_ = OpenGroup{};
    form_->changeGroup_->changedBefore = form_->changed_;
}

// A group that was not committed is undone when it goes out of scope. After a commit form_ is
// empty and nothing happens. An exception must not leave a destructor, as that would end the
// program.
VBForm::ChangeGroup::~ChangeGroup() {
    try {
        Rollback();
    } catch (...) {
        // A handler of the rename events failed while the values went back; the values are back.
    }
}

void VBForm::ChangeGroup::Commit() {
    // form_ is cleared only after this returns. If writing the pending tab indexes raises, the
    // group is still open and the destructor rolls it back.
    if (form_) form_->EndGroup(true);
    form_.reset();
}

void VBForm::ChangeGroup::Rollback() {
    // Taking the pointer out first makes a second call do nothing, and keeps the designer alive
    // until the group has ended.
    auto form = std::move(form_);
    if (form) form->EndGroup(false);
}

// Lists parents before their children and siblings in order, without the root. Searches by name
// that stop at the first match depend on this order.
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

// Creates a control with a free name and starting values and puts it into the container. The
// checks come first, so a refused call changes neither the tree nor the events.
std::shared_ptr<VBControl> VBForm::AddControl(std::string_view progId, std::shared_ptr<VBControl> container,
                                              const std::shared_ptr<VBControl>& before) {
    CheckWritable();
    WritePendingTabIndexes();
    const std::size_t dot = progId.rfind('.');
    // A class that is not in the table needs something on both sides of its last dot: "A.B"
    // passes, while "B", ".B" and "A." are refused.
    if (!FindControlClass(progId) && (dot == std::string_view::npos || dot == 0 || dot + 1 == progId.size()))
        vb::Raise(kInvalidCall);
    const std::shared_ptr<const ControlClass> cls = ClassFor(progId, nullptr);
    if (cls->root) vb::Raise(kInvalidCall);
    if (!container || container->form_.lock().get() != this) vb::Raise(kInvalidCall);
    if (!CanHold(*container, cls.get())) vb::Raise(kInvalidCall);
    if (static_cast<std::size_t>(container->Level() + 1) > designer_Grammar::kMaxControlNesting)
        vb::Raise(kInvalidCall, {}, "Controls cannot be nested deeper than " +
                                        std::to_string(designer_Grammar::kMaxControlNesting) + " levels");
    // The anchor must be a direct child of the container; one nested deeper does not count.
    if (before && before->container_.lock() != container) vb::Raise(kInvalidCall);

    auto control = std::make_shared<VBControl>();
    control->form_ = weak_from_this();
    control->container_ = container;
    control->progId_ = cls->progId;
    control->class_ = control->progId_.substr(control->progId_.rfind('.') + 1);
    control->class_info_ = cls;
    control->fresh_ = true;
    // The level it is about to get, so that the control does not look moved. Being fresh already
    // makes Write format its lines.
    control->rawLevel_ = container->Level() + 1;
    const std::string stem = cls->nameStem.empty() ? control->class_ : cls->nameStem;
    const auto all = AllControls();
    // Takes the lowest free number: with Text1 and Text3 present the new control becomes Text2.
    // The loop ends because only a limited number of names is taken.
    for (long n = 1;; ++n) {
        const std::string candidate = stem + std::to_string(n);
        const bool taken = std::any_of(all.begin(), all.end(), [&](const auto& c) { return vb::SameText(c->name_, candidate); });
        if (!taken) {
            control->name_ = control->originalName_ = candidate;
            break;
        }
    }
    std::vector<std::shared_ptr<Property>> none;
    DesignerParser::Assemble(*control, none);
    // Writes the fields directly, skipping the checks, the change group and the Touch of SetValue,
    // which make no sense for a control that is not yet in the tree. A property its class does not
    // have is passed over. It relies on Assemble having run.
    auto set = [&](std::string_view name, PropertyValue v) {
        if (auto p = control->properties_.Find(name)) {
            p->value_ = designer_Value::Convert(p->type_, v);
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
    Insert(*container, container->children_, container->slots_, control, before, cls->menu);
    if (changeGroup_) changeGroup_->tabOrder.reset();  // its indexes were written above
    Touch();
    // The event comes last, when the control is in place and the designer is marked as changed.
    RaiseAdded(control);
    return control;
}

void VBForm::RemoveControl(const std::shared_ptr<VBControl>& control) {
    CheckWritable();
    WritePendingTabIndexes();
    if (!control || control == root_ || control->form_.lock().get() != this) vb::Raise(kInvalidCall);
    auto container = control->container_.lock();
    if (!container) vb::Raise(kInvalidCall);
    // Gathered before anything is detached. The list owns the controls, so they still exist when
    // their events are raised at the end.
    std::vector<std::shared_ptr<VBControl>> removed = {control};
    std::function<void(const VBControl&)> walk = [&](const VBControl& c) {
        for (const auto& child : c.children_) {
            removed.push_back(child);
            walk(*child);
        }
    };
    walk(*control);
    // Deselecting happens while the controls are still in the tree, so the selection events come
    // before the removal events.
    for (const auto& c : removed) {
        if (c->InSelection()) Deselect(c);
    }
    // Only the topmost control is taken out; those inside it stay attached to it and go along.
    Detach(*container, container->children_, container->slots_, *control);
    if (changeGroup_) changeGroup_->tabOrder.reset();  // its indexes were written above
    PlaceInTabOrder(nullptr, 0);
    Touch();
    for (const auto& c : removed) RaiseRemoved(c);
}

// Replaces the root's direct children of one progId with the given blocks and returns the new
// top-level controls. An empty progId replaces nothing and only adds. Apart from deselection, no
// events for controls are raised.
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
        DesignerParser parser(lines, shared_from_this());
        std::size_t at = 0;
        auto control = parser.Child(at, root_);
        // Child moves `at` past the block it read. Anything left over means that one entry held
        // more than a single block.
        if (at != lines.text.size()) BadFile(at + 1, "more than one control block");
        parsed.push_back(std::move(control));
    }
    std::vector<std::shared_ptr<VBControl>> old;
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
        // Controls that are about to go are skipped, so a new block may reuse the names of those
        // it replaces, including nested ones.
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
    for (const auto& block : old) Detach(*root_, root_->children_, root_->slots_, *block);
    // Passing true for a menu makes Insert append at the end, so the blocks keep the order in
    // which they were given.
    for (const auto& control : parsed) Insert(*root_, root_->children_, root_->slots_, control, nullptr, true);
    if (changeGroup_) changeGroup_->tabOrder.reset();  // its indexes were written above
    Touch();
    return parsed;
}

void VBForm::Deselect(const std::shared_ptr<VBControl>& control) {
    const auto before = selection_.size();
    // Drops entries of controls that no longer exist along with the one asked for. Callers check
    // InSelection first, so the event below does belong to this control.
    std::erase_if(selection_, [&](const auto& w) {
        auto c = w.lock();
        return !c || c == control;
    });
    if (selection_.size() != before) RaiseSelection(control, false);
}

void VBForm::RaiseAdded(const std::shared_ptr<VBControl>& control) {
    // The events object and the project are asked for at the time of each event; with no events
    // object the change simply goes unannounced. The other Raise methods work the same way.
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

const std::optional<std::string>* VBForm::CompanionBytes(std::string_view name) const {
    // There are two kinds of failure: a null pointer means there is no reader at all, and a
    // pointer to an empty optional means that the reader gave nothing for this file. Callers test
    // both.
    if (!frx_) return nullptr;
    const std::string key = vb::LCase(std::string(name));
    auto found = companions_.find(key);
    // The answer is kept, also when the file could not be read, so the reader runs once for a
    // name. The lower-case key makes "A.frx" and "a.FRX" the same file.
    if (found == companions_.end()) found = companions_.emplace(key, frx_(std::string(name))).first;
    return &found->second;
}

bool VBForm::IsOwnCompanion(std::string_view file) const {
    return !companionName_.empty() && vb::SameText(file, companionName_);
}

std::optional<std::string> VBForm::ReadFrxString(std::string_view reference) const {
    const auto r = designer_Companion::ParseReference(reference);
    if (!r || !r->string) return std::nullopt;
    const auto* bytes = CompanionBytes(r->file);
    if (!bytes || !*bytes) return std::nullopt;
    return designer_Companion::ReadString(**bytes, r->offset);
}

// Tells from the reference and the property alone whether a text is meant, without opening the
// file. Value needs this to tell an unreadable text, which raises, from a reference to something
// else, which is returned as it is.
bool VBForm::IsTextReference(const Property& property, std::string_view reference) const {
    const auto r = designer_Companion::ParseReference(reference);
    if (!r) return false;
    if (r->string) return true;
    auto control = property.control_.lock();
    return control && designer_Companion::UsesTextRecord(control->progId_, property.name_);
}

std::optional<std::string> VBForm::ReferencedText(const Property& property, std::string_view reference) const {
    const auto r = designer_Companion::ParseReference(reference);
    if (!r) return std::nullopt;
    // The companion holds texts in two forms. A reference marked as a string is read as a string
    // record; an unmarked one is a text record, but only for the properties that use them.
    // Everything else gives no result.
    if (r->string) return ReadFrxString(reference);
    auto control = property.control_.lock();
    if (!control || !designer_Companion::UsesTextRecord(control->progId_, property.name_)) return std::nullopt;
    const auto* bytes = CompanionBytes(r->file);
    if (!bytes || !*bytes) return std::nullopt;
    return designer_Companion::ReadText(**bytes, r->offset);
}

// Decides whether a text goes into the companion and, if so, prepares its record. No result means
// that the property stays as its line has it. It raises when the text is too long for a text
// record.
std::optional<VBForm::CompanionText> VBForm::CompanionTextOf(const Property& p) const {
    if (companionName_.empty() || p.type_ != PropertyType::String || p.synthetic_ || p.object_ || p.group_) return std::nullopt;
    // An unchanged text keeps the reference it was read with, and Render carries its record over,
    // so only changed texts are of interest here.
    if (!p.set_ || !p.value_.IsString() || !p.Changed() || !p.WillWrite()) return std::nullopt;
    auto control = p.control_.lock();
    if (!control) return std::nullopt;
    const std::string text = p.value_.AsText();
    std::optional<designer_Companion::Reference> was;
    if (p.reference_ && p.original_.IsString()) {
        was = designer_Companion::ParseReference(p.original_.AsText());
        // A reference into some other file gives this companion nothing to replace, so the text is
        // then judged like a new one.
        if (was && !IsOwnCompanion(was->file)) was.reset();
    }
    // a text the companion held stays there; a new one goes there when a line cannot hold it
    if (!was && text.find_first_of("\r\n") == std::string::npos && text.size() <= designer_Companion::kMaxInlineText)
        return std::nullopt;
    CompanionText out;
    // A reference that was a string stays one, even for a property that otherwise uses text
    // records. New texts follow the property.
    out.string = !designer_Companion::UsesTextRecord(control->progId_, p.name_) || (was && was->string);
    // Left empty for a new text. Render hands this offset on so that the new record takes the
    // place of the old one.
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

// Lists the offsets that the text as read names in the companion, in line order. Render compares
// them with the lines it has just written to find records that are no longer named.
const VBForm::OriginalReferences& VBForm::OriginalCompanionReferences() const {
    if (!originalReferences_) {
        OriginalReferences found;
        // The result is kept after the first call, also an empty one for want of a name, so the
        // companion's name has to be set before this is first asked.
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
