// The procedure sorter.
#include "editing/modSortProcedures.h"

#include <algorithm>
#include <numeric>

#include "editing/modVBIDEFunctionsEdit.h"
#include "codereaders/SourceText.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/forms/Form.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/VBComponent.h"
#include "shared/frmVBError.h"

namespace modSortProcedures {

namespace {

constexpr std::string_view kModule = "modSortProcedures";
constexpr long vbDefault = 0;
constexpr long vbHourglass = 11;

void SetMousePointer(long pointer) { forms::Screen().SetMousePointer(pointer); }

}  // namespace

ProcedureTable& Procedures() {
    static ProcedureTable table;
    return table;
}

void SwapSort(long& index) {
    vb::Reported(kModule, "SwapSort", [&] {
        ProcedureTable& t = Procedures();
        if (index < 1 || index >= t.ProcedureCount()) vb::Raise(9);
        const auto i = static_cast<std::size_t>(index - 1);
        std::swap(t.ProcedureNames[i], t.ProcedureNames[i + 1]);
        std::swap(t.ProcedureStartLines[i], t.ProcedureStartLines[i + 1]);
        std::swap(t.ProcedureLineCounts[i], t.ProcedureLineCounts[i + 1]);
        std::swap(t.ProcedureKinds[i], t.ProcedureKinds[i + 1]);
    });
}

bool Sort_Procedures() {
    ProcedureTable& t = Procedures();
    if (t.ProcedureCount() <= 1) return false;
    bool swapped = false;
    SetMousePointer(vbHourglass);
    vb::Reported(kModule, "Sort_Procedures", [&] {
        // A stable sort by the upper-cased names, compared by character code: the order a pairwise
        // exchange of strictly greater neighbours ends in, without its quadratic number of passes.
        std::vector<std::string> keys;
        keys.reserve(t.ProcedureNames.size());
        for (const std::string& name : t.ProcedureNames) keys.push_back(vb::UCase(name));
        std::vector<std::size_t> order(keys.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return std::lexicographical_compare(keys[a].begin(), keys[a].end(), keys[b].begin(), keys[b].end(),
                                                [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
        });
        for (std::size_t i = 0; i < order.size(); ++i)
            if (order[i] != i) swapped = true;
        if (!swapped) return;
        ProcedureTable sorted;
        for (std::size_t i : order) {
            sorted.ProcedureNames.push_back(t.ProcedureNames[i]);
            sorted.ProcedureStartLines.push_back(t.ProcedureStartLines[i]);
            sorted.ProcedureLineCounts.push_back(t.ProcedureLineCounts[i]);
            sorted.ProcedureKinds.push_back(t.ProcedureKinds[i]);
        }
        t = std::move(sorted);
    });
    SetMousePointer(vbDefault);
    return swapped;
}

void Do_Procedure_Sort(vbide::CodeModule& codeModule) {
    const vbide::CodeModule::EditPass pass(codeModule);
    std::string name;
    try {
        auto component = codeModule.Parent();
        name = component ? component->Name() : codeModule.Name();
        const long declarations = codeModule.CountOfDeclarationLines();
        const long first = declarations + 1;
        const long last = codeModule.CountOfLines();
        if (last < first) {
            SetMousePointer(vbDefault);
            return;
        }
        // Collect the blocks in module order.
        ProcedureTable all;
        std::vector<long> bodies;
        for (long line = first; line <= last;) {
            long kind = 0;
            const std::string procedure = codeModule.ProcOfLine(line, kind);
            // A line that belongs to no procedure: the module is not one the sorter understands.
            if (procedure.empty()) return;
            const long start = codeModule.ProcStartLine(procedure, kind);
            const long count = codeModule.ProcCountLines(procedure, kind);
            if (count < 1 || start + count <= line) return;
            all.ProcedureNames.push_back(procedure);
            all.ProcedureStartLines.push_back(start);
            all.ProcedureLineCounts.push_back(count);
            all.ProcedureKinds.push_back(kind);
            bodies.push_back(codeModule.ProcBodyLine(procedure, kind));
            line = start + count;
        }
        // the lines where they stand: nothing changes the module until the edits at the end
        const std::vector<std::string_view> lines = modVBIDEFunctions::ViewCodeLines(codeModule, 1, last);
        auto text = [&](long line) { return lines[static_cast<std::size_t>(line - 1)]; };
        // nothing but spaces (vb::Trim gives "")
        auto blank = [&](long line) { return text(line).find_first_not_of(' ') == std::string_view::npos; };
        const long n = all.ProcedureCount();
        // The comment lines that go on with the comment of the declarations' last line, under it, belong
        // to it: they stay, and the first stretch begins after them.
        long declarationsEnd = declarations;
        while (declarationsEnd >= 1 && declarationsEnd < last &&
               sourcetext::ContinuesCommentAbove(text(declarationsEnd), text(declarationsEnd + 1)))
            ++declarationsEnd;
        // The last procedure also holds the lines after its End. A comment there (a form's commented
        // template, a note to the reader) ends the module and stays at its end: moved with the
        // procedure it would sit above the next title and be taken for that procedure's comment.
        long lastEnd = std::min(last, all.ProcedureStartLines.back() + all.ProcedureLineCounts.back() - 1);
        while (lastEnd > bodies.back() && !modVBIDEFunctions::IsProcedureEndText(text(lastEnd))) --lastEnd;
        long moduleEnd = last;
        for (long l = lastEnd + 1; l <= last; ++l)
            if (!blank(l)) moduleEnd = lastEnd;
        const bool keepsEnd = moduleEnd < last;
        auto blockLast = [&](long i) {
            return std::min(moduleEnd, all.ProcedureStartLines[static_cast<std::size_t>(i)] +
                                           all.ProcedureLineCounts[static_cast<std::size_t>(i)] - 1);
        };

        // A compiler directive between procedures ("#If False Then" ... "#End If" around some of them)
        // decides which procedures are compiled: the procedures are sorted within each stretch between
        // two such lines, and the directive lines stay where they are.
        // A procedure titled in the branches of a region ("#If VBA7 Then" title "#Else" title "#End If")
        // holds that region: it moves whole.
        std::vector<bool> insideProcedure(static_cast<std::size_t>(last + 1), false);
        for (long i = 0; i < n; ++i) {
            const long end = i == n - 1 ? lastEnd : blockLast(i);
            const long title = std::min(bodies[static_cast<std::size_t>(i)],
                                        modVBIDEFunctions::Procedure_Title_Lines(codeModule, bodies[static_cast<std::size_t>(i)]).first);
            for (long l = title; l <= end; ++l) insideProcedure[static_cast<std::size_t>(l)] = true;
        }
        // A directive is one logical line: "#If A Or _" and the line it goes on to stay together.
        struct Cut {
            long from, to;
        };
        std::vector<Cut> cuts;
        for (const sourcetext::LogicalLine& l : sourcetext::LogicalLines(lines)) {
            const long from = static_cast<long>(l.first) + 1, to = static_cast<long>(l.last) + 1;
            if (from >= first && l.kind == sourcetext::LineKind::Directive && !insideProcedure[static_cast<std::size_t>(from)])
                cuts.push_back({from, to});
        }
        cuts.push_back({last + 1, last + 1});

        std::vector<modVBIDEFunctions::CodeEdit> edits;
        long a = declarationsEnd + 1;
        long next = 0;  // the first procedure not yet placed in a stretch
        for (std::size_t c = 0; c < cuts.size(); ++c) {
            const long b = cuts[c].from - 1;
            const bool afterCut = c > 0;
            const bool lastStretch = c + 1 == cuts.size();
            ProcedureTable& t = Procedures();
            t = ProcedureTable{};
            std::vector<std::pair<long, long>> blocks;  // from, to within the stretch
            for (; next < n && bodies[static_cast<std::size_t>(next)] <= b; ++next) {
                const auto i = static_cast<std::size_t>(next);
                t.ProcedureNames.push_back(all.ProcedureNames[i]);
                t.ProcedureStartLines.push_back(std::max(a, all.ProcedureStartLines[i]));
                t.ProcedureLineCounts.push_back(std::min(b, blockLast(next)) - t.ProcedureStartLines.back() + 1);
                t.ProcedureKinds.push_back(all.ProcedureKinds[i]);
            }
            if (t.ProcedureCount() > 0 && Sort_Procedures()) {
                // The stretch anew: the lines before its first block and after its last block stay, each
                // block without the blank lines at its ends comes after one empty line (after the blank
                // lines the stretch began with, right after a directive).
                const long movedFirst = *std::min_element(t.ProcedureStartLines.begin(), t.ProcedureStartLines.end());
                long movedLast = movedFirst;
                for (long i = 0; i < t.ProcedureCount(); ++i)
                    movedLast = std::max(movedLast, t.ProcedureStartLines[static_cast<std::size_t>(i)] +
                                                        t.ProcedureLineCounts[static_cast<std::size_t>(i)] - 1);
                long leading = 0, trailing = 0;
                while (movedFirst + leading <= movedLast && blank(movedFirst + leading)) ++leading;
                while (movedLast - trailing >= movedFirst + leading && blank(movedLast - trailing)) ++trailing;
                std::vector<std::string_view> stretch;
                for (long l = a; l < movedFirst; ++l) stretch.push_back(text(l));
                for (long i = 0; i < t.ProcedureCount(); ++i) {
                    long from = t.ProcedureStartLines[static_cast<std::size_t>(i)];
                    long to = from + t.ProcedureLineCounts[static_cast<std::size_t>(i)] - 1;
                    while (from <= to && blank(from)) ++from;
                    while (to >= from && blank(to)) --to;
                    if (i == 0 && afterCut) stretch.insert(stretch.end(), static_cast<std::size_t>(leading), std::string_view());
                    else stretch.emplace_back();
                    for (long l = from; l <= to; ++l) stretch.push_back(text(l));
                }
                if (!lastStretch || keepsEnd) {
                    stretch.insert(stretch.end(), static_cast<std::size_t>(trailing), std::string_view());
                    for (long l = movedLast + 1; l <= b; ++l) stretch.push_back(text(l));
                }
                edits.push_back({a, b - a + 1, modVBIDEFunctions::JoinCodeLines(stretch)});
            }
            a = cuts[c].to + 1;
        }
        if (!edits.empty()) modVBIDEFunctions::ApplyCodeEdits(codeModule, std::move(edits));
    } catch (...) {
        SetMousePointer(vbDefault);
        ReportModuleWriteError(vb::ToError(std::current_exception()), kModule, "Do_Procedure_Sort", name);
    }
}

}  // namespace modSortProcedures
