// What the designer's files share (internal to platform/vbide's Designer*.cpp): error numbers, the
// designer's line layout (three blanks a level), the text split into lines, and a property line's value
// and companion reference.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/NamesOnDisk.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/designer/Designer.h"
#include "platform/vbide/designer/Companion.h"
#include "platform/vbide/designer/Grammar.h"
#include "platform/vbide/code/Text.h"

namespace vbide::designer_Text {
inline constexpr long kInvalidCall = 5;
inline constexpr long kOutOfRange = 9;
inline constexpr long kTypeMismatch = 13;
inline constexpr std::string_view kCrLf = "\r\n";
inline constexpr std::string_view kStdFontGuid = "{0BE35203-8F91-11CE-9DE3-00AA004BB851}";

inline std::string Indent(int level) { return std::string(static_cast<std::size_t>(std::max(level, 0)) * 3, ' '); }

using designer_Grammar::Kind;
using designer_Grammar::Trim;
using designer_Grammar::TrimLeft;

// The line moved by `delta` nesting levels (3 spaces each).
inline std::string Reindent(const std::string& line, int delta) {
    if (delta == 0) return line;
    if (delta > 0) return Indent(delta) + line;
    std::size_t remove = static_cast<std::size_t>(-delta) * 3, n = 0;
    while (n < remove && n < line.size() && line[n] == ' ') ++n;
    return line.substr(n);
}

// "line 12: why"; the component reader puts the file's name in front.
[[noreturn]] inline void BadFile(std::size_t lineNumber, std::string_view why) {
    vb::Raise(kDesignerFileInvalid, "", "line " + std::to_string(lineNumber) + ": " + std::string(why));
}

// The text with every line end (CR LF, LF or a lone CR) written as `lineEnd`.
inline std::string WithLineEnd(std::string_view s, std::string_view lineEnd) {
    std::string out;
    out.reserve(s.size() + s.size() / 16);
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r') {
            out += lineEnd;
            if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
        } else if (s[i] == '\n') {
            out += lineEnd;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The first line end of the text (CR LF, LF or CR); CR LF for a text without one.
inline std::string FirstLineEnd(std::string_view s) {
    const std::size_t at = s.find_first_of("\r\n");
    if (at == std::string_view::npos) return std::string(kCrLf);
    if (s[at] == '\n') return "\n";
    return at + 1 < s.size() && s[at + 1] == '\n' ? std::string(kCrLf) : std::string("\r");
}

// The text split into lines without their ends; `ends` gets the offset just past each line's end.
struct Lines {
    std::vector<std::string_view> text;
    std::vector<std::size_t> next;
};

inline Lines SplitLines(std::string_view s) {
    Lines out;
    std::size_t start = 0;
    while (start < s.size()) {
        std::size_t i = code_Text::FindLineBreakOrNul(s, start);
        while (i < s.size() && s[i] == '\0') i = code_Text::FindLineBreakOrNul(s, i + 1);
        out.text.push_back(s.substr(start, i - start));
        if (i < s.size() && s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') i += 2;
        else if (i < s.size()) i += 1;
        out.next.push_back(i);
        start = i;
    }
    return out;
}

// Where the value of a property line starts (after the "=" and its blanks); npos for another line.
inline std::size_t ValueStart(std::string_view line) {
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return std::string_view::npos;
    std::size_t at = eq + 1;
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    return at;
}

// A line's reference to the companion `name`; `other` when the line names that companion otherwise.
struct FoundReference {
    std::optional<designer_Companion::Reference> reference;
    bool other = false;
};

// A companion's name is matched as the platform matches file names: a form file names it in the code
// page (F\xf3rm1.frx) and a checkout has it in UTF-8, in any case.
inline FoundReference FindReference(std::string_view line, std::string_view name) {
    FoundReference out;
    if (const std::size_t at = ValueStart(line); at != std::string_view::npos) {
        std::string_view value = line.substr(at);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
        if (auto r = designer_Companion::ParseReference(value); r && os::SameFileName(r->file, name)) {
            out.reference = std::move(r);
            return out;
        }
    }
    // "name": anywhere else on the line
    for (std::size_t close = line.find("\":"); close != std::string_view::npos && !out.other;
         close = line.find("\":", close + 1)) {
        const std::size_t open = close == 0 ? std::string_view::npos : line.rfind('"', close - 1);
        out.other = open != std::string_view::npos &&
                    os::SameFileName(line.substr(open + 1, close - open - 1), name);
    }
    return out;
}

inline const std::vector<EnumName>& NoNames() {
    static const std::vector<EnumName> none;
    return none;
}

}  // namespace vbide::designer_Text
