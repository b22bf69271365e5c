#include "platform/vb/CodePageDetector.h"

#include <uchardet/uchardet.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/vb/Strings.h"

namespace vb {

namespace {

// Enough words for the detector to be sure, and a bound on what a huge project costs.
constexpr std::size_t kMostWords = 4096;
constexpr std::size_t kMostBytes = std::size_t{256} << 10;

bool EndsWord(unsigned char u) { return u < 0x40 && !(u >= '0' && u <= '9'); }

// The place of the first byte above ASCII at or after `at` (the size when none): eight bytes at a time,
// as a project's files are nearly all ASCII.
std::size_t NextWide(std::string_view bytes, std::size_t at) {
    if constexpr (std::endian::native == std::endian::little) {
        for (; at + 8 <= bytes.size(); at += 8) {
            std::uint64_t eight = 0;
            std::memcpy(&eight, bytes.data() + at, 8);
            if (const std::uint64_t high = eight & 0x8080808080808080u) return at + (std::countr_zero(high) >> 3);
        }
    }
    while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) < 0x80) ++at;
    return at;
}

// The detector's names for the encodings of a script, and the Windows code page VB6 would have written
// that script in: a file the detector takes for ISO-8859-5 or KOI8-R was written on a Cyrillic Windows.
constexpr std::array<std::pair<std::string_view, std::string_view>, 23> kWindowsPageOf{{
    {"ISO-8859-1", "1252"},       {"ISO-8859-15", "1252"},  {"ISO-8859-2", "1250"},  {"MAC-CENTRALEUROPE", "1250"},
    {"IBM852", "1250"},           {"ISO-8859-5", "1251"},   {"KOI8-R", "1251"},      {"IBM855", "1251"},
    {"IBM866", "1251"},           {"MAC-CYRILLIC", "1251"}, {"ISO-8859-6", "1256"},  {"ISO-8859-7", "1253"},
    {"ISO-8859-8", "1255"},       {"ISO-8859-9", "1254"},   {"ISO-8859-4", "1257"},  {"ISO-8859-13", "1257"},
    {"GB18030", "936"},           {"EUC-JP", "932"},        {"ISO-2022-JP", "932"},  {"EUC-TW", "950"},
    {"ISO-2022-KR", "949"},       {"TIS-620", "874"},       {"VISCII", "1258"},
}};

const CodePage* Known(std::string_view detected) {
    for (const auto& [name, page] : kWindowsPageOf)
        if (SameText(name, detected)) return CodePage::Find(page);
    return CodePage::Find(detected);  // WINDOWS-1251, SHIFT_JIS, BIG5, EUC-KR, UTF-8 ... by their own names
}

}  // namespace

void CodePageDetector::Feed(std::string_view bytes) {
    // Most bytes are ASCII: the scan goes from one byte above it to the next, and takes the word
    // around it.
    for (std::size_t at = NextWide(bytes, 0); at < bytes.size(); at = NextWide(bytes, at)) {
        if (seen_.size() >= kMostWords || words_.size() >= kMostBytes) return;
        std::size_t start = at;
        while (start > 0 && !EndsWord(static_cast<unsigned char>(bytes[start - 1]))) --start;
        std::size_t end = at;
        while (end < bytes.size() && !EndsWord(static_cast<unsigned char>(bytes[end]))) ++end;
        std::string word(bytes.substr(start, end - start));
        if (seen_.insert(word).second) words_ += word + "\n";
        at = end;
    }
}

const CodePage* CodePageDetector::Result() const {
    if (words_.empty()) return nullptr;
    const std::unique_ptr<std::remove_pointer_t<uchardet_t>, void (*)(uchardet_t)> detector(uchardet_new(),
                                                                                          uchardet_delete);
    if (!detector || uchardet_handle_data(detector.get(), words_.data(), words_.size()) != 0) return nullptr;
    uchardet_data_end(detector.get());
    const char* name = uchardet_get_charset(detector.get());
    const CodePage* found = name && *name ? Known(name) : nullptr;
    // Words that read the same in Windows-1252 ("café" is é in 1250 too) say nothing against the default.
    const CodePage& byDefault = CodePage::Windows1252();
    if (found && found != &byDefault && byDefault.ToUtf8(words_) == found->ToUtf8(words_)) return &byDefault;
    return found;
}

}  // namespace vb
