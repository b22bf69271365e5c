/*
 * Turns the lines of a designer block into a tree of controls and properties, or walks them for
 * errors only. Block, Group and GroupBody recurse over one shared position `at`, and a line goes
 * through Next before it is read, which feeds the single nesting stack; taking a line twice or
 * skipping one would upset that stack. Block first collects a control's lines and children, then
 * ClassOf chooses the class from them, and Assemble merges both into the Properties collection.
 * With `check` set, CheckBlock and CheckGroupBody do the walk instead and build nothing.
 */
#include "platform/vbide/designer/DesignerParser.h"

#include <algorithm>
#include <cstdint>

#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/designer/Companion.h"
#include "platform/vbide/designer/Grammar.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/code/Text.h"
#include "platform/vbide/project/Keys.h"

namespace vbide {

using namespace designer_Text;

namespace {

// The value of the property `name` on line `line` (from 1) as Parse reads it; one it refuses (a whole
// number beyond 32 bits with a display name) refuses the file, naming the line and the property.
designer_PropertyValue::Parsed ParseValue(std::size_t line, std::string_view name, std::string_view text) {
    try {
        return designer_PropertyValue::Parse(text);
    } catch (const vb::Error& e) {
        // Error 6 is VB's Overflow and gets its own wording; another error is reported as a
        // refusal with its description.
        BadFile(line, "the value of " + std::string(Trim(name)) +
                          (e.Number == 6 ? " is out of range (" + e.Description + ")" : " is refused (" + e.Description + ")"));
    }
}

}  // namespace

// The property starts out unchanged and as if written in the file, with no control set. The
// original is copied from the member because the parameter has been moved from by then.
std::shared_ptr<Property> DesignerParser::Detached(std::string name, PropertyType type, PropertyValue value) {
    auto p = std::make_shared<Property>();
    p->name_ = std::move(name);
    p->type_ = type;
    p->value_ = std::move(value);
    p->original_ = p->value_;
    p->present_ = true;
    p->set_ = true;
    return p;
}

// Bold comes from a call on the font, while the other members are its fields. Group fills those
// fields and has no case for a Bold line, so such a line sets nothing here.
std::shared_ptr<vbide::Properties> DesignerParser::FontMembers(const StdFont& font) {
    auto members = std::make_shared<vbide::Properties>();
    members->items_ = {Detached("Name", PropertyType::String, font.Name),
                       Detached("Size", PropertyType::Single, font.Size),
                       Detached("Charset", PropertyType::Integer, font.Charset),
                       Detached("Weight", PropertyType::Integer, font.Weight),
                       Detached("Underline", PropertyType::Boolean, font.Underline),
                       Detached("Italic", PropertyType::Boolean, font.Italic),
                       Detached("Strikethrough", PropertyType::Boolean, font.Strikethrough),
                       Detached("Bold", PropertyType::Boolean, font.Bold())};
    return members;
}

// The lines are held by reference, so they must outlive the parser. The form is dereferenced only
// in ClassOf for a control below the root, which a check never reaches.
DesignerParser::DesignerParser(const Lines& lines, std::shared_ptr<VBForm> form, bool check)
    : lines_(lines), form_(std::move(form)), check_(check) {
}

// Block expects its first line to be taken already, hence the Next. The kind is not tested: a line
// that opens nothing has an empty `first`, which CheckBegin refuses.
std::shared_ptr<VBControl> DesignerParser::Root(std::size_t& at) {
    Next(at);
    return Block(at, nullptr);
}

// The nesting stack knows nothing of `container`: depth counts only the lines this parser has
// taken. The container serves for the new control's level and for marking it as not a root.
std::shared_ptr<VBControl> DesignerParser::Child(std::size_t& at, const std::shared_ptr<VBControl>& container) {
    Next(at);
    return Block(at, container);
}

// Each line ends up in beginRaw_, endRaw_ or one entry of slots_ (a property, a child or plain
// text), in file order. A new kind of line needs a slot too, or its text is lost.
std::shared_ptr<VBControl> DesignerParser::Block(std::size_t& at, const std::shared_ptr<VBControl>& container) {
    if (check_) {
        CheckBlock(at);
        return nullptr;
    }
    auto control = std::make_shared<VBControl>();
    control->form_ = form_;
    control->container_ = container;
    const std::string_view beginLine = lines_.text[at];
    control->beginRaw_ = std::string(beginLine);
    // the level the block's lines stand at: its nesting (the file's own indentation may be tabs)
    control->rawLevel_ = container ? container->rawLevel_ + 1 : 0;
    const designer_Grammar::Line begin = designer_Grammar::Classify(beginLine);
    CheckBegin(begin, at);
    control->progId_ = std::string(begin.first);
    // "MSComctlLib.ListView" gives the class "ListView"; a ProgId without a dot is its own class
    // name.
    const std::size_t dot = control->progId_.rfind('.');
    control->class_ = dot == std::string::npos ? control->progId_ : control->progId_.substr(dot + 1);
    control->name_ = std::string(begin.second);
    control->originalName_ = control->name_;
    control->root_ = container == nullptr;
    ++at;

    std::vector<std::shared_ptr<Property>> fileProperties;
    while (true) {
        // Next refuses the file at the end of the text, so indexing the line below stays in range.
        const Kind kind = Next(at);
        const std::string_view line = lines_.text[at];
        const std::string_view body = TrimLeft(line);
        if (kind == Kind::End) {
            control->endRaw_ = std::string(line);
            ++at;
            break;
        }
        if (kind == Kind::Begin) {
            // The nested call has already moved `at` past the child's End, so there is no step
            // forward here; Group does the same.
            auto child = Block(at, control);
            control->children_.push_back(child);
            control->slots_.push_back({nullptr, child, {}});
            continue;
        }
        if (kind == Kind::BeginProperty) {
            auto property = Group(at, control->rawLevel_);
            property->control_ = control;
            fileProperties.push_back(property);
            control->slots_.push_back({property, nullptr, {}});
            continue;
        }
        // Only the first '=' separates: Caption = "a=b" gives the name Caption and the value
        // "a=b". A line without '=' or without a name is kept as text in its slot.
        const std::size_t eq = body.find('=');
        if (eq == std::string_view::npos || Trim(body.substr(0, eq)).empty()) {
            control->slots_.push_back({nullptr, nullptr, std::string(line)});
            ++at;
            continue;
        }
        auto property = std::make_shared<Property>();
        property->control_ = control;
        property->name_ = std::string(Trim(body.substr(0, eq)));
        property->raw_ = {std::string(line)};
        property->rawLevel_ = control->rawLevel_;
        property->present_ = true;
        property->set_ = true;
        const auto parsed = ParseValue(at + 1, property->name_, TrimLeft(body.substr(eq + 1)));
        property->type_ = parsed.type;
        property->value_ = parsed.value;
        property->reference_ = parsed.reference;
        fileProperties.push_back(property);
        control->slots_.push_back({property, nullptr, {}});
        ++at;
    }
    // This must wait for the End line, since the class may depend on which properties were written
    // and on whether there are children.
    control->class_info_ = ClassOf(*control, fileProperties);
    Assemble(*control, fileProperties);
    return control;
}

std::shared_ptr<const ControlClass> DesignerParser::ClassOf(const VBControl& control,
                                            const std::vector<std::shared_ptr<Property>>& lines) {
    if (control.root_) {
        const ControlClass* c = FindControlClass(control.progId_);
        // The aliasing constructor with an empty owner gives a pointer that never deletes the
        // table's entry. An unknown root class gives null, and Assemble then works from the file's
        // lines alone.
        return c ? std::shared_ptr<const ControlClass>(std::shared_ptr<const ControlClass>(), c) : nullptr;
    }
    auto has = [&](std::string_view name) {
        return std::any_of(lines.begin(), lines.end(), [&](const auto& p) { return vb::SameText(p->name_, name); });
    };
    ControlShape shape;
    // TabIndex decides for TabStop as well: a missing TabStop line may just mean the default,
    // whereas TabIndex is a line that is always written.
    shape.tabIndex = shape.tabStop = has("TabIndex");
    // A block with only Left and Top is taken as invisible at run time; a Width alone is enough to
    // make it visible, without a place in the tab order.
    shape.visible = shape.tabIndex || has("Width") || has("Height");
    shape.container = !control.children_.empty();
    return form_->ClassFor(control.progId_, &shape);
}

void DesignerParser::Assemble(VBControl& control, std::vector<std::shared_ptr<Property>>& fileProperties) {
    auto& items = control.properties_.items_;
    control.nameProperty_ = std::make_shared<Property>();
    control.nameProperty_->control_ = control.weak_from_this();
    control.nameProperty_->name_ = "Name";
    control.nameProperty_->type_ = PropertyType::String;
    control.nameProperty_->synthetic_ = true;
    items.push_back(control.nameProperty_);
    // Each file line is used once. Of two Caption lines the first takes the class's place in the
    // order, and the second is appended after the class's properties.
    std::vector<bool> used(fileProperties.size(), false);
    if (control.class_info_) {
        for (const PropertyDef& def : control.class_info_->properties) {
            if (def.object) {
                auto object = control.MakeProperty(def.name, &def);
                object->synthetic_ = object->object_ = true;
                items.push_back(std::move(object));
                continue;
            }
            std::shared_ptr<Property> property;
            for (std::size_t i = 0; i < fileProperties.size(); ++i) {
                if (!used[i] && vb::SameText(fileProperties[i]->name_, def.name)) {
                    property = fileProperties[i];
                    used[i] = true;
                    break;
                }
            }
            if (property) {
                Type(*property, def);
                // def_ points into the properties of this class, so the property has to carry the
                // class along with it.
                property->defOwner_ = control.class_info_;
            } else {
                property = control.MakeProperty(def.name, &def);
            }
            items.push_back(property);
        }
    }
    for (std::size_t i = 0; i < fileProperties.size(); ++i) {
        if (used[i]) continue;
        // A second line of a property the class knows reads as that property does: a text it names in
        // the companion is read back from there, as the first line's is.
        const PropertyDef* def = control.class_info_ ? control.class_info_->Find(fileProperties[i]->name_) : nullptr;
        if (def && !def->object) {
            Type(*fileProperties[i], *def);
            fileProperties[i]->defOwner_ = control.class_info_;
        }
        items.push_back(fileProperties[i]);
    }
    // Every control has an Index (-1 outside a control array), whatever its class.
    if (!control.root_ && !control.properties_.Find("Index")) {
        // Static because its address is handed to the new property's maker and must stay valid
        // after this function returns.
        static const PropertyDef index{"Index", PropertyType::Integer, PropertyValue(-1L), {}, false};
        items.push_back(control.MakeProperty("Index", &index));
    }
    for (auto& p : items) {
        // Taken after Type has run, because that may have converted the value; an earlier copy
        // would hold the unconverted one.
        if (!p->synthetic_) p->original_ = p->value_;
    }
}

void DesignerParser::Type(Property& property, const PropertyDef& def) {
    property.def_ = &def;
    // Fonts are left as parsed, whether the class or the file says Font, because their content is
    // not in value_.
    if (def.type == PropertyType::Font || property.type_ == PropertyType::Font) return;
    if (def.type == PropertyType::String && property.type_ != PropertyType::String) {
        property.type_ = PropertyType::String;  // a $"File.frx":offset reference keeps its text
        return;
    }
    try {
        // If Convert throws, neither assignment has happened, so type and value still match as
        // parsed. Setting the type first would break that.
        property.value_ = designer_PropertyValue::Convert(def.type, property.value_);
        property.type_ = def.type;
    } catch (const vb::Error&) {
    }
}

// Has to stay in step with Block: a line refused by only one of them would make a check disagree
// with the real parse. Parsed values are dropped, since only the refusal matters.
void DesignerParser::CheckBlock(std::size_t& at, bool root) {
    const designer_Grammar::Line begin = designer_Grammar::Classify(lines_.text[at]);
    CheckBegin(begin, at);
    if (names_ && !root) names_->emplace_back(begin.second);
    ++at;
    while (true) {
        const Kind kind = Next(at);
        const std::string_view body = TrimLeft(lines_.text[at]);
        if (kind == Kind::End) {
            ++at;
            return;
        }
        if (kind == Kind::Begin) {
            CheckBlock(at, false);
            continue;
        }
        if (kind == Kind::BeginProperty) {
            CheckGroupBody(at);
            continue;
        }
        const std::size_t eq = body.find('=');
        if (eq != std::string_view::npos && !Trim(body.substr(0, eq)).empty())
            ParseValue(at + 1, body.substr(0, eq), TrimLeft(body.substr(eq + 1)));
        ++at;
    }
}

void DesignerParser::CheckGroupBody(std::size_t& at) {
    ++at;
    while (true) {
        const Kind kind = Next(at);
        const std::string_view body = Trim(lines_.text[at]);
        if (kind == Kind::EndProperty) {
            ++at;
            return;
        }
        if (kind == Kind::BeginProperty) {
            CheckGroupBody(at);
            continue;
        }
        // Stepping first makes `at` the line's number counted from 1, as ParseValue wants it;
        // Block and CheckBlock pass at + 1 instead.
        ++at;
        const std::size_t eq = body.find('=');
        if (eq != std::string_view::npos) ParseValue(at, body.substr(0, eq), TrimLeft(body.substr(eq + 1)));
    }
}

// The name is all that follows the class, so "Begin VB.Form My Form" is refused for the blank in
// "My Form".
void DesignerParser::CheckBegin(const designer_Grammar::Line& begin, std::size_t at) {
    if (begin.first.empty() || begin.second.empty()) BadFile(at + 1, "a Begin line without a name");
    if (!designer_Grammar::IsControlName(begin.second))
        BadFile(at + 1, "the control name '" + std::string(begin.second) + "' is not a name (a letter, then letters, digits and underscores)");
}

// Call it once per line, as Take changes the stack. When a text of 40 lines runs out, `at` is 40,
// which is already the last line's number counted from 1.
Kind DesignerParser::Next(std::size_t at) {
    if (at >= lines_.text.size()) BadFile(at, nesting_.Unclosed());
    const designer_Grammar::Line line = designer_Grammar::Classify(lines_.text[at]);
    if (!nesting_.Take(line)) BadFile(at + 1, nesting_.Problem());
    return line.kind;
}

std::shared_ptr<Property> DesignerParser::Group(std::size_t& at, int controlLevel) {
    auto property = std::make_shared<Property>();
    property->present_ = true;
    property->set_ = true;
    property->rawLevel_ = controlLevel;
    const designer_Grammar::Line header = designer_Grammar::Classify(lines_.text[at]);
    property->name_ = std::string(header.first);
    if (!header.second.empty()) property->groupGuid_ = " " + std::string(header.second);
    auto members = std::make_shared<vbide::Properties>();
    GroupBody(at, property->raw_, *members);
    property->group_ = members;
    if (vb::SameText(property->name_, "Font")) {
        StdFont font;
        for (const auto& m : members->items_) {
            const PropertyValue& v = m->value_;
            // Caught per member: a value that does not convert leaves that field at its StdFont
            // default, and the remaining members are still read.
            try {
                if (vb::SameText(m->name_, "Name")) font.Name = v.AsText();
                else if (vb::SameText(m->name_, "Size")) font.Size = v.AsDouble();
                else if (vb::SameText(m->name_, "Charset")) font.Charset = v.AsLong();
                else if (vb::SameText(m->name_, "Weight")) font.Weight = v.AsLong();
                else if (vb::SameText(m->name_, "Underline")) font.Underline = v.AsBoolean();
                else if (vb::SameText(m->name_, "Italic")) font.Italic = v.AsBoolean();
                else if (vb::SameText(m->name_, "Strikethrough")) font.Strikethrough = v.AsBoolean();
            } catch (const vb::Error&) {
            }
        }
        property->type_ = PropertyType::Font;
        property->font_ = std::make_shared<StdFont>(font);
        property->originalFont_ = font;
        // From here the StdFont alone holds the font; FontMembers can make a member list from it
        // again.
        property->group_.reset();
    } else {
        property->type_ = PropertyType::Raw;
    }
    return property;
}

// Nested groups add their lines to the same `raw`, so the outermost group holds its whole text in
// file order, while their members go into a collection of their own.
void DesignerParser::GroupBody(std::size_t& at, std::vector<std::string>& raw, vbide::Properties& members) {
    raw.emplace_back(lines_.text[at]);
    ++at;
    while (true) {
        const Kind kind = Next(at);
        const std::string_view line = lines_.text[at];
        const std::string_view body = Trim(line);
        if (kind == Kind::EndProperty) {
            raw.emplace_back(line);
            ++at;
            return;
        }
        if (kind == Kind::BeginProperty) {
            std::string name(designer_Grammar::Classify(line).first);
            auto nested = std::make_shared<vbide::Properties>();
            GroupBody(at, raw, *nested);
            members.items_.push_back(Detached(name, PropertyType::Raw, PropertyValue(nested)));
            continue;
        }
        raw.emplace_back(line);
        ++at;
        const std::size_t eq = body.find('=');
        // Such a line, a blank one for instance, survives in `raw` but makes no member.
        if (eq == std::string_view::npos) continue;
        const auto parsed = ParseValue(at, body.substr(0, eq), TrimLeft(body.substr(eq + 1)));
        members.items_.push_back(
            Detached(std::string(Trim(body.substr(0, eq))), parsed.type, parsed.value));
    }
}

}  // namespace vbide
