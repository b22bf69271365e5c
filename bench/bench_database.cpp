// The SQL formatter's whole pipeline (preparation, recasing, code generation) on pasted statements of
// 100 KB and 200 KB with every option on: continuation, declaration, left align, double quotes made
// single, reserved words and table names in Initial Caps. The cost grows in step with the statement:
// twice the text should take at most 2.2 times as long.
#include <benchmark/benchmark.h>

#include <string>

#include "database/modSQLFormatter.h"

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

BENCHMARK_MAIN();
