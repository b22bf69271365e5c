/*
 * Keeps a grid of text cells with a current cell, a selection, fixed rows and columns, and
 * per-cell background colours. Texts live in cells_ and colours in backColors_, both by row, so
 * whatever adds or removes rows has to change both along with rows_. Widths, heights, alignments
 * and merge flags sit in maps that hold only what was set, with defaults for the rest. Moving the
 * current cell raises LeaveCell while the old position still holds, then EnterCell and
 * RowColChange with the new one. RenderValue turns the whole grid into one text.
 */
#include "platform/forms/MSFlexGrid.h"

#include <algorithm>
#include <cstdio>

#include "platform/forms/Form.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace forms {

MSFlexGrid::MSFlexGrid(Form& form, std::string name, long index) : Control(form, std::move(name), index) {
    CreateWindowFor("MSFlexGridWndClass");
    cells_.assign(2, std::vector<std::string>(2));
    // Each row starts with an empty colour list, which grows only when a cell in that row is given
    // a colour.
    backColors_.resize(2);
}
MSFlexGrid::MSFlexGrid(Control& container, std::string name, long index) : Control(container, std::move(name), index) {
    CreateWindowFor("MSFlexGridWndClass");
    cells_.assign(2, std::vector<std::string>(2));
    backColors_.resize(2);
}
// Must run before a row or column is cast to an unsigned index, since a negative number would turn
// into a huge one.
void MSFlexGrid::CheckCell(long row, long col) const {
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_) vb::Raise(381, {}, "Subscript out of range");
}
long MSFlexGrid::Rows() const { Touch(); return rows_; }
void MSFlexGrid::SetRows(long v) {
    Touch();
    if (v < 0 || v < fixedRows_) vb::Raise(30009, {}, "Invalid Row value");
    rows_ = v;
    // Rows that remain keep their texts, and added rows get cols_ empty cells.
    cells_.resize(static_cast<std::size_t>(v), std::vector<std::string>(static_cast<std::size_t>(cols_)));
    backColors_.resize(static_cast<std::size_t>(v));
    // Shrinking from 10 rows to 3 moves current row 7 to 2, without raising cell events. With no
    // rows left it becomes 0, which CheckCell then refuses.
    row_ = std::min(row_, std::max(0L, v - 1));
}
long MSFlexGrid::Cols() const { Touch(); return cols_; }
void MSFlexGrid::SetCols(long v) {
    Touch();
    if (v < 0 || v < fixedCols_) vb::Raise(30010, {}, "Invalid Col value");
    cols_ = v;
    for (auto& r : cells_) r.resize(static_cast<std::size_t>(v));
    // Drops the merge flags of removed columns, so a column added later under the same number
    // starts unmerged.
    mergeCol_.erase(mergeCol_.lower_bound(v), mergeCol_.end());
    col_ = std::min(col_, std::max(0L, v - 1));
}
long MSFlexGrid::FixedRows() const { Touch(); return fixedRows_; }
void MSFlexGrid::SetFixedRows(long v) { Touch(); if (v < 0 || v > rows_) vb::Raise(30009, {}, "Invalid Row value"); fixedRows_ = v; }
long MSFlexGrid::FixedCols() const { Touch(); return fixedCols_; }
void MSFlexGrid::SetFixedCols(long v) { Touch(); if (v < 0 || v > cols_) vb::Raise(30010, {}, "Invalid Col value"); fixedCols_ = v; }
std::string MSFlexGrid::TextMatrix(long row, long col) const {
    Touch();
    CheckCell(row, col);
    return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}
void MSFlexGrid::SetTextMatrix(long row, long col, std::string v) {
    Touch();
    CheckCell(row, col);
    cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = std::move(v);
}
long MSFlexGrid::Row() const { Touch(); return row_; }
void MSFlexGrid::SetRow(long v) {
    Touch();
    if (v < 0 || v >= rows_) vb::Raise(30009, {}, "Invalid Row value");
    // Setting the row it already has raises no events.
    if (v == row_) return;
    Raise(LeaveCell);
    // Moving the current row also pulls rowSel_ along, so the selection's rows shrink to this one.
    // To select a range, set Row first and RowSel after it.
    row_ = rowSel_ = v;
    Raise(EnterCell);
    Raise(RowColChange);
}
long MSFlexGrid::Col() const { Touch(); return col_; }
void MSFlexGrid::SetCol(long v) {
    Touch();
    if (v < 0 || v >= cols_) vb::Raise(30010, {}, "Invalid Col value");
    if (v == col_) return;
    Raise(LeaveCell);
    col_ = colSel_ = v;
    Raise(EnterCell);
    Raise(RowColChange);
}
long MSFlexGrid::RowSel() const { Touch(); return rowSel_; }
// Moves only the far end of the selection and leaves the current row alone. SelChange is raised
// even when the value stays the same.
void MSFlexGrid::SetRowSel(long v) { Touch(); if (v < 0 || v >= rows_) vb::Raise(30009, {}, "Invalid Row value"); rowSel_ = v; Raise(SelChange); }
long MSFlexGrid::ColSel() const { Touch(); return colSel_; }
void MSFlexGrid::SetColSel(long v) { Touch(); if (v < 0 || v >= cols_) vb::Raise(30010, {}, "Invalid Col value"); colSel_ = v; Raise(SelChange); }
long MSFlexGrid::TopRow() const { Touch(); return topRow_; }
// Out-of-range values are limited instead of raising an error: with 10 rows and 1 fixed, 0 becomes
// 1 and 50 becomes 9. The inner max keeps the upper limit from falling below the lower one when
// every row is fixed, which std::clamp does not allow.
void MSFlexGrid::SetTopRow(long v) { Touch(); topRow_ = std::clamp(v, fixedRows_, std::max(fixedRows_, rows_ - 1)); }
std::string MSFlexGrid::Text() const { return TextMatrix(row_, col_); }
void MSFlexGrid::SetText(std::string v) { SetTextMatrix(row_, col_, std::move(v)); }
long MSFlexGrid::ColWidth(long col) const {
    Touch();
    if (col < 0 || col >= cols_) vb::Raise(381, {}, "Subscript out of range");
    auto it = colWidth_.find(col);
    return it == colWidth_.end() ? 960 : it->second;
}
void MSFlexGrid::SetColWidth(long col, long v) {
    Touch();
    if (col < -1 || col >= cols_) vb::Raise(381, {}, "Subscript out of range");
    // Column -1 writes the width to each column present now; one added afterwards under a number
    // with no entry still reads 960.
    if (col == -1)
        for (long c = 0; c < cols_; ++c) colWidth_[c] = v;
    else colWidth_[col] = v;
}
long MSFlexGrid::RowHeight(long row) const {
    Touch();
    if (row < 0 || row >= rows_) vb::Raise(381, {}, "Subscript out of range");
    auto it = rowHeight_.find(row);
    return it == rowHeight_.end() ? 240 : it->second;
}
void MSFlexGrid::SetRowHeight(long row, long v) {
    Touch();
    if (row < -1 || row >= rows_) vb::Raise(381, {}, "Subscript out of range");
    // Row -1 sets all present rows, as column -1 does for widths.
    if (row == -1)
        for (long r = 0; r < rows_; ++r) rowHeight_[r] = v;
    else rowHeight_[row] = v;
}
int MSFlexGrid::ColAlignment(long col) const {
    Touch();
    if (col < 0 || col >= cols_) vb::Raise(381, {}, "Subscript out of range");
    auto it = colAlignment_.find(col);
    return it == colAlignment_.end() ? 9 : it->second;
}
void MSFlexGrid::SetColAlignment(long col, int v) {
    Touch();
    if (col < -1 || col >= cols_) vb::Raise(381, {}, "Subscript out of range");
    if (col == -1)
        for (long c = 0; c < cols_; ++c) colAlignment_[c] = v;
    else colAlignment_[col] = v;
}
bool MSFlexGrid::Redraw() const { Touch(); return redraw_; }
void MSFlexGrid::SetRedraw(bool v) { Touch(); redraw_ = v; }
// Inserts a row before index, or at the end when index is -1 or equal to rows_. With three
// columns, "a" tab "b" fills two cells and leaves the third empty, while pieces beyond the third
// are dropped.
void MSFlexGrid::AddItem(std::string_view item, long index) {
    Touch();
    if (index == -1) index = rows_;
    if (index < 0 || index > rows_) vb::Raise(30009, {}, "Invalid Row value");
    // the cells are the pieces between the tabs, each made once in its place (a report adds thousands of rows)
    std::vector<std::string> row(static_cast<std::size_t>(cols_));
    std::size_t from = 0;
    for (std::size_t c = 0; c < row.size(); ++c) {
        const std::size_t tab = item.find('\t', from);
        row[c] = item.substr(from, tab == std::string_view::npos ? std::string_view::npos : tab - from);
        if (tab == std::string_view::npos) break;
        // At most the length of item, so a trailing tab gives an empty last piece and substr stays
        // within its range.
        from = tab + 1;
    }
    cells_.insert(cells_.begin() + index, std::move(row));
    // Brings the colour rows to the count from before the insertion, so that index is a valid
    // place to insert. The colours below then move down together with their texts.
    backColors_.resize(cells_.size() - 1);
    backColors_.insert(backColors_.begin() + index, std::vector<long>{});
    ++rows_;
}
void MSFlexGrid::RemoveItem(long index) {
    Touch();
    if (index < 0 || index >= rows_) vb::Raise(30009, {}, "Invalid Row value");
    if (rows_ - 1 < fixedRows_ || rows_ == 1) vb::Raise(30015, {}, "Cannot remove last non-fixed row");
    cells_.erase(cells_.begin() + index);
    // Restores the count from before the erase, so the colour row at index exists and the later
    // ones move up with their texts.
    backColors_.resize(cells_.size() + 1);
    backColors_.erase(backColors_.begin() + index);
    --rows_;
    // The only row cannot be removed, so rows_ is at least 1 here and row_ does not go below 0.
    row_ = std::min(row_, rows_ - 1);
}
// Empties texts and colours, those of fixed rows included, but keeps the grid's size, widths,
// heights, alignments and merge flags.
void MSFlexGrid::Clear() {
    Touch();
    for (auto& r : cells_)
        for (auto& c : r) c.clear();
    for (auto& r : backColors_) r.clear();
}
bool MSFlexGrid::MergeCol(long col) const {
    Touch();
    if (col < 0 || col >= cols_) vb::Raise(381, {}, "Subscript out of range");
    auto it = mergeCol_.find(col);
    return it != mergeCol_.end() && it->second;
}
void MSFlexGrid::SetMergeCol(long col, bool v) {
    Touch();
    if (col < 0 || col >= cols_) vb::Raise(381, {}, "Subscript out of range");
    mergeCol_[col] = v;
}
int MSFlexGrid::MergeCells() const { Touch(); return mergeCells_; }
void MSFlexGrid::SetMergeCells(int v) {
    Touch();
    if (v < flexMergeNever || v > flexMergeRestrictAll) vb::Raise(380, {}, "Invalid property value");
    mergeCells_ = v;
}
// Tells whether a cell repeats the one directly above and is to be shown as merged with it. Only
// neighbouring rows are compared, so a run of equal texts merges row by row, each with the one
// before.
bool MSFlexGrid::MergedWithAbove(long row, long col) const {
    Touch();
    CheckCell(row, col);
    // The first row below the fixed ones does not merge either, as the row above it is a heading:
    // with one fixed row, row 2 is the first that can merge.
    if (mergeCells_ == flexMergeNever || row <= fixedRows_ || !MergeCol(col)) return false;
    const std::string& text = cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    // Empty cells do not merge, even when the one above is empty too.
    if (text.empty() || text != cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col)]) return false;
    // The restricted modes merge a cell only where the row's cells to its left hold the texts of the row
    // above as well (so a procedure's name merges only within one module of one project, whether or not
    // those columns merge or show).
    const bool restricted = mergeCells_ == flexMergeRestrictColumns || mergeCells_ == flexMergeRestrictAll;
    if (!restricted) return true;
    const auto& here = cells_[static_cast<std::size_t>(row)];
    const auto& above = cells_[static_cast<std::size_t>(row - 1)];
    // Compares the columns before col, so for column 2 both 0 and 1 must match. For column 0 the
    // range is empty and the answer is true.
    return std::equal(here.begin(), here.begin() + col, above.begin());
}
long MSFlexGrid::CellBackColor() const {
    Touch();
    CheckCell(row_, col_);
    const auto& colors = backColors_[static_cast<std::size_t>(row_)];
    // Gives 0 for a cell that was given no colour, the value RenderValue takes as nothing to show.
    return static_cast<std::size_t>(col_) < colors.size() ? colors[static_cast<std::size_t>(col_)] : 0;
}
void MSFlexGrid::SetCellBackColor(long v) {
    Touch();
    CheckCell(row_, col_);
    auto& colors = backColors_[static_cast<std::size_t>(row_)];
    // Colouring column 3 in a row without colours makes four entries, the first three 0.
    if (colors.size() <= static_cast<std::size_t>(col_)) colors.resize(static_cast<std::size_t>(col_) + 1);
    colors[static_cast<std::size_t>(col_)] = v;
}
void MSFlexGrid::Press() {
    const int left = 1;
    Raise(MouseDown, left, 0, 0.0F, 0.0F);
}
// Plays a full click on a cell given as "2,3", spaces allowed: MouseDown, the move with its cell
// events, MouseUp and Click. A malformed or missing cell raises an error before BeginUserAction is
// asked.
void MSFlexGrid::UserChoose(std::string_view cell) {
    auto parts = vb::Split(cell, ",");
    if (parts.size() != 2) vb::Raise(5, {}, Parent().Name() + "." + Name() + ": a cell is chosen as \"row,col\"");
    long r = vb::CLng(vb::Trim(parts[0])), c = vb::CLng(vb::Trim(parts[1]));
    CheckCell(r, c);
    if (!BeginUserAction()) return;
    // Raised before the move, so a MouseDown handler still sees the previous current cell, while
    // MouseUp and Click see the chosen one.
    Press();
    bool moved = r != row_ || c != col_;
    // Row and column change in one step, so a diagonal move raises each cell event once; SetRow
    // followed by SetCol would raise them twice.
    if (moved) Raise(LeaveCell);
    row_ = rowSel_ = r;
    col_ = colSel_ = c;
    if (moved) {
        Raise(EnterCell);
        Raise(RowColChange);
    }
    Raise(MouseUp, 1, 0, 0.0F, 0.0F);
    Raise(Click);
}
// Clicks without choosing a cell, so the current cell stays and no cell events are raised.
void MSFlexGrid::UserClick() {
    if (!BeginUserAction()) return;
    Press();
    Raise(MouseUp, 1, 0, 0.0F, 0.0F);
    Raise(Click);
}
// Rows are joined by "|" and cells by tabs. A merged cell is left blank but keeps its tab, so the
// columns still line up, and its colour is written all the same.
std::string MSFlexGrid::RenderValue() const {
    std::string out;
    for (long r = 0; r < rows_; ++r) {
        if (r > 0) out += "|";
        const auto& colors = backColors_[static_cast<std::size_t>(r)];
        for (long c = 0; c < cols_; ++c) {
            if (c > 0) out += "\t";
            if (!MergedWithAbove(r, c)) out += cells_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            const long color = static_cast<std::size_t>(c) < colors.size() ? colors[static_cast<std::size_t>(c)] : 0;
            if (color != 0) {
                // OLE colours are BGR.
                char text[16];
                // The lowest byte is red, so 0x00C0FF comes out as {#FFC000}. Masking each part to
                // two digits keeps the text at nine characters, which fits the buffer.
                std::snprintf(text, sizeof text, "{#%02lX%02lX%02lX}", color & 0xFF, (color >> 8) & 0xFF,
                              (color >> 16) & 0xFF);
                out += text;
            }
        }
    }
    return out;
}

}  // namespace forms
