#include "shared/Pictures.h"

#include <array>
#include <cstdint>
#include <string>

#include "platform/forms/CommonControls.h"

namespace modGeneral {

namespace {

// The control-class pictures, in the list's order.
constexpr std::array<std::string_view, 34> kClassPictureKeys = {
    "CheckBox",  "SSActiveTabPanel", "Unknown",     "Controls",     "ComboBox",    "CommandButton",
    "Frame",     "Grid",             "Image",       "ImageCombo",   "Label",       "GridEX",
    "SSActiveTabs", "SSActiveToolbars", "ListBox",  "ListView",     "OptionButton", "PictureBox",
    "TextBox",   "Drive",            "DTPicker",    "File",         "Folder",      "HScrollBar",
    "MonthView", "MSFlexGrid",       "MaskEdBox",   "RichTextBox",  "WebBrowser",  "Slider",
    "Tab",       "UpDown",           "VScrollBar",  "vsFlexArray"};

// Our own 16 x 16 icon of a class: a frame with the class's initials, as icon bytes of the stand-in.
os::Picture ClassPicture(std::string_view key) {
    std::string initials;
    for (char c : key) {
        if (c >= 'A' && c <= 'Z') initials += c;
    }
    if (initials.empty()) initials = std::string(key.substr(0, 1));
    return os::Picture{3, 16, 16, "icon16:" + std::string(key) + ":" + initials};
}

// Little-endian fields of the bitmap header, written in place.
void Put16(char* at, std::uint16_t v) {
    at[0] = static_cast<char>(v & 0xFF);
    at[1] = static_cast<char>(v >> 8);
}
void Put32(char* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

os::Picture DrawPicture(std::string_view name) {
    constexpr int kSize = 32;
    const bool look2000 = name.find("2000") != std::string_view::npos;
    const std::array<unsigned char, 3> grey = look2000 ? std::array<unsigned char, 3>{211, 214, 206}
                                                       : std::array<unsigned char, 3>{192, 192, 192};
    std::uint64_t hash = 1469598103934665603ULL;
    for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    const std::array<unsigned char, 3> ink{static_cast<unsigned char>(hash >> 8), static_cast<unsigned char>(hash >> 16),
                                           static_cast<unsigned char>(hash >> 24)};

    // The whole file at once: a 54-byte header, then the rows bottom-up, 3 bytes a pixel (blue, green, red).
    const std::uint32_t pixelBytes = kSize * kSize * 3;
    std::string bmp(54 + pixelBytes, '\0');
    char* const head = bmp.data();
    head[0] = 'B';
    head[1] = 'M';
    Put32(head + 2, 54 + pixelBytes);
    Put32(head + 10, 54);
    Put32(head + 14, 40);
    Put32(head + 18, kSize);
    Put32(head + 22, kSize);
    Put16(head + 26, 1);
    Put16(head + 28, 24);
    Put32(head + 34, pixelBytes);
    Put32(head + 38, 2835);
    Put32(head + 42, 2835);
    const auto paint = [&](int x, int y, const std::array<unsigned char, 3>& colour) {
        char* pixel = head + 54 + (y * kSize + x) * 3;
        pixel[0] = static_cast<char>(colour[2]);
        pixel[1] = static_cast<char>(colour[1]);
        pixel[2] = static_cast<char>(colour[0]);
    };
    // Grey, a dark frame of lines across the whole picture at 3 and 28, and inside it a 6 x 6 grid of
    // 4 x 4 cells, each inked when its bit of the name's hash is set.
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) paint(x, y, grey);
    constexpr std::array<unsigned char, 3> dark{64, 64, 64};
    for (int i = 0; i < kSize; ++i) {
        paint(3, i, dark);
        paint(28, i, dark);
        paint(i, 3, dark);
        paint(i, 28, dark);
    }
    for (int cell = 0; cell < 36; ++cell) {
        if (((hash >> cell) & 1U) == 0) continue;
        const int left = 4 + (cell % 6) * 4, top = 4 + (cell / 6) * 4;
        for (int y = top; y < top + 4; ++y)
            for (int x = left; x < left + 4; ++x) paint(x, y, ink);
    }
    return os::Picture{1, kSize, kSize, std::move(bmp)};
}

void LoadControlClassPictures(forms::ImageList& list) {
    for (std::string_view key : kClassPictureKeys) list.Images().Add(-1, std::string(key), ClassPicture(key));
}

std::string ControlClassPictureKey(forms::ImageList& list, std::string_view className) {
    // Keys are looked up as the image list compares them; an empty name is no key.
    return !className.empty() && list.Images().Exists(className) ? std::string(className) : std::string("Unknown");
}

}  // namespace modGeneral
