// Join Lines: the statement around the cursor, written over several lines with " _", becomes one line
// at the place of its first line. Each continued line is appended after exactly one blank, its own
// leading blanks dropped; blanks before the marker stay. A line whose last character is an underscore
// without a blank before it continues too, and its line break goes as well: the joined line never holds
// a line break. A join whose line would pass the language's 1023 characters is refused with a message
// box, and nothing changes.
#pragma once

#include <string>
#include <string_view>

namespace vbide {
class CodeModule;
}

namespace modGeneral {

// The command: joins the statement that holds line `line` in one step and puts the cursor at (first
// line of the statement, column). The read-only warning for a module that cannot be changed; any other
// error is reported (".modGeneral.JoinLines"). Nothing is raised to the caller.
void JoinLines(vbide::CodeModule& codeModule, long line, long column);

// The text with every line feed removed together with the blanks and line feeds that directly follow it.
std::string RemovevbLfFromString(std::string_view text);

}  // namespace modGeneral
