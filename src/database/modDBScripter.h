// The data script of the DB Data Scripter: DELETE lines that clear tables down, then one INSERT line per
// row of every chosen table, as UTF-8 text with CR LF line ends.
//
// Values are written so that running the script on another database of the same engine gives the same
// data back, whatever the person's regional settings: numbers with "." and round-trip digits, dates in
// ISO 8601, booleans as the engine takes them (1/0, TRUE/FALSE on PostgreSQL), text in single quotes
// with quotes doubled (N'...' for Unicode columns of a "SQL Server" source).
//
// A PostgreSQL script sets the client encoding its text is in and standard strings, scripts and clears
// each table's own rows (not those of its children; a partitioned table's are those of its partitions),
// leaves generated columns to the engine, gives identity columns their values under OVERRIDING SYSTEM
// VALUE, and sets after a table's rows each sequence its columns take values from (a serial or identity
// column's own, one a default calls whether a column owns it or not, or the one of the parent a partition
// or an inheriting table takes its key from) to the source's last value, or past the greatest key where the
// source does not tell it. A SQLite script sets an AUTOINCREMENT table's last key to the source's. A
// comment line before each such setting says what it does.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "database/modDataSources.h"
#include "platform/ado/Ado.h"

namespace modDBScripter {

// "'" for the types written in quotes, "" for the numeric and boolean types written bare.
std::string Get_Quote_Char(int fieldType);
bool IsNumericType(int fieldType);

// One field's value as a literal of the dialect.
std::string ValueText(const ado::Field& field, const modDatabase::Dialect& dialect);

// The INSERT line head of a result's fields: INSERT INTO <table>(<columns>) VALUES (
std::string InsertHead(const modDatabase::TableRef& table, const ado::Fields& fields, const modDatabase::Dialect& dialect);

struct ScriptRequest {
    // The tables to clear down, in order (every table, or the scripted ones).
    std::vector<modDatabase::TableRef> clearDown;
    // The tables to script, in order.
    std::vector<modDatabase::TableRef> tables;
};

// Where a script goes: its text piece by piece, in order (pieces of about kScriptPiece bytes).
using ScriptSink = std::function<void(std::string_view)>;
inline constexpr std::size_t kScriptPiece = 1 << 20;

// What a script could not do as it was asked: each cycle of tables whose foreign keys refer to each
// other (by the names the lists show, in the order they refer), which no order of the tables satisfies.
struct ScriptResult {
    std::vector<std::vector<std::string>> cycles;
    // Each table (by the name the lists show) whose rows refer to each other through its own foreign key
    // in a cycle: its rows are written parents first as far as they go, and the rows of the cycle in the
    // source's order.
    std::vector<std::string> rowCycles;
};

// Writes the script, each line followed by CR LF, to the sink, or whole to `out`. The tables are cleared
// and filled in the order their foreign keys ask, the order given where no key decides; the rows of a
// table whose key names the table itself, parents first. Errors of the
// connection go to the caller; what the sink took by then is the part of the script written so far.
ScriptResult WriteScript(ado::Connection& connection, const modDatabase::Dialect& dialect, const ScriptRequest& request,
                         const ScriptSink& sink);
ScriptResult WriteScript(ado::Connection& connection, const modDatabase::Dialect& dialect, const ScriptRequest& request,
                         std::string& out);

}  // namespace modDBScripter
