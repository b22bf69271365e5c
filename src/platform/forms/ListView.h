// The list view: items with sub-items in columns, check boxes, sorting and the label edit.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/forms/Control.h"
#include "platform/forms/KeyedItems.h"

namespace forms {

class ImageList;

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

}  // namespace forms
