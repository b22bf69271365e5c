#include "platform/vbide/designer/VBControl.h"

#include <algorithm>
#include <cstdint>

#include "platform/vb/CodePage.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/designer/Companion.h"
#include "platform/vbide/designer/Errors.h"
#include "platform/vbide/designer/Grammar.h"
#include "platform/vbide/designer/Text.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/designer/VBForm.h"
#include "platform/vbide/project/Keys.h"

namespace vbide {

using namespace designer_Text;

std::shared_ptr<Property> VBControl::MakeProperty(std::string name, const PropertyDef* def) {
    auto p = std::make_shared<Property>();
    p->control_ = weak_from_this();
    p->name_ = std::move(name);
    p->def_ = def;
    if (def) p->defOwner_ = class_info_;
    p->type_ = def ? def->type : PropertyType::Raw;
    p->rawLevel_ = rawLevel_;
    return p;
}

PropertyValue VBControl::Value(std::string_view property) const { return properties_.Item(property)->Value(); }

void VBControl::SetValue(std::string_view property, const PropertyValue& value) {
    properties_.Item(property)->SetValue(value);
}

long VBControl::Index() const {
    auto p = properties_.Find("Index");
    if (!p || !p->set_) return -1;
    try {
        return p->value_.AsLong();
    } catch (const vb::Error&) {
        return -1;
    }
}

void VBControl::SetName(std::string name) {
    auto form = form_.lock();
    if (form) form->CheckWritable();
    if (root_ && form) {
        if (form->changeGroup_ && name != name_) form->RememberName(*this);
        // The designer's own name is its component's: renaming one renames the other.
        if (auto component = form->Parent()) {
            component->SetName(std::move(name));
            return;
        }
    }
    if (name == name_) return;
    if (!(form ? form->CodePage() : vb::CodePage::Windows1252()).IsName(name, 40)) vb::Raise(kDesignerInvalidValue);
    if (form && !vb::SameText(name, name_)) {
        // A member of a control array may join an array of that name: one of its class whose index it
        // does not take. Every other name another control has is refused.
        const long index = Index();
        for (const auto& other : form->AllControls()) {
            if (other.get() == this || !vb::SameText(other->name_, name)) continue;
            const bool joins = index >= 0 && other->Index() >= 0 && other->Index() != index && other->progId_ == progId_;
            if (!joins) vb::Raise(kDesignerInvalidValue);
        }
        if (!root_ && vb::SameText(form->root_->name_, name)) vb::Raise(kDesignerInvalidValue);
    }
    const std::string oldName = name_;
    const long oldIndex = Index();
    if (form) form->RememberName(*this);
    name_ = std::move(name);
    if (form) {
        if (!root_) form->RenameReferences(oldName, oldIndex, name_);
        form->Touch();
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

bool VBControl::CanHold(const ControlClass* cls) const {
    const bool menu = cls && cls->menu;
    const bool containerIsMenu = class_info_ && class_info_->menu;
    if (menu) return IsRoot() || containerIsMenu;
    if (containerIsMenu) return false;
    return IsRoot() || ControlType() == vbext_ct_Container;
}

void VBControl::InsertChild(const std::shared_ptr<VBControl>& child, const std::shared_ptr<VBControl>& before, bool isMenu) {
    std::shared_ptr<VBControl> anchor = before;
    if (!anchor && !isMenu) {
        for (const auto& c : children_) {
            if (c->Class() && c->Class()->menu) {
                anchor = c;
                break;
            }
        }
    }
    if (anchor) {
        auto ci = std::find(children_.begin(), children_.end(), anchor);
        if (ci == children_.end()) vb::Raise(kInvalidCall);
        children_.insert(ci, child);
        auto si = std::find_if(slots_.begin(), slots_.end(), [&](const auto& s) { return s.child == anchor; });
        slots_.insert(si, {nullptr, child, {}});
    } else {
        children_.push_back(child);
        slots_.push_back({nullptr, child, {}});
    }
}

void VBControl::DetachChild(const VBControl& child) {
    std::erase_if(children_, [&](const auto& c) { return c.get() == &child; });
    std::erase_if(slots_, [&](const auto& s) { return s.child.get() == &child; });
}

void VBControl::SetContainer(const std::shared_ptr<VBControl>& container) {
    auto form = form_.lock();
    if (!form || root_) vb::Raise(kInvalidCall);
    form->CheckWritable();
    if (!container || container->form_.lock() != form) vb::Raise(kInvalidCall);
    if (container.get() == this) vb::Raise(kInvalidCall);
    for (auto c = container->container_.lock(); c; c = c->container_.lock()) {
        if (c.get() == this) vb::Raise(kInvalidCall);  // into its own child
    }
    if (!container->CanHold(class_info_.get())) vb::Raise(kInvalidCall);
    if (static_cast<std::size_t>(container->Level() + 1 + Height()) > designer_Grammar::kMaxControlNesting)
        vb::Raise(kInvalidCall, {}, "Controls cannot be nested deeper than " +
                                        std::to_string(designer_Grammar::kMaxControlNesting) + " levels");
    auto old = container_.lock();
    if (old == container) return;
    auto self = shared_from_this();
    old->DetachChild(*this);
    container->InsertChild(self, nullptr, class_info_ && class_info_->menu);
    container_ = container;
    form->Touch();
}

void VBControl::ZOrder(long position) {
    auto form = form_.lock();
    auto container = container_.lock();
    if (!form || !container) return;
    form->CheckWritable();
    auto self = shared_from_this();
    container->DetachChild(*this);
    std::shared_ptr<VBControl> before;
    if (position == 0) {
        for (const auto& c : container->children_) {
            if (!(c->class_info_ && c->class_info_->menu)) {
                before = c;
                break;
            }
        }
    }
    container->InsertChild(self, before, class_info_ && class_info_->menu);
    form->Touch();
}

StdFont VBControl::AmbientFont() const {
    auto container = container_.lock();
    return container ? container->CurrentFont() : StdFont{};
}

StdFont VBControl::CurrentFont() const {
    auto p = properties_.Find("Font");
    if (p && p->type_ == PropertyType::Font && p->font_) return *p->font_;
    return AmbientFont();
}

int VBControl::Height() const {
    int height = 0;
    for (const auto& child : children_) height = std::max(height, child->Height() + 1);
    return height;
}

int VBControl::Level() const {
    int level = 0;
    for (auto c = container_.lock(); c; c = c->container_.lock()) ++level;
    return level;
}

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
    const std::string header = Indent(level) + "BeginProperty Font" +
                               (guid.empty() ? (ocx ? " " + std::string(kStdFontGuid) : std::string()) : guid) + " ";
    const int in = level + 1;
    auto boolean = [](bool b) { return designer_PropertyValue::Format(PropertyType::Boolean, b); };
    return {header,
            designer_PropertyValue::PropertyLine(in, "Name", project_Keys::Quote(font.Name)),
            designer_PropertyValue::PropertyLine(in, "Size", designer_PropertyValue::Number(font.Size)),
            designer_PropertyValue::PropertyLine(in, "Charset", std::to_string(font.Charset)),
            designer_PropertyValue::PropertyLine(in, "Weight", std::to_string(font.Weight)),
            designer_PropertyValue::PropertyLine(in, "Underline", boolean(font.Underline)),
            designer_PropertyValue::PropertyLine(in, "Italic", boolean(font.Italic)),
            designer_PropertyValue::PropertyLine(in, "Strikethrough", boolean(font.Strikethrough)),
            Indent(level) + "EndProperty"};
}

}  // namespace

std::vector<std::string> VBControl::BlockLines() const {
    std::vector<std::string> out;
    Write(out);
    return out;
}

// How a block is being written: the level it is written at, the levels it moved by since it was read
// (its kept lines are indented again by that much), whether it is an OCX's (a Font group names its
// class; new properties are placed among the extender's lines, not alphabetically), and whether the
// lines' owners are wanted (a designer writing its companion: texts kept there are written as references).
struct VBControl::Writing {
    int level = 0;
    int delta = 0;
    bool ocx = false;
    bool owners = false;
};

// One element of a block's body as it is written: a property's lines, a kept line, or a child's block
// with the owner of each of its lines.
struct VBControl::BodyEntry {
    const Property* property = nullptr;  // nullptr: a child or a kept line
    std::vector<std::string> lines;
    bool child = false;
    std::vector<const Property*> owners;  // a child's
};

void VBControl::Write(std::vector<std::string>& out, std::vector<const Property*>* owners) const {
    const int level = Level();
    const Writing how{level, level - rawLevel_, !(class_info_ ? class_info_->intrinsic : progId_.rfind("VB.", 0) == 0),
                      owners != nullptr};
    out.push_back(BeginLine(how));
    if (owners) owners->push_back(nullptr);
    std::vector<BodyEntry> body = SlotEntries(how);
    AddNewProperties(body, how);
    for (auto& e : body) {
        for (std::size_t i = 0; i < e.lines.size(); ++i) {
            out.push_back(std::move(e.lines[i]));
            if (owners) owners->push_back(e.child ? e.owners[i] : e.property);
        }
    }
    out.push_back(EndLine(how));
    if (owners) owners->push_back(nullptr);
}

// The Begin line as read while the control keeps its name and level, else as the IDE writes it.
std::string VBControl::BeginLine(const Writing& how) const {
    if (!fresh_ && name_ == originalName_ && how.delta == 0) return beginRaw_;
    return Indent(how.level) + "Begin " + progId_ + " " + name_ + " ";
}

std::string VBControl::EndLine(const Writing& how) const {
    if (!fresh_ && how.delta == 0 && !endRaw_.empty()) return endRaw_;
    return Indent(how.level) + "End";
}

// A property's lines as the designer writes them now.
std::vector<std::string> VBControl::PropertyLines(const Property& p, const Writing& how) const {
    if (p.type_ == PropertyType::Font) return FontLines(how.level + 1, *p.font_, how.ocx, p.groupGuid_);
    // a text kept in the companion: the designer gives the reference its offset when it writes the
    // companion (a block written on its own has no companion and keeps the text on its line)
    if (how.owners) {
        if (auto form = form_.lock()) {
            if (auto text = form->CompanionTextOf(p)) {
                return {designer_PropertyValue::PropertyLine(
                    how.level + 1, p.name_, designer_Companion::FormatReference(text->string, form->companionName_, 0))};
            }
        }
    }
    std::span<const EnumName> names = p.def_ ? p.def_->names : std::span<const EnumName>(NoNames());
    return {designer_PropertyValue::PropertyLine(how.level + 1, p.name_, designer_PropertyValue::Format(p.type_, p.value_, names))};
}

// The block's lines in the file's order: each child's block, each property unchanged as read (indented
// again when the control moved), a changed one as written now (nothing when it now takes its default),
// and the lines kept as they are.
std::vector<VBControl::BodyEntry> VBControl::SlotEntries(const Writing& how) const {
    std::vector<BodyEntry> body;
    for (const Slot& s : slots_) {
        BodyEntry e;
        if (s.child) {
            e.child = true;
            s.child->Write(e.lines, how.owners ? &e.owners : nullptr);
        } else if (s.property) {
            const Property& p = *s.property;
            e.property = &p;
            if (!p.Changed()) {
                for (const auto& line : p.raw_) e.lines.push_back(Reindent(line, how.delta));
            } else if (p.WillWrite()) {
                e.lines = PropertyLines(p, how);
            }
        } else {
            e.lines = {Reindent(s.raw, how.delta)};
        }
        body.push_back(std::move(e));
    }
    return body;
}

// Properties the file did not have that now differ from their default go where the IDE writes them,
// before the child controls: an intrinsic control's in alphabetical order among the class's
// properties; another control's extender properties in alphabetical order among its extender lines,
// which come first, and its own properties after its own lines.
void VBControl::AddNewProperties(std::vector<BodyEntry>& body, const Writing& how) const {
    const bool alphabetical = !how.ocx;
    for (const auto& p : properties_.items_) {
        if (p->present_ || p->slotted_ || p->synthetic_ || !p->WillWrite()) continue;
        const std::size_t at = NewPropertyPlace(body, *p, alphabetical);
        BodyEntry e;
        e.property = p.get();
        e.lines = PropertyLines(*p, how);
        body.insert(body.begin() + static_cast<std::ptrdiff_t>(at), std::move(e));
    }
}

std::size_t VBControl::NewPropertyPlace(const std::vector<BodyEntry>& body, const Property& p, bool alphabetical) {
    std::size_t firstChild = body.size();
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i].child) {
            firstChild = i;
            break;
        }
    }
    if (!alphabetical && !(p.def_ && p.def_->extender)) return firstChild;
    auto orderedWith = [&](const BodyEntry& e) {
        return e.property && e.property->def_ && (alphabetical || e.property->def_->extender);
    };
    std::size_t lastKnown = SIZE_MAX;
    for (std::size_t i = 0; i < firstChild; ++i) {
        if (!orderedWith(body[i])) continue;
        if (vb::StrComp(body[i].property->name_, p.name_, vb::CompareMethod::Text) > 0) return i;
        lastKnown = i;
    }
    return lastKnown != SIZE_MAX ? lastKnown + 1 : (alphabetical ? firstChild : 0);
}

}  // namespace vbide
