// The tables of a data script as the database's catalogue has them: in the order their foreign keys ask
// (modDBScripterOrder.h), a PostgreSQL partitioned table read and cleared with its partitions, and a
// partition left out where its partitioned table is there already (its rows come with that table's).
#pragma once

#include <string>
#include <vector>

#include "database/modDBScripter.h"

namespace modDBScripter {

struct ScriptTable {
    modDatabase::TableRef table;
    // A PostgreSQL partitioned table: its rows are those of its partitions, read, cleared and inserted
    // through it. Any other table is read and cleared alone (ONLY), as its rows are its own.
    bool withPartitions = false;
};

struct ScriptTables {
    std::vector<ScriptTable> clearDown;  // in the order of the DELETE lines: tables that refer first
    std::vector<ScriptTable> tables;     // in the order of the INSERT lines: tables referred to first
    // Each cycle of tables that refer to each other, by the names the lists show, in the order they refer.
    std::vector<std::vector<std::string>> cycles;
};

ScriptTables TablesToScript(ado::Connection& connection, const modDatabase::Dialect& dialect, const ScriptRequest& request);

}  // namespace modDBScripter
