// Letter case of the selection.
#include "editing/modVBIDEFunctionsCase.h"

#include "editing/modVBIDEFunctionsEdit.h"
#include "codereaders/IdeObjects.h"
#include "platform/vb/CodePage.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/code/CodePane.h"
#include "shared/frmVBError.h"

namespace modVBIDEFunctions {

namespace {

// Changes the letter case of the text selected in a code pane. The whole lines the selection
// touches are read as one text, the selection becomes a byte range in it, InCase folds that range,
// and the lines are written back before the selection is set again. For a selection over several
// lines, ExtractStringFromMultiLineString turns line and column into a position in the joined
// text.
constexpr std::string_view kModule = "modVBIDEFunctions";

bool StartsWord(char c) { return c == 0 || c == 9 || c == 10 || c == 11 || c == 12 || c == 13 || c == 32; }

}  // namespace

std::string InCase(const vb::CodePage& cp, std::string text, std::size_t from, std::size_t to, std::string_view mode) {
    const std::string m = vb::UCase(mode);
    const bool upper = m == "UCASE", lower = m == "LCASE";
    // An unknown mode gives the text back as it came, so MakeSelectionCase then writes nothing.
    if (!upper && !lower && m != "PROPER") return text;
    // The characters are walked from the text's start, by the code page: a byte of a character of two
    // (whose second byte may be an ASCII letter) is never taken for a letter of its own.
    bool start = true;
    for (std::size_t i = 0; i < text.size() && i < to;) {
        const std::size_t n = cp.CharSize(text, i);
        if (i >= from) {
            if (n == 1 && i + n <= to) {
                char& c = text[i];
                c = upper ? cp.UpperByte(c) : lower || !start ? cp.LowerByte(c) : cp.UpperByte(cp.LowerByte(c));
            }
            // Only characters inside the range set this, so a range that begins in mid-word still
            // gets a capital first. Punctuation starts no word: "o'neil-smith" becomes
            // "O'neil-smith".
            start = n == 1 && StartsWord(text[i]);
        }
        i += n;
    }
    return text;
}

std::string ExtractStringFromMultiLineString(std::string_view text, long lineIndex, long column, bool toEnd,
                                             long startColumn) {
    return vb::Reported(kModule, "ExtractStringFromMultiLineString", [&] {
        const std::vector<std::string> lines = vb::Split(text, vb::vbCrLf);
        long offset = 0;
        for (long k = 0; k < lineIndex && k < static_cast<long>(lines.size()); ++k)
            offset += vb::Len(lines[static_cast<std::size_t>(k)]) + 2;
        const long position = offset + column;
        if (toEnd) return vb::Mid(text, position);
        if (position <= 1) return std::string{};
        return vb::Mid(text, startColumn, position - startColumn);
    });
}

void MakeSelectionCase(vbide::CodePane& pane, std::string_view mode) {
    vbide::CodeModule& module = codereaders::Require(pane.CodeModule());
    ReportedModuleWrite(kModule, "MakeSelectionCase", module.Name(), [&] {
        long S = 0, SC = 0, E = 0, EC = 0;
        pane.GetSelection(S, SC, E, EC);
        if (S == E && SC == EC) return;
        const std::string T = module.Lines(S, E - S + 1);
        const std::string before = vb::Left(T, SC - 1);
        std::string selected, after;
        if (S == E) {
            selected = vb::Mid(T, SC, EC - SC);
            after = vb::Mid(T, EC);
        } else {
            after = ExtractStringFromMultiLineString(T, E - S, EC, true, SC);
            selected = ExtractStringFromMultiLineString(T, E - S, EC, false, SC);
        }
        const std::string text = InCase(module.CodePage(), T, before.size(), before.size() + selected.size(), mode);
        if (text != T) ReplaceShownCodeLines(module, S, E - S + 1, text);
        // Folding swaps single bytes in place, so the text keeps its length and the old columns
        // still mark the same characters.
        pane.SetSelection(S, SC, E, EC);
    });
}

}  // namespace modVBIDEFunctions
