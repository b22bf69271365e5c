// The SQL formatter's engine: turns a pasted SQL statement into the VB code that builds it in a string
// variable.
//
// Pure text: every function here is a function of its arguments (no form, clipboard or settings store),
// so the window, the tests, the benchmark and the fuzz target all call the same code. The window runs
// the pipeline Prepare, FormatCaps, FormatSQL with the options it reads from the store.
//
// The promise every caller relies on: un-quoting the strings of the generated code and joining them
// (vbCrLf, vbCr and vbLf standing for their line breaks) gives the prepared statement again, token for
// token: literals, quoted names and comments byte for byte, words equal but for their letter case.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace modSQLFormatter {

// Casing codes of the reserved words and table names; a stored code outside 0 to 3 counts as None.
inline constexpr int kCaseNone = 0;
inline constexpr int kCaseUpper = 1;
inline constexpr int kCaseLower = 2;
inline constexpr int kCaseInitialCaps = 3;

// The character position that Initial Caps. capitalises in a table name: 1 to 5; any other counts as 4,
// the position the options dialog offers first.
inline constexpr int kDefaultCapitalPosition = 4;

// The line lengths the engine takes; a length outside them is brought to the nearer bound.
inline constexpr std::int32_t kMinLineLength = 20;
inline constexpr std::int32_t kMaxLineLength = 999;

struct Casing {
    int reservedWords = kCaseNone;
    int tableNames = kCaseNone;
    int capitalPosition = kDefaultCapitalPosition;
};

struct Layout {
    std::int32_t lineLength = 50;
    bool continuation = true;
    std::string variable = "strSql";
    bool declare = true;
    bool leftAlign = false;
};

// The pasted text made one statement: outside string literals and comments every line break becomes a
// blank (the one that ends a "--" comment that more text follows is kept as it is), every tab a blank, and
// with doubleToSingleQuotes every double quote a single quote. A string literal ('...', E'...', $$...$$,
// $tag$...$tag$) and a comment keep every byte, their line breaks, tabs and double quotes included; with
// doubleToSingleQuotes a double-quoted text is a literal, its quotes made single.
std::string Prepare(std::string_view pasted, bool doubleToSingleQuotes);

// The statement with its reserved words and table names recased, whole words outside literals, names
// and comments only, and without leading and trailing blanks.
std::string FormatCaps(std::string_view statement, const Casing& casing);

// Whether FormatSQL gives the short form (one assignment, no line table): the statement is shorter than
// the line length, holds no line break, and its assignment fits in a line of the VB editor (1,023
// characters).
bool TakesShortForm(std::string_view statement, const Layout& layout);

// The code that assigns the statement to the variable, its lines ending in CR LF and the last one in the
// closing quote: cut into lines of at most the line length where a blank or a comma allows it, with line
// continuations or one assignment a line, optionally declared first. A run without a blank or a comma
// that would make a line longer than the VB editor holds is cut into strings of lines that fit.
std::string FormatSQL(std::string_view statement, const Layout& layout);

// What the line-length and variable-name boxes show when the focus leaves them: "20" for a length that is
// blank, not a number or below 20, "999" above 999; "strSql" for a blank name; else the text as typed.
std::string LineLengthText(std::string_view typed);
std::string VariableNameText(std::string_view typed);

// "" for an empty or blank text; the text without its last character when that is a comma; else the text.
std::string StripComma(std::string_view text);

}  // namespace modSQLFormatter

namespace modGeneral {

// The text with one blank inserted in front of every carriage return.
std::string AddBlankSpaceToTextInMultiLineTextBoxString(std::string_view text);

// Splits items[index] at the 1-based character position: the entry keeps what stands before it, and the
// rest becomes a new entry right after it (the later entries move one place on). An index past the end
// changes nothing; a position below 1 counts as 1.
void MoveArrayElements(std::vector<std::string>& items, std::size_t index, long position);

}  // namespace modGeneral
