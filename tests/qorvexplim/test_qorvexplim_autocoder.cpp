// End to end: the Auto Coder run by the built qorvexplim on a copy of the example project writes error
// handlers and headers into modInventory.bas (golden, with today's date filled in), leaves every other file
// as it was, and a second run changes nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HostRun.h"

namespace fs = std::filesystem;

namespace {

using hostrun::Read;

// Keeps the exit status alone; the tests read the program's output from the stdout and stderr
// files in dir. The registry lies in dir too, so successive runs of one test share their settings.
int RunQorvexplim(const fs::path& dir, const std::vector<std::string>& args) {
    return hostrun::RunIn(dir, dir / "registry.db", args).status;
}

// Local date with a two-digit day and short month name, such as "05 Mar 2024".
std::string Today() {
    const std::time_t now = std::time(nullptr);
    char text[32];
    std::strftime(text, sizeof text, "%d %b %Y", std::localtime(&now));
    return text;
}

TEST(AutoCoderApp, RaiseHandlersAndHeadersOnTheInventoryModule) {
    const fs::path dir = fs::temp_directory_path() / ("qp_app_autocoder_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(fs::path(QP_EXAMPLES_DIR) / "Inventory", dir / "Inventory");
    const std::string vbp = (dir / "Inventory" / "Inventory.vbp").string();
    ASSERT_EQ(RunQorvexplim(dir, {"menus", vbp}), 0) << Read(dir / "stderr");
    // The order counts: the caret chooses the module, the menu click comes before the steps on the
    // controls, and cmdCreate is pressed once the options are set.
    std::ofstream(dir / "steps.txt", std::ios::binary)
        << "caret modInventory 1 1\nclick \"Add-Ins/Auto Coder\"\ncheck chkErrorHandlers\ncheck chkProcedureHeaders\n"
           "choose cboErrors \"Raise\"\npress cmdCreate\n";
    // Sorted because a directory is listed in no fixed order; the loop below compares two
    // snapshots by index.
    auto snapshot = [&] {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& e : fs::directory_iterator(dir / "Inventory"))
            out.emplace_back(e.path().filename().string(), Read(e.path()));
        std::sort(out.begin(), out.end());
        return out;
    };
    const auto before = snapshot();
    ASSERT_EQ(RunQorvexplim(dir, {"--script", (dir / "steps.txt").string(), vbp}), 0) << Read(dir / "stdout") << Read(dir / "stderr");
    std::string golden = Read(fs::path(QP_FIXTURES_DIR) / "generators" / "golden" / "modInventory_AutoCoder.bas");
    // The 6 is the length of "<Date>". The loop ends because the date put in does not contain that
    // mark.
    for (auto at = golden.find("<Date>"); at != std::string::npos; at = golden.find("<Date>")) golden.replace(at, 6, Today());
    const auto after = snapshot();
    // An added or missing file stops the test here, before before[i] could be read past its end.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (after[i].first == "modInventory.bas")
            EXPECT_EQ(after[i].second, golden) << Read(dir / "stdout") << Read(dir / "stderr");
        else
            EXPECT_EQ(after[i].second, before[i].second) << after[i].first << " changed";
    }
    ASSERT_EQ(RunQorvexplim(dir, {"--script", (dir / "steps.txt").string(), vbp}), 0) << Read(dir / "stderr");
    // Compared with the state after the first run, so a second handler or header in a procedure
    // would show.
    EXPECT_EQ(snapshot(), after);
    fs::remove_all(dir);
}

}  // namespace
