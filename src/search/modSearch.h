// The project search's settings, its window's place in the host's tool table, and the window itself
// while it is loaded.
#pragma once

#include <string>
#include <string_view>

#include "settings/OptionNames.h"
#include "shared/WindowPositions.h"

class frmSearch;

namespace modSearch {

// The position id of the Search window.
inline constexpr std::string_view kPositionId = modGeneral::PositionOf("Search").id;

// The search options (section "Options"); stored data depends on these names.
inline constexpr std::string_view kDefaultScope = settings::option::kSearchScope;
inline constexpr std::string_view kPatternSearch = settings::option::kSearchPatterns;
inline constexpr std::string_view kWholeWord = settings::option::kSearchWholeWord;
inline constexpr std::string_view kMatchCase = settings::option::kSearchMatchCase;
inline constexpr std::string_view kIgnoreComments = settings::option::kSearchIgnoreComments;
inline constexpr std::string_view kLinesAbove = settings::option::kSearchLinesAbove;
inline constexpr std::string_view kLinesBelow = settings::option::kSearchLinesBelow;
inline constexpr std::string_view kLeftTrim = settings::option::kSearchLeftTrim;
inline constexpr std::string_view kLimitResults = settings::option::kSearchLimitResults;
inline constexpr std::string_view kMaxResults = settings::option::kSearchMaxResults;
inline constexpr std::string_view kRegExp = settings::option::kSearchRegExp;

// Stores an option (section "Options").
void SaveOption(std::string_view name, const std::string& value);

// The Search window while it is loaded (nullptr otherwise).
frmSearch* Window();

// Registers the Search window's entry (the rest of the launcher's steps) and closer.
void RegisterSearch();

}  // namespace modSearch
