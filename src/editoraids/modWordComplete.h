// Word completion: the abbreviation typed just left of the caret becomes the code stored for it in the
// word list (settings section "WCW92": value name = typed text, data = the code), with its placeholders
// filled, its further lines indented to the word's column and the caret put where the code's
// "<Cursor Position>" stood. It works in the active code pane of the connection's IDE (globals::VBEInstance).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/OptionNames.h"
#include "settings/SettingsTree.h"

namespace forms {
class MSFlexGrid;
}

namespace modWordComplete {

// The settings section of the word list.
inline constexpr std::string_view kWordList = settings::kWordComplete;
// The option that fills the form property placeholders ("0" off, any other number on).
inline constexpr std::string_view kUseFormProperties = settings::option::kUseFormProperties;
inline constexpr std::string_view kCursorPosition = "<Cursor Position>";

// (typed text, code) in stored order.
using WordList = std::vector<std::pair<std::string, std::string>>;

// One completion at the caret of the active code pane. Reports its own failures.
void Complete_Word();

// The stored list, empty when the section is missing or empty. With a grid, a list that is not empty
// also fills it: rows 1..n the entries (column 0 the typed text, column 1 the code), n + 2 rows in all,
// the current cell column 0 of the blank row after the last entry. Errors are reported and give an
// empty list.
WordList Load_Words(forms::MSFlexGrid* grid = nullptr);

// The 51 form properties a code can name as "<" + name + ">", in their fixed order.
const std::vector<std::string>& FormPropertyNames();

// The expansion of a word at a caret, worked out on the text alone (no placeholder but the cursor
// marker is touched): the new text of the caret line (its CR LF pairs become lines) and where the
// caret goes, as a line offset and a column; `found` is false when no word at the caret matches.
struct Expansion {
    bool found = false;
    std::string line;
    long lineOffset = 0;
    long column = 0;
};
// The word at column `caret` of `text`, as the engine takes it: after the last space of the first
// `caret` characters, trailing spaces removed; also its start (the spaces before it, S).
std::pair<std::string, long> WordAtCaret(const std::string& text, long caret);
// The entry of the word (letter case ignored), or null.
const std::pair<std::string, std::string>* FindWord(const WordList& words, std::string_view word);
// Builds the new line from the caret line, the word's start and length, and the filled-in code.
Expansion Expand(const std::string& text, long wordStart, long wordLength, std::string code);

}  // namespace modWordComplete

namespace modVBIDEFunctions {
// The control part of an event procedure's name: the text before its first "_" ("cmdOK_Click" gives
// "cmdOK"); "" for a blank name or one without "_".
std::string GetControlNameFromControlEventName(std::string_view procedureName);
}  // namespace modVBIDEFunctions
