// The properties of a designer's controls that name another control of the designer by its name: the
// image list a list view, tree view, toolbar or tab strip draws from, an up-down's buddy, a bound
// control's data control, and the controls an SSTab keeps on each of its tabs (Tab(0).Control(1)). The
// IDE holds them as the controls themselves and writes the names they have when the form is saved, so
// a control renamed is named anew wherever the form names it, and a control removed is named nowhere.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "platform/vb/Error.h"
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

namespace {

// The whole number of the digits of `s`, -1 when it is beyond what a tab or a place can be.
long Number(std::string_view s) {
    long n = 0;
    for (char c : s) {
        n = n * 10 + (c - '0');
        if (n > 32767) return -1;
    }
    return n;
}

// Tab(n).Control(m): the tab n and the place m; false for another name.
bool TabPlace(std::string_view name, long& tab, long& place) {
    if (!IsTabControl(name)) return false;
    const std::size_t open = name.find('('), close = name.find(')');
    tab = Number(name.substr(open + 1, close - open - 1));
    const std::size_t second = name.find('(', close);
    place = Number(name.substr(second + 1, name.size() - second - 2));
    return tab >= 0 && place >= 0;
}

std::string TabKey(long tab, long place, std::string_view tail = {}) {
    return "Tab(" + std::to_string(tab) + ").Control(" + std::to_string(place) + ")" + std::string(tail);
}

}  // namespace

void VBForm::DropProperty(Property& property) {
    Remember(property);
    property.value_ = property.DefaultValue();
    property.set_ = false;
    Touch();
}

void VBForm::CopyTabEntry(VBControl& control, const std::string& key, const std::string& after,
                          const std::shared_ptr<Property>& source) {
    std::shared_ptr<Property> target = control.properties_.Find(key);
    if (!source) {
        if (target && target->WillWrite()) DropProperty(*target);
        return;
    }
    if (!target) {
        // the list's line that the file did not have: it goes right below the entry it belongs to
        target = control.MakeProperty(key, nullptr);
        target->type_ = source->type_;
        target->slotted_ = true;
        const auto owner = control.properties_.Find(after);
        auto at = std::find_if(control.slots_.begin(), control.slots_.end(),
                               [&](const VBControl::Slot& slot) { return owner && slot.property == owner; });
        control.slots_.insert(at == control.slots_.end() ? at : at + 1, VBControl::Slot{target, nullptr, {}});
        control.properties_.items_.push_back(target);
    }
    Remember(*target);
    target->type_ = source->type_;
    target->value_ = source->Value();
    target->set_ = true;
    Touch();
}

void VBForm::ForgetReferences(const std::string& name, long index) {
    const std::string named = index >= 0 ? name + "(" + std::to_string(index) + ")" : name;
    for (const auto& control : AllControls()) {
        std::vector<std::pair<long, long>> places;  // the SSTab's tabs and places that held it
        for (const auto& property : control->Properties()) {
            if (property->Type() != PropertyType::String || !property->InFile() || !property->WillWrite() ||
                !NamesAControl(property->Name()) || !vb::SameText(property->Value().AsText(), named))
                continue;
            long tab = 0, place = 0;
            if (TabPlace(property->Name(), tab, place)) places.emplace_back(tab, place);
            else DropProperty(*property);  // the image list, buddy or data source is no more: none
        }
        // A tab's list closes up over the place: each later entry (its name and its Enabled line) moves
        // one place up, and the count goes down by one.
        for (const auto& [tab, place] : places) {
            const std::string countKey = "Tab(" + std::to_string(tab) + ").ControlCount";
            const auto count = control->properties_.Find(countKey);
            long n = 0;
            vb::Quietly([&] { n = count ? count->Value().AsLong() : 0; });
            if (n <= place) continue;
            for (long m = place; m + 1 < n; ++m) {
                CopyTabEntry(*control, TabKey(tab, m), TabKey(tab, m), control->properties_.Find(TabKey(tab, m + 1)));
                CopyTabEntry(*control, TabKey(tab, m, ".Enabled"), TabKey(tab, m),
                             control->properties_.Find(TabKey(tab, m + 1, ".Enabled")));
            }
            CopyTabEntry(*control, TabKey(tab, n - 1), {}, nullptr);
            CopyTabEntry(*control, TabKey(tab, n - 1, ".Enabled"), {}, nullptr);
            count->SetValue(PropertyValue(n - 1));
        }
    }
}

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
