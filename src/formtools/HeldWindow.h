// The one instance of a modeless tool window the host opens: kept while it is loaded, taken afresh at
// the next opening once it was closed, released at disconnection.
#pragma once

#include <memory>

#include "platform/vb/Error.h"

namespace formtools {

template <class Window>
class HeldWindow {
public:
    static Window* Get() { return Slot().get(); }
    // The window to open: the loaded one, or a new one.
    static Window& Current() {
        auto& slot = Slot();
        if (slot && !slot->IsLoaded()) Release();
        if (!slot) slot = std::make_unique<Window>();
        return *slot;
    }
    static void Release() {
        auto& slot = Slot();
        if (!slot) return;
        vb::Quietly([&] { slot->Release(); });
        slot.reset();
    }

private:
    static std::unique_ptr<Window>& Slot() {
        static std::unique_ptr<Window> window;
        return window;
    }
};

}  // namespace formtools
