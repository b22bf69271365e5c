/*
 * Implements the windows and the collection that owns them. A window reaches the IDE through its
 * weakly held collection, so without a collection or an IDE the focus steps are skipped. Captions
 * are worked out on each call from the component's name or the IDE's mode, and focusing or closing
 * a code window also updates the active code pane.
 */
#include "platform/vbide/Window.h"

#include <algorithm>

#include "platform/vb/Error.h"
#include "platform/vbide/Conventions.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/code/CodePane.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"

namespace vbide {

namespace {
using namespace Conventions;

std::string_view DesignerKind(vbext_ComponentType type) {
    switch (type) {
        case vbext_ct_VBForm: return "Form";
        case vbext_ct_VBMDIForm: return "MDIForm";
        case vbext_ct_UserControl: return "UserControl";
        case vbext_ct_PropPage: return "PropertyPage";
        case vbext_ct_DocObject: return "UserDocument";
        default: return "Designer";
    }
}
}  // namespace

std::string WindowCaption(const VBComponent& component, vbext_WindowType type) {
    if (type == vbext_wt_CodeWindow) return component.Name() + " (Code)";
    return component.Name() + " (" + std::string(DesignerKind(component.Type())) + ")";
}

Window::Window(std::weak_ptr<vbide::Windows> collection, vbext_WindowType type, std::string caption)
    : collection_(std::move(collection)), type_(type), caption_(std::move(caption)) {}

// A live component's name wins over the stored caption, which serves again once the component is
// gone. The main window adds the mode, as in "Microsoft Visual Basic [design]".
std::string Window::Caption() const {
    if (auto c = component_.lock()) return WindowCaption(*c, type_);
    if (type_ == vbext_wt_MainWindow)
        if (auto vbe = VBE()) {
            auto mode = vbe->Mode();
            return caption_ + (mode == vbext_vm_Run ? " [run]" : mode == vbext_vm_Break ? " [break]" : " [design]");
        }
    return caption_;
}

std::shared_ptr<vbide::VBE> Window::VBE() const {
    auto c = Collection();
    return c ? c->VBE() : nullptr;
}

void Window::SetVisible(bool visible) { visible_ = visible; }

void Window::Move(long left, long top, long width, long height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

// Focus also shows a hidden window. The main window is recorded as null, the value ActiveWindow
// uses for it. For a code window, CodePane() creates the module's pane if it has none yet.
void Window::SetFocus() {
    visible_ = true;
    auto vbe = VBE();
    if (!vbe) return;
    if (type_ == vbext_wt_MainWindow) {
        vbe->SetActiveWindow(nullptr);
        return;
    }
    vbe->SetActiveWindow(shared_from_this());
    if (type_ == vbext_wt_CodeWindow)
        if (auto c = Component(); c && c->CodeModule()) vbe->SetActiveCodePane(c->CodeModule()->CodePane());
}

void Window::Close() {
    auto vbe = VBE();
    // Done while the collection is still set, since VBE() finds the IDE through it.
    if (vbe && vbe->ActiveWindow().get() == this) vbe->SetActiveWindow(nullptr);
    if (type_ != vbext_wt_CodeWindow && type_ != vbext_wt_Designer) {
        visible_ = false;
        return;
    }
    auto self = shared_from_this();  // keeps this alive while it leaves the collection
    if (type_ == vbext_wt_CodeWindow)
        if (auto c = Component(); c && c->CodeModule()) {
            // Must come before ClosePane: clearing the active pane here also resets the current
            // pane of the CodePanes collection, even if someone else still holds the pane.
            if (vbe && vbe->ActiveCodePane() && vbe->ActiveCodePane()->CodeModule() == c->CodeModule())
                vbe->SetActiveCodePane(nullptr);
            c->CodeModule()->ClosePane();
        }
    visible_ = false;
    if (auto w = Collection()) w->Remove(this);
    collection_.reset();
}

void Window::Print(std::string_view line) {
    text_ += line;
    text_ += "\r\n";
}

std::shared_ptr<Window> Windows::Item(long index) const {
    // Valid indexes run from 1 to Count(), so an empty collection raises for every index.
    if (index < 1 || index > Count()) vb::Raise(kOutOfRange);
    return items_[static_cast<std::size_t>(index - 1)];
}

std::shared_ptr<Window> Windows::Item(std::string_view caption) const {
    // Compares the computed caption exactly, case included, and the earliest created match wins.
    // The main window is therefore found only with its current mode suffix, and a code window by
    // its component's present name.
    for (auto& w : items_)
        if (w->Caption() == caption) return w;
    vb::Raise(kOutOfRange);
}

std::shared_ptr<Window> Windows::CreateToolWindow(std::string caption) {
    return Add(vbext_wt_ToolWindow, std::move(caption));
}

std::shared_ptr<Window> Windows::Add(vbext_WindowType type, std::string caption) {
    // The window gets only a weak link back, so window and collection do not keep each other
    // alive. It starts hidden.
    auto w = std::make_shared<Window>(weak_from_this(), type, std::move(caption));
    items_.push_back(w);
    return w;
}

void Windows::Remove(const Window* window) {
    std::erase_if(items_, [&](auto& w) { return w.get() == window; });
}

}  // namespace vbide
