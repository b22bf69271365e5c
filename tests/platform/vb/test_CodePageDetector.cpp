#include "platform/vb/CodePageDetector.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A few lines of a project written on a Windows of each code page, as the user reads them: captions,
// the project's name, a string or two, among English code that says nothing.
struct DetectionCase {
    const char* page;
    const char* utf8;
};

class CodePageDetection : public testing::TestWithParam<DetectionCase> {};

TEST_P(CodePageDetection, NamesTheCodePageTheFilesWereWrittenIn) {
    const vb::CodePage& cp = *vb::CodePage::Find(GetParam().page);
    const auto bytes = cp.FromUtf8(GetParam().utf8);
    ASSERT_TRUE(bytes);
    vb::CodePageDetector detector;
    // the same words again and again in one file, the rest in another, with English all around
    for (int k = 0; k < 50; ++k) detector.Feed("' works out the tally for one quay\r\nPublic Sub Quay" + std::to_string(k) + "()\r\n");
    detector.Feed(*bytes);
    detector.Feed(*bytes);
    ASSERT_NE(detector.Result(), nullptr);
    EXPECT_EQ(detector.Result()->Name(), cp.Name());
}

INSTANTIATE_TEST_SUITE_P(
    Pages, CodePageDetection,
    testing::Values(DetectionCase{"1252", "Name=\"Año\"\r\n   Caption = \"Código del cliente\"\r\n' the café's tally\r\n"},
                    DetectionCase{"1250", "Name=\"Přístav\"\r\n   Caption = \"Příliš žluťoučký kůň\"\r\n"},
                    DetectionCase{"1251", "Name=\"Причал\"\r\n   Caption = \"Главное окно\"\r\n"},
                    DetectionCase{"1256", "Name=\"ميناء\"\r\n   Caption = \"اسم العميل\"\r\n"},
                    DetectionCase{"932", "Name=\"プロジェクト1\"\r\n   Caption = \"表示する\"\r\n"},
                    DetectionCase{"936", "Name=\"工程1\"\r\n   Caption = \"公司别\"\r\n"},
                    DetectionCase{"950", "Name=\"專案1\"\r\n   Caption = \"公司別的說明\"\r\n"},
                    DetectionCase{"utf-8", "Name=\"專案1\"\r\n   Caption = \"Código\"\r\n"}));

TEST(CodePageDetection, NamesNoneForAsciiAndTheDefaultWhereEveryCodePageReadsTheSame) {
    vb::CodePageDetector ascii;
    ascii.Feed("Attribute VB_Name = \"Module1\"\r\nOption Explicit\r\n");
    EXPECT_EQ(ascii.Result(), nullptr);
    // é is the same byte in Windows-1250 and 1252: nothing says the project is not Western
    vb::CodePageDetector western;
    western.Feed("' the caf\xe9's tally\r\n");
    ASSERT_NE(western.Result(), nullptr);
    EXPECT_EQ(western.Result(), &vb::CodePage::Windows1252());
}

// A byte above ASCII is found wherever it stands among ASCII blanks: at the start, the end, and each
// place in between of texts shorter and longer than the runs the scan skips at once.
TEST(CodePageDetection, FindsAByteAboveAsciiAtEveryPlace) {
    for (std::size_t size = 1; size <= 40; ++size)
        for (std::size_t at = 0; at <= size; ++at) {
            std::string text(size, ' ');
            if (at < size) text[at] = '\xe9';
            vb::CodePageDetector detector;
            detector.Feed(text);
            EXPECT_EQ(detector.Result() != nullptr, at < size) << size << " bytes, above ASCII at " << at;
        }
}

}  // namespace
