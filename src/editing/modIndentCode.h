// Re-indenting code: every statement gets a whole number of indent units (the editor's tab width) as
// its leading blanks, after the blocks that enclose it. Only blanks change: leading blanks and tabs,
// trailing blanks, the blanks after a ": " separator and before a trailing comment. Procedure, Type and
// Enum titles are never rewritten. Each module is indented on its own (no state is carried from one
// module to the next) and its new text is written in one step.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/vb/CodePage.h"

class frmProgress;

namespace vbide {
class CodeModule;
class VBComponent;
class VBProject;
}  // namespace vbide

namespace modIndentCode {

// The message a project run gives when it passed over a component that cannot be changed.
inline constexpr std::string_view ReadOnlyMessage =
    "The code of at least one file was not indented due to being either readonly or checked in within Source "
    "Code control.";

// Indents the whole module; errors are passed over; always True.
bool CodeIndentModuleLevel(vbide::CodeModule& codeModule);

// Indents every component of the project that has code. A component whose source file is read-only is
// passed over and `message` receives ReadOnlyMessage (it is never cleared). With showProgress the shared
// progress form's lblModule and prgModule follow the run: `progress` (the code maintenance tool's, set up
// by it), or a form of the indenter's own when none is given. True at the end of the components; False
// when an unexpected error ended the run (it has been reported, ".modIndentCode.CodeIndentProjectLevel").
bool CodeIndentProjectLevel(vbide::VBProject& project, std::string& message, bool showProgress,
                            frmProgress* progress = nullptr);

// Re-indents lines first..last of the module.
void IndentLines(vbide::CodeModule& codeModule, long firstLine, long lastLine);

// The indent pass as a function of a module's lines (one element a line, no line breaks): the lines with
// lines first..last (1-based, clipped to the lines there are) indented by `unit` blanks a level, every
// other line as it was. IndentLines is this pass over a code module's lines, read in its code page: the
// lines' characters are read by it (the second byte of a character of two is never taken for code) and
// a comment line put under the comment above it goes by the columns the code window shows
// (vb::CodePage::Columns).
std::vector<std::string> IndentedLines(std::vector<std::string> lines, long unit, long first, long last,
                                       const vb::CodePage& cp = vb::CodePage::Windows1252());

// What one run carries from line to line; every module starts afresh.
struct LineState {
    bool lineContinued = false;  // the statement goes on to the next line
    bool ifContinued = false;    // an If whose condition goes on to the next line
    bool thenContinued = false;  // an If whose line ends with "Then _": a block If when its statement ends there
    bool inTypeOrEnum = false;   // between a Type or Enum title and its End
};

// The openers and closers that begin one statement, and whether it is a procedure, Type or Enum title.
// Reads and updates the continued-If and Type/Enum state of the run.
void CheckLine(std::string_view statement, LineState& state, long& opens, long& closes, bool& titleLine);

// What the pass does with a line.
enum class Placement {
    Indent,     // write it indented
    FlushLeft,  // write it at the left margin: a Dim right under a procedure title
    Leave,      // leave it as it is
};

// The placement of line text L at line n of the module.
Placement IndentLineIfDeclaration(std::string_view lineText, long lineNumber, vbide::CodeModule& codeModule);

// A line whose stored text is not empty exists.
bool DoesCodeModuleHaveCode(vbide::CodeModule& codeModule);
// The component's code module can be reached and its lines counted.
bool HasCodeModule(vbide::VBComponent& component);

}  // namespace modIndentCode
