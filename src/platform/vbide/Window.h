// The IDE's windows: the main window, tool windows (Immediate, Project, Properties), code and
// designer windows of components.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vbide/Enums.h"

namespace vbide {

class VBE;
class Windows;
class VBComponent;

// The caption of a component's window: "<Name> (Code)", or "<Name> (Form)", "(UserControl)",
// "(PropertyPage)", "(MDIForm)", "(UserDocument)", "(Designer)" for its designer window.
std::string WindowCaption(const VBComponent& component, vbext_WindowType type);

class Window : public std::enable_shared_from_this<Window> {
public:
    Window(std::weak_ptr<vbide::Windows> collection, vbext_WindowType type, std::string caption);

    // A component's window follows its name.
    std::string Caption() const;
    vbext_WindowType Type() const { return type_; }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    vbext_WindowState WindowState() const { return state_; }
    void SetWindowState(vbext_WindowState state) { state_ = state; }
    long Left() const { return left_; }
    long Top() const { return top_; }
    long Width() const { return width_; }
    long Height() const { return height_; }
    void Move(long left, long top, long width, long height);
    // Gives the window the focus (it becomes VBE.ActiveWindow; a code window's pane becomes active).
    void SetFocus();
    // Code and designer windows are destroyed (removed from Windows); tool windows are hidden.
    void Close();

    // Text of the Immediate window (and of any text tool window).
    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    // Debug.Print: the text and CR LF at the end.
    void Print(std::string_view line);

    std::shared_ptr<vbide::Windows> Collection() const { return collection_.lock(); }
    std::shared_ptr<vbide::VBE> VBE() const;

    // ---- Used by the model ----
    void SetComponent(std::weak_ptr<VBComponent> component) { component_ = std::move(component); }
    std::shared_ptr<VBComponent> Component() const { return component_.lock(); }

private:
    std::weak_ptr<vbide::Windows> collection_;
    vbext_WindowType type_;
    std::string caption_;
    std::weak_ptr<VBComponent> component_;
    bool visible_ = false;
    vbext_WindowState state_ = vbext_ws_Normal;
    long left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    std::string text_;
};

// The IDE's windows in order of creation. Item by 1-based index or by caption (raises 9).
class Windows : public std::enable_shared_from_this<Windows> {
public:
    explicit Windows(std::weak_ptr<vbide::VBE> vbe) : vbe_(std::move(vbe)) {}
    long Count() const { return static_cast<long>(items_.size()); }
    std::shared_ptr<Window> Item(long index) const;
    std::shared_ptr<Window> Item(std::string_view caption) const;
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    // A tool window of the add-in (type vbext_wt_ToolWindow), hidden.
    std::shared_ptr<Window> CreateToolWindow(std::string caption);

    std::shared_ptr<vbide::VBE> VBE() const { return vbe_.lock(); }

    // ---- Used by the model ----
    std::shared_ptr<Window> Add(vbext_WindowType type, std::string caption);
    void Remove(const Window* window);

private:
    std::weak_ptr<vbide::VBE> vbe_;
    std::vector<std::shared_ptr<Window>> items_;
};

}  // namespace vbide
