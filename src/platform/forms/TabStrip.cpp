/*
 * Keeps a strip of tabs and which one is selected, without managing the controls of a page: the
 * Client methods only give the area inside the strip. UserChoose and the keys both end in
 * SetSelectedItem, where a BeforeClick handler can refuse the change.
 */
#include "platform/forms/TabStrip.h"

#include <algorithm>

#include "platform/forms/Form.h"
#include "platform/forms/Text.h"

namespace forms {

using detail::SameText;
using detail::WithoutAccessMarks;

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
    // Until a tab has been selected, the first one counts as selected; the result is null only
    // when there are no tabs either.
    if (selected_) return selected_;
    return tabs_.Count() > 0 ? tabs_.begin()->get() : nullptr;
}
void TabStrip::SetSelectedItem(Tab* tab) {
    Touch();
    if (tab == SelectedItem()) return;
    int cancel = 0;
    // The handler gets cancel by reference: a nonzero value leaves the old tab selected and no
    // Click follows.
    Raise(BeforeClick, cancel);
    if (cancel) return;
    selected_ = tab;
    Raise(Click);
}
long TabStrip::ClientLeft() const { return Left() + 30; }
long TabStrip::ClientTop() const { return Top() + 360; }
long TabStrip::ClientWidth() const { return std::max(0L, Width() - 60); }
// 360 above and 30 below make the 390; a strip lower than that gives 0 instead of a negative
// height.
long TabStrip::ClientHeight() const { return std::max(0L, Height() - 390); }
void TabStrip::UserChoose(std::string_view tab) {
    Tab* t = tabs_.Find(ItemRef{std::string(tab)});
    // Captions are compared only when the collection's own lookup finds nothing. The loop runs to
    // the end, so of several equal captions the last is taken.
    if (!t)
        for (auto& x : tabs_)
            if (SameText(WithoutAccessMarks(x->Caption), tab) || SameText(x->Caption, tab)) t = x.get();
    if (!t) RaiseNotThere("tab", tab, RenderList().items);
    if (!BeginUserAction()) return;
    SetSelectedItem(t);
}
Control::RenderedList TabStrip::RenderList() const {
    RenderedList list{"tabs", {}};
    for (const auto& t : tabs_) list.items.push_back(WithoutAccessMarks(t->Caption));
    return list;
}
std::string TabStrip::RenderValue() const {
    Tab* s = selected_ ? selected_ : (tabs_.Count() > 0 ? tabs_.begin()->get() : nullptr);
    return s ? WithoutAccessMarks(s->Caption) : std::string();
}
bool TabStrip::DefaultKeyDown(int keyCode, int shift) {
    if (tabs_.Count() == 0) return false;
    long i = SelectedItem()->Index;
    // Index counts from 1, so the wrap differs from a 0-based one: with 3 tabs, right from 3 gives
    // 3 % 3 + 1 = 1.
    if (keyCode == os::vbKeyRight || (keyCode == os::vbKeyTab && (shift & vbCtrlMask))) i = i % tabs_.Count() + 1;
    else if (keyCode == os::vbKeyLeft) i = i == 1 ? tabs_.Count() : i - 1;
    else return false;
    SetSelectedItem(&tabs_.Item(ItemRef{i}));
    return true;
}

}  // namespace forms
