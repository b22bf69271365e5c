/*
 * Keeps a list of items with sub-items, check marks and a selection, and plays a person's clicks,
 * checks, label edits and key presses on it. Items live in items_, and each one added through
 * ListItems::Add points back to its list, so a changed text or sub-item reaches AfterChange, which
 * sorts again while sorting is on. The User methods first find their target, then ask
 * BeginUserAction, and only then change state and raise events. Selection is a flag on each item,
 * not a pointer in the list, so finding the selected item means walking the items.
 */
#include "platform/forms/ListView.h"

#include <algorithm>

#include "platform/forms/ControlConstructors.h"
#include "platform/forms/Form.h"
#include "platform/forms/Text.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace forms {

using detail::SameText;

ColumnHeader& ColumnHeaders::Add(long index, std::string key, std::string text, long width, int alignment) {
    auto c = std::make_unique<ColumnHeader>();
    c->Text = std::move(text);
    // A negative width, the default argument, keeps the 1440 that ColumnHeader starts with; 0 is
    // stored as given.
    if (width >= 0) c->Width = width;
    c->Alignment = alignment;
    auto& ref = InsertItem(index, std::move(key), std::move(c));
    // Must follow InsertItem, which assigns Index.
    ref.Position = ref.Index;
    return ref;
}
void ColumnHeaders::Remove(const ItemRef& ref) { RemoveAt(Position(ref)); }
void ColumnHeaders::Clear() { ClearItems(); }

void ListItem::SetText(std::string v) {
    text_ = std::move(v);
    // With sorting on, the new text can move this item, so its Index may differ afterwards. An
    // item without an owner just takes the text.
    if (owner_) owner_->AfterChange();
}

std::string ListItem::SubItems(long i) const {
    if (i < 1) vb::Raise(380);
    auto idx = static_cast<std::size_t>(i - 1);
    // Reading past the stored sub-items gives an empty string, so items with fewer sub-items than
    // others can still be sorted, searched and shown.
    return idx < subItems_.size() ? subItems_[idx] : std::string();
}

void ListItem::SetSubItems(long i, std::string v) {
    // Column 1 shows the item's own text, so with three columns i may be 1 or 2, and 3 raises 380.
    // While there are no columns there is no upper limit.
    if (i < 1 || (owner_ && owner_->columns_.Count() > 0 && i >= owner_->columns_.Count())) vb::Raise(380);
    auto idx = static_cast<std::size_t>(i - 1);
    // Setting sub-item 3 on an item that has none makes three entries, the first two empty.
    if (subItems_.size() <= idx) subItems_.resize(idx + 1);
    subItems_[idx] = std::move(v);
    if (owner_) owner_->AfterChange();
}

void ListItem::SetChecked(bool v) { checked_ = v; }

void ListItem::SetSelected(bool v) {
    // Without multiSelect_, selecting one item clears the others first. Deselecting touches this
    // item alone.
    if (v && owner_ && !owner_->multiSelect_)
        for (auto& other : owner_->items_) other->selected_ = false;
    selected_ = v;
}

ListItem& ListItems::Add(long index, std::string key, std::string text, std::variant<long, std::string> icon,
                         std::variant<long, std::string> smallIcon) {
    auto item = std::make_unique<ListItem>();
    item->owner_ = &owner_;
    item->text_ = std::move(text);
    item->Icon = std::move(icon);
    item->SmallIcon = std::move(smallIcon);
    // The reference stays valid through the sort below, because sorting moves the owning pointers
    // and not the items. With sorting on, the item may end up at another index than the one asked
    // for.
    ListItem& ref = InsertItem(index, std::move(key), std::move(item));
    owner_.AfterChange();
    return ref;
}
// Taking an item out leaves the others in order, so no new sort is needed; RemoveAt renumbers
// those behind it.
void ListItems::Remove(const ItemRef& ref) { RemoveAt(Position(ref)); }
void ListItems::Clear() { ClearItems(); }

QP_FORMS_CONSTRUCTORS_3(ListView, Control, "ListView20WndClass")

int ListView::View() const { Touch(); return view_; }
void ListView::SetView(int v) { Touch(); if (v < 0 || v > 3) vb::Raise(380); view_ = v; }
bool ListView::Checkboxes() const { Touch(); return checkboxes_; }
void ListView::SetCheckboxes(bool v) { Touch(); checkboxes_ = v; }
int ListView::LabelEdit() const { Touch(); return labelEdit_; }
void ListView::SetLabelEdit(int v) { Touch(); labelEdit_ = v; }
bool ListView::Sorted() const { Touch(); return sorted_; }
void ListView::SetSorted(bool v) { Touch(); sorted_ = v; AfterChange(); }
long ListView::SortKey() const { Touch(); return sortKey_; }
// Key 0 sorts by the item's text and key n by sub-item n.
void ListView::SetSortKey(long v) { Touch(); if (v < 0) vb::Raise(380); sortKey_ = v; AfterChange(); }
int ListView::SortOrder() const { Touch(); return sortOrder_; }
void ListView::SetSortOrder(int v) { Touch(); sortOrder_ = v; AfterChange(); }
bool ListView::FullRowSelect() const { Touch(); return fullRowSelect_; }
void ListView::SetFullRowSelect(bool v) { Touch(); fullRowSelect_ = v; }
bool ListView::GridLines() const { Touch(); return gridLines_; }
void ListView::SetGridLines(bool v) { Touch(); gridLines_ = v; }
bool ListView::HideSelection() const { Touch(); return hideSelection_; }
void ListView::SetHideSelection(bool v) { Touch(); hideSelection_ = v; }
bool ListView::HideColumnHeaders() const { Touch(); return hideColumnHeaders_; }
void ListView::SetHideColumnHeaders(bool v) { Touch(); hideColumnHeaders_ = v; }
bool ListView::MultiSelect() const { Touch(); return multiSelect_; }
void ListView::SetMultiSelect(bool v) { Touch(); multiSelect_ = v; }
ImageList* ListView::Icons() const { Touch(); return icons_; }
void ListView::SetIcons(ImageList* v) { Touch(); icons_ = v; }
ImageList* ListView::SmallIcons() const { Touch(); return smallIcons_; }
void ListView::SetSmallIcons(ImageList* v) { Touch(); smallIcons_ = v; }

ListItem* ListView::SelectedItem() const {
    Touch();
    for (const auto& i : items_)
        if (i->selected_) return i.get();
    return nullptr;
}

// Clears every flag before setting one, so the item ends up selected alone even with multiSelect_
// on; nullptr leaves nothing selected. Raises no event itself: callers that act for the person
// raise ItemClick afterwards.
void ListView::SetSelectedItem(ListItem* item) {
    Touch();
    for (auto& i : items_) i->selected_ = false;
    if (item) item->selected_ = true;
}

ListItem* ListView::FindItem(std::string_view text, int where, long start, int match) {
    Touch();
    for (auto& i : items_) {
        if (i->Index < start) continue;
        std::string value = where == lvwSubItem ? i->SubItems(1) : where == lvwTag ? i->Tag : i->text_;
        // A partial match cuts the value to the length of the search text before comparing, so
        // "app" finds "Apple" while "apple pie" does not.
        bool hit = match == lvwPartial ? SameText(vb::Left(value, static_cast<long>(text.size())), text)
                                       : SameText(value, text);
        if (hit) return i.get();
    }
    return nullptr;
}

void ListView::Sort() {
    Touch();
    auto keyOf = [this](const ListItem& i) { return sortKey_ == 0 ? i.text_ : i.SubItems(sortKey_); };
    std::stable_sort(items_.items_.begin(), items_.items_.end(), [&](const auto& a, const auto& b) {
        int c = vb::StrComp(keyOf(*a), keyOf(*b), vb::CompareMethod::Text);
        // Equal texts must answer false in both directions, as stable_sort requires a strict
        // order. Items with equal keys therefore keep their relative order in descending sorts
        // too.
        return sortOrder_ == lvwDescending ? c > 0 : c < 0;
    });
    // A lookup by key turns the item's Index into its position in the vector, so the numbers must
    // match the new order or keys would lead to the wrong items.
    for (std::size_t i = 0; i < items_.items_.size(); ++i) items_.items_[i]->Index = static_cast<long>(i + 1);
}

void ListView::AfterChange() {
    if (sorted_) Sort();
}

// Tries the key first, then the exact text, then the text without regard to case, and last the
// "#n" form. Raises an error listing the present texts when nothing fits.
ListItem* ListView::Lookup(std::string_view item) {
    if (auto* i = items_.Find(ItemRef{std::string(item)})) return i;
    // The exact pass runs over the whole list first, so with "Apple" before "apple", asking for
    // "apple" gives the second item.
    for (auto& i : items_)
        if (i->text_ == item) return i.get();
    for (auto& i : items_)
        if (SameText(i->text_, item)) return i.get();
    // "#n" names the n-th item; a list with fewer items has none to give
    if (item.size() > 1 && item[0] == '#')
        if (auto* i = items_.Find(ItemRef{static_cast<long>(vb::Val(item.substr(1)))})) return i;
    std::vector<std::string> there;
    for (const auto& i : items_) there.push_back(i->text_);
    RaiseNotThere("item", item, there);
}

Control::RenderedList ListView::RenderList() const {
    if (columns_.Count() == 0) return {};
    RenderedList list{"columns", {}};
    for (const auto& c : columns_) list.items.push_back(c->Text);
    return list;
}

void ListView::StartLabelEdit() {
    Touch();
    int cancel = 0;
    Raise(BeforeLabelEdit, cancel);
}

// The lookup comes first, so an unknown item raises an error even when BeginUserAction would
// refuse. The selection is set before the events, so their handlers already see the new item
// selected.
void ListView::UserChoose(std::string_view item) {
    ListItem* i = Lookup(item);
    if (!BeginUserAction()) return;
    SetSelectedItem(i);
    Raise(ItemClick, *i);
    Raise(Click);
}

void ListView::UserCheck(std::string_view item, bool checked) {
    ListItem* i = Lookup(item);
    if (!checkboxes_) vb::Raise(5, {}, Parent().Name() + "." + Name() + " has no check boxes");
    if (!BeginUserAction()) return;
    // ItemCheck is raised only for a real change; checking an item that is already checked does
    // nothing.
    if (i->checked_ == checked) return;
    i->checked_ = checked;
    Raise(ItemCheck, *i);
}

void ListView::UserClickColumn(std::string_view column) {
    // A key takes precedence over a header's text.
    ColumnHeader* c = columns_.Find(ItemRef{std::string(column)});
    if (!c)
        for (auto& h : columns_)
            if (SameText(h->Text, column)) c = h.get();
    if (!c) RaiseNotThere("column", column, RenderList().items);
    if (!BeginUserAction()) return;
    Raise(ColumnClick, *c);
}

// Selects the item, then asks BeforeLabelEdit and AfterLabelEdit in turn. A nonzero cancel from
// either one keeps the old text and answers false, but the item stays selected.
bool ListView::UserEditLabel(std::string_view item, std::string newText) {
    ListItem* i = Lookup(item);
    if (!BeginUserAction()) return false;
    SetSelectedItem(i);
    int cancel = 0;
    Raise(BeforeLabelEdit, cancel);
    if (cancel) return false;
    // The handler gets newText by reference, so what it writes there is what the item takes.
    Raise(AfterLabelEdit, cancel, newText);
    if (cancel) return false;
    i->SetText(std::move(newText));
    return true;
}

// Items are joined by "|" and sub-items follow after tabs. With check boxes on, a selected,
// checked "Pear" with sub-item "green" followed by an unchecked "Fig" gives ">[x]Pear", a tab,
// "green|[ ]Fig".
std::string ListView::RenderValue() const {
    std::string out;
    bool first = true;
    for (const auto& i : items_) {
        if (!first) out += "|";
        first = false;
        if (i->selected_) out += ">";
        if (checkboxes_) out += i->checked_ ? "[x]" : "[ ]";
        out += i->text_;
        for (const auto& s : i->subItems_) out += "\t" + s;
    }
    return out;
}

bool ListView::DefaultKeyDown(int keyCode, int shift) {
    if (items_.Count() == 0) return false;
    ListItem* sel = SelectedItem();
    // With nothing selected i is 0, so either arrow key leads to item 1.
    long i = sel ? sel->Index : 0;
    if (multiSelect_ && (shift & vbShiftMask) && (keyCode == os::vbKeyDown || keyCode == os::vbKeyUp)) {
        // Shift+arrow extends the selection by the next item below the last selected one (above the
        // first), as the list's keyboard selection does.
        long first = 0, last = 0;
        for (auto& item : items_) {
            if (!item->selected_) continue;
            if (!first) first = item->Index;
            last = item->Index;
        }
        // With items 2 and 3 of five selected, Down adds item 4 and Up adds item 1. At either end
        // the limits keep next on an existing item, and with no selection both keys give 1.
        const long next = keyCode == os::vbKeyDown ? std::min(items_.Count(), last + 1) : std::max(1L, first - 1);
        ListItem& item = items_.Item(ItemRef{next});
        item.selected_ = true;
        Raise(ItemClick, item);
        return true;
    }
    // Plain arrows start from the first selected item and stop at the ends of the list; ItemClick
    // is raised there even though the selection stays put.
    if (keyCode == os::vbKeyDown) i = std::min(items_.Count(), i + 1);
    else if (keyCode == os::vbKeyUp) i = std::max(1L, i - 1);
    else if (keyCode == os::vbKeySpace && sel && checkboxes_) {
        sel->checked_ = !sel->checked_;
        Raise(ItemCheck, *sel);
        return true;
    } else return false;
    ListItem& item = items_.Item(ItemRef{i});
    SetSelectedItem(&item);
    Raise(ItemClick, item);
    return true;
}

}  // namespace forms
