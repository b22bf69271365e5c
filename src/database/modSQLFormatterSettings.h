// The SQL formatter's settings, all text values of section "Options": the window's defaults, which the
// options dialog edits and the window reads when it is set up, and the engine options that the window
// reads at every Format.
#pragma once

#include <string_view>

#include "settings/OptionNames.h"

namespace modSQLFormatter::settings {

inline constexpr std::string_view kLineLength = ::settings::option::kSqlLineLength;
inline constexpr std::string_view kVariableName = ::settings::option::kSqlVariableName;
inline constexpr std::string_view kDeclareVariable = ::settings::option::kSqlDeclareVariable;
inline constexpr std::string_view kDoubleQuotes = ::settings::option::kSqlDoubleQuotes;
inline constexpr std::string_view kLineContinuation = ::settings::option::kSqlLineContinuation;
inline constexpr std::string_view kLeftAlign = ::settings::option::kSqlLeftAlign;
inline constexpr std::string_view kReservedWordCase = ::settings::option::kSqlReservedWordCase;
inline constexpr std::string_view kTableNameCase = ::settings::option::kSqlTableNameCase;
inline constexpr std::string_view kCapitalPosition = ::settings::option::kSqlCapitalPosition;

}  // namespace modSQLFormatter::settings
