/*
 * Exercises HtmlHelpA with a small file in a temporary folder and watches it from two sides: the
 * module's own list of requests, and a viewer callback that copies what it is given into opened_.
 * Both the list and the viewer outlive a single test, so the fixture empties the list and installs
 * its viewer before each test and removes the viewer afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/htmlhelp/HtmlHelp.h"
#include "support/TempFolder.h"

namespace {

class HelpFile : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = tempfolder::Make("qp_htmlhelp_test");
        file_ = (folder_ / "QorvexPlim.chm").string();
        std::ofstream(file_) << "ITSF";
        htmlhelp::ClearHelpRequests();
        // The callback captures this fixture, so it must be taken out again, as TearDown does,
        // before the fixture and its opened_ are destroyed.
        htmlhelp::SetViewer([this](const htmlhelp::HelpRequest& r) {
            opened_.push_back(r);
            return true;
        });
    }
    void TearDown() override {
        htmlhelp::SetViewer(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    std::filesystem::path folder_;
    std::string file_;
    std::vector<htmlhelp::HelpRequest> opened_;
};

TEST_F(HelpFile, ATopicOfAnExistingFileIsRecordedAndOpened) {
    const os::HWND window = htmlhelp::HtmlHelpA(42, file_, htmlhelp::HH_DISPLAY_TOPIC, "Contents\\Help_Index.html");
    EXPECT_NE(window, 0);
    ASSERT_EQ(htmlhelp::HelpRequests().size(), 1u);
    const auto& r = htmlhelp::HelpRequests()[0];
    EXPECT_EQ(r.Owner, 42);
    EXPECT_EQ(r.File, file_);
    EXPECT_EQ(r.Command, htmlhelp::HH_DISPLAY_TOPIC);
    EXPECT_EQ(r.Data, "Contents\\Help_Index.html");
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0].Data, "Contents\\Help_Index.html");
}

TEST_F(HelpFile, AMissingFileOpensNothing) {
    EXPECT_EQ(htmlhelp::HtmlHelpA(1, (folder_ / "Other.chm").string(), htmlhelp::HH_DISPLAY_TOPIC, "Contents\\x"), 0);
    EXPECT_TRUE(htmlhelp::HelpRequests().empty());
    EXPECT_TRUE(opened_.empty());
}

TEST_F(HelpFile, WithoutAViewerTheRequestIsStillRecorded) {
    // An empty function replaces the fixture's viewer; the call must still answer a nonzero
    // window.
    htmlhelp::SetViewer({});
    EXPECT_NE(htmlhelp::HtmlHelpA(1, file_, htmlhelp::HH_DISPLAY_TOPIC, "Contents\\x"), 0);
    EXPECT_EQ(htmlhelp::HelpRequests().size(), 1u);
}

}  // namespace
