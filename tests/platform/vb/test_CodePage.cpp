#include "platform/vb/CodePage.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/vb/Strings.h"

namespace {

const vb::CodePage& Page(std::string_view name) {
    const vb::CodePage* cp = vb::CodePage::Find(name);
    if (!cp) throw std::runtime_error("no code page " + std::string(name));
    return *cp;
}

TEST(CodePage, IsFoundByNumberOrNameWhateverTheCase) {
    EXPECT_EQ(&Page("950"), &Page("BIG5"));
    EXPECT_EQ(&Page("cp936"), &Page("GBK"));
    EXPECT_EQ(&Page("Shift_JIS"), &Page("932"));
    EXPECT_EQ(&Page("windows-1252"), &vb::CodePage::Windows1252());
    EXPECT_EQ(Page("utf8").Number(), 65001u);
    EXPECT_EQ(vb::CodePage::Find("cp437"), nullptr);
    EXPECT_EQ(vb::CodePage::Find(""), nullptr);
    EXPECT_FALSE(vb::CodePage::All().empty());
}

// A double-byte character whose second byte is an ASCII letter or a backslash stays one character: it
// is never folded, split or read as a name's end.
struct DoubleByteCase {
    const char* page;
    const char* utf8;  // the text as the user reads it
};

class DoubleByteText : public testing::TestWithParam<DoubleByteCase> {};

TEST_P(DoubleByteText, KeepsEveryCharacterWholeInCaseChangesAndConversions) {
    const vb::CodePage& cp = Page(GetParam().page);
    const auto bytes = cp.FromUtf8(GetParam().utf8);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(cp.ToUtf8(*bytes), GetParam().utf8);
    const std::string text = "x" + *bytes + "y";
    EXPECT_EQ(cp.UCase(text), "X" + *bytes + "Y");
    EXPECT_EQ(cp.LCase("X" + *bytes + "Y"), text);
    std::size_t characters = 0;
    for (std::size_t i = 1; i + 1 < text.size(); i += cp.CharSize(text, i)) {
        EXPECT_TRUE(cp.IsLetterAt(text, i)) << "at " << i;
        ++characters;
    }
    EXPECT_LT(characters, bytes->size());
}

INSTANTIATE_TEST_SUITE_P(Pages, DoubleByteText,
                         testing::Values(DoubleByteCase{"950", "公司別"}, DoubleByteCase{"950", "收費人員"},
                                         DoubleByteCase{"950", "功能"},  // 功 is A5 5C: a backslash second
                                         DoubleByteCase{"936", "工程"}, DoubleByteCase{"932", "表示"},
                                         DoubleByteCase{"932", "ソフト"}, DoubleByteCase{"949", "한글"},
                                         DoubleByteCase{"utf-8", "éüñ"}));

TEST(CodePage, SingleByteLettersAndTheirCaseFollowTheCodePage) {
    struct Row {
        const char* page;
        const char* lower;
        const char* upper;
    };
    for (const Row& r : {Row{"1252", "àñœÿ", "ÀÑŒŸ"}, Row{"1250", "łśźžő", "ŁŚŹŽŐ"}, Row{"1251", "жёя", "ЖЁЯ"},
                         Row{"1253", "αβω", "ΑΒΩ"}}) {
        const vb::CodePage& cp = Page(r.page);
        const std::string lower = *cp.FromUtf8(r.lower), upper = *cp.FromUtf8(r.upper);
        EXPECT_EQ(cp.UCase(lower), upper) << r.page;
        EXPECT_EQ(cp.LCase(upper), lower) << r.page;
        for (std::size_t i = 0; i < lower.size(); ++i) EXPECT_TRUE(cp.IsLetterAt(lower, i)) << r.page << " " << i;
    }
    // Arabic letters have no case, and are letters of a name.
    const vb::CodePage& arabic = Page("1256");
    const std::string name = *arabic.FromUtf8("نموذج");
    EXPECT_EQ(arabic.UCase(name), name);
    EXPECT_TRUE(arabic.IsLetterAt(name, 0));
}

TEST(CodePage, Windows1252ReadsAsTheRuntimeAlwaysHas) {
    const vb::CodePage& cp = vb::CodePage::Windows1252();
    for (unsigned i = 0; i < 256; ++i) {
        const std::string c(1, static_cast<char>(i));
        EXPECT_EQ(cp.IsLetterAt(c, 0), vb::IsCodePageLetter(c[0])) << i;
        EXPECT_EQ(cp.UCase(c), vb::UCase(c)) << i;
        EXPECT_EQ(cp.LCase(c), vb::LCase(c)) << i;
        EXPECT_EQ(cp.ToUtf8(c), vb::ToUtf8(c)) << i;
        EXPECT_EQ(cp.CharSize(c, 0), 1u);
    }
}

TEST(CodePage, ABytesThatStartsNoCharacterIsOneCharacterNoLetterAndKept) {
    const vb::CodePage& big5 = Page("950");
    const std::string lone = "a\xA4";  // a lead byte at the end
    EXPECT_EQ(big5.CharSize(lone, 1), 1u);
    EXPECT_FALSE(big5.IsLetterAt(lone, 1));
    EXPECT_EQ(big5.UCase(lone), "A\xA4");
    EXPECT_EQ(big5.ToUtf8(lone), "a\xEF\xBF\xBD");
    const vb::CodePage& utf8 = Page("utf-8");
    EXPECT_EQ(utf8.UCase("\xE2\x94x"), "\xE2\x94X");  // a cut sequence: its bytes kept, the letter folded
    EXPECT_EQ(utf8.UCase("─x"), "─X");
    EXPECT_EQ(utf8.FromUtf8("\xFF"), std::nullopt);
    EXPECT_EQ(big5.FromUtf8("é"), std::nullopt);  // no form in Big5
}

}  // namespace

namespace {

// A name of the language: a letter (every double-byte character is one), then letters, digits and "_",
// counted in characters.
TEST(CodePage, ANameIsALetterThenNameCharactersCountedAsCharacters) {
    const vb::CodePage& big5 = Page("950");
    const std::string year = *big5.FromUtf8("年");  // A6 7E: a tilde second
    EXPECT_TRUE(big5.IsName("lblA" + year + "o_Click"));
    EXPECT_TRUE(big5.IsName(year + "1"));
    EXPECT_TRUE(big5.IsName(year + year, 2));
    EXPECT_FALSE(big5.IsName(year + year + year, 2));
    EXPECT_FALSE(big5.IsName("1" + year));
    EXPECT_FALSE(big5.IsName("a b"));
    EXPECT_FALSE(big5.IsName("a\xA6"));  // a lead byte alone is no character of a name
    EXPECT_FALSE(vb::CodePage::Windows1252().IsName("lblA" + year + "o"));
    EXPECT_TRUE(vb::CodePage::Windows1252().IsName("lblA\xF1o"));
    EXPECT_FALSE(vb::CodePage::Windows1252().IsName("a\xD7" "b"));  // the multiplication sign
    EXPECT_TRUE(Page("1251").IsName("\xCF\xF0\xE8\xF7\xE0\xEB"));  // Причал
    EXPECT_TRUE(Page("utf-8").IsName("lblA\xE5\xB9\xB4o"));          // lblA年o
    EXPECT_FALSE(Page("utf-8").IsName("a\xE2\x94\x80"));             // a box-drawing line is no letter
}

// The columns a code window shows: a byte each in a code page of Windows (a character of two bytes takes
// two), a character each in UTF-8, two for a wide one.
TEST(CodePage, ColumnsAreTheCodeWindowsInEveryCodePage) {
    EXPECT_EQ(Page("950").Columns("a\xA6\x7E" "b"), 4u);             // a年b
    EXPECT_EQ(Page("1252").Columns("A\xF1o"), 3u);
    EXPECT_EQ(Page("utf-8").Columns("a\xE5\xB9\xB4" "b"), 4u);       // a年b
    EXPECT_EQ(Page("utf-8").Columns("A\xC3\xB1o"), 3u);               // Año
    EXPECT_EQ(Page("utf-8").Columns("\xEF\xBD\x81"), 2u);            // a full-width a
    EXPECT_EQ(Page("utf-8").Columns("\xFF"), 1u);                      // a byte of no character
    EXPECT_EQ(Page("utf-8").Columns(""), 0u);
}

}  // namespace
