/*
 * Keeps a progress bar's range and position and renders them as "value/max". The setters refuse a
 * value that would break min_ < max_ or put the position outside the range, and they do so before
 * storing anything.
 */
#include "platform/forms/ProgressBar.h"

#include <algorithm>

#include "platform/forms/Form.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"

namespace forms {

ProgressBar::ProgressBar(Form& form, std::string name, long index) : Control(form, std::move(name), index) {
    CreateWindowFor("ProgressBar20WndClass");
}
ProgressBar::ProgressBar(Control& container, std::string name, long index) : Control(container, std::move(name), index) {
    CreateWindowFor("ProgressBar20WndClass");
}
double ProgressBar::Min() const { Touch(); return min_; }
void ProgressBar::SetMin(double v) {
    Touch();
    if (v >= max_) vb::Raise(380);
    min_ = v;
    // A raised minimum pulls the position up with it: at 0..100 with value 0, SetMin(10) leaves
    // value_ at 10. ValueSet is not raised for this.
    value_ = std::max(value_, min_);
}
double ProgressBar::Max() const { Touch(); return max_; }
void ProgressBar::SetMax(double v) {
    Touch();
    if (v <= min_) vb::Raise(380);
    max_ = v;
    value_ = std::min(value_, max_);
}
double ProgressBar::Value() const { Touch(); return value_; }
void ProgressBar::SetValue(double v) {
    Touch();
    if (v < min_ || v > max_) vb::Raise(380);
    value_ = v;
    if (ValueSet) ValueSet();
}
int ProgressBar::Scrolling() const { Touch(); return scrolling_; }
void ProgressBar::SetScrolling(int v) { Touch(); scrolling_ = v; }
std::string ProgressBar::RenderValue() const { return vb::CStr(value_) + "/" + vb::CStr(max_); }

}  // namespace forms
