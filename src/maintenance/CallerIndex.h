// The index of a module's identifiers that every callers question is answered from.
//
// For each module, each word (a run of identifier characters, by the whole-word rule of the code
// window's Find) maps to the lines that hold it, ascending, with the column of its first occurrence on
// the line. A module's entry is built on first use and rebuilt when its code has changed since
// (CodeModule::ChangeCount), so a search over many procedures reads every module once.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vbide {
class CodeModule;
}

namespace CallerIndex {

struct Hit {
    std::uint32_t line;    // 1-based
    std::uint32_t column;  // 1-based, of the first whole-word, case-sensitive occurrence on the line
};

// Every line of the module that holds the target as a whole word (case-sensitive), once, ascending,
// with the column of the first such occurrence: what the IDE's Find, run from hit to hit, reaches.
// The target may hold other characters than identifier ones ("frmMain.DoWork").
std::vector<Hit> WholeWordHits(const vbide::CodeModule& module, std::string_view target);

// Whether some line of the module may hold the target as a whole word: a search can pass over a module
// for which this is false without reading it.
bool MayHold(const vbide::CodeModule& module, std::string_view target);

// Builds (or refreshes) the module's entry now.
void Prepare(const vbide::CodeModule& module);
// Forgets every entry (tests, and the add-in when it disconnects).
void Clear();

}  // namespace CallerIndex
