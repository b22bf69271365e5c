#include "host/ConnectSettings.h"

#include "platform/registry/Settings.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "settings/SettingsTree.h"
#include "shared/Globals.h"

namespace ConnectSettings {

std::string Option(std::string_view name, std::string_view defaultValue) {
    return vb::GetSetting(globals::AppName, settings::kOptions, name, defaultValue);
}

bool SwitchOn(std::string_view name) { return Option(name) != "False"; }

bool BoolTest(std::string_view name, std::string_view defaultValue) { return vb::CBool(Option(name, defaultValue)); }

bool BoolOr(std::string_view name, std::string_view defaultValue, bool fallback) {
    bool value = fallback;
    if (!vb::Quietly([&] { value = BoolTest(name, defaultValue); })) value = fallback;
    return value;
}

bool NumberIs1(std::string_view name, std::string_view defaultValue) {
    return vb::CDbl(Option(name, defaultValue)) == 1;
}

}  // namespace ConnectSettings
