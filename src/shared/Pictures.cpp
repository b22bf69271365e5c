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

void Put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}
void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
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

    std::string bmp;
    const std::uint32_t pixelBytes = kSize * kSize * 3;
    bmp += "BM";
    Put32(bmp, 54 + pixelBytes);
    Put32(bmp, 0);
    Put32(bmp, 54);
    Put32(bmp, 40);
    Put32(bmp, kSize);
    Put32(bmp, kSize);
    Put16(bmp, 1);
    Put16(bmp, 24);
    Put32(bmp, 0);
    Put32(bmp, pixelBytes);
    Put32(bmp, 2835);
    Put32(bmp, 2835);
    Put32(bmp, 0);
    Put32(bmp, 0);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const bool frame = x == 3 || x == 28 || y == 3 || y == 28;
            const bool inside = x > 3 && x < 28 && y > 3 && y < 28;
            const int cell = ((y - 4) / 4) * 6 + (x - 4) / 4;
            const bool mark = inside && cell < 36 && ((hash >> (cell % 64)) & 1U);
            const auto& c = frame ? std::array<unsigned char, 3>{64, 64, 64} : mark ? ink : grey;
            bmp += static_cast<char>(c[2]);  // blue, green, red
            bmp += static_cast<char>(c[1]);
            bmp += static_cast<char>(c[0]);
        }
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
