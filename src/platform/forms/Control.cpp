/*
 * Holds the state that controls share and ties it to the owning form, and measures text in twips.
 * Constructors register with the form and the destructor unregisters; in between, the properties
 * go through Touch, which loads the form unless it is in its Design block. Focus and tab order
 * live in the form, so the methods here ask it instead of keeping a copy. UserClick, UserDblClick
 * and UserType start with BeginUserAction, which checks that the control can be reached and moves
 * the focus before anything is raised or typed.
 */
#include "platform/forms/Control.h"

#include <algorithm>
#include <cctype>

#include "platform/forms/CommonControls.h"
#include "platform/forms/Form.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace forms {

// ---- text metrics

namespace {

// Widths in pixels of the default dialog font at 8.25 points.
long PixelWidth(unsigned char c) {
    switch (c) {
    case 'i': case 'l': case 'j': case '!': case '|': case '.': case ',': case ':': case ';': case '\'':
        return 2;
    case 'f': case 't': case 'r': case 'I': case '(': case ')': case '[': case ']': case ' ': case '-':
        return 3;
    case 'm': case 'w':
        return 8;
    case 'M': case 'W':
        return 10;
    default:
        break;
    }
    if (c >= 'A' && c <= 'Z') return 7;
    // The parameter is unsigned so that bytes above 127 reach this test; as negative signed values
    // they would get 5.
    if (c >= 128) return 6;
    return 5;
}

}  // namespace

long TextWidthOf(std::string_view text, const StdFont& font) {
    // The widest line counts.
    long widest = 0, line = 0;
    for (unsigned char c : text) {
        if (c == '\r') continue;
        if (c == '\n') {
            widest = std::max(widest, line);
            line = 0;
            continue;
        }
        line += PixelWidth(c) + (font.Bold ? 1 : 0);
    }
    widest = std::max(widest, line);
    // 15 twips to the pixel, scaled from the 8.25-point table and rounded to the nearest. "OK" is
    // 7 + 7 = 14 pixels, so 210 twips; bold adds a pixel per character, giving 16 pixels or 240
    // twips.
    return static_cast<long>(widest * 15 * font.Size / 8.25 + 0.5);
}

long TextHeightOf(std::string_view text, const StdFont& font) {
    // Starts at 1, so empty text is still one line high; one line break gives 2 * 195 = 390 twips
    // at 8.25 points.
    long lines = 1;
    for (char c : text)
        if (c == '\n') ++lines;
    return static_cast<long>(lines * 195 * font.Size / 8.25 + 0.5);
}

// ---- Control

Control::Control(Form& form, std::string name, long index) : form_(form), name_(std::move(name)), index_(index) {
    // Runs while only the base part exists, so Register must not call the control's virtual
    // methods such as TypeName.
    form_.Register(*this);
}

Control::Control(Control& container, std::string name, long index)
    : form_(container.form_), name_(std::move(name)), index_(index), container_(&container) {
    form_.Register(*this);
}

Control::Control(SSTab& tabs, long tab, std::string name, long index)
    : Control(static_cast<Control&>(tabs), std::move(name), index) {
    // The delegated constructor has already registered the control and made the tabbed dialog its
    // container; only the page is left to settle.
    tabs.Place(*this, tab);
}

Control::~Control() {
    form_.Unregister(*this);
    if (hwnd_) os::DestroyWindowHandle(hwnd_);
}

void Control::CreateWindowFor(const char* className) {
    // Without a class name hasWindow_ stays false and the handle 0, so the default Focusable
    // answers false.
    if (!className) return;
    hasWindow_ = true;
    hwnd_ = os::CreateWindowHandle(className);
}

void Control::Touch() const {
    if (!form_.Designing()) form_.EnsureLoaded();
}

bool Control::Designing() const { return form_.Designing(); }

void Control::SetContainer(Control* container) {
    Touch();
    container_ = container;
}

long Control::Left() const { Touch(); return left_; }
long Control::Top() const { Touch(); return top_; }
long Control::Width() const { Touch(); return width_; }
long Control::Height() const { Touch(); return height_; }
void Control::SetLeft(long v) { Touch(); left_ = v; }
void Control::SetTop(long v) { Touch(); top_ = v; }
void Control::SetWidth(long v) {
    Touch();
    if (v < 0) vb::Raise(380);
    width_ = v;
}
void Control::SetHeight(long v) {
    Touch();
    if (v < 0) vb::Raise(380);
    height_ = v;
}
void Control::Move(long left, long top, long width, long height) {
    Touch();
    // Left has no "missing" value: -1 is stored as a position here, while -1 for the others keeps
    // what is there.
    left_ = left;
    if (top != -1) top_ = top;
    if (width != -1) SetWidth(width);
    if (height != -1) SetHeight(height);
}

bool Control::Visible() const { Touch(); return visible_; }
bool Control::Enabled() const { Touch(); return enabled_; }

void Control::SetVisible(bool v) {
    Touch();
    if (visible_ == v) return;
    // Read before the flag changes, because the form may move the focus away afterwards. Setting
    // the value it already has returns earlier, without a StateChanged.
    bool hadFocus = HasFocus();
    visible_ = v;
    if (hadFocus && !v) form_.MoveFocus(true);
    StateChanged();
}

void Control::SetEnabled(bool v) {
    Touch();
    if (enabled_ == v) return;
    bool hadFocus = HasFocus();
    enabled_ = v;
    if (hadFocus && !v) form_.MoveFocus(true);
    StateChanged();
}

// Looks at the control and its containers but not at the form, unlike EffectivelyEnabled, which
// ends with the form's own flag. CanTakeFocus and BeginUserAction therefore test the form's
// Visible separately.
bool Control::EffectivelyVisible() const {
    for (const Control* c = this; c; c = c->container_)
        if (!c->visible_) return false;
    return true;
}

bool Control::EffectivelyEnabled() const {
    for (const Control* c = this; c; c = c->container_)
        if (!c->enabled_) return false;
    return form_.Enabled();
}

bool Control::TabStop() const { Touch(); return tabStop_; }
void Control::SetTabStop(bool v) { Touch(); tabStop_ = v; }

long Control::TabIndex() const {
    Touch();
    const auto& order = form_.TabOrder();
    // The index is the distance from the start of the form's order, so the third control answers
    // 2; a control not in the order would answer the order's size.
    return static_cast<long>(std::find(order.begin(), order.end(), this) - order.begin());
}

void Control::SetTabIndex(long v) {
    Touch();
    if (v < 0) vb::Raise(380);
    form_.MoveInTabOrder(*this, v);
}

bool Control::CausesValidation() const { Touch(); return causesValidation_; }
void Control::SetCausesValidation(bool v) { Touch(); causesValidation_ = v; }
const std::string& Control::Tag() const { Touch(); return tag_; }
void Control::SetTag(std::string v) { Touch(); tag_ = std::move(v); }
const std::string& Control::ToolTipText() const { Touch(); return toolTip_; }
void Control::SetToolTipText(std::string v) { Touch(); toolTip_ = std::move(v); }
long Control::HelpContextID() const { Touch(); return helpContextId_; }
void Control::SetHelpContextID(long v) { Touch(); helpContextId_ = v; }
long Control::BackColor() const { Touch(); return backColor_; }
void Control::SetBackColor(long v) { Touch(); backColor_ = v; }
long Control::ForeColor() const { Touch(); return foreColor_; }
void Control::SetForeColor(long v) { Touch(); foreColor_ = v; }
long Control::MousePointer() const { Touch(); return mousePointer_; }
void Control::SetMousePointer(long v) { Touch(); mousePointer_ = v; }
StdFont& Control::Font() { Touch(); return font_; }
const StdFont& Control::Font() const { Touch(); return font_; }
void Control::SetFont(const StdFont& font) { Touch(); font_ = font; }

os::HWND Control::hWnd() const {
    Touch();
    return hwnd_;
}

bool Control::CanTakeFocus() const {
    return Focusable() && form_.IsLoaded() && form_.Visible() && EffectivelyVisible() && EffectivelyEnabled();
}

bool Control::HasFocus() const { return form_.ActiveControl() == this; }

void Control::SetFocus() {
    Touch();
    if (!CanTakeFocus()) vb::Raise(5);
    form_.FocusControl(this, false);
}

void Control::Refresh() { Touch(); }

void Control::ZOrder(int position) {
    Touch();
    (void)position;
}

char Control::AccessKeyOf(std::string_view caption) {
    // Stopping one short means a trailing "&" is ignored and empty text is never indexed. A
    // doubled "&&" is a literal ampersand and is skipped as a pair: "Save && &Exit" gives 'E'.
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        return vb::UCaseChar(caption[i + 1]);
    }
    return 0;
}

bool Control::BeginUserAction() {
    Touch();
    if (!EffectivelyVisible() || !EffectivelyEnabled() || !form_.Visible())
        vb::Raise(5, {},
                  form_.Name() + "." + name_ + " cannot be used: it is " +
                      (!form_.Visible() ? "on a hidden form" : !EffectivelyVisible() ? "hidden" : "disabled"));
    if (Focusable()) {
        form_.FocusControl(this, false);
        // The focus can stay elsewhere when a Validate refuses to let it go; callers must then
        // drop the action. Controls that cannot take the focus skip this and go on.
        if (!HasFocus()) return false;
    }
    return true;
}

void Control::UserClick() {
    if (!BeginUserAction()) return;
    Raise(Click);
}

void Control::UserDblClick() {
    if (!BeginUserAction()) return;
    // A double click includes a full click, so Click is raised before DblClick. UserClick is
    // virtual, so a control's own click behaviour runs here too.
    UserClick();
    Raise(DblClick);
}

void Control::UserSetValue(std::string_view) {
    vb::Raise(5, {}, form_.Name() + "." + name_ + " (" + TypeName() + ") has no value a person can set");
}

void Control::UserType(std::string_view keys) {
    if (!BeginUserAction()) return;
    // The form gets no target, so the keys depend on the focus having been moved just above.
    form_.TypeKeys(keys);
}

void Control::RaiseNotThere(std::string_view what, std::string_view item, const std::vector<std::string>& there) const {
    // Enough of them to see what the choice should have been, without flooding the message.
    constexpr std::size_t kShown = 40;
    std::string text = form_.Name() + "." + name_ + " has no " + std::string(what) + " \"" + std::string(item) + "\"";
    if (there.empty()) text += "; it has none";
    for (std::size_t i = 0; i < there.size() && i < kShown; ++i)
        text += (i == 0 ? "; there are \"" : ", \"") + there[i] + "\"";
    // With 45 entries the first 40 are listed, followed by ", ... (45 in all)"; with exactly 40
    // nothing is added.
    if (there.size() > kShown) text += ", ... (" + std::to_string(there.size()) + " in all)";
    vb::Raise(5, {}, text);
}

// The default for controls without entries; a control that has some must override it, or a choice
// ends in error 5 even when the item exists.
void Control::UserChoose(std::string_view) {
    vb::Raise(5, {}, form_.Name() + "." + name_ + " (" + TypeName() + ") has no entries to choose");
}

void Control::UserCheck(std::string_view, bool) {
    vb::Raise(5, {}, form_.Name() + "." + name_ + " (" + TypeName() + ") has nothing to check");
}

}  // namespace forms
