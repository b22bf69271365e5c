// The project search's settings, its window's place in the host's tool table, and the window itself
// while it is loaded.
#pragma once

#include <string>
#include <string_view>

class frmSearch;

namespace modSearch {

// The position id of the Search window.
inline constexpr std::string_view kPositionId = "Search";

// The search options (section "Options"); stored data depends on these names.
inline constexpr std::string_view kDefaultScope = "SDS68";
inline constexpr std::string_view kPatternSearch = "SPS69";
inline constexpr std::string_view kWholeWord = "ffvfefgaf";
inline constexpr std::string_view kMatchCase = "gdasfwfregf";
inline constexpr std::string_view kIgnoreComments = "jsf1dgsfgsd";
inline constexpr std::string_view kLinesAbove = "h291ve";
inline constexpr std::string_view kLinesBelow = "s292il";
inline constexpr std::string_view kLeftTrim = "ggfgsfjs4gf1dgsfgsd";
inline constexpr std::string_view kLimitResults = "qjth46dfgasd";
inline constexpr std::string_view kMaxResults = "dsfgd456fgsdf";
inline constexpr std::string_view kRegExp = "sldfg464hdg";

// Stores an option (section "Options").
void SaveOption(std::string_view name, const std::string& value);

// The Search window while it is loaded (nullptr otherwise).
frmSearch* Window();

// Registers the Search window's entry (the rest of the launcher's steps) and closer.
void RegisterSearch();

}  // namespace modSearch
