// The one window of a kind a tool keeps between its openings: held while it is loaded, taken afresh
// at the next opening once it was closed, released at disconnection.
//
//     using Slot = modGeneral::WindowSlot<frmMyTool>;
//     void Launch(host::tools::Launch& launch) { Slot::Current().Show(forms::vbModeless); }
//     void Close() { Slot::Release(); }
//
// Each window type has one slot for the whole session (a function-local static).
#pragma once

#include <memory>

#include "platform/vb/Error.h"

namespace modGeneral {

template <class Window>
class WindowSlot {
public:
    // The held window, loaded or not; null when none is held.
    static Window* Get() { return Held().get(); }

    // The held window while it is loaded; a new one in place of one that was closed.
    static Window& Current() {
        auto& held = Held();
        if (held && !held->IsLoaded()) Release();
        if (!held) held = std::make_unique<Window>();
        return *held;
    }

    // The held window whether loaded or not (a touch loads it again, keeping its controls' values);
    // a new one only when none is held.
    static Window& Default() {
        auto& held = Held();
        if (!held) held = std::make_unique<Window>();
        return *held;
    }

    // A new window in place of any held one, which is released first.
    static Window& Fresh() {
        Release();
        Held() = std::make_unique<Window>();
        return *Held();
    }

    // Whether the held window is on the screen: loaded and visible.
    static bool Showing() {
        const auto& held = Held();
        return held && held->IsLoaded() && held->Visible();
    }

    // Releases the held window, its events' errors unreported, and forgets it.
    static void Release() {
        auto& held = Held();
        if (!held) return;
        vb::Quietly([&] { held->Release(); });
        held.reset();
    }

private:
    static std::unique_ptr<Window>& Held() {
        static std::unique_ptr<Window> window;
        return window;
    }
};

}  // namespace modGeneral
