// The module-level members of a module's code (procedures, properties, variables, constants, events,
// Declare statements), in declaration order.
#pragma once

#include "platform/vb/CodePage.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vbide/code/CodeModule.h"

namespace vbide::code_Members {

// `text(i)` and `hidden(i)` give physical line i (0-based) and the hidden attribute lines after it.
std::vector<std::shared_ptr<Member>> Collect(long count, const std::function<std::string_view(long)>& text,
                                             const std::function<std::string_view(long)>& hidden,
                                             const vb::CodePage& cp = vb::CodePage::Windows1252());

// The names (lower case) of the module-level members a logical line declares: a procedure or
// property title, variables, constants, an event, a Declare; none for other lines.
std::vector<std::string> DeclaredNames(std::string_view line);

// The names a physical line declares, spelled as written: the names of a title, Declare or Event and
// their parameters, the variables and constants of Dim, Static, ReDim, Private, Public, Global and Const
// lists, a Type or Enum name, a Type member (`name As type`), and the parameters or list pieces a line
// continuing a title or declaration carries. Read from the line alone, without the lines around it.
std::vector<std::string_view> SpelledNames(std::string_view line);
// A quick answer from the line's first words: it holds one statement, and that statement declares no name
// (SpelledNames gives none). False when it may declare one.
bool DeclaresNothing(std::string_view line);
// The part of a physical line those names are read from: its code without the comment, the blanks and
// a line number in front. Two lines with the same part declare the same names.
std::string_view NamingCode(std::string_view line);

}  // namespace vbide::code_Members
