// Fonts as the platform's graphics layer has them: a LOGFONT record, font handles made from it and
// deleted again, a window's device context and its pixels per inch.
//
// The screen is taken to have 96 pixels per inch both ways (15 twips per pixel, as forms::Screen()
// says). Handles are numbered from 0x0A000000 and never reused, so a deleted handle stays invalid.
#pragma once

#include <array>
#include <cstdint>

#include "platform/os/Window.h"

namespace os {

using HFONT = long;
using HDC = long;

// The GDI layout of a logical font.
struct LOGFONT {
    long lfHeight = 0;
    long lfWidth = 0;
    long lfEscapement = 0;
    long lfOrientation = 0;
    long lfWeight = 0;
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 0;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    std::array<char, 32> lfFaceName{};
};

inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;

// A font handle for the record (0 when the face name is not terminated within its 32 bytes).
HFONT CreateFontIndirect(const LOGFONT& font);
// Deletes a font; false for a handle that is not a live font.
bool DeleteObject(HFONT font);
// The record a live font was made from (GetObject); false for any other handle.
bool GetFontRecord(HFONT font, LOGFONT& out);
// How many fonts are alive (tests see that a control gives back what it made).
long LiveFontCount();

// The device context of a window (0 for no window) and what it reports: LOGPIXELSX/Y give 96, any
// other index 0.
HDC GetDC(HWND window);
long GetDeviceCaps(HDC dc, int index);
// number * numerator / denominator, rounded half away from zero; -1 when the denominator is 0.
long MulDiv(long number, long numerator, long denominator);

}  // namespace os
