// The properties of a designer's controls that name another control of the designer by its name: the
// image list a list view, tree view, toolbar or tab strip draws from, an up-down's buddy, a bound
// control's data control, and the controls an SSTab keeps on each of its tabs (Tab(0).Control(1)). The
// IDE holds them as the controls themselves and writes the names they have when the form is saved, so
// a control renamed is named anew wherever the form names it.
#include <array>
#include <string>
#include <string_view>

#include "platform/vb/Strings.h"
#include "platform/vbide/designer/VBForm.h"
#include "platform/vbide/code/Text.h"

namespace vbide {

namespace {

// ColHdrIcons: the list view's ColumnHeaderIcons as the form file spells it.
constexpr std::array<std::string_view, 9> kNamingProperties = {
    "ImageList", "Icons", "SmallIcons", "ColumnHeaderIcons", "ColHdrIcons", "DisabledImageList", "HotImageList",
    "BuddyControl", "DataSource"};

// A whole number of digits at `at`: where it ends, npos when there is none.
std::size_t DigitsEnd(std::string_view s, std::size_t at) {
    std::size_t end = at;
    while (end < s.size() && s[end] >= '0' && s[end] <= '9') ++end;
    return end == at ? std::string_view::npos : end;
}

// Tab(n).Control(m): a control an SSTab keeps on its tab n.
bool IsTabControl(std::string_view name) {
    constexpr std::string_view kTab = "Tab(", kControl = ").Control(";
    if (!code_Text::IStartsWith(name, kTab)) return false;
    std::size_t at = DigitsEnd(name, kTab.size());
    if (at == std::string_view::npos || !code_Text::IEquals(name.substr(at, kControl.size()), kControl)) return false;
    at = DigitsEnd(name, at + kControl.size());
    return at != std::string_view::npos && at + 1 == name.size() && name[at] == ')';
}

bool NamesAControl(std::string_view property) {
    for (std::string_view name : kNamingProperties)
        if (code_Text::IEquals(name, property)) return true;
    return IsTabControl(property);
}

}  // namespace

void VBForm::RenameReferences(const std::string& oldName, long index, const std::string& newName) {
    // A member of a control array is named with its index (Option1(2)), the others by the name alone.
    const std::string member = index >= 0 ? "(" + std::to_string(index) + ")" : std::string();
    for (const auto& control : AllControls()) {
        for (const auto& property : control->Properties()) {
            if (property->Type() != PropertyType::String || !property->InFile() || !NamesAControl(property->Name()))
                continue;
            const std::string value = property->Value().AsText();
            if (vb::SameText(value, oldName + member)) property->SetValue(PropertyValue(newName + member));
        }
    }
}

}  // namespace vbide
