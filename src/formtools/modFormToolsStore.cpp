/*
 * Passes the form tools' settings between the registry store and their callers, converting numbers
 * to and from text on the way. Nothing is cached, so a saved value is seen by the next read. The
 * option readers supply "0" for a missing value before converting.
 */
#include "formtools/modFormToolsStore.h"

#include <string_view>

#include "platform/registry/Settings.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Strings.h"
#include "settings/OptionNames.h"
#include "settings/Options.h"
#include "settings/SettingsTree.h"
#include "shared/Globals.h"

namespace modFormToolsStore {

namespace {

constexpr std::string_view kApplyStandardAccessKeys = settings::option::kApplyStandardAccessKeys;
constexpr std::string_view kUseCurrentTabOrder = settings::option::kUseCurrentTabOrder;

}  // namespace

AccessKeys LoadStandardAccessKeys() {
    return vb::GetAllSettings(globals::AppName, settings::kStandardAccessKeys);
}

void SaveStandardAccessKeys(const AccessKeys& rows) {
    AccessKeys kept;
    kept.reserve(rows.size());
    for (const auto& [caption, key] : rows) {
        // Trimming serves the test only: (" Save ", "s") is kept with its spaces, while ("Save", "
        // ") is dropped.
        if (!vb::Trim(caption).empty() && !vb::Trim(key).empty()) kept.emplace_back(caption, key);
    }
    settings::ReplaceSection(settings::kStandardAccessKeys, kept);
}

int32_t ApplyStandardAccessKeys() { return vb::CLng(settings::OptionText(kApplyStandardAccessKeys, "0")); }

void SaveApplyStandardAccessKeys(int32_t value) {
    vb::SaveSetting(globals::AppName, settings::kOptions, kApplyStandardAccessKeys, std::to_string(value));
}

int32_t UseCurrentTabOrderValue() { return vb::CLng(settings::OptionText(kUseCurrentTabOrder, "0")); }

// Any nonzero number counts as true here, so a stored 2 gives true while UseCurrentTabOrderValue
// gives 2.
bool UseCurrentTabOrder() { return vb::CBool(settings::OptionText(kUseCurrentTabOrder, "0")); }

void SaveUseCurrentTabOrder(int32_t value) {
    vb::SaveSetting(globals::AppName, settings::kOptions, kUseCurrentTabOrder, std::to_string(value));
}

}  // namespace modFormToolsStore
