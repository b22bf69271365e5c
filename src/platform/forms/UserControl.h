// The base of the add-in's own user controls: the container's property bag and events.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/Control.h"

namespace forms {

class PropertyBag {
public:
    std::string ReadProperty(std::string_view name, std::string_view defaultValue = {}) const;
    void WriteProperty(std::string_view name, std::string_view value, std::optional<std::string_view> defaultValue = {});
    bool Has(std::string_view name) const;
    const std::map<std::string, std::string>& Contents() const { return values_; }

private:
    std::map<std::string, std::string> values_;
};

// Keys pressed while a user control has the focus go to the window that holds the keyboard focus
// (os::SetFocusWindow) when it is one of the control's own child windows, as WM_KEYDOWN and WM_CHAR.
class UserControl : public Control {
public:
    UserControl(Form& form, std::string name, long index = -1);
    UserControl(Control& container, std::string name, long index = -1);
    bool DefaultKeyDown(int keyCode, int shift) override;
    void DefaultKeyPress(char keyAscii) override;
    // Container events of a user control.
    virtual void UserControl_InitProperties() {}
    virtual void UserControl_ReadProperties(PropertyBag& bag) {}
    virtual void UserControl_WriteProperties(PropertyBag& bag) {}
    virtual void UserControl_Resize() {}
    virtual void UserControl_GotFocus() {}
    // PropertyChanged(name): tells the container a persisted property changed.
    void PropertyChanged(std::string_view name);
    const std::vector<std::string>& ChangedProperties() const { return changed_; }
    // Runs InitProperties (no bag) or ReadProperties (a bag), as a container loading it does. When the
    // form loads a user control that was given neither, it runs InitProperties; each runs once.
    void LoadProperties(PropertyBag* bag);
    PropertyBag SaveProperties();

protected:
    void StateChanged() override;

private:
    std::vector<std::string> changed_;
    bool propertiesLoaded_ = false;
};

}  // namespace forms
