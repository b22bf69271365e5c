#include "standards/modStandardsRules.h"

#include <vector>

#include "codereaders/modVBIDEFunctions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/designer/Designer.h"
#include "shared/modGeneral.h"

namespace modStandards {

namespace {

bool IsFontProperty(const vbide::Property& property) { return property.Name() == "Font"; }

// The standard in the property's own type equals the value. A standard that does not convert (or a
// property without a plain value) is no match.
bool EqualInType(const vbide::Property& property, const vbide::PropertyValue& value, const std::string& standard) {
    bool equal = false;
    vb::Quietly([&] {
        const vbide::PropertyType type = property.Type();
        if (type == vbide::PropertyType::String || type == vbide::PropertyType::Raw ||
            type == vbide::PropertyType::Font || type == vbide::PropertyType::Picture)
            return;
        equal = vbide::designer_PropertyValue::Convert(type, vbide::PropertyValue(standard)) ==
                vbide::designer_PropertyValue::Convert(type, value);
    });
    return equal;
}

// Renames the control, and every other member of its control array with it: code that names the array
// goes on naming one array. When the designer refuses one member, the members renamed before it get
// their old name back and the refusal goes on, saying that none was renamed. An array never joins
// another array of the new name (the designer would take the members in): the whole array keeps its
// name.
void RenameWithArray(vbide::VBControl& control, const std::string& name) {
    auto designer = control.Designer();
    if (control.Index() < 0 || !designer) {
        control.SetName(name);
        return;
    }
    const std::string oldName = control.Name();
    std::vector<std::shared_ptr<vbide::VBControl>> members, holders;
    for (const auto& other : designer->VBControls().Items()) {
        if (other->Name() == oldName && other->Index() >= 0) members.push_back(other);
        else if (vb::SameText(other->Name(), name)) holders.push_back(other);
    }
    if (!holders.empty()) {
        std::vector<std::string> held;
        for (const auto& holder : holders) held.push_back(modVBIDEFunctions::ListedControlName(*holder));
        vb::Raise(vbide::kDesignerInvalidValue, {},
                  "the control array " + oldName + " keeps its name: none of its " + std::to_string(members.size()) +
                      " members is renamed, as " + vb::Join(held, ", ") + " already " +
                      (held.size() == 1 ? "has" : "have") + " the name " + name);
    }
    std::size_t renamed = 0;
    try {
        for (; renamed < members.size(); ++renamed) members[renamed]->SetName(name);
    } catch (vb::Error& e) {
        for (std::size_t k = 0; k < renamed; ++k) vb::Quietly([&] { members[k]->SetName(oldName); });
        e.Description = "the control array " + oldName + " keeps its name: none of its " + std::to_string(members.size()) +
                        " members is renamed, as " + members[renamed]->Name() + "(" +
                        std::to_string(members[renamed]->Index()) + ") cannot be named " + name + " (" + e.Description + ")";
        throw;
    }
}

}  // namespace

std::optional<std::string> BrokenRule(const vbide::VBControl& control, const std::string& property,
                                      const std::string& standard) {
    if (property == "Name") {
        const std::string& name = control.Name();
        if (name.compare(0, standard.size(), standard) == 0) return std::nullopt;
        return name;
    }
    auto p = control.Properties().Find(property);
    if (!p) return std::nullopt;
    std::optional<std::string> text;
    vbide::PropertyValue value;
    vb::Quietly([&] {
        value = p->Value();
        text = value.AsText();
    });
    if (text && *text == standard) return std::nullopt;
    if (IsFontProperty(*p)) {
        auto font = p->Object();
        if (!font) return text.value_or(std::string());
        if (vb::SameText(font->Name, standard)) return std::nullopt;
        return font->Name;
    }
    if (!text) return std::nullopt;  // a value without a text (a property group) is not judged
    if (EqualInType(*p, value, standard)) return std::nullopt;
    return text;
}

void ApplyRule(vbide::VBControl& control, const std::string& property, const std::string& standard) {
    if (!BrokenRule(control, property, standard)) return;
    if (property == "Name") {
        RenameWithArray(control, standard + modGeneral::ReturnStringFromUpperCase(control.Name()));
        return;
    }
    auto p = control.Properties().Item(property);
    if (IsFontProperty(*p)) {
        vbide::StdFont font = *p->Object();
        font.Name = standard;
        p->SetObject(font);
        return;
    }
    p->SetValue(vbide::PropertyValue(standard));
}

std::string ListedName(const vbide::VBControl& control) { return modVBIDEFunctions::ListedControlName(control); }

std::shared_ptr<vbide::VBControl> FindListedControl(vbide::VBForm& designer, std::string_view listed) {
    auto controls = designer.VBControls();
    const long position = modVBIDEFunctions::FindListedControlIndex(listed, controls);
    return position == 0 ? nullptr : controls.Item(position);
}

}  // namespace modStandards
