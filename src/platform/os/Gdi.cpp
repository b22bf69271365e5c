/*
 * Keeps font records in one session-wide table under numbered handles, and uses a window's own
 * handle as its device context. A font can be read back between CreateFontIndirect and
 * DeleteObject, while GetDeviceCaps tests the window again on each call, so a context stops
 * answering once its window is gone.
 */
#include "platform/os/Gdi.h"

#include <cstring>
#include <map>

#include "platform/os/Immortal.h"

namespace os {
namespace {

struct Fonts {
    std::map<HFONT, LOGFONT> live;
    HFONT next = 0x0A000000;
};

Fonts& Table() { return Immortal<Fonts>(); }

}  // namespace

HFONT CreateFontIndirect(const LOGFONT& font) {
    if (std::memchr(font.lfFaceName.data(), 0, font.lfFaceName.size()) == nullptr) return 0;
    auto& table = Table();
    const HFONT handle = table.next++;
    table.live[handle] = font;
    return handle;
}

bool DeleteObject(HFONT font) { return Table().live.erase(font) == 1; }

bool GetFontRecord(HFONT font, LOGFONT& out) {
    auto it = Table().live.find(font);
    if (it == Table().live.end()) return false;
    out = it->second;
    return true;
}

long LiveFontCount() { return static_cast<long>(Table().live.size()); }

HDC GetDC(HWND window) { return IsWindow(window) ? window : 0; }

long GetDeviceCaps(HDC dc, int index) {
    if (!IsWindow(dc)) return 0;
    return index == LOGPIXELSX || index == LOGPIXELSY ? 96 : 0;
}

// Works on magnitudes and puts the sign back last, so the added half always rounds outwards: 7 * 1
// / 2 gives (7 + 1) / 2 = 4, and -7 gives -4.
long MulDiv(long number, long numerator, long denominator) {
    if (denominator == 0) return -1;
    const long long product = static_cast<long long>(number) * numerator;
    const long long half = (denominator < 0 ? -denominator : denominator) / 2;
    const bool negative = (product < 0) != (denominator < 0);
    const long long magnitude = ((product < 0 ? -product : product) + half) / (denominator < 0 ? -denominator : denominator);
    return static_cast<long>(negative ? -magnitude : magnitude);
}

}  // namespace os
