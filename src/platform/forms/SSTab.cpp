/*
 * Keeps the pages of a tabbed dialog and shows one by shifting the controls placed on the others
 * out of sight. Place records each control with its page number; SetTab, reached from code,
 * UserChoose and the arrow keys, changes tab_ and lets ShowPage move the controls. During design
 * the shift is held back, and StateChanged makes it once the form is loaded. Methods that read
 * pages_[tab_] without a check need at least one page and a tab_ within range.
 */
#include "platform/forms/SSTab.h"

#include "platform/forms/Form.h"
#include "platform/forms/Text.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace forms {

using detail::SameText;
using detail::WithoutAccessMarks;
using detail::IsIntegerText;

SSTab::SSTab(Form& form, std::string name, long index) : Control(form, std::move(name), index) {
    CreateWindowFor("SSTabCtlWndClass");
}
SSTab::SSTab(Control& container, std::string name, long index) : Control(container, std::move(name), index) {
    CreateWindowFor("SSTabCtlWndClass");
}

void SSTab::Place(Control& c, long tab) {
    if (tab < 0) vb::Raise(380);
    // Placing a control on a page beyond the last adds the missing pages: page 4 on a control with
    // 3 pages makes 5.
    if (tab >= static_cast<long>(pages_.size())) pages_.resize(static_cast<std::size_t>(tab + 1));
    c.tabPage_ = tab;
    placed_.push_back(&c);
}

// Controls of the pages not shown stand kHiddenOffset to the left. A control placed on a hidden page
// in the Design block is given its designed Left; the offset is applied when a page is shown.
void SSTab::ShowPage(long tab) {
    for (Control* c : placed_) {
        bool shown = c->tabPage_ == tab;
        // Whether a control is already shifted is read from its position, with half the offset as
        // the dividing line, so repeated calls do not shift it twice. A Left of 120 becomes -74880
        // when its page is hidden and 120 again when it is shown.
        bool hidden = c->left_ < -kHiddenOffset / 2;
        if (shown && hidden) c->left_ += kHiddenOffset;
        if (!shown && !hidden) c->left_ -= kHiddenOffset;
    }
}

void SSTab::StateChanged() {
    if (Parent().IsLoaded()) ShowPage(tab_);
}

long SSTab::CurrentTab() const { Touch(); return tab_; }
void SSTab::SetTab(long v) {
    Touch();
    if (v < 0 || v >= static_cast<long>(pages_.size())) vb::Raise(380);
    long previous = tab_;
    // The new page is stored and its controls are moved before the event, so a TabClick handler
    // finds the new page in place and gets the old number as its argument. Setting the current
    // page again repeats the move but raises nothing.
    tab_ = v;
    if (!Designing()) ShowPage(v);  // designed places are final when the form loads
    if (previous != v) Raise(TabClick, static_cast<int>(previous));
}
long SSTab::TabCount() const { Touch(); return static_cast<long>(pages_.size()); }
void SSTab::SetTabs(long v) {
    Touch();
    if (v < 1) vb::Raise(380);
    pages_.resize(static_cast<std::size_t>(v));
    // Keeps tab_ a valid index when pages are cut off: going from 5 pages to 2 while on page 4
    // makes it 1.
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
    // The key is upper-cased for the comparison, so 'n' and 'N' find the same page. Disabled and
    // invisible pages are passed over, and the lowest matching page wins.
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i].enabled && pages_[i].visible && AccessKeyOf(pages_[i].caption) == vb::UCaseChar(key))
            return static_cast<long>(i);
    return -1;
}

void SSTab::UserChoose(std::string_view tab) {
    long page = -1;
    if (IsIntegerText(tab)) page = vb::CLng(tab);
    // Captions are tried only while no page number has been found, so a text such as "2" means
    // page 2 even if a caption reads the same. The trimmed comparison lets a caption padded with
    // spaces be named without them.
    for (std::size_t i = 0; page < 0 && i < pages_.size(); ++i)
        if (SameText(WithoutAccessMarks(pages_[i].caption), tab) || SameText(vb::Trim(WithoutAccessMarks(pages_[i].caption)), tab))
            page = static_cast<long>(i);
    // The lines below index pages_ with page, so they depend on this call not returning.
    if (page < 0 || page >= static_cast<long>(pages_.size())) RaiseNotThere("tab", tab, RenderList().items);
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
    return std::to_string(tab_) + ":" + WithoutAccessMarks(pages_[static_cast<std::size_t>(tab_)].caption);
}

bool SSTab::DefaultKeyDown(int keyCode, int shift) {
    const long n = static_cast<long>(pages_.size());
    long t = tab_;
    // Both directions wrap round. With 3 pages, right from page 2 gives 3 % 3 = 0, and left from
    // page 0 gives (0 + 3 - 1) % 3 = 2; adding n keeps the left step from going negative.
    if (keyCode == os::vbKeyRight || (keyCode == os::vbKeyTab && (shift & vbCtrlMask))) t = (t + 1) % n;
    else if (keyCode == os::vbKeyLeft) t = (t + n - 1) % n;
    else return false;
    SetTab(t);
    return true;
}

}  // namespace forms
