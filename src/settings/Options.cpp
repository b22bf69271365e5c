/*
 * Each reader gets its text from OptionText, under the application name and section kOptions; the
 * flag and number readers only convert it, so a fallback passes through the same conversion.
 */
#include "settings/Options.h"

#include "platform/registry/Settings.h"
#include "platform/vb/Conversions.h"
#include "settings/SettingsTree.h"
#include "shared/Globals.h"

namespace settings {

std::string OptionText(std::string_view name, std::string_view fallback) {
    return vb::GetSetting(globals::AppName, kOptions, name, fallback);
}

bool OptionFlag(std::string_view name, std::string_view fallback) { return vb::CBool(OptionText(name, fallback)); }

long OptionNumber(std::string_view name, std::string_view fallback) { return vb::CLng(OptionText(name, fallback)); }

}  // namespace settings
