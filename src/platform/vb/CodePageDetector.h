// Tells the code page of text that does not say it (a VB6 project's files name none), from its bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/vb/CodePage.h"

namespace vb {

// Fed the bytes of a project's files one after another; the answer comes from a maintained detector
// (uchardet) over the words that hold a byte above ASCII, each word once. A project's files repeat a
// few such words many times ("café" in every header comment), and whole files are mostly ASCII: fed
// whole, the detector weighs those repeats and the English around them, and names a neighbour of the
// code page. The words are cut at ASCII blanks and signs below '@', which are never the second byte of
// a double-byte character, so a character is never cut in two.
class CodePageDetector {
public:
    void Feed(std::string_view bytes);
    // The code page, nullptr when no byte above ASCII came (ASCII reads the same in every code page) or
    // the detector names none that this program knows.
    const CodePage* Result() const;

private:
    std::unordered_set<std::string> seen_;
    std::string words_;  // the distinct words, one a line
};

}  // namespace vb
