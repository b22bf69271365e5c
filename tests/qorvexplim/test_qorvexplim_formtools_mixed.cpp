// End to end: the form design tools of the built qorvexplim on a copy of tests/fixtures/vb6/mixed, a form
// with intrinsic controls, an OCX the IDE stand-in has no table for and a user control of the project,
// nested in a frame and a picture box. One run sets the tab order, a Tag on every control, stores the
// user control's defaults and adds two controls; the saved form keeps one tab order, and opening the
// saved project again changes nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "HostRun.h"
#include "support/Golden.h"

namespace {

namespace fs = std::filesystem;
using hostrun::Read;

class MixedFormProgram : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qp_app_mixed_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy(fs::path(QP_FIXTURES_DIR) / "vb6" / "mixed", dir_ / "Mixed");
        const auto first = hostrun::RunIn(dir_, Store(), {"menus", Project()});
        ASSERT_EQ(first.status, 0) << first.err;
        // the Tab Controller and the Mass Property Updater on the Add-Ins menu
        for (const char* flag : {"tsrjh294ernM164", "dsgsdfg567sdfgnM164"}) {
            const auto set = hostrun::RunIn(dir_, Store(), {"settings", "set", "Options", flag, "True"});
            ASSERT_EQ(set.status, 0) << set.err;
        }
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Store() const { return dir_ / "registry.db"; }
    std::string Project() const { return (dir_ / "Mixed" / "Mixed.vbp").string(); }

    fs::path dir_;
};

// The TabIndex values the form file holds, in its order.
std::vector<long> TabIndexes(const std::string& form) {
    std::vector<long> out;
    static const std::regex line(R"( TabIndex        =   (\d+)\r\n)");
    for (std::sregex_iterator it(form.begin(), form.end(), line), end; it != end; ++it) out.push_back(std::stol((*it)[1]));
    return out;
}

TEST_F(MixedFormProgram, EveryToolKeepsOneTabOrderAndTheSavedProjectOpensUnchanged) {
    const auto r = hostrun::RunScript(
        dir_, Store(), Project(),
        {"select frmMixed", "click 'Add-Ins/Tab Controller'", "choose treControls cmdOK", "press cmdUp", "press cmdSet",
         "click 'Add-Ins/Mass Property Updater'", "choose cboProps Tag", "set txtValue checked", "press cmdUpdate",
         "press cmdClose", "controls frmMixed badge1", "click 'Add-Ins/Control Defaulter'",
         "choose lstAllProperties 'Tag\t(checked)'", "press cmdSelectOne", "press cmdOK",
         "add-control frmMixed Mixed.ctlBadge badge2", "add-control frmMixed VxGridLib.VxGrid grdMore"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string form = Read(dir_ / "Mixed" / "frmMixed.frm");
    std::vector<long> indexes = TabIndexes(form);
    std::sort(indexes.begin(), indexes.end());
    std::vector<long> expected(indexes.size());
    for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<long>(i);
    EXPECT_EQ(indexes, expected) << form;
    EXPECT_EQ(indexes.size(), 11u);
    golden::Expect("formtools", form, "mixed-frmMixed.frm");
    for (const char* file : {"frmFive.frm", "frmBadges.frm", "ctlBadge.ctl", "frmMixed.frx", "Mixed.vbp"}) {
        EXPECT_EQ(Read(dir_ / "Mixed" / file), Read(fs::path(QP_FIXTURES_DIR) / "vb6" / "mixed" / file)) << file;
    }

    const auto again = hostrun::RunIn(dir_, Store(), {"--dry-run", Project()});
    ASSERT_EQ(again.status, 0) << again.out << again.err;
    EXPECT_EQ(again.out, "");
    EXPECT_NE(again.err.find("--dry-run: nothing would change"), std::string::npos) << again.err;
}

}  // namespace
