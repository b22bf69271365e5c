// End to end: "sourcesafe create" makes a database of a copy of the example project, and the built
// qorvexplim then runs Get Latest Versions and Multi Check In on it through the Add-Ins menu.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HostRun.h"
#include "support/DurabilityLog.h"
#include "platform/vss/VSSDatabase.h"

namespace fs = std::filesystem;

namespace {

using hostrun::Read;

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
        ASSERT_EQ(Command({"sourcesafe", "create", (dir_ / "db").string(), Project(), "joe"}, out), 0) << out;
        ASSERT_EQ(Command({Project()}, out), 0) << out;  // the first-run settings
        for (const char* flag : {"SSOs138nM164", "SGLV137nM164", "SMCkIns145nM164"})
            ASSERT_EQ(Command({"settings", "set", "Options", flag, "True"}, out), 0) << out;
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

    // Runs the program with the store of the test, the password as its input; `out` gets its standard
    // output, then its error.
    int Command(const std::vector<std::string>& arguments, std::string& out) {
        const auto r = hostrun::RunIn(dir_, dir_ / "registry.db", arguments, dir_ / "password");
        out = r.out + r.err;
        return r.status;
    }
    int Run(const std::vector<std::string>& steps, std::string& out, const std::vector<std::string>& options = {}) {
        const auto r = hostrun::RunScript(dir_, dir_ / "registry.db", Project(), steps, options, dir_ / "password");
        out = r.out + r.err;
        return r.status;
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
    EXPECT_NE(Read(dir_ / "Inventory" / "mssccprj.scc").find("SCC_Project_Name=\"$/Inventory\", QORVEXPLIM"), std::string::npos);
    EXPECT_EQ(Read(Ini()).find("secret"), std::string::npos);
    EXPECT_EQ((fs::status(dir_ / "Inventory" / "frmMain.frm").permissions() & fs::perms::owner_write), fs::perms::none);
    std::string out;
    EXPECT_EQ(Command({"sourcesafe", "create", (dir_ / "db").string(), Project(), "joe"}, out), 1);
    EXPECT_NE(out.find("already"), std::string::npos) << out;
    EXPECT_EQ(Command({"sourcesafe", "create"}, out), 2);
}

TEST_F(SourceSafeProgram, GetLatestVersionsFetchesTheChangedForm) {
    const std::string changed = Read(dir_ / "Inventory" / "frmMain.frm") + "\r\n' changed by ann\r\n";
    ChangeInDatabase("frmMain.frm", changed);
    std::string out;
    ASSERT_EQ(Run({"click 'Add-Ins/Get Latest Versions'"}, out, {"--dry-run"}), 0) << out;
    EXPECT_NE(out.find("Get Latest Versions writes files as it runs, so it does not run under --dry-run."), std::string::npos) << out;
    EXPECT_NE(Read(dir_ / "Inventory" / "frmMain.frm"), changed);
    ASSERT_EQ(Run({"click 'Add-Ins/Get Latest Versions'"}, out), 0) << out;
    EXPECT_NE(out.find("Getting Latest Versions\\r\\n\\r\\nProject - $/Inventory\\r\\nGetting - frmMain.frm\\r\\n\\r\\nFinished!"),
              std::string::npos)
        << out;
    EXPECT_EQ(Read(dir_ / "Inventory" / "frmMain.frm"), changed);
}

TEST_F(SourceSafeProgram, MultiCheckInCommitsWhatCheckoutGave) {
    std::string out;
    ASSERT_EQ(Command({"sourcesafe", "checkout", Ini(), "JOE", "$/Inventory/modInventory.bas"}, out), 0) << out;
    std::ofstream(dir_ / "Inventory" / "modInventory.bas", std::ios::app | std::ios::binary) << "' edited\r\n";
    ASSERT_EQ(Run({"click 'Add-Ins/Multi Check In'"}, out), 0) << out;
    EXPECT_NE(out.find("Checked in - modInventory.bas"), std::string::npos) << out;
    vss::VSSDatabase db;
    db.Open(Ini(), "joe", "secret");
    auto item = db.GetVSSItem("$/Inventory/modInventory.bas");
    EXPECT_EQ(item->IsCheckedOut(), vss::VSSFILE_NOTCHECKEDOUT);
    EXPECT_FALSE(item->IsDifferent());
}

// Every file a check-out and a check-in write, in the database (the version store's objects and
// references, which its library writes) and in the working folder, is fsynced before it is put in place
// (renamed or linked), and its folder after.
TEST_F(SourceSafeProgram, ACheckOutAndACheckInMakeEveryFileDurableBeforeItIsInPlace) {
    if (::access("/usr/bin/strace", X_OK) != 0) GTEST_SKIP() << "strace is not installed";
    const auto traced = [&](const std::vector<std::string>& command) {
        const fs::path trace = dir_ / "trace";
        std::vector<std::string> argv{"strace", "-qq", "-s", "4096", "-o", trace.string(), "-e",
                                      "trace=open,openat,fsync,fdatasync,rename,renameat,renameat2,link,linkat",
                                      hostrun::Program(), "--registry", (dir_ / "registry.db").string()};
        argv.insert(argv.end(), command.begin(), command.end());
        auto env = hostrun::OwnFolders(dir_);
        env.push_back("ASAN_OPTIONS=detect_leaks=0");  // a leak check cannot run in a traced program
        const auto r = spawn::Run(dir_, argv, dir_ / "password", {}, env);
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        return durability::StracedCalls(Read(trace));
    };
    const auto out = traced({"sourcesafe", "checkout", Ini(), "joe", "$/Inventory/modInventory.bas"});
    if (out.empty()) GTEST_SKIP() << "strace cannot trace here";
    EXPECT_EQ(durability::Log::AllDurableIn(out), "");
    std::ofstream(dir_ / "Inventory" / "modInventory.bas", std::ios::app | std::ios::binary) << "' edited\r\n";
    const auto in = traced({"sourcesafe", "checkin", Ini(), "joe", "$/Inventory/modInventory.bas"});
    EXPECT_EQ(durability::Log::AllDurableIn(in), "");
    const auto intoStore = [](const std::vector<durability::Call>& calls) {
        return std::count_if(calls.begin(), calls.end(), [](const durability::Call& c) {
            return c.kind == durability::Call::kRename && c.to.find("/data.git/") != std::string::npos;
        });
    };
    EXPECT_GE(intoStore(out), 1);  // the check-out's reference
    EXPECT_GE(intoStore(in), 2);   // the version's objects, and the branch moved to it
}

// sourcesafe checkin checks a file in from its working folder, as checkout checked it out there.
TEST_F(SourceSafeProgram, CheckinCommitsTheWorkingFolderFile) {
    std::string out;
    ASSERT_EQ(Command({"sourcesafe", "checkout", Ini(), "joe", "$/Inventory/modInventory.bas"}, out), 0) << out;
    std::ofstream(dir_ / "Inventory" / "modInventory.bas", std::ios::app | std::ios::binary) << "' edited\r\n";
    ASSERT_EQ(Command({"sourcesafe", "checkin", Ini(), "joe", "$/Inventory/modInventory.bas"}, out), 0) << out;
    EXPECT_NE(out.find("checked in $/Inventory/modInventory.bas as joe\n"), std::string::npos) << out;
    vss::VSSDatabase db;
    db.Open(Ini(), "joe", "secret");
    auto item = db.GetVSSItem("$/Inventory/modInventory.bas");
    EXPECT_EQ(item->IsCheckedOut(), vss::VSSFILE_NOTCHECKEDOUT);
    EXPECT_FALSE(item->IsDifferent());
    EXPECT_EQ((fs::status(dir_ / "Inventory" / "modInventory.bas").permissions() & fs::perms::owner_write), fs::perms::none);
    // a file not checked out is refused, and nothing is checked in; its preview refuses it too
    EXPECT_EQ(Command({"sourcesafe", "checkin", Ini(), "joe", "$/Inventory/frmMain.frm"}, out), 1) << out;
    const std::string refusal = "qorvexplim: The file frmMain.frm is not checked out to joe\n";
    EXPECT_EQ(out, refusal);
    EXPECT_EQ(Command({"--dry-run", "sourcesafe", "checkin", Ini(), "joe", "$/Inventory/frmMain.frm"}, out), 1) << out;
    EXPECT_EQ(out, refusal);
    // a file checked out already: its check-out and the preview of it are refused alike
    ASSERT_EQ(Command({"sourcesafe", "checkout", Ini(), "joe", "$/Inventory/frmMain.frm"}, out), 0) << out;
    EXPECT_EQ(Command({"--dry-run", "sourcesafe", "checkout", Ini(), "joe", "$/Inventory/frmMain.frm"}, out), 1) << out;
    EXPECT_EQ(out, "qorvexplim: The file frmMain.frm is checked out by joe\n");
    EXPECT_EQ(Command({"--dry-run", "sourcesafe", "checkin", Ini(), "joe", "$/Inventory/frmMain.frm"}, out), 0) << out;
    EXPECT_EQ(out, "qorvexplim: --dry-run: would check in $/Inventory/frmMain.frm as joe\n");
    // a database that is not there is said before any password is asked for
    for (const char* command : {"checkin", "checkout"}) {
        const auto none = hostrun::RunIn(dir_, dir_ / "registry.db",
                                         {"sourcesafe", command, (dir_ / "nosuch.ini").string(), "joe", "$/Inventory/frmMain.frm"});
        EXPECT_EQ(none.status, 1);
        EXPECT_EQ(none.err, "qorvexplim: the SourceSafe database " + (dir_ / "nosuch.ini").string() +
                                " does not exist (sourcesafe create FOLDER PROJECT.vbp USER makes one: FOLDER/srcsafe.ini)\n");
    }
}

// A project whose members lie in folders below its own (tests/fixtures/sourcecontrol/Subfolders): each
// folder becomes a sub-project, every file is in the database and read-only, and the closing line says so.
class SourceSafeCreate : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qp_app_vss_create_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy(fs::path(QP_FIXTURES_DIR) / "sourcecontrol" / "Subfolders", dir_ / "Ledger", fs::copy_options::recursive);
        std::ofstream(dir_ / "password") << "secret\n";
    }
    void TearDown() override {
        std::error_code ec;
        for (auto& e : fs::recursive_directory_iterator(dir_, ec))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }
    hostrun::Result Create() {
        return hostrun::RunIn(dir_, dir_ / "registry.db",
                              {"sourcesafe", "create", (dir_ / "db").string(), (dir_ / "Ledger" / "Ledger.vbp").string(), "joe"},
                              dir_ / "password");
    }
    bool Writable(const fs::path& file) const {
        return (fs::status(file).permissions() & fs::perms::owner_write) != fs::perms::none;
    }
    // The database made of the project, the first-run settings, Get Latest Versions and Multi Check In on
    // the menu, and the SourceSafe options naming the database with user joe.
    void CreateAndConfigure() {
        ASSERT_EQ(Create().status, 0);
        ASSERT_EQ(hostrun::RunIn(dir_, Store(), {Project()}).status, 0);  // the first-run settings
        for (const char* flag : {"SSOs138nM164", "SGLV137nM164", "SMCkIns145nM164"})
            ASSERT_EQ(hostrun::RunIn(dir_, Store(), {"settings", "set", "Options", flag, "True"}).status, 0);
        const auto r = hostrun::RunIn(dir_, Store(), {Project(), "click 'Add-Ins/MS SourceSafe Options'", "set txtINIFile '" + Ini() + "'",
                                                      "set txtUsername joe", "set txtPassword secret", "press cmdOK"});
        ASSERT_EQ(r.status, 0) << r.err;
    }
    // Ann, with a folder of her own, changes a file of the database.
    void ChangeInDatabase(const std::string& spec, const std::string& below, const std::string& text) {
        vss::AddUser(Ini(), "ann", "pw");
        vss::SetWorkingFolder(Ini(), "$/Ledger", (dir_ / "ann").string(), "ann");
        vss::VSSDatabase db;
        db.Open(Ini(), "ann", "pw");
        auto item = db.GetVSSItem(spec);
        item->Checkout();
        std::ofstream(dir_ / "ann" / below, std::ios::binary | std::ios::trunc) << text;
        item->Checkin();
    }
    std::string Project() const { return (dir_ / "Ledger" / "Ledger.vbp").string(); }
    std::string Ini() const { return (dir_ / "db" / "srcsafe.ini").string(); }
    fs::path Store() const { return dir_ / "registry.db"; }
    fs::path dir_;
};

TEST_F(SourceSafeCreate, MembersInFoldersBelowTheProjectsGoToSubprojects) {
    const auto r = Create();
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.err, "");
    const std::pair<const char*, const char*> members[] = {
        {"$/Ledger/Ledger.vbp", "Ledger.vbp"},
        {"$/Ledger/Forms/frmMain.frm", "Forms/frmMain.frm"},
        {"$/Ledger/Modules/modLedger.bas", "Modules/modLedger.bas"},
        {"$/Ledger/Classes/clsEntry.cls", "Classes/clsEntry.cls"},
        {"$/Ledger/Forms/Dialogs/frmAbout.frm", "Forms/Dialogs/frmAbout.frm"},
    };
    vss::VSSDatabase db;
    db.Open((dir_ / "db" / "srcsafe.ini").string(), "joe", "secret");
    for (const auto& [spec, file] : members) {
        EXPECT_NE(r.out.find(std::string("added ") + spec + "\n"), std::string::npos) << spec << "\n" << r.out;
        auto item = db.GetVSSItem(spec);
        EXPECT_EQ(item->LocalSpec(), (dir_ / "Ledger" / file).string()) << spec;
        EXPECT_FALSE(item->IsDifferent()) << spec;
        EXPECT_FALSE(Writable(dir_ / "Ledger" / file)) << spec;
    }
    EXPECT_NE(r.out.find(": 5 files added, those of the folders Classes, Forms, Forms/Dialogs, Modules in sub-projects of "
                         "theirs; the added files are read-only until checked out\n"),
              std::string::npos)
        << r.out;
    // A file of a sub-project is checked out where the project has it.
    const auto checkout = hostrun::RunIn(dir_, dir_ / "registry.db",
                                         {"sourcesafe", "checkout", (dir_ / "db" / "srcsafe.ini").string(), "joe",
                                          "$/Ledger/Forms/frmMain.frm"},
                                         dir_ / "password");
    ASSERT_EQ(checkout.status, 0) << checkout.err;
    EXPECT_TRUE(Writable(dir_ / "Ledger" / "Forms" / "frmMain.frm"));
}

// A member the project names that is not on disk is named, as an open names it; the others are added.
TEST_F(SourceSafeCreate, AMissingMemberIsNamedAndTheOthersAreAdded) {
    {
        std::string text = Read(dir_ / "Ledger" / "Ledger.vbp");
        text.insert(text.find("Startup="), "Module=modGone; Modules\\modGone.bas\r\n");
        std::ofstream(dir_ / "Ledger" / "Ledger.vbp", std::ios::binary | std::ios::trunc) << text;
    }
    const std::string vbp = (dir_ / "Ledger" / "Ledger.vbp").string();
    const auto r = Create();
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.err.find("qorvexplim: warning: '" + vbp + "' line "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(": File not found: '" + (dir_ / "Ledger" / "Modules" / "modGone.bas").string() + "'\n"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.out.find(": 5 files added"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("; 1 file the project names is missing and was not added\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("modGone"), std::string::npos) << r.out;
}

TEST_F(SourceSafeCreate, AMemberOutsideTheProjectsFolderRefusesTheProjectAndMakesNothing) {
    fs::create_directories(dir_ / "Shared");
    std::ofstream(dir_ / "Shared" / "modShared.bas", std::ios::binary) << "Attribute VB_Name = \"modShared\"\r\n";
    {
        std::string text = Read(dir_ / "Ledger" / "Ledger.vbp");
        text.insert(text.find("Startup="), "Module=modShared; ..\\Shared\\modShared.bas\r\n");
        std::ofstream(dir_ / "Ledger" / "Ledger.vbp", std::ios::binary | std::ios::trunc) << text;
    }
    const auto r = Create();
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.err.find((dir_ / "Shared" / "modShared.bas").string() + " lies outside the project's folder"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(dir_ / "db" / "srcsafe.ini"));
    EXPECT_FALSE(fs::exists(dir_ / "Ledger" / "mssccprj.scc"));
    EXPECT_TRUE(Writable(dir_ / "Ledger" / "Ledger.vbp"));
    EXPECT_TRUE(Writable(dir_ / "Ledger" / "Forms" / "frmMain.frm"));
}

// Multi Check In handles the files of the project's sub-projects too, and names each file it leaves
// checked out and why.
TEST_F(SourceSafeCreate, MultiCheckInChecksInTheFilesOfTheSubFoldersAndNamesThoseItLeaves) {
    CreateAndConfigure();
    const std::string project = Project(), ini = Ini();
    const fs::path store = Store();
    for (const char* spec : {"$/Ledger/Forms/frmMain.frm", "$/Ledger/Modules/modLedger.bas"})
        ASSERT_EQ(hostrun::RunIn(dir_, store, {"sourcesafe", "checkout", ini, "joe", spec}, dir_ / "password").status, 0);
    // another user holds one of them
    vss::AddUser(ini, "ann", "pw");
    vss::SetWorkingFolder(ini, "$/Ledger", (dir_ / "ann").string(), "ann");
    fs::create_directories(dir_ / "ann" / "Classes");
    {
        vss::VSSDatabase db;
        db.Open(ini, "ann", "pw");
        db.GetVSSItem("$/Ledger/Classes/clsEntry.cls")->Checkout();
    }
    const auto r = hostrun::RunIn(dir_, store, {project, "click 'Add-Ins/Multi Check In'"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    for (const char* line : {"Checked in - Forms/frmMain.frm", "Checked in - Modules/modLedger.bas",
                             "Not checked in, checked out to ann - Classes/clsEntry.cls", "Finished!"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    vss::VSSDatabase db;
    db.Open(ini, "joe", "secret");
    for (const char* spec : {"$/Ledger/Forms/frmMain.frm", "$/Ledger/Modules/modLedger.bas"})
        EXPECT_EQ(db.GetVSSItem(spec)->IsCheckedOut(), vss::VSSFILE_NOTCHECKEDOUT) << spec;
    EXPECT_EQ(db.GetVSSItem("$/Ledger/Classes/clsEntry.cls")->IsCheckedOut(), vss::VSSFILE_CHECKEDOUT);
}

// Get Latest Versions covers the files Multi Check In covers: a member of a sub-folder that is gone comes
// back, and one changed in the database is fetched, each named by its path below the project.
TEST_F(SourceSafeCreate, GetLatestVersionsFetchesTheFilesOfTheSubFolders) {
    CreateAndConfigure();
    const std::string changed = Read(dir_ / "Ledger" / "Classes" / "clsEntry.cls") + "' changed by ann\r\n";
    ChangeInDatabase("$/Ledger/Classes/clsEntry.cls", "Classes/clsEntry.cls", changed);
    const std::string about = Read(dir_ / "Ledger" / "Forms" / "Dialogs" / "frmAbout.frm");
    fs::remove(dir_ / "Ledger" / "Forms" / "Dialogs" / "frmAbout.frm");
    const auto r = hostrun::RunIn(dir_, Store(), {Project(), "click 'Add-Ins/Get Latest Versions'"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    for (const char* line : {"Getting - Classes/clsEntry.cls", "Getting - Forms/Dialogs/frmAbout.frm", "Finished!"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    EXPECT_EQ(r.out.find("Getting into"), std::string::npos) << r.out;
    EXPECT_EQ(Read(dir_ / "Ledger" / "Forms" / "Dialogs" / "frmAbout.frm"), about);
    EXPECT_EQ(Read(dir_ / "Ledger" / "Classes" / "clsEntry.cls"), changed);
}

// A copy of the project outside the working folder: the files are got into the copy's folder, sub-folders
// included, the report says so, and the working folder is left as it was.
TEST_F(SourceSafeCreate, GetLatestVersionsOnACopyGetsIntoTheCopysFolderAndSaysSo) {
    CreateAndConfigure();
    fs::create_directories(dir_ / "Copy");
    fs::copy(dir_ / "Ledger", dir_ / "Copy" / "Ledger", fs::copy_options::recursive);
    for (auto& e : fs::recursive_directory_iterator(dir_ / "Copy"))
        fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add);
    const std::string before = Read(dir_ / "Ledger" / "Modules" / "modLedger.bas");
    const std::string changed = before + "' changed by ann\r\n";
    ChangeInDatabase("$/Ledger/Modules/modLedger.bas", "Modules/modLedger.bas", changed);
    fs::remove(dir_ / "Copy" / "Ledger" / "Forms" / "frmMain.frm");
    const auto r = hostrun::RunIn(dir_, Store(), {(dir_ / "Copy" / "Ledger" / "Ledger.vbp").string(),
                                                  "click 'Add-Ins/Get Latest Versions'"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string said = "Getting into the project's folder " + (dir_ / "Copy" / "Ledger").string() +
                             "/, not the working folder " + (dir_ / "Ledger").string();
    for (const std::string& line : {said, std::string("Getting - Modules/modLedger.bas"), std::string("Getting - Forms/frmMain.frm")})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    EXPECT_EQ(Read(dir_ / "Copy" / "Ledger" / "Modules" / "modLedger.bas"), changed);
    EXPECT_TRUE(fs::exists(dir_ / "Copy" / "Ledger" / "Forms" / "frmMain.frm"));
    EXPECT_EQ(Read(dir_ / "Ledger" / "Modules" / "modLedger.bas"), before);
}

}  // namespace
