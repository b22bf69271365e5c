#include "steps/ResultRows.h"

#include <string_view>
#include <vector>

#include "steps/Output.h"
#include "platform/forms/CommonControls.h"
#include "platform/forms/Controls.h"
#include "platform/vb/Strings.h"

namespace steps {
namespace {

// The report windows and the control that holds each one's result; the names of its columns where the
// window leaves a heading empty (a column it hides keeps its texts, so each row is whole); and the hidden
// grid that holds each row's line, with the column of the line there, where the window keeps one.
struct ResultControl {
    std::string_view form, control;
    std::vector<std::string_view> headings;
    std::string_view lines;
    long lineColumn;
};
const ResultControl kResults[] = {
    // the project search's hits
    {"frmSearch", "grdResult", {"Project", "Module", "Procedure", "Line #", "Code"}, {}, 0},
    // List My Callers, the unused-variable, unused-procedure and prefix reports
    {"frmReport", "grdResults", {}, "grdLines", 2},
    // Project Stats and Module Stats
    {"frmStats", "lvwStats", {}, {}, 0},
    // the SQL Formatter's code: a text, printed as its lines
    {"frmSQLFormatter", "txtNewString", {}, {}, 0},
};

// Appends the cells as one line: tabs between them, a tab or line break inside a cell made a blank.
void AppendLine(std::string& text, const std::vector<std::string>& cells) {
    for (std::size_t k = 0; k < cells.size(); ++k) {
        if (k) text += '\t';
        const std::size_t at = text.size();
        text += cells[k];
        for (std::size_t i = at; i < text.size(); ++i)
            if (text[i] == '\t' || text[i] == '\r' || text[i] == '\n') text[i] = ' ';
    }
    text += '\n';
}

bool Blank(const std::vector<std::string>& cells) {
    for (const auto& c : cells)
        if (!vb::Trim(c).empty()) return false;
    return true;
}

// The header and the rows, written as they come: the rows that hold nothing (a grid keeps one below its
// header) left out. A result of thousands of rows is never held as cells besides its text.
class RowText {
public:
    explicit RowText(const std::vector<std::string>& header) { AppendLine(text_, header); }
    void Add(const std::vector<std::string>& row) {
        if (Blank(row)) return;
        AppendLine(text_, row);
        any_ = true;
    }
    std::optional<std::string> Take() {
        if (!any_) return std::nullopt;
        return std::move(text_);
    }

private:
    std::string text_;
    bool any_ = false;
};

// The grid's rows; with `lines`, each row's line (its row below the grid's, counted as the grid's rows
// are, in that grid's column `lineColumn`) in a last column "Line".
std::optional<std::string> GridRows(const forms::MSFlexGrid& grid, const ResultControl& result,
                                    const forms::MSFlexGrid* lines) {
    auto row = [&](long r) {
        std::vector<std::string> cells;
        for (long c = 0; c < grid.Cols(); ++c) cells.push_back(grid.TextMatrix(r, c));
        return cells;
    };
    if (grid.Cols() < 1) return std::nullopt;
    // the last fixed row holds the column names
    const long fixed = grid.FixedRows();
    std::vector<std::string> header =
        fixed > 0 ? row(fixed - 1) : std::vector<std::string>(static_cast<std::size_t>(grid.Cols()));
    for (std::size_t c = 0; c < header.size() && c < result.headings.size(); ++c)
        if (header[c].empty()) header[c] = result.headings[c];
    if (lines) header.emplace_back("Line");
    RowText text(header);
    for (long r = fixed; r < grid.Rows(); ++r) {
        std::vector<std::string> cells = row(r);
        if (lines) cells.push_back(r + 1 < lines->Rows() && result.lineColumn < lines->Cols()
                                       ? vb::Trim(lines->TextMatrix(r + 1, result.lineColumn))
                                       : std::string());
        text.Add(cells);
    }
    return text.Take();
}

std::optional<std::string> ListRows(const forms::ListView& list) {
    std::vector<std::string> header;
    for (const auto& column : list.Columns()) header.push_back(column->Text);
    RowText text(header);
    for (const auto& item : list.Items()) {
        std::vector<std::string> cells{item->Text()};
        for (long k = 1; k < static_cast<long>(header.size()); ++k) cells.push_back(item->SubItems(k));
        text.Add(cells);
    }
    return text.Take();
}

}  // namespace

std::optional<std::string> ResultRows(const forms::Form& form) {
    for (const auto& result : kResults) {
        if (vb::StrComp(form.Name(), result.form, vb::CompareMethod::Text) != 0) continue;
        const forms::Control* control = form.FindControl(result.control);
        if (const auto* grid = dynamic_cast<const forms::MSFlexGrid*>(control)) {
            const auto* lines = result.lines.empty()
                                    ? nullptr
                                    : dynamic_cast<const forms::MSFlexGrid*>(form.FindControl(result.lines));
            return GridRows(*grid, result, lines);
        }
        if (const auto* list = dynamic_cast<const forms::ListView*>(control)) return ListRows(*list);
        if (const auto* box = dynamic_cast<const forms::TextBox*>(control))
            return box->Text().empty() ? std::nullopt : std::optional(Lines(box->Text()));
    }
    return std::nullopt;
}

}  // namespace steps
