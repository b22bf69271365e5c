// Headless forms.
//
// A dialog is a class derived from forms::Form. Its controls are members, declared with the form
// (or their container) and their name; its designed values are set in the constructor inside a
// Design block, which raises no events and does not load the form; its events are wired there too.
// Form events are virtual member functions the dialog overrides.
//
//     class frmVBError : public forms::Form {
//     public:
//         frmVBError() : Form("frmVBError") {
//             Design([&] {
//                 SetCaption("Application Error");
//                 SetClientSize(6570, 3480);
//                 SetLeft(4920); SetTop(2025);
//                 txtErrorNo.Move(1275, 540, 5280, 315);
//                 cmdClose.SetCaption("&Close");
//                 cmdClose.SetDefault(true);
//                 cmdClose.SetCancel(true);
//             });
//             cmdClose.Click = [this] { cmdClose_Click(); };
//         }
//         vb::Error Error;
//
//     protected:
//         void Form_Load() override { txtErrorNo.SetText(std::to_string(Error.Number)); }
//         void Form_Resize() override { ... }
//
//     private:
//         void cmdClose_Click() { Hide(); }
//         forms::TextBox txtErrorNo{*this, "txtErrorNo"};
//         forms::CommandButton cmdClose{*this, "cmdClose"};
//     };
//
//     frmVBError f;  f.Error = e;  f.Show(forms::vbModal);   // the session's User answers it
//
// Lifecycle, in the platform's order:
//   - the first touch of the form or of a control (a property read or set, Show, Load) runs
//     Form_Initialize once, then Form_Load (and the controls get their windows);
//   - Show: loads, makes the form visible, Form_Resize, Form_Activate, then the focus goes to the
//     first control in tab order that can take it (its GotFocus runs). Modal: the session's User acts
//     on the form until it is hidden or unloaded, then Show returns (a modal form already shown raises
//     400 "Form already displayed; can't show modally");
//   - Hide: invisible, stays loaded (a modal Show returns);
//   - Unload: Form_QueryUnload(cancel, unloadMode) (a cancel keeps the form), Form_Unload(cancel)
//     (idem), then the form is unloaded: hidden, its windows destroyed; a later touch loads it again;
//   - Release (Set frm = Nothing): unloads when loaded, then Form_Terminate.
//   A destructor of a dialog cannot run its virtual events; release it first when Terminate matters.
//
// StartUpPosition: vbStartUpScreen centres the form on the screen when it loads (before Form_Load,
// which may place it elsewhere); vbStartUpOwner centres it on its owner when it is first shown.
//
// An unloaded form keeps its controls' values: a later load runs Form_Load again over them. Dialogs
// that fill lists in Form_Load use a fresh instance for each showing, as the error form does.
//
// Geometry is in twips. Left/Top/Width/Height are the outer window; ScaleWidth/ScaleHeight the client
// area, smaller by the border and caption of the BorderStyle. While minimised or maximised the form
// reports that state's own size, and moving or sizing it raises 384, as on the platform; the normal
// place is kept for the return to vbNormal.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/Control.h"
#include "platform/os/Clipboard.h"
#include "platform/os/Window.h"

namespace forms {

inline constexpr int vbModeless = 0;
inline constexpr int vbModal = 1;

// QueryUnload's unload modes.
inline constexpr int vbFormControlMenu = 0;  // the person closed the window
inline constexpr int vbFormCode = 1;         // Unload from code
inline constexpr int vbAppWindows = 2;
inline constexpr int vbAppTaskManager = 3;
inline constexpr int vbFormMDIForm = 4;
inline constexpr int vbFormOwner = 5;

inline constexpr int vbNormal = 0;
inline constexpr int vbMinimized = 1;
inline constexpr int vbMaximized = 2;

inline constexpr int vbBSNone = 0;
inline constexpr int vbFixedSingle = 1;
inline constexpr int vbSizable = 2;
inline constexpr int vbFixedDialog = 3;
inline constexpr int vbFixedToolWindow = 4;
inline constexpr int vbSizableToolWindow = 5;

inline constexpr int vbStartUpManual = 0;
inline constexpr int vbStartUpOwner = 1;
inline constexpr int vbStartUpScreen = 2;
inline constexpr int vbStartUpWindowsDefault = 3;

class Menu;

class Form {
public:
    explicit Form(std::string name);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // The form's Name: the name of its class ("frmVBError"), which its event procedures append to an
    // error's Source and by which messages about its controls name the form.
    const std::string& Name() const { return name_; }

    // ---- state
    bool IsLoaded() const { return loaded_; }
    bool IsInitialized() const { return initialized_; }
    // Load statement: Initialize and Load without showing.
    void Load();
    void Show(int modal = vbModeless, Form* owner = nullptr);
    void Hide();
    // Unload statement (from code: unloadMode vbFormCode). Answers false when QueryUnload or Unload
    // cancelled.
    bool Unload();
    // The person closes the window with its close box (unloadMode vbFormControlMenu).
    bool UserClose();
    // Set frm = Nothing: unloads (when loaded) and runs Form_Terminate.
    void Release();
    bool IsModal() const { return modal_; }
    Form* Owner() const { return owner_; }

    // ---- properties
    const std::string& Caption() const;
    void SetCaption(std::string v);
    long Left() const;
    long Top() const;
    long Width() const;
    long Height() const;
    void SetLeft(long v);
    void SetTop(long v);
    void SetWidth(long v);
    void SetHeight(long v);
    void Move(long left, long top = -1, long width = -1, long height = -1);
    // A Form_Resize's lower limit: a window narrower than minWidth is widened to it, then one lower
    // than minHeight is heightened (0: no limit on that side). Each side is tried even when the other
    // fails; the last failure is raised.
    void KeepMinimumSize(long minWidth, long minHeight = 0);
    long ScaleWidth() const;
    long ScaleHeight() const;
    // Sets the outer size from a client size (for the designed values).
    void SetClientSize(long scaleWidth, long scaleHeight);
    int WindowState() const;
    void SetWindowState(int v);  // raises Resize
    int BorderStyle() const;
    void SetBorderStyle(int v);
    int StartUpPosition() const;
    void SetStartUpPosition(int v);
    bool KeyPreview() const;
    void SetKeyPreview(bool v);
    bool Visible() const;
    void SetVisible(bool v);  // true shows modeless, false hides
    bool Enabled() const;
    void SetEnabled(bool v);
    bool AutoRedraw() const;
    void SetAutoRedraw(bool v);
    bool ControlBox() const;
    void SetControlBox(bool v);
    bool MinButton() const;
    void SetMinButton(bool v);
    bool MaxButton() const;
    void SetMaxButton(bool v);
    bool ShowInTaskbar() const;
    void SetShowInTaskbar(bool v);
    const os::Picture& Icon() const;
    void SetIcon(os::Picture v);
    long BackColor() const;
    void SetBackColor(long v);
    long MousePointer() const;
    void SetMousePointer(long v);
    const std::string& Tag() const;
    void SetTag(std::string v);
    long HelpContextID() const;
    void SetHelpContextID(long v);
    StdFont& Font();
    os::HWND hWnd() const;  // loads the form
    // The control with the focus (nullptr when none).
    Control* ActiveControl() const;
    void Refresh();
    long TextWidth(std::string_view text) const;
    long TextHeight(std::string_view text) const;

    // ---- controls
    // Every control, in declaration order (the form's Controls collection).
    const std::vector<Control*>& Controls() const { return controls_; }
    // By name (without regard to case) and array index; nullptr when none.
    Control* FindControl(std::string_view name, long index = -1) const;
    // The same, raising 730 "Control '<name>' not found" when none.
    Control& ControlByName(std::string_view name, long index = -1) const;
    // The keyboard order: every control by TabIndex.
    const std::vector<Control*>& TabOrder() const { return tabOrder_; }
    // The default and cancel buttons (nullptr when none).
    Control* DefaultButton() const;
    Control* CancelButton() const;

    // ---- the person at the keyboard
    // A key pressed (and released) with the focus where it is: KeyDown (the form first with
    // KeyPreview), the key's meaning (Tab and Shift+Tab move the focus, Enter the default button,
    // Esc the cancel button, Alt+letter the access key, a menu shortcut its item), KeyPress for a
    // character (KeyAscii by reference: 0 cancels it, another value replaces it) and KeyUp. Typed
    // characters go to the focused control.
    void PressKey(int keyCode, int shift = 0);
    void PressKey(const os::KeyStroke& stroke);
    // Types the keys (SendKeys syntax) into whatever has the focus.
    void TypeKeys(std::string_view keys);
    // Moves the focus as the keyboard does (true: Tab, false: Shift+Tab).
    void MoveFocus(bool forward);

    // A text rendering of the form: one line for the form, then one per control in declaration
    // order, indented under its container: kind, name (with its index), geometry, main value and
    // flags (hidden, disabled, focus). Stable, for tests, the host program and bug reports.
    std::string Render() const;

protected:
    // Events (override in the dialog).
    virtual void Form_Initialize() {}
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    virtual void Form_Resize() {}
    virtual void Form_Paint() {}
    virtual void Form_QueryUnload(int& cancel, int unloadMode) {}
    virtual void Form_Unload(int& cancel) {}
    virtual void Form_Terminate() {}
    virtual void Form_KeyDown(int& keyCode, int shift) {}
    virtual void Form_KeyPress(int& keyAscii) {}
    virtual void Form_KeyUp(int& keyCode, int shift) {}
    virtual void Form_Click() {}

    // Sets designed values: nothing inside raises an event or loads the form.
    void Design(const std::function<void()>& set);

public:
    // ---- used by the controls and the session (not by dialogs)
    bool Designing() const { return designing_ > 0; }
    void EnsureLoaded();
    void Register(Control& c);
    void Unregister(Control& c);
    void MoveInTabOrder(Control& c, long index);
    void FocusControl(Control* c, bool fromKeyboard);
    // Shows a modal form again after the User is done (for nested message loops); internal.
    bool ModalRunning() const { return modalRunning_; }

private:
    void ResizeEvent();
    void FocusFirst();
    Control* NextInTabOrder(Control* from, bool forward, bool wrap = true) const;
    bool HandleAccessKey(char key);
    bool DoUnload(int unloadMode);
    void SetGeometry(long left, long top, long width, long height);
    void BorderSize(long& horizontal, long& vertical) const;

    std::string name_;
    std::vector<Control*> controls_;
    std::vector<Control*> tabOrder_;
    std::string caption_;
    std::string tag_;
    long left_ = 0, top_ = 0, width_ = 4800, height_ = 3600;
    int windowState_ = vbNormal, borderStyle_ = vbSizable, startUpPosition_ = vbStartUpWindowsDefault;
    bool keyPreview_ = false, visible_ = false, enabled_ = true, autoRedraw_ = false, controlBox_ = true,
         minButton_ = true, maxButton_ = true, showInTaskbar_ = true;
    os::Picture icon_;
    long backColor_ = vbButtonFace, mousePointer_ = 0, helpContextId_ = 0;
    StdFont font_;
    bool initialized_ = false, loaded_ = false, loading_ = false, unloading_ = false, modal_ = false,
         modalRunning_ = false, terminated_ = false, placedOnOwner_ = false;
    int designing_ = 0;
    Form* owner_ = nullptr;
    Control* active_ = nullptr;
    os::HWND hwnd_ = 0;
};

// The Screen object.
class ScreenObject {
public:
    long Width() const { return width_; }
    long Height() const { return height_; }
    long TwipsPerPixelX() const { return 15; }
    long TwipsPerPixelY() const { return 15; }
    void SetSize(long width, long height) { width_ = width; height_ = height; }
    long MousePointer() const { return mousePointer_; }
    void SetMousePointer(long v) { mousePointer_ = v; }
    // The form shown last that is still visible (nullptr when none).
    Form* ActiveForm() const;
    Control* ActiveControl() const;
    // Every loaded form (the Forms collection), in load order.
    const std::vector<Form*>& Forms() const { return forms_; }

    // (used by Form)
    void Loaded(Form& f);
    void Unloaded(Form& f);
    void Activated(Form& f);

private:
    long width_ = 15360, height_ = 11520;  // 1024 x 768 pixels
    long mousePointer_ = 0;
    std::vector<Form*> forms_;
    std::vector<Form*> zorder_;  // last activated at the back
};

ScreenObject& Screen();

}  // namespace forms
