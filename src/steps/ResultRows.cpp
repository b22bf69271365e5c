#include "steps/ResultRows.h"

#include <string_view>
#include <vector>

#include "steps/Output.h"
#include "platform/forms/CommonControls.h"
#include "platform/forms/Controls.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Strings.h"

namespace steps {
namespace {

// The report windows and the control that holds each one's result; the names of its columns where the
// window leaves a heading empty (a column it hides keeps its texts, so each row is whole); and the hidden
// grid that holds each row's project, module and line where the window keeps one, else the columns of the
// result's own grid that hold them (the line's is taken out of the row: "File" and "Line" stand there).
struct ResultControl {
    std::string_view form, control;
    std::vector<std::string_view> headings;
    std::string_view lines;
    long projectColumn, moduleColumn, lineColumn;
};
const ResultControl kResults[] = {
    // the project search's hits
    {"frmSearch", "grdResult", {"Project", "Module", "Procedure", "Line", "Code"}, {}, 0, 1, 3},
    // List My Callers, the unused-variable, unused-procedure and prefix reports
    {"frmReport", "grdResults", {}, "grdLines", 0, 1, 2},
    // Project Stats and Module Stats
    {"frmStats", "lvwStats", {}, {}, -1, -1, -1},
    // the Standards Monitor's report: the controls that break the standards
    {"frmStandardsMonitor", "lvwReport", {}, {}, -1, -1, -1},
    // the SQL Formatter's code: a text, printed as its lines
    {"frmSQLFormatter", "txtNewString", {}, {}, -1, -1, -1},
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

std::vector<std::string> InUtf8(std::vector<std::string> cells) {
    for (auto& c : cells) c = Utf8(c);
    return cells;
}

bool Blank(const std::vector<std::string>& cells) {
    for (const auto& c : cells)
        if (!vb::Trim(c).empty()) return false;
    return true;
}

// The header and the rows, in UTF-8 as they come (a row's file as its name on disk): the rows that hold nothing (a grid keeps one below its
// header) left out. A result of thousands of rows is never held as cells besides its text. Under
// --format=grep a row with a place is "FILE:LINE: TEXT" and rows with places have no header: the text is the row's
// code where it has a column "Code", else its cells but the project and module (the file says them),
// joined by blanks.
class RowText {
public:
    // `placed`: the rows name their places (a result without, Project Stats', keeps its header under grep)
    RowText(RowFormat format, const std::vector<std::string>& header, bool placed = false) : format_(format) {
        if (format_ == RowFormat::Table || !placed) AppendLine(text_, InUtf8(header));
    }
    // `header` names the cells of `row`, which the place goes in before cell `placeAt`.
    void Add(const std::vector<std::string>& row, const std::optional<RowPlace>& place = std::nullopt,
             std::size_t placeAt = 0, const std::vector<std::string>* header = nullptr) {
        if (Blank(row)) return;
        any_ = true;
        if (format_ == RowFormat::Table || !place || !header) {
            std::vector<std::string> cells = InUtf8(row);
            if (place)
                cells.insert(cells.begin() + static_cast<std::ptrdiff_t>(placeAt),
                             {place->file, std::to_string(place->line)});
            AppendLine(text_, cells);
            return;
        }
        std::string said;
        for (std::size_t c = 0; c < row.size() && c < header->size(); ++c)
            if ((*header)[c] == "Code") said = row[c];
        if (said.empty()) {
            for (std::size_t c = 0; c < row.size(); ++c) {
                const std::string& name = c < header->size() ? (*header)[c] : std::string();
                const std::string trimmed = vb::Trim(row[c]);
                if (trimmed.empty() || name == "Project" || name == "Module" || name == "Form Name") continue;
                said += (said.empty() ? "" : " ") + trimmed;
            }
        }
        AppendLine(text_, {place->file + ":" + std::to_string(place->line) + ": " + Utf8(said)});
    }
    std::optional<std::string> Take() {
        if (!any_) return std::nullopt;
        return std::move(text_);
    }

private:
    RowFormat format_;
    std::string text_;
    bool any_ = false;
};

// The grid's rows. Where the window keeps each row's place (in the grid, or in the row below the grid's of
// its grid `lines`, counted as the grid's rows are), the row names it: the member's file and the line in
// it (columns "File" and "Line", standing where the grid's line was or last), the code pane's line in a
// column "Line" when the host finds no file.
std::optional<std::string> GridRows(const forms::MSFlexGrid& grid, const ResultControl& result,
                                    const forms::MSFlexGrid* lines, const RowPrinting& how) {
    auto row = [&](long r) {
        std::vector<std::string> cells;
        for (long c = 0; c < grid.Cols(); ++c) cells.push_back(grid.TextMatrix(r, c));
        return cells;
    };
    if (grid.Cols() < 1) return std::nullopt;
    const bool placed = lines || result.lineColumn >= 0;
    auto cellOf = [&](long r, long c) {
        if (lines) return r + 1 < lines->Rows() && c < lines->Cols() ? vb::Trim(lines->TextMatrix(r + 1, c)) : std::string();
        return c < grid.Cols() ? vb::Trim(grid.TextMatrix(r, c)) : std::string();
    };
    // the line's column is taken out of the row: the place stands there (last, for a hidden grid's)
    const std::size_t placeAt = lines ? static_cast<std::size_t>(grid.Cols()) : static_cast<std::size_t>(result.lineColumn);
    // the last fixed row holds the column names
    const long fixed = grid.FixedRows();
    std::vector<std::string> header =
        fixed > 0 ? row(fixed - 1) : std::vector<std::string>(static_cast<std::size_t>(grid.Cols()));
    for (std::size_t c = 0; c < header.size() && c < result.headings.size(); ++c)
        if (header[c].empty()) header[c] = result.headings[c];
    const RowLocator locate = placed && how.makeLocators ? how.makeLocators().lines : RowLocator();
    // the names of a row's cells without the place
    std::vector<std::string> cellNames = header;
    if (placed && !lines) cellNames.erase(cellNames.begin() + static_cast<std::ptrdiff_t>(placeAt));
    if (placed) {
        if (!lines) header.erase(header.begin() + static_cast<std::ptrdiff_t>(placeAt));
        if (locate) header.insert(header.begin() + static_cast<std::ptrdiff_t>(placeAt), {"File", "Line"});
        else header.insert(header.begin() + static_cast<std::ptrdiff_t>(placeAt), "Line");
    }
    RowText text(how.format, header, static_cast<bool>(locate));
    for (long r = fixed; r < grid.Rows(); ++r) {
        std::vector<std::string> cells = row(r);
        if (!placed) {
            text.Add(cells);
            continue;
        }
        const std::string paneLine = cellOf(r, result.lineColumn);
        if (!lines) cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(placeAt));
        std::optional<RowPlace> place;
        if (locate && !paneLine.empty() && vb::IsNumeric(paneLine))
            place = locate(cellOf(r, result.projectColumn), cellOf(r, result.moduleColumn), vb::CLng(paneLine));
        if (!place) {
            // no file to name: the code pane's line, and an empty "File" where the header has one
            if (locate) cells.insert(cells.begin() + static_cast<std::ptrdiff_t>(placeAt), std::string());
            cells.insert(cells.begin() + static_cast<std::ptrdiff_t>(placeAt + (locate ? 1 : 0)), paneLine);
            text.Add(cells);
            continue;
        }
        text.Add(cells, place, placeAt, &cellNames);
    }
    return text.Take();
}

// The list's rows. Those of the Standards Monitor (`controls`) each name a form's control and a property:
// with a locator, the row names the form's file and the line of that property (columns "File" and "Line",
// last).
std::optional<std::string> ListRows(const forms::ListView& list, bool controls, const RowPrinting& how) {
    std::vector<std::string> header;
    for (const auto& column : list.Columns()) header.push_back(column->Text);
    const ControlLocator locate = controls && how.makeLocators ? how.makeLocators().controls : ControlLocator();
    const std::vector<std::string> cellNames = header;
    if (locate) header.insert(header.end(), {"File", "Line"});
    RowText text(how.format, header, static_cast<bool>(locate));
    for (const auto& item : list.Items()) {
        std::vector<std::string> cells{item->Text()};
        for (long k = 1; k < static_cast<long>(cellNames.size()); ++k) cells.push_back(item->SubItems(k));
        std::optional<RowPlace> place;
        // the form, the control and the property: the first, third and fourth columns
        if (locate && cells.size() >= 4) place = locate(cells[0], cells[2], cells[3]);
        if (locate && !place) cells.insert(cells.end(), {std::string(), std::string()});
        text.Add(cells, place, cells.size(), &cellNames);
    }
    return text.Take();
}

bool IsForm(const forms::Form& form, std::string_view name) {
    return vb::StrComp(form.Name(), name, vb::CompareMethod::Text) == 0;
}

}  // namespace

std::optional<std::string> ResultRows(const forms::Form& form, const RowPrinting& how) {
    for (const auto& result : kResults) {
        if (!IsForm(form, result.form)) continue;
        const forms::Control* control = form.FindControl(result.control);
        if (const auto* grid = dynamic_cast<const forms::MSFlexGrid*>(control)) {
            const auto* lines = result.lines.empty()
                                    ? nullptr
                                    : dynamic_cast<const forms::MSFlexGrid*>(form.FindControl(result.lines));
            return GridRows(*grid, result, lines, how);
        }
        if (const auto* list = dynamic_cast<const forms::ListView*>(control))
            return ListRows(*list, IsForm(form, "frmStandardsMonitor"), how);
        if (const auto* box = dynamic_cast<const forms::TextBox*>(control))
            return box->Text().empty() ? std::nullopt : std::optional(Utf8(Lines(box->Text())));
    }
    return std::nullopt;
}

std::optional<bool> ListsDeviations(const forms::Form& form) {
    if (!IsForm(form, "frmStandardsMonitor")) return std::nullopt;
    const auto* list = dynamic_cast<const forms::ListView*>(form.FindControl("lvwReport"));
    return list && list->Items().Count() > 0;
}

}  // namespace steps
