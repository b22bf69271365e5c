/*
 * Turns stored option text into yes/no answers; only BoolOr absorbs a conversion error.
 */
#include "host/ConnectSettings.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "settings/Options.h"
#include "settings/SettingsTree.h"

namespace ConnectSettings {

// Case matters here: "false" and "0" both count as on.
bool SwitchOn(std::string_view name) { return settings::OptionText(name) != "False"; }

bool BoolTest(std::string_view name, std::string_view defaultValue) { return vb::CBool(settings::OptionText(name, defaultValue)); }

bool BoolOr(std::string_view name, std::string_view defaultValue, bool fallback) {
    bool value = fallback;
    // For text like "maybe", BoolTest raises, Quietly returns false and the fallback is the
    // answer.
    if (!vb::Quietly([&] { value = BoolTest(name, defaultValue); })) value = fallback;
    return value;
}

// Text "2" gives false here, while BoolTest takes it as true.
bool NumberIs1(std::string_view name, std::string_view defaultValue) {
    return vb::CDbl(settings::OptionText(name, defaultValue)) == 1;
}

}  // namespace ConnectSettings
