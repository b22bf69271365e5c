#include "platform/vbide/designer/Property.h"

#include <algorithm>

#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/designer/Errors.h"
#include "platform/vbide/designer/Text.h"
#include "platform/vbide/designer/DesignerParser.h"
#include "platform/vbide/designer/VBControl.h"
#include "platform/vbide/designer/VBForm.h"

namespace vbide {

using namespace designer_Text;

PropertyValue Property::DefaultValue() const {
    if (type_ == PropertyType::Font) {
        auto control = control_.lock();
        return PropertyValue(DesignerParser::FontMembers(control ? control->AmbientFont() : StdFont{}));
    }
    return def_ ? def_->defaultValue : PropertyValue();
}

bool Property::InFile() const { return present_; }

PropertyValue Property::Value() const {
    auto control = control_.lock();
    // tab indexes that a change group's moves left to write are written before any value is read
    if (auto form = control ? control->form_.lock() : nullptr) form->WritePendingTabIndexes();
    if (object_) {
        // The container, or the designer for the Parent: its properties stand for the object.
        auto form = control ? control->form_.lock() : nullptr;
        std::shared_ptr<VBControl> object;
        if (control) object = vb::SameText(name_, "Parent") ? (form ? form->root_ : nullptr) : control->container_.lock();
        if (!object) return PropertyValue();
        return PropertyValue(std::shared_ptr<vbide::Properties>(object, &object->properties_));
    }
    if (synthetic_) return PropertyValue(control ? control->name_ : std::string());
    if (type_ == PropertyType::Font) return PropertyValue(DesignerParser::FontMembers(control ? control->CurrentFont() : StdFont{}));
    if (group_) return PropertyValue(group_);
    if (!set_) return DefaultValue();
    if (type_ == PropertyType::String && reference_ && value_ == original_ && control) {
        // "File.frx":offset: the text kept in the companion. One that cannot be read is no text of the
        // property's: read as its reference, it would be written back as its caption.
        if (auto form = control->form_.lock()) {
            const std::string reference = value_.AsText();
            if (auto text = form->ReferencedText(*this, reference)) return PropertyValue(*text);
            if (form->IsTextReference(*this, reference))
                vb::Raise(kDesignerFileInvalid, {},
                          "The " + name_ + " of " + control->name_ + " is kept in " + reference +
                              ", which cannot be read");
        }
    }
    return value_;
}

void Property::SetValue(const PropertyValue& value) {
    auto control = control_.lock();
    auto form = control ? control->form_.lock() : nullptr;
    if (form) form->CheckWritable();
    if (object_) vb::Raise(kTypeMismatch);  // an object is set as an object, never from a value
    if (form && !synthetic_) form->Remember(*this);
    if (synthetic_) {
        if (!control) vb::Raise(kDesignerInvalidValue);
        control->SetName(value.AsText());
        return;
    }
    if (type_ == PropertyType::Font || group_) vb::Raise(kDesignerInvalidValue);
    const PropertyType target = type_ == PropertyType::Raw && value.IsBoolean() ? PropertyType::Boolean : type_;
    PropertyValue converted = designer_PropertyValue::Convert(target, value);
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
        if (companionText && reference_) {
            // the text the companion holds already: the line stays as it is
            if (auto held = form->ReferencedText(*this, original_.IsString() ? original_.AsText() : std::string());
                held && *held == text)
                converted = original_;
        }
        if (text.find_first_of("\r\n") != std::string::npos && (!companionText || form->CompanionName().empty()))
            vb::Raise(kDesignerInvalidValue);
    }
    if (!control) {
        value_ = converted;
        set_ = true;
        return;
    }
    if (vb::SameText(name_, "Index")) {
        const long index = converted.AsLong();
        if (index < -1 || index > 32767) vb::Raise(kDesignerInvalidValue);
        const long oldIndex = control->Index();
        if (index == oldIndex) return;
        if (form) {
            // A member keeps its array's name: it cannot leave the array (-1) while another member is
            // there, nor take a place another member holds.
            for (const auto& other : form->AllControls()) {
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
            form->Touch();
            form->RaiseRenamed(control, control->name_, oldIndex);
        }
        return;
    }
    if (vb::SameText(name_, "TabIndex") && form && control->class_info_ && control->class_info_->hasTabIndex) {
        form->PlaceInTabOrder(control, converted.AsLong());
        form->Touch();
        return;
    }
    const PropertyType oldType = type_;
    PropertyValue oldValue = value_;
    const bool oldSet = set_;
    const bool companionBefore = companionText && form->CompanionTextOf(*this);
    type_ = target;
    value_ = converted;
    set_ = true;
    if (companionText) {
        // a text that goes into the companion or leaves it: the companion must be able to take the change
        try {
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

void Property::SetObject(const StdFont& font) {
    if (type_ != PropertyType::Font) vb::Raise(kDesignerInvalidValue);
    auto control = control_.lock();
    auto form = control ? control->form_.lock() : nullptr;
    if (form) form->CheckWritable();
    if (form) form->Remember(*this);
    if (font_) *font_ = font;
    else font_ = std::make_shared<StdFont>(font);
    fontAssigned_ = true;
    if (form) form->Touch();
}

bool Property::Changed() const {
    if (auto control = control_.lock()) {
        if (auto form = control->form_.lock()) form->WritePendingTabIndexes();
    }
    if (synthetic_) return false;
    if (type_ == PropertyType::Font) {
        if (!present_) return font_ != nullptr;
        return !font_ || !originalFont_ || !(*font_ == *originalFont_);
    }
    if (!present_) return set_;
    return !(value_ == original_);
}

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
            const bool given = fontAssigned_ || !originalFont_ || !(*font_ == *originalFont_);
            if (given && def_ && def_->alwaysWritten) return true;
        }
        return !(*font_ == (control ? control->AmbientFont() : StdFont{}));
    }
    if (!set_) return false;
    if (!def_) return true;
    if (def_->alwaysWritten) return true;
    return !(value_ == def_->defaultValue);
}

// --- Properties ---------------------------------------------------------------------------------------------

std::shared_ptr<Property> Properties::Item(long index) const {
    if (index < 1 || index > Count()) vb::Raise(kOutOfRange);
    return items_[static_cast<std::size_t>(index - 1)];
}

std::shared_ptr<Property> Properties::Find(std::string_view name) const {
    for (; positioned_ < items_.size(); ++positioned_)
        positions_.try_emplace(vb::LCase(items_[positioned_]->Name()), positioned_);
    const auto at = positions_.find(vb::LCase(name));
    return at == positions_.end() ? nullptr : items_[at->second];
}

std::shared_ptr<Property> Properties::Item(std::string_view name) const {
    auto p = Find(name);
    if (!p) vb::Raise(kOutOfRange, "", "Property '" + std::string(name) + "' not found");
    return p;
}

}  // namespace vbide
