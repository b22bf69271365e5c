// Line numbers in front of statements: adding and removing them for a whole module (the code
// maintenance toggle) or for the selected lines of a code pane.
//
// Module format: the number, three blanks, the line as it was ("12   " + line); numbers restart at 1
// after every procedure title. Selection format: the number left-aligned in four columns and a blank
// after it at least, then the line; numbers go on from the first selected line's number, or start at 1.
// The removers take away the number and the blanks after it that the format put there, whatever the
// width of the number, and never any statement text: a line numbered by hand in another layout keeps
// its statement whole, a line a statement goes on to is never taken for a numbered one, and a number
// that a statement of its procedure jumps to (GoTo, Resume, On Error GoTo) stays. Every operation builds
// the new text of the module first and changes the module in one step.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vbide {
class VBE;
class VBComponent;
class CodeModule;
}  // namespace vbide

namespace modVBIDEFunctions {

// Removes the numbers when any line after the declarations starts with a digit, else adds them.
// True when the caller may go on with its other passes on the component (also when it was left alone:
// never saved, read-only source file, a kind that takes no numbers); False when a pass stopped on an
// error (the read-only warnings, or the error form, have then been shown).
bool Invert_LineNumbers_Mod(std::shared_ptr<vbide::VBE>& vbe, std::shared_ptr<vbide::VBComponent>& component);

// The two passes of the toggle; failed is set True when a pass stops on an error, False when it ends.
void Add_Line_Numbers_Mod(std::shared_ptr<vbide::VBE>& vbe, std::shared_ptr<vbide::VBComponent>& component,
                          bool& failed);
void Remove_Line_Numbers_Mod(std::shared_ptr<vbide::VBE>& vbe, std::shared_ptr<vbide::VBComponent>& component,
                             bool& failed);

// The toggle's passes as functions of the lines below a module's declarations (one element a line, no
// line breaks), for a kind of module that takes numbers. The module passes above are these over a
// component's lines.
// Every statement in a procedure after its Dim and On Error lines numbered, from 1 after each title.
std::vector<std::string> NumberedLines(std::vector<std::string> lines);
// The numbers taken away, but for one that a statement of its procedure jumps to.
std::vector<std::string> UnnumberedLines(std::vector<std::string> lines);
// A statement (not a comment, a title or a line a statement goes on to) starts with a number that
// UnnumberedLines takes away: one that no statement of its procedure jumps to.
bool HasNumberedStatement(const std::vector<std::string>& lines);
// The toggle: UnnumberedLines when HasNumberedStatement, else NumberedLines.
std::vector<std::string> InvertedLineNumbers(std::vector<std::string> lines);

// The selection commands (first and last selected line, both included).
void AddLineNumbersToSelectedCode(vbide::CodeModule& codeModule, long firstLine, long lastLine);
void RemoveLineNumbersFromSelectedCode(vbide::CodeModule& codeModule, long firstLine, long lastLine);

// Writes the lines of `after` that differ from `before` (both the module's lines from `first` on, one
// element per line, no line breaks inside). The module is checked first (40198 when it cannot be
// changed), so either every changed line is written or none is; unchanged lines are not touched.
void ReplaceChangedLines(vbide::CodeModule& module, long first, const std::vector<std::string>& before,
                         const std::vector<std::string>& after);
// The same with the changed lines given: `changed` holds the indexes into `after` of the lines that
// differ from the module's, in ascending order (`after` may view the module's own lines where they
// stay as they are).
void ReplaceChangedLines(vbide::CodeModule& module, long first, const std::vector<std::string_view>& after,
                         const std::vector<std::size_t>& changed);

// The number at the start of the text as decimal text without leading zeros; "-999" when the text does
// not start with a digit.
std::string GetNumberedCodeLineNumber(std::string_view text);

}  // namespace modVBIDEFunctions
