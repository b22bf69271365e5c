// A newcomer's first commands: scripts/run-example.
#include <map>

#include "HostRun.h"

namespace {

using namespace hostrun;

std::map<std::string, std::string> Files(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) files[fs::relative(e.path(), folder).string()] = Read(e.path());
    return files;
}

class ReadmeExamples : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qp_app_readme_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

// scripts/run-example with a program given (QORVEXPLIM): no build, the stage it runs said, then the
// program's output on a copy of the example, which stays as it was.
TEST_F(ReadmeExamples, RunExampleSaysWhatItDoesAndShowsTheProgramsOutput) {
    const fs::path root = fs::path(QP_EXAMPLES_DIR).parent_path();
    const auto before = Files(root / "examples");
    const Result r = spawn::Run(dir_, {(root / "scripts" / "run-example").string()}, "/dev/null", dir_,
                                {"QORVEXPLIM=" + Program(), "TMPDIR=" + dir_.string()});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.err.find("run-example: running it on a copy of examples/Inventory"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("== The command bar controls the add-in creates on connection (qorvexplim menus) ==\nBAR\t"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\n--- a/modInventory.bas\n+++ b/modInventory.bas\n"), std::string::npos) << r.out;
    EXPECT_EQ(Files(root / "examples"), before);
}

}  // namespace
