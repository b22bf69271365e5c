// A form's tab order: one TabIndex order over every control that takes the focus, numbered without gaps.
#include <algorithm>

#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/designer/Designer.h"
#include "platform/vbide/designer/Text.h"

namespace vbide {

using namespace designer_Text;

std::vector<std::shared_ptr<VBControl>> VBForm::TabOrder() const {
    const_cast<VBForm*>(this)->WritePendingTabIndexes();
    std::vector<std::pair<long, std::shared_ptr<VBControl>>> order;
    for (const auto& c : AllControls()) {
        auto p = c->properties_.Find("TabIndex");
        if (!p || !(c->class_info_ && c->class_info_->hasTabIndex)) continue;
        long value = 0;
        try {
            value = p->Value().AsLong();
        } catch (const vb::Error&) {
        }
        order.emplace_back(value, c);
    }
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::shared_ptr<VBControl>> out;
    for (auto& [value, c] : order) out.push_back(std::move(c));
    return out;
}

// Moves the control to `position` of the designer's tab order; the others close up behind it, so the
// values stay 0 .. n-1, as the IDE keeps them. Within a change group the order is read from the
// values once and then kept as the writes move controls in it, and the indexes are written when they
// are next read: a group that gives every control of a large form its place does not sort and
// renumber the form again for each.
void VBForm::PlaceInTabOrder(const std::shared_ptr<VBControl>& control, long position) {
    if (!changeGroup_ || !changeGroup_->tabOrder || !control) {
        auto order = TabOrder();
        std::erase(order, control);
        position = std::clamp<long>(position, 0, static_cast<long>(order.size()));
        if (control) order.insert(order.begin() + position, control);
        NumberTabOrder(order, 0, order.size());
        if (changeGroup_) changeGroup_->tabOrder = std::move(order);
        return;
    }
    auto& order = *changeGroup_->tabOrder;
    const auto found = std::find(order.begin(), order.end(), control);
    if (found == order.end()) {  // not in the kept order: read it afresh
        WritePendingTabIndexes();
        changeGroup_->tabOrder.reset();
        PlaceInTabOrder(control, position);
        return;
    }
    const auto from = static_cast<std::size_t>(found - order.begin());
    const auto to = static_cast<std::size_t>(std::clamp<long>(position, 0, static_cast<long>(order.size()) - 1));
    if (from < to) std::rotate(order.begin() + from, order.begin() + from + 1, order.begin() + to + 1);
    else if (to < from) std::rotate(order.begin() + to, order.begin() + from, order.begin() + from + 1);
    if (from != to) changeGroup_->tabIndexesPending = true;
}

// The TabIndex a new control gets: the one after the highest the designer's controls have (0 .. n-1 as
// the IDE keeps them, so n), free whatever the file held.
long VBForm::NextFreeTabIndex() const {
    long next = 0;
    for (const auto& c : TabOrder()) {
        try {
            next = std::max(next, c->properties_.Find("TabIndex")->Value().AsLong() + 1);
        } catch (const vb::Error&) {
        }
    }
    return next;
}

void VBForm::NumberTabOrder(const std::vector<std::shared_ptr<VBControl>>& order, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        auto p = order[i]->properties_.Find("TabIndex");
        const PropertyValue v(static_cast<long>(i));
        if (!(p->set_ && p->value_ == v)) {
            Remember(*p);
            p->value_ = v;
            p->type_ = PropertyType::Integer;
            p->set_ = true;
        }
    }
}

void VBForm::WritePendingTabIndexes() {
    if (!changeGroup_ || !changeGroup_->tabIndexesPending) return;
    changeGroup_->tabIndexesPending = false;
    NumberTabOrder(*changeGroup_->tabOrder, 0, changeGroup_->tabOrder->size());
}

}  // namespace vbide
