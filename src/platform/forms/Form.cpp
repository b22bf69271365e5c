/*
 * Runs the life of a form, from first use through loading, showing, focus, key handling and
 * unloading, and can render its state as text. Most property accessors go through EnsureLoaded, so
 * touching an unloaded form creates its window and runs Form_Load. The screen object keeps the
 * loaded forms and an activation order whose last visible entry is the active form, and keys sent
 * by code reach that form's PressKey. PressKey offers each stroke in turn to the default and
 * cancel buttons, the key events, Tab, menu shortcuts, access keys and the focused control.
 * Unloading asks the two cancellable events first and changes state only when neither refuses.
 */
#include "platform/forms/Form.h"

#include <algorithm>
#include <charconv>
#include <exception>

#include "platform/forms/CommonControls.h"
#include "platform/forms/Controls.h"
#include "platform/forms/User.h"
#include "platform/os/Immortal.h"
#include "platform/os/Keys.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace forms {

namespace {

// Keys sent by code (SendKeys) go to the active form's focused control.
class FocusedControlTarget : public os::KeyTarget {
public:
    // With no loaded, visible form the stroke is dropped.
    void Deliver(const os::KeyStroke& stroke) override {
        if (Form* f = Screen().ActiveForm()) f->PressKey(stroke);
    }
};

FocusedControlTarget& KeyTargetOfForms() {
    return os::Immortal<FocusedControlTarget>();
}

void InstallKeyTarget() {
    // The static initializer runs once however many forms are constructed, and a key target that
    // is already set is kept.
    static const bool installed = [] {
        if (!os::CurrentKeyTarget()) os::SetKeyTarget(&KeyTargetOfForms());
        return true;
    }();
    (void)installed;
}

// The character a key makes with its shift state (0 for none).
char AsciiOf(int keyCode, int shift) {
    // Alt combinations make no character, so they raise no KeyPress; PressKey treats them as
    // access keys instead.
    if (shift & vbAltMask) return 0;
    bool shifted = (shift & vbShiftMask) != 0;
    if (keyCode >= 'A' && keyCode <= 'Z') {
        // Ctrl with a letter gives the control codes 1 to 26: 'C' is 0x43, and 0x43 & 0x1F is 3.
        if (shift & vbCtrlMask) return static_cast<char>(keyCode & 0x1F);
        return static_cast<char>(shifted ? keyCode : keyCode - 'A' + 'a');
    }
    if (shift & vbCtrlMask) return 0;
    if (keyCode >= '0' && keyCode <= '9') {
        // Indexed by the digit, in the order of a US keyboard: Shift+1 takes entry 1, '!', and
        // Shift+0 takes entry 0, ')'.
        static const char shiftedDigits[] = ")!@#$%^&*(";
        return shifted ? shiftedDigits[keyCode - '0'] : static_cast<char>(keyCode);
    }
    switch (keyCode) {
    case os::vbKeySpace: return ' ';
    case os::vbKeyReturn: return 13;
    case os::vbKeyBack: return 8;
    case os::vbKeyEscape: return 27;
    case os::vbKeyTab: return 9;
    default: return 0;
    }
}

// Escaping line breaks keeps every quoted value on one line, which Render relies on for its layout
// of one line per control.
std::string Quote(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out + "\"";
}

}  // namespace

// ---- Screen

ScreenObject& Screen() {
    return os::Immortal<ScreenObject>();
}

// Walks from the most recently activated form backwards. A hidden form keeps its place in the
// order and is skipped, so hiding the top form makes the next visible one active.
Form* ScreenObject::ActiveForm() const {
    for (auto it = zorder_.rbegin(); it != zorder_.rend(); ++it)
        if ((*it)->IsLoaded() && (*it)->Visible()) return *it;
    return nullptr;
}

Control* ScreenObject::ActiveControl() const {
    Form* f = ActiveForm();
    return f ? f->ActiveControl() : nullptr;
}

void ScreenObject::Loaded(Form& f) {
    // A form that is already listed is not added twice.
    if (std::find(forms_.begin(), forms_.end(), &f) == forms_.end()) forms_.push_back(&f);
}

void ScreenObject::Unloaded(Form& f) {
    forms_.erase(std::remove(forms_.begin(), forms_.end(), &f), forms_.end());
    zorder_.erase(std::remove(zorder_.begin(), zorder_.end(), &f), zorder_.end());
}

// Removing the form before appending it keeps one entry per form and puts it on top.
void ScreenObject::Activated(Form& f) {
    zorder_.erase(std::remove(zorder_.begin(), zorder_.end(), &f), zorder_.end());
    zorder_.push_back(&f);
}

// ---- Form: lifecycle

Form::Form(std::string name) : name_(std::move(name)), caption_(name_) { InstallKeyTarget(); }

// Takes the form off the screen lists so that no pointer to it stays there. None of the unload
// events run here; they belong to DoUnload.
Form::~Form() {
    Screen().Unloaded(*this);
    if (hwnd_) os::DestroyWindowHandle(hwnd_);
}

// While the counter is above 0, EnsureLoaded does nothing, so design-time values can be set
// through the normal setters without loading the form. It is a counter and not a flag so that
// calls can nest, and it is restored when set throws.
void Form::Design(const std::function<void()>& set) {
    ++designing_;
    try {
        set();
    } catch (...) {
        --designing_;
        throw;
    }
    --designing_;
}

void Form::EnsureLoaded() {
    // The loading_ test stops recursion: Form_Initialize and Form_Load use the form's own
    // properties, which come back here. The unloading_ test keeps a form that is being taken down
    // from loading itself again.
    if (loaded_ || loading_ || designing_ > 0 || unloading_) return;
    loading_ = true;
    try {
        // The initialized state outlives an unload; only Release resets it. A form that is
        // unloaded and loaded again therefore runs Form_Load twice but Form_Initialize once.
        if (!initialized_) {
            initialized_ = true;
            terminated_ = false;
            Form_Initialize();
        }
        // Set before the controls are told and before Form_Load, because a control such as Timer
        // works only while its form counts as loaded.
        loaded_ = true;
        if (!hwnd_) hwnd_ = os::CreateWindowHandle("ThunderRT6FormDC", caption_);
        Screen().Loaded(*this);
        // The window is placed when it is made, before Form_Load, which may move it again.
        if (startUpPosition_ == vbStartUpScreen) {
            // On a screen 15360 wide a form of 4800 gets left 5280. A form larger than the screen
            // would come out negative and is held at 0, which keeps its top left corner reachable.
            left_ = std::max(0L, (Screen().Width() - width_) / 2);
            top_ = std::max(0L, (Screen().Height() - height_) / 2);
        }
        // Each load allows one new centring on the owner in Show.
        placedOnOwner_ = false;
        for (Control* c : controls_) c->StateChanged();
        Form_Load();
    } catch (...) {
        loading_ = false;
        throw;
    }
    loading_ = false;
}

void Form::Load() { EnsureLoaded(); }

void Form::Show(int modal, Form* owner) {
    EnsureLoaded();
    if (!loaded_) return;  // unloaded again by its own Load
    // Only a modal request on a visible form fails; showing a visible form modeless again just
    // brings it to the top.
    if (modal == vbModal && visible_) vb::Raise(400, {}, "Form already displayed; can't show modally");
    owner_ = owner;
    if (startUpPosition_ == vbStartUpOwner && !placedOnOwner_ && windowState_ == vbNormal) {
        // Centred on the owner the first time it is shown (on the screen without one).
        placedOnOwner_ = true;
        // Works from centre points: an owner at 1000 with width 6000 has its centre at 4000, so a
        // form 2000 wide gets left 3000.
        long cx = owner ? owner->Left() + owner->Width() / 2 : Screen().Width() / 2;
        long cy = owner ? owner->Top() + owner->Height() / 2 : Screen().Height() / 2;
        left_ = std::max(0L, cx - width_ / 2);
        top_ = std::max(0L, cy - height_ / 2);
    }
    bool wasVisible = visible_;
    visible_ = true;
    if (!wasVisible) ResizeEvent();
    // Must be read before Activated, which makes this form the active one and would hide the
    // difference.
    const bool wasActive = wasVisible && Screen().ActiveForm() == this;
    Screen().Activated(*this);
    if (!wasActive) Form_Activate();  // showing the active form again activates nothing
    // Form_Activate may already have chosen a control, and a form shown again keeps its earlier
    // focus; the first tab stop is taken only when there is none.
    if (!active_) FocusFirst();
    if (modal != vbModal) return;
    modal_ = true;
    modalRunning_ = true;
    try {
        // Show does not return to its caller until RunModal does. The modal flags are cleared on
        // both the normal and the throwing path.
        CurrentUser().RunModal(*this);
    } catch (...) {
        modalRunning_ = false;
        modal_ = false;
        throw;
    }
    modalRunning_ = false;
    modal_ = false;
}

// The form stays loaded and keeps its field values, its focused control and its place in the
// activation order.
void Form::Hide() {
    EnsureLoaded();
    if (!visible_) return;
    visible_ = false;
    Form_Deactivate();
}

bool Form::Unload() { return DoUnload(vbFormCode); }

// Differs from Unload only in the mode handed to Form_QueryUnload, which lets the handler tell a
// close by the person from one by code.
bool Form::UserClose() {
    if (!loaded_) return true;
    return DoUnload(vbFormControlMenu);
}

// Returns false only when a handler cancelled; a form that is not loaded counts as success. Either
// event can refuse by setting cancel to nonzero, and up to that point no state has changed here.
bool Form::DoUnload(int unloadMode) {
    if (!loaded_ || unloading_) return true;
    int cancel = 0;
    Form_QueryUnload(cancel, unloadMode);
    if (cancel != 0) return false;
    Form_Unload(cancel);
    if (cancel != 0) return false;
    // From here loaded_ is about to be false while controls are still being notified. Without this
    // flag a property read during StateChanged would load the form again.
    unloading_ = true;
    visible_ = false;
    loaded_ = false;
    // The focus is dropped without raising LostFocus or Validate.
    active_ = nullptr;
    for (Control* c : controls_) c->StateChanged();
    Screen().Unloaded(*this);
    if (hwnd_) {
        os::DestroyWindowHandle(hwnd_);
        hwnd_ = 0;
    }
    unloading_ = false;
    return true;
}

// Ends the form's life, not just its window: after Form_Terminate the next use runs
// Form_Initialize again. If a handler refuses the unload, nothing is terminated.
void Form::Release() {
    if (loaded_ && !DoUnload(vbFormCode)) return;
    if (initialized_ && !terminated_) {
        terminated_ = true;
        initialized_ = false;
        Form_Terminate();
    }
}

// ---- Form: properties

const std::string& Form::Caption() const { const_cast<Form*>(this)->EnsureLoaded(); return caption_; }
void Form::SetCaption(std::string v) {
    EnsureLoaded();
    caption_ = std::move(v);
    if (hwnd_) os::SetWindowText(hwnd_, caption_);
}

void Form::BorderSize(long& horizontal, long& vertical) const {
    // Border and caption of each border style, in twips.
    switch (borderStyle_) {
    case vbBSNone: horizontal = 0; vertical = 0; break;
    case vbFixedSingle:
    case vbFixedDialog: horizontal = 90; vertical = 375; break;
    case vbFixedToolWindow: horizontal = 90; vertical = 315; break;
    case vbSizableToolWindow: horizontal = 120; vertical = 345; break;
    default: horizontal = 120; vertical = 405; break;
    }
}

long Form::Left() const {
    const_cast<Form*>(this)->EnsureLoaded();
    if (windowState_ == vbMinimized) return -48000;
    if (windowState_ == vbMaximized) return -60;
    return left_;
}
long Form::Top() const {
    const_cast<Form*>(this)->EnsureLoaded();
    if (windowState_ == vbMinimized) return -48000;
    if (windowState_ == vbMaximized) return -60;
    return top_;
}
long Form::Width() const {
    const_cast<Form*>(this)->EnsureLoaded();
    if (windowState_ == vbMinimized) return 2400;
    // The extra 120 is 60 on each side, matching the Left of -60.
    if (windowState_ == vbMaximized) return Screen().Width() + 120;
    return width_;
}
long Form::Height() const {
    const_cast<Form*>(this)->EnsureLoaded();
    if (windowState_ == vbMinimized) return 405;
    if (windowState_ == vbMaximized) return Screen().Height() + 120;
    return height_;
}

// The single path for every move and resize, so the checks and the Resize event live here. Both
// checks come before the first assignment, so a rejected call leaves the geometry unchanged.
void Form::SetGeometry(long left, long top, long width, long height) {
    EnsureLoaded();
    if (!Designing() && windowState_ != vbNormal)
        vb::Raise(384, {}, "A form can't be moved or sized while minimized or maximized");
    if (width < 0 || height < 0) vb::Raise(380);
    bool resized = width != width_ || height != height_;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    // A pure move raises no Resize, and a change of both width and height raises it once.
    if (resized && loaded_ && !Designing()) ResizeEvent();
}

void Form::SetLeft(long v) { SetGeometry(v, top_, width_, height_); }
void Form::SetTop(long v) { SetGeometry(left_, v, width_, height_); }
void Form::SetWidth(long v) { SetGeometry(left_, top_, v, height_); }
void Form::SetHeight(long v) { SetGeometry(left_, top_, width_, v); }
void Form::Move(long left, long top, long width, long height) {
    // For top, width and height -1 means keep the current value; left is always applied.
    SetGeometry(left, top == -1 ? top_ : top, width == -1 ? width_ : width, height == -1 ? height_ : height);
}

// Width and height are tried separately so that an error in one, for instance from a Resize
// handler, does not stop the other. The error is rethrown at the end; if both fail, the later one
// is reported.
void Form::KeepMinimumSize(long minWidth, long minHeight) {
    std::exception_ptr failure;
    try {
        if (minWidth > 0 && Width() < minWidth) SetWidth(minWidth);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        if (minHeight > 0 && Height() < minHeight) SetHeight(minHeight);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) std::rethrow_exception(failure);
}

// The inside width is the outer width less both borders: 4800 with a sizable border gives 4680. It
// never goes below 0.
long Form::ScaleWidth() const {
    long h, v;
    BorderSize(h, v);
    return windowState_ == vbMinimized ? 0 : std::max(0L, Width() - h);
}
long Form::ScaleHeight() const {
    long h, v;
    BorderSize(h, v);
    return windowState_ == vbMinimized ? 0 : std::max(0L, Height() - v);
}

// The inverse of ScaleWidth and ScaleHeight: an inner size of 3000 by 2000 on a fixed dialog
// becomes 3090 by 2375 outside.
void Form::SetClientSize(long scaleWidth, long scaleHeight) {
    long h, v;
    BorderSize(h, v);
    SetGeometry(left_, top_, scaleWidth + h, scaleHeight + v);
}

int Form::WindowState() const { const_cast<Form*>(this)->EnsureLoaded(); return windowState_; }
void Form::SetWindowState(int v) {
    EnsureLoaded();
    if (v < vbNormal || v > vbMaximized) vb::Raise(380);
    // Setting the state it already has raises no Resize.
    if (v == windowState_) return;
    windowState_ = v;
    if (loaded_ && !Designing()) ResizeEvent();
}

int Form::BorderStyle() const { const_cast<Form*>(this)->EnsureLoaded(); return borderStyle_; }
void Form::SetBorderStyle(int v) {
    EnsureLoaded();
    if (v < 0 || v > 5) vb::Raise(380);
    borderStyle_ = v;
}
int Form::StartUpPosition() const { const_cast<Form*>(this)->EnsureLoaded(); return startUpPosition_; }
void Form::SetStartUpPosition(int v) { EnsureLoaded(); startUpPosition_ = v; }
bool Form::KeyPreview() const { const_cast<Form*>(this)->EnsureLoaded(); return keyPreview_; }
void Form::SetKeyPreview(bool v) { EnsureLoaded(); keyPreview_ = v; }
// Reads the flag without loading the form, so asking whether a form is visible has no side
// effects.
bool Form::Visible() const { return visible_; }
void Form::SetVisible(bool v) {
    // At design time the setting is ignored; otherwise it would show the form while it is still
    // being set up.
    if (Designing()) return;
    if (v) Show(vbModeless);
    else Hide();
}
bool Form::Enabled() const { return enabled_; }
void Form::SetEnabled(bool v) { EnsureLoaded(); enabled_ = v; }
bool Form::AutoRedraw() const { const_cast<Form*>(this)->EnsureLoaded(); return autoRedraw_; }
void Form::SetAutoRedraw(bool v) { EnsureLoaded(); autoRedraw_ = v; }
bool Form::ControlBox() const { return controlBox_; }
void Form::SetControlBox(bool v) { EnsureLoaded(); controlBox_ = v; }
bool Form::MinButton() const { return minButton_; }
void Form::SetMinButton(bool v) { EnsureLoaded(); minButton_ = v; }
bool Form::MaxButton() const { return maxButton_; }
void Form::SetMaxButton(bool v) { EnsureLoaded(); maxButton_ = v; }
bool Form::ShowInTaskbar() const { return showInTaskbar_; }
void Form::SetShowInTaskbar(bool v) { EnsureLoaded(); showInTaskbar_ = v; }
const os::Picture& Form::Icon() const { return icon_; }
void Form::SetIcon(os::Picture v) { EnsureLoaded(); icon_ = std::move(v); }
long Form::BackColor() const { return backColor_; }
void Form::SetBackColor(long v) { EnsureLoaded(); backColor_ = v; }
long Form::MousePointer() const { return mousePointer_; }
void Form::SetMousePointer(long v) { EnsureLoaded(); mousePointer_ = v; }
const std::string& Form::Tag() const { return tag_; }
void Form::SetTag(std::string v) { EnsureLoaded(); tag_ = std::move(v); }
long Form::HelpContextID() const { return helpContextId_; }
void Form::SetHelpContextID(long v) { EnsureLoaded(); helpContextId_ = v; }
StdFont& Form::Font() { EnsureLoaded(); return font_; }

os::HWND Form::hWnd() const {
    const_cast<Form*>(this)->EnsureLoaded();
    return hwnd_;
}

Control* Form::ActiveControl() const { return active_; }

void Form::Refresh() { EnsureLoaded(); }

long Form::TextWidth(std::string_view text) const { return TextWidthOf(text, font_); }
long Form::TextHeight(std::string_view text) const { return TextHeightOf(text, font_); }

void Form::ResizeEvent() { Form_Resize(); }

// ---- Form: controls

void Form::Register(Control& c) {
    // Two lists of the same controls: controls_ stays in declaration order for lookup and
    // rendering, while tabOrder_ is rearranged by MoveInTabOrder.
    controls_.push_back(&c);
    tabOrder_.push_back(&c);
}

void Form::Unregister(Control& c) {
    controls_.erase(std::remove(controls_.begin(), controls_.end(), &c), controls_.end());
    tabOrder_.erase(std::remove(tabOrder_.begin(), tabOrder_.end(), &c), tabOrder_.end());
    // Leaves no pointer to a control that is going away. LostFocus is not raised.
    if (active_ == &c) active_ = nullptr;
}

// The control is taken out first, so index counts positions among the others: moving A to 1 in A,
// B, C gives B, A, C. An index past the end puts it last.
void Form::MoveInTabOrder(Control& c, long index) {
    tabOrder_.erase(std::remove(tabOrder_.begin(), tabOrder_.end(), &c), tabOrder_.end());
    auto at = std::min<std::size_t>(static_cast<std::size_t>(index), tabOrder_.size());
    tabOrder_.insert(tabOrder_.begin() + static_cast<std::ptrdiff_t>(at), &c);
}

// Names match without regard to case, but the index must match exactly; a control outside an array
// has index -1.
Control* Form::FindControl(std::string_view name, long index) const {
    for (Control* c : controls_)
        if (vb::StrComp(c->Name(), name, vb::CompareMethod::Text) == 0 && c->Index() == index) return c;
    return nullptr;
}

Control& Form::ControlByName(std::string_view name, long index) const {
    Control* c = FindControl(name, index);
    if (!c) {
        std::string full(name);
        if (index >= 0) full += "(" + std::to_string(index) + ")";
        vb::Raise(730, {}, "Control '" + full + "' not found");
    }
    return *c;
}

// Returns the first match in declaration order even if it is hidden or disabled; PressKey checks
// CanTakeFocus before using it.
Control* Form::DefaultButton() const {
    for (Control* c : controls_)
        if (auto* b = dynamic_cast<CommandButton*>(c); b && b->Default()) return b;
    return nullptr;
}

Control* Form::CancelButton() const {
    for (Control* c : controls_)
        if (auto* b = dynamic_cast<CommandButton*>(c); b && b->Cancel()) return b;
    return nullptr;
}

// ---- Form: focus and keys

void Form::FocusControl(Control* c, bool) {
    if (c == active_) return;
    Control* old = active_;
    // The old control is validated only if the new one asks for it, so a button with
    // causesValidation_ off can be reached from an invalid field. Cancelling leaves the focus
    // where it was.
    if (old && c && c->causesValidation_ && old->Validate) {
        bool cancel = false;
        old->Raise(old->Validate, cancel);
        if (cancel) return;
    }
    if (old) {
        // Cleared before the event so that a LostFocus handler no longer finds the old control
        // active.
        active_ = nullptr;
        old->Raise(old->LostFocus);
    }
    active_ = c;
    if (c) c->Raise(c->GotFocus);
}

Control* Form::NextInTabOrder(Control* from, bool forward, bool wrap) const {
    const auto n = static_cast<long>(tabOrder_.size());
    if (n == 0) return nullptr;
    // -1 stands before the first control, so a forward search begins at 0. Without a start, a
    // backward search begins at the last control.
    long start = -1;
    if (from) start = static_cast<long>(std::find(tabOrder_.begin(), tabOrder_.end(), from) - tabOrder_.begin());
    if (start >= n) start = -1;
    for (long step = 1; step <= n; ++step) {
        long i;
        if (forward) {
            i = start + step;
            // Wrapping with 3 controls from position 2: step 1 gives 3, which becomes 0.
            if (i >= n) {
                if (!wrap) return nullptr;
                i -= n;
            }
        } else {
            i = (start < 0 ? n : start) - step;
            if (i < 0) {
                if (!wrap) return nullptr;
                i += n;
            }
        }
        Control* c = tabOrder_[static_cast<std::size_t>(i)];
        // The starting control is never returned, so a form with a single tab stop gives null.
        if (c != from && c->tabStop_ && c->CanTakeFocus()) return c;
    }
    return nullptr;
}

void Form::FocusFirst() {
    if (Control* c = NextInTabOrder(nullptr, true)) FocusControl(c, true);
}

void Form::MoveFocus(bool forward) {
    EnsureLoaded();
    Control* next = NextInTabOrder(active_, forward);
    // With nowhere to go the focus stays put, unless the active control can no longer hold it, in
    // which case the form is left without one.
    if (next) FocusControl(next, true);
    else if (active_ && !active_->CanTakeFocus()) FocusControl(nullptr, true);
}

bool Form::HandleAccessKey(char key) {
    key = vb::UCaseChar(key);
    const auto n = static_cast<long>(tabOrder_.size());
    // The search starts after the active control and reaches that control last, so pressing a
    // letter shared by several controls moves on to the next. With 4 controls and position 2
    // active, the order is 3, 0, 1, 2.
    long start = 0;
    if (active_) start = static_cast<long>(std::find(tabOrder_.begin(), tabOrder_.end(), active_) - tabOrder_.begin()) + 1;
    for (long step = 0; step < n; ++step) {
        Control* c = tabOrder_[static_cast<std::size_t>((start + step) % n)];
        if (!c->EffectivelyVisible() || !c->EffectivelyEnabled()) continue;
        if (auto* tabs = dynamic_cast<SSTab*>(c)) {
            long page = tabs->TabOfAccessKey(key);
            if (page < 0) continue;
            FocusControl(tabs, true);
            tabs->SetTab(page);
            return true;
        }
        if (c->AccessKey() != key) continue;
        if (auto* label = dynamic_cast<Label*>(c); label && !label->UseMnemonic()) continue;
        if (!c->Focusable()) {
            // A label or frame hands the focus to the next control after it that can take it.
            const auto pos = static_cast<long>(std::find(tabOrder_.begin(), tabOrder_.end(), c) - tabOrder_.begin());
            for (long k = 1; k < n; ++k) {
                Control* next = tabOrder_[static_cast<std::size_t>((pos + k) % n)];
                if (next->Focusable() && next->CanTakeFocus()) {
                    FocusControl(next, true);
                    return true;
                }
            }
            // The letter matched, so the key counts as handled even though no control could take
            // the focus.
            return true;
        }
        if (!c->CanTakeFocus()) continue;
        FocusControl(c, true);
        // A Validate handler may have kept the focus elsewhere, and then the control must not be
        // clicked.
        if (!c->HasFocus()) return true;
        if (dynamic_cast<CommandButton*>(c) || dynamic_cast<CheckBox*>(c) || dynamic_cast<OptionButton*>(c))
            c->UserClick();
        return true;
    }
    return false;
}

void Form::PressKey(int keyCode, int shift) {
    os::KeyStroke k{keyCode, shift, AsciiOf(keyCode, shift)};
    PressKey(k);
}

void Form::PressKey(const os::KeyStroke& stroke) {
    EnsureLoaded();
    if (!loaded_) return;
    const int shift = stroke.Shift;
    // GetKeyState sees the key and its modifiers held while the stroke is handled (a GotFocus after
    // Tab or an access key can tell that the focus came from the keyboard).
    os::HeldModifiers held(shift);
    os::KeyHeld key(stroke.KeyCode);
    // The control that had the focus when the key went down. Handlers may move the focus, so later
    // steps compare it with active_ and skip it once they differ.
    Control* c = active_;

    // The form sees the key first when it previews keys or no control has the focus. A handler
    // that sets kc to 0 swallows the key, and the control does not get it.
    auto keyDown = [&](int& kc) {
        if (keyPreview_ || !c) Form_KeyDown(kc, shift);
        if (kc != 0 && c && c == active_) c->Raise(c->KeyDown, kc, shift);
    };
    auto keyUp = [&](int kc) {
        if (keyPreview_ || !c) Form_KeyUp(kc, shift);
        if (kc != 0 && c && c == active_) c->Raise(c->KeyUp, kc, shift);
    };

    // Enter and Esc belong to the default and cancel buttons; the focused control does not see them.
    if (stroke.KeyCode == os::vbKeyReturn && !(shift & (vbAltMask | vbCtrlMask))) {
        // Enter on a focused button clicks that button and not the default one.
        if (c && dynamic_cast<CommandButton*>(c)) {
            c->UserClick();
            return;
        }
        // A control that wants Enter, such as a multi-line text box, keeps it. The default
        // button's Click is raised without moving the focus.
        if (Control* def = DefaultButton(); def && !(c && c->WantsReturn()) && def->CanTakeFocus()) {
            def->Raise(def->Click);
            return;
        }
    }
    if (stroke.KeyCode == os::vbKeyEscape && !(shift & (vbAltMask | vbCtrlMask))) {
        if (Control* cancel = CancelButton(); cancel && cancel->CanTakeFocus()) {
            cancel->Raise(cancel->Click);
            return;
        }
    }

    int kc = stroke.KeyCode;
    keyDown(kc);
    // A KeyDown handler may have unloaded the form.
    if (!loaded_) return;
    if (kc != 0) {
        if (stroke.KeyCode == os::vbKeyTab && !(shift & (vbCtrlMask | vbAltMask))) {
            MoveFocus(!(shift & vbShiftMask));
            // After Tab has moved the focus, c is no longer active, so the old control gets no
            // KeyUp; a form that previews keys still does.
            keyUp(kc);
            return;
        }
        // Menu shortcuts.
        for (Control* m : controls_) {
            auto* menu = dynamic_cast<Menu*>(m);
            if (!menu || menu->Shortcut().empty()) continue;
            // "^S" is Ctrl+S: a shortcut's letter is the key, Shift only where "+" says so.
            auto strokes = os::ParseKeys(menu->Shortcut());
            // A shortcut text that does not parse to exactly one stroke never matches.
            int wanted = strokes.size() == 1 ? strokes[0].Shift : -1;
            if (menu->Shortcut().find('+') == std::string::npos) wanted &= ~vbShiftMask;
            if (strokes.size() == 1 && strokes[0].KeyCode == kc && wanted == shift && menu->EffectivelyEnabled()) {
                menu->Raise(menu->Click);
                keyUp(kc);
                return;
            }
        }
        // An Alt stroke ends here whether or not an access key matched, so the focused control's
        // default handling never sees it.
        if ((shift & vbAltMask) && !(shift & vbCtrlMask)) {
            HandleAccessKey(static_cast<char>(kc));
            keyUp(kc);
            return;
        }
        if (c && c == active_) c->DefaultKeyDown(kc, shift);
    }
    if (stroke.Ascii != 0 && loaded_ && stroke.KeyCode != os::vbKeyTab) {
        // Going through unsigned char keeps characters above 127 positive: 0xE9 arrives as 233,
        // not -23.
        int ascii = static_cast<unsigned char>(stroke.Ascii);
        if (keyPreview_ || !c) Form_KeyPress(ascii);
        // Setting ascii to 0 in the form's handler hides the character from the control; setting
        // it to 0 in the control's handler stops the default typing. Any other value replaces the
        // character.
        if (ascii != 0 && c && c == active_) c->Raise(c->KeyPress, ascii);
        if (ascii != 0 && c && c == active_) c->DefaultKeyPress(static_cast<char>(ascii));
    }
    // If KeyDown swallowed the key, KeyUp still reports the original one.
    if (loaded_) keyUp(kc == 0 ? stroke.KeyCode : kc);
}

void Form::TypeKeys(std::string_view keys) {
    for (const auto& k : os::ParseKeys(keys)) PressKey(k);
}

// ---- Form: rendering

std::string Form::Render() const {
    // The host renders the shown windows after every step to see what changed: the text is built in one
    // string, without a stream's formatting.
    std::string out;
    const auto number = [&](long n) {
        char digits[24];
        out.append(digits, static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, n).ptr - digits));
    };
    const auto quoted = [&](std::string_view s) { out += Quote(s); };
    // In the normal state the fields are read directly, because the getters would load an unloaded
    // form just to render it.
    long w = width_, h = height_, l = left_, t = top_;
    if (windowState_ != vbNormal) {
        l = Left();
        t = Top();
        w = Width();
        h = Height();
    }
    // The first line reads like: Form frmMain "Main" 0,0 4800x3600 visible.
    out += "Form ";
    out += name_;
    out += ' ';
    quoted(caption_);
    out += ' ';
    number(l);
    out += ',';
    number(t);
    out += ' ';
    number(w);
    out += 'x';
    number(h);
    if (!loaded_) out += " unloaded";
    else out += visible_ ? " visible" : " hidden";
    if (modal_) out += " modal";
    if (windowState_ == vbMinimized) out += " minimized";
    if (windowState_ == vbMaximized) out += " maximized";
    out += '\n';
    // Each call scans all controls for those directly inside parent and then descends, so children
    // follow their container, indented two more spaces per level, in declaration order. It is a
    // std::function because it has to call itself.
    std::function<void(const Control*, int)> emit = [&](const Control* parent, int depth) {
        for (const Control* c : controls_) {
            if (c->container_ != parent) continue;
            out.append(static_cast<std::size_t>(2 * depth), ' ');
            out += c->TypeName();
            out += ' ';
            out += c->Name();
            if (c->Index() >= 0) {
                out += '(';
                number(c->Index());
                out += ')';
            }
            out += ' ';
            number(c->left_);
            out += ',';
            number(c->top_);
            out += ' ';
            number(c->width_);
            out += 'x';
            number(c->height_);
            if (const std::string v = c->RenderValue(); !v.empty()) {
                out += ' ';
                quoted(v);
            }
            if (const auto list = c->RenderList(); !list.label.empty()) {
                std::string items;
                // Entries are joined by a bar with none in front of the first: a, b, c becomes
                // a|b|c.
                for (std::size_t i = 0; i < list.items.size(); ++i) items += (i ? "|" : "") + list.items[i];
                out += ' ';
                out += list.label;
                out += ' ';
                quoted(items);
            }
            // These are the control's own flags. A visible control inside a hidden frame is not
            // marked; only the frame is.
            if (!c->visible_) out += " hidden";
            if (!c->enabled_) out += " disabled";
            if (c == active_) out += " focus";
            out += '\n';
            emit(c, depth + 1);
        }
    };
    emit(nullptr, 1);
    return out;
}

}  // namespace forms
