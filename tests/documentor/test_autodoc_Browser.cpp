// The Description page and an overview page as a browser draws them: headless Chromium takes a
// screenshot, which must show more than one colour. Without chromium on PATH the test is skipped.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <optional>
#include <set>

#include "AutoDocFixture.h"

namespace {

using doctest::AutoDocRun;
namespace fs = std::filesystem;

// Draws generated pages in a real browser and judges the picture by its number of colours. The
// test writes the pages, has the browser found here save a screenshot of each, and passes the file
// to Colours, a small PNG reader that unpacks the chunks with zlib and undoes the row filters. The
// first command found on PATH wins; with none the test is skipped. A reading failure counts as 0
// colours and an evenly filled picture as 1, so both fail the same check.
std::optional<std::string> Chromium() {
    for (const char* name : {"chromium", "chromium-browser", "google-chrome"}) {
        const std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
        if (std::system(command.c_str()) == 0) return name;
    }
    return std::nullopt;
}

std::uint32_t Be32(const std::string& s, std::size_t at) {
    // PNG stores numbers with the high byte first: 00 00 03 20 gives 800. Each char passes through
    // uint8_t because a signed char of 0x80 or more would otherwise spread its sign over the upper
    // bits. The caller ensures that four bytes are there.
    return (std::uint32_t(std::uint8_t(s[at])) << 24) | (std::uint32_t(std::uint8_t(s[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(s[at + 2])) << 8) | std::uint32_t(std::uint8_t(s[at + 3]));
}

// The number of distinct pixel colours of an 8-bit RGB or RGBA PNG (0 when it cannot be read).
std::size_t Colours(const std::string& png) {
    // 33 bytes are the 8-byte signature and the 25-byte IHDR chunk. The name starts at index 1,
    // after the signature's first byte.
    if (png.size() < 33 || png.compare(1, 3, "PNG") != 0) return 0;
    std::uint32_t width = 0, height = 0;
    int channels = 0;
    std::string data;
    for (std::size_t at = 8; at + 8 <= png.size();) {
        const std::uint32_t length = Be32(png, at);
        const std::string type = png.substr(at + 4, 4);
        // Each chunk adds 12 bytes to its data: length, type and checksum, 4 each. A chunk
        // reaching past the end means a cut-off file.
        if (at + 12 + length > png.size()) return 0;
        if (type == "IHDR") {
            width = Be32(png, at + 8);
            height = Be32(png, at + 12);
            const int depth = std::uint8_t(png[at + 16]), colour = std::uint8_t(png[at + 17]);
            if (depth != 8 || (colour != 2 && colour != 6)) return 0;
            channels = colour == 2 ? 3 : 4;
        } else if (type == "IDAT") {
            // The compressed stream may be split anywhere between IDAT chunks, so they are joined
            // before unpacking.
            data += png.substr(at + 8, length);
        }
        at += 12 + length;
    }
    const std::size_t stride = std::size_t(width) * channels;
    // Every row has one filter byte in front. At 800 by 600 in RGBA the stride is 3200 and the
    // buffer 3201 * 600 = 1920600 bytes.
    std::string raw((stride + 1) * height, '\0');
    uLongf size = static_cast<uLongf>(raw.size());
    if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                   static_cast<uLong>(data.size())) != Z_OK)
        return 0;
    // The row above the first one counts as zeros.
    std::vector<std::uint8_t> previous(stride, 0), line(stride);
    std::set<std::uint32_t> colours;
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t filter = std::uint8_t(raw[y * (stride + 1)]);
        for (std::size_t x = 0; x < stride; ++x) {
            // The left neighbour, the byte above and the one above left. Left means one whole
            // pixel back, so red is predicted from red; at the row's start it is 0.
            const int a = x >= std::size_t(channels) ? line[x - channels] : 0, b = previous[x],
                      c = x >= std::size_t(channels) ? previous[x - channels] : 0;
            int predictor = 0;
            switch (filter) {
                case 1: predictor = a; break;
                case 2: predictor = b; break;
                case 3: predictor = (a + b) / 2; break;
                case 4: {
                    // Paeth takes the neighbour closest to a + b - c, with ties going to a, then
                    // b. For a = 10, b = 20, c = 15 the estimate is 15 and c is taken.
                    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                    predictor = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                    break;
                }
                default: break;
            }
            // The sum wraps at 256, as the filters require: 250 + 10 gives 4.
            line[x] = std::uint8_t(std::uint8_t(raw[y * (stride + 1) + 1 + x]) + predictor);
        }
        // Alpha is left out, so pixels that differ only there count as one colour.
        for (std::size_t x = 0; x + 2 < stride; x += channels)
            colours.insert((std::uint32_t(line[x]) << 16) | (std::uint32_t(line[x + 1]) << 8) | line[x + 2]);
        previous = line;
    }
    return colours.size();
}

TEST_F(AutoDocRun, TheDescriptionAndOverviewPagesDrawInABrowser) {
    const auto browser = Chromium();
    if (!browser) GTEST_SKIP() << "chromium is not installed (Debian package chromium); the pages are not drawn";
    Option(documentor::option::DefaultProcedures, "1");
    WriteAllPages();
    // The pages are written without their style sheet, so it is put beside them before drawing.
    fs::copy_file(root / "addin" / "Templates" / "Styles.css", WorkFolder() / "Styles.css");
    for (const char* page : {"Description.html", "modEscapes Overview.html"}) {
        // The second page's name contains a blank, which is why the command below quotes both
        // paths.
        const fs::path shot = root / (std::string(page) + ".png");
        const std::string command = *browser + " --headless --no-sandbox --disable-gpu --hide-scrollbars"
                                               " --window-size=800,600 --screenshot='" + shot.string() + "' 'file://" +
                                    (WorkFolder() / page).string() + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        EXPECT_GT(Colours(doctest::ReadFile(shot)), 1u) << page;
    }
}

}  // namespace
