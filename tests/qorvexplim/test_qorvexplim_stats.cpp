// End to end: "Project Stats" and "Module Stats" in the built qorvexplim, on a copy of the example
// project. The window is printed as it appears; Export writes <project>_Stats.txt beside the project and
// no other file changes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "HostRun.h"

namespace fs = std::filesystem;

namespace {

using hostrun::Read;

class StatsProgram : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qp_app_stats_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy(fs::path(QP_EXAMPLES_DIR) / "Inventory", dir_ / "Inventory");
        // The first run writes the first-run settings ("False" for both menu flags); then both are on.
        std::string out;
        ASSERT_EQ(Command({Project()}, out), 0) << out;
        for (const char* flag : {"xdfgh456dhgfhdhhdfghgfhnM164", "dhmstr456hdfgjdghjnM164"})
            ASSERT_EQ(Command({"settings", "set", "Options", flag, "True"}, out), 0) << out;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Project() const { return (dir_ / "Inventory" / "Inventory.vbp").string(); }

    // Runs the program with the store of the test; `out` gets its standard output, then its error.
    int Command(const std::vector<std::string>& arguments, std::string& out) {
        const auto r = hostrun::RunIn(dir_, dir_ / "registry.db", arguments);
        out = r.out + r.err;
        return r.status;
    }

    int Run(const std::vector<std::string>& steps, std::string& out, bool dryRun = false) {
        const auto r = hostrun::RunScript(dir_, dir_ / "registry.db", Project(), steps,
                                          dryRun ? std::vector<std::string>{"--dry-run"} : std::vector<std::string>{});
        out = r.out + r.err;
        return r.status;
    }

    std::vector<std::pair<std::string, std::string>> Snapshot() const {
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& e : fs::directory_iterator(dir_ / "Inventory"))
            files.emplace_back(e.path().filename(), Read(e.path()));
        std::sort(files.begin(), files.end());
        return files;
    }

    fs::path dir_;
};

TEST_F(StatsProgram, ProjectStatsExportsTheRowsByTypeAndTheTotals) {
    auto before = Snapshot();
    std::string out;
    ASSERT_EQ(Run({"click 'Add-Ins/Project Stats'", "press cmdExport", "press cmdClose"}, out), 0) << out;
    EXPECT_NE(out.find("\"Stats for project Inventory\""), std::string::npos) << out;
    const fs::path exported = dir_ / "Inventory" / "Inventory_Stats.txt";
    EXPECT_EQ(Read(exported), Read(fs::path(QP_FIXTURES_DIR) / "documentor" / "golden" / "Inventory_Stats.txt"));
    EXPECT_NE(out.find("qorvexplim: wrote " + hostrun::Named(exported) + "\n"), std::string::npos) << out;
    fs::remove(exported);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(StatsProgram, UnderDryRunExportSaysSoAndWritesNothing) {
    auto before = Snapshot();
    std::string out;
    ASSERT_EQ(Run({"click 'Add-Ins/Project Stats'", "press cmdExport", "press cmdClose"}, out, true), 0) << out;
    // the path of the file on disk, not the one the tool names it by (C:\...)
    EXPECT_NE(out.find("--dry-run: the statistics file is written at once, so it was not made: " +
                       (dir_ / "Inventory" / "Inventory_Stats.txt").string() + "\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("wrote "), std::string::npos) << out;
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(StatsProgram, ModuleStatsFromTheProjectWindowShowsOneRow) {
    auto before = Snapshot();
    std::string out;
    ASSERT_EQ(Run({"select modInventory", "click 'Project Window Module/Class Folder|Module Stats'", "press cmdClose"}, out),
              0)
        << out;
    EXPECT_NE(out.find("\"Stats for Standard Module modInventory\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"modInventory\\tStandard Module\\t"), std::string::npos) << out;
    EXPECT_EQ(out.find("Totals"), std::string::npos) << out;
    EXPECT_EQ(Snapshot(), before);
}

}  // namespace
