// The common controls: image list, list view, tree view, image combo, progress bar, status bar,
// tab strip, the tabbed dialog (SSTab), the flex grid, the rich text box, the hot-key window and the
// base of the add-in's own user controls.
//
// Collections are 1-based and keyed as the platform's: a key must not be empty-but-given twice
// (35602 "Key is not unique in collection"), must not be a number (35603 "Invalid key"); an index out
// of range raises 35600 "Index out of bounds" and an unknown key 35601 "Element not found". Items are
// owned by their collection and keep their address until removed.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/forms/Control.h"
#include "platform/os/Clipboard.h"

namespace forms {

// An index (1-based) or a key, as the collections' Item takes it.
using ItemRef = std::variant<long, std::string>;

// A 1-based keyed collection of owned items (T has members Index and Key).
template <class T>
class KeyedItems {
public:
    long Count() const { return static_cast<long>(items_.size()); }
    T& Item(const ItemRef& ref) { return *items_[Position(ref)]; }
    const T& Item(const ItemRef& ref) const { return *items_[Position(ref)]; }
    T& operator()(const ItemRef& ref) { return Item(ref); }
    T& operator()(long index) { return Item(ItemRef{index}); }
    T& operator()(const char* key) { return Item(ItemRef{std::string(key)}); }
    bool Exists(std::string_view key) const;
    // Finds without raising.
    T* Find(const ItemRef& ref);
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

protected:
    std::size_t Position(const ItemRef& ref) const;
    // Checks the key and inserts at the 1-based index (0 or -1: at the end); renumbers.
    T& InsertItem(long index, std::string key, std::unique_ptr<T> item);
    void RemoveAt(std::size_t pos);
    // Removes every item for which `doomed` answers true; renumbers.
    template <class Pred>
    void RemoveIf(Pred doomed);
    void ClearItems();
    // Numbers the items from position `from` (0-based) on.
    void Renumber(std::size_t from = 0);
    std::vector<std::unique_ptr<T>> items_;

private:
    // The items by key, folded as the keys compare (without regard to case), so a lookup or the
    // uniqueness check of an Add does not walk the collection: a tree or list of thousands of items
    // fills in linear time.
    std::unordered_map<std::string, T*> byKey_;
};

// Raises the collection errors by number.
[[noreturn]] void RaiseCollectionError(long number);
void CheckItemKey(std::string_view key);

// ---- ImageList
struct ListImage {
    long Index = 0;
    std::string Key;
    os::Picture Picture;
    std::string Tag;
};

class ListImages : public KeyedItems<ListImage> {
public:
    ListImage& Add(long index = -1, std::string key = {}, os::Picture picture = {});
    void Remove(const ItemRef& ref);
    void Clear();
};

class ImageList : public Control {
public:
    ImageList(Form& form, std::string name, long index = -1);
    std::string TypeName() const override { return "ImageList"; }
    bool Focusable() const override { return false; }
    ListImages& Images() { Touch(); return images_; }  // the ListImages property
    long ImageWidth() const;
    void SetImageWidth(long v);
    long ImageHeight() const;
    void SetImageHeight(long v);
    long MaskColor() const;
    void SetMaskColor(long v);

private:
    ListImages images_;
    long imageWidth_ = 16, imageHeight_ = 16, maskColor_ = 0xC0C0C0;
};

// ---- ListView
inline constexpr int lvwIcon = 0;
inline constexpr int lvwSmallIcon = 1;
inline constexpr int lvwList = 2;
inline constexpr int lvwReport = 3;
inline constexpr int lvwAutomatic = 0;
inline constexpr int lvwManual = 1;
inline constexpr int lvwAscending = 0;
inline constexpr int lvwDescending = 1;
inline constexpr int lvwColumnLeft = 0;
inline constexpr int lvwColumnRight = 1;
inline constexpr int lvwColumnCenter = 2;
inline constexpr int lvwText = 0;     // FindItem: where
inline constexpr int lvwSubItem = 1;
inline constexpr int lvwTag = 2;
inline constexpr int lvwWhole = 0;    // FindItem: match
inline constexpr int lvwPartial = 1;

class ListView;

struct ColumnHeader {
    long Index = 0;
    std::string Key;
    std::string Text;
    long Width = 1440;
    int Alignment = lvwColumnLeft;
    long Position = 0;
    std::string Tag;
};

class ColumnHeaders : public KeyedItems<ColumnHeader> {
public:
    ColumnHeader& Add(long index = -1, std::string key = {}, std::string text = {}, long width = -1,
                      int alignment = lvwColumnLeft);
    void Remove(const ItemRef& ref);
    void Clear();
};

class ListItem {
public:
    long Index = 0;
    std::string Key;
    std::string Tag;
    std::variant<long, std::string> Icon = 0L;
    std::variant<long, std::string> SmallIcon = 0L;
    bool Ghosted = false;
    bool Bold = false;
    long ForeColor = vbWindowText;

    const std::string& Text() const { return text_; }
    void SetText(std::string v);
    // SubItems(i) for i from 1 (the second column); past the last column raises 380 when set.
    std::string SubItems(long i) const;
    void SetSubItems(long i, std::string v);
    // Setting a check from code raises no ItemCheck (as on the platform).
    bool Checked() const { return checked_; }
    void SetChecked(bool v);
    bool Selected() const { return selected_; }
    void SetSelected(bool v);
    void EnsureVisible() {}
    ListView& Owner() const { return *owner_; }

private:
    friend class ListItems;
    friend class ListView;
    ListView* owner_ = nullptr;
    std::string text_;
    std::vector<std::string> subItems_;
    bool checked_ = false, selected_ = false;
};

class ListItems : public KeyedItems<ListItem> {
public:
    explicit ListItems(ListView& owner) : owner_(owner) {}
    ListItem& Add(long index = -1, std::string key = {}, std::string text = {},
                  std::variant<long, std::string> icon = 0L, std::variant<long, std::string> smallIcon = 0L);
    void Remove(const ItemRef& ref);
    void Clear();

private:
    friend class ListView;
    ListView& owner_;
};

class ListView : public Control {
public:
    ListView(Form& form, std::string name, long index = -1);
    ListView(Control& container, std::string name, long index = -1);
    ListView(SSTab& tabs, long tab, std::string name, long index = -1);
    std::string TypeName() const override { return "ListView"; }

    ListItems& Items() { Touch(); return items_; }  // the ListItems property
    const ListItems& Items() const { return items_; }
    ColumnHeaders& Columns() { Touch(); return columns_; }  // the ColumnHeaders property
    const ColumnHeaders& Columns() const { return columns_; }

    int View() const;
    void SetView(int v);
    bool Checkboxes() const;
    void SetCheckboxes(bool v);
    int LabelEdit() const;
    void SetLabelEdit(int v);
    bool Sorted() const;
    void SetSorted(bool v);   // sorts at once and whenever items change
    long SortKey() const;
    void SetSortKey(long v);
    int SortOrder() const;
    void SetSortOrder(int v);
    bool FullRowSelect() const;
    void SetFullRowSelect(bool v);
    bool GridLines() const;
    void SetGridLines(bool v);
    bool HideSelection() const;
    void SetHideSelection(bool v);
    bool HideColumnHeaders() const;
    void SetHideColumnHeaders(bool v);
    bool MultiSelect() const;
    void SetMultiSelect(bool v);
    ImageList* Icons() const;
    void SetIcons(ImageList* v);
    ImageList* SmallIcons() const;
    void SetSmallIcons(ImageList* v);
    // The selected item (nullptr when none); setting selects it alone.
    ListItem* SelectedItem() const;
    void SetSelectedItem(ListItem* item);
    // FindItem(text, where, start, match): the first item from `start` (1-based) whose text (or first
    // sub-item, or tag) equals (or, partial, starts with) the text without regard to case.
    ListItem* FindItem(std::string_view text, int where = lvwText, long start = 1, int match = lvwWhole);
    // Sorts now by SortKey/SortOrder (case-insensitive text order, stable).
    void Sort();
    // Begins a label edit of the selected item as the person would (BeforeLabelEdit may cancel).
    void StartLabelEdit();

    std::function<void(ListItem& item)> ItemClick;
    std::function<void(ListItem& item)> ItemCheck;
    std::function<void(ColumnHeader& column)> ColumnClick;
    std::function<void(int& cancel)> BeforeLabelEdit;
    std::function<void(int& cancel, std::string& newString)> AfterLabelEdit;

    // The person: choose an item by key or text (ItemClick, then Click), check it (ItemCheck),
    // click a column header (ColumnClick), and edit a label (BeforeLabelEdit, AfterLabelEdit; the
    // text is taken unless cancelled). With MultiSelect, Shift+Down (Shift+Up) adds the item after the
    // last selected one (before the first) to the selection.
    void UserChoose(std::string_view item) override;
    void UserCheck(std::string_view item, bool checked) override;
    void UserClickColumn(std::string_view column);
    // Answers whether the new text was taken.
    bool UserEditLabel(std::string_view item, std::string newText);
    std::string RenderValue() const override;
    RenderedList RenderList() const override;  // its column headers
    bool DefaultKeyDown(int keyCode, int shift) override;

private:
    friend class ListItems;
    friend class ListItem;
    ListItem* Lookup(std::string_view item);
    void AfterChange();
    ListItems items_{*this};
    ColumnHeaders columns_;
    int view_ = lvwIcon, labelEdit_ = lvwAutomatic, sortOrder_ = lvwAscending;
    long sortKey_ = 0;
    bool checkboxes_ = false, sorted_ = false, fullRowSelect_ = false, gridLines_ = false,
         hideSelection_ = true, hideColumnHeaders_ = false, multiSelect_ = false;
    ImageList* icons_ = nullptr;
    ImageList* smallIcons_ = nullptr;
};

// ---- TreeView
inline constexpr int tvwFirst = 0;
inline constexpr int tvwLast = 1;
inline constexpr int tvwNext = 2;
inline constexpr int tvwPrevious = 3;
inline constexpr int tvwChild = 4;

class TreeView;

class Node {
public:
    long Index = 0;
    std::string Key;
    std::string Tag;
    std::variant<long, std::string> Image = 0L;
    std::variant<long, std::string> SelectedImage = 0L;
    bool Bold = false;

    const std::string& Text() const { return text_; }
    void SetText(std::string v) { text_ = std::move(v); }
    Node* Parent() const { return parent_; }
    Node* Child() const;         // the first child
    long Children() const;
    Node* Next() const;          // the next sibling
    Node* Previous() const;
    Node* FirstSibling() const;
    Node* LastSibling() const;
    Node* Root() const;          // the first root node
    // Texts from the root down, joined by the tree's PathSeparator.
    std::string FullPath() const;
    bool Expanded() const { return expanded_; }
    void SetExpanded(bool v);    // raises Expand / Collapse
    bool Checked() const { return checked_; }
    void SetChecked(bool v);
    bool Selected() const;
    void SetSelected(bool v);
    bool Sorted = false;
    // Puts the children in ascending order of their texts (without regard to case, equal texts keeping
    // their order), as setting Sorted does on the platform.
    void SortChildren();
    // The children in their order: a walk over a wide tree without the sibling search of Next.
    const std::vector<Node*>& ChildNodes() const { return children_; }
    void EnsureVisible();
    TreeView& Owner() const { return *owner_; }

private:
    friend class Nodes;
    friend class TreeView;
    TreeView* owner_ = nullptr;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;  // in their order
    std::string text_;
    bool expanded_ = false, checked_ = false;
};

class Nodes : public KeyedItems<Node> {
public:
    explicit Nodes(TreeView& owner) : owner_(owner) {}
    // Add([relative][, relationship][, key][, text][, image][, selectedImage]): without a relative
    // the node is a root at the end; with one, placed by the relationship (tvwLast by default).
    Node& Add(std::optional<ItemRef> relative = std::nullopt, int relationship = tvwLast, std::string key = {},
              std::string text = {}, std::variant<long, std::string> image = 0L,
              std::variant<long, std::string> selectedImage = 0L);
    // Removes the node with all its descendants.
    void Remove(const ItemRef& ref);
    void Clear();

private:
    friend class TreeView;
    friend class Node;
    TreeView& owner_;
    std::vector<Node*> roots_;
};

class TreeView : public Control {
public:
    TreeView(Form& form, std::string name, long index = -1);
    TreeView(Control& container, std::string name, long index = -1);
    TreeView(SSTab& tabs, long tab, std::string name, long index = -1);
    std::string TypeName() const override { return "TreeView"; }
    Nodes& AllNodes() { Touch(); return nodes_; }  // the Nodes property
    const Nodes& AllNodes() const { return nodes_; }
    Node* SelectedItem() const;
    void SetSelectedItem(Node* node);
    bool Checkboxes() const;
    void SetCheckboxes(bool v);
    int LabelEdit() const;
    void SetLabelEdit(int v);
    int LineStyle() const;
    void SetLineStyle(int v);
    int Style() const;
    void SetStyle(int v);
    long Indentation() const;
    void SetIndentation(long v);
    std::string PathSeparator() const;
    void SetPathSeparator(std::string v);
    bool Sorted() const;
    void SetSorted(bool v);
    bool HideSelection() const;
    void SetHideSelection(bool v);
    ImageList* ImageListRef() const;  // the ImageList property
    void SetImageList(ImageList* v);

    std::function<void(Node& node)> NodeClick;
    std::function<void(Node& node)> NodeCheck;
    std::function<void(Node& node)> Expand;
    std::function<void(Node& node)> Collapse;
    std::function<void(int& cancel)> BeforeLabelEdit;
    std::function<void(int& cancel, std::string& newString)> AfterLabelEdit;

    // The person: choose a node by key or full path (NodeClick, Click), check it (NodeCheck), expand.
    void UserChoose(std::string_view node) override;
    void UserCheck(std::string_view node, bool checked) override;
    void UserExpand(std::string_view node, bool expanded);
    std::string RenderValue() const override;

private:
    friend class Node;
    friend class Nodes;
    Node* Lookup(std::string_view node);
    Nodes nodes_{*this};
    Node* selected_ = nullptr;
    bool checkboxes_ = false, sorted_ = false, hideSelection_ = true;
    int labelEdit_ = lvwAutomatic, lineStyle_ = 0, style_ = 7;
    long indentation_ = 566;
    std::string pathSeparator_ = "\\";
    ImageList* imageList_ = nullptr;
};

// ---- ImageCombo
struct ComboItem {
    long Index = 0;
    std::string Key;
    std::string Text;
    std::variant<long, std::string> Image = 0L;
    std::variant<long, std::string> SelImage = 0L;
    long Indentation = 0;
    std::string Tag;
};

class ComboItems : public KeyedItems<ComboItem> {
public:
    ComboItem& Add(long index = -1, std::string key = {}, std::string text = {},
                   std::variant<long, std::string> image = 0L, std::variant<long, std::string> selImage = 0L,
                   long indentation = 0);
    void Remove(const ItemRef& ref);
    void Clear();
};

class ImageCombo : public Control {
public:
    ImageCombo(Form& form, std::string name, long index = -1);
    ImageCombo(Control& container, std::string name, long index = -1);
    ImageCombo(SSTab& tabs, long tab, std::string name, long index = -1);
    std::string TypeName() const override { return "ImageCombo"; }
    ComboItems& Items() { Touch(); return items_; }  // the ComboItems property
    const ComboItems& Items() const { return items_; }
    // The chosen item (nullptr when none); choosing from code sets the text and raises no Click.
    ComboItem* SelectedItem() const;
    void SetSelectedItem(ComboItem* item);
    std::string Text() const;
    void SetText(std::string v);   // raises Change
    bool Locked() const;
    void SetLocked(bool v);
    ImageList* ImageListRef() const;
    void SetImageList(ImageList* v);

    std::function<void()> Change;

    // The person chooses an item by key or text: it becomes selected, then Click.
    void UserChoose(std::string_view item) override;
    void UserSetValue(std::string_view value) override;
    std::string RenderValue() const override { return text_; }
    RenderedList RenderList() const override;  // its entries
    void DefaultKeyPress(char keyAscii) override;

private:
    ComboItems items_;
    ComboItem* selected_ = nullptr;
    std::string text_;
    bool locked_ = false;
    ImageList* imageList_ = nullptr;
};

// ---- ProgressBar
class ProgressBar : public Control {
public:
    ProgressBar(Form& form, std::string name, long index = -1);
    ProgressBar(Control& container, std::string name, long index = -1);
    std::string TypeName() const override { return "ProgressBar"; }
    bool Focusable() const override { return false; }
    double Min() const;
    void SetMin(double v);   // Min must stay below Max (380)
    double Max() const;
    void SetMax(double v);
    double Value() const;
    void SetValue(double v); // outside Min..Max raises 380
    // Raised after every SetValue that is taken, for those that watch the bar move.
    std::function<void()> ValueSet;
    int Scrolling() const;
    void SetScrolling(int v);
    std::string RenderValue() const override;

private:
    double min_ = 0, max_ = 100, value_ = 0;
    int scrolling_ = 0;
};

// ---- StatusBar
inline constexpr int sbrNormal = 0;
inline constexpr int sbrSimple = 1;
inline constexpr int sbrText = 0;

struct Panel {
    long Index = 0;
    std::string Key;
    std::string Text;
    long Width = 1440;
    long MinWidth = 1440;
    int AutoSize = 0;
    int Style = sbrText;
    int Alignment = 0;
    int Bevel = 1;
    bool Visible = true;
    std::string ToolTipText;
    std::string Tag;
};

class Panels : public KeyedItems<Panel> {
public:
    Panel& Add(long index = -1, std::string key = {}, std::string text = {}, int style = sbrText);
    void Remove(const ItemRef& ref);
    void Clear();
};

class StatusBar : public Control {
public:
    StatusBar(Form& form, std::string name, long index = -1);
    std::string TypeName() const override { return "StatusBar"; }
    bool Focusable() const override { return false; }
    Panels& AllPanels() { Touch(); return panels_; }  // the Panels property
    const Panels& AllPanels() const { return panels_; }
    int Style() const;
    void SetStyle(int v);
    std::string SimpleText() const;
    void SetSimpleText(std::string v);
    std::function<void(Panel& panel)> PanelClick;
    std::string RenderValue() const override;

private:
    Panels panels_;
    int style_ = sbrNormal;
    std::string simpleText_;
};

// ---- TabStrip
struct Tab {
    long Index = 0;
    std::string Key;
    std::string Caption;
    std::string ToolTipText;
    std::string Tag;
    std::variant<long, std::string> Image = 0L;
};

class Tabs : public KeyedItems<Tab> {
public:
    Tab& Add(long index = -1, std::string key = {}, std::string caption = {});
    void Remove(const ItemRef& ref);
    void Clear();
};

class TabStrip : public Control {
public:
    TabStrip(Form& form, std::string name, long index = -1);
    TabStrip(Control& container, std::string name, long index = -1);
    std::string TypeName() const override { return "TabStrip"; }
    Tabs& AllTabs() { Touch(); return tabs_; }  // the Tabs property
    // The selected tab (nullptr when there are none); setting it raises BeforeClick (may cancel),
    // then Click.
    Tab* SelectedItem() const;
    void SetSelectedItem(Tab* tab);
    // The client area in twips, relative to the form.
    long ClientLeft() const;
    long ClientTop() const;
    long ClientWidth() const;
    long ClientHeight() const;

    std::function<void(int& cancel)> BeforeClick;

    void UserChoose(std::string_view tab) override;  // by key or caption (without "&")
    std::string RenderValue() const override;
    RenderedList RenderList() const override;  // the captions of its tabs
    bool DefaultKeyDown(int keyCode, int shift) override;

private:
    Tabs tabs_;
    Tab* selected_ = nullptr;
};

// ---- The tabbed dialog (SSTab). Controls are placed on a page by declaring them with the tab
// control and the page number. Pages that are not shown move their controls 75000 twips to the
// left, out of sight, as the platform's control does: they stay visible and enabled, so a dialog that
// wants them out of the keyboard's reach takes their tab stops itself. Designed places are the places
// on the page; the move happens when the form loads. A control given a Left in view while its page is
// hidden shows in view until the next page change, as on the platform.
class SSTab : public Control {
public:
    SSTab(Form& form, std::string name, long index = -1);
    SSTab(Control& container, std::string name, long index = -1);
    std::string TypeName() const override { return "SSTab"; }
    char AccessKey() const override { return 0; }

    // The current page, from 0; setting another page raises Click(previousTab). Out of range raises 380.
    long CurrentTab() const;  // the Tab property
    void SetTab(long v);
    long TabCount() const;    // the Tabs property
    void SetTabs(long v);
    long TabsPerRow() const;
    void SetTabsPerRow(long v);
    std::string TabCaption(long tab) const;
    void SetTabCaption(long tab, std::string v);
    bool TabEnabled(long tab) const;
    void SetTabEnabled(long tab, bool v);
    bool TabVisible(long tab) const;
    void SetTabVisible(long tab, bool v);
    int Style() const;
    void SetStyle(int v);
    // The controls placed on a page, in declaration order.
    std::vector<Control*> ControlsOnTab(long tab) const;
    // The page whose caption has this access key (-1 when none).
    long TabOfAccessKey(char key) const;

    std::function<void(int previousTab)> TabClick;  // the control's Click event

    void UserChoose(std::string_view tab) override;  // by page number or caption (without "&")
    std::string RenderValue() const override;
    RenderedList RenderList() const override;  // the captions of its pages
    bool DefaultKeyDown(int keyCode, int shift) override;

    static constexpr long kHiddenOffset = 75000;

protected:
    void StateChanged() override;

private:
    friend class Control;
    void Place(Control& c, long tab);
    void ShowPage(long tab);
    struct Page {
        std::string caption;
        bool enabled = true, visible = true;
    };
    std::vector<Page> pages_{3};
    long tab_ = 0, tabsPerRow_ = 3;
    int style_ = 0;
    std::vector<Control*> placed_;
};

// ---- The flex grid (MSFlexGrid). Rows and columns from 0; fixed rows and columns count.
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

// ---- The rich text box, as plain text.
class RichTextBox : public Control {
public:
    RichTextBox(Form& form, std::string name, long index = -1);
    RichTextBox(Control& container, std::string name, long index = -1);
    RichTextBox(SSTab& tabs, long tab, std::string name, long index = -1);
    std::string TypeName() const override { return "RichTextBox"; }
    const std::string& Text() const;
    void SetText(std::string v);  // raises Change
    // The text in a minimal rich-text frame; setting takes the plain text out of one.
    std::string TextRTF() const;
    void SetTextRTF(std::string_view v);
    long SelStart() const;
    void SetSelStart(long v);
    long SelLength() const;
    void SetSelLength(long v);
    std::string SelText() const;
    void SetSelText(std::string_view v);
    bool SelBold() const;
    void SetSelBold(bool v);
    long SelColor() const;
    void SetSelColor(long v);
    bool Locked() const;
    void SetLocked(bool v);
    bool MultiLine() const;
    void SetMultiLine(bool v);
    // Find(text[, start[, end[, options]]]): the 0-based position, -1 when not found; selects it.
    // Options: 2 whole word, 4 match case.
    long Find(std::string_view text, long start = 0, long end = -1, long options = 0);
    void LoadFile(std::string_view path, int fileType = 1);  // 1 plain text
    void SaveFile(std::string_view path, int fileType = 1);

    std::function<void()> Change;
    std::function<void()> SelChange;

    void UserSetValue(std::string_view value) override;
    std::string RenderValue() const override { return text_; }
    void DefaultKeyPress(char keyAscii) override;
    bool WantsReturn() const override { return multiLine_; }

private:
    std::string text_;
    long selStart_ = 0, selLength_ = 0, selColor_ = vbBlack;
    bool selBold_ = false, locked_ = false, multiLine_ = true;
    const std::string* pasting_ = nullptr;  // what Ctrl+V pastes while UserSetValue runs
};

// ---- The hot-key window: a control whose window is the platform's hot-key control
// ("msctls_hotkey32", see os/Window.h). With the focus, a key pressed with its modifiers becomes the
// combination (modifiers in the control's order: HOTKEYF_SHIFT 1, HOTKEYF_CONTROL 2, HOTKEYF_ALT 4,
// HOTKEYF_EXT 8); Backspace alone clears it.
using os::HKM_GETHOTKEY;
using os::HKM_SETHOTKEY;
using os::HKM_SETRULES;
using os::HOTKEYF_ALT;
using os::HOTKEYF_CONTROL;
using os::HOTKEYF_EXT;
using os::HOTKEYF_SHIFT;

class HotKeyWindow : public Control {
public:
    HotKeyWindow(Form& form, std::string name, long index = -1);
    HotKeyWindow(Control& container, std::string name, long index = -1);
    std::string TypeName() const override { return "msctls_hotkey32"; }
    long HotKeyWord() const;  // as HKM_GETHOTKEY answers
    bool DefaultKeyDown(int keyCode, int shift) override;
    void DefaultKeyPress(char) override {}
    // "key/modifiers" in the control's flag order, e.g. "80/3" for Ctrl+Shift+P.
    void UserSetValue(std::string_view value) override;
    std::string RenderValue() const override;
};

// ---- The base of the add-in's own user controls: the container's property bag and events.
class PropertyBag {
public:
    std::string ReadProperty(std::string_view name, std::string_view defaultValue = {}) const;
    void WriteProperty(std::string_view name, std::string_view value, std::optional<std::string_view> defaultValue = {});
    bool Has(std::string_view name) const;
    const std::map<std::string, std::string>& Contents() const { return values_; }

private:
    std::map<std::string, std::string> values_;
};

// Keys pressed while a user control has the focus go to the window that holds the keyboard focus
// (os::SetFocusWindow) when it is one of the control's own child windows, as WM_KEYDOWN and WM_CHAR.
class UserControl : public Control {
public:
    UserControl(Form& form, std::string name, long index = -1);
    UserControl(Control& container, std::string name, long index = -1);
    bool DefaultKeyDown(int keyCode, int shift) override;
    void DefaultKeyPress(char keyAscii) override;
    // Container events of a user control.
    virtual void UserControl_InitProperties() {}
    virtual void UserControl_ReadProperties(PropertyBag& bag) {}
    virtual void UserControl_WriteProperties(PropertyBag& bag) {}
    virtual void UserControl_Resize() {}
    virtual void UserControl_GotFocus() {}
    // PropertyChanged(name): tells the container a persisted property changed.
    void PropertyChanged(std::string_view name);
    const std::vector<std::string>& ChangedProperties() const { return changed_; }
    // Runs InitProperties (no bag) or ReadProperties (a bag), as a container loading it does. When the
    // form loads a user control that was given neither, it runs InitProperties; each runs once.
    void LoadProperties(PropertyBag* bag);
    PropertyBag SaveProperties();

protected:
    void StateChanged() override;

private:
    std::vector<std::string> changed_;
    bool propertiesLoaded_ = false;
};

}  // namespace forms
