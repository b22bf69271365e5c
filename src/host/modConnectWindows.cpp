// The IDE window commands: closing the inactive code and designer windows, emptying the Immediate
// window.
#include <vector>

#include "host/modConnectLaunchers.h"
#include "platform/forms/User.h"
#include "platform/vb/Error.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/Window.h"
#include "shared/Globals.h"

namespace modConnect {

void CloseInactiveWindows() {
    vb::Reported("modConnect", "CloseInactiveWindows", [] {
        const auto& vbe = globals::VBEInstance;
        if (!vbe) vb::Raise(91);
        // Closing a window takes it out of the list: walk what the list held at the start.
        const std::vector<std::shared_ptr<vbide::Window>> windows(vbe->Windows()->begin(), vbe->Windows()->end());
        bool closed = false;
        for (const auto& window : windows) {
            if (window == vbe->ActiveWindow()) continue;
            if (window->Type() == vbide::vbext_wt_CodeWindow || window->Type() == vbide::vbext_wt_Designer) {
                window->Close();
                closed = true;
            }
        }
        if (!closed) forms::NothingToDo("no code window or designer is open but the active one");
    });
}

void ClearImmediateWindow() {
    vb::Quietly([] {
        const auto& vbe = globals::VBEInstance;
        if (!vbe) return;
        std::shared_ptr<vbide::Window> immediate;
        for (const auto& window : *vbe->Windows())
            if (window->Type() == vbide::vbext_wt_Immediate) {
                immediate = window;
                break;
            }
        if (!immediate) return;
        if (!vb::Quietly([&] { immediate->SetFocus(); })) return;
        if (immediate->Text().empty()) forms::NothingToDo("the Immediate window is empty already");
        // The window's own text is emptied; nothing is typed into whatever window has the focus.
        immediate->SetText({});
    });
}

}  // namespace modConnect
