// Reading the structure of a module's code: logical lines, procedure titles and ends, module-level
// declarations. Shared by the procedure table and the member list of CodeModule.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vbide/code/Text.h"
#include "platform/vbide/Enums.h"

namespace vbide::code_Scan {

// A procedure title: `[Public|Private|Friend] [Static] Sub|Function|Property Get|Let|Set <name>`, the name
// followed by its parameter list or by the line's end (a type character may end the name), as the language
// writes a title. `sUB As Long` and `Function As Long` are members of a Type block, not titles.
struct Title {
    std::string_view name;
    long kind = vbext_pk_Proc;
    bool isProperty = false;
    bool isStatic = false;
    vbext_Scope scope = vbext_Public;
};
// Recognises a title in the text of a logical line (false when the line is no title); the name is read
// as the code page has names.
bool ParseTitle(std::string_view text, Title& title, const vb::CodePage& cp = vb::CodePage::Windows1252());
// The line is `End Sub`, `End Function` or `End Property` (after an optional line number or label).
bool IsProcEnd(std::string_view text);

// A `Type` or `Enum` block opens on the line (`[Public|Private|Global] Type|Enum <name>`): "Type" or "Enum",
// "" when the line opens none. Within such a block no line is a title: its members may be named like
// keywords (`Type As Integer`, `sUB As Long`).
std::string_view BlockOpening(std::string_view text);
// The line closes the block that `opening` ("Type" or "Enum") opened.
bool ClosesBlock(std::string_view text, std::string_view opening);

// The logical lines of a text given as physical lines: calls f(first, last, kind) for each, 0-based. A
// line ending in " _" goes on to the next one unless that one is empty (code_Text::GoesOnTo).
// `line(i)` gives physical line i of `count`.
void ForEachLogicalLine(long count, const std::function<std::string_view(long)>& line,
                        const std::function<void(long, long, code_Text::LineKind)>& f);

}  // namespace vbide::code_Scan
