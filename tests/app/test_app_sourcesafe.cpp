// End to end: "sourcesafe create" makes a database of a copy of the example project, and the built
// qorvexplim then runs Get Latest Versions and Multi Check In on it through the Add-Ins menu.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HostRun.h"
#include "platform/vss/VSSDatabase.h"

namespace fs = std::filesystem;

namespace {

using hostrun::Read;

// Takes a project through source control with the built program, and uses the vss library directly
// to play a second user and to inspect the result. SetUp creates the database from the project
// copy, lets the program store its first settings, switches on the menu items and enters the login
// in the options dialog, in that order. Each test then changes something on one side, the database
// or the working folder, runs a menu command and checks that the other side has caught up.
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
        // The later steps rely on this one: it makes the srcsafe.ini that the options dialog is
        // given below.
        ASSERT_EQ(Command({"sourcesafe", "create", (dir_ / "db").string(), Project(), "joe"}, out), 0) << out;
        ASSERT_EQ(Command({Project()}, out), 0) << out;  // the first-run settings
        for (const char* flag : {"SSOs138nM164", "SGLV137nM164", "SMCkIns145nM164"})
            ASSERT_EQ(Command({"settings", "set", "Options", flag, "True"}, out), 0) << out;
        // The login is stored through the dialog, so the menu commands in the tests can open the
        // database without asking for it.
        ASSERT_EQ(Run({"click 'Add-Ins/MS SourceSafe Options'", "set txtINIFile '" + Ini() + "'", "set txtUsername joe",
                       "set txtPassword secret", "press cmdOK"},
                      out),
                  0)
            << out;
    }
    void TearDown() override {
        std::error_code ec;
        // Files and folders may have lost their write permission, and a folder without it can't be
        // emptied. The owner's rights are therefore given back before the removal.
        for (auto& e : fs::recursive_directory_iterator(dir_, ec))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }
    std::string Project() const { return (dir_ / "Inventory" / "Inventory.vbp").string(); }
    std::string Ini() const { return (dir_ / "db" / "srcsafe.ini").string(); }

    // Runs the program with the store of the test, the password as its input; `out` gets its standard
    // output, then its error.
    int Command(const std::vector<std::string>& arguments, std::string& out) {
        const auto r = hostrun::RunIn(dir_, dir_ / "registry.db", arguments, dir_ / "password");
        out = r.out + r.err;
        return r.status;
    }
    // Plays the steps on the project in a single run of the program. The options are extra program
    // arguments such as --dry-run.
    int Run(const std::vector<std::string>& steps, std::string& out, const std::vector<std::string>& options = {}) {
        const auto r = hostrun::RunScript(dir_, dir_ / "registry.db", Project(), steps, options, dir_ / "password");
        out = r.out + r.err;
        return r.status;
    }
    // Ann, with a folder of her own, changes the file in the database.
    void ChangeInDatabase(const std::string& name, const std::string& text) {
        vss::AddUser(Ini(), "ann", "pw");
        // Ann's own working folder keeps her checkout away from the project copy, which therefore
        // still holds the old text when the test runs its command.
        vss::SetWorkingFolder(Ini(), "$/Inventory", (dir_ / "ann").string(), "ann");
        vss::VSSDatabase db;
        db.Open(Ini(), "ann", "pw");
        auto item = db.GetVSSItem("$/Inventory/" + name);
        item->Checkout();
        // The new text replaces the whole file after the checkout. The temporary stream is closed
        // at the end of the statement, so Checkin finds the complete text on disk.
        std::ofstream(dir_ / "ann" / name, std::ios::binary | std::ios::trunc) << text;
        item->Checkin();
    }

    fs::path dir_;
};

TEST_F(SourceSafeProgram, CreateMakesTheDatabaseAndTheSourceControlFile) {
    EXPECT_NE(Read(dir_ / "Inventory" / "mssccprj.scc").find("SCC_Project_Name=\"$/Inventory\", QORVEXPLIM"), std::string::npos);
    // The password must not appear as readable text in the database's ini file.
    EXPECT_EQ(Read(Ini()).find("secret"), std::string::npos);
    // Once the project is in the database, its working files are read-only until they are checked
    // out.
    EXPECT_EQ((fs::status(dir_ / "Inventory" / "frmMain.frm").permissions() & fs::perms::owner_write), fs::perms::none);
    std::string out;
    // Creating the same database again ends with exit code 1 and a message, while missing
    // arguments, tested below, give 2.
    EXPECT_EQ(Command({"sourcesafe", "create", (dir_ / "db").string(), Project(), "joe"}, out), 1);
    EXPECT_NE(out.find("already"), std::string::npos) << out;
    EXPECT_EQ(Command({"sourcesafe", "create"}, out), 2);
}

TEST_F(SourceSafeProgram, GetLatestVersionsFetchesTheChangedForm) {
    // The expected text is built from the local file before the change, so it differs from the
    // local copy only by the added lines.
    const std::string changed = Read(dir_ / "Inventory" / "frmMain.frm") + "\r\n' changed by ann\r\n";
    ChangeInDatabase("frmMain.frm", changed);
    std::string out;
    // Under --dry-run the command declines to run, yet the exit code is still 0. The message and
    // the unchanged file are what prove it.
    ASSERT_EQ(Run({"click 'Add-Ins/Get Latest Versions'"}, out, {"--dry-run"}), 0) << out;
    EXPECT_NE(out.find("Get Latest Versions writes files as it runs, so it does not run under --dry-run."), std::string::npos) << out;
    EXPECT_NE(Read(dir_ / "Inventory" / "frmMain.frm"), changed);
    ASSERT_EQ(Run({"click 'Add-Ins/Get Latest Versions'"}, out), 0) << out;
    // The doubled backslashes are meant: the program prints line breaks inside a message as the
    // visible characters \r\n.
    EXPECT_NE(out.find("Getting Latest Versions\\r\\n\\r\\nProject - $/Inventory\\r\\nGetting - frmMain.frm\\r\\n\\r\\nFinished!"),
              std::string::npos)
        << out;
    EXPECT_EQ(Read(dir_ / "Inventory" / "frmMain.frm"), changed);
}

TEST_F(SourceSafeProgram, MultiCheckInCommitsWhatCheckoutGave) {
    std::string out;
    // The user was created as "joe". Checking out as "JOE" has to work too, so user names are
    // matched without regard to case.
    ASSERT_EQ(Command({"sourcesafe", "checkout", Ini(), "JOE", "$/Inventory/modInventory.bas"}, out), 0) << out;
    // This needs the checkout to have made the file writable. A stream that can't open the file
    // drops the text without an error.
    std::ofstream(dir_ / "Inventory" / "modInventory.bas", std::ios::app | std::ios::binary) << "' edited\r\n";
    ASSERT_EQ(Run({"click 'Add-Ins/Multi Check In'"}, out), 0) << out;
    EXPECT_NE(out.find("Checked in - modInventory.bas"), std::string::npos) << out;
    // The outcome is read from the database itself and not only from the program's message: the
    // file is no longer checked out, and the working copy equals the stored one.
    vss::VSSDatabase db;
    db.Open(Ini(), "joe", "secret");
    auto item = db.GetVSSItem("$/Inventory/modInventory.bas");
    EXPECT_EQ(item->IsCheckedOut(), vss::VSSFILE_NOTCHECKEDOUT);
    EXPECT_FALSE(item->IsDifferent());
}

}  // namespace
