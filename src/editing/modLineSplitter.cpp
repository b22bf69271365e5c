// The line splitter.
#include "editing/modLineSplitter.h"

#include <algorithm>
#include <optional>

#include "editing/modVBIDEFunctionsEdit.h"
#include "codereaders/SourceText.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/vb/CodePage.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/code/CodePane.h"
#include "platform/vbide/project/VBComponent.h"
#include "settings/OptionNames.h"
#include "settings/Options.h"
#include "shared/frmVBError.h"

namespace modGeneral {

namespace {

constexpr std::string_view kModule = "modGeneral";
constexpr std::string_view kLineBreak = " _\r\n";

struct Separator {
    std::string_view text;
    std::string_view kept;
};

// The 0-based positions of `separator` in the text outside double-quoted strings.
std::vector<std::size_t> FindOutsideQuotes(std::string_view text, std::string_view separator) {
    std::vector<std::size_t> at;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '"') {
            quoted = !quoted;
            ++i;
            continue;
        }
        if (!quoted && text.substr(i).starts_with(separator)) {
            at.push_back(i);
            i += separator.size();
            continue;
        }
        ++i;
    }
    return at;
}

// The text cut at every separator outside quoted strings.
StringArray CutOutsideQuotes(std::string_view text, std::string_view separator) {
    StringArray parts;
    std::size_t from = 0;
    for (std::size_t at : FindOutsideQuotes(text, separator)) {
        parts.emplace_back(text.substr(from, at - from));
        from = at + separator.size();
    }
    parts.emplace_back(text.substr(from));
    return parts;
}

// The 1-based column of `what` in the text from 1-based `start` (as the code window shows the text:
// vb::CodePage::Columns), 0 when missing. The separators and marks looked for are ASCII below "@",
// never the second byte of a character of two, so a character is never cut.
long Position(std::string_view text, std::string_view what, const vb::CodePage& cp, long start = 1) {
    const long at = vb::InStr(start, text, what);
    return at <= 0 ? at : static_cast<long>(cp.Columns(text.substr(0, static_cast<std::size_t>(at - 1)))) + 1;
}

// Cuts, re-joins and assembles the statement as every splitter does; "" when nothing is split.
std::string Split(std::string_view statement, long width, long labelWidth, long indent, Separator first,
                  std::initializer_list<Separator> further, const vb::CodePage& cp) {
    try {
        StringArray pieces = CutOutsideQuotes(statement, first.text);
        ReplaceStringInSplitArray(pieces, first.kept);
        for (const Separator& s : further) SplitArrayOnDelimiter(pieces, s.text, s.kept);
        if (pieces.size() <= 1) return {};
        JoinSplitPieces(pieces, indent, width, cp);
        // After re-joining the blank pieces stand only at the end: the lines end before the first.
        if (const std::optional<long> blank = LatestNonBlankIndex(pieces)) pieces.resize(static_cast<std::size_t>(*blank));
        // Every piece joined again: the line is not split, and stays as it was (the pieces joined hold one
        // more blank after each comma).
        if (pieces.size() <= 1) return {};
        std::vector<std::string> lines{pieces.front()};
        for (std::size_t i = 1; i < pieces.size(); ++i) {
            if (indent < 0) vb::Raise(5);
            lines.push_back(std::string(static_cast<std::size_t>(indent + labelWidth), ' ') + pieces[i]);
        }
        return vb::Join(lines, kLineBreak);
    } catch (...) {
        vb::RethrowFault();
        return {};
    }
}

// The code of a statement and its trailing comment, apart: the cuts never reach into the comment, which
// stays at the end of the last line.
struct CodeAndComment {
    std::string code;
    std::string comment;
};

CodeAndComment Apart(std::string_view statement) {
    const std::string code = modVBIDEFunctions::RemoveComments(statement, false);
    return {code, std::string(statement.substr(std::min(code.size(), statement.size())))};
}

using Splitter = std::string (*)(std::string_view, long, long, const vb::CodePage&);

Splitter SplitterOf(std::string_view kind) {
    if (kind == "If Logical Line") return SplitIfLogicalLine;
    if (kind == "If Function Line") return SplitIfFunctionLine;
    if (kind == "Collection Add Line") return SplitCollectionAddLine;
    if (kind == "Sub Call Line") return SplitSubCallLine;
    if (kind == "Procedure Line") return SplitProcedureLine;
    if (kind == "Variable Assignment Line With Breaks") return SplitAssignmentLine;
    return nullptr;
}

}  // namespace

StringArray& SplitArrayOnDelimiter(StringArray& pieces, std::string_view separator, std::string_view keptText) {
    StringArray out;
    out.reserve(pieces.size());
    for (std::string& piece : pieces) {
        StringArray parts = CutOutsideQuotes(piece, separator);
        ReplaceStringInSplitArray(parts, keptText);
        for (std::string& p : parts) out.push_back(std::move(p));
    }
    pieces = std::move(out);
    return pieces;
}

StringArray& JoinSplitPieces(StringArray& pieces, long indent, long width, const vb::CodePage& cp) {
    bool merged = true;
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
            if (IsBlank(pieces[i]) || IsBlank(pieces[i + 1])) continue;
            std::size_t length = cp.Columns(pieces[i]) + 1 + cp.Columns(pieces[i + 1]);
            if (i > 0) {
                if (indent < 0) vb::Raise(5);
                length += static_cast<std::size_t>(indent);
            }
            if (static_cast<long>(length) >= width) continue;
            pieces[i] += " " + pieces[i + 1];
            pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            pieces.emplace_back();
            merged = true;
            break;
        }
    }
    return pieces;
}

std::string SplitIfLogicalLine(std::string_view statement, long width, long labelWidth, const vb::CodePage& cp) {
    return Split(statement, width, labelWidth, Position(statement, "I", cp) + 2, {" Or ", " Or"}, {{" And ", " And"}},
                 cp);
}

std::string SplitIfFunctionLine(std::string_view statement, long width, long labelWidth, const vb::CodePage& cp) {
    return Split(statement, width, labelWidth, Position(statement, "(", cp) - 1, {",", ","},
                 {{" Or ", " Or"}, {" And ", " And"}}, cp);
}

std::string SplitCollectionAddLine(std::string_view statement, long width, long labelWidth, const vb::CodePage& cp) {
    const long at = Position(statement, ".Add", cp);
    return Split(statement, width, labelWidth, at == 0 ? -1 : at + 3, {",", ","}, {}, cp);
}

std::string SplitSubCallLine(std::string_view statement, long width, long labelWidth, const vb::CodePage& cp) {
    const long lead = FindFirstNonSpaceChar(statement);
    return Split(statement, width, labelWidth, Position(statement, " ", cp, lead + 1) - 1, {",", ","}, {}, cp);
}

std::string SplitProcedureLine(std::string_view statement, long width, long labelWidth, const vb::CodePage& cp) {
    const long lead = FindFirstNonSpaceChar(statement);
    return Split(statement, width, labelWidth, Position(statement, "(", cp, lead + 1) - 1, {",", ","}, {}, cp);
}

std::string SplitAssignmentLine(std::string_view statement, long width, long labelWidth, const vb::CodePage& cp) {
    const long at = Position(statement, " = ", cp);
    return Split(statement, width, labelWidth, at == 0 ? -1 : at + 2, {" & ", " & "}, {}, cp);
}

std::string SplitFunctionCallLine(std::string_view statement, long width, long labelWidth, const vb::CodePage& cp) {
    try {
        const long indent = Position(statement, "(", cp) - 1;
        StringArray pieces = CutOutsideQuotes(statement, ",");
        ReplaceStringInSplitArray(pieces, ",");
        SplitArrayOnDelimiter(pieces, " & ", " &");
        if (pieces.size() <= 1) return {};
        JoinSplitPieces(pieces, indent, width, cp);
        std::vector<std::string> kept = pieces;
        if (const std::optional<long> blank = LatestNonBlankIndex(kept)) kept.resize(static_cast<std::size_t>(*blank));
        if (kept.size() <= 1) return {};
        std::vector<std::string> lines{kept.front()};
        for (std::size_t i = 1; i < kept.size(); ++i) {
            if (indent < 0) vb::Raise(5);
            const bool lastLine = i + 1 == kept.size();
            lines.push_back(lastLine ? std::string(static_cast<std::size_t>(indent + labelWidth), ' ') + kept[i]
                                     : std::string(static_cast<std::size_t>(indent + 1 + labelWidth), ' ') + vb::LTrim(kept[i]));
        }
        return vb::Join(lines, kLineBreak);
    } catch (...) {
        vb::RethrowFault();
        return {};
    }
}

void LineSplitter(vbide::CodeModule& codeModule, long line, long column) {
    auto component = codeModule.Parent();
    const std::string name = component ? component->Name() : codeModule.Name();
    ReportedModuleWrite(kModule, "LineSplitter", name, [&] {
        const long width = vb::CLng(settings::OptionText(settings::option::kMaxCodeLineWidth, "95"));
        // the width is in the columns the code window shows
        const vb::CodePage& cp = codeModule.CodePage();
        const std::string text = codeModule.Lines(line, 1);
        const std::string trimmed = vb::Trim(text);
        if (trimmed.empty() || trimmed.back() == '_' || static_cast<long>(cp.Columns(text)) < width) return;
        // A line that the line above goes on to is the tail of a statement split already: cut again, its
        // pieces would be read as a statement of their own.
        if (line > 1 && sourcetext::GoesOnTo(codeModule.Lines(line - 1, 1), text)) return;
        // A leading line number or label ("10", "10:") stands once, in front of the first line.
        std::string label;
        if (modVBIDEFunctions::Starts_With_Line_Number(text)) {
            std::size_t digits = 0;
            while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
            if (digits < text.size() && text[digits] == ':') ++digits;
            label = text.substr(0, digits);
        }
        const CodeAndComment parts = Apart(std::string_view(text).substr(label.size()));
        const std::string kind = modVBIDEFunctions::DetectLineType(parts.code);
        const Splitter splitter = SplitterOf(kind);
        if (!splitter) return;
        const std::string result = splitter(parts.code, width, static_cast<long>(label.size()), cp);
        if (IsBlank(result)) return;
        const std::string replacement = label + result + parts.comment;
        // the continuation lines' indent, or the comment on the last one, must not make a line too long
        if (modVBIDEFunctions::PushesPastLongestLine(std::vector<std::string>{text}, replacement)) {
            modVBIDEFunctions::ShowLinesLeftAsTheyAre(name, {line});
            return;
        }
        modVBIDEFunctions::ReplaceCodeLines(codeModule, line, 1, replacement);
        vb::Quietly([&] { codeModule.CodePane()->SetSelection(line, column, line, column); });
    });
}

}  // namespace modGeneral

namespace modVBIDEFunctions {

std::string DetectLineType(std::string_view text) {
    return vb::Reported("modVBIDEFunctions", "DetectLineType", [&]() -> std::string {
        const std::string t = vb::Trim(text);
        auto holds = [&](std::string_view what) { return t.find(what) != std::string::npos; };
        if (Are_We_On_Procedure_Header(t, false)) return "Procedure Line";
        if (t.starts_with("If ")) {
            if (!holds("(") && (holds(" Or ") || holds(" And "))) return "If Logical Line";
            return "If Function Line";
        }
        if (holds(".Add(") || holds(".Add ")) return "Collection Add Line";
        if (holds(" = ")) return CountOccurrences(t, "\"") >= 3 ? "Variable Assignment Line With Breaks" : "Variable Assignment Line No Breaks";
        if (holds(" ")) return "Sub Call Line";
        return "";
    });
}

}  // namespace modVBIDEFunctions
