// The grammar of a procedure's title line, and the few word tests the line readers share.
//
// A title is   [Public | Private | Friend] [Static] (Sub | Function | Property Get | Let | Set) name
// with at least one blank (space or tab) after every keyword, the name followed by its parameter list, a
// comment or the line's end. Nothing else is a title: "SubTotal = 1", "Public Subject As String",
// "Private Declare Sub ..." and the Type members "sUB As Long" and "Function As Long" are not.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/vbide/code/Text.h"

namespace sourcetext {

enum class TitleKind { None, Sub, Function, PropertyGet, PropertyLet, PropertySet };

struct ProcedureTitle {
    TitleKind kind = TitleKind::None;
    std::string scope;     // "Public", "Private", "Friend" as written, or empty
    bool isStatic = false;
    std::string name;      // the procedure's name, up to "(" or the first blank
    explicit operator bool() const { return kind != TitleKind::None; }
    bool IsProperty() const {
        return kind == TitleKind::PropertyGet || kind == TitleKind::PropertyLet || kind == TitleKind::PropertySet;
    }
};

// Reads a title that starts at the first character of `text` (nothing is trimmed: a leading blank gives
// no title). `ignoreCase` compares the keywords without regard to letter case.
ProcedureTitle ParseProcedureTitle(std::string_view text, bool ignoreCase = false);

// A space or a tab.
inline bool IsBlankChar(char c) { return c == ' ' || c == '\t'; }

// `text` starts with `word` followed by a blank (`word` as a whole first word of a longer text).
bool StartsWithWord(std::string_view text, std::string_view word, bool ignoreCase = false);

// The text with every blank at its start removed (spaces and tabs).
std::string_view SkipBlanks(std::string_view text);

// The 0-based position of the apostrophe that opens the line's comment (one outside every double-quoted
// string, a doubled quote standing for one quote inside a string), or npos.
std::size_t CommentStart(std::string_view text);

// `line` is a comment line that goes on with the comment of the line above it: its apostrophe stands in
// the column of the apostrophe that opens the comment of `above`, which is not in the first column (a
// comment after code, "Private mlngCount As Long   ' how many there are," with "' counted on every
// call" under it).
bool ContinuesCommentAbove(std::string_view above, std::string_view line);

// The last line that belongs to the declarations, which end at line `declarations` of a module of `last`
// lines: past it, the comment lines that go on with the comment of the line above (ContinuesCommentAbove).
// `line(l)` gives line l (1-based).
template <class LineAt>
long DeclarationsWithTheirComments(long declarations, long last, const LineAt& line) {
    while (declarations >= 1 && declarations < last && ContinuesCommentAbove(line(declarations), line(declarations + 1)))
        ++declarations;
    return declarations;
}

}  // namespace sourcetext

// ---- Logical lines ----
//
// The language joins a physical line that ends in " _" with the next one, for a compiler directive
// ("#If A Or _" / "    B Then") and for a comment ("' see the file & _" / "  log for details") as for a
// statement: together they are one logical line, of the kind its first physical line gives it. Every
// reader and writer of source text asks here (the code model's own reader is the same one), so a
// continuation line is never taken for a line of its own.
namespace sourcetext {

using LineKind = vbide::code_Text::LineKind;

// The line goes on on the next one: its last character other than a blank is "_", standing alone or
// after a blank ("My_" and "a_" do not go on).
bool IsContinued(std::string_view text);
// The logical line goes on from `line` to `next`: `line` is continued and `next` is not empty; an empty
// line ends a statement or a comment whatever the line above it ends with.
inline bool GoesOnTo(std::string_view line, std::string_view next) { return vbide::code_Text::GoesOnTo(line, next); }

// The kind of a logical line, from its first physical line: blank, comment ("'" or "Rem"), compiler
// directive ("#"), or code (a line number in front makes a line code).
LineKind KindOf(std::string_view firstLine);

// One logical line of a text given as physical lines: the indexes of its first and last physical
// lines (0-based, both included) and its kind.
struct LogicalLine {
    std::size_t first = 0;
    std::size_t last = 0;
    LineKind kind = LineKind::Blank;
};

// The logical lines of the physical lines, in order; a continued last line ends its logical line.
std::vector<LogicalLine> LogicalLines(const std::vector<std::string>& lines);
std::vector<LogicalLine> LogicalLines(const std::vector<std::string_view>& lines);

}  // namespace sourcetext

namespace sourcetext {

// The statements of a line: its code before the comment, cut at every statement separator ":" outside
// double-quoted strings (a named argument's ":=" is no separator). "Dim a As X: Dim b As Y" gives
// "Dim a As X" and " Dim b As Y"; a line without code gives one empty statement.
std::vector<std::string> SplitStatements(std::string_view text);

// The pieces of a declaration list between its commas; a comma inside parentheses (the bounds of an
// array) does not split.
std::vector<std::string> SplitDeclarationList(std::string_view text);

// The position of the ")" that closes the "(" at `open`, or npos; text in quotes is passed over.
using vbide::code_Text::ClosingParenthesis;

}  // namespace sourcetext
