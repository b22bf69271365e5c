// The keys of a project file: their order, the quoting of values, and the member-line forms.
#pragma once

#include <string>
#include <string_view>

namespace vbide::project_Keys {

// The rank of a key in the order the IDE writes a project file's main part: Type 0, the member and
// reference lines 1, then the settings in their fixed order; -1 for a key it does not know.
int Rank(std::string_view key);

// "text" with inner quotes doubled, and back ("" for a value that is not quoted gives it trimmed).
std::string Quote(std::string_view text);
std::string Unquote(std::string_view value);

// The key of a "Key=Value" line ("" when the line has no "=" or is a [section] line).
std::string_view KeyOf(std::string_view line);
std::string_view ValueOf(std::string_view line);

}  // namespace vbide::project_Keys
