// The IDE's command bars: the menu bar, the toolbars and the context menus, with the controls on them.
//
// The object model is the one the IDE exposes to add-ins: CommandBars (every bar, 1-based, by index or
// by name), CommandBar (a bar and its Controls), CommandBarControls.Add(type, id, parameter, before,
// temporary), and the controls themselves: buttons (with a face pasted from the clipboard) and popups
// (with a bar of their own). The IDE's own bars exist from the start (CreateIdeCommandBars), with the
// names and index numbers of the IDE's list.
//
// Controls raise no events of their own: a click reaches the add-ins through the CommandBarEvents
// sources of Events.h. The host program and the tests find a control by its caption path and click it
// (CommandBars::FindControlByPath, CommandBarControl::Execute).
//
// Members that one kind of control lacks (PasteFace on a popup, Controls on a button) raise 438, as a
// late-bound call on the real object does. Every member of a control that has been deleted raises
// kDeletedControlError.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/os/Clipboard.h"

namespace vbide {

class CommandBar;
class CommandBars;
class CommandBarControls;
class CommandBarEvents;

// msoControlType
enum class MsoControlType : int {
    Custom = 0,
    Button = 1,
    Edit = 2,
    Dropdown = 3,
    ComboBox = 4,
    Popup = 10,
};

// msoBarPosition
enum class MsoBarPosition : int {
    Left = 0,
    Top = 1,
    Right = 2,
    Bottom = 3,
    Floating = 4,
    Popup = 5,
    MenuBar = 6,
};

// msoBarType
enum class MsoBarType : int { Normal = 0, MenuBar = 1, Popup = 2 };

// msoButtonStyle
enum class MsoButtonStyle : int { Automatic = 0, Icon = 1, Caption = 2, IconAndCaption = 3 };

// The error number of a call on a control or bar that has been deleted (the automation error the IDE's
// command bar library gives: "Method '~' of object '~' failed").
inline constexpr long kDeletedControlError = -2147467259;
// The error number of PasteFace when the clipboard holds no picture.
inline constexpr long kPasteFaceError = -2147467259;

// A button face: the picture that PasteFace took from the clipboard.
using ButtonFace = os::Picture;

// Where PasteFace takes its picture from. It answers the picture the clipboard holds, nullopt when it
// holds none, and raises vb::Error 521 when the clipboard cannot be opened. CommandBars starts with the
// session's clipboard (os::Clipboard); tests may put another source in its place.
class FaceSource {
public:
    virtual ~FaceSource() = default;
    virtual std::optional<ButtonFace> ClipboardPicture() = 0;
};

// The session's clipboard as a face source: its bitmap, if it holds one.
std::shared_ptr<FaceSource> ClipboardFaceSource();

// One control on a bar. Buttons and popups are both CommandBarControl; a caller that needs the members
// of one kind calls them here (they raise 438 on the other kind) or casts to CommandBarButton /
// CommandBarPopup.
class CommandBarControl : public std::enable_shared_from_this<CommandBarControl> {
public:
    virtual ~CommandBarControl();

    const std::string& Caption() const;
    void SetCaption(std::string caption);
    const std::string& TooltipText() const;
    void SetTooltipText(std::string text);
    const std::string& Tag() const;
    void SetTag(std::string tag);
    const std::string& Parameter() const;
    void SetParameter(std::string parameter);
    const std::string& DescriptionText() const;
    void SetDescriptionText(std::string text);
    bool BeginGroup() const;
    void SetBeginGroup(bool value);
    bool Visible() const;
    void SetVisible(bool value);
    bool Enabled() const;
    void SetEnabled(bool value);
    // 1-based position on its bar; shifts when controls are inserted before it or deleted.
    long Index() const;
    MsoControlType Type() const;
    long Id() const;
    bool BuiltIn() const;
    bool Temporary() const;
    // The bar the control sits on.
    std::shared_ptr<vbide::CommandBar> Parent() const;
    // Removes the control from its bar (a popup with everything in it).
    void Delete();
    bool Deleted() const { return deleted_; }

    // Button members (raise 438 on a popup).
    virtual void PasteFace();
    virtual long FaceId() const;
    virtual void SetFaceId(long id);
    virtual MsoButtonStyle Style() const;
    virtual void SetStyle(MsoButtonStyle style);
    // The face last pasted (nullopt before any).
    virtual const std::optional<ButtonFace>& Face() const;

    // Popup members (raise 438 on a button).
    virtual std::shared_ptr<vbide::CommandBar> CommandBar() const;
    virtual CommandBarControls& Controls() const;

    // Clicks the control as the person would: the Click of every CommandBarEvents source attached to it
    // runs in the order they were attached, sharing `handled` and `cancelDefault` (both start False).
    // Answers False, raising nothing, when the control is deleted, hidden or disabled; Heard tells whether
    // any source took the click (a button without a command is heard by none).
    struct ClickResult {
        bool Clicked = false;
        bool Heard = false;
        bool Handled = false;
        bool CancelDefault = false;
    };
    ClickResult Execute();

    // Used by Events: a CommandBarEvents source for this control.
    void AttachEventSource(const std::shared_ptr<CommandBarEvents>& source);

protected:
    CommandBarControl(MsoControlType type, long id, bool temporary);
    void CheckAlive() const;
    [[noreturn]] static void NotSupported();

private:
    friend class CommandBarControls;
    friend class CommandBar;
    friend class CommandBars;
    friend std::shared_ptr<CommandBars> CreateIdeCommandBars();
    void MarkDeleted();

    MsoControlType type_;
    long id_;
    bool temporary_;
    bool builtIn_ = false;
    bool deleted_ = false;
    std::string caption_, tooltip_, tag_, parameter_, description_;
    bool beginGroup_ = false;
    bool visible_ = true;
    bool enabled_ = true;
    std::weak_ptr<vbide::CommandBar> parent_;
    std::vector<std::weak_ptr<CommandBarEvents>> eventSources_;
};

class CommandBarButton final : public CommandBarControl {
public:
    CommandBarButton(MsoControlType type, long id, bool temporary);
    void PasteFace() override;
    long FaceId() const override;
    void SetFaceId(long id) override;
    MsoButtonStyle Style() const override;
    void SetStyle(MsoButtonStyle style) override;
    const std::optional<ButtonFace>& Face() const override;

private:
    long faceId_ = 0;
    MsoButtonStyle style_ = MsoButtonStyle::Automatic;
    std::optional<ButtonFace> face_;
};

class CommandBarPopup final : public CommandBarControl {
public:
    CommandBarPopup(long id, bool temporary);
    std::shared_ptr<vbide::CommandBar> CommandBar() const override;
    CommandBarControls& Controls() const override;

private:
    friend class CommandBarControls;
    friend class CommandBarControl;
    std::shared_ptr<vbide::CommandBar> bar_;
};

// Index: a 1-based position, or a caption (matched without regard to case and to access-key
// ampersands, "Set Tab Order" finds "S&et Tab Order").
using ControlIndex = std::variant<long, std::string>;

class CommandBarControls {
public:
    long Count() const;
    // A position out of range or a caption that matches nothing raises 5.
    std::shared_ptr<CommandBarControl> Item(const ControlIndex& index) const;
    std::shared_ptr<CommandBarControl> operator()(const ControlIndex& index) const { return Item(index); }

    // Add([Type], [Id], [Parameter], [Before], [Temporary]): Type Button (default) or Popup (Edit,
    // Dropdown and ComboBox are added as buttons of that type); Before is the 1-based position to
    // insert before (default: append; Count + 1 appends; anything else out of range raises 5).
    struct AddOptions {
        MsoControlType Type = MsoControlType::Button;
        long Id = 1;
        std::string Parameter;
        std::optional<long> Before;
        bool Temporary = false;
    };
    std::shared_ptr<CommandBarControl> Add(const AddOptions& options);
    std::shared_ptr<CommandBarControl> Add() { return Add(AddOptions{}); }

    std::vector<std::shared_ptr<CommandBarControl>>::const_iterator begin() const { return items_.begin(); }
    std::vector<std::shared_ptr<CommandBarControl>>::const_iterator end() const { return items_.end(); }

    // The first control whose caption (or, for a control without caption, tooltip) matches `caption`
    // without regard to case and ampersands; nullptr when none does.
    std::shared_ptr<CommandBarControl> FindByCaption(std::string_view caption) const;

private:
    friend class CommandBar;
    friend class CommandBarControl;
    explicit CommandBarControls(vbide::CommandBar& owner) : owner_(owner) {}
    void Remove(const CommandBarControl& control);
    long PositionOf(const CommandBarControl& control) const;

    vbide::CommandBar& owner_;
    std::vector<std::shared_ptr<CommandBarControl>> items_;
};

class CommandBar : public std::enable_shared_from_this<CommandBar> {
public:
    CommandBar(std::string name, MsoBarType type, bool builtIn, bool temporary);
    CommandBar(const CommandBar&) = delete;
    CommandBar& operator=(const CommandBar&) = delete;

    const std::string& Name() const;
    void SetName(std::string name);
    // The position in CommandBars (0 for the bar of a popup that is not in the collection).
    long Index() const;
    MsoBarType Type() const;
    MsoBarPosition Position() const;
    void SetPosition(MsoBarPosition position);
    void SetPosition(long position);  // 0..6, else raises 5
    long RowIndex() const;
    void SetRowIndex(long row);
    long Left() const;
    void SetLeft(long left);
    long Top() const;
    void SetTop(long top);
    long Width() const;
    long Height() const;
    bool Visible() const;
    void SetVisible(bool visible);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool BuiltIn() const;
    bool Temporary() const;
    CommandBarControls& Controls();
    const CommandBarControls& Controls() const;
    // Removes a bar added by an add-in from CommandBars; a built-in bar raises 5.
    void Delete();
    bool Deleted() const { return deleted_; }
    std::shared_ptr<CommandBars> Parent() const;

    // The popup control that owns this bar (nullptr for a bar of the collection).
    std::shared_ptr<CommandBarPopup> OwnerPopup() const;

private:
    friend class CommandBars;
    friend class CommandBarControls;
    friend class CommandBarControl;
    friend class CommandBarPopup;
    friend std::shared_ptr<CommandBars> CreateIdeCommandBars();
    void CheckAlive() const;
    void MarkDeleted();

    std::string name_;
    MsoBarType type_;
    bool builtIn_;
    bool temporary_;
    bool deleted_ = false;
    MsoBarPosition position_;
    long rowIndex_ = 0;
    long left_ = 0, top_ = 0;
    bool visible_;
    bool enabled_ = true;
    CommandBarControls controls_{*this};
    std::weak_ptr<CommandBars> parent_;
    std::weak_ptr<CommandBarPopup> ownerPopup_;
};

// Index of CommandBars.Item: a 1-based position or a name (without regard to case; the first bar of
// that name).
using BarIndex = std::variant<long, std::string>;

class CommandBars : public std::enable_shared_from_this<CommandBars> {
public:
    CommandBars() : faceSource_(ClipboardFaceSource()) {}
    CommandBars(const CommandBars&) = delete;
    CommandBars& operator=(const CommandBars&) = delete;

    long Count() const;
    // An index out of range or an unknown name raises 5.
    std::shared_ptr<CommandBar> Item(const BarIndex& index) const;
    std::shared_ptr<CommandBar> operator()(const BarIndex& index) const { return Item(index); }
    // Add([Name], [Position], [MenuBar], [Temporary]): appended at the end; without a name it is called
    // "Custom n"; a name already in use raises 5.
    std::shared_ptr<CommandBar> Add(std::optional<std::string> name = std::nullopt,
                                    std::optional<MsoBarPosition> position = std::nullopt,
                                    bool menuBar = false, bool temporary = false);
    // The IDE's menu bar.
    std::shared_ptr<CommandBar> ActiveMenuBar() const;

    std::vector<std::shared_ptr<CommandBar>>::const_iterator begin() const { return bars_.begin(); }
    std::vector<std::shared_ptr<CommandBar>>::const_iterator end() const { return bars_.end(); }

    // FindControl([Type], [Id], [Tag], [Visible]): the first control, on any bar and at any depth,
    // that matches every criterion given.
    std::shared_ptr<CommandBarControl> FindControl(std::optional<MsoControlType> type = std::nullopt,
                                                   std::optional<long> id = std::nullopt,
                                                   std::optional<std::string> tag = std::nullopt,
                                                   bool visibleOnly = false) const;

    // For the host program and the tests: the control at a caption path. The first element names the
    // bar (its name, or its index as decimal text); each further element is a caption (or tooltip)
    // on the bar, then on the popup found before it, matched without regard to case and to ampersands.
    // nullptr when any step finds nothing.
    std::shared_ptr<CommandBarControl> FindControlByPath(const std::vector<std::string>& path) const;
    // The same with the elements in one text separated by '|' ("Add-Ins|&Procedure Builder").
    std::shared_ptr<CommandBarControl> FindControlByPath(std::string_view path) const;

    // PasteFace of every button takes its picture from this source (the clipboard).
    void SetFaceSource(std::shared_ptr<FaceSource> source);
    const std::shared_ptr<FaceSource>& GetFaceSource() const { return faceSource_; }

    // The host closes: temporary bars and temporary controls go away.
    void RemoveTemporary();

private:
    friend class CommandBar;
    friend std::shared_ptr<CommandBars> CreateIdeCommandBars();
    std::shared_ptr<CommandBar> AddBar(std::string name, MsoBarType type, bool builtIn, bool temporary);
    void Remove(const CommandBar& bar);
    long PositionOf(const CommandBar& bar) const;

    std::vector<std::shared_ptr<CommandBar>> bars_;
    std::shared_ptr<FaceSource> faceSource_;
    long customCount_ = 0;
};

// The IDE's command bars as they are before any add-in connects: the menu bar (with the File .. Help
// menus, "Add-Ins" and "Window" among them), the toolbars (2 is "Standard") and the context menus
// (15 "Code Window", 21 "Controls", 30 to 32 the project window's), each with a few built-in controls.
std::shared_ptr<CommandBars> CreateIdeCommandBars();

// Compares two captions as the command bars do: without regard to case and to '&'.
bool CaptionsMatch(std::string_view a, std::string_view b);

}  // namespace vbide
