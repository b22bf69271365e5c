#include "editing/modVBIDEFunctionsEdit.h"

#include <algorithm>
#include <string>

#include "codereaders/SourceText.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/forms/User.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "shared/frmVBError.h"

namespace modVBIDEFunctions {

namespace {

void CheckEdit(const vbide::CodeModule& module, long first, long count) {
    const long lines = module.CountOfLines();
    if (count < 0) vb::Raise(5);
    if (first < 1 || first > lines + 1 || first + count - 1 > lines) vb::Raise(9);
}

}  // namespace

void ApplyCodeEdits(vbide::CodeModule& module, std::vector<CodeEdit> edits) {
    for (const CodeEdit& e : edits) CheckEdit(module, e.first, e.count);
    if (edits.empty()) return;
    if (module.IsReadOnly()) RaiseModuleReadOnly(module.Name());
    // From the bottom up, so that the line numbers of the edits still to come stay valid; insertions at
    // one line go in last first, so they end up in the order given.
    std::reverse(edits.begin(), edits.end());
    std::stable_sort(edits.begin(), edits.end(), [](const CodeEdit& a, const CodeEdit& b) { return a.first > b.first; });
    // Deleting and inserting (rather than replacing a line) lets the module keep a member's hidden
    // attributes with its title wherever the title ends up, and park them while it is commented out;
    // a line the edit puts back, or only marks, keeps its bytes (ReplaceLines).
    for (const CodeEdit& e : edits) {
        if (e.count > 0 && e.text) module.ReplaceLines(e.first, e.count, *e.text);
        else if (e.count > 0) module.DeleteLines(e.first, e.count);
        else if (e.text) module.InsertLines(e.first, *e.text);
    }
}

void ReplaceCodeLines(vbide::CodeModule& module, long first, long count, std::optional<std::string> text) {
    ApplyCodeEdits(module, {CodeEdit{first, count, std::move(text)}});
}

void ReplaceShownCodeLines(vbide::CodeModule& module, long first, long count, const std::string& text) {
    CheckEdit(module, first, count);
    if (module.IsReadOnly()) RaiseModuleReadOnly(module.Name());
    module.ReplaceShownLines(first, count, text);
}

std::vector<std::string> ReadCodeLines(vbide::CodeModule& module, long first, long last) {
    std::vector<std::string> out;
    if (last < first) return out;
    out.reserve(static_cast<std::size_t>(last - first + 1));
    for (long line = first; line <= last; ++line) out.push_back(module.Lines(line, 1));
    return out;
}

std::vector<std::string_view> ViewCodeLines(const vbide::CodeModule& module, long first, long last) {
    std::vector<std::string_view> out;
    if (last < first) return out;
    out.reserve(static_cast<std::size_t>(last - first + 1));
    for (long line = first; line <= last; ++line) out.push_back(module.Line(line));
    return out;
}

void WidenToLogicalLines(const vbide::CodeModule& module, long& first, long& last) {
    const long count = module.CountOfLines();
    if (first < 1 || last > count || last < first) return;
    while (first > 1 && sourcetext::GoesOnTo(module.Line(first - 1), module.Line(first))) --first;
    while (last < count && sourcetext::GoesOnTo(module.Line(last), module.Line(last + 1))) ++last;
}

std::size_t LongestLineOf(std::string_view text) {
    std::size_t longest = 0, from = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
        longest = std::max(longest, i - from);
        if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
        from = i + 1;
    }
    return longest;
}

bool PushesPastLongestLine(const vbide::CodeModule& module, const std::vector<CodeEdit>& edits) {
    for (const CodeEdit& e : edits) {
        if (!e.text || LongestLineOf(*e.text) <= kLongestCodeLine) continue;
        std::vector<std::string> before;
        for (long l = e.first; l < e.first + e.count && l <= module.CountOfLines(); ++l) before.emplace_back(module.Line(l));
        if (PushesPastLongestLine(before, *e.text)) return true;
    }
    return false;
}

void ShowLinesLeftAsTheyAre(std::string_view moduleName, const std::vector<long>& lines) {
    if (lines.empty()) return;
    // a long run is named by its first lines: a module nested deeper than any line can show has many
    constexpr std::size_t kNamed = 10;
    std::string list;
    const std::size_t named = std::min(lines.size(), kNamed);
    for (std::size_t i = 0; i < named; ++i) {
        if (i > 0) list += i + 1 == named && lines.size() == named ? " and " : ", ";
        list += std::to_string(lines[i]);
    }
    if (lines.size() > named) list += " and " + std::to_string(lines.size() - named) + " more";
    const bool one = lines.size() == 1;
    forms::MsgBox(std::string(moduleName) + (one ? ": line " : ": lines ") + list + (one ? " was" : " were") +
                      " left as " + (one ? "it is" : "they are") + ": changed, " + (one ? "it" : "they") +
                      " would be longer than the " + std::to_string(kLongestCodeLine) +
                      " characters a line of code holds.",
                  forms::vbExclamation);
}

std::string JoinCodeLines(const std::vector<std::string>& lines) { return vb::Join(lines, vb::vbCrLf); }

std::string JoinCodeLines(const std::vector<std::string_view>& lines) {
    std::size_t size = lines.empty() ? 0 : 2 * (lines.size() - 1);
    for (std::string_view line : lines) size += line.size();
    std::string out;
    out.reserve(size);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += vb::vbCrLf;
        out += lines[i];
    }
    return out;
}

std::string TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

bool IsBlankText(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

bool IsCommentText(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    return first != std::string_view::npos && text[first] == '\'';
}

bool IsProcedureEndText(std::string_view text) {
    // Most lines are not an End line: without the letters "end" in a row (in any case) the line cannot be
    // one, and the cleaning below is spared.
    if (vb::InStr(text, "END", vb::CompareMethod::Text) == 0) return false;
    const std::string joined = UpperWords(RemoveComments(TrimBlanks(Strip_Line_Number(text)), false));
    return joined == "END SUB" || joined == "END FUNCTION" || joined == "END PROPERTY";
}

std::string UpperWords(std::string_view text) {
    std::string joined;
    for (const std::string& word : vb::Split(vb::Replace(vb::UCase(text), "\t", " "), " "))
        if (!word.empty()) joined += (joined.empty() ? "" : " ") + word;
    return joined;
}

}  // namespace modVBIDEFunctions
