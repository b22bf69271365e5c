// The index of a module's identifiers that every callers question is answered from.
//
// For each module, each word (a run of identifier characters, by the whole-word rule of the code
// window's Find) maps to the lines that hold it, ascending, with the column of its first occurrence on
// the line. A module's entry is built on first use. Once the module's code has changed since
// (CodeModule::ChangeCount), its questions are answered by reading its lines, and the entry is rebuilt
// when the module has stood still for a few questions: a search over many procedures reads every module
// once, and a module written between every two searches is not indexed again for each. A module in a
// code page other than Windows-1252 is answered from its lines alone, read in its code page: its words
// are not the runs of bytes the index keeps.
//
// Each IDE keeps the index of its own modules (VBE::Derived) and it goes with the IDE: the questions name
// the IDE whose index answers them, and clearing one IDE's index leaves another's as it was.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vbide {
class CodeModule;
class VBE;
}

namespace CallerIndex {

struct Hit {
    std::uint32_t line;    // 1-based
    std::uint32_t column;  // 1-based, of the first whole-word, case-sensitive occurrence on the line
};

// Every line of the module that holds the target as a whole word (case-sensitive), once, ascending,
// with the column of the first such occurrence: what the IDE's Find, run from hit to hit, reaches.
// The target may hold other characters than identifier ones ("frmMain.DoWork").
std::vector<Hit> WholeWordHits(const vbide::VBE& vbe, const vbide::CodeModule& module, std::string_view target);

// Whether some line of the module may hold the target as a whole word: a search can pass over a module
// for which this is false without reading it.
bool MayHold(const vbide::VBE& vbe, const vbide::CodeModule& module, std::string_view target);

// A fixed list of modules, in the order a search visits them, for which the index answers which may
// hold a word at once, from the project-wide word lists: a project pass asks once per procedure, and
// the modules that hold a procedure's name are few. It answers from the index of the IDE it was made
// for, and keeps that index alive while it lives.
class ModuleSet {
public:
    ModuleSet() = default;
    ModuleSet(const vbide::VBE& vbe, std::vector<const vbide::CodeModule*> modules);
    const std::vector<const vbide::CodeModule*>& Modules() const { return modules_; }
    // The positions in Modules(), ascending, of the modules for which MayHold(module, target) is true.
    std::vector<std::size_t> Holding(std::string_view target);

private:
    std::shared_ptr<void> index_;  // the IDE's index
    std::vector<const vbide::CodeModule*> modules_;
    std::unordered_map<const vbide::CodeModule*, std::size_t> positions_;
    std::vector<std::uint64_t> indexed_;  // each module's ChangeCount when its entry was last made sure of
    std::vector<bool> stale_;               // whether the module had changed since its entry was built then
    std::vector<std::size_t> staleList_;    // the positions where stale_ is true
    std::vector<std::size_t> readInCodePage_;  // the modules answered from their lines (ReadInItsCodePage)
    std::uint64_t epoch_ = ~std::uint64_t{0}, generation_ = ~std::uint64_t{0};
};

// A place beside the module's entry for what a reader derived from the module's hits of `target`: empty
// the first time, and again once the module has changed (whether its entry is rebuilt or not) or the
// index was cleared; the reader fills it.
// A project pass asks the same names of the same modules over and over, and the answer stands while the
// module's code does.
std::shared_ptr<void>& Derived(const vbide::VBE& vbe, const vbide::CodeModule& module, std::string_view target);

// Builds (or rebuilds, when the module has changed since) the module's entry now.
void Prepare(const vbide::VBE& vbe, const vbide::CodeModule& module);
// Forgets every entry of the IDE's index (a Code Maintenance pass at its end, the add-in when it
// disconnects).
void Clear(const vbide::VBE& vbe);

}  // namespace CallerIndex
