// End-to-end tests of the editor aids: the built qorvexplim on a fresh copy of
// tests/fixtures/editoraids/Aids, each saved module checked against its golden file
// (tests/fixtures/app/golden; QP_UPDATE_GOLDEN=1 rewrites them) and every other file unchanged.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "HostRun.h"
#include "support/Golden.h"

namespace fs = std::filesystem;

namespace {

using hostrun::Read;
using hostrun::Result;

class EditorAids : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        suite_ = fs::temp_directory_path() / ("qp_app_editoraids_" + std::to_string(::getpid()));
        fs::remove_all(suite_);
        fs::create_directories(suite_);
        fs::copy(fs::path(QP_FIXTURES_DIR) / "editoraids" / "Aids", suite_ / "Aids");
        hostrun::MakeStore(suite_, suite_ / "registry.db", suite_ / "Aids" / "Aids.vbp");
    }
    static void TearDownTestSuite() { fs::remove_all(suite_); }

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = suite_ / info->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy(fs::path(QP_FIXTURES_DIR) / "editoraids" / "Aids", dir_ / "Aids");
        fs::copy_file(suite_ / "registry.db", dir_ / "registry.db");
    }

    Result Run(const std::vector<std::string>& steps) {
        return hostrun::RunScript(dir_, dir_ / "registry.db", dir_ / "Aids" / "Aids.vbp", steps);
    }

    // Every file of the project but `changed` is as the fixture has it; answers the changed one.
    std::string Saved(const std::string& changed) {
        for (const auto& e : fs::directory_iterator(dir_ / "Aids")) {
            const auto name = e.path().filename().string();
            if (name == changed) continue;
            EXPECT_EQ(Read(e.path()), Read(fs::path(QP_FIXTURES_DIR) / "editoraids" / "Aids" / name)) << name;
        }
        return Read(dir_ / "Aids" / changed);
    }

    static inline fs::path suite_;
    fs::path dir_;
};

TEST_F(EditorAids, WordCompleteHotKeyExpandsTheWordAtTheCaret) {
    const Result r = Run({"caret Module1 6 7", "hotkey Ctrl+Alt+W"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    golden::Expect("app", Saved("Module1.bas"), "Module1.wordcomplete.bas");
}

}  // namespace
