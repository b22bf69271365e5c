// The result of a report tool as tab-separated rows under a header line, for --quiet: the search hits,
// the callers, Project and Module Stats, the unused-variable, unused-procedure and prefix reports (each of
// the report window's rows with the line it stands for, in a last column "Line"); and the code the SQL
// Formatter made, as its lines.
#pragma once

#include <optional>
#include <string>

#include "platform/forms/Form.h"

namespace steps {

// The rows of the form's result (a line each, the header first, tabs and line breaks inside a cell made
// blanks), when the form is a report window whose result has at least one row; the lines of the text of
// a window whose result is a text, when it has one; else nullopt.
std::optional<std::string> ResultRows(const forms::Form& form);

}  // namespace steps
