// How the connection reads its options (section "Options" of the settings store): the switch test (off
// only for the exact text "False"), the Boolean test (raises 13 for text that is not a Boolean) and the
// number tests.
#pragma once

#include <string>
#include <string_view>

namespace ConnectSettings {

// Off only when the stored text is exactly "False"; missing counts as on.
bool SwitchOn(std::string_view name);
// The text as a Boolean ("True"/"False" in any case, or a number); raises 13 for other text.
bool BoolTest(std::string_view name, std::string_view defaultValue = {});
// The same, answering `fallback` instead of raising.
bool BoolOr(std::string_view name, std::string_view defaultValue, bool fallback);
// The text as a number equals 1; raises 13 for text that is not a number.
bool NumberIs1(std::string_view name, std::string_view defaultValue = {});

}  // namespace ConnectSettings
