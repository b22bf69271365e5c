// Comments, blank lines, line numbers and line counts of single source lines and blocks.
#include <algorithm>
#include <string>

#include "codereaders/SourceText.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"

namespace modVBIDEFunctions {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

// Counts leading spaces only, so a tab ends the count.
long White_Space(std::string_view text) {
    long count = 0;
    while (count < static_cast<long>(text.size()) && text[static_cast<std::size_t>(count)] == ' ') ++count;
    return count;
}

bool Is_Blank_Line(std::string_view text) { return vb::Trim(text).empty(); }

bool Is_Comment_Line(std::string_view text) {
    std::string trimmed = vb::Trim(text);
    return !trimmed.empty() && trimmed.front() == '\'';
}

// The digit must be the very first character: an indented number doesn't count.
bool Starts_With_Line_Number(std::string_view text) { return !text.empty() && IsDigit(text.front()); }

// For "10 x = 1" the space is at 3, Left gives "10 " and the trimmed width is 2. Without a space
// InStr gives 0, and so does this.
long Find_Width_Of_LineNumber(std::string_view text) {
    long space = vb::InStr(text, " ");
    return vb::Len(vb::Trim(vb::Left(text, space)));
}

// The space after the number stays: "10 x = 1" becomes " x = 1".
std::string Strip_Line_Number(std::string_view text) {
    if (!Starts_With_Line_Number(text)) return std::string(text);
    return vb::Mid(text, Find_Width_Of_LineNumber(text) + 1);
}

// Counts matches that don't overlap: "aaaa" holds "aa" twice. Empty text gives -1, not 0, so
// callers can tell it apart.
long CountOccurrences(const std::string& text, const std::string& delimiter) {
    if (text.empty()) return -1;
    // An empty delimiter would be found at the same place for ever, so it must be dealt with
    // before the loop.
    if (delimiter.empty()) return 0;
    long count = 0;
    for (std::size_t at = text.find(delimiter); at != std::string::npos; at = text.find(delimiter, at + delimiter.size()))
        ++count;
    return count;
}

std::string RemoveComments(std::string_view text, bool /*fromAutoDocumentor: nothing here can fail*/) {
    if (Is_Blank_Line(text)) return {};
    // The cap at the text's size keeps the whole line when CommentStart lies beyond its end.
    return std::string(text.substr(0, std::min(text.size(), sourcetext::CommentStart(text))));
}

// Counts lines with something left once the comment is removed, so blank lines and lines holding
// only a comment drop out.
long CountCodeLines(std::string_view block) {
    long count = 0;
    for (const std::string& line : vb::Split(block, vb::vbCrLf))
        if (!vb::Trim(RemoveComments(line, false)).empty()) ++count;
    return count;
}

// If the last line can't be read, last stays empty and the answer is true. CreateEventProcedure
// then adds no line break before its text.
bool IsLastLineBlank(vbide::CodeModule& module) {
    std::string last;
    vb::Quietly([&] { last = module.Lines(module.CountOfLines(), 1); });
    return Is_Blank_Line(last);
}

// The added 1 turns the number of the last line belonging to the declarations into that of the
// line after it: 5 gives 6.
long DeclarationInsertLine(const vbide::CodeModule& module) {
    return sourcetext::DeclarationsWithTheirComments(module.CountOfDeclarationLines(), module.CountOfLines(),
                                                     [&](long l) { return module.Line(l); }) + 1;
}

bool Is_Dim_Line(std::string_view text) { return vb::Left(vb::Trim(text), 3) == "Dim"; }

}  // namespace modVBIDEFunctions
