#include "database/modDBScripterTables.h"

#include <map>
#include <set>
#include <utility>

namespace modDBScripter {

namespace {

// A table as the catalogue names it: its schema and name.
using Key = std::pair<std::string, std::string>;

struct Catalogue {
    std::map<Key, Key> partitionOf;  // a partition -> the partitioned table it belongs to
    std::set<Key> partitioned;
};

Key KeyOf(const modDatabase::TableRef& t) { return {t.schema, t.name}; }

std::string Text(const ado::Fields& f, long index) { return f.Item(index).value.ToString(); }

// PostgreSQL's partitions with their tables, read whole in one query.
Catalogue PostgresCatalogue(ado::Connection& connection) {
    Catalogue c;
    for (auto rs = connection.Execute(
             "SELECT n.nspname, c.relname, c.relkind::text, pn.nspname, p.relname"
             " FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
             " LEFT JOIN pg_catalog.pg_inherits i ON i.inhrelid = c.oid AND c.relispartition"
             " LEFT JOIN pg_catalog.pg_class p ON p.oid = i.inhparent"
             " LEFT JOIN pg_catalog.pg_namespace pn ON pn.oid = p.relnamespace"
             " WHERE c.relkind = 'p' OR c.relispartition");
         !rs->Eof(); rs->MoveNext()) {
        const ado::Fields& f = rs->Fields();
        const Key table{Text(f, 0), Text(f, 1)};
        if (Text(f, 2) == "p") c.partitioned.insert(table);
        if (!f.Item(4L).value.IsNull()) c.partitionOf[table] = {Text(f, 3), Text(f, 4)};
    }
    return c;
}

// One list of the script: the tables that hold their rows themselves, or through a partitioned table
// above them that the list does not have, each once, in the order given.
std::vector<ScriptTable> ListOf(const std::vector<modDatabase::TableRef>& tables, const Catalogue& catalogue) {
    std::set<Key> named;
    for (const auto& t : tables) named.insert(KeyOf(t));
    // Whether a partitioned table above the table is among the names.
    const auto above = [&](Key key) {
        for (std::size_t steps = 0; steps <= catalogue.partitionOf.size(); ++steps) {
            const auto up = catalogue.partitionOf.find(key);
            if (up == catalogue.partitionOf.end()) return false;
            key = up->second;
            if (named.contains(key)) return true;
        }
        return false;
    };
    std::vector<ScriptTable> out;
    std::set<Key> listed;
    for (const auto& t : tables) {
        const Key key = KeyOf(t);
        if (above(key) || !listed.insert(key).second) continue;
        out.push_back({t, catalogue.partitioned.contains(key)});
    }
    return out;
}

}  // namespace

ScriptTables TablesToScript(ado::Connection& connection, const modDatabase::Dialect& dialect, const ScriptRequest& request) {
    const Catalogue catalogue = dialect.postgres ? PostgresCatalogue(connection) : Catalogue{};
    return {ListOf(request.clearDown, catalogue), ListOf(request.tables, catalogue)};
}

}  // namespace modDBScripter
