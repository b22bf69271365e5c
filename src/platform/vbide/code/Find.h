// The code window's search: plain text or the editor's wildcards, whole word, match case, over a
// window of lines and columns.
#pragma once

#include <functional>
#include <string_view>

#include "platform/vb/CodePage.h"

namespace vbide::code_Find {

struct Options {
    bool wholeWord = false;
    bool matchCase = false;
    bool pattern = false;
    // The module's code page (none: Windows-1252). In another, a plain target is found only at a whole
    // character, its letters matched in the other case as that code page has them (a character of two
    // bytes only as it is), and a whole word ends where that code page's name characters end: in Big5
    // "A" is no word in 乙A (A4 41 41), nor is "Foo" in Foo年.
    const vb::CodePage* codePage = nullptr;
};

// Choices the IDE leaves open, kept here:
// - the end column given in is inclusive (a match whose last character is at endColumn is found);
//   the end column given out is exclusive (just after the match), as SetSelection takes it;
// - a pattern match is the longest one at the leftmost position where the pattern matches;
// - a match never spans lines; an empty target is never found;
// - an end line of 0 searches to the module's end as -1 does, and an end column of 0 to the line's end.
bool Search(std::string_view target, long lineCount, const std::function<std::string_view(long)>& line,
            const Options& options, long& startLine, long& startColumn, long& endLine, long& endColumn);

// Within one line (0-based, [from, to)): position and length of the first match, false when none.
bool SearchLine(std::string_view target, std::string_view text, std::size_t from, std::size_t to,
                const Options& options, std::size_t& position, std::size_t& length);

}  // namespace vbide::code_Find
