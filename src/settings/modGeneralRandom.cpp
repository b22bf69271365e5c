/*
 * Builds two random texts: a GUID in braces and a base address in hexadecimal. Both format their
 * numbers through HexDigits and run inside an error wrapper from vb, so the callers get a plain
 * string back.
 */
#include "settings/modGeneralRandom.h"

#include <cstdint>

#include "platform/os/System.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Error.h"

namespace modGeneral {

namespace {
std::string HexDigits(std::uint64_t value, int width) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    // The body runs once even for zero, which gives "0" instead of an empty text.
    do {
        out.insert(out.begin(), kDigits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    // The width is a minimum: 0x1A with width 4 becomes "001A", while longer values are never cut.
    if (static_cast<int>(out.size()) < width) out.insert(0, static_cast<std::size_t>(width) - out.size(), '0');
    return out;
}
}  // namespace

std::string GetRandomGuid() {
    return vb::Reported("modGeneral", "GetRandomGuid", [] {
        const os::Guid g = os::CoCreateGuid();
        std::string text = "{" + HexDigits(g.Data1, 8) + "-" + HexDigits(g.Data2, 4) + "-" + HexDigits(g.Data3, 4) + "-";
        for (int i = 0; i < 2; ++i) text += HexDigits(g.Data4[static_cast<std::size_t>(i)], 2);
        text += "-";
        for (int i = 2; i < 8; ++i) text += HexDigits(g.Data4[static_cast<std::size_t>(i)], 2);
        return text + "}";
    });
}

// k is drawn from 256..32767, so the address stays below 2 GB (at most &H7FFF0000).
std::string GetRandomDllBase() {
    std::string text;
    vb::Quietly([&] {
        vb::Randomize();
        const double r = vb::Rnd();
        // r = 0 gives k = 256, hence &H1000000; r just under 1 gives 32511 + 256 = 32767.
        std::int64_t k = static_cast<std::int64_t>(vb::Int(r * 32512)) + 256;
        if (k > 32767) k = 32767;
        text = "&H" + HexDigits(static_cast<std::uint64_t>(k) * 65536u, 1);
    });
    return text;
}

}  // namespace modGeneral
