/*
 * Implements the headless form controls: their properties, the actions a person can take on them,
 * and their text rendering. Property setters store the value, adjust what depends on it and raise
 * the matching event. The User methods check BeginUserAction, then click, change a value or press
 * keys through the form; keys come back to the DefaultKeyDown and DefaultKeyPress handlers, which
 * edit text or move the choice. List-like controls share the entries and current index kept by
 * ListControl, and text editing is shared through TextEdit. Default buttons, option groups and
 * submenus are worked out by walking the parent form's controls.
 */
#include "platform/forms/Controls.h"

#include <algorithm>
#include <cstdlib>

#include "platform/forms/CommonControls.h"
#include "platform/forms/ControlConstructors.h"
#include "platform/forms/Text.h"
#include "platform/forms/Form.h"
#include "platform/os/Clipboard.h"
#include "platform/os/FileSystem.h"
#include "platform/os/Timers.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace forms {

namespace {
constexpr const char* kNoWindow = nullptr;
using detail::SameText;
using detail::WithoutAccessMarks;


// Editing of a single text with a selection, shared by the text boxes and editable combos.
struct TextEdit {
    // These three refer to the control's own fields, so every edit writes straight through. A
    // TextEdit is therefore built for one operation and must not outlive the control.
    std::string& text;
    long& selStart;
    long& selLength;
    // Zero means no limit. Only Replace looks at it, so text that is already longer stays as it
    // is.
    long maxLength = 0;
    const std::string* pasting = nullptr;  // what Ctrl+V pastes in place of the clipboard's text

    // The start is clamped first because the length's upper bound depends on it: with 5
    // characters, a start of 9 and a length of 3 become 5 and 0.
    void Clamp() {
        const long n = static_cast<long>(text.size());
        selStart = std::clamp(selStart, 0L, n);
        selLength = std::clamp(selLength, 0L, n - selStart);
    }
    // Replaces the selection; answers whether the text changed.
    bool Replace(std::string_view with) {
        // The offsets must lie within the text before they are used below, as std::string::replace
        // throws for a start past the end.
        Clamp();
        std::string inserted(with);
        if (maxLength > 0) {
            // The selected characters are about to go, so they count as free room. With a limit of
            // 5 and "abcd" with one character selected, room is 5 - (4 - 1) = 2, and "xyz" is cut
            // to "xy". Text already over the limit gives a room of zero or less; then nothing is
            // inserted but the selection is still removed.
            const long room = maxLength - (static_cast<long>(text.size()) - selLength);
            if (room <= 0) inserted.clear();
            else if (static_cast<long>(inserted.size()) > room) inserted.resize(static_cast<std::size_t>(room));
        }
        // With nothing to insert and nothing selected there is no edit. Any other case counts as a
        // change, even when the selection is replaced by identical text, so callers raise Change
        // for it.
        if (inserted.empty() && selLength == 0) return false;
        text.replace(static_cast<std::size_t>(selStart), static_cast<std::size_t>(selLength), inserted);
        // The caret ends up just after the inserted text, with nothing selected.
        selStart += static_cast<long>(inserted.size());
        selLength = 0;
        return true;
    }
    // Without a selection it selects the one character before the caret and lets Replace remove
    // it; at the start of the text it does nothing. A selection is removed as a whole.
    bool Backspace() {
        Clamp();
        if (selLength == 0) {
            if (selStart == 0) return false;
            --selStart;
            selLength = 1;
        }
        return Replace({});
    }
    // The counterpart of Backspace: without a selection it takes the character after the caret,
    // and at the end of the text it does nothing.
    bool Delete() {
        Clamp();
        if (selLength == 0) {
            if (selStart >= static_cast<long>(text.size())) return false;
            selLength = 1;
        }
        return Replace({});
    }
    std::string Selected() {
        Clamp();
        return text.substr(static_cast<std::size_t>(selStart), static_cast<std::size_t>(selLength));
    }
    // Caret keys (with Shift the selection grows from its anchor); answers whether the key was one.
    bool Caret(int keyCode, int shift, bool& caretAtStart) {
        // A selection is stored as start and length, which does not say which end moves, so
        // caretAtStart keeps that between calls. Shift+Left from position 2 gives anchor 2 and
        // caret 1, stored as start 1, length 1 and caretAtStart true; a following Shift+Right
        // moves the caret back to 2 and the selection closes.
        Clamp();
        const long n = static_cast<long>(text.size());
        long anchor = caretAtStart ? selStart + selLength : selStart;
        long caret = caretAtStart ? selStart : selStart + selLength;
        const bool extend = (shift & vbShiftMask) != 0;
        switch (keyCode) {
        // Without Shift, Left and Right collapse an existing selection to its left or right edge
        // instead of moving one further: for characters 1 to 3, Left gives 1 and Right gives 3.
        case os::vbKeyLeft: caret = (!extend && selLength > 0) ? selStart : std::max(0L, caret - 1); break;
        case os::vbKeyRight: caret = (!extend && selLength > 0) ? selStart + selLength : std::min(n, caret + 1); break;
        case os::vbKeyHome: caret = 0; break;
        case os::vbKeyEnd: caret = n; break;
        default: return false;
        }
        // Bringing the anchor to the caret is what drops the selection when Shift is not held.
        if (!extend) anchor = caret;
        selStart = std::min(anchor, caret);
        selLength = std::abs(caret - anchor);
        caretAtStart = caret < anchor;
        return true;
    }
    // A typed character (after KeyPress): answers whether the text changed.
    bool Type(char c, bool multiLine) {
        switch (static_cast<unsigned char>(c)) {
        case 8: return Backspace();
        // Copying answers false because the text stays the same, so the caller raises no Change.
        case 3: if (selLength > 0) os::Clipboard::SetText(Selected()); return false;  // Ctrl+C
        case 24: {                                                                     // Ctrl+X
            if (selLength == 0) return false;
            os::Clipboard::SetText(Selected());
            return Replace({});
        }
        case 22: {                                                                     // Ctrl+V
            std::string pasted = pasting ? *pasting : os::Clipboard::GetText();
            // A single-line control takes only the part before the first line break. When there is
            // none, find_first_of gives npos and substr keeps the whole text.
            if (!multiLine) pasted = pasted.substr(0, pasted.find_first_of("\r\n"));
            return Replace(pasted);
        }
        // Enter becomes CR LF in a multi-line control and is ignored in a single-line one.
        case 13: return multiLine && Replace("\r\n");
        default:
            // Other control characters, such as tab, are not inserted when typed. The cast to
            // unsigned keeps characters above 127 from counting as negative and being dropped
            // here.
            if (static_cast<unsigned char>(c) < 32) return false;
            return Replace(std::string_view(&c, 1));
        }
    }
};

// The person types a value over the whole text: select all, then each character as a key.
void TypeOver(Control& c, Form& form, std::string_view value, long textLength,
              const std::function<void(long, long)>& select) {
    // With the whole old text selected, the first typed character replaces it and the rest follow
    // at the caret.
    select(0, textLength);
    // An empty value has no first character to replace the selection, so the Delete key is pressed
    // instead.
    if (value.empty()) {
        form.PressKey(os::vbKeyDelete, 0);
        return;
    }
    for (char ch : value) form.PressKey(os::StrokeOfChar(ch));
    (void)c;
}

}  // namespace

// ---- Label

QP_FORMS_CONSTRUCTORS_3(Label, Control, kNoWindow)

char Label::AccessKey() const { return useMnemonic_ ? AccessKeyOf(caption_) : 0; }
const std::string& Label::Caption() const { Touch(); return caption_; }
// Assigning the same caption raises no Change. The label is refitted before the event, so a
// handler sees the new size.
void Label::SetCaption(std::string v) {
    Touch();
    if (v == caption_) return;
    caption_ = std::move(v);
    Fit();
    Raise(Change);
}
bool Label::AutoSize() const { Touch(); return autoSize_; }
void Label::SetAutoSize(bool v) { Touch(); autoSize_ = v; Fit(); }
int Label::Alignment() const { Touch(); return alignment_; }
void Label::SetAlignment(int v) { Touch(); alignment_ = v; }
bool Label::WordWrap() const { Touch(); return wordWrap_; }
void Label::SetWordWrap(bool v) { Touch(); wordWrap_ = v; Fit(); }
bool Label::UseMnemonic() const { Touch(); return useMnemonic_; }
void Label::SetUseMnemonic(bool v) { Touch(); useMnemonic_ = v; }
int Label::BackStyle() const { Touch(); return backStyle_; }
void Label::SetBackStyle(int v) { Touch(); backStyle_ = v; }
int Label::BorderStyle() const { Touch(); return borderStyle_; }
void Label::SetBorderStyle(int v) { Touch(); borderStyle_ = v; }
// Measures the caption as it is shown, without access-key marks when mnemonics are on. With word
// wrap on, the width stays as it was set and only the height follows the text.
void Label::Fit() {
    if (!autoSize_) return;
    std::string shown = useMnemonic_ ? WithoutAccessMarks(caption_) : caption_;
    if (!wordWrap_) SetWidth(TextWidthOf(shown, Font()));
    SetHeight(TextHeightOf(shown, Font()));
}
void Label::UserClick() {
    if (!BeginUserAction()) return;
    Raise(Click);
}

// ---- TextBox

QP_FORMS_CONSTRUCTORS_3(TextBox, Control, "ThunderRT6TextBox")

const std::string& TextBox::Text() const { Touch(); return text_; }
// Assigning equal text leaves the selection alone and raises nothing. New text puts the caret at
// the start, which also keeps the old offsets from pointing past a shorter text. MaxLength and
// Locked do not restrict assignments from code.
void TextBox::SetText(std::string v) {
    Touch();
    if (v == text_) return;
    text_ = std::move(v);
    selStart_ = 0;
    selLength_ = 0;
    // The control's window gets the text before Change is raised, so a handler that reads the
    // window finds the new value.
    if (hWnd()) os::SetWindowText(hWnd(), text_);
    Raise(Change);
}
long TextBox::SelStart() const { Touch(); return selStart_; }
// Raises 380 for a negative position and limits one past the end to the end. Moving the start
// always drops the selection, so code sets SelStart first and SelLength after it.
void TextBox::SetSelStart(long v) {
    Touch();
    if (v < 0) vb::Raise(380);
    selStart_ = std::min(v, static_cast<long>(text_.size()));
    selLength_ = 0;
    // Makes the right end the moving one, so a selection set from code grows and shrinks there
    // under Shift with the caret keys.
    caretAtStart_ = false;
}
long TextBox::SelLength() const { Touch(); return selLength_; }
void TextBox::SetSelLength(long v) {
    Touch();
    if (v < 0) vb::Raise(380);
    // Cuts the length at the end of the text: with 5 characters and a start of 3, a length of 10
    // becomes 2.
    selLength_ = std::min(v, static_cast<long>(text_.size()) - selStart_);
}
std::string TextBox::SelText() const {
    Touch();
    // substr throws when the start lies past the end, so whatever changes text_ has to keep
    // selStart_ within it. SetText resets it and TextEdit moves it along with the edit.
    return text_.substr(static_cast<std::size_t>(selStart_), static_cast<std::size_t>(selLength_));
}
void TextBox::SetSelText(std::string_view v) {
    Touch();
    ReplaceSelection(v);
}
void TextBox::ReplaceSelection(std::string_view with) {
    // The limit passed is 0, so text put in by code through SelText is not cut to MaxLength,
    // unlike typed or pasted text.
    TextEdit edit{text_, selStart_, selLength_, 0};
    if (edit.Replace(with)) Raise(Change);
}
long TextBox::MaxLength() const { Touch(); return maxLength_; }
// Text already in the box is not shortened; the limit applies to the next typed or pasted
// characters.
void TextBox::SetMaxLength(long v) { Touch(); if (v < 0) vb::Raise(380); maxLength_ = v; }
bool TextBox::Locked() const { Touch(); return locked_; }
void TextBox::SetLocked(bool v) { Touch(); locked_ = v; }
bool TextBox::MultiLine() const { Touch(); return multiLine_; }
void TextBox::SetMultiLine(bool v) { Touch(); multiLine_ = v; }
int TextBox::ScrollBars() const { Touch(); return scrollBars_; }
void TextBox::SetScrollBars(int v) { Touch(); scrollBars_ = v; }
std::string TextBox::PasswordChar() const { Touch(); return passwordChar_; }
// Keeps only the first character; an empty string stays empty.
void TextBox::SetPasswordChar(std::string v) { Touch(); passwordChar_ = v.substr(0, 1); }
int TextBox::Alignment() const { Touch(); return alignment_; }
void TextBox::SetAlignment(int v) { Touch(); alignment_ = v; }
bool TextBox::HideSelection() const { Touch(); return hideSelection_; }
void TextBox::SetHideSelection(bool v) { Touch(); hideSelection_ = v; }

// The value goes in as a paste: typed, its CR LF would make two line breaks and a tab would move the
// focus on, the rest going into other controls. Only Ctrl+V's own key events are raised.
void TextBox::UserSetValue(std::string_view value) {
    // Because the value arrives as a paste through DefaultKeyPress, the rules for typing hold: a
    // locked box ignores it, MaxLength cuts it, and a single-line box keeps only its first line.
    if (!BeginUserAction()) return;
    selStart_ = 0;
    selLength_ = static_cast<long>(text_.size());
    detail::PasteOver(pasting_, value, [&] { Parent().PressKey(os::KeyStroke{'V', vbCtrlMask, 22}); });
}

bool TextBox::DefaultKeyDown(int keyCode, int shift) {
    TextEdit edit{text_, selStart_, selLength_, maxLength_};
    if (keyCode == os::vbKeyDelete) {
        // Delete answers true even when the box is locked or nothing was removed; only a real
        // removal raises Change.
        if (!locked_ && edit.Delete()) Raise(Change);
        return true;
    }
    return edit.Caret(keyCode, shift, caretAtStart_);
}

void TextBox::DefaultKeyPress(char keyAscii) {
    // Character 3 is Ctrl+C. Copying changes nothing, so it is the one character a locked box
    // still accepts.
    if (locked_ && keyAscii != 3) return;
    TextEdit edit{text_, selStart_, selLength_, maxLength_, pasting_};
    if (edit.Type(keyAscii, multiLine_)) Raise(Change);
}

// ---- CommandButton

QP_FORMS_CONSTRUCTORS_3(CommandButton, Control, "ThunderRT6CommandButton")

char CommandButton::AccessKey() const { return AccessKeyOf(caption_); }
const std::string& CommandButton::Caption() const { Touch(); return caption_; }
void CommandButton::SetCaption(std::string v) { Touch(); caption_ = std::move(v); }
bool CommandButton::Default() const { Touch(); return default_; }
// A form has at most one default button, so setting one clears the flag on every command button
// first, this one included, and then stores the new value. Clearing the flag leaves the other
// buttons alone.
void CommandButton::SetDefault(bool v) {
    Touch();
    if (v)
        for (Control* c : Parent().Controls())
            if (auto* b = dynamic_cast<CommandButton*>(c)) b->default_ = false;
    default_ = v;
}
bool CommandButton::Cancel() const { Touch(); return cancel_; }
// Works like SetDefault: at most one button on the form carries the flag.
void CommandButton::SetCancel(bool v) {
    Touch();
    if (v)
        for (Control* c : Parent().Controls())
            if (auto* b = dynamic_cast<CommandButton*>(c)) b->cancel_ = false;
    cancel_ = v;
}
// Nothing is stored: setting True from code is a way to raise Click, and False does nothing. It
// skips the BeginUserAction check that UserClick makes.
void CommandButton::SetValue(bool v) {
    Touch();
    if (v) Raise(Click);
}
int CommandButton::Style() const { Touch(); return style_; }
void CommandButton::SetStyle(int v) { Touch(); style_ = v; }
const Picture& CommandButton::ButtonPicture() const { Touch(); return picture_; }
void CommandButton::SetPicture(Picture p) { Touch(); picture_ = std::move(p); }
void CommandButton::UserClick() {
    if (!BeginUserAction()) return;
    Raise(Click);
}
void CommandButton::DefaultKeyPress(char keyAscii) {
    if (keyAscii == ' ') Raise(Click);
}

// ---- CheckBox

QP_FORMS_CONSTRUCTORS_3(CheckBox, Control, "ThunderRT6CheckBox")

char CheckBox::AccessKey() const { return AccessKeyOf(caption_); }
const std::string& CheckBox::Caption() const { Touch(); return caption_; }
void CheckBox::SetCaption(std::string v) { Touch(); caption_ = std::move(v); }
int CheckBox::Value() const { Touch(); return value_; }
// Code that changes the value raises Click just as a person does. The new value is stored first,
// so the handler reads it, and setting the current value again raises nothing, which keeps a
// handler that does so from looping.
void CheckBox::SetValue(int v) {
    Touch();
    if (v < vbUnchecked || v > vbGrayed) vb::Raise(380);
    if (v == value_) return;
    value_ = v;
    Raise(Click);
}
int CheckBox::Alignment() const { Touch(); return alignment_; }
void CheckBox::SetAlignment(int v) { Touch(); alignment_ = v; }
void CheckBox::UserClick() {
    if (!BeginUserAction()) return;
    // A click never produces the grayed state; a grayed box becomes unchecked.
    SetValue(value_ == vbUnchecked ? vbChecked : vbUnchecked);
}
// Takes True, False or a number, where "1" checks, "0" unchecks and "2" grays. The value is
// converted and range-checked before BeginUserAction, so a bad one raises an error whether or not
// the person could operate the box; "-1" raises 380.
void CheckBox::UserSetValue(std::string_view value) {
    int target;
    if (SameText(value, "True")) target = vbChecked;
    else if (SameText(value, "False")) target = vbUnchecked;
    else target = static_cast<int>(vb::CLng(value));
    if (target < vbUnchecked || target > vbGrayed) vb::Raise(380);
    if (!BeginUserAction()) return;
    if (target == vbGrayed) SetValue(vbGrayed);
    else if (target != value_) SetValue(target);
}
void CheckBox::UserCheck(std::string_view, bool checked) { UserSetValue(checked ? "1" : "0"); }
// "[x] Caption" checked, "[ ] Caption" unchecked, "[-] Caption" grayed.
std::string CheckBox::RenderValue() const {
    const char* box = value_ == vbChecked ? "[x]" : value_ == vbGrayed ? "[-]" : "[ ]";
    return caption_.empty() ? std::string(box) : std::string(box) + " " + caption_;
}
void CheckBox::DefaultKeyPress(char keyAscii) {
    if (keyAscii == ' ') SetValue(value_ == vbUnchecked ? vbChecked : vbUnchecked);
}

// ---- OptionButton

QP_FORMS_CONSTRUCTORS_3(OptionButton, Control, "ThunderRT6OptionButton")

char OptionButton::AccessKey() const { return AccessKeyOf(caption_); }
const std::string& OptionButton::Caption() const { Touch(); return caption_; }
void OptionButton::SetCaption(std::string v) { Touch(); caption_ = std::move(v); }
bool OptionButton::Value() const { Touch(); return value_; }
void OptionButton::SetValue(bool v) {
    Touch();
    // Clearing an option raises no event and chooses no other, so code can leave a group with
    // nothing chosen.
    if (!v) {
        value_ = false;
        return;
    }
    if (value_) return;
    // A group is the set of option buttons on the form with the same container, so two frames hold
    // independent groups. The others are cleared directly in their fields and get no event; only
    // the newly chosen button raises Click, once the group is consistent.
    for (Control* c : Parent().Controls())
        if (auto* o = dynamic_cast<OptionButton*>(c); o && o != this && o->Container() == Container()) o->value_ = false;
    value_ = true;
    Raise(Click);
}
void OptionButton::UserClick() {
    if (!BeginUserAction()) return;
    // Clicking an option that is already chosen still raises Click, which SetValue would not do
    // because it returns early for an unchanged value.
    if (value_) Raise(Click);
    else SetValue(true);
}
// Choosing goes through UserClick, so it raises Click even when the option was already on. Other
// values, False among them, raise error 5: a person leaves an option only by choosing another.
void OptionButton::UserSetValue(std::string_view value) {
    if (SameText(value, "True") || value == "1" || value == "-1") UserClick();
    else vb::Raise(5, {}, Parent().Name() + "." + Name() + ": a person can only choose an option button");
}
std::string OptionButton::RenderValue() const {
    const char* mark = value_ ? "(*)" : "( )";
    return caption_.empty() ? std::string(mark) : std::string(mark) + " " + caption_;
}

// ---- ListControl

void ListControl::AddItem(std::string item, long index) {
    Touch();
    long count = static_cast<long>(items_.size());
    long at;
    // An index of -1 leaves the place to the list: the end, or the sorted position. The comparison
    // with <= 0 puts a new entry after its equals, so "b" added to "a", "b", "d" lands at 2. This
    // relies on the entries already being in order.
    if (index == -1) {
        at = count;
        if (sorted_) {
            at = 0;
            while (at < count && vb::StrComp(items_[static_cast<std::size_t>(at)].text, item, vb::CompareMethod::Text) <= 0) ++at;
        }
    } else {
        // An index equal to the count is allowed and appends. An explicit index is used as given,
        // even in a sorted list.
        if (index < 0 || index > count) vb::Raise(5);
        at = index;
    }
    items_.insert(items_.begin() + at, Item{std::move(item), 0, false});
    newIndex_ = at;
    // An entry inserted at or before the current one pushes it down, so the index follows and the
    // same entry stays current. This raises no Click.
    if (listIndex_ >= at) ++listIndex_;
}

void ListControl::RemoveItem(long index) {
    Touch();
    if (index < 0 || index >= static_cast<long>(items_.size())) vb::Raise(5);
    items_.erase(items_.begin() + index);
    // Removing the current entry leaves nothing chosen; removing one above it moves the index up
    // so that it stays on the same entry. Neither raises Click.
    if (listIndex_ == index) listIndex_ = -1;
    else if (listIndex_ > index) --listIndex_;
    newIndex_ = -1;
}

void ListControl::Clear() {
    Touch();
    items_.clear();
    listIndex_ = -1;
    newIndex_ = -1;
    topIndex_ = 0;
}

std::string ListControl::List(long index) const {
    Touch();
    // Unlike SetList and ItemData, reading out of range gives an empty text rather than error 381.
    // The callers that pass the current index depend on this, since it is -1 when nothing is
    // chosen.
    if (index < 0 || index >= static_cast<long>(items_.size())) return {};
    return items_[static_cast<std::size_t>(index)].text;
}

void ListControl::SetList(long index, std::string v) {
    Touch();
    if (index < 0 || index >= static_cast<long>(items_.size())) vb::Raise(381);
    items_[static_cast<std::size_t>(index)].text = std::move(v);
}

long ListControl::ListCount() const { Touch(); return static_cast<long>(items_.size()); }

long ListControl::ItemData(long index) const {
    Touch();
    if (index < 0 || index >= static_cast<long>(items_.size())) vb::Raise(381);
    return items_[static_cast<std::size_t>(index)].data;
}

void ListControl::SetItemData(long index, long v) {
    Touch();
    if (index < 0 || index >= static_cast<long>(items_.size())) vb::Raise(381);
    items_[static_cast<std::size_t>(index)].data = v;
}

long ListControl::NewIndex() const { Touch(); return newIndex_; }
bool ListControl::Sorted() const { Touch(); return sorted_; }
void ListControl::SetSorted(bool v) {
    Touch();
    sorted_ = v;
    // Turning sorting on orders the entries with the same text comparison AddItem uses to find a
    // place, and equal entries keep their relative order. Turning it off leaves the order as it
    // is.
    if (v)
        std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
            return vb::StrComp(a.text, b.text, vb::CompareMethod::Text) < 0;
        });
}
long ListControl::ListIndex() const { Touch(); return listIndex_; }
void ListControl::SetListIndex(long v) {
    Touch();
    // The value -1 is valid and means that no entry is current.
    if (v < -1 || v >= static_cast<long>(items_.size())) vb::Raise(380);
    if (v == listIndex_) return;
    listIndex_ = v;
    // Runs before Click so that state derived from the index, such as the selected flags of a
    // ListBox, is up to date when the handler reads it.
    OnListIndexChanged();
    Raise(Click);
}
long ListControl::TopIndex() const { Touch(); return topIndex_; }
// Limits the value to an existing entry instead of raising an error; for an empty list the inner
// max makes the result 0.
void ListControl::SetTopIndex(long v) { Touch(); topIndex_ = std::clamp(v, 0L, std::max(0L, static_cast<long>(items_.size()) - 1)); }

std::vector<std::string> ListControl::Entries() const {
    std::vector<std::string> texts;
    for (const auto& i : items_) texts.push_back(i.text);
    return texts;
}

// An exact match anywhere wins over a looser one earlier in the list: with "abc" and "ABC", asking
// for "ABC" gives 1. Answers -1 when neither pass finds the text.
long ListControl::FindItem(std::string_view text) const {
    Touch();
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].text == text) return static_cast<long>(i);
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (SameText(items_[i].text, text)) return static_cast<long>(i);
    return -1;
}

void ListControl::UserChoose(std::string_view item) {
    long i = FindItem(item);
    // Text that matches no entry may give a position instead, counted from 0: "#2" is the third
    // entry. An entry whose text really is "#2" is found first.
    if (i < 0 && item.size() > 1 && item[0] == '#') i = static_cast<long>(vb::Val(item.substr(1)));
    if (i < 0 || i >= static_cast<long>(items_.size())) RaiseNotThere("entry", item, Entries());
    if (!BeginUserAction()) return;
    // Choosing the current entry again still raises Click, which SetListIndex leaves out for an
    // unchanged index.
    if (i == listIndex_) Raise(Click);
    else SetListIndex(i);
}

bool ListControl::DefaultKeyDown(int keyCode, int) {
    const long n = static_cast<long>(items_.size());
    if (n == 0) return false;
    // With nothing chosen the index is -1, and both Up and Down lead to entry 0. At either end the
    // index stays put, so SetListIndex raises nothing, yet the key still answers true.
    long i = listIndex_;
    switch (keyCode) {
    case os::vbKeyUp: i = std::max(0L, i - 1); break;
    case os::vbKeyDown: i = std::min(n - 1, i + 1); break;
    case os::vbKeyHome: i = 0; break;
    case os::vbKeyEnd: i = n - 1; break;
    default: return false;
    }
    SetListIndex(i);
    return true;
}

// ---- ComboBox

QP_FORMS_CONSTRUCTORS_3(ComboBox, ListControl, "ThunderRT6ComboBox")

int ComboBox::Style() const { Touch(); return style_; }
void ComboBox::SetStyle(int v) {
    Touch();
    if (v < 0 || v > 2) vb::Raise(380);
    style_ = v;
}
// A dropdown list has no text of its own; its value is the current entry, or empty when there is
// none. The other styles keep an editable text_, which need not match an entry.
std::string ComboBox::Text() const {
    Touch();
    if (style_ == vbComboDropdownList) return List(listIndex_);
    return text_;
}
void ComboBox::SetText(std::string v) {
    Touch();
    // For a dropdown list, assigning text chooses the matching entry, and raises 383 when there is
    // none.
    if (style_ == vbComboDropdownList) {
        long i = FindItem(v);
        if (i < 0) vb::Raise(383, {}, "'Text' property is read-only");
        SetListIndex(i);
        return;
    }
    // The index is matched to the new text before the check for equal text, so it is brought up to
    // date even when no Change follows. It stays -1 if no entry matches, and otherwise names the
    // first one that does. This raises no Click.
    listIndex_ = -1;
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (SameText(items_[i].text, v)) {
            listIndex_ = static_cast<long>(i);
            break;
        }
    if (v == text_) return;
    text_ = std::move(v);
    selStart_ = 0;
    selLength_ = 0;
    Raise(Change);
}
// Choosing an entry copies its text into text_ and selects all of it, so a following typed
// character replaces it. An index of -1 empties the text, because List(-1) is empty. Only Click is
// raised, not Change.
void ComboBox::SetListIndex(long v) {
    Touch();
    if (v < -1 || v >= static_cast<long>(items_.size())) vb::Raise(380);
    if (v == listIndex_) return;
    std::string before = text_;
    text_ = List(v);
    selStart_ = 0;
    selLength_ = static_cast<long>(text_.size());
    listIndex_ = v;
    Raise(Click);
}
long ComboBox::SelStart() const { Touch(); return selStart_; }
// Limits values on both sides, where the TextBox raises 380 for negative ones.
void ComboBox::SetSelStart(long v) { Touch(); selStart_ = std::clamp(v, 0L, static_cast<long>(text_.size())); selLength_ = 0; }
long ComboBox::SelLength() const { Touch(); return selLength_; }
void ComboBox::SetSelLength(long v) { Touch(); selLength_ = std::clamp(v, 0L, static_cast<long>(text_.size()) - selStart_); }
std::string ComboBox::SelText() const {
    Touch();
    return text_.substr(static_cast<std::size_t>(selStart_), static_cast<std::size_t>(selLength_));
}
bool ComboBox::Locked() const { Touch(); return locked_; }
void ComboBox::SetLocked(bool v) { Touch(); locked_ = v; }

void ComboBox::UserSetValue(std::string_view value) {
    // A dropdown list can only take one of its entries, so the value is looked up rather than
    // typed. The other styles get it as single keystrokes, each raising its own key events.
    if (style_ == vbComboDropdownList) {
        UserChoose(value);
        return;
    }
    if (!BeginUserAction()) return;
    TypeOver(*this, Parent(), value, static_cast<long>(text_.size()), [this](long s, long l) {
        selStart_ = s;
        selLength_ = l;
    });
}

Control::RenderedList ComboBox::RenderList() const { return {"entries", Entries()}; }

std::string ComboBox::RenderValue() const {
    return style_ == vbComboDropdownList ? (listIndex_ >= 0 ? items_[static_cast<std::size_t>(listIndex_)].text : "") : text_;
}

void ComboBox::DefaultKeyPress(char keyAscii) {
    // A locked combo ignores every character, Ctrl+C included, unlike a locked TextBox.
    if (locked_) return;
    if (style_ == vbComboDropdownList) {
        // A typed character chooses the next entry that starts with it.
        const long n = static_cast<long>(items_.size());
        // The search starts after the current entry and wraps round, so repeating a letter cycles
        // through its entries. With "Apple", "Avocado", "Banana" and index 0, "a" tries (0 + 1 +
        // 3) % 3 = 1 and takes "Avocado"; another "a" passes "Banana" and returns to "Apple".
        // Adding n keeps the sum positive, and index -1 starts at entry 0.
        for (long step = 1; step <= n; ++step) {
            long i = (listIndex_ + step + n) % n;
            const auto& t = items_[static_cast<std::size_t>(i)].text;
            if (!t.empty() && vb::UCaseChar(t[0]) == vb::UCaseChar(keyAscii)) {
                SetListIndex(i);
                return;
            }
        }
        return;
    }
    TextEdit edit{text_, selStart_, selLength_, 0};
    if (edit.Type(keyAscii, false)) {
        // Edited text no longer counts as a chosen entry, even if it happens to spell one.
        listIndex_ = -1;
        Raise(Change);
    }
}

// ---- ListBox

QP_FORMS_CONSTRUCTORS_3(ListBox, ListControl, "ThunderRT6ListBox")

int ListBox::Style() const { Touch(); return style_; }
void ListBox::SetStyle(int v) { Touch(); style_ = v; }
int ListBox::MultiSelect() const { Touch(); return multiSelect_; }
void ListBox::SetMultiSelect(int v) { Touch(); multiSelect_ = v; }
bool ListBox::Selected(long index) const {
    Touch();
    if (index < 0 || index >= static_cast<long>(items_.size())) vb::Raise(381);
    return items_[static_cast<std::size_t>(index)].selected;
}
void ListBox::SetSelected(long index, bool v) {
    Touch();
    if (index < 0 || index >= static_cast<long>(items_.size())) vb::Raise(381);
    auto& item = items_[static_cast<std::size_t>(index)];
    // Style 1 gives each entry a check box: the ticks are independent of the current entry, and a
    // change raises ItemCheck with the index instead of Click.
    if (style_ == 1) {
        if (item.selected == v) return;
        item.selected = v;
        int i = static_cast<int>(index);
        Raise(ItemCheck, i);
        return;
    }
    // In a single-selection list the selected entry is the current one, so the change goes through
    // SetListIndex, which sets the flags and raises Click. Deselecting an entry that is not
    // current does nothing.
    if (multiSelect_ == 0) {
        if (v) SetListIndex(index);
        else if (listIndex_ == index) SetListIndex(-1);
        return;
    }
    if (item.selected == v) return;
    item.selected = v;
    Raise(Click);
}
long ListBox::SelCount() const {
    Touch();
    return static_cast<long>(std::count_if(items_.begin(), items_.end(), [](const Item& i) { return i.selected; }));
}
std::string ListBox::Text() const { return List(ListIndex()); }
// Keeps the flags of a single-selection list equal to "is the current entry", which Selected and
// SelCount read. Lists with check boxes or multiple selection return early, so moving the current
// entry leaves their marks alone.
void ListBox::OnListIndexChanged() {
    if (style_ == 1 || multiSelect_ != 0) return;
    for (std::size_t i = 0; i < items_.size(); ++i) items_[i].selected = static_cast<long>(i) == listIndex_;
}
void ListBox::UserCheck(std::string_view item, bool checked) {
    long i = FindItem(item);
    // Looked up before BeginUserAction, so an unknown entry raises an error whatever state the
    // control is in.
    if (i < 0) RaiseNotThere("entry", item, Entries());
    if (!BeginUserAction()) return;
    // The entry becomes current before it is marked, so with check boxes a Click for the move
    // comes before ItemCheck. Either event is left out when its part changes nothing.
    SetListIndex(i);
    SetSelected(i, checked);
}
// Joins the entries with "|" and puts ">" before the current one. With check boxes, "a" unticked
// and "b" ticked and current give "[ ]a|>[x]b"; an empty list gives an empty string.
std::string ListBox::RenderValue() const {
    std::string out;
    bool first = true;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (!first) out += "|";
        first = false;
        if (static_cast<long>(i) == listIndex_) out += ">";
        if (style_ == 1) out += items_[i].selected ? "[x]" : "[ ]";
        out += items_[i].text;
    }
    return out;
}

// ---- Frame, PictureBox, Image, Line, Shape

QP_FORMS_CONSTRUCTORS_3(Frame, Control, kNoWindow)
char Frame::AccessKey() const { return AccessKeyOf(caption_); }
const std::string& Frame::Caption() const { Touch(); return caption_; }
void Frame::SetCaption(std::string v) { Touch(); caption_ = std::move(v); }
int Frame::BorderStyle() const { Touch(); return borderStyle_; }
void Frame::SetBorderStyle(int v) { Touch(); borderStyle_ = v; }

QP_FORMS_CONSTRUCTORS_3(PictureBox, Control, "ThunderRT6PictureBoxDC")
const Picture& PictureBox::Image() const { Touch(); return picture_; }
void PictureBox::SetPicture(Picture p) { Touch(); picture_ = std::move(p); }
bool PictureBox::AutoRedraw() const { Touch(); return autoRedraw_; }
void PictureBox::SetAutoRedraw(bool v) { Touch(); autoRedraw_ = v; }
bool PictureBox::AutoSize() const { Touch(); return autoSize_; }
void PictureBox::SetAutoSize(bool v) { Touch(); autoSize_ = v; }
int PictureBox::BorderStyle() const { Touch(); return borderStyle_; }
void PictureBox::SetBorderStyle(int v) { Touch(); borderStyle_ = v; }
// A border takes 60 off the width, never going below 0: a width of 1000 gives 940 with a border
// and 1000 without.
long PictureBox::ScaleWidth() const { return std::max(0L, Width() - (borderStyle_ ? 60 : 0)); }
long PictureBox::ScaleHeight() const { return std::max(0L, Height() - (borderStyle_ ? 60 : 0)); }
// Clears only the printed text; the picture stays.
void PictureBox::Cls() { Touch(); printed_.clear(); }
// Each call adds one line ended by CR LF, and the text collects until Cls.
void PictureBox::Print(std::string_view text) {
    Touch();
    printed_ += text;
    printed_ += "\r\n";
}
const std::string& PictureBox::Printed() const { Touch(); return printed_; }

QP_FORMS_CONSTRUCTORS_3(Image, Control, kNoWindow)
const os::Picture& Image::Picture() const { Touch(); return picture_; }
// The type is written os::Picture because inside Image the plain name Picture means the method.
void Image::SetPicture(os::Picture p) { Touch(); picture_ = std::move(p); }
bool Image::Stretch() const { Touch(); return stretch_; }
void Image::SetStretch(bool v) { Touch(); stretch_ = v; }

QP_FORMS_CONSTRUCTORS_3(Line, Control, kNoWindow)
long Line::X1() const { Touch(); return x1_; }
long Line::Y1() const { Touch(); return y1_; }
long Line::X2() const { Touch(); return x2_; }
long Line::Y2() const { Touch(); return y2_; }
void Line::SetX1(long v) { Touch(); x1_ = v; }
void Line::SetY1(long v) { Touch(); y1_ = v; }
void Line::SetX2(long v) { Touch(); x2_ = v; }
void Line::SetY2(long v) { Touch(); y2_ = v; }
long Line::BorderColor() const { Touch(); return borderColor_; }
void Line::SetBorderColor(long v) { Touch(); borderColor_ = v; }
int Line::BorderWidth() const { Touch(); return borderWidth_; }
void Line::SetBorderWidth(int v) { Touch(); borderWidth_ = v; }

QP_FORMS_CONSTRUCTORS_3(Shape, Control, kNoWindow)
int Shape::ShapeKind() const { Touch(); return shape_; }
void Shape::SetShape(int v) { Touch(); shape_ = v; }
long Shape::FillColor() const { Touch(); return fillColor_; }
void Shape::SetFillColor(long v) { Touch(); fillColor_ = v; }
int Shape::FillStyle() const { Touch(); return fillStyle_; }
void Shape::SetFillStyle(int v) { Touch(); fillStyle_ = v; }
long Shape::BorderColor() const { Touch(); return borderColor_; }
void Shape::SetBorderColor(long v) { Touch(); borderColor_ = v; }

// ---- Timer

Timer::Timer(Form& form, std::string name, long index) : Control(form, std::move(name), index) {}
// The timer's callback holds a pointer to this object, so it has to be stopped before the object
// goes away.
Timer::~Timer() {
    if (timerId_) os::KillTimer(timerId_);
}
long Timer::Interval() const { Touch(); return interval_; }
void Timer::SetInterval(long v) {
    Touch();
    // Raises 380 outside 0 to 65535 and keeps the old interval. Zero is valid and leaves the timer
    // stopped.
    if (v < 0 || v > 65535) vb::Raise(380);
    interval_ = v;
    Rearm();
}
// Any running timer is stopped first, so there is at most one per control and a new interval
// counts from now. The id is reset to 0 so that it is not killed a second time if no new timer
// starts. The conditions are read only here, so a change to one of them takes effect at the next
// call.
void Timer::Rearm() {
    if (timerId_) {
        os::KillTimer(timerId_);
        timerId_ = 0;
    }
    // The raw state: Enabled() would load the form while it is unloading.
    if (Parent().IsLoaded() && Control::EffectivelyEnabled() && interval_ > 0 && !Designing())
        timerId_ = os::SetTimer(interval_, [this] { Raise(Tick); });
}

// ---- DriveListBox, DirListBox, FileListBox

namespace {
// The entry starts with the lower-case drive letter, and both Fill and SetDrive identify a drive
// by that first character, so the format must keep it there.
std::string DriveEntry(char letter) {
    std::string native = os::ToNativePath(std::string(1, letter) + ":\\").string();
    return std::string(1, vb::LCaseChar(letter)) + ": [" + native + "]";
}
}  // namespace

DriveListBox::DriveListBox(Form& form, std::string name, long index) : ListControl(form, std::move(name), index) {
    CreateWindowFor("ThunderRT6DriveListBox");
    Fill();
}
DriveListBox::DriveListBox(Control& container, std::string name, long index)
    : ListControl(container, std::move(name), index) {
    CreateWindowFor("ThunderRT6DriveListBox");
    Fill();
}
void DriveListBox::Fill() {
    items_.clear();
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        // A letter counts as a drive if ToNativePath can translate its root; a vb::Error means it
        // has none and it is left out.
        bool mapped = true;
        try {
            (void)os::ToNativePath(std::string(1, letter) + ":\\");
        } catch (const vb::Error&) {
            mapped = false;
        }
        if (mapped) items_.push_back(Item{DriveEntry(letter), 0, false});
    }
    // Starts on the first drive, or on none if the list is empty, and then prefers drive c when it
    // is there. The index is set directly, so filling raises no event.
    listIndex_ = items_.empty() ? -1 : 0;
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].text[0] == 'c') listIndex_ = static_cast<long>(i);
}
std::string DriveListBox::Drive() const { return List(ListIndex()); }
void DriveListBox::SetDrive(std::string v) {
    Touch();
    if (v.empty()) vb::Raise(68, {}, "Device unavailable");
    // Only the first character counts, in either case, so "D:\data" selects drive d. An empty text
    // or a letter not in the list raises 68.
    char letter = vb::LCaseChar(v[0]);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].text[0] != letter) continue;
        if (static_cast<long>(i) != listIndex_) {
            // Sets the index directly because a change of drive is reported by Change rather than
            // by the Click of SetListIndex. Setting the current drive again raises nothing.
            listIndex_ = static_cast<long>(i);
            Raise(Change);
        }
        return;
    }
    vb::Raise(68, {}, "Device unavailable");
}

DirListBox::DirListBox(Form& form, std::string name, long index) : ListControl(form, std::move(name), index) {
    CreateWindowFor("ThunderRT6DirListBox");
    // The path has to be set before Fill, which reads it.
    path_ = os::CurDir();
    Fill();
}
DirListBox::DirListBox(Control& container, std::string name, long index)
    : ListControl(container, std::move(name), index) {
    CreateWindowFor("ThunderRT6DirListBox");
    path_ = os::CurDir();
    Fill();
}
// Entries are the full paths of the direct subfolders. A folder that cannot be read raises no
// error; the list keeps whatever was added before the failure. No entry is current afterwards.
void DirListBox::Fill() {
    items_.clear();
    try {
        os::FileSystemObject fso;
        for (const auto& f : fso.GetFolder(path_).SubFolders()) items_.push_back(Item{f.Path(), 0, false});
    } catch (const vb::Error&) {
    }
    listIndex_ = -1;
}
std::string DirListBox::Path() const { Touch(); return path_; }
void DirListBox::SetPath(std::string v) {
    Touch();
    os::FileSystemObject fso;
    if (!fso.FolderExists(v)) vb::Raise(76);
    // The path is made absolute before it is compared and stored, so a relative way of writing the
    // current folder changes nothing. For a new folder the list is refilled before Change, so the
    // handler sees its entries.
    std::string full = fso.GetAbsolutePathName(v);
    if (full == path_) return;
    path_ = full;
    Fill();
    Raise(Change);
}

FileListBox::FileListBox(Form& form, std::string name, long index) : ListControl(form, std::move(name), index) {
    CreateWindowFor("ThunderRT6FileListBox");
    path_ = os::CurDir();
    Fill();
}
FileListBox::FileListBox(Control& container, std::string name, long index)
    : ListControl(container, std::move(name), index) {
    CreateWindowFor("ThunderRT6FileListBox");
    path_ = os::CurDir();
    Fill();
}
void FileListBox::Fill() {
    items_.clear();
    listIndex_ = -1;
    try {
        os::FileSystemObject fso;
        // The pattern may hold several parts, as in "*.txt; *.md"; the space after the semicolon
        // is trimmed from each below.
        auto patterns = vb::Split(pattern_, ";");
        for (const auto& f : fso.GetFolder(path_).Files()) {
            std::string name = f.Name();
            for (const auto& p : patterns) {
                std::string pat = vb::Trim(p);
                // As a Like pattern, "*.*" would need a dot in the name and miss a file such as
                // "README", so it is turned into "*", which matches every name.
                if (pat == "*.*") pat = "*";
                if (vb::Like(vb::LCase(name), vb::LCase(pat))) {
                    items_.push_back(Item{name, 0, false});
                    // A file that matches several patterns is listed once. Both sides are put in
                    // lower case above, so matching ignores case.
                    break;
                }
            }
        }
    } catch (const vb::Error&) {
    }
}
std::string FileListBox::Path() const { Touch(); return path_; }
void FileListBox::SetPath(std::string v) {
    Touch();
    os::FileSystemObject fso;
    if (!fso.FolderExists(v)) vb::Raise(76);
    // Unlike DirListBox, setting the same folder again reads it anew and raises PathChange. A
    // missing folder raises 76 and leaves the old path and list.
    path_ = fso.GetAbsolutePathName(v);
    Fill();
    Raise(PathChange);
}
std::string FileListBox::Pattern() const { Touch(); return pattern_; }
void FileListBox::SetPattern(std::string v) {
    Touch();
    pattern_ = std::move(v);
    Fill();
    Raise(PatternChange);
}
std::string FileListBox::FileName() const { return List(ListIndex()); }
void FileListBox::SetFileName(std::string v) {
    Touch();
    long i = FindItem(v);
    // A name that is not in the list is ignored: the current entry stays and nothing is raised.
    if (i >= 0) SetListIndex(i);
}
// Reads the folder again with the same path and pattern, for files that came or went since. The
// current entry is lost, and no event is raised.
void FileListBox::RefreshList() {
    Touch();
    Fill();
}

// ---- Menu

Menu::Menu(Form& form, std::string name, long index) : Control(form, std::move(name), index) {}
Menu::Menu(Menu& parent, std::string name, long index) : Control(parent, std::move(name), index) {}
char Menu::AccessKey() const { return 0; }  // menu access keys open menus, which a headless form has not
const std::string& Menu::Caption() const { Touch(); return caption_; }
void Menu::SetCaption(std::string v) { Touch(); caption_ = std::move(v); }
bool Menu::Checked() const { Touch(); return checked_; }
void Menu::SetChecked(bool v) { Touch(); checked_ = v; }
std::string Menu::Shortcut() const { return shortcut_; }
void Menu::SetShortcut(std::string v) {
    Touch();
    // The key is checked before it is stored, so a malformed one leaves the old shortcut in place.
    // An empty text skips the check and removes the shortcut.
    if (!v.empty()) (void)os::ParseKeys(v);  // raises 5 for a malformed key
    shortcut_ = std::move(v);
}
// A menu keeps no list of its children; they are found as the form's menus whose container is this
// one. Only direct items are returned, in the order of the form's controls, so deeper levels need
// a call on each item.
std::vector<Menu*> Menu::Items() const {
    std::vector<Menu*> out;
    for (Control* c : Parent().Controls())
        if (auto* m = dynamic_cast<Menu*>(c); m && m->Container() == this) out.push_back(m);
    return out;
}
void Menu::UserClick() {
    if (!BeginUserAction()) return;
    Raise(Click);
}

}  // namespace forms
