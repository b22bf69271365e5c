// What the database tools share: the data-source picker, quoting for SQL text, the table test, the
// protected passwords and the time-outs of the stored options.
//
// Data sources come from unixODBC's list; a data source is offered when its driver is "SQL Server" or one
// of the drivers of the Options setting kDriversSetting. Identifiers are quoted with the driver's quote
// character (brackets for "SQL Server"), the quote doubled inside.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ado/Ado.h"
#include "settings/OptionNames.h"

namespace forms {
class CommonDialog;
class ImageCombo;
class TextBox;
}

namespace modGeneral {

// Appends one item per data source whose driver qualifies, in unixODBC's order. Errors are reported.
void Put_SQL_Server_DSN_Datasources_Into_Combo(forms::ImageCombo& box);
// "SQL SERVER" for the driver "SQL Server"; the upper-cased driver name for another accepted driver;
// "" for a data source that is not offered. Errors are reported and give "".
std::string Get_DSN_Driver_Type(std::string_view dsn);
// Every ' doubled.
std::string DoubleSingleQuotes(std::string_view text);

}  // namespace modGeneral

namespace modDatabase {

// The Options value listing the accepted drivers, separated by ";".
inline constexpr std::string_view kDriversSetting = settings::option::kDataSourceDrivers;
inline constexpr std::string_view kDriversDefault = "SQL Server;SQLite3;PostgreSQL ANSI;PostgreSQL Unicode";

// The driver of a data source ("" when unixODBC does not list it).
std::string DriverOf(std::string_view dsn);

// A table of the catalog: its schema ("" where the engine has none) and name; `shown` is the name as the
// lists show it: the bare name, or schema + "." + name when another schema has a table of that name.
struct TableRef {
    std::string schema;
    std::string name;
    std::string shown;
};
std::vector<TableRef> ListTables(ado::Connection& connection);

// How a connection writes identifiers and literals.
struct Dialect {
    std::string open = "[", close = "]";
    bool sqlServer = true;   // N'' for Unicode text, yyyymmdd / ISO "T" dates; statements without ";"
    bool postgres = false;   // PostgreSQL: booleans as TRUE/FALSE rather than 1/0, columns as its catalog has them
    bool sqlite = false;     // values read by their storage class (its driver reads by the declared type)
};
Dialect DialectOf(ado::Connection& connection, std::string_view dsn);
std::string QuoteIdentifier(std::string_view name, const Dialect& dialect);
std::string QualifiedName(const TableRef& table, const Dialect& dialect);

// The table test: false when one of the table's columns is binary (128, 204, 205). Only the column
// types are read. With retry, a generic failure on an open connection is repeated (pending messages run
// in between) a bounded number of times; any other failure is reported and the result so far (true
// unless a binary column was found) is given.
bool ValidTableForDBScripter(ado::Connection& connection, const TableRef& table, bool retry);

// A stored password: cipher text (an even number of the letters a to p) is deciphered under the
// credential key; anything else is a password stored in clear, which is stored enciphered at once.
std::string ReadPassword(std::string_view valueName);
void SavePassword(std::string_view valueName, std::string_view password);
bool IsCipherText(std::string_view text);

// The script-file chooser of the scripter and its options: offers the SQL files, starting at the box's
// file; the file chosen replaces the box's text.
void ChooseScriptFile(forms::CommonDialog& dialog, forms::TextBox& box);

// A stored time-out in whole seconds: a missing, unreadable or zero value counts as 30.
long ReadTimeout(std::string_view valueName);
// The time-out box's rule when it loses focus: a value that reads as 0 (or nothing) becomes "30".
std::string TimeoutText(std::string_view text);

}  // namespace modDatabase
