// The readers of section "Options", where the add-in keeps its options. Every tool reads an option
// through these, giving at the call what a value that is not stored reads as.
#pragma once

#include <string>
#include <string_view>

namespace settings {

// The stored text of the value, `fallback` when it is not stored.
std::string OptionText(std::string_view name, std::string_view fallback = {});
// The text as the language's Boolean conversion reads it ("True"/"False" in any case, or a number);
// raises 13 for other text (so also for "" when nothing is stored and no fallback given).
bool OptionFlag(std::string_view name, std::string_view fallback = {});
// The text as a whole number (CLng); raises 13 for text that is not a number.
long OptionNumber(std::string_view name, std::string_view fallback = {});

}  // namespace settings
