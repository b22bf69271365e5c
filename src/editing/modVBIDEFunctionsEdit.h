// Changing a code module in one step.
//
// A code-window command works out the whole of its new text first and then hands every change it makes
// to ApplyCodeEdits at once. The module is checked before anything is touched: a module that cannot be
// changed raises 40198 and a range outside the module raises 9, and in both cases nothing has changed.
// After the checks the changes cannot fail, so a command either changes the module completely or not
// at all.
#pragma once

#include <algorithm>
#include <deque>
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

// The edit of a command on the lines the code pane shows (a selection's case, comment marks, order):
// checked as ApplyCodeEdits checks, and every hidden attribute line of the lines stays in the module,
// with its member's line or where it stands (CodeModule::ReplaceShownLines).
void ReplaceShownCodeLines(vbide::CodeModule& module, long first, long count, const std::string& text);

// Lines first .. last of the module, one element each (an empty range gives none).
std::vector<std::string> ReadCodeLines(vbide::CodeModule& module, long first, long last);
// The same lines as views of the module's own text, for a pass that reads every line of a long module:
// they hold until the module next changes.
std::vector<std::string_view> ViewCodeLines(const vbide::CodeModule& module, long first, long last);

// Widens lines first .. last of the module to whole logical lines: a line that the one above goes on to
// belongs to that one's statement (or comment), and so does the line a continued last line goes on to.
void WidenToLogicalLines(const vbide::CodeModule& module, long& first, long& last);

// ---- The longest line ----

// The longest line of code the language reads: a module with a longer line does not load.
inline constexpr std::size_t kLongestCodeLine = 1023;
// Changing the line from `before` to `after` pushes it past kLongestCodeLine (a line that is that long
// already may be made shorter, or stay).
inline bool PushesPastLongestLine(std::string_view before, std::string_view after) {
    return after.size() > kLongestCodeLine && after.size() > before.size();
}
// One of the edits (line numbers of the module as it is) pushes a line past kLongestCodeLine: its text
// holds a line longer than that and longer than every line it takes the place of.
bool PushesPastLongestLine(const vbide::CodeModule& module, const std::vector<CodeEdit>& edits);
// The length of the longest line of `text` (split at CR LF, CR and LF).
std::size_t LongestLineOf(std::string_view text);
// A text that is to take the place of the lines `before` holds a line that no line of `before` is as
// long as, and that is longer than kLongestCodeLine.
inline bool PushesPastLongestLine(const std::vector<std::string>& before, std::string_view text) {
    std::size_t longest = 0;
    for (const std::string& line : before) longest = std::max(longest, line.size());
    const std::size_t after = LongestLineOf(text);
    return after > kLongestCodeLine && after > longest;
}
// Says, in one box, that the lines of the module (line numbers from 1) were left as they are because the
// change would have made them longer than a line of code may be; nothing when there are none.
void ShowLinesLeftAsTheyAre(std::string_view moduleName, const std::vector<long>& lines);

// A pass over lines that it reads where they stand (views) and rewrites some of: the new text of a line
// it changes is kept here, and that line's view moves to it, so the pass reads the lines as rewritten.
// A text that would push its line past the longest line is not taken: the line stays as it was, and is
// listed in LeftAsTheyAre.
class LineRewrite {
public:
    explicit LineRewrite(std::vector<std::string_view> lines) : lines_(std::move(lines)) {}
    const std::vector<std::string_view>& Lines() const { return lines_; }
    std::string_view operator[](std::size_t i) const { return lines_[i]; }
    std::size_t size() const { return lines_.size(); }
    // Line i (0-based) now reads `text`; a pass sets each line once at most, in ascending order.
    void Set(std::size_t i, std::string text) {
        if (PushesPastLongestLine(lines_[i], text)) {
            leftAsTheyAre_.push_back(i);
            return;
        }
        texts_.push_back(std::move(text));
        lines_[i] = texts_.back();
        changed_.push_back(i);
    }
    // The lines set, in ascending order.
    const std::vector<std::size_t>& Changed() const { return changed_; }
    // The lines a text was refused for, in ascending order.
    const std::vector<std::size_t>& LeftAsTheyAre() const { return leftAsTheyAre_; }
    // Those lines as line numbers of a module whose line `first` is element 0.
    std::vector<long> LeftAsTheyAre(long first) const {
        std::vector<long> out;
        for (std::size_t i : leftAsTheyAre_) out.push_back(first + static_cast<long>(i));
        return out;
    }

private:
    std::vector<std::string_view> lines_;
    std::deque<std::string> texts_;  // a deque keeps each text where its view points
    std::vector<std::size_t> changed_;
    std::vector<std::size_t> leftAsTheyAre_;
};

// The elements joined with CR LF.
std::string JoinCodeLines(const std::vector<std::string>& lines);
std::string JoinCodeLines(const std::vector<std::string_view>& lines);

// ---- Line tests shared by the commands ----

// The text without the spaces and tabs at both ends.
std::string TrimBlanks(std::string_view text);
// Empty or made of spaces and tabs only.
bool IsBlankText(std::string_view text);
// The first character that is neither a space nor a tab is an apostrophe.
bool IsCommentText(std::string_view text);
// The words of the text in upper case, one blank between each two (spaces and tabs both part words).
std::string UpperWords(std::string_view text);
// Without its line number, blanks and comment, the line is "End Sub", "End Function" or "End Property"
// (in any letter case).
bool IsProcedureEndText(std::string_view text);

}  // namespace modVBIDEFunctions
