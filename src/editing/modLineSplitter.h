// Split Line: the long code line at the cursor is broken into several lines joined by " _".
//
// The statement is classified (a procedure title, an If line with Or/And terms, an If line that calls
// something, a collection .Add call, a string assignment built with &, a plain call with arguments),
// cut at the separators of its kind, re-joined while neighbouring pieces fit within the configured width
// ("Max Width Code Line:", option kMaxCodeLineWidth, default 95) and aligned under a column that
// suits the kind. Separators inside quoted strings and inside the trailing comment never cut: a line
// with a comment keeps it on its last line. A leading line number or label stands once, in front of the
// first line, and continuation lines are indented by its width.
#pragma once

#include <string>
#include <string_view>

#include "platform/vb/CodePage.h"
#include "shared/modGeneral.h"

namespace vbide {
class CodeModule;
}

namespace modGeneral {

// The command: splits line `line` of the module in one step and puts the cursor back at (line, column).
// A module that cannot be changed gets the read-only warning; any other error is reported
// (".modGeneral.LineSplitter"). Nothing is raised to the caller.
void LineSplitter(vbide::CodeModule& codeModule, long line, long column);

// The splitters of the kinds: (statement without its label, width, label width, the module's code page)
// -> the replacement (lines separated by CR LF, without the label), or "" when the statement is not
// split. They never raise. Widths and the columns pieces align under count as the code window shows the
// text (vb::CodePage::Columns): a character of two bytes in a double-byte code page takes two, as it
// does in UTF-8 when it is wide.
std::string SplitIfLogicalLine(std::string_view statement, long width, long labelWidth, const vb::CodePage& cp);
std::string SplitIfFunctionLine(std::string_view statement, long width, long labelWidth, const vb::CodePage& cp);
std::string SplitCollectionAddLine(std::string_view statement, long width, long labelWidth, const vb::CodePage& cp);
std::string SplitSubCallLine(std::string_view statement, long width, long labelWidth, const vb::CodePage& cp);
std::string SplitProcedureLine(std::string_view statement, long width, long labelWidth, const vb::CodePage& cp);
std::string SplitAssignmentLine(std::string_view statement, long width, long labelWidth, const vb::CodePage& cp);
std::string SplitFunctionCallLine(std::string_view statement, long width, long labelWidth, const vb::CodePage& cp);

// Every piece that holds `separator` outside quoted strings is replaced in place by its parts, keptText
// appended to every part but the last. Returns the pieces.
StringArray& SplitArrayOnDelimiter(StringArray& pieces, std::string_view separator, std::string_view keptText);

// Re-joins neighbouring non-blank pieces while "indent blanks + piece + blank + next" (without indent for
// the first piece) is shorter than width; the list keeps its length, blank pieces move to its end. An
// indent below 0 raises 5 as soon as a piece after the first is tested. Returns the pieces.
StringArray& JoinSplitPieces(StringArray& pieces, long indent, long width,
                             const vb::CodePage& cp = vb::CodePage::Windows1252());

}  // namespace modGeneral

namespace modVBIDEFunctions {

// The kind of a statement: "Procedure Line", "If Logical Line", "If Function Line", "Collection Add
// Line", "Variable Assignment Line With Breaks", "Variable Assignment Line No Breaks", "Sub Call Line",
// or "" (the statement is not split).
std::string DetectLineType(std::string_view text);

}  // namespace modVBIDEFunctions
