// The line grammar of designer blocks (`Begin VB.Form ... End`, `BeginProperty Font ... EndProperty`) and
// of a class module's BEGIN ... END block. Every reader of these blocks classifies lines here and checks
// their nesting with Nesting, so that the component reader (where a file's header ends) and the designer
// parser (the controls) accept exactly the same files. Keywords are matched in any letter case; blanks
// are spaces and tabs.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vbide::designer_Grammar {

// Controls and property groups nest at most this deep (the IDE's forms never come close); a deeper
// block is refused with a message rather than read level by level without bound.
inline constexpr std::size_t kMaxNesting = 100;
// Controls that a tool adds or moves nest at most this deep, leaving room for the property groups of the
// deepest control, so that what the designer writes it can always read again.
inline constexpr std::size_t kMaxControlNesting = kMaxNesting / 2;

enum class Kind { Begin, End, BeginProperty, EndProperty, Other };

struct Line {
    Kind kind = Kind::Other;
    // Begin: the class ("VB.Form") and the name after it. BeginProperty: the group's name and what
    // follows it (its {GUID}). Empty when the line has none.
    std::string_view first, second;
};

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }
inline std::string_view TrimLeft(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    return s;
}
inline std::string_view Trim(std::string_view s) {
    s = TrimLeft(s);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

Line Classify(std::string_view text);

// A name a Begin line may give a control or the form: a letter, then letters, digits and underscores, as
// the language's names are (Windows-1252 letters among them). A byte of 128 or more is taken with the byte
// after it, as the two bytes of a letter of a double-byte code page (whose second byte may be any), so that
// the names of such projects pass.
bool IsControlName(std::string_view name);

// Follows the nesting of the lines of one block, one line at a time. Problem() names the first fault
// ("" while there is none): an End or a Begin inside a property group, an End or EndProperty that
// closes nothing, nesting deeper than kMaxNesting.
class Nesting {
public:
    // Takes the next line; gives false once the nesting is faulty.
    bool Take(const Line& line);
    std::size_t Depth() const { return open_.size(); }
    const std::string& Problem() const { return problem_; }
    // What is still open at the end of the text, as a problem ("" when nothing is).
    std::string Unclosed() const;

private:
    std::vector<Kind> open_;
    std::string problem_;
};

}  // namespace vbide::designer_Grammar
