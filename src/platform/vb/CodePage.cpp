/*
 * Turns a fixed table of code pages into objects that split text into characters, recognise
 * letters and names, change case and convert to and from UTF-8. Find matches an alias and asks
 * Made for the page. Made runs the constructor on first use, and the constructor fills one array
 * of flags and two of case maps, indexed by byte. Later calls read those arrays through CharSize,
 * so text must be walked from a character boundary. UTF-8 text is decoded by Utf8Char instead, and
 * iconv does the conversions for the pages other than 1252 and UTF-8. Finished pages do not
 * change, so threads can share them.
 */
#include "platform/vb/CodePage.h"

#include <iconv.h>
#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/vb/Strings.h"

namespace vb {

namespace {

// Both ends are included, so a range whose first is above its last, such as {1, 0}, is empty.
struct Range {
    unsigned char first, last;
};

}  // namespace

// What sets one code page apart. The lead and trail ranges of the double-byte code pages are Windows'
// own: a lead byte followed by a byte of the trail ranges is one character, whether or not the code page
// assigns it.
struct CodePage::Definition {
    using Ranges = std::array<Range, 3>;  // an unused place is {1, 0}, which holds no byte
    unsigned number;
    // All() looks a page up again by this name, so it must also stand among the aliases, or All()
    // would list a nullptr.
    std::string_view name;
    std::string_view iconvName;
    Kind kind;
    std::array<std::string_view, 6> aliases;  // an unused place is ""
    Ranges lead{{{1, 0}, {1, 0}, {1, 0}}};
    Ranges trail{{{1, 0}, {1, 0}, {1, 0}}};
    Ranges singleLetters{{{1, 0}, {1, 0}, {1, 0}}};  // letters of one byte beside ASCII's (half-width katakana)
};

namespace {

using Kind = CodePage::Kind;

// The C library's classes of Unicode characters, whatever the process's locale.
locale_t UnicodeLocale() {
    // Made once and kept for the process. It stays null when the system has neither spelling of
    // the locale, so callers test it before passing it on.
    static const locale_t locale = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        return l ? l : newlocale(LC_CTYPE_MASK, "C.utf8", static_cast<locale_t>(nullptr));
    }();
    return locale;
}

// Without the locale no character counts as a letter.
bool IsUnicodeLetter(char32_t c) {
    const locale_t l = UnicodeLocale();
    return l && iswalpha_l(static_cast<wint_t>(c), l);
}

// Takes a code already checked by Utf8Char and does not look for surrogates itself. U+00E9 takes
// the second branch: 0xC0 | 3 gives 0xC3, and 0x80 | 0x29 gives 0xA9.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The size of the well-formed UTF-8 character at s[at] (1 to 4), 0 when none starts there; `c` its code.
std::size_t Utf8Char(std::string_view s, std::size_t at, char32_t& c) {
    const auto u = static_cast<unsigned char>(s[at]);
    std::size_t n = 0;
    // The lowest code that needs this many bytes. It exposes overlong forms: E0 81 81 decodes to
    // 0x41, which is below 0x800 and so is refused.
    char32_t min = 0;
    if (u < 0x80) {
        c = u;
        return 1;
    }
    // 0x80 to 0xBF only continue a character, 0xC0 and 0xC1 could only start overlong forms, and
    // 0xF5 and up would pass U+10FFFF, so none of them is a start.
    if (u >= 0xC2 && u <= 0xDF) n = 2, c = u & 0x1F, min = 0x80;
    else if (u >= 0xE0 && u <= 0xEF) n = 3, c = u & 0x0F, min = 0x800;
    else if (u >= 0xF0 && u <= 0xF4) n = 4, c = u & 0x07, min = 0x10000;
    else return 0;
    // Must come before the loop, which reads n - 1 bytes past the first. A character cut off by
    // the end of the text gives 0.
    if (at + n > s.size()) return 0;
    for (std::size_t i = 1; i < n; ++i) {
        const auto t = static_cast<unsigned char>(s[at + i]);
        if ((t & 0xC0) != 0x80) return 0;
        c = (c << 6) | (t & 0x3F);
    }
    // By now `c` has been written even if the answer is 0, so a caller must look at the size
    // before using it.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return n;
}

// One conversion with iconv, whole or not at all: nullopt when a character does not convert.
std::optional<std::string> Convert(std::string_view from, std::string_view to, std::string_view bytes) {
    // iconv_open wants terminated strings, which a string_view does not promise, hence the copies.
    const iconv_t cd = iconv_open(std::string(to).c_str(), std::string(from).c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    // A UTF-8 character takes at most four bytes, so four for each input byte leaves room to
    // convert in a single call.
    std::string out(bytes.size() * 4 + 8, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* o = out.data();
    std::size_t outLeft = out.size();
    const std::size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    if (r == static_cast<std::size_t>(-1) || inLeft != 0) return std::nullopt;
    // iconv lowers outLeft as it writes, so the difference is the number of bytes produced.
    out.resize(out.size() - outLeft);
    return out;
}

// The Unicode character of one code-page character, nullopt when it has none.
std::optional<char32_t> UnicodeOf(std::string_view iconvName, std::string_view bytes) {
    const auto utf8 = Convert(iconvName, "UTF-8", bytes);
    if (!utf8 || utf8->empty()) return std::nullopt;
    char32_t c = 0;
    // The first character must fill the whole result. Bytes that convert to a sequence of several
    // Unicode characters therefore count as having none.
    if (Utf8Char(*utf8, 0, c) != utf8->size()) return std::nullopt;
    return c;
}

bool InRanges(unsigned char u, const CodePage::Definition::Ranges& ranges) {
    return std::any_of(ranges.begin(), ranges.end(), [u](Range r) { return u >= r.first && u <= r.last; });
}

}  // namespace

// ASCII is set up first, alike for every page; the switch then adds what the kind needs. The names
// are kept as views, so the definition's strings must live as long as the page.
CodePage::CodePage(const Definition& d) : number_(d.number), name_(d.name), iconvName_(d.iconvName), kind_(d.kind) {
    for (unsigned i = 0; i < 256; ++i) {
        const auto u = static_cast<unsigned char>(i);
        upper_[i] = lower_[i] = static_cast<char>(u);
        unsigned char kind = 0;
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')) kind = kLetter;
        if ((u >= '0' && u <= '9') || u == '_') kind = kDigitOrUnderscore;
        byte_[i] = kind;
    }
    for (unsigned c = 'a'; c <= 'z'; ++c) {
        upper_[c] = static_cast<char>(c - 32);
        lower_[c - 32] = static_cast<char>(c);
    }
    switch (kind_) {
        case Kind::SingleByte:
            if (number_ == 1252) {
                // Windows-1252 as the language runtime has always read it (vb::IsCodePageLetter, vb::kCases).
                for (unsigned i = 0x80; i < 256; ++i) {
                    const char c = static_cast<char>(i);
                    if (IsCodePageLetter(c)) byte_[i] = kLetter;
                    upper_[i] = UCaseChar(c);
                    lower_[i] = LCaseChar(c);
                }
                break;
            }
            {
                // Kept for the whole half above ASCII, because the case maps below need the way
                // back from Unicode to a byte.
                std::array<std::optional<char32_t>, 256> unicode{};
                for (unsigned i = 0x80; i < 256; ++i) {
                    const char c = static_cast<char>(i);
                    unicode[i] = UnicodeOf(iconvName_, std::string_view(&c, 1));
                    if (!unicode[i]) byte_[i] = kInvalid;
                    else if (IsUnicodeLetter(*unicode[i])) byte_[i] = kLetter;
                }
                const locale_t l = UnicodeLocale();
                // Searches from 0x80 up only, so a counterpart that lies in ASCII gives -1 just as
                // a missing one does.
                auto byteOf = [&unicode](char32_t u) -> int {
                    for (unsigned i = 0x80; i < 256; ++i)
                        if (unicode[i] == u) return static_cast<int>(i);
                    return -1;
                };
                // Runs after the first loop, as byteOf needs every entry filled. In 1251, byte
                // 0xE0 is U+0430, its capital U+0410 is byte 0xC0, so upper_[0xE0] becomes 0xC0.
                for (unsigned i = 0x80; i < 256 && l; ++i) {
                    // Also guards the dereferences below: kLetter is set only where unicode[i]
                    // holds a value.
                    if (!(byte_[i] & kLetter)) continue;
                    const auto up = static_cast<char32_t>(towupper_l(static_cast<wint_t>(*unicode[i]), l));
                    const auto lo = static_cast<char32_t>(towlower_l(static_cast<wint_t>(*unicode[i]), l));
                    // A case whose letter the code page lacks (µ's Greek capital) leaves the letter as it is.
                    if (const int b = byteOf(up); b >= 0) upper_[i] = static_cast<char>(b);
                    if (const int b = byteOf(lo); b >= 0) lower_[i] = static_cast<char>(b);
                }
            }
            break;
        case Kind::DoubleByte:
            // Flags are added with |= because the ranges overlap: in 932 the byte 0xB1 is a trail
            // byte after a lead byte and a katakana letter on its own.
            for (unsigned i = 0x80; i < 256; ++i) {
                const auto u = static_cast<unsigned char>(i);
                if (InRanges(u, d.lead)) byte_[i] |= kLead;
                if (InRanges(u, d.trail)) byte_[i] |= kTrail;
                if (InRanges(u, d.singleLetters)) byte_[i] |= kLetter;
            }
            // Trail bytes reach down into ASCII, so a letter such as 'A' gains kTrail here and
            // must keep its kLetter.
            for (unsigned i = 0x40; i < 0x80; ++i)
                if (InRanges(static_cast<unsigned char>(i), d.trail)) byte_[i] |= kTrail;
            break;
        case Kind::Utf8:
            // The same first bytes that Utf8Char accepts. No trail flags are needed, since
            // Utf8Char checks the continuation bytes itself.
            for (unsigned i = 0xC2; i <= 0xF4; ++i) byte_[i] |= kLead;
            break;
    }
}

// CharSize sends only bytes from 0x80 up of multi-byte pages here. The answer is at least 1, even
// for a bad byte, so a loop that steps by it always ends.
std::size_t CodePage::MultiByteSize(std::string_view s, std::size_t at) const {
    if (kind_ == Kind::Utf8) {
        char32_t c = 0;
        const std::size_t n = Utf8Char(s, at, c);
        return n ? n : 1;
    }
    const auto u = static_cast<unsigned char>(s[at]);
    // In 932 the bytes 0x83 0x5C make one character, although 0x5C alone is a backslash. A lead
    // byte at the end of the text, or before a byte that cannot trail, stands alone.
    if ((byte_[u] & kLead) && at + 1 < s.size() && (byte_[static_cast<unsigned char>(s[at + 1])] & kTrail)) return 2;
    return 1;
}

bool CodePage::IsLetterAt(std::string_view s, std::size_t at) const {
    const auto u = static_cast<unsigned char>(s[at]);
    if (u < 0x80 || kind_ == Kind::SingleByte) return byte_[u] & kLetter;
    // A pair counts as a letter whether or not the code page assigns it; a lone byte does so only
    // through singleLetters.
    if (kind_ == Kind::DoubleByte) return CharSize(s, at) == 2 || (byte_[u] & kLetter);
    char32_t c = 0;
    // The size test comes first: 0 means a malformed byte, whose `c` means nothing.
    return Utf8Char(s, at, c) > 1 && IsUnicodeLetter(c);
}

bool CodePage::IsNameCharAt(std::string_view s, std::size_t at) const {
    return (byte_[static_cast<unsigned char>(s[at])] & kDigitOrUnderscore) || IsLetterAt(s, at);
}

// The limit counts characters, not bytes: two double-byte characters are four bytes but count as
// 2. An empty name is refused.
bool CodePage::IsName(std::string_view name, std::size_t maxLength) const {
    if (name.empty() || !IsLetterAt(name, 0)) return false;
    std::size_t characters = 0;
    for (std::size_t at = 0; at < name.size(); at += CharSize(name, at), ++characters)
        if (!IsNameCharAt(name, at)) return false;
    return characters <= maxLength;
}

namespace {

// The characters a terminal and a code window show twice as wide: the East Asian wide and full-width
// ones (the Hangul, kana and CJK ideographs that a double-byte code page holds in two bytes).
bool IsWide(char32_t c) {
    // The gaps count too: the half-width forms from U+FF61 on stay one column wide.
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

}  // namespace

std::size_t CodePage::Columns(std::string_view s) const {
    if (kind_ != Kind::Utf8) return s.size();
    std::size_t columns = 0;
    for (std::size_t at = 0; at < s.size();) {
        char32_t c = 0;
        // ASCII skips the decoder; it and malformed bytes both give 0 and are taken as one byte,
        // one column.
        const std::size_t n = static_cast<unsigned char>(s[at]) < 0x80 ? 0 : Utf8Char(s, at, c);
        columns += n > 1 && IsWide(c) ? 2 : 1;
        at += n ? n : 1;
    }
    return columns;
}

namespace {

// Changes the copy in place; the length cannot change, as a byte is replaced by a byte.
template <class Table>
std::string MapWholeCharacters(const CodePage& cp, std::string_view s, const Table& table) {
    std::string out(s);
    for (std::size_t i = 0; i < out.size();) {
        const std::size_t n = cp.CharSize(out, i);
        // Longer characters are stepped over whole. In 932 the pair 0x83 0x61 ends in the code of
        // 'a', and folding that byte would make it another character.
        if (n == 1) out[i] = table(out[i]);
        i += n;
    }
    return out;
}

}  // namespace

std::string CodePage::UCase(std::string_view s) const {
    return MapWholeCharacters(*this, s, [this](char c) { return UpperByte(c); });
}

std::string CodePage::LCase(std::string_view s) const {
    return MapWholeCharacters(*this, s, [this](char c) { return LowerByte(c); });
}

std::string CodePage::ToUtf8(std::string_view bytes) const {
    if (number_ == 1252) return vb::ToUtf8(bytes);
    if (kind_ == Kind::Utf8) {
        std::string out;
        out.reserve(bytes.size());
        for (std::size_t i = 0; i < bytes.size();) {
            char32_t c = 0;
            const std::size_t n = Utf8Char(bytes, i, c);
            // Each bad byte gets its own U+FFFD: a text that ends in E2 82 yields two.
            if (n) out.append(bytes.substr(i, n)); else out += kReplacement;
            i += n ? n : 1;
        }
        return out;
    }
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t n = CharSize(bytes, i);
        const auto u = static_cast<unsigned char>(bytes[i]);
        // Spares ASCII the iconv converter that UnicodeOf opens for each character, and keeps
        // these bytes as they are whatever iconv's table says.
        if (n == 1 && u < 0x80) {
            out += bytes[i];
        } else if (const auto c = UnicodeOf(iconvName_, bytes.substr(i, n))) {
            AppendUtf8(out, *c);
        } else {
            // An unassigned pair is one character, so it gives one U+FFFD for its two bytes.
            out += kReplacement;
        }
        i += n;
    }
    return out;
}

std::optional<std::string> CodePage::FromUtf8(std::string_view utf8) const {
    if (number_ == 1252) return FromUtf8Exactly(utf8);
    // Comes before the UTF-8 case, which hands the text back unchanged and would otherwise pass
    // malformed bytes through.
    if (!IsUtf8(utf8)) return std::nullopt;
    if (kind_ == Kind::Utf8) return std::string(utf8);
    return Convert("UTF-8", iconvName_, utf8);
}

namespace {

// After the aliases come the lead, trail and single-letter ranges; a row that stops earlier keeps
// the empty defaults. A row's place is also its index into the slots and once flags of Pages.
const CodePage::Definition kDefinitions[] = {
    {874, "cp874", "CP874", Kind::SingleByte, {"874", "cp874", "windows-874", "tis-620"}},
    {932, "cp932", "CP932", Kind::DoubleByte, {"932", "cp932", "shift_jis", "shift-jis", "sjis", "ms932"},
     {{{0x81, 0x9F}, {0xE0, 0xFC}, {1, 0}}}, {{{0x40, 0x7E}, {0x80, 0xFC}, {1, 0}}}, {{{0xA1, 0xDF}, {1, 0}, {1, 0}}}},
    {936, "cp936", "CP936", Kind::DoubleByte, {"936", "cp936", "gbk", "gb2312", "windows-936"},
     {{{0x81, 0xFE}, {1, 0}, {1, 0}}}, {{{0x40, 0x7E}, {0x80, 0xFE}, {1, 0}}}},
    {949, "cp949", "CP949", Kind::DoubleByte, {"949", "cp949", "uhc", "ks_c_5601-1987", "euc-kr"},
     {{{0x81, 0xFE}, {1, 0}, {1, 0}}}, {{{0x41, 0x5A}, {0x61, 0x7A}, {0x81, 0xFE}}}},
    {950, "cp950", "CP950", Kind::DoubleByte, {"950", "cp950", "big5"}, {{{0x81, 0xFE}, {1, 0}, {1, 0}}},
     {{{0x40, 0x7E}, {0xA1, 0xFE}, {1, 0}}}},
    {1250, "cp1250", "CP1250", Kind::SingleByte, {"1250", "cp1250", "windows-1250"}},
    {1251, "cp1251", "CP1251", Kind::SingleByte, {"1251", "cp1251", "windows-1251"}},
    {1252, "cp1252", "CP1252", Kind::SingleByte, {"1252", "cp1252", "windows-1252", "latin1", "iso-8859-1"}},
    {1253, "cp1253", "CP1253", Kind::SingleByte, {"1253", "cp1253", "windows-1253"}},
    {1254, "cp1254", "CP1254", Kind::SingleByte, {"1254", "cp1254", "windows-1254"}},
    {1255, "cp1255", "CP1255", Kind::SingleByte, {"1255", "cp1255", "windows-1255"}},
    {1256, "cp1256", "CP1256", Kind::SingleByte, {"1256", "cp1256", "windows-1256"}},
    {1257, "cp1257", "CP1257", Kind::SingleByte, {"1257", "cp1257", "windows-1257"}},
    {1258, "cp1258", "CP1258", Kind::SingleByte, {"1258", "cp1258", "windows-1258"}},
    {65001, "utf-8", "UTF-8", Kind::Utf8, {"65001", "utf-8", "utf8", "cp65001"}},
};
constexpr std::size_t kCount = sizeof kDefinitions / sizeof kDefinitions[0];

// Each code page's tables are made the first time it is asked for, once for the process; the pages are
// handed out by reference and never destroyed (a static object's destructor may still ask for one).
struct Pages {
    // The empty constructor leaves the page unbuilt until Made fills it, and the empty destructor
    // never destroys it.
    union Slot {
        CodePage page;
        Slot() {}
        ~Slot() {}
    } slots[kCount];
    std::once_flag once[kCount];
};

Pages& ThePages() {
    // A union does not destroy its members by itself, so the pages outlive the end of static
    // storage's clean-up.
    union Storage {
        Pages pages;
        Storage() { std::construct_at(&pages); }
        ~Storage() {}
    };
    static Storage storage;
    return storage.pages;
}

}  // namespace

const CodePage& CodePage::Made(std::size_t index) {
    Pages& pages = ThePages();
    // A thread that arrives while another is building the page waits for it. If the constructor
    // throws, the flag stays unset and the next call tries again.
    std::call_once(pages.once[index], [&] { std::construct_at(&pages.slots[index].page, kDefinitions[index]); });
    return pages.slots[index].page;
}

// Builds only the page that matches; an unknown name builds nothing.
const CodePage* CodePage::Find(std::string_view name) {
    for (std::size_t i = 0; i < kCount; ++i)
        for (const std::string_view alias : kDefinitions[i].aliases)
            if (!alias.empty() && SameText(alias, name)) return &Made(i);
    return nullptr;
}

const CodePage& CodePage::Windows1252() {
    // The dereference relies on "1252" staying an alias in the table. Keeping the reference spares
    // later calls the search.
    static const CodePage& cp1252 = *Find("1252");
    return cp1252;
}

namespace {
// Null until SetAnsi is called, which Ansi() reads as Windows-1252.
std::atomic<const CodePage*> ansi{nullptr};
}

const CodePage& CodePage::Ansi() {
    // Pairs with the release in SetAnsi, so a thread that sees the pointer also sees the finished
    // tables behind it.
    const CodePage* set = ansi.load(std::memory_order_acquire);
    return set ? *set : Windows1252();
}

// Only the address is kept, so the page must live as long as anyone may call Ansi(); those from
// Find last for the process.
void CodePage::SetAnsi(const CodePage& codePage) { ansi.store(&codePage, std::memory_order_release); }

std::vector<const CodePage*> CodePage::All() {
    std::vector<const CodePage*> all;
    // Find builds each page it returns, so the first call makes the tables of every code page.
    for (const Definition& d : kDefinitions) all.push_back(Find(d.name));
    return all;
}

}  // namespace vb
