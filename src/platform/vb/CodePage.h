// The ANSI code page that a project's files are written in. VB6 writes source in the code page of the
// Windows it ran on: Windows-1252 in Western Europe and the Americas, 1250 for Central Europe, 1251 for
// Cyrillic, 1256 for Arabic, 932 in Japan, 936 (GBK) in China, 949 in Korea, 950 (Big5) in Taiwan.
//
// Bytes are kept as they are: no file is converted. The code page only says which bytes make one
// character (a lead byte and its trail byte are never split, folded or counted apart), which characters
// are letters of a name, how a letter changes case, and how text becomes UTF-8 for this machine (the
// terminal, report rows, file names) and back. A byte that starts no valid character of the code page is
// a character of its own, no letter, and never folded.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vb {

class CodePage {
public:
    enum class Kind { SingleByte, DoubleByte, Utf8 };

    // Windows-1252, the code page where nothing says otherwise.
    static const CodePage& Windows1252();
    // A code page by its number or one of its names, letter case ignored: "1252", "cp1252",
    // "windows-1252"; "932", "cp932", "shift_jis", "sjis"; "936", "gbk"; "949", "uhc"; "950", "big5";
    // "65001", "utf-8", "utf8"; nullptr for one this program does not know.
    static const CodePage* Find(std::string_view name);
    // Every code page known, by number (to name them in a message).
    static std::vector<const CodePage*> All();
    // The ANSI code page of this process, as Windows keeps one for each (GetACP): the code page of the
    // text a program shows and takes in where nothing more particular says it. Windows-1252 until the
    // host sets the one of the projects it opened.
    static const CodePage& Ansi();
    static void SetAnsi(const CodePage& codePage);

    unsigned Number() const { return number_; }  // 65001 for UTF-8
    std::string_view Name() const { return name_; }  // "cp1252", "cp950", "utf-8"
    Kind Type() const { return kind_; }
    // Characters of more than one byte: the double-byte code pages and UTF-8.
    bool IsMultiByte() const { return kind_ != Kind::SingleByte; }

    // The bytes of the character that starts at s[at] (at < s.size()): 1 for a single-byte character, 2
    // for a lead byte with its trail byte, up to 4 in UTF-8; 1 for a byte that starts no valid character.
    std::size_t CharSize(std::string_view s, std::size_t at) const {
        const auto u = static_cast<unsigned char>(s[at]);
        if (u < 0x80 || kind_ == Kind::SingleByte) return 1;
        return MultiByteSize(s, at);
    }
    // The byte can start a character of two or more bytes.
    bool IsLeadByte(char c) const { return byte_[static_cast<unsigned char>(c)] & kLead; }
    // The character at s[at] is a letter as the language takes it in a name: A-Z, a-z, the code page's
    // own letters, and every double-byte character (VB on a double-byte system takes them as letters).
    bool IsLetterAt(std::string_view s, std::size_t at) const;
    // A letter, a digit or "_" (a character that may stand in a name after its first).
    bool IsNameCharAt(std::string_view s, std::size_t at) const;

    // A name of the language as a file, a control or a project may carry it: a letter, then letters,
    // digits and "_", at most `maxLength` characters (a project's and a control's names take 40, a
    // file's 255). Only such a name makes a file's name, so a name read from a project cannot lead a
    // file elsewhere.
    bool IsName(std::string_view name, std::size_t maxLength = std::string_view::npos) const;

    // The columns the text takes as a code window shows it: in a code page of Windows a byte each, so a
    // character of two bytes takes two, as its glyph is twice as wide; in UTF-8 one a character, two for
    // an East Asian wide one (what a double-byte code page holds in two bytes). Tools that align text or
    // keep lines within a width count these.
    std::size_t Columns(std::string_view s) const;

    // The text with every letter that is a character of its own byte in upper (lower) case; a byte of a
    // multi-byte character, and a byte that starts no valid character, are kept.
    std::string UCase(std::string_view s) const;
    std::string LCase(std::string_view s) const;
    // Upper and lower case of a byte that is a whole character (for single-byte code pages; in the
    // others only ASCII letters change). The caller has walked the text by CharSize.
    char UpperByte(char c) const { return upper_[static_cast<unsigned char>(c)]; }
    char LowerByte(char c) const { return lower_[static_cast<unsigned char>(c)]; }

    // The text as UTF-8; a byte that starts no valid character becomes U+FFFD.
    std::string ToUtf8(std::string_view bytes) const;
    // UTF-8 text in this code page; nullopt when a character has no form here or the bytes are no UTF-8.
    std::optional<std::string> FromUtf8(std::string_view utf8) const;

    // What sets one code page apart; known only to the table of definitions, which alone makes code pages.
    struct Definition;
    explicit CodePage(const Definition& d);
    CodePage(const CodePage&) = delete;
    CodePage& operator=(const CodePage&) = delete;

private:
    // Made once for the process, by its place in the table of definitions.
    static const CodePage& Made(std::size_t index);
    std::size_t MultiByteSize(std::string_view s, std::size_t at) const;

    static constexpr unsigned char kLetter = 1, kDigitOrUnderscore = 2, kLead = 4, kTrail = 8, kInvalid = 16;

    unsigned number_;
    std::string_view name_;
    std::string_view iconvName_;
    Kind kind_;
    std::array<unsigned char, 256> byte_{};  // kLetter ... per byte
    std::array<char, 256> upper_{}, lower_{};
};

}  // namespace vb
