// The result of a report tool as tab-separated rows under a header line, for --quiet: the search hits,
// the callers, Project and Module Stats, the unused-variable, unused-procedure and prefix reports (each of
// the report window's rows with the line it stands for, in a last column "Line"), the Standards Monitor's
// controls that break the standards; and the code the SQL Formatter made, as its lines.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/forms/Form.h"
#include "steps/Output.h"

namespace steps {

// Where a row's code lies: the member's file, relative to the working folder, and the line in that file
// (the code pane hides the file's header and its members' attribute lines, so its line numbers differ).
struct RowPlace {
    std::string file;
    long line = 0;
};
// Finds the place of a line of a module's code pane (the project and the module named as the report names
// them); nullopt when the module is not there or has no file.
using RowLocator = std::function<std::optional<RowPlace>(const std::string& project, const std::string& module, long line)>;
// Finds the place of a control of a form's designer (`control` as a report lists it: name, or name(index)
// for a member of a control array) and of one of its properties: the line that sets the property, else
// the control's Begin line; nullopt when the form or the control is not there or the form has no file.
using ControlLocator =
    std::function<std::optional<RowPlace>(const std::string& form, const std::string& control, const std::string& property)>;
struct RowLocators {
    RowLocator lines;
    ControlLocator controls;
};
// How a run prints the rows of a result: their format, and, from the host, what makes the locators of one
// result as it is printed (they may keep what they learn of each module meanwhile). With locators, the
// rows of the search, the reports and the Standards Monitor name the file and its line (columns "File" and
// "Line"); without, the code pane's line.
struct RowPrinting {
    RowFormat format = RowFormat::Table;
    std::function<RowLocators()> makeLocators;
};

// The rows of the form's result (a line each, the header first, tabs and line breaks inside a cell made
// blanks), when the form is a report window whose result has at least one row; the lines of the text of
// a window whose result is a text, when it has one; else nullopt. In UTF-8, as the terminal takes it: a
// row's file is its name on disk.
std::optional<std::string> ResultRows(const forms::Form& form, const RowPrinting& how);

// For the Standards Monitor, whether its report lists controls that break the standards (a check that
// found something, for --exit-code); nullopt for another form.
std::optional<bool> ListsDeviations(const forms::Form& form);

}  // namespace steps
