#include "database/modDBScripterTables.h"

#include <map>
#include <set>
#include <utility>

#include "database/modDBScripterOrder.h"
#include "platform/vb/Strings.h"

namespace modDBScripter {

namespace {

// A table as the catalogue names it: its schema and name (folded to lower case where the engine reads
// names so: SQLite's keys name a table as their REFERENCES clause was written).
using Key = std::pair<std::string, std::string>;

struct Catalogue {
    std::map<Key, Key> partitionOf;  // a partition -> the partitioned table it belongs to
    std::set<Key> partitioned;
    std::vector<std::pair<Key, Key>> references;  // a table holding a foreign key -> the table the key names
};

Key KeyOf(const std::string& schema, const std::string& name, const modDatabase::Dialect& dialect) {
    return dialect.sqlite ? Key{vb::LCase(schema), vb::LCase(name)} : Key{schema, name};
}
Key KeyOf(const modDatabase::TableRef& t, const modDatabase::Dialect& dialect) { return KeyOf(t.schema, t.name, dialect); }

std::string Text(const ado::Fields& f, long index) { return f.Item(index).value.ToString(); }

// PostgreSQL's catalogue, read whole in two queries: the partitions with their tables, and every foreign
// key (those a partitioned table's keys give its partitions among them).
Catalogue PostgresCatalogue(ado::Connection& connection, const modDatabase::Dialect& dialect) {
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
        const Key table = KeyOf(Text(f, 0), Text(f, 1), dialect);
        if (Text(f, 2) == "p") c.partitioned.insert(table);
        if (!f.Item(4L).value.IsNull()) c.partitionOf[table] = KeyOf(Text(f, 3), Text(f, 4), dialect);
    }
    for (auto rs = connection.Execute(
             "SELECT cn.nspname, c.relname, fn.nspname, f.relname FROM pg_catalog.pg_constraint k"
             " JOIN pg_catalog.pg_class c ON c.oid = k.conrelid JOIN pg_catalog.pg_namespace cn ON cn.oid = c.relnamespace"
             " JOIN pg_catalog.pg_class f ON f.oid = k.confrelid JOIN pg_catalog.pg_namespace fn ON fn.oid = f.relnamespace"
             " WHERE k.contype = 'f'");
         !rs->Eof(); rs->MoveNext()) {
        const ado::Fields& f = rs->Fields();
        c.references.emplace_back(KeyOf(Text(f, 0), Text(f, 1), dialect), KeyOf(Text(f, 2), Text(f, 3), dialect));
    }
    return c;
}

// Any other engine's foreign keys, as its driver's catalogue lists them for each table of the lists.
Catalogue DriverCatalogue(ado::Connection& connection, const modDatabase::Dialect& dialect, const ScriptRequest& request) {
    Catalogue c;
    std::set<Key> asked;
    for (const auto* list : {&request.clearDown, &request.tables})
        for (const modDatabase::TableRef& t : *list) {
            const Key from = KeyOf(t, dialect);
            if (!asked.insert(from).second) continue;
            for (auto rs = connection.ForeignKeys(t.schema, t.name); !rs->Eof(); rs->MoveNext())
                c.references.emplace_back(from, KeyOf(Text(rs->Fields(), 0), Text(rs->Fields(), 1), dialect));
        }
    return c;
}

// One list of the script: the tables that hold their rows themselves, or through a partitioned table
// above them that the list does not have, each once, in the order given.
class List {
public:
    List(const std::vector<modDatabase::TableRef>& tables, const Catalogue& catalogue, const modDatabase::Dialect& dialect)
        : catalogue_(catalogue) {
        std::set<Key> named;
        for (const auto& t : tables) named.insert(KeyOf(t, dialect));
        for (const auto& t : tables) {
            const Key key = KeyOf(t, dialect);
            if (Above(key, named) || index_.contains(key)) continue;
            index_[key] = entries_.size();
            entries_.push_back({t, catalogue.partitioned.contains(key)});
        }
    }
    // The entry whose rows hold the table's: its own, or that of the nearest partitioned table above it
    // in the list; npos when there is none.
    std::size_t Holder(Key key) const {
        for (std::size_t steps = 0; steps <= catalogue_.partitionOf.size(); ++steps) {
            if (const auto it = index_.find(key); it != index_.end()) return it->second;
            const auto up = catalogue_.partitionOf.find(key);
            if (up == catalogue_.partitionOf.end()) break;
            key = up->second;
        }
        return npos;
    }
    std::vector<Reference> References() const {
        std::vector<Reference> out;
        for (const auto& [from, to] : catalogue_.references) {
            const std::size_t f = Holder(from), t = Holder(to);
            if (f != npos && t != npos) out.push_back({f, t});
        }
        return out;
    }
    // The entries in the order given, and the cycles by the names the lists show.
    std::vector<ScriptTable> InOrder(const TableOrder& order, std::vector<std::vector<std::string>>& cycles) const {
        std::vector<ScriptTable> out;
        for (std::size_t i : order.order) out.push_back(entries_[i]);
        for (const auto& cycle : order.cycles) {
            std::vector<std::string> names;
            for (std::size_t i : cycle) names.push_back(entries_[i].table.shown);
            cycles.push_back(std::move(names));
        }
        return out;
    }
    std::size_t Count() const { return entries_.size(); }

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

private:
    // Whether a partitioned table above the table is among the names.
    bool Above(Key key, const std::set<Key>& named) const {
        for (std::size_t steps = 0; steps <= catalogue_.partitionOf.size(); ++steps) {
            const auto up = catalogue_.partitionOf.find(key);
            if (up == catalogue_.partitionOf.end()) return false;
            key = up->second;
            if (named.contains(key)) return true;
        }
        return false;
    }

    const Catalogue& catalogue_;
    std::vector<ScriptTable> entries_;
    std::map<Key, std::size_t> index_;
};

}  // namespace

ScriptTables TablesToScript(ado::Connection& connection, const modDatabase::Dialect& dialect, const ScriptRequest& request) {
    const Catalogue catalogue =
        dialect.postgres ? PostgresCatalogue(connection, dialect) : DriverCatalogue(connection, dialect, request);
    const List clear(request.clearDown, catalogue, dialect), fill(request.tables, catalogue, dialect);
    ScriptTables result;
    std::vector<std::vector<std::string>> cycles;
    result.tables = fill.InOrder(ReferredFirst(fill.Count(), fill.References()), cycles);
    result.clearDown = clear.InOrder(ReferringFirst(clear.Count(), clear.References()), cycles);
    // A cycle among the scripted tables is met again among the tables cleared: it is told once, as the
    // scripted tables meet it.
    std::set<std::set<std::string>> told;
    for (auto& cycle : cycles)
        if (told.insert(std::set<std::string>(cycle.begin(), cycle.end())).second) result.cycles.push_back(std::move(cycle));
    return result;
}

}  // namespace modDBScripter
