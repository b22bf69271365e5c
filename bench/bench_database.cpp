// The SQL formatter's whole pipeline (preparation, recasing, code generation) on pasted statements of
// 100 KB and 200 KB with every option on: continuation, declaration, left align, double quotes made
// single, reserved words and table names in Initial Caps. The cost grows in step with the statement:
// twice the text should take at most 2.2 times as long.
//
// The DB Data Scripter on SQLite tables of 200,000 and 400,000 rows (an integer, a decimal, a double, a
// text with a quote, a date, a boolean) through the ODBC driver, every real read back to its last bit:
// twice the rows should take at most 2.2 times as long. BM_SqliteDump runs `sqlite3 FILE .dump` on the
// 200,000-row file: the script should take at most 3 times as long as the dump (here about 2.4 times;
// the whole program against the dump, as a user runs it, is BM_DataScripter of bench_program).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ExternalProgram.h"
#include "database/modDBScripter.h"
#include "database/modDataSources.h"
#include "database/modSQLFormatter.h"
#include "platform/ado/Ado.h"

namespace {

// A pasted statement of about `bytes` characters: a long SELECT of joins, literals holding reserved
// words, doubled quotes, comments, tabs and CR LF line ends, as a report query is written.
std::string Statement(std::size_t bytes) {
    static const char* const kLines[] = {
        "select o.OrderID, c.CompanyName, \"Ship Name\", e.LastName,\r\n",
        "\tsum(d.UnitPrice * d.Quantity) as Total, count(*) as Lines\r\n",
        "from Orders o inner join Customers c on o.CustomerID = c.CustomerID\r\n",
        "  left outer join [Order Details] d on d.OrderID = o.OrderID -- the lines\r\n",
        "  inner join Employees e on e.EmployeeID = o.EmployeeID\r\n",
        "where o.ShipCountry in ('UK', 'Tom and Jerry''s', 'from here') and\r\n",
        "\to.Freight between 10 and 100 or o.ShipVia = 3 and\r\n",
        "  e.LastName like 'S%' and not exists (select * from Returns r where r.OrderID = o.OrderID) or\r\n",
    };
    std::string text = "select o.OrderID from Orders o where o.Freight > 0 or\r\n";
    for (std::size_t i = 0; text.size() < bytes; ++i) text += kLines[i % std::size(kLines)];
    return text + "o.OrderID = 1 order by c.CompanyName";
}

void BM_FormatStatement(benchmark::State& state) {
    const std::string pasted = Statement(static_cast<std::size_t>(state.range(0)) << 10);
    modSQLFormatter::Casing casing;
    casing.reservedWords = modSQLFormatter::kCaseInitialCaps;
    casing.tableNames = modSQLFormatter::kCaseInitialCaps;
    casing.capitalPosition = 4;
    modSQLFormatter::Layout layout;
    layout.lineLength = 50;
    layout.continuation = true;
    layout.declare = true;
    layout.leftAlign = true;
    for (auto _ : state) {
        const std::string prepared = modSQLFormatter::Prepare(pasted, true);
        benchmark::DoNotOptimize(modSQLFormatter::FormatSQL(modSQLFormatter::FormatCaps(prepared, casing), layout));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(pasted.size()));
    state.SetComplexityN(static_cast<std::int64_t>(pasted.size()));
}
BENCHMARK(BM_FormatStatement)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

namespace {

namespace fs = std::filesystem;

// Runs the shell on a database with its standard input from `input` (or none) and its output thrown
// away; answers whether it succeeded.
bool RunSqlite3(const std::string& shell, const std::string& database, const std::string& input,
                const std::string& command) {
    std::vector<std::string> args{shell, database};
    if (!command.empty()) args.push_back(command);
    return bench::RunQuietly(args, {}, input);
}

// Two SQLite files made by the shell and a data source for each, in a folder of their own.
struct ScriptData {
    std::string shell = bench::FindProgram("sqlite3");
    std::string dir;
    bool ready = false;
    ScriptData() {
        if (shell.empty()) return;
        char pattern[] = "/tmp/qp-bench-odbc-XXXXXX";
        if (!::mkdtemp(pattern)) return;
        dir = pattern;
        {
            std::ifstream in("/etc/odbcinst.ini");
            std::ofstream(dir + "/odbcinst.ini") << in.rdbuf();
        }
        std::ofstream(dir + "/odbc.ini") << "";
        std::ofstream ini(dir + "/user.ini");
        for (long rows : {200000L, 400000L})
            ini << "[Bench" << rows << "]\nDriver=SQLite3\nDatabase=" << File(rows) << "\n\n";
        ini.close();
        ::setenv("ODBCSYSINI", dir.c_str(), 1);
        ::setenv("ODBCINI", (dir + "/user.ini").c_str(), 1);
        ready = true;
        for (long rows : {200000L, 400000L}) {
            // The rows are made by SQLite itself: a recursive count, far faster than inserts one by one.
            std::ofstream(dir + "/make.sql")
                << "CREATE TABLE tblRows (id INTEGER, amount DECIMAL(12,2), ratio DOUBLE, name VARCHAR(40),"
                   " stamp DATETIME, flag BOOLEAN); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                   " WHERE i < "
                << rows
                << ") INSERT INTO tblRows SELECT i, i * 0.25, i / 7.0, 'name ' || i || ' o''clock',"
                   " '2024-01-01 10:00:00', i % 2 FROM n;\n";
            ready = ready && RunSqlite3(shell, File(rows), dir + "/make.sql", "");
        }
    }
    ~ScriptData() {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
    std::string File(long rows) const { return dir + "/bench" + std::to_string(rows) + ".db"; }
};

ScriptData& Data() {
    static ScriptData data;
    return data;
}

constexpr const char* kNoShell = "sqlite3 is not installed: scripts/bench installs it through scripts/bootstrap";

void BM_ScriptTable(benchmark::State& state) {
    const long rows = state.range(0);
    if (!Data().ready) {
        state.SkipWithError(kNoShell);
        return;
    }
    ado::Connection connection;
    connection.Open("DSN=Bench" + std::to_string(rows));
    const modDatabase::Dialect dialect = modDatabase::DialectOf(connection, "Bench" + std::to_string(rows));
    modDBScripter::ScriptRequest request;
    request.tables.push_back({"", "tblRows", "tblRows"});
    request.clearDown = request.tables;
    // The script goes through the sink as the window sends it to its file; here its bytes are counted,
    // as the dump's output goes to /dev/null.
    for (auto _ : state) {
        std::size_t bytes = 0;
        modDBScripter::WriteScript(connection, dialect, request, [&](std::string_view piece) { bytes += piece.size(); });
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * rows);
    state.SetComplexityN(rows);
}
BENCHMARK(BM_ScriptTable)->Arg(200000)->Arg(400000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN)->Iterations(1)->UseRealTime();

void BM_SqliteDump(benchmark::State& state) {
    const long rows = state.range(0);
    if (!Data().ready) {
        state.SkipWithError(kNoShell);
        return;
    }
    for (auto _ : state)
        if (!RunSqlite3(Data().shell, Data().File(rows), "", ".dump")) state.SkipWithError("sqlite3 .dump failed");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * rows);
}
BENCHMARK(BM_SqliteDump)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
