// The Project Backup command: the archive's name, folder, level and files; the messages that stop it
// (and whether a progress window was up); the older archive that a failed run keeps; the refusals that
// write nothing; the progress bar's course; and a second run while the first walks its folders.
#include <algorithm>

#include "BackupFixture.h"
#include "platform/os/FileSystem.h"
#include "platform/os/Timers.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Format.h"

namespace sourcecontrol_test {
namespace {

namespace b = backup;

// Runs the backup command on a copy of the Inventory project and examines the archive, the message
// boxes, the reported errors and what lies in the output folder. A test stores settings with
// Configure or ConfigureUsual, calls Backup, and then compares. Expected names rest on a fixed
// clock of Friday 5 January 2024, 10:30. Several tests loop over cases and call SetUp and TearDown
// themselves, so that each case has a fresh project. The six names below are the project's own
// files, the form's binary .frx included.
const std::vector<std::string> kProjectFiles = {"Inventory.vbp", "clsItem.cls", "frmItem.frm", "frmMain.frm",
                                                "frmMain.frx", "modInventory.bas"};

// Takes the list by value, so the caller's order is untouched; sorting both sides keeps a
// comparison from depending on the order of entries.
std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST_F(BackupTest, TheArchiveHoldsTheProjectsFilesOnceEachWithAndWithoutPaths) {
    // Kept to show at the end that neither run altered the project's own files.
    const auto before = ProjectBytes();
    for (const bool storePaths : {false, true}) {
        // Both passes write the same archive name, so the second must replace the first. With
        // other files included, the folder scan also meets the project's own files, and each must
        // still be packed only once.
        ConfigureUsual({{b::kStorePath, storePaths ? "1" : "0"}, {b::kIncludeOtherFiles, "1"}});
        Backup();
        bool ok = false;
        const auto entries = ziptest::ReadArchive((out / "Inventory_20240105.zip").string(), &ok);
        ASSERT_TRUE(ok) << storePaths;
        std::vector<std::string> expected;
        // With paths stored, an entry is the full path without its root: /a/Inventory/clsItem.cls
        // becomes a/Inventory/clsItem.cls. Without them it is the bare name.
        for (const auto& name : kProjectFiles)
            expected.push_back(storePaths ? (work / name).relative_path().string() : name);
        EXPECT_EQ(Sorted(ziptest::Names(entries)), Sorted(expected));
        // filename() drops any stored folders, so the same check serves both passes.
        for (const auto& e : entries) EXPECT_EQ(e.bytes, ReadFile(work / fs::path(e.name).filename())) << e.name;
        EXPECT_EQ(Listing(out), std::vector<std::string>{"Inventory_20240105.zip"});
    }
    EXPECT_EQ(ProjectBytes(), before);
    EXPECT_TRUE(Prompts().empty());
    EXPECT_TRUE(errors.errors.empty());
}

// Without kDifferentLocation the folder comes from kDayFolders[0]. With it, today's entry is used:
// Friday is index 4, counting from Monday as 0. A "0" there counts as no folder, even though index
// 0 holds a usable "/tmp". An entry that is not set at all means the project's own folder.
TEST_F(BackupTest, TheMessagesThatStopARunAndTheNamesTemplatesGive) {
    // Tokens are case-sensitive: <Name> is the project's name, while <name> is read as a date
    // pattern, where n is the minute and m the month, so 10:30 in January gives "30a1e". In <w ww
    // q y>, Friday is day 6 counted from Sunday, followed by week 1, quarter 1 and day 5 of the
    // year.
    struct Case {
        const char* what;
        std::map<std::string_view, std::string> values;  // empty: no settings at all
        std::string prompt;                               // "" when the run writes `archive`
        std::string archive;
    } cases[] = {
        {"no settings", {}, "You need to configure Project Backup for this project!", ""},
        {"template 0", {{b::kNameTemplate, "0"}, {b::kShowProgress, "1"}}, "You need to configure Project Backup for this project!", ""},
        {"no folder for today",
         {{b::kNameTemplate, "x"}, {b::kShowProgress, "1"}, {b::kDifferentLocation, "1"}, {b::kDayFolders[0], "/tmp"}, {b::kDayFolders[4], "0"}},
         "You need to set a location for the Zip file!", ""},
        {"missing folder", {{b::kNameTemplate, "x"}, {b::kShowProgress, "1"}, {b::kDayFolders[0], "@out/missing"}}, "Path invalid!", ""},
        {"dated template", {{b::kNameTemplate, "Backup <dd-mm-yy> full"}, {b::kDayFolders[0], "@out"}}, "", "Backup 05-01-24 full.zip"},
        {"leading token", {{b::kNameTemplate, "<yyyy>-<Name>"}, {b::kDayFolders[0], "@out"}}, "", "2024-Inventory.zip"},
        {"<name> is a date pattern", {{b::kNameTemplate, "<name>"}, {b::kDayFolders[0], "@out"}}, "", "30a1e.zip"},
        {"week, quarter, day of year", {{b::kNameTemplate, "<w ww q y>"}, {b::kDayFolders[0], "@out"}}, "", "6 1 1 5.zip"},
        {"default name", {{b::kDefaultName, "1"}, {b::kNameTemplate, "ignored"}, {b::kDayFolders[0], "@out"}}, "", "Inventory.zip"},
        {"today's folder", {{b::kNameTemplate, "t"}, {b::kDifferentLocation, "1"}, {b::kDayFolders[4], "@out"}}, "", "t.zip"},
        {"one folder left empty: the project's", {{b::kNameTemplate, "here"}}, "", "../Inventory/here.zip"},
    };
    for (const auto& c : cases) {
        // Googletest has already called SetUp once and will call TearDown once more after the
        // body, so the fixture must stand repeated calls of both.
        SetUp();
        if (!c.values.empty()) {
            auto values = c.values;
            // "@out" stands for the output folder in the table; only the first four characters are
            // replaced, so "@out/missing" keeps its "/missing".
            for (auto& [name, value] : values)
                if (value.rfind("@out", 0) == 0) value = out.string() + value.substr(4);
            Configure(values);
        }
        Backup();
        if (c.prompt.empty()) {
            EXPECT_TRUE(Prompts().empty()) << c.what << ": " << (Prompts().empty() ? "" : Prompts()[0]);
            EXPECT_TRUE(fs::exists(out / c.archive)) << c.what;
        } else {
            EXPECT_EQ(Prompts(), std::vector<std::string>{c.prompt}) << c.what;
            // One entry is recorded for each box. Exactly one false means a single message, shown
            // while no progress window was up, even in the cases that turn progress on.
            EXPECT_EQ(watcher.progressAtBox, std::vector<bool>{false}) << c.what;
            EXPECT_TRUE(Listing(out).empty()) << c.what;
        }
        // An invalid path is refused, and the folder must not be created on the way.
        EXPECT_FALSE(fs::exists(out / "missing")) << c.what;
        EXPECT_TRUE(errors.errors.empty()) << c.what;
        TearDown();
        // Emptied by hand, since the next case again expects exactly one entry.
        watcher.progressAtBox.clear();
    }
}

// Only a closed pair of brackets is replaced. In "x<yyyy>y<" the first pair becomes 2024 and the
// last bracket stays, and "a<b" comes back unchanged. As in VB's Format, nn is the minute, so
// <hh-nn> gives 10-30.
TEST_F(BackupTest, FormattingTokens) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"<yyyymmdd>", "20240105"},
        {"a<b", "a<b"},
        {"x<yyyy>y<", "x2024y<"},
        {"<dddd> <mmm>", "Friday Jan"},
        {"plain", "plain"},
        {"<hh-nn>", "10-30"},
    };
    for (const auto& c : cases) {
        // DoFormat changes its argument in place, so it needs a string of its own rather than the
        // literal.
        std::string text = c.text;
        modProjectBackup::DoFormat(text);
        EXPECT_EQ(text, c.expected) << c.text;
    }
}

// The check has to act on the finished name: <dd/mm/yy> holds no bad character once its brackets
// are replaced except the slashes of 05/01/24, and the unclosed bracket of "a<b" survives the
// formatting.
TEST_F(BackupTest, NamesAFileNameCannotHoldAreRefused) {
    for (const char* name : {"<dd/mm/yy>", "a\\b", "what?", "a<b"}) {
        SetUp();
        ConfigureUsual({{b::kNameTemplate, name}});
        Backup();
        ASSERT_EQ(Prompts().size(), 1u) << name;
        EXPECT_NE(Prompts()[0].find("a file name cannot hold"), std::string::npos) << Prompts()[0];
        EXPECT_TRUE(Listing(out).empty()) << name;
        // The whole tree is compared, not just the output folder, so a name with a slash cannot
        // have left a file or folder elsewhere.
        EXPECT_EQ(Listing(root), Sorted([&] {
                      std::vector<std::string> v = {"Inventory", "backups"};
                      for (const auto& f : kProjectFiles) v.push_back("Inventory/" + f);
                      return v;
                  }()))
            << name;
        TearDown();
    }
}

// The stored value is a position in a list running from strongest to none, not a zip level: 0 to 3
// give 9, 7, 5 and 3, and 4 gives 0. A missing setting also gives 0.
TEST_F(BackupTest, LevelsFromMaxToNone) {
    struct Case {
        std::string stored;
        std::int32_t level;
    } cases[] = {{"0", 9}, {"1", 7}, {"2", 5}, {"3", 3}, {"4", 0}, {"Not Found", 0}};
    for (const auto& c : cases) {
        // Deleting the project's whole section makes the level read as missing.
        if (c.stored == "Not Found") vb::DeleteSetting("QorvexPlim", "Project Backup Setup\\Inventory");
        else ConfigureUsual({{b::kCompressLevel, c.stored}});
        EXPECT_EQ(modProjectBackup::GetZipCompressLevel(), c.level) << c.stored;
    }
    // A position beyond the five choices falls back to no compression.
    EXPECT_EQ(modProjectBackup::GetZipCompressValue(7), 0);
    ConfigureUsual({{b::kCompressLevel, "4"}});
    Backup();
    const auto stored = ziptest::ReadArchive((out / "Inventory_20240105.zip").string());
    // Without this, an unreadable archive would give no entries and the loop below would pass
    // without checking anything.
    ASSERT_FALSE(stored.empty());
    for (const auto& e : stored) EXPECT_EQ(e.method, ZIP_CM_STORE) << e.name;
}

// A failed run must leave the earlier archive byte for byte as it was, leave no partial file
// beside it and close its progress window. The numbers are VB's: 61 is disk full and 70 is
// permission denied. Missing libraries are told in a message box instead and report no error.
TEST_F(BackupTest, AFailedRunKeepsTheOlderArchive) {
    const fs::path archive = out / "Inventory_20240105.zip";
    struct Case {
        const char* what;
        vbzip::testing::Fault fault;
        bool readOnly;
        long error;          // reported through the error form, 0 for none
        std::string prompt;  // "" for none
    } cases[] = {
        {"write fails", vbzip::testing::Fault::WriteFails, false, 61, ""},
        {"read-only archive", vbzip::testing::Fault::None, true, 70, ""},
        {"libraries missing", vbzip::testing::Fault::LibrariesMissing, false, 0,
         "You need to register VBZip_Control.ocx and ensure the DLLS Zipdll.dll and Zipit.dll are present before Project "
         "Backup will work!"},
    };
    for (const auto& c : cases) {
        SetUp();
        ConfigureUsual({{b::kShowProgress, "1"}});
        // The text is no zip at all; it only has to be recognisable if it is still there
        // afterwards.
        WriteFile(archive, "yesterday's archive");
        // On POSIX systems, replacing a file by renaming another over it needs write access to the
        // folder only, so error 70 shows that the file's own read-only state is respected.
        if (c.readOnly) fs::permissions(archive, fs::perms::owner_write, fs::perm_options::remove);
        vbzip::testing::SetFault(c.fault);
        Backup();
        EXPECT_EQ(ReadFile(archive), "yesterday's archive") << c.what;
        EXPECT_EQ(Listing(out), std::vector<std::string>{"Inventory_20240105.zip"}) << c.what;
        if (c.error) {
            ASSERT_EQ(errors.errors.size(), 1u) << c.what;
            EXPECT_EQ(errors.errors[0].Number, c.error);
            EXPECT_EQ(errors.errors[0].Source, "QorvexPlim.modProjectBackup.DoZip");
        } else {
            EXPECT_TRUE(errors.errors.empty()) << c.what;
        }
        EXPECT_EQ(Prompts(), c.prompt.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.prompt}) << c.what;
        EXPECT_FALSE(ProgressWindowShown()) << c.what;
        EXPECT_EQ(modProjectBackup::ProgressWindow(), nullptr);
        TearDown();
        // Cleared by hand, because the next case may again expect exactly one error.
        errors.errors.clear();
    }
}

TEST_F(BackupTest, TwoFilesWithOneBareNameWithoutStorePathWriteNothing) {
    fs::create_directories(work / "old");
    // Without stored paths this copy and the project's own module would both become the entry
    // modInventory.bas, so the run names both files and stops before writing.
    WriteFile(work / "old" / "modInventory.bas", "an older copy");
    ConfigureUsual({{b::kIncludeAllSubfolders, "1"}});
    Backup();
    ASSERT_EQ(Prompts().size(), 1u);
    // named as this machine's disks name them
    EXPECT_NE(Prompts()[0].find((work / "modInventory.bas").string()), std::string::npos) << Prompts()[0];
    EXPECT_NE(Prompts()[0].find((work / "old" / "modInventory.bas").string()), std::string::npos) << Prompts()[0];
    EXPECT_EQ(Prompts()[0].find('\\'), std::string::npos) << Prompts()[0];
    EXPECT_TRUE(Listing(out).empty());

    // With paths stored the two entries differ, so the same files can be packed: the project's six
    // and the older copy make seven.
    ConfigureUsual({{b::kIncludeAllSubfolders, "1"}, {b::kStorePath, "1"}});
    Backup();
    const auto entries = ziptest::ReadArchive((out / "Inventory_20240105.zip").string());
    EXPECT_EQ(entries.size(), kProjectFiles.size() + 1);
}

TEST_F(BackupTest, FileListsOfGroupsOtherFilesAndFolderTrees) {
    // A second project in a folder of its own, with a file beside it and one in a subfolder.
    const fs::path second = root / "Second";
    fs::create_directories(second / "deep" / "deeper");
    WriteFile(second / "Second.vbp", "Type=Exe\r\nModule=modS; modS.bas\r\nName=\"Second\"\r\n");
    WriteFile(second / "modS.bas", "Attribute VB_Name = \"modS\"\r\n");
    WriteFile(second / "notes.txt", "n");
    WriteFile(second / "deep" / "deeper" / "x.txt", "x");
    WriteFile(work / "readme.txt", "r");
    vbe->VBProjects()->AddFromFile((second / "Second.vbp").string());
    // Inventory is made active explicitly, because without the group option the list covers the
    // active project alone.
    vbe->SetActiveVBProject(project);
    // GetZipFiles returns Windows-style paths, so the expected ones are converted the same way.
    auto w = [](const fs::path& p) { return os::ToWindowsPath(p); };
    std::vector<std::string> inventory;
    for (const auto& f : kProjectFiles) inventory.push_back(w(work / f));
    // Other files are taken from a project's own folder but not from below it, so x.txt appears
    // only with the folder trees. That last option reaches the second project even though the
    // group option is off.
    struct Case {
        const char* what;
        std::map<std::string_view, std::string> values;
        std::vector<std::string> extra;  // beside the active project's own files
    } cases[] = {
        {"project alone", {}, {}},
        {"other files", {{b::kIncludeOtherFiles, "1"}}, {w(work / "readme.txt")}},
        {"group", {{b::kDoGroup, "1"}}, {w(second / "Second.vbp"), w(second / "modS.bas")}},
        {"group and other files", {{b::kDoGroup, "1"}, {b::kIncludeOtherFiles, "1"}},
         {w(work / "readme.txt"), w(second / "Second.vbp"), w(second / "modS.bas"), w(second / "notes.txt")}},
        {"folder trees of every project, group off", {{b::kIncludeAllSubfolders, "1"}},
         {w(work / "readme.txt"), w(second / "Second.vbp"), w(second / "modS.bas"), w(second / "notes.txt"),
          w(second / "deep" / "deeper" / "x.txt")}},
    };
    for (const auto& c : cases) {
        Configure(c.values);
        const auto list = modProjectBackup::GetZipFiles();
        ASSERT_TRUE(list) << c.what;
        std::vector<std::string> expected = inventory;
        expected.insert(expected.end(), c.extra.begin(), c.extra.end());
        // The contents are compared first with both sides sorted alike; the order of the list
        // itself is checked next, and it ignores letter case.
        EXPECT_EQ(Sorted(*list), Sorted(expected)) << c.what;
        EXPECT_TRUE(std::is_sorted(list->begin(), list->end(), [](const std::string& a, const std::string& b) {
            return vb::UCase(a) < vb::UCase(b);
        })) << c.what;
    }
    // Duplicates are matched exactly, so "a" and "A" both stay, and the first occurrence of each
    // keeps its place.
    EXPECT_EQ(modProjectBackup::RemoveDups({"a", "A", "b", "a", "A"}), (std::vector<std::string>{"a", "A", "b"}));
    EXPECT_TRUE(errors.errors.empty());
}

TEST_F(BackupTest, LinkedFoldersAreFollowedOnceAndALinkCycleEnds) {
    // In the project's folder: a folder holding a link back to the project's folder and one to itself,
    // and two links to one folder outside, which links back into the project's folder as well.
    const fs::path shared = root / "shared";
    fs::create_directories(work / "sub");
    fs::create_directories(shared);
    WriteFile(work / "sub" / "a.txt", "a");
    WriteFile(shared / "s.txt", "s");
    // A relative link target is resolved from the folder holding the link, so "up" leads to the
    // project's folder and "self" to sub itself. A walk that did not remember visited folders
    // would never end here.
    fs::create_directory_symlink("..", work / "sub" / "up");
    fs::create_directory_symlink("../sub", work / "sub" / "self");
    fs::create_directory_symlink(work, shared / "back");
    fs::create_directory_symlink(shared, work / "lib");
    fs::create_directory_symlink(shared, work / "lib2");
    ConfigureUsual({{b::kIncludeAllSubfolders, "1"}, {b::kStorePath, "1"}});
    const auto list = modProjectBackup::GetZipFiles();
    ASSERT_TRUE(list);
    std::vector<std::string> expected;
    for (const auto& f : kProjectFiles) expected.push_back(os::ToWindowsPath(work / f));
    // The shared folder is reachable through lib and lib2, but its file is listed once, under lib.
    expected.push_back(os::ToWindowsPath(work / "lib" / "s.txt"));
    expected.push_back(os::ToWindowsPath(work / "sub" / "a.txt"));
    EXPECT_EQ(Sorted(*list), Sorted(expected));

    Backup();
    EXPECT_TRUE(Prompts().empty());
    // Six project files plus the two found through the walk make eight entries.
    EXPECT_EQ(ziptest::ReadArchive((out / "Inventory_20240105.zip").string()).size(), expected.size());
}

TEST_F(BackupTest, TheProgressBarRunsFrom2To110AndTheWindowCloses) {
    // The folder walk is needed here, as that is when posted calls get their turn while Backup is
    // still running.
    ConfigureUsual({{b::kShowProgress, "1"}, {b::kIncludeAllSubfolders, "1"}});
    // The bar exists only during the run: hook it when the walk lets messages through.
    std::vector<double> values;
    std::string caption;
    // If the window does not exist yet, the hook posts itself again and retries at the next turn.
    // Once it finds the window, it records the current value and then listens for each later one.
    std::function<void()> hook = [&] {
        if (frmProgress* p = modProjectBackup::ProgressWindow()) {
            if (!p->prgProject.ValueSet) {
                values.push_back(p->prgProject.Value());
                caption = p->Caption();
                p->prgProject.ValueSet = [&values, p] { values.push_back(p->prgProject.Value()); };
            }
        } else {
            os::Post(hook);
        }
    };
    os::Post(hook);
    Backup();
    // Checked before the first four values are taken, as begin() + 4 would otherwise run past the
    // end; the fifth leaves room for the final 110.
    ASSERT_GE(values.size(), 5u);
    EXPECT_EQ(std::vector<double>(values.begin(), values.begin() + 4), (std::vector<double>{3, 6, 10, 10}));
    EXPECT_EQ(values.back(), 110);
    // The bar may stand still, as with the two 10s, but must never move back.
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_EQ(caption, "Progress");
    EXPECT_EQ(modProjectBackup::ProgressWindow(), nullptr);
    EXPECT_FALSE(ProgressWindowShown());
    EXPECT_TRUE(fs::exists(out / "Inventory_20240105.zip"));
}

TEST_F(BackupTest, ASecondRunDuringTheFolderWalkIsRefused) {
    ConfigureUsual({{b::kIncludeAllSubfolders, "1"}});
    bool ranDuring = false;
    // Posted before the first run starts, so it executes inside that run's folder walk and calls
    // the command a second time from there.
    os::Post([&] {
        ranDuring = modProjectBackup::Running();
        Backup();
    });
    Backup();
    // Proves that the second call really came during the first; otherwise the single message below
    // would mean little.
    EXPECT_TRUE(ranDuring);
    EXPECT_EQ(Prompts(), std::vector<std::string>{"Project Backup is already running; start it again when it has finished."});
    // The refused call must not disturb the first run, which still packs all six files and clears
    // the running flag at its end.
    EXPECT_TRUE(ziptest::ReadArchive((out / "Inventory_20240105.zip").string()).size() == kProjectFiles.size());
    EXPECT_FALSE(modProjectBackup::Running());
}

// With writes held, the command refuses with a message instead of running and appearing to have
// made a backup.
TEST_F(BackupTest, UnderDryRunTheCommandSaysSoAndWritesNothing) {
    ConfigureUsual();
    os::SetWritesHeld(true);
    Backup();
    EXPECT_EQ(Prompts(), std::vector<std::string>{"Project Backup writes the archive as it runs, so it does not run under --dry-run."});
    EXPECT_TRUE(Listing(out).empty());
}

}  // namespace
}  // namespace sourcecontrol_test
