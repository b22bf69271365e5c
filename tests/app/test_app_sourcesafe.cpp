// End to end: "sourcesafe create" makes a database of a copy of the example project, and the built
// qorvexplim then runs Get Latest Versions and Multi Check In on it through the Add-Ins menu.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/vss/VSSDatabase.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class SourceSafeProgram : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qp_app_vss_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy(fs::path(QP_EXAMPLES_DIR) / "Inventory", dir_ / "Inventory");
        std::ofstream(dir_ / "password") << "secret\n";
        std::string out;
        ASSERT_EQ(Command("sourcesafe create '" + (dir_ / "db").string() + "' '" + Project() + "' joe", out), 0) << out;
        ASSERT_EQ(Command("'" + Project() + "'", out), 0) << out;  // the first-run settings
        for (const char* flag : {"SSOs138nM164", "SGLV137nM164", "SMCkIns145nM164"})
            ASSERT_EQ(Command(std::string("settings set Options ") + flag + " True", out), 0) << out;
        ASSERT_EQ(Run({"click 'Add-Ins/MS SourceSafe Options'", "set txtINIFile '" + Ini() + "'", "set txtUsername joe",
                       "set txtPassword secret", "press cmdOK"},
                      out),
                  0)
            << out;
    }
    void TearDown() override {
        std::error_code ec;
        for (auto& e : fs::recursive_directory_iterator(dir_, ec))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }
    std::string Project() const { return (dir_ / "Inventory" / "Inventory.vbp").string(); }
    std::string Ini() const { return (dir_ / "db" / "srcsafe.ini").string(); }

    int Command(const std::string& arguments, std::string& out) {
        const std::string command = std::string(QP_BINARY_DIR) + "/src/app/qorvexplim --registry '" +
                                    (dir_ / "registry.db").string() + "' " + arguments + " <'" + (dir_ / "password").string() +
                                    "' >'" + (dir_ / "stdout").string() + "' 2>'" + (dir_ / "stderr").string() + "'";
        const int raw = std::system(command.c_str());
        out = ReadAll(dir_ / "stdout") + ReadAll(dir_ / "stderr");
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    int Run(const std::vector<std::string>& steps, std::string& out, const std::string& options = {}) {
        std::ofstream script(dir_ / "steps.txt", std::ios::binary);
        for (const auto& s : steps) script << s << "\n";
        script.close();
        return Command(options + "--script '" + (dir_ / "steps.txt").string() + "' '" + Project() + "'", out);
    }
    // Ann, with a folder of her own, changes the file in the database.
    void ChangeInDatabase(const std::string& name, const std::string& text) {
        vss::AddUser(Ini(), "ann", "pw");
        vss::SetWorkingFolder(Ini(), "$/Inventory", (dir_ / "ann").string(), "ann");
        vss::VSSDatabase db;
        db.Open(Ini(), "ann", "pw");
        auto item = db.GetVSSItem("$/Inventory/" + name);
        item->Checkout();
        std::ofstream(dir_ / "ann" / name, std::ios::binary | std::ios::trunc) << text;
        item->Checkin();
    }

    fs::path dir_;
};

TEST_F(SourceSafeProgram, CreateMakesTheDatabaseAndTheSourceControlFile) {
    EXPECT_NE(ReadAll(dir_ / "Inventory" / "mssccprj.scc").find("SCC_Project_Name=\"$/Inventory\", QORVEXPLIM"), std::string::npos);
    EXPECT_EQ(ReadAll(Ini()).find("secret"), std::string::npos);
    EXPECT_EQ((fs::status(dir_ / "Inventory" / "frmMain.frm").permissions() & fs::perms::owner_write), fs::perms::none);
    std::string out;
    EXPECT_EQ(Command("sourcesafe create '" + (dir_ / "db").string() + "' '" + Project() + "' joe", out), 1);
    EXPECT_NE(out.find("already"), std::string::npos) << out;
    EXPECT_EQ(Command("sourcesafe create", out), 2);
}

TEST_F(SourceSafeProgram, GetLatestVersionsFetchesTheChangedForm) {
    const std::string changed = ReadAll(dir_ / "Inventory" / "frmMain.frm") + "\r\n' changed by ann\r\n";
    ChangeInDatabase("frmMain.frm", changed);
    std::string out;
    ASSERT_EQ(Run({"click 'Add-Ins/Get Latest Versions'"}, out, "--dry-run "), 0) << out;
    EXPECT_NE(out.find("Get Latest Versions writes files as it runs, so it does not run under --dry-run."), std::string::npos) << out;
    EXPECT_NE(ReadAll(dir_ / "Inventory" / "frmMain.frm"), changed);
    ASSERT_EQ(Run({"click 'Add-Ins/Get Latest Versions'"}, out), 0) << out;
    EXPECT_NE(out.find("Getting Latest Versions\\r\\n\\r\\nProject - $/Inventory\\r\\nGetting - frmMain.frm\\r\\n\\r\\nFinished!"),
              std::string::npos)
        << out;
    EXPECT_EQ(ReadAll(dir_ / "Inventory" / "frmMain.frm"), changed);
}

TEST_F(SourceSafeProgram, MultiCheckInCommitsWhatCheckoutGave) {
    std::string out;
    ASSERT_EQ(Command("sourcesafe checkout '" + Ini() + "' JOE '$/Inventory/modInventory.bas'", out), 0) << out;
    std::ofstream(dir_ / "Inventory" / "modInventory.bas", std::ios::app | std::ios::binary) << "' edited\r\n";
    ASSERT_EQ(Run({"click 'Add-Ins/Multi Check In'"}, out), 0) << out;
    EXPECT_NE(out.find("Checked in - modInventory.bas"), std::string::npos) << out;
    vss::VSSDatabase db;
    db.Open(Ini(), "joe", "secret");
    auto item = db.GetVSSItem("$/Inventory/modInventory.bas");
    EXPECT_EQ(item->IsCheckedOut(), vss::VSSFILE_NOTCHECKEDOUT);
    EXPECT_FALSE(item->IsDifferent());
}

}  // namespace
