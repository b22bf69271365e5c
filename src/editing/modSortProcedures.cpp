// The procedure sorter.
#include "editing/modSortProcedures.h"

#include <algorithm>
#include <numeric>

#include "editing/modVBIDEFunctionsEdit.h"
#include "ide/modVBIDEFunctions.h"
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
        ProcedureTable& t = Procedures();
        t = ProcedureTable{};
        for (long line = first; line <= last;) {
            long kind = 0;
            const std::string procedure = codeModule.ProcOfLine(line, kind);
            // A line that belongs to no procedure: the module is not one the sorter understands.
            if (procedure.empty()) return;
            const long start = codeModule.ProcStartLine(procedure, kind);
            const long count = codeModule.ProcCountLines(procedure, kind);
            if (count < 1 || start + count <= line) return;
            t.ProcedureNames.push_back(procedure);
            t.ProcedureStartLines.push_back(start);
            t.ProcedureLineCounts.push_back(count);
            t.ProcedureKinds.push_back(kind);
            line = start + count;
        }
        if (!Sort_Procedures()) return;

        // The new text after the declarations: an empty line, then each block without the blank lines
        // at its ends, every other line kept as it is.
        const std::vector<std::string> lines = modVBIDEFunctions::ReadCodeLines(codeModule, 1, last);
        std::vector<std::string> sorted;
        sorted.reserve(lines.size() + t.ProcedureNames.size());
        for (long i = 0; i < t.ProcedureCount(); ++i) {
            long from = t.ProcedureStartLines[static_cast<std::size_t>(i)];
            long to = std::min(last, from + t.ProcedureLineCounts[static_cast<std::size_t>(i)] - 1);
            while (from <= to && vb::Trim(lines[static_cast<std::size_t>(from - 1)]).empty()) ++from;
            while (to >= from && vb::Trim(lines[static_cast<std::size_t>(to - 1)]).empty()) --to;
            sorted.emplace_back();
            for (long n = from; n <= to; ++n) sorted.push_back(lines[static_cast<std::size_t>(n - 1)]);
        }
        modVBIDEFunctions::ReplaceCodeLines(codeModule, first, last - declarations, modVBIDEFunctions::JoinCodeLines(sorted));
    } catch (...) {
        SetMousePointer(vbDefault);
        ReportModuleWriteError(vb::ToError(std::current_exception()), kModule, "Do_Procedure_Sort", name);
    }
}

}  // namespace modSortProcedures
