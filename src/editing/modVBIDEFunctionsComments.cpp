// Comment boxes and comment blocks.
#include "editing/modVBIDEFunctionsComments.h"

#include <string>
#include <vector>

#include "editing/modVBIDEFunctionsEdit.h"
#include "codereaders/IdeObjects.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/code/CodePane.h"
#include "settings/HeaderStyle.h"
#include "shared/frmVBError.h"

namespace modVBIDEFunctions {

namespace {

// Inserts empty comment boxes at a line and adds or removes the leading apostrophes of a
// selection. Both box commands go through WriteBox, which takes its indent from BoxIndent and
// builds all of its lines before a single insertion. Both block commands get whole logical lines
// from SelectedLines, change the text in memory and write it back in one replacement. The four
// commands run their work inside ReportedModuleWrite.
constexpr std::string_view kModule = "modVBIDEFunctions";
// How many lines the indent walk looks at before it gives up.
constexpr int kIndentWalkSteps = 21;
// The border's length in comment characters.
constexpr std::size_t kBoxBorder = 67;
// IsSpacesOnly counts this line as blank, so a box put next to an existing separator adds no
// second one.
constexpr std::string_view kSeparator = " ";

// A line outside the module reads as an empty line.
std::string LineOrEmpty(vbide::CodeModule& module, long line) {
    return line >= 1 && line <= module.CountOfLines() ? module.Lines(line, 1) : std::string{};
}

// Empty or spaces only (a tab is not blank here).
bool IsSpacesOnly(std::string_view text) { return vb::Trim(text).empty(); }

// The indent of a box above `line`: false when the walk found no end.
bool BoxIndent(vbide::CodeModule& module, long line, long& indent) {
    long current = line;
    for (int step = 0; step < kIndentWalkSteps; ++step) {
        std::string text = LineOrEmpty(module, current);
        if (!IsSpacesOnly(text)) {
            indent = White_Space(text);
            return true;
        }
        ++current;
        // Tested only after the step down, so a box asked for on the End line itself takes that
        // line's own indent.
        if (current <= module.CountOfLines() && At_Procedure_End(module, current)) {
            indent = 0;
            return true;
        }
        if (vb::UCase(vb::Trim(LineOrEmpty(module, current))).starts_with("EXIT")) {
            indent = 0;
            // Ahead of an Exit line the nearest filled line above `line` gives the indent; it
            // stays 0 when there is none.
            for (long up = line - 1; up >= 1; --up) {
                std::string above = module.Lines(up, 1);
                if (!IsSpacesOnly(above)) {
                    indent = White_Space(above);
                    break;
                }
            }
            return true;
        }
    }
    return false;
}

void WriteBox(vbide::CodeModule& module, long line, int middleLines) {
    long indent = 0;
    if (!BoxIndent(module, line, indent)) return;
    const std::string C = settings::ReadHeaderStyle().CommentCharacter();
    // C.front() below needs at least one character.
    if (C.empty()) vb::Raise(5);
    const std::string I(static_cast<std::size_t>(indent), ' ');
    const std::string border = I + "'" + std::string(kBoxBorder, C.front());
    const std::string middle = I + "'" + C + (middleLines == 1 ? "       " : "   ");
    std::vector<std::string> lines;
    const bool separatorAbove = !IsSpacesOnly(LineOrEmpty(module, line - 1));
    if (separatorAbove) lines.emplace_back(kSeparator);
    lines.push_back(border);
    for (int i = 0; i < middleLines; ++i) lines.push_back(middle);
    lines.push_back(border);
    if (!IsSpacesOnly(LineOrEmpty(module, line))) lines.emplace_back(kSeparator);
    ReplaceCodeLines(module, line, 0, JoinCodeLines(lines));
    const long caretLine = line + (separatorAbove ? 1 : 0) + 1;
    codereaders::Require(module.CodePane()).SetSelection(caretLine, indent + 3, caretLine, indent + 3);
}

// The selection's whole lines, widened to whole logical lines: a statement or a comment continued over
// several lines is commented, or uncommented, whole.
void SelectedLines(vbide::CodePane& pane, long& first, long& last) {
    long startColumn = 0, endColumn = 0;
    // The columns are dropped, so a partly selected line counts as a whole one.
    pane.GetSelection(first, startColumn, last, endColumn);
    if (auto module = pane.CodeModule()) WidenToLogicalLines(*module, first, last);
}

bool StartsWithApostrophe(std::string_view text) { return !text.empty() && text.front() == '\''; }

// Without the apostrophe that opens the line (leading spaces allowed); other lines unchanged.
std::string Uncommented(std::string_view text) {
    // Takes off one level only: "  ''x" becomes "  'x".
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos || text[first] != '\'') return std::string(text);
    return std::string(text.substr(0, first)) + std::string(text.substr(first + 1));
}

}  // namespace

void Write_3Line_Comment_Block(vbide::CodeModule& module, long line) {
    ReportedModuleWrite(kModule, "Write_3Line_Comment_Block", module.Name(), [&] { WriteBox(module, line, 1); });
}

void Write_5Line_Comment_Block(vbide::CodeModule& module, long line) {
    ReportedModuleWrite(kModule, "Write_5Line_Comment_Block", module.Name(), [&] { WriteBox(module, line, 3); });
}

void Write_Comment_Block(vbide::CodePane& pane) {
    vbide::CodeModule& module = codereaders::Require(pane.CodeModule());
    ReportedModuleWrite(kModule, "Write_Comment_Block", module.Name(), [&] {
        long first = 0, last = 0;
        SelectedLines(pane, first, last);
        std::vector<std::string> lines = ReadCodeLines(module, first, last);
        // Blank lines and existing comments get one too, so uncommenting the same lines restores
        // them exactly.
        for (std::string& text : lines) text.insert(0, 1, '\'');
        ReplaceShownCodeLines(module, first, last - first + 1, JoinCodeLines(lines));
        pane.SetSelection(first, 1, first, 1);
    });
}

void Write_Uncomment_Block(vbide::CodePane& pane) {
    vbide::CodeModule& module = codereaders::Require(pane.CodeModule());
    ReportedModuleWrite(kModule, "Write_Uncomment_Block", module.Name(), [&] {
        long first = 0, last = 0;
        SelectedLines(pane, first, last);
        std::vector<std::string> lines = ReadCodeLines(module, first, last);
        if (first == last) {
            // The blank test comes first because front() needs a non-empty string.
            const std::string& only = lines.front();
            if (!IsSpacesOnly(only) && vb::LTrim(only).front() != '\'') return;
        } else {
            // In a longer selection the apostrophe must stand in column 1, and one line without it
            // ends the command before anything is written.
            for (std::size_t i = 0; i + 1 < lines.size(); ++i)
                if (!StartsWithApostrophe(lines[i])) return;
            if (!StartsWithApostrophe(lines.back()) && !IsSpacesOnly(lines.back())) return;
        }
        for (std::string& text : lines) text = Uncommented(text);
        ReplaceShownCodeLines(module, first, last - first + 1, JoinCodeLines(lines));
        pane.SetSelection(first, 1, first, 1);
    });
}

}  // namespace modVBIDEFunctions
