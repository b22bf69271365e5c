// End to end: the built qorvexplim sets up Project Backup for a copy of the example project through its
// dialog and then runs the backup from the Add-Ins menu, with and without Store Path.
#include <algorithm>
#include <fstream>

#include "HostRun.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Format.h"
#include "support/ZipReader.h"

namespace {

using namespace hostrun;

class BackupProgram : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("qp_app_backup_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "bk");
        fs::copy(fs::path(QP_EXAMPLES_DIR) / "Inventory", dir / "Inventory");
        project = dir / "Inventory" / "Inventory.vbp";
        store = dir / "registry.db";
        MakeStore(dir, store, project);
        for (const char* flag : {"sardfijgnbs451sidjfgnnM164", "selkrjgnsdkjfgn452sekiruhgnM164"})
            ASSERT_EQ(RunIn(dir, store, {"settings", "set", "Options", flag, "True"}).status, 0);
    }
    void TearDown() override {
        ::unsetenv("QORVEXPLIM_DRY_RUN");
        fs::remove_all(dir);
    }
    fs::path dir, project, store;
};

TEST_F(BackupProgram, TheArchiveOfTheDayHoldsTheProjectsFilesOnceEach) {
    // Only --dry-run makes a preview: a variable of that name in the environment changes nothing.
    ::setenv("QORVEXPLIM_DRY_RUN", "1", 1);
    std::map<std::string, std::string> before;
    for (const auto& e : fs::directory_iterator(dir / "Inventory")) before[e.path().filename().string()] = Read(e.path());
    for (const bool storePaths : {false, true}) {
        const Result r = RunScript(dir, store, project,
                                   {"click 'Add-Ins/Project Backup Setup'", "set txtName <Name>_<yyyymmdd>",
                                    storePaths ? "check chkStorePath" : "uncheck chkStorePath", "choose tabSetup Location",
                                    "set txtLocation " + (dir / "bk").string(), "press cmdOK", "click 'Add-Ins/Project Backup'"});
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        const fs::path archive = dir / "bk" / ("Inventory_" + vb::Format(vb::Now(), "yyyymmdd") + ".zip");
        bool ok = false;
        const auto entries = ziptest::ReadArchive(archive.string(), &ok);
        ASSERT_TRUE(ok) << r.out << r.err;
        EXPECT_NE(r.err.find("qorvexplim: wrote " + hostrun::Named(archive) + "\n"), std::string::npos) << r.err;
        std::vector<std::string> names = ziptest::Names(entries), expected;
        for (const auto& [name, bytes] : before) expected.push_back(storePaths ? (dir / "Inventory" / name).relative_path().string() : name);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, expected);
        for (const auto& e : entries) EXPECT_EQ(e.bytes, before[fs::path(e.name).filename().string()]) << e.name;
    }
    std::map<std::string, std::string> after;
    for (const auto& e : fs::directory_iterator(dir / "Inventory")) after[e.path().filename().string()] = Read(e.path());
    EXPECT_EQ(after, before);
}

// A module whose file name has an accent (the project file names it in Windows-1252, the disk in UTF-8)
// goes into the archive under its name on disk, so that the project unzipped elsewhere opens whole; and
// a location typed with an accent is the folder of that name on disk.
TEST_F(BackupProgram, AProjectUnzippedFromItsArchiveFindsAModuleWhoseNameHasAnAccent) {
    const std::string modulo = "m\xc3\xb3" "dulo.bas";  // módulo.bas on disk
    std::ofstream(dir / "Inventory" / modulo, std::ios::binary)
        << "Attribute VB_Name = \"modModulo\"\r\nOption Explicit\r\n\r\nPublic Sub Hola()\r\nEnd Sub\r\n";
    std::string vbp = Read(project);
    vbp.insert(vbp.find("Class=clsItem"), "Module=modModulo; m\xf3" "dulo.bas\r\n");
    std::ofstream(project, std::ios::binary) << vbp;
    const fs::path location = dir / "loc \xc3\xa9";  // loc é
    fs::create_directories(location);
    const Result r = RunScript(dir, store, project,
                               {"click 'Add-Ins/Project Backup Setup'", "set txtName <Name>", "uncheck chkStorePath",
                                "choose tabSetup Location", "set txtLocation \"" + location.string() + "\"", "press cmdOK",
                                "click 'Add-Ins/Project Backup'"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    bool ok = false;
    const auto entries = ziptest::ReadArchive((location / "Inventory.zip").string(), &ok);
    ASSERT_TRUE(ok) << r.out << r.err;
    const fs::path restored = dir / "restored";
    fs::create_directories(restored);
    std::vector<std::string> names;
    for (const auto& e : entries) {
        names.push_back(e.name);
        std::ofstream(restored / e.name, std::ios::binary) << e.bytes;
    }
    EXPECT_NE(std::find(names.begin(), names.end(), modulo), names.end()) << ::testing::PrintToString(names);
    const Result opened = RunIn(dir, store, {"--dry-run", (restored / "Inventory.vbp").string(), "proc modModulo Hola",
                                             "proc modInventory AddItem"});
    EXPECT_EQ(opened.status, 0) << opened.err;
    EXPECT_EQ(opened.err.find("File not found"), std::string::npos) << opened.err;
}

// Under a preview the backup does nothing; quiet, it still says so on standard error.
TEST_F(BackupProgram, UnderAQuietDryRunTheBackupSaysItDoesNotRun) {
    const Result r = RunScript(dir, store, project, {"click 'Add-Ins/Project Backup'"}, {"--dry-run", "-q"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("qorvexplim: " + (dir / "steps.txt").string() + ":1 (click 'Add-Ins/Project Backup'): Project "
                         "Backup writes the archive as it runs, so it does not run under --dry-run.\n"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(fs::is_empty(dir / "bk"));
}

// The zip control's adapter lies beside the platform library; a build without it starts, lists its menus
// and runs every other tool, and only the backup, at the point where it would write, says what is
// missing and writes nothing.
TEST_F(BackupProgram, WithoutTheZipAdapterOnlyTheBackupFailsAndSaysWhatIsMissing) {
    const std::string program = CopyBuildTree(dir / "copy", {"libqorvexplim-zip.so"});
    const fs::path copyStore = dir / "copy.db";
    const auto run = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {program, "--registry", copyStore.string()});
        return Spawn(dir, args);
    };
    ASSERT_EQ(run({"register"}).status, 0);
    for (const char* flag : {"sardfijgnbs451sidjfgnnM164", "selkrjgnsdkjfgn452sekiruhgnM164"})
        ASSERT_EQ(run({"settings", "set", "Options", flag, "True"}).status, 0);
    const Result menus = run({"menus", project.string()});
    ASSERT_EQ(menus.status, 0) << menus.err;
    EXPECT_NE(menus.out.find("Menu Bar\t&Add-Ins/Pro&ject Backup\t"), std::string::npos) << menus.out;
    std::ofstream(dir / "steps.txt", std::ios::binary)
        << "click 'Add-Ins/Project Backup Setup'\nset txtName Inventory\nchoose tabSetup Location\nset txtLocation "
        << (dir / "bk").string() << "\npress cmdOK\nclick 'Add-Ins/Project Backup'\n";
    const Result backup = run({"--script", (dir / "steps.txt").string(), project.string()});
    EXPECT_NE((backup.out + backup.err).find("You need to register VBZip_Control.ocx and ensure the DLLS Zipdll.dll and "
                                             "Zipit.dll are present before Project Backup will work!"),
              std::string::npos)
        << backup.out << backup.err;
    EXPECT_TRUE(fs::is_empty(dir / "bk"));
}

}  // namespace
