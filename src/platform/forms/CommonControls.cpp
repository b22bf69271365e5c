/*
 * Implements the common controls of the forms library, from lists, trees and tabs to the grid, the
 * rich text box and user controls. The item collections share KeyedItems, which owns the items in
 * order and keeps a key lookup and a 1-based Index in step with them. Property setters check their
 * values where a range matters and raise the control's events. The User methods act out what a
 * person does: they look up the target, ask BeginUserAction, then change the state and raise
 * events. RenderValue and RenderList describe the present state as text.
 */
#include "platform/forms/CommonControls.h"

#include <algorithm>
#include <cstdio>
#include <unordered_set>

#include "platform/forms/ControlConstructors.h"
#include "platform/forms/Text.h"
#include "platform/forms/Form.h"
#include "platform/os/Clipboard.h"
#include "platform/os/FileSystem.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace forms {

namespace {
using detail::SameText;
using detail::WithoutAccessMarks;


// Accepts an optional sign followed by at least one digit: "12" and "-3" pass, while "", "+",
// "1.5" and " 7" do not. The length of the number is not limited here.
bool IsIntegerText(std::string_view s) {
    if (s.empty()) return false;
    std::size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (i == s.size()) return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}
}  // namespace

// ---- collections

void RaiseCollectionError(long number) {
    // Does not come back to the caller: vb::Raise leaves each case, which is why no break follows,
    // and Position ends in a call of this function without a return value.
    switch (number) {
    case 35600: vb::Raise(35600, {}, "Index out of bounds");
    case 35601: vb::Raise(35601, {}, "Element not found");
    case 35602: vb::Raise(35602, {}, "Key is not unique in collection");
    case 35603: vb::Raise(35603, {}, "Invalid key");
    default: vb::Raise(number);
    }
}

// A key that reads as a whole number is refused, since it could be mistaken for an index. An empty
// key passes and means that the item has no key.
void CheckItemKey(std::string_view key) {
    if (!key.empty() && IsIntegerText(key)) RaiseCollectionError(35603);
}

namespace {
// Keys are compared in lower case, so "Root" and "ROOT" are the same key. The item itself keeps
// the spelling it was given; only the lookup table holds the folded form.
std::string FoldKey(std::string_view key) { return vb::LCase(key); }
}  // namespace

// Items without a key are not entered in byKey_, so an empty key is answered with false at once.
template <class T>
bool KeyedItems<T>::Exists(std::string_view key) const {
    return !key.empty() && byKey_.count(FoldKey(key)) != 0;
}

// Turns an index or a key into a 0-based position and raises an error when there is no such item:
// 35600 for an index outside 1 to Count, 35601 for an unknown or empty key. The key branch reads
// the position from the item's Index, so it is right only while Renumber has been run after each
// change of order.
template <class T>
std::size_t KeyedItems<T>::Position(const ItemRef& ref) const {
    if (std::holds_alternative<long>(ref)) {
        long index = std::get<long>(ref);
        if (index < 1 || index > Count()) RaiseCollectionError(35600);
        return static_cast<std::size_t>(index - 1);
    }
    const auto& key = std::get<std::string>(ref);
    if (!key.empty()) {
        auto it = byKey_.find(FoldKey(key));
        if (it != byKey_.end()) return static_cast<std::size_t>(it->second->Index - 1);
    }
    RaiseCollectionError(35601);
}

// The same lookup as Position, but a missing item gives a null pointer instead of an error, which
// lets the callers try other ways of naming an item.
template <class T>
T* KeyedItems<T>::Find(const ItemRef& ref) {
    if (std::holds_alternative<long>(ref)) {
        long index = std::get<long>(ref);
        return index >= 1 && index <= Count() ? items_[static_cast<std::size_t>(index - 1)].get() : nullptr;
    }
    const auto& key = std::get<std::string>(ref);
    if (key.empty()) return nullptr;
    auto it = byKey_.find(FoldKey(key));
    return it == byKey_.end() ? nullptr : it->second;
}

// Inserts before the 1-based index; 0 and -1 both append. With three items, 1 puts the new one
// first, 4 puts it last and 5 raises error 35600. The checks come before any change, so a refused
// key or index leaves the collection as it was.
template <class T>
T& KeyedItems<T>::InsertItem(long index, std::string key, std::unique_ptr<T> item) {
    CheckItemKey(key);
    if (!key.empty() && Exists(key)) RaiseCollectionError(35602);
    if (index > Count() + 1 || index < -1) RaiseCollectionError(35600);
    std::size_t at = index <= 0 ? items_.size() : static_cast<std::size_t>(index - 1);
    item->Key = std::move(key);
    // The reference is taken before the pointer is moved into the vector. The object stays where
    // it is on the heap, so this reference and the pointer in byKey_ remain valid when the vector
    // grows or is sorted.
    T& ref = *item;
    if (!ref.Key.empty()) byKey_.emplace(FoldKey(ref.Key), &ref);
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    // Only the new item and those behind it have a new position, so numbering starts there.
    Renumber(at);
    return ref;
}

// The position must exist; callers get it from Position, which raises an error otherwise. The key
// entry goes first because erasing it needs the item's Key, which is destroyed with the item.
template <class T>
void KeyedItems<T>::RemoveAt(std::size_t pos) {
    if (!items_[pos]->Key.empty()) byKey_.erase(FoldKey(items_[pos]->Key));
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(pos));
    Renumber(pos);
}

// Removes the items that the test picks in one pass and keeps the others in order. While later
// items move forward, doomed ones may already be destroyed, so the test should look only at the
// item it is handed and not follow pointers to others.
template <class T>
template <class Pred>
void KeyedItems<T>::RemoveIf(Pred doomed) {
    auto end = std::remove_if(items_.begin(), items_.end(), [&](const std::unique_ptr<T>& item) {
        if (!doomed(*item)) return false;
        if (!item->Key.empty()) byKey_.erase(FoldKey(item->Key));
        return true;
    });
    items_.erase(end, items_.end());
    Renumber();
}

template <class T>
void KeyedItems<T>::ClearItems() {
    items_.clear();
    byKey_.clear();
}

// Restores the rule that an item's Index is its position plus one, from the given position to the
// end.
template <class T>
void KeyedItems<T>::Renumber(std::size_t from) {
    for (std::size_t i = from; i < items_.size(); ++i) items_[i]->Index = static_cast<long>(i + 1);
}

// The member functions of the template are defined in this source file, so each item type has to
// be instantiated here; a collection of a new type needs its own line, or its users fail to link.
// RemoveIf is a template itself and is not covered by these lines: it is instantiated where
// Nodes::Remove uses it.
template class KeyedItems<ListImage>;
template class KeyedItems<ColumnHeader>;
template class KeyedItems<ListItem>;
template class KeyedItems<Node>;
template class KeyedItems<ComboItem>;
template class KeyedItems<Panel>;
template class KeyedItems<Tab>;

// ---- ImageList

ListImage& ListImages::Add(long index, std::string key, os::Picture picture) {
    auto item = std::make_unique<ListImage>();
    item->Picture = std::move(picture);
    return InsertItem(index, std::move(key), std::move(item));
}
void ListImages::Remove(const ItemRef& ref) { RemoveAt(Position(ref)); }
void ListImages::Clear() { ClearItems(); }

// Unlike the progress bar or the tab strip, an image list creates no window in its constructor.
ImageList::ImageList(Form& form, std::string name, long index) : Control(form, std::move(name), index) {}
long ImageList::ImageWidth() const { Touch(); return imageWidth_; }
void ImageList::SetImageWidth(long v) { Touch(); imageWidth_ = v; }
long ImageList::ImageHeight() const { Touch(); return imageHeight_; }
void ImageList::SetImageHeight(long v) { Touch(); imageHeight_ = v; }
long ImageList::MaskColor() const { Touch(); return maskColor_; }
void ImageList::SetMaskColor(long v) { Touch(); maskColor_ = v; }

// ---- ListView

ColumnHeader& ColumnHeaders::Add(long index, std::string key, std::string text, long width, int alignment) {
    auto c = std::make_unique<ColumnHeader>();
    c->Text = std::move(text);
    // A negative width means that none was given, and the header keeps its default.
    if (width >= 0) c->Width = width;
    c->Alignment = alignment;
    auto& ref = InsertItem(index, std::move(key), std::move(c));
    // The display position starts out equal to the Index that InsertItem has just assigned, so it
    // can be set only after the insertion.
    ref.Position = ref.Index;
    return ref;
}
void ColumnHeaders::Remove(const ItemRef& ref) { RemoveAt(Position(ref)); }
void ColumnHeaders::Clear() { ClearItems(); }

// In a sorted list the new text can move the item, so its Index may differ after this call.
void ListItem::SetText(std::string v) {
    text_ = std::move(v);
    if (owner_) owner_->AfterChange();
}

// Sub-items count from 1, since column 0 shows the item's own text. One that was never set reads
// as an empty string; an index below 1 raises error 380.
std::string ListItem::SubItems(long i) const {
    if (i < 1) vb::Raise(380);
    auto idx = static_cast<std::size_t>(i - 1);
    return idx < subItems_.size() ? subItems_[idx] : std::string();
}

void ListItem::SetSubItems(long i, std::string v) {
    // The upper limit applies only once the list has columns. With three columns, sub-items 1 and
    // 2 are allowed and 3 raises error 380; without columns any index from 1 is accepted.
    if (i < 1 || (owner_ && owner_->columns_.Count() > 0 && i >= owner_->columns_.Count())) vb::Raise(380);
    auto idx = static_cast<std::size_t>(i - 1);
    // The list of sub-items grows on demand, and those skipped over are empty: setting number 3
    // first also creates 1 and 2.
    if (subItems_.size() <= idx) subItems_.resize(idx + 1);
    subItems_[idx] = std::move(v);
    if (owner_) owner_->AfterChange();
}

void ListItem::SetChecked(bool v) { checked_ = v; }

void ListItem::SetSelected(bool v) {
    // Without multiple selection at most one item stays selected, so the others are cleared first.
    // An item that has no owner yet only sets its own flag.
    if (v && owner_ && !owner_->multiSelect_)
        for (auto& other : owner_->items_) other->selected_ = false;
    selected_ = v;
}

ListItem& ListItems::Add(long index, std::string key, std::string text, std::variant<long, std::string> icon,
                         std::variant<long, std::string> smallIcon) {
    auto item = std::make_unique<ListItem>();
    // The owner is set before the item joins the list, because the sorting and the item's own
    // setters reach the view through it.
    item->owner_ = &owner_;
    item->text_ = std::move(text);
    item->Icon = std::move(icon);
    item->SmallIcon = std::move(smallIcon);
    ListItem& ref = InsertItem(index, std::move(key), std::move(item));
    // A sorted list is put in order again here, so the new item may not end up at the requested
    // index. The returned reference still names it, since sorting moves only the owning pointers.
    owner_.AfterChange();
    return ref;
}
void ListItems::Remove(const ItemRef& ref) { RemoveAt(Position(ref)); }
void ListItems::Clear() { ClearItems(); }

QP_FORMS_CONSTRUCTORS_3(ListView, Control, "ListView20WndClass")

int ListView::View() const { Touch(); return view_; }
// Only the four view modes 0 to 3 are accepted; anything else raises error 380 and leaves the mode
// unchanged.
void ListView::SetView(int v) { Touch(); if (v < 0 || v > 3) vb::Raise(380); view_ = v; }
bool ListView::Checkboxes() const { Touch(); return checkboxes_; }
void ListView::SetCheckboxes(bool v) { Touch(); checkboxes_ = v; }
int ListView::LabelEdit() const { Touch(); return labelEdit_; }
void ListView::SetLabelEdit(int v) { Touch(); labelEdit_ = v; }
bool ListView::Sorted() const { Touch(); return sorted_; }
// Switching sorting on orders the items at once. Switching it off leaves them in the order they
// have now, as the earlier order is not kept.
void ListView::SetSorted(bool v) { Touch(); sorted_ = v; AfterChange(); }
long ListView::SortKey() const { Touch(); return sortKey_; }
// Key 0 sorts by the item's text, key n by its n-th sub-item. The new key takes effect at once if
// the list is sorted.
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

// With several items selected, this is the first of them in list order; null when none is.
ListItem* ListView::SelectedItem() const {
    Touch();
    for (const auto& i : items_)
        if (i->selected_) return i.get();
    return nullptr;
}

// Clears the selection of the whole list, also with multiple selection, and then selects the one
// item. A null pointer leaves nothing selected. No event is raised here; the callers that act for
// the user do that themselves.
void ListView::SetSelectedItem(ListItem* item) {
    Touch();
    for (auto& i : items_) i->selected_ = false;
    if (item) item->selected_ = true;
}

// Searches in list order from the item whose Index is start, ignoring case. A partial match
// compares only the beginning of the value: "ap" finds "Apple" but not "Grape". Returns null when
// nothing matches, and does not change the selection.
ListItem* ListView::FindItem(std::string_view text, int where, long start, int match) {
    Touch();
    for (auto& i : items_) {
        if (i->Index < start) continue;
        std::string value = where == lvwSubItem ? i->SubItems(1) : where == lvwTag ? i->Tag : i->text_;
        bool hit = match == lvwPartial ? SameText(vb::Left(value, static_cast<long>(text.size())), text)
                                       : SameText(value, text);
        if (hit) return i.get();
    }
    return nullptr;
}

void ListView::Sort() {
    Touch();
    auto keyOf = [this](const ListItem& i) { return sortKey_ == 0 ? i.text_ : i.SubItems(sortKey_); };
    // The sort is stable, and descending order tests for greater instead of reversing the result,
    // so items with equal keys keep their order either way. Values are compared as text, which
    // puts "10" before "9".
    std::stable_sort(items_.items_.begin(), items_.items_.end(), [&](const auto& a, const auto& b) {
        int c = vb::StrComp(keyOf(*a), keyOf(*b), vb::CompareMethod::Text);
        return sortOrder_ == lvwDescending ? c > 0 : c < 0;
    });
    // The sort works directly on the inner vector, so the Index values have to be renewed
    // afterwards. Position and the arrow keys depend on them.
    for (std::size_t i = 0; i < items_.items_.size(); ++i) items_.items_[i]->Index = static_cast<long>(i + 1);
}

// To be called after a change that can affect the order: a new item, a new text or sub-item, or a
// changed sort setting. It does nothing while the list is unsorted.
void ListView::AfterChange() {
    if (sorted_) Sort();
}

ListItem* ListView::Lookup(std::string_view item) {
    // The ways of naming an item are tried from the strictest to the loosest: key, exact text,
    // text in any case, then "#n". An item whose text happens to be "#2" is therefore found by its
    // text before "#2" is read as the second item.
    if (auto* i = items_.Find(ItemRef{std::string(item)})) return i;
    for (auto& i : items_)
        if (i->text_ == item) return i.get();
    for (auto& i : items_)
        if (SameText(i->text_, item)) return i.get();
    // "#n" names the n-th item; a list with fewer items has none to give
    if (item.size() > 1 && item[0] == '#')
        if (auto* i = items_.Find(ItemRef{static_cast<long>(vb::Val(item.substr(1)))})) return i;
    // Nothing matched, so the texts that do exist are handed to the error.
    std::vector<std::string> there;
    for (const auto& i : items_) there.push_back(i->text_);
    RaiseNotThere("item", item, there);
}

Control::RenderedList ListView::RenderList() const {
    // A list without columns gives an empty result, not a "columns" list with no entries.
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

void ListView::UserChoose(std::string_view item) {
    // The item is looked up before BeginUserAction is asked, so a wrong name is reported even when
    // the action itself would be turned down. The other user actions of these lists follow the
    // same order.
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
    // Asking for the state the box already has changes nothing and raises no ItemCheck.
    if (i->checked_ == checked) return;
    i->checked_ = checked;
    Raise(ItemCheck, *i);
}

void ListView::UserClickColumn(std::string_view column) {
    // A column is found by its key first and otherwise by its caption, ignoring case.
    ColumnHeader* c = columns_.Find(ItemRef{std::string(column)});
    if (!c)
        for (auto& h : columns_)
            if (SameText(h->Text, column)) c = h.get();
    if (!c) RaiseNotThere("column", column, RenderList().items);
    if (!BeginUserAction()) return;
    Raise(ColumnClick, *c);
}

// Plays a whole label edit: the item is selected, BeforeLabelEdit may stop it, then AfterLabelEdit
// may reject the new text. The text is stored only after both, so AfterLabelEdit still sees the
// old label on the item. Returns true only when the new label was taken over.
bool ListView::UserEditLabel(std::string_view item, std::string newText) {
    ListItem* i = Lookup(item);
    if (!BeginUserAction()) return false;
    SetSelectedItem(i);
    int cancel = 0;
    Raise(BeforeLabelEdit, cancel);
    if (cancel) return false;
    Raise(AfterLabelEdit, cancel, newText);
    if (cancel) return false;
    i->SetText(std::move(newText));
    return true;
}

// Items are separated by "|" and sub-items by tabs; ">" marks a selected item and "[x]" or "[ ]"
// its check box. A selected, checked item "a" with sub-item "1", followed by an unchecked "b",
// gives ">[x]a", a tab, "1|[ ]b".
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
    // Zero stands for no selection. Down then gives min(Count, 1) and Up gives max(1, -1), so
    // either key starts at the first item.
    long i = sel ? sel->Index : 0;
    if (multiSelect_ && (shift & vbShiftMask) && (keyCode == os::vbKeyDown || keyCode == os::vbKeyUp)) {
        // Shift+arrow extends the selection by the next item below the last selected one (above the
        // first), as the list's keyboard selection does.
        long first = 0, last = 0;
        // Finds the first and last selected items in list order; zero again means none. With items
        // 2 and 4 selected, Shift+Down adds item 5 and Shift+Up adds item 1, and the items between
        // them stay as they are.
        for (auto& item : items_) {
            if (!item->selected_) continue;
            if (!first) first = item->Index;
            last = item->Index;
        }
        // The ends of the list are limits, not wrap-around points: at the last item Shift+Down
        // selects that item again and still raises ItemClick.
        const long next = keyCode == os::vbKeyDown ? std::min(items_.Count(), last + 1) : std::max(1L, first - 1);
        ListItem& item = items_.Item(ItemRef{next});
        item.selected_ = true;
        Raise(ItemClick, item);
        return true;
    }
    if (keyCode == os::vbKeyDown) i = std::min(items_.Count(), i + 1);
    else if (keyCode == os::vbKeyUp) i = std::max(1L, i - 1);
    else if (keyCode == os::vbKeySpace && sel && checkboxes_) {
        // The space bar switches the check box of the selected item. Without check boxes or
        // without a selection, the key is reported as not handled.
        sel->checked_ = !sel->checked_;
        Raise(ItemCheck, *sel);
        return true;
    } else return false;
    ListItem& item = items_.Item(ItemRef{i});
    // A plain arrow key replaces the selection, so several selected items shrink to this one.
    SetSelectedItem(&item);
    Raise(ItemClick, item);
    return true;
}

// ---- TreeView

Node* Node::Child() const { return children_.empty() ? nullptr : children_.front(); }
long Node::Children() const { return static_cast<long>(children_.size()); }


// Siblings are the parent's children, or the tree's list of roots for a node without a parent.
// Their order can differ from the order of Index, which follows the order of adding, so the
// neighbour is searched for in that list.
Node* Node::Next() const {
    const auto& sib = parent_ ? parent_->children_ : owner_->nodes_.roots_;
    auto it = std::find(sib.begin(), sib.end(), this);
    return it != sib.end() && it + 1 != sib.end() ? *(it + 1) : nullptr;
}
Node* Node::Previous() const {
    const auto& sib = parent_ ? parent_->children_ : owner_->nodes_.roots_;
    auto it = std::find(sib.begin(), sib.end(), this);
    return it != sib.end() && it != sib.begin() ? *(it - 1) : nullptr;
}
Node* Node::FirstSibling() const {
    const auto& sib = parent_ ? parent_->children_ : owner_->nodes_.roots_;
    return sib.empty() ? nullptr : sib.front();
}
Node* Node::LastSibling() const {
    const auto& sib = parent_ ? parent_->children_ : owner_->nodes_.roots_;
    return sib.empty() ? nullptr : sib.back();
}
Node* Node::Root() const {
    const auto& roots = owner_->nodes_.roots_;
    return roots.empty() ? nullptr : roots.front();
}
// Built from the node upwards by putting each ancestor's text in front. With "/" as the separator,
// node "c" below "b" below "a" gives "a/b/c".
std::string Node::FullPath() const {
    std::string path = text_;
    for (Node* p = parent_; p; p = p->parent_) path = p->text_ + owner_->pathSeparator_ + path;
    return path;
}
void Node::SetExpanded(bool v) {
    // Only a real change raises Expand or Collapse. EnsureVisible relies on this, since it calls
    // the setter for ancestors that may be open already.
    if (expanded_ == v) return;
    expanded_ = v;
    if (v) owner_->Raise(owner_->Expand, *this);
    else owner_->Raise(owner_->Collapse, *this);
}
void Node::SetChecked(bool v) { checked_ = v; }
bool Node::Selected() const { return owner_->selected_ == this; }
// The selection is one pointer in the tree, so selecting a node releases the earlier one by
// itself. Clearing takes effect only if this node is the selected one; otherwise another node's
// selection would be lost.
void Node::SetSelected(bool v) {
    if (v) owner_->selected_ = this;
    else if (owner_->selected_ == this) owner_->selected_ = nullptr;
}
void Node::EnsureVisible() {
    // Opens the ancestors from the nearest to the outermost, raising Expand for each one that was
    // closed. The node itself is not expanded.
    for (Node* p = parent_; p; p = p->parent_) p->SetExpanded(true);
}

Node& Nodes::Add(std::optional<ItemRef> relative, int relationship, std::string key, std::string text,
                 std::variant<long, std::string> image, std::variant<long, std::string> selectedImage) {
    Node* rel = nullptr;
    if (relative) {
        // The relative is looked up before the new node is made, so an unknown one raises error
        // 35601 and the tree stays unchanged.
        rel = Find(*relative);
        if (!rel) RaiseCollectionError(35601);
    }
    auto node = std::make_unique<Node>();
    node->owner_ = &owner_;
    node->text_ = std::move(text);
    node->Image = std::move(image);
    node->SelectedImage = std::move(selectedImage);
    // The plain pointer is kept because the owning one is about to be moved into the collection.
    // The lists of roots and children only refer to nodes; the collection owns them.
    Node* n = node.get();
    // Nodes are numbered in the order they were added.
    InsertItem(-1, std::move(key), std::move(node));
    // Without a relative, the node goes to the end of the roots.
    std::vector<Node*>* list = &roots_;
    std::size_t at = roots_.size();
    if (rel) {
        switch (relationship) {
        case tvwChild:
            n->parent_ = rel;
            list = &rel->children_;
            at = list->size();
            break;
        case tvwFirst:
        case tvwLast:
        case tvwNext:
        case tvwPrevious: {
            n->parent_ = rel->parent_;
            list = rel->parent_ ? &rel->parent_->children_ : &roots_;
            // The place is worked out within the relative's own sibling list. Among a, b, c with b
            // as the relative, tvwNext gives place 2 (before c), tvwPrevious gives 1 (before b),
            // tvwFirst gives 0 and tvwLast gives 3.
            auto pos = static_cast<std::size_t>(std::find(list->begin(), list->end(), rel) - list->begin());
            at = relationship == tvwFirst ? 0 : relationship == tvwLast ? list->size()
               : relationship == tvwNext ? pos + 1 : pos;
            break;
        }
        default: vb::Raise(5);
        }
    }
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(at), n);
    // Sorting overrides the place chosen above. It applies to this one sibling list, when either
    // the whole tree or the parent node asks for it; the sort is stable, so equal texts keep the
    // chosen order.
    if (owner_.sorted_ || (n->parent_ && n->parent_->Sorted))
        std::stable_sort(list->begin(), list->end(),
                         [](Node* a, Node* b) { return vb::StrComp(a->text_, b->text_, vb::CompareMethod::Text) < 0; });
    return *n;
}

void Nodes::Remove(const ItemRef& ref) {
    Node* n = &Item(ref);
    // Collect the node and its descendants.
    std::vector<Node*> doomed{n};
    // The vector grows while it is walked, which reaches descendants at any depth level by level.
    // The loop uses an index because an added entry can move the vector's storage and make
    // iterators invalid.
    for (std::size_t i = 0; i < doomed.size(); ++i)
        for (Node* c : doomed[i]->children_) doomed.push_back(c);
    // Only the topmost node has to be taken out of a sibling list; the child lists below it
    // disappear together with their nodes.
    auto& sib = n->parent_ ? n->parent_->children_ : roots_;
    sib.erase(std::remove(sib.begin(), sib.end(), n), sib.end());
    std::unordered_set<const Node*> gone(doomed.begin(), doomed.end());
    // The selection may lie anywhere in the removed branch, so it is checked against the whole set
    // and cleared before the nodes are destroyed. Otherwise selected_ would point to a destroyed
    // node.
    if (gone.count(owner_.selected_)) owner_.selected_ = nullptr;
    // The test compares addresses only, as RemoveIf requires: by then a parent may already be
    // destroyed while its child is being examined.
    RemoveIf([&](const Node& d) { return gone.count(&d) != 0; });
}

void Nodes::Clear() {
    // The roots and the selection are plain pointers into the collection, so they have to be
    // emptied together with it.
    roots_.clear();
    ClearItems();
    owner_.selected_ = nullptr;
}

void Node::SortChildren() {
    // Sorts the direct children only, once, by text and ignoring case. Index values stay as they
    // are, since they follow the order of adding.
    std::stable_sort(children_.begin(), children_.end(),
                     [](Node* a, Node* b) { return vb::StrComp(a->text_, b->text_, vb::CompareMethod::Text) < 0; });
}

QP_FORMS_CONSTRUCTORS_3(TreeView, Control, "TreeView20WndClass")

Node* TreeView::SelectedItem() const { Touch(); return selected_; }
void TreeView::SetSelectedItem(Node* node) { Touch(); selected_ = node; }
bool TreeView::Checkboxes() const { Touch(); return checkboxes_; }
void TreeView::SetCheckboxes(bool v) { Touch(); checkboxes_ = v; }
int TreeView::LabelEdit() const { Touch(); return labelEdit_; }
void TreeView::SetLabelEdit(int v) { Touch(); labelEdit_ = v; }
int TreeView::LineStyle() const { Touch(); return lineStyle_; }
void TreeView::SetLineStyle(int v) { Touch(); lineStyle_ = v; }
int TreeView::Style() const { Touch(); return style_; }
void TreeView::SetStyle(int v) { Touch(); style_ = v; }
long TreeView::Indentation() const { Touch(); return indentation_; }
void TreeView::SetIndentation(long v) { Touch(); indentation_ = v; }
std::string TreeView::PathSeparator() const { Touch(); return pathSeparator_; }
void TreeView::SetPathSeparator(std::string v) { Touch(); pathSeparator_ = std::move(v); }
bool TreeView::Sorted() const { Touch(); return sorted_; }
// Only stores the flag, unlike the list view's setter. Nodes::Add reads it, so nodes already
// present keep their order until a node is added to their sibling list.
void TreeView::SetSorted(bool v) { Touch(); sorted_ = v; }
bool TreeView::HideSelection() const { Touch(); return hideSelection_; }
void TreeView::SetHideSelection(bool v) { Touch(); hideSelection_ = v; }
ImageList* TreeView::ImageListRef() const { Touch(); return imageList_; }
void TreeView::SetImageList(ImageList* v) { Touch(); imageList_ = v; }

Node* TreeView::Lookup(std::string_view node) {
    // A node is named by its key, by its full path or by its text, in that order. The path comes
    // before the text so that one of several nodes with equal texts can be picked out; with a bare
    // text, the first one added wins.
    if (auto* n = nodes_.Find(ItemRef{std::string(node)})) return n;
    for (auto& n : nodes_)
        if (n->FullPath() == node) return n.get();
    for (auto& n : nodes_)
        if (n->text_ == node) return n.get();
    std::vector<std::string> there;
    for (const auto& n : nodes_) there.push_back(n->text_);
    RaiseNotThere("node", node, there);
}

void TreeView::UserChoose(std::string_view node) {
    Node* n = Lookup(node);
    if (!BeginUserAction()) return;
    // Writes the field directly; the events raised for the choice are NodeClick and then Click, in
    // that order.
    selected_ = n;
    Raise(NodeClick, *n);
    Raise(Click);
}

void TreeView::UserCheck(std::string_view node, bool checked) {
    Node* n = Lookup(node);
    if (!checkboxes_) vb::Raise(5, {}, Parent().Name() + "." + Name() + " has no check boxes");
    if (!BeginUserAction()) return;
    if (n->checked_ == checked) return;
    n->checked_ = checked;
    Raise(NodeCheck, *n);
}

void TreeView::UserExpand(std::string_view node, bool expanded) {
    Node* n = Lookup(node);
    if (!BeginUserAction()) return;
    // SetExpanded raises the event, and only if the state changes.
    n->SetExpanded(expanded);
}

std::string TreeView::RenderValue() const {
    std::string out;
    bool first = true;
    // A lambda cannot name itself, so it is held in a std::function to be able to recurse. It
    // walks the sibling lists, not the collection, and so gives the order of the tree rather than
    // the order of adding.
    std::function<void(const std::vector<Node*>&, int)> walk = [&](const std::vector<Node*>& list, int depth) {
        for (const Node* n : list) {
            if (!first) out += "|";
            first = false;
            // One "-" is written per level. A selected, expanded "a" with a child "b" gives
            // ">a(-)|-b". The children of a collapsed node are written as well; only the "(+)"
            // shows that it is closed.
            out += std::string(static_cast<std::size_t>(depth), '-');
            if (n == selected_) out += ">";
            if (checkboxes_) out += n->checked_ ? "[x]" : "[ ]";
            out += n->text_;
            if (!n->children_.empty()) out += n->expanded_ ? "(-)" : "(+)";
            walk(n->children_, depth + 1);
        }
    };
    walk(nodes_.roots_, 0);
    return out;
}

// ---- ImageCombo

ComboItem& ComboItems::Add(long index, std::string key, std::string text, std::variant<long, std::string> image,
                           std::variant<long, std::string> selImage, long indentation) {
    auto item = std::make_unique<ComboItem>();
    item->Text = std::move(text);
    item->Image = std::move(image);
    item->SelImage = std::move(selImage);
    item->Indentation = indentation;
    return InsertItem(index, std::move(key), std::move(item));
}
void ComboItems::Remove(const ItemRef& ref) { RemoveAt(Position(ref)); }
void ComboItems::Clear() { ClearItems(); }

QP_FORMS_CONSTRUCTORS_3(ImageCombo, Control, "ImageComboWndClass")

ComboItem* ImageCombo::SelectedItem() const {
    Touch();
    // An item removed from the list is no longer selected.
    for (const auto& i : items_)
        if (i.get() == selected_) return selected_;
    return nullptr;
}
// The text follows the selected item, and a null pointer empties it. Neither Change nor Click is
// raised.
void ImageCombo::SetSelectedItem(ComboItem* item) {
    Touch();
    selected_ = item;
    text_ = item ? item->Text : std::string();
}
std::string ImageCombo::Text() const { Touch(); return text_; }
// Assigning the text that is already there raises no Change. The selected item is left alone, so
// text and selection can differ afterwards.
void ImageCombo::SetText(std::string v) {
    Touch();
    if (v == text_) return;
    text_ = std::move(v);
    Raise(Change);
}
bool ImageCombo::Locked() const { Touch(); return locked_; }
void ImageCombo::SetLocked(bool v) { Touch(); locked_ = v; }
ImageList* ImageCombo::ImageListRef() const { Touch(); return imageList_; }
void ImageCombo::SetImageList(ImageList* v) { Touch(); imageList_ = v; }

void ImageCombo::UserChoose(std::string_view item) {
    // An entry is found by its key first, then by its text in any case; the first matching text
    // wins.
    ComboItem* c = items_.Find(ItemRef{std::string(item)});
    if (!c)
        for (auto& i : items_)
            if (SameText(i->Text, item)) {
                c = i.get();
                break;
            }
    if (!c) RaiseNotThere("item", item, RenderList().items);
    if (!BeginUserAction()) return;
    // The fields are set directly, so a choice from the list raises Click but no Change, unlike
    // typing.
    selected_ = c;
    text_ = c->Text;
    Raise(Click);
}

// The value has to name an existing entry; free text goes in through key presses.
void ImageCombo::UserSetValue(std::string_view value) { UserChoose(value); }

Control::RenderedList ImageCombo::RenderList() const {
    RenderedList list{"entries", {}};
    for (const auto& i : items_) list.items.push_back(i->Text);
    return list;
}

void ImageCombo::DefaultKeyPress(char keyAscii) {
    if (locked_) return;
    if (keyAscii == 8) {
        if (!text_.empty()) text_.pop_back();
    } else if (static_cast<unsigned char>(keyAscii) >= 32) {
        text_ += keyAscii;
    } else {
        return;
    }
    Raise(Change);
}

// ---- ProgressBar

ProgressBar::ProgressBar(Form& form, std::string name, long index) : Control(form, std::move(name), index) {
    CreateWindowFor("ProgressBar20WndClass");
}
ProgressBar::ProgressBar(Control& container, std::string name, long index) : Control(container, std::move(name), index) {
    CreateWindowFor("ProgressBar20WndClass");
}
double ProgressBar::Min() const { Touch(); return min_; }
// The minimum has to stay below the maximum, or error 380 is raised. A value left below the new
// minimum is pulled up: with value 10, setting the minimum to 20 makes the value 20. ValueSet is
// not called for this correction.
void ProgressBar::SetMin(double v) {
    Touch();
    if (v >= max_) vb::Raise(380);
    min_ = v;
    value_ = std::max(value_, min_);
}
double ProgressBar::Max() const { Touch(); return max_; }
// The counterpart of SetMin: the value is lowered to the new maximum if it exceeds it, so it stays
// within both bounds.
void ProgressBar::SetMax(double v) {
    Touch();
    if (v <= min_) vb::Raise(380);
    max_ = v;
    value_ = std::min(value_, max_);
}
double ProgressBar::Value() const { Touch(); return value_; }
void ProgressBar::SetValue(double v) {
    Touch();
    // Both bounds are allowed values. A value outside them raises error 380 and is not clamped,
    // unlike when a bound is moved.
    if (v < min_ || v > max_) vb::Raise(380);
    value_ = v;
    // Called after the value is stored, also when it is the same as before.
    if (ValueSet) ValueSet();
}
int ProgressBar::Scrolling() const { Touch(); return scrolling_; }
void ProgressBar::SetScrolling(int v) { Touch(); scrolling_ = v; }
std::string ProgressBar::RenderValue() const { return vb::CStr(value_) + "/" + vb::CStr(max_); }

// ---- StatusBar

Panel& Panels::Add(long index, std::string key, std::string text, int style) {
    auto p = std::make_unique<Panel>();
    p->Text = std::move(text);
    p->Style = style;
    return InsertItem(index, std::move(key), std::move(p));
}
void Panels::Remove(const ItemRef& ref) { RemoveAt(Position(ref)); }
void Panels::Clear() { ClearItems(); }

StatusBar::StatusBar(Form& form, std::string name, long index) : Control(form, std::move(name), index) {
    CreateWindowFor("StatusBar20WndClass");
    panels_.Add();  // a new status bar has one panel
}
int StatusBar::Style() const { Touch(); return style_; }
void StatusBar::SetStyle(int v) { Touch(); style_ = v; }
std::string StatusBar::SimpleText() const { Touch(); return simpleText_; }
void StatusBar::SetSimpleText(std::string v) { Touch(); simpleText_ = std::move(v); }
std::string StatusBar::RenderValue() const {
    // In simple mode the one text stands in place of the panels, which keep their own texts
    // meanwhile.
    if (style_ == sbrSimple) return simpleText_;
    std::string out;
    for (const auto& p : panels_) out += (p->Index > 1 ? "|" : "") + p->Text;
    return out;
}

// ---- TabStrip

Tab& Tabs::Add(long index, std::string key, std::string caption) {
    auto t = std::make_unique<Tab>();
    t->Caption = std::move(caption);
    return InsertItem(index, std::move(key), std::move(t));
}
void Tabs::Remove(const ItemRef& ref) { RemoveAt(Position(ref)); }
void Tabs::Clear() { ClearItems(); }

TabStrip::TabStrip(Form& form, std::string name, long index) : Control(form, std::move(name), index) {
    CreateWindowFor("TabStrip20WndClass");
}
TabStrip::TabStrip(Control& container, std::string name, long index) : Control(container, std::move(name), index) {
    CreateWindowFor("TabStrip20WndClass");
}
Tab* TabStrip::SelectedItem() const {
    Touch();
    if (selected_) return selected_;
    // Before a tab has been chosen, the first one counts as selected; null is returned only when
    // there are no tabs.
    return tabs_.Count() > 0 ? tabs_.begin()->get() : nullptr;
}
void TabStrip::SetSelectedItem(Tab* tab) {
    Touch();
    // The comparison uses the effective selection, so choosing the first tab of a fresh strip
    // raises no event.
    if (tab == SelectedItem()) return;
    int cancel = 0;
    // BeforeClick is raised while the old tab is still selected, and a handler that sets cancel
    // keeps it so. Click follows only after the change.
    Raise(BeforeClick, cancel);
    if (cancel) return;
    selected_ = tab;
    Raise(Click);
}
// The client area leaves 30 units free at the left, right and bottom and 360 at the top for the
// tabs. Hence the width loses 60 and the height 360 + 30 = 390: a strip 3000 high has 2610 left. A
// strip smaller than its frame gives 0, not a negative size.
long TabStrip::ClientLeft() const { return Left() + 30; }
long TabStrip::ClientTop() const { return Top() + 360; }
long TabStrip::ClientWidth() const { return std::max(0L, Width() - 60); }
long TabStrip::ClientHeight() const { return std::max(0L, Height() - 390); }
void TabStrip::UserChoose(std::string_view tab) {
    Tab* t = tabs_.Find(ItemRef{std::string(tab)});
    if (!t)
        for (auto& x : tabs_)
            if (SameText(WithoutAccessMarks(x->Caption), tab) || SameText(x->Caption, tab)) t = x.get();
    if (!t) RaiseNotThere("tab", tab, RenderList().items);
    if (!BeginUserAction()) return;
    // The setter raises the events, so a handler of BeforeClick can refuse a user's choice as
    // well.
    SetSelectedItem(t);
}
Control::RenderedList TabStrip::RenderList() const {
    RenderedList list{"tabs", {}};
    for (const auto& t : tabs_) list.items.push_back(WithoutAccessMarks(t->Caption));
    return list;
}
std::string TabStrip::RenderValue() const {
    // Makes the same choice as SelectedItem, but without its call of Touch.
    Tab* s = selected_ ? selected_ : (tabs_.Count() > 0 ? tabs_.begin()->get() : nullptr);
    return s ? WithoutAccessMarks(s->Caption) : std::string();
}
bool TabStrip::DefaultKeyDown(int keyCode, int shift) {
    if (tabs_.Count() == 0) return false;
    long i = SelectedItem()->Index;
    // The index is 1-based, so the modulo is taken before adding one: with three tabs, 3 goes to 3
    // % 3 + 1 = 1 and 2 goes to 3. Ctrl+Tab moves like the right arrow, and the left arrow wraps
    // from 1 to the last tab.
    if (keyCode == os::vbKeyRight || (keyCode == os::vbKeyTab && (shift & vbCtrlMask))) i = i % tabs_.Count() + 1;
    else if (keyCode == os::vbKeyLeft) i = i == 1 ? tabs_.Count() : i - 1;
    else return false;
    SetSelectedItem(&tabs_.Item(ItemRef{i}));
    return true;
}

// ---- SSTab

SSTab::SSTab(Form& form, std::string name, long index) : Control(form, std::move(name), index) {
    CreateWindowFor("SSTabCtlWndClass");
}
SSTab::SSTab(Control& container, std::string name, long index) : Control(container, std::move(name), index) {
    CreateWindowFor("SSTabCtlWndClass");
}

void SSTab::Place(Control& c, long tab) {
    if (tab < 0) vb::Raise(380);
    // Placing a control on a page that does not exist yet creates the pages up to it: tab 2 on a
    // control with one page makes three.
    if (tab >= static_cast<long>(pages_.size())) pages_.resize(static_cast<std::size_t>(tab + 1));
    c.tabPage_ = tab;
    placed_.push_back(&c);
}

// Controls of the pages not shown stand kHiddenOffset to the left. A control placed on a hidden page
// in the Design block is given its designed Left; the offset is applied when a page is shown.
void SSTab::ShowPage(long tab) {
    // The present Left tells whether a control has been moved away already, so calling this again
    // does not shift it twice. This needs designed positions that lie above -kHiddenOffset / 2.
    // Showing a page adds back the same offset, which also keeps any change made to Left in
    // between.
    for (Control* c : placed_) {
        bool shown = c->tabPage_ == tab;
        bool hidden = c->left_ < -kHiddenOffset / 2;
        if (shown && hidden) c->left_ += kHiddenOffset;
        if (!shown && !hidden) c->left_ -= kHiddenOffset;
    }
}

void SSTab::StateChanged() {
    // Until the form is loaded the controls keep their designed places; only then is the current
    // page laid out.
    if (Parent().IsLoaded()) ShowPage(tab_);
}

long SSTab::CurrentTab() const { Touch(); return tab_; }
void SSTab::SetTab(long v) {
    Touch();
    if (v < 0 || v >= static_cast<long>(pages_.size())) vb::Raise(380);
    // TabClick reports the page that was left, so the old number is saved before it is
    // overwritten. Setting the page that is already shown lays it out again but raises no event.
    long previous = tab_;
    tab_ = v;
    if (!Designing()) ShowPage(v);  // designed places are final when the form loads
    if (previous != v) Raise(TabClick, static_cast<int>(previous));
}
long SSTab::TabCount() const { Touch(); return static_cast<long>(pages_.size()); }
void SSTab::SetTabs(long v) {
    Touch();
    if (v < 1) vb::Raise(380);
    pages_.resize(static_cast<std::size_t>(v));
    // When the current page is cut off, the last remaining one becomes current; no TabClick is
    // raised for this. Since at least one page is required, tab_ does not become negative here.
    if (tab_ >= v) tab_ = v - 1;
}
long SSTab::TabsPerRow() const { Touch(); return tabsPerRow_; }
void SSTab::SetTabsPerRow(long v) { Touch(); tabsPerRow_ = v; }
std::string SSTab::TabCaption(long tab) const {
    Touch();
    if (tab < 0 || tab >= static_cast<long>(pages_.size())) vb::Raise(380);
    return pages_[static_cast<std::size_t>(tab)].caption;
}
void SSTab::SetTabCaption(long tab, std::string v) {
    Touch();
    if (tab < 0 || tab >= static_cast<long>(pages_.size())) vb::Raise(380);
    pages_[static_cast<std::size_t>(tab)].caption = std::move(v);
}
bool SSTab::TabEnabled(long tab) const {
    Touch();
    if (tab < 0 || tab >= static_cast<long>(pages_.size())) vb::Raise(380);
    return pages_[static_cast<std::size_t>(tab)].enabled;
}
void SSTab::SetTabEnabled(long tab, bool v) {
    Touch();
    if (tab < 0 || tab >= static_cast<long>(pages_.size())) vb::Raise(380);
    pages_[static_cast<std::size_t>(tab)].enabled = v;
}
bool SSTab::TabVisible(long tab) const {
    Touch();
    if (tab < 0 || tab >= static_cast<long>(pages_.size())) vb::Raise(380);
    return pages_[static_cast<std::size_t>(tab)].visible;
}
void SSTab::SetTabVisible(long tab, bool v) {
    Touch();
    if (tab < 0 || tab >= static_cast<long>(pages_.size())) vb::Raise(380);
    pages_[static_cast<std::size_t>(tab)].visible = v;
}
int SSTab::Style() const { Touch(); return style_; }
void SSTab::SetStyle(int v) { Touch(); style_ = v; }

std::vector<Control*> SSTab::ControlsOnTab(long tab) const {
    std::vector<Control*> out;
    for (Control* c : placed_)
        if (c->tabPage_ == tab) out.push_back(c);
    return out;
}

long SSTab::TabOfAccessKey(char key) const {
    // Finds the first page whose caption marks this key, in upper or lower case. Disabled and
    // invisible pages are passed over, so their key can serve a later page; -1 means that no page
    // answers to it.
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i].enabled && pages_[i].visible && AccessKeyOf(pages_[i].caption) == vb::UCaseChar(key))
            return static_cast<long>(i);
    return -1;
}

void SSTab::UserChoose(std::string_view tab) {
    long page = -1;
    // A whole number is the 0-based page number, so "1" means the second page even if some caption
    // reads "1". Other text is compared with the captions, without access marks and with or
    // without surrounding spaces.
    if (IsIntegerText(tab)) page = vb::CLng(tab);
    for (std::size_t i = 0; page < 0 && i < pages_.size(); ++i)
        if (SameText(WithoutAccessMarks(pages_[i].caption), tab) || SameText(vb::Trim(WithoutAccessMarks(pages_[i].caption)), tab))
            page = static_cast<long>(i);
    if (page < 0 || page >= static_cast<long>(pages_.size())) RaiseNotThere("tab", tab, RenderList().items);
    // A page that exists but is disabled or invisible gets an error of its own, so it can be told
    // apart from a wrong name.
    if (!pages_[static_cast<std::size_t>(page)].enabled || !pages_[static_cast<std::size_t>(page)].visible)
        vb::Raise(5, {}, Parent().Name() + "." + Name() + ": tab \"" + std::string(tab) + "\" cannot be chosen");
    if (!BeginUserAction()) return;
    SetTab(page);
}

Control::RenderedList SSTab::RenderList() const {
    RenderedList list{"tabs", {}};
    for (const auto& page : pages_) list.items.push_back(WithoutAccessMarks(page.caption));
    return list;
}

std::string SSTab::RenderValue() const {
    // The page number is written 0-based, as SetTab takes it: "1:General" is the second page.
    return std::to_string(tab_) + ":" + WithoutAccessMarks(pages_[static_cast<std::size_t>(tab_)].caption);
}

bool SSTab::DefaultKeyDown(int keyCode, int shift) {
    const long n = static_cast<long>(pages_.size());
    long t = tab_;
    // Adding n before subtracting one keeps the left step from going negative: with three pages,
    // page 0 goes to (0 + 3 - 1) % 3 = 2.
    if (keyCode == os::vbKeyRight || (keyCode == os::vbKeyTab && (shift & vbCtrlMask))) t = (t + 1) % n;
    else if (keyCode == os::vbKeyLeft) t = (t + n - 1) % n;
    else return false;
    SetTab(t);
    return true;
}

// ---- MSFlexGrid

MSFlexGrid::MSFlexGrid(Form& form, std::string name, long index) : Control(form, std::move(name), index) {
    CreateWindowFor("MSFlexGridWndClass");
    // A new grid has two rows of two cells. backColors_ has one entry per row as well, but these
    // entries start empty and grow only when a colour is set.
    cells_.assign(2, std::vector<std::string>(2));
    backColors_.resize(2);
}
MSFlexGrid::MSFlexGrid(Control& container, std::string name, long index) : Control(container, std::move(name), index) {
    CreateWindowFor("MSFlexGridWndClass");
    cells_.assign(2, std::vector<std::string>(2));
    backColors_.resize(2);
}
// To be called before cells_ is indexed with numbers from outside: the vectors do no checking of
// their own.
void MSFlexGrid::CheckCell(long row, long col) const {
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_) vb::Raise(381, {}, "Subscript out of range");
}
long MSFlexGrid::Rows() const { Touch(); return rows_; }
void MSFlexGrid::SetRows(long v) {
    Touch();
    // The fixed rows have to fit into the grid, so it cannot become smaller than they are.
    if (v < 0 || v < fixedRows_) vb::Raise(30009, {}, "Invalid Row value");
    rows_ = v;
    // Existing rows keep their contents and new ones get cols_ empty cells, so the rows stay
    // equally long.
    cells_.resize(static_cast<std::size_t>(v), std::vector<std::string>(static_cast<std::size_t>(cols_)));
    backColors_.resize(static_cast<std::size_t>(v));
    // The current row is pulled back onto the last remaining one; in a grid without rows it is 0.
    row_ = std::min(row_, std::max(0L, v - 1));
}
long MSFlexGrid::Cols() const { Touch(); return cols_; }
void MSFlexGrid::SetCols(long v) {
    Touch();
    if (v < 0 || v < fixedCols_) vb::Raise(30010, {}, "Invalid Col value");
    cols_ = v;
    for (auto& r : cells_) r.resize(static_cast<std::size_t>(v));
    // The merge flags of removed columns are dropped, so a column added later at the same place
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
    if (v == row_) return;
    // LeaveCell is raised while Row still gives the old cell, EnterCell and RowColChange after the
    // move. The selection shrinks to the new row in the same step. Setting the present row raises
    // nothing.
    Raise(LeaveCell);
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
void MSFlexGrid::SetRowSel(long v) { Touch(); if (v < 0 || v >= rows_) vb::Raise(30009, {}, "Invalid Row value"); rowSel_ = v; Raise(SelChange); }
long MSFlexGrid::ColSel() const { Touch(); return colSel_; }
void MSFlexGrid::SetColSel(long v) { Touch(); if (v < 0 || v >= cols_) vb::Raise(30010, {}, "Invalid Col value"); colSel_ = v; Raise(SelChange); }
long MSFlexGrid::TopRow() const { Touch(); return topRow_; }
// The top row lies between the first non-fixed row and the last row; other values are clamped
// rather than refused. With 10 rows and 1 fixed, that is 1 to 9. The inner max covers a grid of
// fixed rows only, where std::clamp would otherwise get an upper bound below the lower one.
void MSFlexGrid::SetTopRow(long v) { Touch(); topRow_ = std::clamp(v, fixedRows_, std::max(fixedRows_, rows_ - 1)); }
std::string MSFlexGrid::Text() const { return TextMatrix(row_, col_); }
void MSFlexGrid::SetText(std::string v) { SetTextMatrix(row_, col_, std::move(v)); }
long MSFlexGrid::ColWidth(long col) const {
    Touch();
    if (col < 0 || col >= cols_) vb::Raise(381, {}, "Subscript out of range");
    auto it = colWidth_.find(col);
    // Only widths that were set are stored; other columns have 960.
    return it == colWidth_.end() ? 960 : it->second;
}
void MSFlexGrid::SetColWidth(long col, long v) {
    Touch();
    if (col < -1 || col >= cols_) vb::Raise(381, {}, "Subscript out of range");
    // Column -1 means the columns that exist now, so one added later for the first time still gets
    // the default width. Row heights and column alignments treat -1 in the same way.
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
void MSFlexGrid::AddItem(std::string_view item, long index) {
    Touch();
    // Index -1 appends. An index equal to the number of rows does the same, while a larger one
    // raises error 30009.
    if (index == -1) index = rows_;
    if (index < 0 || index > rows_) vb::Raise(30009, {}, "Invalid Row value");
    // the cells are the pieces between the tabs, each made once in its place (a report adds thousands of rows)
    std::vector<std::string> row(static_cast<std::size_t>(cols_));
    std::size_t from = 0;
    // The loop runs over the columns, so surplus pieces are dropped and missing ones leave empty
    // cells: in a grid of three columns, "a", a tab and "b" fill the first two cells.
    for (std::size_t c = 0; c < row.size(); ++c) {
        const std::size_t tab = item.find('\t', from);
        row[c] = item.substr(from, tab == std::string_view::npos ? std::string_view::npos : tab - from);
        if (tab == std::string_view::npos) break;
        from = tab + 1;
    }
    cells_.insert(cells_.begin() + index, std::move(row));
    // At this point cells_ already has the new row, so size() - 1 is the old number of rows.
    // Bringing backColors_ to that length first makes the insertion point valid and keeps colours
    // and rows aligned.
    backColors_.resize(cells_.size() - 1);
    backColors_.insert(backColors_.begin() + index, std::vector<long>{});
    ++rows_;
}
void MSFlexGrid::RemoveItem(long index) {
    Touch();
    if (index < 0 || index >= rows_) vb::Raise(30009, {}, "Invalid Row value");
    // The fixed rows and at least one row have to remain. With 2 rows of which 1 is fixed, one
    // more can be removed; after that, error 30015 is raised.
    if (rows_ - 1 < fixedRows_ || rows_ == 1) vb::Raise(30015, {}, "Cannot remove last non-fixed row");
    cells_.erase(cells_.begin() + index);
    // Here cells_ is already one row shorter, so size() + 1 is the old number of rows and the
    // colour entry to be erased exists.
    backColors_.resize(cells_.size() + 1);
    backColors_.erase(backColors_.begin() + index);
    --rows_;
    row_ = std::min(row_, rows_ - 1);
}
void MSFlexGrid::Clear() {
    Touch();
    // Empties texts and colours but keeps the number of rows and columns, the widths and the
    // current cell.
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
bool MSFlexGrid::MergedWithAbove(long row, long col) const {
    Touch();
    CheckCell(row, col);
    // The first row below the fixed ones is left out as well, so a cell does not merge into the
    // heading above it. This test also guarantees that a row above exists for the comparisons
    // below.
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
    // Compares the cells in columns 0 to col - 1. Below a row "P", "M1", "Init", the row "P",
    // "M2", "Init" does not merge its third cell in a restricted mode, because "M1" and "M2"
    // differ. In column 0 nothing is compared, so the equal text is enough.
    return std::equal(here.begin(), here.begin() + col, above.begin());
}
long MSFlexGrid::CellBackColor() const {
    Touch();
    CheckCell(row_, col_);
    const auto& colors = backColors_[static_cast<std::size_t>(row_)];
    // A row's colour list may be shorter than the row; a cell beyond its end has no colour set,
    // which is given as 0.
    return static_cast<std::size_t>(col_) < colors.size() ? colors[static_cast<std::size_t>(col_)] : 0;
}
void MSFlexGrid::SetCellBackColor(long v) {
    Touch();
    CheckCell(row_, col_);
    auto& colors = backColors_[static_cast<std::size_t>(row_)];
    // The list grows only as far as this column, and the cells skipped over get 0.
    if (colors.size() <= static_cast<std::size_t>(col_)) colors.resize(static_cast<std::size_t>(col_) + 1);
    colors[static_cast<std::size_t>(col_)] = v;
}
void MSFlexGrid::Press() {
    const int left = 1;
    Raise(MouseDown, left, 0, 0.0F, 0.0F);
}
void MSFlexGrid::UserChoose(std::string_view cell) {
    auto parts = vb::Split(cell, ",");
    // Takes exactly two numbers, both 0-based and counting the fixed rows and columns: "0,0" is
    // the top left cell.
    if (parts.size() != 2) vb::Raise(5, {}, Parent().Name() + "." + Name() + ": a cell is chosen as \"row,col\"");
    long r = vb::CLng(vb::Trim(parts[0])), c = vb::CLng(vb::Trim(parts[1]));
    CheckCell(r, c);
    if (!BeginUserAction()) return;
    Press();
    // Compared only after the press, since a handler of MouseDown may itself have moved the
    // current cell.
    bool moved = r != row_ || c != col_;
    if (moved) Raise(LeaveCell);
    // Row and column change together, so a move in both directions raises LeaveCell and EnterCell
    // once. Going through SetRow and SetCol would raise them twice and stop at a cell in between.
    row_ = rowSel_ = r;
    col_ = colSel_ = c;
    if (moved) {
        Raise(EnterCell);
        Raise(RowColChange);
    }
    Raise(MouseUp, 1, 0, 0.0F, 0.0F);
    Raise(Click);
}
void MSFlexGrid::UserClick() {
    if (!BeginUserAction()) return;
    Press();
    Raise(MouseUp, 1, 0, 0.0F, 0.0F);
    Raise(Click);
}
std::string MSFlexGrid::RenderValue() const {
    std::string out;
    for (long r = 0; r < rows_; ++r) {
        if (r > 0) out += "|";
        const auto& colors = backColors_[static_cast<std::size_t>(r)];
        for (long c = 0; c < cols_; ++c) {
            if (c > 0) out += "\t";
            // A cell merged with the one above is written as empty, but its tab stays, so the
            // columns can still be counted.
            if (!MergedWithAbove(r, c)) out += cells_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            const long color = static_cast<std::size_t>(c) < colors.size() ? colors[static_cast<std::size_t>(c)] : 0;
            if (color != 0) {
                // OLE colours are BGR.
                char text[16];
                // The lowest byte is red, so it is written first: 255 (0x0000FF) becomes
                // {#FF0000}. Colour 0 counts as not set and writes nothing.
                std::snprintf(text, sizeof text, "{#%02lX%02lX%02lX}", color & 0xFF, (color >> 8) & 0xFF,
                              (color >> 16) & 0xFF);
                out += text;
            }
        }
    }
    return out;
}

// ---- RichTextBox

QP_FORMS_CONSTRUCTORS_3(RichTextBox, Control, "RichTextWndClass")

const std::string& RichTextBox::Text() const { Touch(); return text_; }
void RichTextBox::SetText(std::string v) {
    Touch();
    // The same text raises no Change and leaves the selection alone. A new text moves the
    // insertion point to the start, which also keeps the selection within the text.
    if (v == text_) return;
    text_ = std::move(v);
    selStart_ = 0;
    selLength_ = 0;
    Raise(Change);
}
std::string RichTextBox::TextRTF() const {
    Touch();
    std::string body;
    for (char c : text_) {
        // Backslash and braces are RTF syntax, so they get a backslash in front and are then added
        // by the last line of the loop. A line break is written once, for the line feed; the
        // carriage return is dropped.
        if (c == '\\' || c == '{' || c == '}') body += '\\';
        if (c == '\r') continue;
        if (c == '\n') {
            body += "\\par\r\n";
            continue;
        }
        body += c;
    }
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil MS Sans Serif;}}\r\n\\pard\\f0\\fs17 " + body + "\r\n}";
}
void RichTextBox::SetTextRTF(std::string_view v) {
    Touch();
    // Text that does not begin as an RTF document is taken as plain text, so braces and
    // backslashes in it are kept.
    if (!vb::Left(v, 5).starts_with("{\\rtf")) {
        SetText(std::string(v));
        return;
    }
    // Keeps the text of the document: groups of the header (font and colour tables) are skipped, control
    // words dropped, \par becomes a line break.
    std::string out;
    // depth counts the open groups; skipDepth is the depth of the group being skipped, or 0. As an
    // example, {\rtf1 a\par b} gives "a", a line break and "b": the outer group is not skipped,
    // and the space after each control word belongs to that word.
    int depth = 0, skipDepth = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        char c = v[i];
        if (c == '{') {
            ++depth;
            // The outermost group is the document itself and is not tested. Inside a skipped group
            // no further test is made, so nested groups cannot overwrite skipDepth and end the
            // skipping too early.
            if (skipDepth == 0 && depth > 1 && i + 1 < v.size() && v[i + 1] == '\\') {
                auto word = v.substr(i + 2, v.find_first_of(" \\{};", i + 2) - (i + 2));
                if (word == "fonttbl" || word == "colortbl" || word == "stylesheet" || word == "info" || word == "*")
                    skipDepth = depth;
            }
            continue;
        }
        if (c == '}') {
            // The skipping ends only at the brace that closes the group where it began, so this
            // has to be checked before depth is lowered.
            if (skipDepth == depth) skipDepth = 0;
            --depth;
            continue;
        }
        if (skipDepth) continue;
        if (c == '\\') {
            if (i + 1 < v.size() && (v[i + 1] == '\\' || v[i + 1] == '{' || v[i + 1] == '}')) {
                // An escaped backslash or brace is text. The increment steps over it, so that the
                // loop does not take it for syntax.
                out += v[++i];
                continue;
            }
            if (i + 1 < v.size() && v[i + 1] == '\'') {
                // A backslash, an apostrophe and two hex digits stand for one byte: \'41 gives
                // "A". Adding 3 here and 1 in the loop header passes over all four characters.
                out += static_cast<char>(std::stoi(std::string(v.substr(i + 2, 2)), nullptr, 16));
                i += 3;
                continue;
            }
            std::size_t end = i + 1;
            while (end < v.size() && std::isalpha(static_cast<unsigned char>(v[end]))) ++end;
            std::string word(v.substr(i + 1, end - i - 1));
            while (end < v.size() && (std::isdigit(static_cast<unsigned char>(v[end])) || v[end] == '-')) ++end;
            // One space after a control word only ends the word; a second one would be text.
            if (end < v.size() && v[end] == ' ') ++end;
            if (word == "par" || word == "line") out += "\r\n";
            if (word == "tab") out += "\t";
            // The loop header adds one, so reading goes on exactly at end.
            i = end - 1;
            continue;
        }
        // Raw line breaks in the source only lay out the file; the document's own breaks come from
        // \par and \line.
        if (c == '\r' || c == '\n') continue;
        out += c;
    }
    // The break of a closing \par is dropped, so the text does not end in an empty line.
    if (out.size() >= 2 && out.substr(out.size() - 2) == "\r\n") out.resize(out.size() - 2);
    SetText(out);
}
long RichTextBox::SelStart() const { Touch(); return selStart_; }
void RichTextBox::SetSelStart(long v) {
    Touch();
    // The position counts from 0 and is clamped to the text, its end included. Moving it ends the
    // selection, since the old length might reach past the end from the new place.
    selStart_ = std::clamp(v, 0L, static_cast<long>(text_.size()));
    selLength_ = 0;
    Raise(SelChange);
}
long RichTextBox::SelLength() const { Touch(); return selLength_; }
void RichTextBox::SetSelLength(long v) {
    Touch();
    // The selection cannot reach past the end: in a text of 10 characters with the start at 7, a
    // length of 5 becomes 3. SelText and SetSelText index the text with both fields unchecked and
    // depend on this.
    selLength_ = std::clamp(v, 0L, static_cast<long>(text_.size()) - selStart_);
    Raise(SelChange);
}
std::string RichTextBox::SelText() const {
    Touch();
    return text_.substr(static_cast<std::size_t>(selStart_), static_cast<std::size_t>(selLength_));
}
void RichTextBox::SetSelText(std::string_view v) {
    Touch();
    // Replaces the selection, or inserts when nothing is selected, and leaves the insertion point
    // behind the new text. Typing, pasting and deleting all end here, so each of them raises
    // Change.
    text_.replace(static_cast<std::size_t>(selStart_), static_cast<std::size_t>(selLength_), v);
    selStart_ += static_cast<long>(v.size());
    selLength_ = 0;
    Raise(Change);
}
bool RichTextBox::SelBold() const { Touch(); return selBold_; }
void RichTextBox::SetSelBold(bool v) { Touch(); selBold_ = v; }
long RichTextBox::SelColor() const { Touch(); return selColor_; }
void RichTextBox::SetSelColor(long v) { Touch(); selColor_ = v; }
bool RichTextBox::Locked() const { Touch(); return locked_; }
void RichTextBox::SetLocked(bool v) { Touch(); locked_ = v; }
bool RichTextBox::MultiLine() const { Touch(); return multiLine_; }
void RichTextBox::SetMultiLine(bool v) { Touch(); multiLine_ = v; }

long RichTextBox::Find(std::string_view text, long start, long end, long options) {
    Touch();
    if (text.empty()) return -1;
    const long n = static_cast<long>(text_.size());
    // The end is exclusive, and a negative or too large one means the end of the text.
    if (end < 0 || end > n) end = n;
    // Option bit 4 makes the search match case, and bit 2 accepts whole words only. A hit is
    // selected and its 0-based position returned; a miss gives -1 and leaves the selection as it
    // was.
    bool matchCase = (options & 4) != 0, wholeWord = (options & 2) != 0;
    auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (long i = std::max(0L, start); i + static_cast<long>(text.size()) <= end; ++i) {
        std::string_view at = std::string_view(text_).substr(static_cast<std::size_t>(i), text.size());
        bool equal = matchCase ? at == text : SameText(at, text);
        if (!equal) continue;
        if (wholeWord) {
            long after = i + static_cast<long>(text.size());
            // A word consists of letters, digits and underscores. Searching for "cat" as a whole
            // word in "concat cat" rejects position 3, because an "n" stands before it, and
            // returns 7. The neighbours are looked at in the whole text, even beyond the searched
            // range.
            if ((i > 0 && isWord(text_[static_cast<std::size_t>(i - 1)])) || (after < n && isWord(text_[static_cast<std::size_t>(after)])))
                continue;
        }
        selStart_ = i;
        selLength_ = static_cast<long>(text.size());
        Raise(SelChange);
        return i;
    }
    return -1;
}

void RichTextBox::LoadFile(std::string_view path, int fileType) {
    Touch();
    std::string bytes = os::ReadAllBytes(path);
    // File type 0 is RTF, any other value plain text; SaveFile uses the same rule.
    if (fileType == 0) SetTextRTF(bytes);
    else SetText(bytes);
}

void RichTextBox::SaveFile(std::string_view path, int fileType) {
    Touch();
    os::WriteAllBytes(path, fileType == 0 ? TextRTF() : text_);
}

// As a text box's: the value goes in as a paste, its line breaks and tabs kept.
void RichTextBox::UserSetValue(std::string_view value) {
    if (!BeginUserAction()) return;
    if (locked_) return;
    // Selects the whole text first, so that the paste replaces it instead of being inserted. The
    // paste arrives as a Ctrl+V key press through the form and ends in DefaultKeyPress.
    selStart_ = 0;
    selLength_ = static_cast<long>(text_.size());
    detail::PasteOver(pasting_, value, [&] { Parent().PressKey(os::KeyStroke{'V', vbCtrlMask, 22}); });
}

void RichTextBox::DefaultKeyPress(char keyAscii) {
    if (locked_) return;
    if (keyAscii == 8) {
        // Without a selection, the character before the insertion point is selected, so one
        // deletion serves both cases.
        if (selLength_ == 0 && selStart_ > 0) {
            --selStart_;
            selLength_ = 1;
        }
        SetSelText("");
        return;
    }
    if (keyAscii == 13) {
        // Enter adds a line break only in a box with several lines; otherwise the key has no
        // effect.
        if (multiLine_) SetSelText("\r\n");
        return;
    }
    if (keyAscii == 22) {  // Ctrl+V
        // While UserSetValue is running, pasting_ points to its value, which takes the place of
        // the clipboard's text.
        SetSelText(pasting_ ? *pasting_ : os::Clipboard::GetText());
        return;
    }
    if (static_cast<unsigned char>(keyAscii) < 32) return;
    SetSelText(std::string(1, keyAscii));
}

// ---- HotKeyWindow

HotKeyWindow::HotKeyWindow(Form& form, std::string name, long index) : Control(form, std::move(name), index) {
    CreateWindowFor("msctls_hotkey32");
}
HotKeyWindow::HotKeyWindow(Control& container, std::string name, long index) : Control(container, std::move(name), index) {
    CreateWindowFor("msctls_hotkey32");
}
// The window holds the hot key, not this class, so it is asked for with a message each time.
long HotKeyWindow::HotKeyWord() const { return os::SendMessage(hWnd(), HKM_GETHOTKEY); }
bool HotKeyWindow::DefaultKeyDown(int keyCode, int) {
    // Each key goes on to the window and counts as handled.
    os::SendMessage(hWnd(), os::WM_KEYDOWN, keyCode);
    return true;
}
void HotKeyWindow::UserSetValue(std::string_view value) {
    auto parts = vb::Split(value, "/");
    if (parts.size() != 2) vb::Raise(5, {}, Parent().Name() + "." + Name() + ": a hot key is given as \"key/modifiers\"");
    long key = vb::CLng(parts[0]), mods = vb::CLng(parts[1]);
    if (!BeginUserAction()) return;
    // Shift, control and alt are translated bit by bit, and other modifier bits are dropped. The
    // key is then pressed through the form, so it takes the path of a typed key instead of being
    // written into the window.
    int shift = (mods & HOTKEYF_SHIFT ? vbShiftMask : 0) | (mods & HOTKEYF_CONTROL ? vbCtrlMask : 0) |
                (mods & HOTKEYF_ALT ? vbAltMask : 0);
    Parent().PressKey(static_cast<int>(key), shift);
}
std::string HotKeyWindow::RenderValue() const {
    long word = os::SendMessage(WindowHandle(), HKM_GETHOTKEY);
    // The low byte is the key code and the next byte holds the modifiers: 0x0241 gives "65/2",
    // which is also the form UserSetValue reads.
    return std::to_string(word & 0xFF) + "/" + std::to_string((word >> 8) & 0xFF);
}

// ---- UserControl and PropertyBag

std::string PropertyBag::ReadProperty(std::string_view name, std::string_view defaultValue) const {
    // Names are compared without regard to case, which the map's own lookup would not do, so the
    // entries are walked one by one.
    for (const auto& [k, v] : values_)
        if (SameText(k, name)) return v;
    return std::string(defaultValue);
}

void PropertyBag::WriteProperty(std::string_view name, std::string_view value, std::optional<std::string_view> defaultValue) {
    // An older entry is removed first, even if its name is spelled differently. So the bag does
    // not hold a name twice, and writing the default also removes a value stored before.
    for (auto it = values_.begin(); it != values_.end(); ++it)
        if (SameText(it->first, name)) {
            values_.erase(it);
            break;
        }
    if (defaultValue && *defaultValue == value) return;  // a default is not written
    values_[std::string(name)] = std::string(value);
}

bool PropertyBag::Has(std::string_view name) const {
    for (const auto& [k, v] : values_)
        if (SameText(k, name)) return true;
    return false;
}

UserControl::UserControl(Form& form, std::string name, long index) : Control(form, std::move(name), index) {
    CreateWindowFor("ThunderUserControlDC");
}
UserControl::UserControl(Control& container, std::string name, long index) : Control(container, std::move(name), index) {
    CreateWindowFor("ThunderUserControlDC");
}
namespace {
// The keyboard focus window when it is a child (at any depth) of the control's window.
os::HWND FocusedChildOf(os::HWND control) {
    // Climbs from the focus window through its parents until one lies directly below the control.
    // The result is the focus window itself, not the ancestor found on the way. It is 0 when the
    // focus is elsewhere or on the control's own window.
    os::HWND focus = os::GetFocusWindow();
    for (os::HWND w = focus; w; w = os::GetParent(w))
        if (os::GetParent(w) == control) return focus;
    return 0;
}
}  // namespace

bool UserControl::DefaultKeyDown(int keyCode, int) {
    os::HWND child = FocusedChildOf(WindowHandle());
    // Without a focused child the key is reported as not handled.
    if (!child) return false;
    os::SendMessage(child, os::WM_KEYDOWN, keyCode);
    return true;
}

void UserControl::DefaultKeyPress(char keyAscii) {
    if (os::HWND child = FocusedChildOf(WindowHandle()))
        os::SendMessage(child, os::WM_CHAR, static_cast<unsigned char>(keyAscii));
}

void UserControl::PropertyChanged(std::string_view name) { changed_.emplace_back(name); }
void UserControl::StateChanged() {
    // A control that got no saved properties by the time its form is loaded is initialised with
    // defaults here.
    if (Parent().IsLoaded() && !propertiesLoaded_) LoadProperties(nullptr);
}

void UserControl::LoadProperties(PropertyBag* bag) {
    if (propertiesLoaded_) return;
    // The flag is set before the handler runs, so a state change caused by the handler cannot
    // start the loading again. Exactly one of the two handlers runs, and only once in the
    // control's life.
    propertiesLoaded_ = true;
    if (bag) UserControl_ReadProperties(*bag);
    else UserControl_InitProperties();
}
PropertyBag UserControl::SaveProperties() {
    // A fresh bag is filled each time, so it holds just what the handler writes now; values passed
    // with an equal default are left out by WriteProperty.
    PropertyBag bag;
    UserControl_WriteProperties(bag);
    return bag;
}

}  // namespace forms
