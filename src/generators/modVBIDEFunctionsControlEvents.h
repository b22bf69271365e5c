// The Control Coder's control events: the event list of a control type, and the code that follows a
// control removed from or renamed on a form designer.
//
// Event lists are the add-in folder's Events\<ProgID>.txt, one event line per non-blank line
// ("Click()", "KeyDown(KeyCode As Integer, Shift As Integer)"), CR LF, Windows-1252.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vbide {
class CodeModule;
class VBControl;
class VBE;
}

namespace modVBIDEFunctions {

// The event lines of the ProgID's list in file order; found tells that the list was read (a list of
// blank lines only gives no lines and found). A ProgID that is not a dotted name has no list. Errors are
// reported (".modVBIDEFunctions.GetControlEvents") and leave found false.
std::vector<std::string> GetControlEvents(std::string_view progId, bool& found);

}  // namespace modVBIDEFunctions

namespace controlcoder {

// The control was removed: with DeCoonDelC13 on, its event procedures are deleted (its designer's
// procedures whose name's part before the last "_" is the control's: for a type with an event list only
// its events, for an ActiveX or user control any <name>_<event>; cmd_OK_Click is cmd_OK's, not cmd's),
// after a question when OfDelCoDCon14 is on; nothing while other members of its control array remain on
// the designer.
void ItemRemoved(vbide::VBE& vbe, vbide::VBControl& control);
// The control was renamed: with gf3sdgsfg3sfg not 0, the code of the open projects names it anew as the
// language reads it: the control in its form's code, through its form's name in the other modules
// (frmMain.Text1, frmMain!Text1, a With on the form, a variable of the form's type), and its event
// procedures with their calls (Old_Click becomes New_Click; for a type with an event list only its
// events, for an ActiveX or user control any Old_<event>; cmd_OK_Click is cmd_OK's, not cmd's), and in
// the form's string literals an event procedure's whole name. A local of the old name, a member of
// another object (Combo1.List), another form's control, comments and other text of strings stay. While
// other members of its control array keep the old name, the code stays theirs. When the form holds an
// event procedure of the new name for an event the old name has one for (New_Click beside Old_Click),
// nothing is renamed and a refusal says so: a second procedure of one name would not compile. A place
// that may name the control at run time in a way the code does not tell (obj.Text1 with obj As Object,
// CallByName f, "Text1") keeps the old name, and a message lists those places.
void ItemRenamed(vbide::VBE& vbe, vbide::VBControl& control, std::string_view oldName);

// How ReplaceWord finds the word.
struct WordReplace {
    // `from`_Tail, the start of an identifier, is the word too when eventTail accepts Tail (an event
    // procedure's name).
    std::function<bool(std::string_view)> eventTail;
};
// Replaces every whole-word occurrence of `from` in the text by `to` (in its strings and comments too),
// its letters compared as the language compares names (without regard to case, in the code page); a
// word is made of the code page's letters, digits and "_". The Template Coder's copy of a procedure.
std::string ReplaceWord(std::string_view text, std::string_view from, std::string_view to,
                        const WordReplace& how = {});

}  // namespace controlcoder
