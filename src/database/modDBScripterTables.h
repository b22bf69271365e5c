// The tables of a data script as the database's catalogue has them: a PostgreSQL partitioned table read
// and cleared with its partitions, and a partition left out where its partitioned table is there
// already (its rows come with that table's).
#pragma once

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
    std::vector<ScriptTable> clearDown;  // in the order of the DELETE lines
    std::vector<ScriptTable> tables;     // in the order of the INSERT lines
};

ScriptTables TablesToScript(ado::Connection& connection, const modDatabase::Dialect& dialect, const ScriptRequest& request);

}  // namespace modDBScripter
