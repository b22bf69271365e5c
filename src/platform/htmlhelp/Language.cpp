/*
 * Translates between a code page and a help project's Language line or a page's charset. From code
 * page to text, Of finds the row of kLanguages; from text to code page, the number is read and
 * CodePageOfLcid sorts it, which covers more languages than the table. Each non-zero lcid in the
 * table leads back through CodePageOfLcid to its own row's code page, so keep the two in step.
 */
#include "platform/htmlhelp/Language.h"

#include <cstdlib>

namespace htmlhelp {

namespace {

struct Language {
    unsigned codePage;
    unsigned lcid;        // the language HTML Help Workshop names for the code page
    const char* name;
    const char* charset;
};

constexpr Language kLanguages[] = {
    {874, 0x41E, "Thai", "windows-874"},
    {932, 0x411, "Japanese", "shift_jis"},
    {936, 0x804, "Chinese (PRC)", "gbk"},
    {949, 0x412, "Korean", "euc-kr"},
    {950, 0x404, "Chinese (Taiwan)", "big5"},
    {1250, 0x405, "Czech", "windows-1250"},
    {1251, 0x419, "Russian", "windows-1251"},
    {1252, 0x409, "English (United States)", "windows-1252"},
    {1253, 0x408, "Greek", "windows-1253"},
    {1254, 0x41F, "Turkish", "windows-1254"},
    {1255, 0x40D, "Hebrew", "windows-1255"},
    {1256, 0x401, "Arabic (Saudi Arabia)", "windows-1256"},
    {1257, 0x425, "Estonian", "windows-1257"},
    {1258, 0x42A, "Vietnamese", "windows-1258"},
    {65001, 0, "", "utf-8"},
};

// The ANSI code page of a Windows of the language: by its primary language (the low ten bits), and for
// Chinese by the country as well.
unsigned CodePageOfLcid(unsigned lcid) {
    // The mask drops the country: 0x809 & 0x3FF is 0x09, which has no case and so gives 1252.
    switch (lcid & 0x3FF) {
    case 0x04: return lcid == 0x804 || lcid == 0x1004 ? 936 : 950;
    case 0x11: return 932;
    case 0x12: return 949;
    case 0x1E: return 874;
    case 0x05: case 0x0E: case 0x15: case 0x18: case 0x1B: case 0x1C: case 0x24: return 1250;
    case 0x1A: return lcid == 0xC1A || lcid == 0x1C1A ? 1251 : 1250;  // Serbian in Cyrillic, else Croatian
    case 0x02: case 0x19: case 0x22: case 0x23: case 0x2F: case 0x3F: case 0x40: case 0x44: case 0x50: return 1251;
    case 0x08: return 1253;
    case 0x1F: return 1254;
    case 0x0D: return 1255;
    case 0x01: case 0x20: case 0x29: return 1256;
    case 0x25: case 0x26: case 0x27: return 1257;
    case 0x2A: return 1258;
    default: return 1252;
    }
}

const Language* Of(const vb::CodePage& cp) {
    for (const auto& language : kLanguages)
        if (language.codePage == cp.Number()) return &language;
    return nullptr;
}

}  // namespace

std::string LanguageOf(const vb::CodePage& cp) {
    const Language* language = Of(cp);
    // A code page outside the table gets the same empty answer as UTF-8.
    if (!language || language->lcid == 0) return {};
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    // Takes the lowest digit first and puts each new one in front: 0x41E gives E, 1E, then 41E.
    for (unsigned n = language->lcid; n; n >>= 4) hex.insert(hex.begin(), digits[n & 0xF]);
    return "0x" + hex + " " + language->name;
}

const vb::CodePage& CodePageOfLanguage(std::string_view value) {
    const std::string text(value);
    char* end = nullptr;
    // Base 0 accepts the 0x prefix, and reading stops at the space before the name, so the name
    // has no effect. If no number was read, end stays at the start.
    const unsigned long lcid = std::strtoul(text.c_str(), &end, 0);
    if (end == text.c_str()) return vb::CodePage::Windows1252();
    const vb::CodePage* cp = vb::CodePage::Find(std::to_string(CodePageOfLcid(static_cast<unsigned>(lcid))));
    return cp ? *cp : vb::CodePage::Windows1252();
}

std::string_view CharsetOf(const vb::CodePage& cp) {
    const Language* language = Of(cp);
    return language ? language->charset : "windows-1252";
}

}  // namespace htmlhelp
