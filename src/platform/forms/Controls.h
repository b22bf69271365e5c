// The intrinsic controls: label, text box, buttons, check and option boxes, combo and list boxes,
// frame, picture, image, timer, line, shape, drive/folder/file lists and menu items.
//
// Declared as members of a dialog:  forms::TextBox txtName{*this, "txtName"};  inside a frame:
// forms::CheckBox chkX{fraGeneral, "chkX"};  on a page of a tabbed dialog:
// forms::Frame fraGeneral{tabOptions, 0, "fraGeneral"};
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/Control.h"
#include "platform/os/Clipboard.h"

namespace forms {

using os::Picture;

class Label : public Control {
public:
    Label(Form& form, std::string name, long index = -1);
    Label(Control& container, std::string name, long index = -1);
    Label(SSTab& tabs, long tab, std::string name, long index = -1);
    std::string TypeName() const override { return "Label"; }
    bool Focusable() const override { return false; }
    char AccessKey() const override;

    const std::string& Caption() const;
    void SetCaption(std::string v);  // an auto-sized label takes the caption's size
    bool AutoSize() const;
    void SetAutoSize(bool v);
    int Alignment() const;
    void SetAlignment(int v);
    bool WordWrap() const;
    void SetWordWrap(bool v);
    bool UseMnemonic() const;
    void SetUseMnemonic(bool v);
    int BackStyle() const;
    void SetBackStyle(int v);
    int BorderStyle() const;
    void SetBorderStyle(int v);
    std::function<void()> Change;
    std::string RenderValue() const override { return caption_; }
    void UserClick() override;

private:
    void Fit();
    std::string caption_;
    bool autoSize_ = false, wordWrap_ = false, useMnemonic_ = true;
    int alignment_ = 0, backStyle_ = 1, borderStyle_ = 0;
};

class TextBox : public Control {
public:
    TextBox(Form& form, std::string name, long index = -1);
    TextBox(Control& container, std::string name, long index = -1);
    TextBox(SSTab& tabs, long tab, std::string name, long index = -1);
    std::string TypeName() const override { return "TextBox"; }

    const std::string& Text() const;
    void SetText(std::string v);  // raises Change when the text changes; the caret goes to the start
    long SelStart() const;
    void SetSelStart(long v);      // past the end goes to the end
    long SelLength() const;
    void SetSelLength(long v);
    std::string SelText() const;
    void SetSelText(std::string_view v);  // replaces the selection, raises Change
    long MaxLength() const;
    void SetMaxLength(long v);     // 0: no limit
    bool Locked() const;
    void SetLocked(bool v);
    bool MultiLine() const;
    void SetMultiLine(bool v);
    int ScrollBars() const;
    void SetScrollBars(int v);
    std::string PasswordChar() const;
    void SetPasswordChar(std::string v);
    int Alignment() const;
    void SetAlignment(int v);
    bool HideSelection() const;
    void SetHideSelection(bool v);

    std::function<void()> Change;

    void UserSetValue(std::string_view value) override;
    // A password box shows its mask character once per character, never the text.
    std::string RenderValue() const override {
        return passwordChar_.empty() ? text_ : std::string(text_.size(), passwordChar_[0]);
    }
    bool DefaultKeyDown(int keyCode, int shift) override;
    void DefaultKeyPress(char keyAscii) override;
    bool WantsReturn() const override { return multiLine_; }

private:
    void ReplaceSelection(std::string_view with);
    std::string text_;
    long selStart_ = 0, selLength_ = 0, maxLength_ = 0;
    bool caretAtStart_ = false;  // the caret stands at the selection's start (after Shift+Home ...)
    bool locked_ = false, multiLine_ = false, hideSelection_ = true;
    int scrollBars_ = 0, alignment_ = 0;
    std::string passwordChar_;
    const std::string* pasting_ = nullptr;  // what Ctrl+V pastes while UserSetValue runs
};

class CommandButton : public Control {
public:
    CommandButton(Form& form, std::string name, long index = -1);
    CommandButton(Control& container, std::string name, long index = -1);
    CommandButton(SSTab& tabs, long tab, std::string name, long index = -1);
    std::string TypeName() const override { return "CommandButton"; }
    char AccessKey() const override;

    const std::string& Caption() const;
    void SetCaption(std::string v);
    // The default button answers Enter, the cancel button Esc; one of each per form.
    bool Default() const;
    void SetDefault(bool v);
    bool Cancel() const;
    void SetCancel(bool v);
    // Setting Value to true clicks the button.
    bool Value() const { return false; }
    void SetValue(bool v);
    int Style() const;
    void SetStyle(int v);
    const Picture& ButtonPicture() const;
    void SetPicture(Picture p);

    void UserClick() override;
    std::string RenderValue() const override { return caption_; }
    void DefaultKeyPress(char keyAscii) override;

private:
    std::string caption_;
    bool default_ = false, cancel_ = false;
    int style_ = 0;
    Picture picture_;
};

class CheckBox : public Control {
public:
    CheckBox(Form& form, std::string name, long index = -1);
    CheckBox(Control& container, std::string name, long index = -1);
    CheckBox(SSTab& tabs, long tab, std::string name, long index = -1);
    std::string TypeName() const override { return "CheckBox"; }
    char AccessKey() const override;

    const std::string& Caption() const;
    void SetCaption(std::string v);
    // vbUnchecked, vbChecked, vbGrayed; a change raises Click (another value raises 380).
    int Value() const;
    void SetValue(int v);
    int Alignment() const;
    void SetAlignment(int v);

    void UserClick() override;  // toggles checked/unchecked
    void UserSetValue(std::string_view value) override;
    void UserCheck(std::string_view item, bool checked) override;
    std::string RenderValue() const override;
    void DefaultKeyPress(char keyAscii) override;

private:
    std::string caption_;
    int value_ = 0, alignment_ = 0;
};

class OptionButton : public Control {
public:
    OptionButton(Form& form, std::string name, long index = -1);
    OptionButton(Control& container, std::string name, long index = -1);
    OptionButton(SSTab& tabs, long tab, std::string name, long index = -1);
    std::string TypeName() const override { return "OptionButton"; }
    char AccessKey() const override;

    const std::string& Caption() const;
    void SetCaption(std::string v);
    // Setting true clears the other option buttons of the same container and raises Click when it was
    // false; false just clears it. A click of the person on a chosen button raises Click again.
    bool Value() const;
    void SetValue(bool v);

    void UserClick() override;
    void UserSetValue(std::string_view value) override;
    std::string RenderValue() const override;  // "(*) Caption" chosen, "( ) Caption" not

private:
    std::string caption_;
    bool value_ = false;
};

// Items of a combo or list box: text and item data, kept sorted when Sorted is set.
class ListControl : public Control {
public:
    using Control::Control;
    // AddItem(item[, index]); index out of 0..ListCount raises 5. Sets NewIndex.
    void AddItem(std::string item, long index = -1);
    void RemoveItem(long index);  // 5 when out of range
    void Clear();
    std::string List(long index) const;  // "" out of range, as the platform gives
    void SetList(long index, std::string v);
    long ListCount() const;
    long ItemData(long index) const;     // 381 out of range
    void SetItemData(long index, long v);
    long NewIndex() const;
    bool Sorted() const;
    void SetSorted(bool v);
    // -1 for none; a value below -1 or past the end raises 380; a change raises Click.
    long ListIndex() const;
    virtual void SetListIndex(long v);
    long TopIndex() const;
    void SetTopIndex(long v);
    // The index of an entry equal to the text (without regard to case), -1 when none.
    long FindItem(std::string_view text) const;
    // The texts of the entries, in order.
    std::vector<std::string> Entries() const;

    void UserChoose(std::string_view item) override;
    bool DefaultKeyDown(int keyCode, int shift) override;

protected:
    virtual void OnListIndexChanged() {}
    struct Item {
        std::string text;
        long data = 0;
        bool selected = false;
    };
    std::vector<Item> items_;
    long listIndex_ = -1, newIndex_ = -1, topIndex_ = 0;
    bool sorted_ = false;
};

inline constexpr int vbComboDropdown = 0;
inline constexpr int vbComboSimple = 1;
inline constexpr int vbComboDropdownList = 2;

class ComboBox : public ListControl {
public:
    ComboBox(Form& form, std::string name, long index = -1);
    ComboBox(Control& container, std::string name, long index = -1);
    ComboBox(SSTab& tabs, long tab, std::string name, long index = -1);
    std::string TypeName() const override { return "ComboBox"; }

    int Style() const;
    void SetStyle(int v);
    // The edit text (or the chosen entry's text in a drop-down list). In a drop-down list setting a
    // text that is no entry raises 383; otherwise it selects the matching entry. An editable combo
    // raises Change when its text changes.
    std::string Text() const;
    void SetText(std::string v);
    void SetListIndex(long v) override;
    long SelStart() const;
    void SetSelStart(long v);
    long SelLength() const;
    void SetSelLength(long v);
    std::string SelText() const;
    bool Locked() const;
    void SetLocked(bool v);

    std::function<void()> Change;
    std::function<void()> DropDown;

    void UserSetValue(std::string_view value) override;
    std::string RenderValue() const override;
    RenderedList RenderList() const override;  // its entries
    void DefaultKeyPress(char keyAscii) override;

private:
    int style_ = 0;
    std::string text_;
    long selStart_ = 0, selLength_ = 0;
    bool locked_ = false;
};

class ListBox : public ListControl {
public:
    ListBox(Form& form, std::string name, long index = -1);
    ListBox(Control& container, std::string name, long index = -1);
    ListBox(SSTab& tabs, long tab, std::string name, long index = -1);
    std::string TypeName() const override { return "ListBox"; }

    // 0 plain, 1 check boxes (ItemCheck on a change of a check).
    int Style() const;
    void SetStyle(int v);
    // 0 none, 1 simple, 2 extended.
    int MultiSelect() const;
    void SetMultiSelect(int v);
    bool Selected(long index) const;
    void SetSelected(long index, bool v);
    long SelCount() const;
    std::string Text() const;  // the chosen entry's text

    std::function<void(int& item)> ItemCheck;

    void UserCheck(std::string_view item, bool checked) override;
    std::string RenderValue() const override;

private:
    void OnListIndexChanged() override;
    int style_ = 0, multiSelect_ = 0;
};

class Frame : public Control {
public:
    Frame(Form& form, std::string name, long index = -1);
    Frame(Control& container, std::string name, long index = -1);
    Frame(SSTab& tabs, long tab, std::string name, long index = -1);
    std::string TypeName() const override { return "Frame"; }
    bool Focusable() const override { return false; }
    char AccessKey() const override;
    const std::string& Caption() const;
    void SetCaption(std::string v);
    int BorderStyle() const;
    void SetBorderStyle(int v);
    std::string RenderValue() const override { return caption_; }

private:
    std::string caption_;
    int borderStyle_ = 1;
};

class PictureBox : public Control {
public:
    PictureBox(Form& form, std::string name, long index = -1);
    PictureBox(Control& container, std::string name, long index = -1);
    PictureBox(SSTab& tabs, long tab, std::string name, long index = -1);
    std::string TypeName() const override { return "PictureBox"; }
    const Picture& Image() const;
    void SetPicture(Picture p);
    bool AutoRedraw() const;
    void SetAutoRedraw(bool v);
    bool AutoSize() const;
    void SetAutoSize(bool v);
    int BorderStyle() const;
    void SetBorderStyle(int v);
    long ScaleWidth() const;
    long ScaleHeight() const;
    void Cls();
    // Print: the text drawn since the last Cls (for tests).
    void Print(std::string_view text);
    const std::string& Printed() const;

private:
    Picture picture_;
    bool autoRedraw_ = false, autoSize_ = false;
    int borderStyle_ = 1;
    std::string printed_;
};

class Image : public Control {
public:
    Image(Form& form, std::string name, long index = -1);
    Image(Control& container, std::string name, long index = -1);
    Image(SSTab& tabs, long tab, std::string name, long index = -1);
    std::string TypeName() const override { return "Image"; }
    bool Focusable() const override { return false; }
    const os::Picture& Picture() const;
    void SetPicture(os::Picture p);
    bool Stretch() const;
    void SetStretch(bool v);

private:
    os::Picture picture_;
    bool stretch_ = false;
};

// Fires Timer every Interval milliseconds of the session clock (os/Timers.h) while enabled, the
// interval is above 0 and the form is loaded.
class Timer : public Control {
public:
    Timer(Form& form, std::string name, long index = -1);
    ~Timer() override;
    std::string TypeName() const override { return "Timer"; }
    bool Focusable() const override { return false; }
    long Interval() const;
    void SetInterval(long v);
    // Enabled (of Control) switches it on and off.
    std::function<void()> Tick;  // the control's Timer event (a member cannot carry the class's name)
    // Arms or disarms the timer after a change of Enabled, Interval or the form's state.
    void Rearm();

protected:
    void StateChanged() override { Rearm(); }

private:
    long interval_ = 0;
    long timerId_ = 0;
};

class Line : public Control {
public:
    Line(Form& form, std::string name, long index = -1);
    Line(Control& container, std::string name, long index = -1);
    Line(SSTab& tabs, long tab, std::string name, long index = -1);
    std::string TypeName() const override { return "Line"; }
    bool Focusable() const override { return false; }
    long X1() const; long Y1() const; long X2() const; long Y2() const;
    void SetX1(long v); void SetY1(long v); void SetX2(long v); void SetY2(long v);
    long BorderColor() const;
    void SetBorderColor(long v);
    int BorderWidth() const;
    void SetBorderWidth(int v);

private:
    long x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0, borderColor_ = vbBlack;
    int borderWidth_ = 1;
};

class Shape : public Control {
public:
    Shape(Form& form, std::string name, long index = -1);
    Shape(Control& container, std::string name, long index = -1);
    Shape(SSTab& tabs, long tab, std::string name, long index = -1);
    std::string TypeName() const override { return "Shape"; }
    bool Focusable() const override { return false; }
    int ShapeKind() const;  // the Shape property
    void SetShape(int v);
    long FillColor() const;
    void SetFillColor(long v);
    int FillStyle() const;
    void SetFillStyle(int v);
    long BorderColor() const;
    void SetBorderColor(long v);

private:
    int shape_ = 0, fillStyle_ = 1;
    long fillColor_ = vbBlack, borderColor_ = vbBlack;
};

// The drive list: entries "c: [/]" for each mapped drive (os/FileSystem.h); Drive is the chosen one.
class DriveListBox : public ListControl {
public:
    DriveListBox(Form& form, std::string name, long index = -1);
    DriveListBox(Control& container, std::string name, long index = -1);
    std::string TypeName() const override { return "DriveListBox"; }
    std::string Drive() const;
    void SetDrive(std::string v);  // 68 "Device unavailable" for a drive that is not mapped
    std::function<void()> Change;
    std::string RenderValue() const override { return Drive(); }

private:
    void Fill();
};

// The folder list: the path's parents and its subfolders; Path is the folder shown.
class DirListBox : public ListControl {
public:
    DirListBox(Form& form, std::string name, long index = -1);
    DirListBox(Control& container, std::string name, long index = -1);
    std::string TypeName() const override { return "DirListBox"; }
    std::string Path() const;
    void SetPath(std::string v);  // 76 when missing; raises Change
    std::function<void()> Change;
    std::string RenderValue() const override { return path_; }

private:
    void Fill();
    std::string path_;
};

// The file list: the files of Path that match Pattern ("*.*"; several separated by ";").
class FileListBox : public ListControl {
public:
    FileListBox(Form& form, std::string name, long index = -1);
    FileListBox(Control& container, std::string name, long index = -1);
    std::string TypeName() const override { return "FileListBox"; }
    std::string Path() const;
    void SetPath(std::string v);  // raises PathChange
    std::string Pattern() const;
    void SetPattern(std::string v);  // raises PatternChange
    std::string FileName() const;
    void SetFileName(std::string v);
    void RefreshList();
    std::function<void()> PathChange;
    std::function<void()> PatternChange;
    std::string RenderValue() const override { return FileName(); }

private:
    void Fill();
    std::string path_, pattern_ = "*.*";
};

// A menu item; a sub-item is declared with its parent menu as container:
//   forms::Menu mnuHelp{*this, "mnuHelp"};  forms::Menu mnuHelpAbout{mnuHelp, "mnuHelpAbout"};
class Menu : public Control {
public:
    Menu(Form& form, std::string name, long index = -1);
    Menu(Menu& parent, std::string name, long index = -1);
    std::string TypeName() const override { return "Menu"; }
    bool Focusable() const override { return false; }
    char AccessKey() const override;
    const std::string& Caption() const;
    void SetCaption(std::string v);
    bool Checked() const;
    void SetChecked(bool v);
    std::string Shortcut() const;
    void SetShortcut(std::string v);  // "^P", "{F1}": the key runs the item from the form
    // Items directly under this one, in declaration order.
    std::vector<Menu*> Items() const;
    void UserClick() override;  // a disabled or hidden item does nothing
    std::string RenderValue() const override { return caption_; }

private:
    std::string caption_, shortcut_;
    bool checked_ = false;
};

}  // namespace forms
