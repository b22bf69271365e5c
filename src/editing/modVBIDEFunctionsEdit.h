// Changing a code module in one step.
//
// A code-window command works out the whole of its new text first and then hands every change it makes
// to ApplyCodeEdits at once. The module is checked before anything is touched: a module that cannot be
// changed raises 40198 and a range outside the module raises 9, and in both cases nothing has changed.
// After the checks the changes cannot fail, so a command either changes the module completely or not
// at all.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vbide {
class CodeModule;
}

namespace modVBIDEFunctions {

// Lines first .. first + count - 1 are replaced by `text` (split into lines at CR LF, CR and LF as the
// code module splits it). count 0 inserts before `first` (CountOfLines + 1 appends); no text deletes.
struct CodeEdit {
    long first = 1;
    long count = 0;
    std::optional<std::string> text;
};

// Applies the edits, whose line numbers all refer to the module as it is before the call; ranges must
// not overlap (insertions at one line come out in the order they are given in).
void ApplyCodeEdits(vbide::CodeModule& module, std::vector<CodeEdit> edits);

// One edit.
void ReplaceCodeLines(vbide::CodeModule& module, long first, long count, std::optional<std::string> text);

// Lines first .. last of the module, one element each (an empty range gives none).
std::vector<std::string> ReadCodeLines(vbide::CodeModule& module, long first, long last);

// The elements joined with CR LF.
std::string JoinCodeLines(const std::vector<std::string>& lines);

// ---- Line tests shared by the commands ----

// The text without the spaces and tabs at both ends.
std::string TrimBlanks(std::string_view text);
// Empty or made of spaces and tabs only.
bool IsBlankText(std::string_view text);
// The first character that is neither a space nor a tab is an apostrophe.
bool IsCommentText(std::string_view text);
// Without its line number, blanks and comment, the line is "End Sub", "End Function" or "End Property"
// (in any letter case).
bool IsProcedureEndText(std::string_view text);

}  // namespace modVBIDEFunctions
