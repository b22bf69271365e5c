// The base of every control: name, container, geometry in twips, focus, keys and the common events.
//
// Properties are read with `X()` and changed with `SetX(value)`. Reading or changing any property
// of a control loads its form first (Initialize, Load), as touching a control does on the platform,
// except inside the form's Design block, where a dialog sets its designed values (see Form.h).
// Events are std::function members named after the platform's events; a dialog wires them in its
// constructor: `cmdOK.Click = [this] { cmdOK_Click(); };`. Events fire when code changes a property
// as well as when the person acts (CheckBox::SetValue raises Click, TextBox::SetText raises Change,
// ListIndex changes raise Click), but never inside the Design block.
//
// The person's actions (User* methods) are what the scripted user and the host program perform:
// they move the focus as a click or a key would and then act.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/Keys.h"
#include "platform/os/Window.h"

namespace forms {

class Form;
class SSTab;

// The platform's system colours and a few plain ones (OLE_COLOR values).
inline constexpr long vbButtonFace = 0x8000000F;
inline constexpr long vbWindowBackground = 0x80000005;
inline constexpr long vbWindowText = 0x80000008;
inline constexpr long vbButtonText = 0x80000012;
inline constexpr long vbGrayText = 0x80000011;
inline constexpr long vbHighlight = 0x8000000D;
inline constexpr long vbBlack = 0x0;
inline constexpr long vbWhite = 0xFFFFFF;
inline constexpr long vbRed = 0xFF;
inline constexpr long vbBlue = 0xFF0000;

// Alignment, check states, mouse pointers.
inline constexpr int vbLeftJustify = 0;
inline constexpr int vbRightJustify = 1;
inline constexpr int vbCenter = 2;
inline constexpr int vbUnchecked = 0;
inline constexpr int vbChecked = 1;
inline constexpr int vbGrayed = 2;
inline constexpr int vbDefault = 0;
inline constexpr int vbArrow = 1;
inline constexpr int vbHourglass = 11;

using os::vbAltMask;
using os::vbCtrlMask;
using os::vbShiftMask;

struct StdFont {
    std::string Name = "MS Sans Serif";
    double Size = 8.25;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikethrough = false;
    long Weight() const { return Bold ? 700 : 400; }
    bool operator==(const StdFont&) const = default;
};

// Text metrics of the stand-in: a fixed table of character widths of the default dialog font,
// scaled by the font size (a bold font is a little wider). Used by TextWidth and auto-sizing labels.
long TextWidthOf(std::string_view text, const StdFont& font);
long TextHeightOf(std::string_view text, const StdFont& font);

class Control {
public:
    // On the form itself.
    Control(Form& form, std::string name, long index = -1);
    // Inside a container control (frame, picture box, tab strip's client area).
    Control(Control& container, std::string name, long index = -1);
    // On one page of a tabbed dialog.
    Control(SSTab& tabs, long tab, std::string name, long index = -1);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // "TextBox", "CommandButton", ... (the TypeName of the platform's control).
    virtual std::string TypeName() const = 0;
    const std::string& Name() const { return name_; }
    // The index in a control array; -1 when the control is not in one.
    long Index() const { return index_; }
    Form& Parent() const { return form_; }
    // The container; nullptr when the control sits on the form itself.
    Control* Container() const { return container_; }
    void SetContainer(Control* container);
    // The page of the tabbed dialog that holds the control (-1 when not on one).
    long TabPage() const { return tabPage_; }

    // Geometry in twips, relative to the container.
    long Left() const;
    long Top() const;
    long Width() const;
    long Height() const;
    void SetLeft(long v);
    void SetTop(long v);
    void SetWidth(long v);
    void SetHeight(long v);
    // Move(left[, top[, width[, height]]]); a missing value is -1 and keeps what is there.
    void Move(long left, long top = -1, long width = -1, long height = -1);

    bool Visible() const;
    void SetVisible(bool v);
    bool Enabled() const;
    void SetEnabled(bool v);
    // Visible and enabled itself, with every container up to the form.
    bool EffectivelyVisible() const;
    bool EffectivelyEnabled() const;

    bool TabStop() const;
    void SetTabStop(bool v);
    // Position in the form's keyboard order, from 0. Setting it moves the control to that place and
    // renumbers the others, as the platform does.
    long TabIndex() const;
    void SetTabIndex(long v);
    bool CausesValidation() const;
    void SetCausesValidation(bool v);

    const std::string& Tag() const;
    void SetTag(std::string v);
    const std::string& ToolTipText() const;
    void SetToolTipText(std::string v);
    long HelpContextID() const;
    void SetHelpContextID(long v);
    long BackColor() const;
    void SetBackColor(long v);
    long ForeColor() const;
    void SetForeColor(long v);
    long MousePointer() const;
    void SetMousePointer(long v);
    // The font; change it through SetFont or by editing the reference.
    StdFont& Font();
    const StdFont& Font() const;
    void SetFont(const StdFont& font);

    // The window handle (0 for controls without a window of their own: labels, lines, images).
    os::HWND hWnd() const;
    // Whether the control can ever take the focus (a label or frame cannot).
    virtual bool Focusable() const { return hasWindow_; }
    bool CanTakeFocus() const;
    bool HasFocus() const;
    // Moves the focus here; a control that is hidden or disabled (or on a hidden form) raises 5.
    void SetFocus();
    void Refresh();
    // ZOrder(0) brings it to the front, ZOrder(1) sends it back.
    void ZOrder(int position = 0);
    // The access key of the caption ("&Close" gives 'C', upper-cased), 0 when none.
    virtual char AccessKey() const { return 0; }

    // Common events.
    std::function<void()> Click;
    std::function<void()> DblClick;
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;
    std::function<void(bool& cancel)> Validate;
    std::function<void(int& keyCode, int shift)> KeyDown;
    std::function<void(int& keyAscii)> KeyPress;
    std::function<void(int& keyCode, int shift)> KeyUp;
    std::function<void(int button, int shift, float x, float y)> MouseDown;
    std::function<void(int button, int shift, float x, float y)> MouseUp;

    // The person's actions (see the top of this file).
    // Click with the mouse: the focus comes here when the control can take it, then the control acts.
    virtual void UserClick();
    virtual void UserDblClick();
    // Set the control's value as a person would: a text box is selected and the value pasted over it
    // (Ctrl+V, the clipboard left alone), a combo's text typed over, a check box clicked until it shows
    // "1"/"0"/"2", a list entry chosen by its text.
    virtual void UserSetValue(std::string_view value);
    // Types the keys (SendKeys syntax) into the control after giving it the focus.
    void UserType(std::string_view keys);
    // Chooses an entry (list, combo, list view, tree view, tab) by its text or key.
    virtual void UserChoose(std::string_view item);
    // Checks or clears an entry of a list with check boxes (or the control itself for a check box).
    virtual void UserCheck(std::string_view item, bool checked);

    // The main value for the form's text rendering ("" when the control has none).
    virtual std::string RenderValue() const { return {}; }
    // What else the rendering shows of the control, where its value does not: the entries of a combo
    // box, the captions of tabs, the column headers of a list view. Empty `label`: nothing.
    struct RenderedList {
        std::string label;  // "entries", "tabs", "columns"
        std::vector<std::string> items;
    };
    virtual RenderedList RenderList() const { return {}; }

    // Key handling, run by the form for the focused control (see Form::PressKey). Each answers whether
    // it consumed the key.
    virtual bool DefaultKeyDown(int keyCode, int shift) { return false; }
    virtual void DefaultKeyPress(char keyAscii) {}
    // Whether Enter stays in the control (a multi-line text box) instead of pressing the default button.
    virtual bool WantsReturn() const { return false; }

protected:
    // Loads the form on first touch (not inside the Design block).
    void Touch() const;
    // Whether events are held back (the form's Design block).
    bool Designing() const;
    // Raises an event when it is wired and the form is not designing.
    template <class Fn, class... Args>
    void Raise(const Fn& event, Args&&... args) const {
        if (event && !Designing()) event(std::forward<Args>(args)...);
    }
    // The start of every action of the person: raises 5 naming the control when it is hidden or
    // disabled (the person cannot reach it: the script and the dialog disagree), then moves the focus
    // here when the control can take it. False when a Validate kept the focus where it was.
    bool BeginUserAction();
    // Runs after Visible or Enabled changed, and when the form loads or unloads.
    virtual void StateChanged() {}
    // The handle without loading the form (for constructors and window procedures).
    os::HWND WindowHandle() const { return hwnd_; }
    // A control with a window gets a handle when it is created.
    void CreateWindowFor(const char* className);  // nullptr: no window
    // The caption's access key.
    static char AccessKeyOf(std::string_view caption);
    // Raises 5 for a choice that is not there: `form.control has no <what> "item"`, and the ones there are.
    [[noreturn]] void RaiseNotThere(std::string_view what, std::string_view item, const std::vector<std::string>& there) const;

private:
    friend class Form;
    friend class SSTab;
    Form& form_;
    std::string name_;
    long index_ = -1;
    Control* container_ = nullptr;
    long tabPage_ = -1;
    long left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true, enabled_ = true, tabStop_ = true, causesValidation_ = true;
    std::string tag_, toolTip_;
    long helpContextId_ = 0, backColor_ = vbButtonFace, foreColor_ = vbButtonText, mousePointer_ = 0;
    StdFont font_;
    bool hasWindow_ = false;
    os::HWND hwnd_ = 0;
};

}  // namespace forms
