#include "steps/ResultRows.h"

#include <string_view>
#include <vector>

#include "platform/forms/CommonControls.h"
#include "platform/vb/Strings.h"

namespace steps {
namespace {

// The report windows and the control that holds each one's result.
struct ResultControl {
    std::string_view form, control;
};
constexpr ResultControl kResults[] = {
    {"frmSearch", "grdResult"},   // the project search's hits
    {"frmReport", "grdResults"},  // List My Callers, the unused-variable, unused-procedure and prefix reports
    {"frmStats", "lvwStats"},     // Project Stats and Module Stats
};

std::string Cell(std::string text) {
    for (char& c : text)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return text;
}

std::string Line(const std::vector<std::string>& cells) {
    std::string line;
    for (std::size_t k = 0; k < cells.size(); ++k) line += (k ? "\t" : "") + Cell(cells[k]);
    return line + "\n";
}

bool Blank(const std::vector<std::string>& cells) {
    for (const auto& c : cells)
        if (!vb::Trim(c).empty()) return false;
    return true;
}

// The header and the rows; the rows that hold nothing (a grid keeps one below its header) left out.
std::optional<std::string> Rows(const std::vector<std::string>& header, const std::vector<std::vector<std::string>>& rows) {
    std::string text = Line(header);
    bool any = false;
    for (const auto& row : rows) {
        if (Blank(row)) continue;
        text += Line(row);
        any = true;
    }
    if (!any) return std::nullopt;
    return text;
}

std::optional<std::string> GridRows(const forms::MSFlexGrid& grid) {
    auto row = [&](long r) {
        std::vector<std::string> cells;
        for (long c = 0; c < grid.Cols(); ++c) cells.push_back(grid.TextMatrix(r, c));
        return cells;
    };
    if (grid.Cols() < 1) return std::nullopt;
    // the last fixed row holds the column names
    const long fixed = grid.FixedRows();
    std::vector<std::vector<std::string>> rows;
    for (long r = fixed; r < grid.Rows(); ++r) rows.push_back(row(r));
    return Rows(fixed > 0 ? row(fixed - 1) : std::vector<std::string>(static_cast<std::size_t>(grid.Cols())), rows);
}

std::optional<std::string> ListRows(const forms::ListView& list) {
    std::vector<std::string> header;
    for (const auto& column : list.Columns()) header.push_back(column->Text);
    std::vector<std::vector<std::string>> rows;
    for (const auto& item : list.Items()) {
        std::vector<std::string> cells{item->Text()};
        for (long k = 1; k < static_cast<long>(header.size()); ++k) cells.push_back(item->SubItems(k));
        rows.push_back(std::move(cells));
    }
    return Rows(header, rows);
}

}  // namespace

std::optional<std::string> ResultRows(const forms::Form& form) {
    for (const auto& result : kResults) {
        if (vb::StrComp(form.Name(), result.form, vb::CompareMethod::Text) != 0) continue;
        const forms::Control* control = form.FindControl(result.control);
        if (const auto* grid = dynamic_cast<const forms::MSFlexGrid*>(control)) return GridRows(*grid);
        if (const auto* list = dynamic_cast<const forms::ListView*>(control)) return ListRows(*list);
    }
    return std::nullopt;
}

}  // namespace steps
