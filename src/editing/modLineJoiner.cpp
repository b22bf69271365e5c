// The line joiner.
#include "editing/modLineJoiner.h"

#include "editing/modVBIDEFunctionsEdit.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/forms/User.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/code/CodePane.h"
#include "platform/vbide/project/VBComponent.h"
#include "shared/frmVBError.h"

namespace modGeneral {

namespace {

constexpr std::string_view kModule = "modGeneral";

std::string_view RTrimSpaces(std::string_view text) {
    const std::size_t last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

// The line goes on onto the next one: its text, trailing blanks cut, ends with "_".
bool Continues(std::string_view line) {
    const std::string_view t = RTrimSpaces(line);
    return !t.empty() && t.back() == '_';
}

bool HasCode(std::string_view line) { return !vb::Trim(modVBIDEFunctions::RemoveComments(line, false)).empty(); }

// A continued line as it stands in the joined text, up to the blank that joins it to the next: the
// marker " _" becomes that blank; an underscore without a blank before it stays, and the blank follows.
std::string JoinedPart(std::string_view line) {
    std::string t(RTrimSpaces(line));
    if (t.size() >= 2 && t.ends_with(" _"))
        t.pop_back();
    else
        t += ' ';
    return t;
}

}  // namespace

std::string RemovevbLfFromString(std::string_view text) {
    return vb::Reported(kModule, "RemovevbLfFromString", [&] {
        std::string out;
        out.reserve(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '\n') {
                out += text[i];
                continue;
            }
            while (i + 1 < text.size() && (text[i + 1] == ' ' || text[i + 1] == '\n')) ++i;
        }
        return out;
    });
}

void JoinLines(vbide::CodeModule& codeModule, long line, long column) {
    auto component = codeModule.Parent();
    const std::string name = component ? component->Name() : codeModule.Name();
    ReportedModuleWrite(kModule, "JoinLines", name, [&] {
        const std::string current = codeModule.Lines(line, 1);
        if (vb::Trim(current).empty() || !HasCode(current)) return;
        long first = line;
        while (first > 1) {
            const std::string above = codeModule.Lines(first - 1, 1);
            if (vb::Trim(above).empty() || !HasCode(above) || !Continues(above)) break;
            --first;
        }
        long last = line;
        const long count = codeModule.CountOfLines();
        while (last < count) {
            const std::string here = codeModule.Lines(last, 1);
            if (!HasCode(here) || !Continues(here)) break;
            ++last;
        }
        if (first == last) return;
        // The continued lines, each ending with its joining blank, separated by line feeds that take
        // the next line's leading blanks with them.
        std::string text;
        for (long n = first; n <= last; ++n) {
            const std::string l = codeModule.Lines(n, 1);
            text += n < last ? JoinedPart(l) + "\n" : l;
        }
        const std::string joined = RemovevbLfFromString(text);
        if (joined.size() > modVBIDEFunctions::kLongestCodeLine) {
            forms::Refuse("These lines cannot be joined: the line would be " + std::to_string(vb::Len(joined)) +
                              " characters long, and a line of code holds at most " +
                              std::to_string(modVBIDEFunctions::kLongestCodeLine) + ".",
                          forms::vbExclamation);
            return;
        }
        modVBIDEFunctions::ReplaceCodeLines(codeModule, first, last - first + 1, joined);
        vb::Quietly([&] { codeModule.CodePane()->SetSelection(first, column, first, column); });
    });
}

}  // namespace modGeneral
