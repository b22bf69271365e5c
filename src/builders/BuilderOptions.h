// What the two generators of the builders share: the options of the header and indent format as they
// are stored in section "Options" (read without defaults of their own: a missing or unreadable value
// raises the conversion error, and the generator stops before it writes anything), the name rules of
// the dialogs, and the end of a module where new code goes.
#pragma once

#include <string>
#include <string_view>

#include "settings/Options.h"

namespace vbide {
class CodeModule;
}

namespace builders {

// The builders read their options without defaults of their own (settings/Options.h).
using settings::OptionFlag;
using settings::OptionNumber;
using settings::OptionText;

// `count` tab characters when `on`, else "".
std::string Tabs(bool on, long count);
// `width` copies of the first character of the comment character; raises 5 for an empty comment
// character or a negative width.
std::string Border(std::string_view commentCharacter, long width);

// An identifier, optionally followed by "()" (an array parameter).
bool IsParameterName(std::string_view text);
// The type boxes' rule: "Long" in any letter case is a type; otherwise a type is refused by the name
// rule (modGeneral::InvalidName) or when it is not one or more identifiers joined by "." (ADODB.Recordset).
bool InvalidTypeName(std::string_view text);

// The number of blank lines (empty after trimming) at the module's end; every line of an all-blank
// module.
long TrailingBlankLines(vbide::CodeModule& module);

// The read-only warning for the module's component when the module cannot be changed; true then.
bool RefusedAsReadOnly(vbide::CodeModule& module);

}  // namespace builders
