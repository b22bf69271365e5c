/*
 * Reads two stored settings afresh on each call: an on/off option and the list of standard access
 * keys.
 */
#include "formtools/StoredToolOptions.h"

#include "platform/registry/Settings.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "settings/SettingsTree.h"
#include "shared/Globals.h"

namespace formtools {

namespace {
constexpr std::string_view kUseCurrentTabOrder = "ertervtreb400teyrtyerty";
}

bool UseCurrentTabOrder() {
    const std::string stored = vb::GetSetting(globals::AppName, "Options", kUseCurrentTabOrder, "0");
    double value = 0;
    // Text that is no number makes CDbl raise, which counts as off; any number other than 0 counts
    // as on.
    if (!vb::Quietly([&] { value = vb::CDbl(stored); })) return false;
    return value != 0;
}

std::vector<StandardAccessKey> StandardAccessKeys() {
    std::vector<StandardAccessKey> keys;
    for (auto& [caption, key] : vb::GetAllSettings(globals::AppName, settings::kStandardAccessKeys))
        keys.push_back({std::move(caption), std::move(key)});
    return keys;
}

}  // namespace formtools
