// The flex grid (MSFlexGrid). Rows and columns from 0; fixed rows and columns count.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/Control.h"

namespace forms {

// MergeCells values.
inline constexpr int flexMergeNever = 0;
inline constexpr int flexMergeFree = 1;
inline constexpr int flexMergeRestrictRows = 2;
inline constexpr int flexMergeRestrictColumns = 3;
inline constexpr int flexMergeRestrictAll = 4;

class MSFlexGrid : public Control {
public:
    MSFlexGrid(Form& form, std::string name, long index = -1);
    MSFlexGrid(Control& container, std::string name, long index = -1);
    std::string TypeName() const override { return "MSFlexGrid"; }
    long Rows() const;
    void SetRows(long v);  // keeps what fits
    long Cols() const;
    void SetCols(long v);
    long FixedRows() const;
    void SetFixedRows(long v);
    long FixedCols() const;
    void SetFixedCols(long v);
    // Out of range raises 381 "Subscript out of range".
    std::string TextMatrix(long row, long col) const;
    void SetTextMatrix(long row, long col, std::string v);
    long Row() const;
    void SetRow(long v);  // raises RowColChange
    long Col() const;
    void SetCol(long v);
    long RowSel() const;
    void SetRowSel(long v);
    long ColSel() const;
    void SetColSel(long v);
    long TopRow() const;
    void SetTopRow(long v);
    std::string Text() const;  // the current cell
    void SetText(std::string v);
    long ColWidth(long col) const;
    void SetColWidth(long col, long v);
    long RowHeight(long row) const;
    void SetRowHeight(long row, long v);
    int ColAlignment(long col) const;
    void SetColAlignment(long col, int v);
    bool Redraw() const;
    void SetRedraw(bool v);
    // AddItem("a\tb"[, index]): a row whose cells are the tab-separated texts.
    void AddItem(std::string_view item, long index = -1);
    void RemoveItem(long index);
    void Clear();  // empties every cell, keeps the size
    // Which columns may show a run of equal cells in consecutive rows as one cell, and when the grid
    // does so (MergeCells: flexMergeNever ... flexMergeRestrictAll; the restricted modes merge a cell only
    // where the cells to its left equal those above them). The rendering shows a merged run's text once,
    // in its first row (see RenderValue). A column out of range raises 381.
    bool MergeCol(long col) const;
    void SetMergeCol(long col, bool v);
    int MergeCells() const;
    void SetMergeCells(int v);  // outside 0..4 raises 380
    // Whether the rendering shows the cell as part of the merged run above it.
    bool MergedWithAbove(long row, long col) const;
    // The back colour of the current cell (0 when none was set: the grid's own colour shows).
    long CellBackColor() const;
    void SetCellBackColor(long v);

    std::function<void()> RowColChange;
    std::function<void()> SelChange;
    std::function<void()> EnterCell;
    std::function<void()> LeaveCell;

    // A press of the mouse button on a cell: MouseDown (with the selection as it is at the press), the
    // move to the cell (EnterCell, RowColChange), MouseUp, Click.
    void UserChoose(std::string_view cell) override;  // "row,col"
    // A click on the current cell: MouseDown, MouseUp, Click.
    void UserClick() override;
    // Rows separated by "|", cells by TAB; a cell merged with the one above is rendered empty, and a
    // cell with a back colour of its own is followed by "{#RRGGBB}".
    std::string RenderValue() const override;

private:
    void CheckCell(long row, long col) const;
    void Press();
    long rows_ = 2, cols_ = 2, fixedRows_ = 1, fixedCols_ = 1;
    long row_ = 1, col_ = 1, rowSel_ = 1, colSel_ = 1, topRow_ = 1;
    bool redraw_ = true;
    std::vector<std::vector<std::string>> cells_;
    // Per row the cells' own back colours (an empty row, or 0 for a cell: none set).
    std::vector<std::vector<long>> backColors_;
    std::map<long, long> colWidth_, rowHeight_;
    std::map<long, int> colAlignment_;
    std::map<long, bool> mergeCol_;
    int mergeCells_ = 0;
};

}  // namespace forms
