// Sorting the procedures of a code module by name (upper-cased, by character code; equal names keep
// their order). The declarations stay; each procedure moves with the comment and blank lines above its
// title, and every block is preceded by exactly one empty line; a comment after the last procedure's
// End stays at the end of the module. A compiler directive between procedures stays where it is and the
// procedures are sorted within each stretch between such lines, so every procedure stays in the #If
// region it was in. The sorted module is built first and replaces the old procedures in one step: a
// failure leaves the module as it was.
#pragma once

#include <string>
#include <vector>

namespace vbide {
class CodeModule;
}

namespace modSortProcedures {

// The procedure table of the last module collected, four parallel tables (index 0 is entry 1).
struct ProcedureTable {
    std::vector<std::string> ProcedureNames;
    std::vector<long> ProcedureStartLines;
    std::vector<long> ProcedureLineCounts;
    std::vector<long> ProcedureKinds;
    long ProcedureCount() const { return static_cast<long>(ProcedureNames.size()); }
};
ProcedureTable& Procedures();

// Sorts the module's procedures. The read-only warning for a module that cannot be changed; any other
// error is reported (".modSortProcedures.Do_Procedure_Sort"). Nothing is raised.
void Do_Procedure_Sort(vbide::CodeModule& codeModule);

// Sorts the table; True when its order changed.
bool Sort_Procedures();

// Swaps entries index and index + 1 (1-based) of the table.
void SwapSort(long& index);

}  // namespace modSortProcedures
