// Fonts made from LOGFONT records, the screen's pixels per inch, and the key that activates a window.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/os/Gdi.h"
#include "platform/os/Window.h"

namespace {

using namespace os;

// Checks the answers of the font, screen and window calls through the handles they give out. Fonts
// are tracked by a live count, so each test must delete what it creates, and windows are destroyed
// at the end of the tests that make them.
TEST(Fonts, AreMadeFromTheirRecordAndDeletedOnce) {
    LOGFONT record;
    std::strcpy(record.lfFaceName.data(), "MS Sans Serif");
    record.lfHeight = -11;
    record.lfWeight = 700;
    const long before = LiveFontCount();
    const HFONT font = CreateFontIndirect(record);
    ASSERT_NE(font, 0);
    EXPECT_EQ(LiveFontCount(), before + 1);
    LOGFONT back;
    ASSERT_TRUE(GetFontRecord(font, back));
    EXPECT_STREQ(back.lfFaceName.data(), "MS Sans Serif");
    EXPECT_EQ(back.lfHeight, -11);
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_FALSE(DeleteObject(font));
    EXPECT_EQ(LiveFontCount(), before);

    LOGFONT unterminated;
    // With every character filled there is no terminating zero, so the record is refused with a
    // null handle.
    unterminated.lfFaceName.fill('x');
    EXPECT_EQ(CreateFontIndirect(unterminated), 0);
}

TEST(Fonts, TheScreenHas96PixelsPerInchAndMulDivRounds) {
    const HWND window = CreateWindowHandle("Probe");
    const HDC dc = GetDC(window);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
    // A null window has no device context here, so its resolution reads 0 and not 96.
    EXPECT_EQ(GetDeviceCaps(GetDC(0), LOGPIXELSY), 0);
    // An 8-point font at 96 pixels per inch is 11 pixels high (10.67 rounded).
    EXPECT_EQ(MulDiv(8, 96, 72), 11);
    // The exact result is -1.5, so halves round away from zero; a zero divisor gives -1.
    EXPECT_EQ(MulDiv(-3, 1, 2), -2);
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
    DestroyWindowHandle(window);
}

TEST(ActivationKeys, AnswerAsThePlatformDoes) {
    const HWND first = CreateWindowHandle("Probe");
    const HWND second = CreateWindowHandle("Probe");
    const HWND child = CreateWindowHandle("Child", {}, first);
    // The key sits in the low byte and the modifiers in the next one; the shift binds tighter than
    // the outer |.
    const long ctrlAltP = 'P' | (HOTKEYF_CONTROL | HOTKEYF_ALT) << 8;
    EXPECT_EQ(SendMessage(first, WM_SETHOTKEY, ctrlAltP), 1);
    EXPECT_EQ(SendMessage(first, WM_GETHOTKEY), ctrlAltP);
    // Another window gets it too, and is told that it was taken.
    EXPECT_EQ(SendMessage(second, WM_SETHOTKEY, ctrlAltP), 2);
    EXPECT_EQ(SendMessage(second, WM_GETHOTKEY), ctrlAltP);
    // A child window cannot be activated by a key, so it is answered 0.
    EXPECT_EQ(SendMessage(child, WM_SETHOTKEY, ctrlAltP), 0);
    EXPECT_EQ(SendMessage(first, WM_SETHOTKEY, 32 | HOTKEYF_CONTROL << 8), -1);
    EXPECT_EQ(SendMessage(first, WM_SETHOTKEY, 0), 1);
    for (HWND w : {child, first, second}) DestroyWindowHandle(w);
}

}  // namespace
