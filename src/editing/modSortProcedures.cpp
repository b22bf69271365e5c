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
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/project/VBComponent.h"
#include "shared/frmVBError.h"

namespace modSortProcedures {

namespace {

constexpr std::string_view kModule = "modSortProcedures";
constexpr long vbDefault = 0;
constexpr long vbHourglass = 11;

void SetMousePointer(long pointer) { forms::Screen().SetMousePointer(pointer); }

std::string_view Text(const Lines& lines, long line) { return lines[static_cast<std::size_t>(line - 1)]; }
// nothing but spaces (vb::Trim gives "")
bool Blank(const Lines& lines, long line) { return Text(lines, line).find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

std::optional<std::vector<Block>> CollectBlocks(vbide::CodeModule& module) {
    std::vector<Block> blocks;
    const long last = module.CountOfLines();
    for (long line = module.CountOfDeclarationLines() + 1; line <= last;) {
        Block b;
        b.name = module.ProcOfLine(line, b.kind);
        if (b.name.empty()) return std::nullopt;
        b.from = module.ProcStartLine(b.name, b.kind);
        const long count = module.ProcCountLines(b.name, b.kind);
        if (count < 1 || b.from + count <= line) return std::nullopt;
        b.to = b.from + count - 1;
        b.body = module.ProcBodyLine(b.name, b.kind);
        b.title = std::min(b.body, modVBIDEFunctions::Procedure_Title_Lines(module, b.body).first);
        blocks.push_back(std::move(b));
        line = blocks.back().to + 1;
    }
    return blocks;
}

ModuleShape ShapeOf(const Lines& lines, long declarations, const std::vector<Block>& blocks) {
    ModuleShape shape;
    shape.declarations = declarations;
    shape.last = static_cast<long>(lines.size());
    // The comment lines that go on with the comment of the declarations' last line, under it, belong to
    // it: they stay, and the first stretch begins after them.
    shape.declarationsEnd =
        sourcetext::DeclarationsWithTheirComments(declarations, shape.last, [&](long l) { return Text(lines, l); });
    // The last procedure also holds the lines after its End. A comment there (a form's commented
    // template, a note to the reader) ends the module and stays at its end: moved with the procedure it
    // would sit above the next title and be taken for that procedure's comment.
    shape.lastEnd = std::min(shape.last, blocks.back().to);
    while (shape.lastEnd > blocks.back().body && !modVBIDEFunctions::IsProcedureEndText(Text(lines, shape.lastEnd)))
        --shape.lastEnd;
    shape.moduleEnd = shape.last;
    for (long l = shape.lastEnd + 1; l <= shape.last; ++l)
        if (!Blank(lines, l)) shape.moduleEnd = shape.lastEnd;
    return shape;
}

std::vector<Stretch> Stretches(const Lines& lines, const ModuleShape& shape, const std::vector<Block>& blocks) {
    // A procedure titled in the branches of a region ("#If VBA7 Then" title "#Else" title "#End If")
    // holds that region: its directive lines are no cuts, and it moves whole.
    const long n = static_cast<long>(blocks.size());
    auto blockLast = [&](long i) { return std::min(shape.moduleEnd, blocks[static_cast<std::size_t>(i)].to); };
    std::vector<bool> insideProcedure(static_cast<std::size_t>(shape.last + 1), false);
    for (long i = 0; i < n; ++i) {
        const long end = i == n - 1 ? shape.lastEnd : blockLast(i);
        for (long l = blocks[static_cast<std::size_t>(i)].title; l <= end; ++l) insideProcedure[static_cast<std::size_t>(l)] = true;
    }
    struct Cut {
        long from, to;
    };
    std::vector<Cut> cuts;
    for (const sourcetext::LogicalLine& l : sourcetext::LogicalLines(lines)) {
        const long from = static_cast<long>(l.first) + 1, to = static_cast<long>(l.last) + 1;
        if (from > shape.declarations && l.kind == sourcetext::LineKind::Directive &&
            !insideProcedure[static_cast<std::size_t>(from)])
            cuts.push_back({from, to});
    }
    cuts.push_back({shape.last + 1, shape.last + 1});

    std::vector<Stretch> out;
    long a = shape.declarationsEnd + 1;
    long next = 0;  // the first block not yet placed in a stretch
    for (std::size_t c = 0; c < cuts.size(); ++c) {
        Stretch s{a, cuts[c].from - 1, {}, c > 0, c + 1 == cuts.size()};
        for (; next < n && blocks[static_cast<std::size_t>(next)].body <= s.to; ++next) {
            Block b = blocks[static_cast<std::size_t>(next)];
            b.from = std::max(a, b.from);
            b.to = std::min(s.to, blockLast(next));
            s.blocks.push_back(std::move(b));
        }
        if (!s.blocks.empty()) out.push_back(std::move(s));
        a = cuts[c].to + 1;
    }
    return out;
}

bool SortByName(std::vector<Block>& blocks) {
    // A stable sort by the upper-cased names, compared by character code: the order a pairwise exchange
    // of strictly greater neighbours ends in, without its quadratic number of passes.
    std::vector<std::string> keys;
    keys.reserve(blocks.size());
    for (const Block& b : blocks) keys.push_back(vb::UCase(b.name));
    std::vector<std::size_t> order(keys.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::lexicographical_compare(keys[a].begin(), keys[a].end(), keys[b].begin(), keys[b].end(),
                                            [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
    });
    if (std::is_sorted(order.begin(), order.end())) return false;
    std::vector<Block> sorted;
    sorted.reserve(blocks.size());
    for (std::size_t i : order) sorted.push_back(std::move(blocks[i]));
    blocks = std::move(sorted);
    return true;
}

std::optional<Lines> SortedStretch(const Lines& lines, const Stretch& stretch, bool keepsEnd) {
    std::vector<Block> blocks = stretch.blocks;
    if (!SortByName(blocks)) return std::nullopt;
    long movedFirst = blocks.front().from, movedLast = blocks.front().to;
    for (const Block& b : blocks) {
        movedFirst = std::min(movedFirst, b.from);
        movedLast = std::max(movedLast, b.to);
    }
    long leading = 0, trailing = 0;
    while (movedFirst + leading <= movedLast && Blank(lines, movedFirst + leading)) ++leading;
    while (movedLast - trailing >= movedFirst + leading && Blank(lines, movedLast - trailing)) ++trailing;
    Lines out;
    for (long l = stretch.from; l < movedFirst; ++l) out.push_back(Text(lines, l));
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        long from = blocks[i].from, to = blocks[i].to;
        while (from <= to && Blank(lines, from)) ++from;
        while (to >= from && Blank(lines, to)) --to;
        if (i == 0 && stretch.afterDirective) out.insert(out.end(), static_cast<std::size_t>(leading), std::string_view());
        else out.emplace_back();
        for (long l = from; l <= to; ++l) out.push_back(Text(lines, l));
    }
    if (!stretch.last || keepsEnd) {
        out.insert(out.end(), static_cast<std::size_t>(trailing), std::string_view());
        for (long l = movedLast + 1; l <= stretch.to; ++l) out.push_back(Text(lines, l));
    }
    return out;
}

void Do_Procedure_Sort(vbide::CodeModule& codeModule) {
    const vbide::CodeModule::EditPass pass(codeModule);
    std::string name;
    try {
        auto component = codeModule.Parent();
        name = component ? component->Name() : codeModule.Name();
        const std::optional<std::vector<Block>> blocks = CollectBlocks(codeModule);
        if (!blocks || blocks->empty()) {
            SetMousePointer(vbDefault);
            return;
        }
        // the lines where they stand: nothing changes the module until the edits at the end
        const Lines lines = modVBIDEFunctions::ViewCodeLines(codeModule, 1, codeModule.CountOfLines());
        const ModuleShape shape = ShapeOf(lines, codeModule.CountOfDeclarationLines(), *blocks);
        std::vector<modVBIDEFunctions::CodeEdit> edits;
        SetMousePointer(vbHourglass);
        for (const Stretch& s : Stretches(lines, shape, *blocks))
            if (const auto sorted = SortedStretch(lines, s, shape.KeepsEnd()))
                edits.push_back({s.from, s.to - s.from + 1, modVBIDEFunctions::JoinCodeLines(*sorted)});
        SetMousePointer(vbDefault);
        if (!edits.empty()) modVBIDEFunctions::ApplyCodeEdits(codeModule, std::move(edits));
    } catch (...) {
        SetMousePointer(vbDefault);
        ReportModuleWriteError(vb::ToError(std::current_exception()), kModule, "Do_Procedure_Sort", name);
    }
}

}  // namespace modSortProcedures
