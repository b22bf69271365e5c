/*
 * Stores a user control's properties as named text, loads them once and hands keystrokes to a
 * focused child window. A bag passed to LoadProperties before the form's loaded state triggers
 * StateChanged is read; otherwise the control initialises itself. Saving fills a fresh bag through
 * the control's write event.
 */
#include "platform/forms/UserControl.h"

#include "platform/forms/Form.h"
#include "platform/forms/Text.h"

namespace forms {

using detail::SameText;

std::string PropertyBag::ReadProperty(std::string_view name, std::string_view defaultValue) const {
    for (const auto& [k, v] : values_)
        if (SameText(k, name)) return v;
    return std::string(defaultValue);
}

void PropertyBag::WriteProperty(std::string_view name, std::string_view value, std::optional<std::string_view> defaultValue) {
    // The old entry goes first, whatever its letter case, because the map's keys are
    // case-sensitive: writing "caption" over "Caption" leaves one entry, and writing the default
    // leaves none.
    for (auto it = values_.begin(); it != values_.end(); ++it)
        if (SameText(it->first, name)) {
            values_.erase(it);
            break;
        }
    if (defaultValue && *defaultValue == value) return;  // a default is not written
    values_[std::string(name)] = std::string(value);
}

bool PropertyBag::Has(std::string_view name) const {
    for (const auto& [k, v] : values_)
        if (SameText(k, name)) return true;
    return false;
}

UserControl::UserControl(Form& form, std::string name, long index) : Control(form, std::move(name), index) {
    CreateWindowFor("ThunderUserControlDC");
}
UserControl::UserControl(Control& container, std::string name, long index) : Control(container, std::move(name), index) {
    CreateWindowFor("ThunderUserControlDC");
}
namespace {
// The keyboard focus window when it is a child (at any depth) of the control's window.
os::HWND FocusedChildOf(os::HWND control) {
    os::HWND focus = os::GetFocusWindow();
    // Climbs from the focus window, so a grandchild is found too; focus on the control's own
    // window gives 0.
    for (os::HWND w = focus; w; w = os::GetParent(w))
        if (os::GetParent(w) == control) return focus;
    return 0;
}
}  // namespace

bool UserControl::DefaultKeyDown(int keyCode, int) {
    os::HWND child = FocusedChildOf(WindowHandle());
    if (!child) return false;
    os::SendMessage(child, os::WM_KEYDOWN, keyCode);
    return true;
}

void UserControl::DefaultKeyPress(char keyAscii) {
    if (os::HWND child = FocusedChildOf(WindowHandle()))
        os::SendMessage(child, os::WM_CHAR, static_cast<unsigned char>(keyAscii));
}

void UserControl::PropertyChanged(std::string_view name) { changed_.emplace_back(name); }
void UserControl::StateChanged() {
    if (Parent().IsLoaded() && !propertiesLoaded_) LoadProperties(nullptr);
}

void UserControl::LoadProperties(PropertyBag* bag) {
    if (propertiesLoaded_) return;
    // Set before the event runs, so a StateChanged raised from inside it cannot start a second
    // load.
    propertiesLoaded_ = true;
    if (bag) UserControl_ReadProperties(*bag);
    else UserControl_InitProperties();
}
PropertyBag UserControl::SaveProperties() {
    PropertyBag bag;
    UserControl_WriteProperties(bag);
    return bag;
}

}  // namespace forms
