/*
 * Fills the collection of panels and renders the bar as text: simpleText_ alone in the simple
 * style, otherwise the panel texts joined by "|".
 */
#include "platform/forms/StatusBar.h"

#include "platform/forms/Form.h"

namespace forms {

Panel& Panels::Add(long index, std::string key, std::string text, int style) {
    auto p = std::make_unique<Panel>();
    p->Text = std::move(text);
    p->Style = style;
    // Ownership of the panel moves into the collection, so p is empty afterwards and the caller
    // works with the returned reference.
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
    if (style_ == sbrSimple) return simpleText_;
    std::string out;
    // Relies on Index counting from 1: "Ready" and "INS" give "Ready|INS". Panels with Visible off
    // are included.
    for (const auto& p : panels_) out += (p->Index > 1 ? "|" : "") + p->Text;
    return out;
}

}  // namespace forms
