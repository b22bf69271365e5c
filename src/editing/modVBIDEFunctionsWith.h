// Wrapping selected statements that share an object reference in a With block, and sorting the
// selected lines.
#pragma once

#include <string>
#include <vector>

namespace vbide {
class CodeModule;
}

namespace modVBIDEFunctions {

// Lines first .. last: when they all begin with the same reference (as the first line spells it, up to
// one of its dots), writes "With <reference>", an empty line, the lines from that dot on indented by the
// first line's spaces and a tab, and "End With"; otherwise nothing changes.
void Auto_With(vbide::CodeModule& module, long first, long last);
// Sorts lines first .. last by their text without leading spaces (blank lines first, binary order);
// each line keeps its own indentation.
void SortCodeModLines(vbide::CodeModule& module, long first, long last);

}  // namespace modVBIDEFunctions

namespace modGeneral {

// The position of the dot that ends the longest prefix of lines[0] (spaces included) that every line
// begins with (case ignored), or -1 when that prefix, trimmed, is empty or holds a blank.
long FindCommonWithPrefix(const std::vector<std::string>& lines);

}  // namespace modGeneral
