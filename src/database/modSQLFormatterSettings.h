// The SQL formatter's settings, all text values of section "Options": the window's defaults, which the
// options dialog edits and the window reads when it is set up, and the engine options that the window
// reads at every Format.
#pragma once

#include <string_view>

#include "settings/OptionNames.h"

namespace modSQLFormatter::settings {

inline constexpr std::string_view kLineLength = "SFLL122";           // decimal digits, 20 to 999
inline constexpr std::string_view kVariableName = "SFVN123";
inline constexpr std::string_view kDeclareVariable = "SFUV124";      // "1" checked, "0" unchecked
inline constexpr std::string_view kDoubleQuotes = "SFCQ125";         // "1" / "0"
inline constexpr std::string_view kLineContinuation = "SFUC126";     // "1" / "0"
inline constexpr std::string_view kLeftAlign = ::settings::option::kSqlLeftAlign;  // "1" on
inline constexpr std::string_view kReservedWordCase = "rdfh311dfhds";       // 0 None ... 3 Initial Caps.
inline constexpr std::string_view kTableNameCase = "adf315he";              // the same codes
inline constexpr std::string_view kCapitalPosition = ::settings::option::kSqlCapitalPosition;    // "1" to "5"

}  // namespace modSQLFormatter::settings
