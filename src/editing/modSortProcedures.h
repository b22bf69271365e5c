// Sorting the procedures of a code module by name (upper-cased, by character code; equal names keep
// their order). The declarations stay; each procedure moves with the comment and blank lines above its
// title, and every block is preceded by exactly one empty line; a comment after the last procedure's
// End stays at the end of the module. A compiler directive between procedures stays where it is and the
// procedures are sorted within each stretch between such lines, so every procedure stays in the #If
// region it was in. The sorted module is built first and replaces the old procedures in one step: a
// failure leaves the module as it was.
//
// The sort is a row of passes, each from what the one before gave: the blocks read from the module
// (the one pass that asks the module), the shape of the module around them, the stretches between
// directive lines, and each stretch's lines in sorted order. The run owns what they hand on; nothing
// outlives it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vbide {
class CodeModule;
}

namespace modSortProcedures {

// The module's lines: line n is lines[n - 1].
using Lines = std::vector<std::string_view>;

// A procedure's block: from the first of the comment and blank lines above its title to the line
// before the next block (the last block: to the module's end).
struct Block {
    std::string name;
    long kind = 0;
    long from = 0;
    long to = 0;
    long title = 0;  // the title's first line (the #If of a region that holds the procedure's twin titles)
    long body = 0;   // the title's own line
};

// What stays around the procedures.
struct ModuleShape {
    long declarations = 0;     // the count of declaration lines
    long declarationsEnd = 0;  // their last line, with the comment lines that go on with its comment
    long lastEnd = 0;          // the last procedure's End
    long moduleEnd = 0;        // the last line that moves with the procedures
    long last = 0;             // the module's last line
    bool KeepsEnd() const { return moduleEnd < last; }  // a comment after the last End stays at the end
};

// The lines between two directive lines (or the declarations and the module's end), and the blocks
// in them, cut to them.
struct Stretch {
    long from = 0;
    long to = 0;
    std::vector<Block> blocks;
    bool afterDirective = false;  // it begins right after a directive line
    bool last = false;            // it ends the module
};

// Sorts the module's procedures. The read-only warning for a module that cannot be changed; any other
// error is reported (".modSortProcedures.Do_Procedure_Sort"). Nothing is raised.
void Do_Procedure_Sort(vbide::CodeModule& codeModule);

// The blocks of the procedures after the declarations, in module order; none when a line there belongs
// to no procedure (a module the sorter does not understand).
std::optional<std::vector<Block>> CollectBlocks(vbide::CodeModule& module);

// Where the declarations and the last procedure end, for blocks in module order (at least one).
ModuleShape ShapeOf(const Lines& lines, long declarations, const std::vector<Block>& blocks);

// The stretches between the directive lines that stand outside every procedure ("#If False Then" ...
// "#End If" around some of them), each directive one logical line.
std::vector<Stretch> Stretches(const Lines& lines, const ModuleShape& shape, const std::vector<Block>& blocks);

// Sorts blocks by their upper-cased names, compared by character code, keeping the order of equal
// names; true when the order changed.
bool SortByName(std::vector<Block>& blocks);

// The stretch's lines with its blocks in sorted order, or nothing when they are in order already: the
// lines before the first block and after the last stay, each block without the blank lines at its ends
// comes after one empty line (after the blank lines the stretch began with, right after a directive).
std::optional<Lines> SortedStretch(const Lines& lines, const Stretch& stretch, bool keepsEnd);

}  // namespace modSortProcedures
