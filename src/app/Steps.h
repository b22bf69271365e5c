// The steps of a session: what the person does in the IDE, one per command-line argument or per line of a
// script file.
//
//   select COMPONENT                 selects the component in the Project window
//   caret COMPONENT LINE COLUMN      puts the caret in the component's code pane (1-based)
//   selection COMPONENT L1 C1 L2 C2  selects text in the component's code pane
//   proc COMPONENT PROCEDURE         puts the caret on the procedure's title line
//   controls FORM CONTROL...         selects the controls on the form's designer ("name" or "name(index)")
//   click "CAPTION/PATH"             clicks a command bar control: the bar (or a menu of the menu bar),
//                                    then each caption; '|' may separate instead of '/'; ampersands optional
//   hotkey Ctrl+Shift+H              presses a global hot key
//   timer [MILLISECONDS]             lets the timers run (1000 ms by default, at most an hour)
//   clipboard                        prints the text the clipboard holds
// Acting on the dialog that a step opened (these follow the step that opens it):
//   set CONTROL "VALUE" | type CONTROL "KEYS" | press CONTROL | dblclick CONTROL | choose CONTROL "ITEM"
//   check CONTROL [ITEM] | uncheck CONTROL [ITEM] | focus CONTROL | key CODE [SHIFT] | close
// Answering the message box, input box or file dialog that a step showed (they follow it too):
//   answer Yes|No|OK|Cancel|Abort|Retry|Ignore | input "TEXT" | input-cancel | file PATH | dialog-cancel
//
// Words are separated by blanks; "double" or 'single' quotes keep blanks in one word (\" and \\ inside
// double quotes). In a script, blank lines and lines starting with '#' are skipped.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct Step {
    std::string where;               // "step 2" or "script.txt:3", for messages
    std::string text;                // the step as written
    std::vector<std::string> words;  // words[0] is the verb, in lower case
};

// Splits a step into words; nullopt (with the reason) when a quote is not closed.
std::optional<std::vector<std::string>> SplitWords(std::string_view text, std::string& error);

// Checks a step's verb, word count and numbers; answers "" when well-formed, else what is wrong.
std::string CheckStep(const Step& step);

// Whether the verb acts on an open dialog, or answers a box.
bool IsDialogVerb(std::string_view verb);
bool IsAnswerVerb(std::string_view verb);

// ASCII letters in lower case: verbs, button names and key names are compared so.
std::string Lower(std::string s);

}  // namespace app
