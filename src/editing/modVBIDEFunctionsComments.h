// Comment boxes (three and five lines) above the cursor line, and commenting and uncommenting the
// selected lines of a code pane.
#pragma once

namespace vbide {
class CodeModule;
class CodePane;
}  // namespace vbide

namespace modVBIDEFunctions {

// Insert the box above `line`, indented like the code around it, kept apart from the code by
// one-blank separator lines; the caret goes behind the comment character of the first middle line.
void Write_3Line_Comment_Block(vbide::CodeModule& module, long line);
void Write_5Line_Comment_Block(vbide::CodeModule& module, long line);

// Puts an apostrophe in column 1 of every selected line (whole lines); the caret goes to the first.
void Write_Comment_Block(vbide::CodePane& pane);
// When every selected line is a comment (the last may be blank), removes the first apostrophe of each;
// otherwise nothing changes.
void Write_Uncomment_Block(vbide::CodePane& pane);

}  // namespace modVBIDEFunctions
