// The keyboard's key state as GetKeyState reports it.
#include <array>

#include "platform/os/Keys.h"

namespace os {

namespace {

std::array<bool, 256>& Held() {
    static std::array<bool, 256> held{};
    return held;
}

}  // namespace

short GetKeyState(int virtualKey) {
    if (virtualKey < 0 || virtualKey > 255) return 0;
    return Held()[static_cast<std::size_t>(virtualKey)] ? static_cast<short>(-128) : static_cast<short>(0);
}

void SetKeyHeld(int virtualKey, bool held) {
    if (virtualKey < 0 || virtualKey > 255) return;
    Held()[static_cast<std::size_t>(virtualKey)] = held;
}

}  // namespace os
