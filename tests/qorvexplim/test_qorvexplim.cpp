// End-to-end tests of the host program: each runs the built qorvexplim on a temporary copy of the example
// project with a store file of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "HostRun.h"

namespace fs = std::filesystem;

namespace {

using hostrun::Read;
using hostrun::Result;

// Opens in binary, so the CR LF line ends and single bytes that the tests compare reach the disk
// as given. An existing file is cut to nothing first, which lets a test overwrite a store with
// damaged bytes.
void Write(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Gives each test a folder of its own with a copy of the example project and the path of a store.
// The tests drive the program as a separate process and judge it by three things: its exit status,
// what it wrote to its two output streams, and the bytes left on disk.
class HostProgram : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time apart, and the test's name
        // keeps the tests of one process apart. A folder left by an earlier process that had the
        // same id is removed before the new one is made, so no old store or capture file is taken
        // for this test's.
        dir_ = fs::temp_directory_path() / ("qp_app_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Without the recursive option this copies the files directly in the example folder and
        // leaves out subfolders. Tests change the copy, so the example itself stays as it is for
        // the next one.
        fs::copy(fs::path(QP_EXAMPLES_DIR) / "Inventory", dir_ / "Inventory");
        project_ = (dir_ / "Inventory" / "Inventory.vbp").string();
        // Names the store but does not create it. The file appears when a run of the program makes
        // it, and tests rely on that by checking that a refused command or a preview left no file
        // here.
        store_ = (dir_ / "registry.db").string();
    }
    // This form of remove_all throws when something cannot be removed, so a test that takes away
    // write permission from a folder has to give it back before it ends.
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the program with a store file of this test (first, unless `withStore` is false).
    Result Run(const std::vector<std::string>& args, bool withStore = true) {
        // RunIn puts --registry and the store ahead of the arguments, and leaves the option out
        // for an empty path. Tests pass false for `withStore` when the arguments name a store
        // themselves, or when the command has to work with no store named.
        return hostrun::RunIn(dir_, withStore ? fs::path(store_) : fs::path(), args);
    }

    // Every file of the project copy, for "changes no file".
    std::vector<std::pair<std::string, std::string>> Snapshot() const {
        // Holds pairs of file name and bytes, so comparing two snapshots finds a file added,
        // removed or renamed as well as one whose content changed. A directory iterator gives no
        // fixed order; sorting makes two snapshots of the same files equal and lets tests pair
        // entries by index.
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& e : fs::directory_iterator(dir_ / "Inventory")) files.emplace_back(e.path().filename(), Read(e.path()));
        std::sort(files.begin(), files.end());
        return files;
    }

    std::string Module() const { return Read(dir_ / "Inventory" / "modInventory.bas"); }

    fs::path dir_;
    std::string project_, store_;
};

// The captions keep the ampersands that mark their access keys and are joined by slashes. The dry
// run test reaches the same command without ampersands and with "|" between the parts, so the two
// tests together cover both spellings of a path.
const char* kShowErrorScript =
    "# standard error handler on AddItem\n"
    "proc modInventory AddItem\n"
    "click \"Code Window/Pr&oc. Ru-Rivaz/&Standard Errors/&Show\"\n";

// Runs the steps from a script file, then compares the project before and after: the module must
// have gained the error handler, the other files must have the same bytes, and the message must
// name the saved file.
TEST_F(HostProgram, ScriptClicksACodeCommandAndSavesTheChangedFileOnly) {
    Write(dir_ / "steps.txt", kShowErrorScript);
    const auto before = Snapshot();
    const Result r = Run({"--script", (dir_ / "steps.txt").string(), project_});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string module = Module();
    // Pins where the handler goes: straight after the signature, with one empty line between, and
    // with CR LF at each line end. A bare LF or a second blank line would make the search fail.
    EXPECT_NE(module.find("Public Function AddItem(ByVal strName As String, ByVal lngQuantity As Long, ByVal curPrice "
                          "As Currency) As clsItem\r\n\r\nOn Error GoTo errHandler\r\n"),
              std::string::npos)
        << module;
    EXPECT_NE(module.find("Err.Source & "), std::string::npos);
    const auto after = Snapshot();
    // Has to stop the test on a mismatch, because the loop below walks both lists with one index.
    // With equal counts and sorted names, entry i stands for the same file in both.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (after[i].first == "modInventory.bas") {
            EXPECT_NE(after[i].second, before[i].second);
        } else {
            EXPECT_EQ(after[i].second, before[i].second) << after[i].first << " changed";
        }
    }
    // The summary goes to standard error. The expected path comes from Named, since the program
    // shortens a path that lies below the working folder and prints others as they are, and where
    // the temporary folder lies depends on the machine.
    EXPECT_NE(r.err.find("saved " + hostrun::Named(dir_ / "Inventory" / "modInventory.bas")), std::string::npos) << r.err;
}

// The patch has to be the first thing on standard output, so that the output can be redirected to
// a file and applied, and the project on disk must be byte for byte what it was.
TEST_F(HostProgram, DryRunPrintsTheDiffAndLeavesTheFilesAlone) {
    const auto before = Snapshot();
    const Result r = Run({"--dry-run", project_, "proc modInventory AddItem",
                          "click 'Code Window|Proc. Ru-Rivaz|Standard Errors|Show'"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Snapshot(), before);
    // rfind with position 0 can match at the start alone, so this asks whether the output begins
    // with the header. A plain find would also accept a header that follows other text.
    EXPECT_EQ(r.out.rfind("--- a/modInventory.bas\n+++ b/modInventory.bas\n@@ -", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("\n+On Error GoTo errHandler\r\n"), std::string::npos) << "lines keep their CR";
}

// The dry run's diff, applied to copies of the CRLF project with patch -p1 and with git apply, gives the
// very bytes the real run saves.
TEST_F(HostProgram, DryRunDiffAppliedWithPatchOrGitGivesTheSavedFiles) {
    // Both procedures are in the same module, so the diff has to carry two separate edits to one
    // file, and the second must still fit once the first has added lines above or below it.
    const std::vector<std::string> steps = {"proc modInventory AddItem",
                                            "click 'Code Window/Proc. Ru-Rivaz/Standard Errors/Show'",
                                            "proc modInventory StockValue",
                                            "click 'Code Window/Proc. Ru-Rivaz/Standard Errors/Show'"};
    std::vector<std::string> args = {"--dry-run", project_};
    args.insert(args.end(), steps.begin(), steps.end());
    const Result dry = Run(args);
    ASSERT_EQ(dry.status, 0) << dry.err;
    Write(dir_ / "changes.diff", dry.out);
    // Each tool works on its own untouched copy, in a folder named after the tool; the comparison
    // at the end finds the copies by those names. The copies have to be made before the real run
    // below, which changes the project folder.
    for (const char* tool : {"patch", "git"}) {
        const fs::path copy = dir_ / tool;
        fs::copy(dir_ / "Inventory", copy);
        const fs::path diff = dir_ / "changes.diff";
        // patch reads the diff from standard input in the copy's folder, and -p1 strips the "a/"
        // and "b/" from its names. git gets the diff's path as an argument, through GitApply,
        // which stops it from looking for a repository above the copy.
        const Result applied = std::string(tool) == "patch"
                                   ? hostrun::Spawn(dir_, {"patch", "-s", "-p1"}, diff, copy)
                                   : hostrun::GitApply(dir_, diff, copy);
        ASSERT_EQ(applied.status, 0) << tool << " refused the diff:\n" << applied.err << dry.out;
    }
    std::vector<std::string> real = {project_};
    real.insert(real.end(), steps.begin(), steps.end());
    ASSERT_EQ(Run(real).status, 0);
    const auto saved = Snapshot();
    // Proves that the real run did change the module. If the steps had no effect, comparing the
    // saved files with the patched copies would say nothing about the diff.
    ASSERT_NE(Read(dir_ / "Inventory" / "modInventory.bas"), Read(fs::path(QP_EXAMPLES_DIR) / "Inventory" / "modInventory.bas"));
    for (const char* tool : {"patch", "git"})
        for (const auto& [name, bytes] : saved) EXPECT_EQ(Read(dir_ / tool / name), bytes) << tool << ": " << name;
}

// Takes the captions of the Add-Ins menu from the printed table and compares them as a list, so an
// item that is missing, added or out of order fails the test. The header is pinned too, since
// scripts may split the rows by its columns.
TEST_F(HostProgram, MenusOnAFreshStoreListTheDefaultAddInsItemsInOrder) {
    const Result r = Run({"menus", project_});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("BAR\tPATH\tTOOLTIP\tGROUP\tVISIBLE\tENABLED\n", 0), 0u);
    std::vector<std::string> addIns;
    std::istringstream lines(r.out);
    // A row is tab separated, with the bar first and the path second. The text between the prefix
    // and the next tab is the caption: "Menu Bar", tab, "&Add-Ins/&Hot Key Setup", tab gives "&Hot
    // Key Setup". Rows of other bars lack the prefix and are skipped.
    for (std::string line; std::getline(lines, line);) {
        const std::string prefix = "Menu Bar\t&Add-Ins/";
        if (line.rfind(prefix, 0) == 0) addIns.push_back(line.substr(prefix.size(), line.find('\t', prefix.size()) - prefix.size()));
    }
    const std::vector<std::string> expected = {
        "&Procedure Builder", "P&roperty Builder", "A&uto Coder",       "Cod&e Maintenance",   "&word Complete",
        "Word C&omplete Setup", "S&QL Formatter", "D&B Data Scripter", "&Template Coder",     "Standards &Monitor",
        "Strings Writer",     "&Control Coder",   "Control Defaulter", "&General Options",   "Auto Documentor",
        "&Hot Key Setup"};
    EXPECT_EQ(addIns, expected) << r.out;
    // A control appears once, under the path it is reached by.
    EXPECT_NE(r.out.find("Code Window\tPr&oc. Ru-Rivaz/&Standard Errors/&Show\t"), std::string::npos);
    // The newline in front ties the search to the start of a row, so it looks for rows whose bar
    // is "Add-Ins". The menu's items must be listed under "Menu Bar" and not a second time under a
    // bar of their own.
    EXPECT_EQ(r.out.find("\nAdd-Ins\t"), std::string::npos);
}

// menus --all: every Add-Ins menu item and toolbar button, on or off as the store has it, and the setting
// that turns it on; turned on, it is there.
TEST_F(HostProgram, MenusAllListsEveryItemWithItsStateAndTheSettingThatTurnsItOn) {
    // Runs the listing afresh at each call, so it can be compared before and after a setting
    // changes. The checks inside are EXPECT ones because googletest's ASSERT macros return without
    // a value, which a function that returns the lines does not allow.
    auto rows = [&] {
        const Result r = Run({"menus", "--all", project_});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out.rfind("BAR\tPATH\tTOOLTIP\tSTATE\tSETTING\n", 0), 0u) << r.out;
        EXPECT_NE(r.err.find("turned on by \"qorvexplim settings set Options SETTING True\""), std::string::npos) << r.err;
        std::vector<std::string> lines;
        std::istringstream in(r.out);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    };
    // Compares whole rows, so a match covers the bar, path, tooltip, state and setting together. A
    // search for part of a row would accept an item listed with the wrong state.
    auto has = [](const std::vector<std::string>& lines, const std::string& row) {
        return std::find(lines.begin(), lines.end(), row) != lines.end();
    };
    const auto first = rows();
    // The header counts as a line, which makes 1 + 54 + 55 + 23 = 133. Adding or removing an item
    // of one of these kinds means changing its number here.
    EXPECT_EQ(first.size(), 1u + 54 + 55 + 23) << "a header, the menu items, the toolbar buttons, the code window's popup items";
    // Menu items have a path and an empty tooltip, toolbar buttons an empty path and a tooltip, so
    // two tabs in a row stand at different places in the two kinds. The rows cover both kinds,
    // each switched on and switched off.
    for (const char* row : {"Menu Bar\t&Add-Ins/&Procedure Builder\t\ton\tSPB35nM164",
                            "Menu Bar\t&Add-Ins/Project Stats\t\toff\txdfgh456dhgfhdhhdfghgfhnM164",
                            "Menu Bar\t&Add-Ins/DB Class Generator\t\toff\tsdfgsdfg352dfgsdfgnM164",
                            "Standard\t\tSearch\ton\tSS66b165", "Standard\t\tProcedure Builder\toff\tSPB35b165"}) {
        EXPECT_TRUE(has(first, row)) << row;
    }
    // Uses the setting named in the last column of the row checked above, as a person following
    // the listing would. The listing must then say "on", and the plain menus command must show the
    // item.
    ASSERT_EQ(Run({"settings", "set", "Options", "xdfgh456dhgfhdhhdfghgfhnM164", "True"}).status, 0);
    EXPECT_TRUE(has(rows(), "Menu Bar\t&Add-Ins/Project Stats\t\ton\txdfgh456dhgfhdhhdfghgfhnM164"));
    EXPECT_NE(Run({"menus", project_}).out.find("Menu Bar\t&Add-Ins/Project Stats\t"), std::string::npos);
}

// A round trip: one store is exported to a file, the file is imported into a store that does not
// exist yet, and the second store's export must have the same bytes as the first.
TEST_F(HostProgram, SettingsExportThenImportIntoAnEmptyStoreReproducesIt) {
    ASSERT_EQ(Run({"settings", "reset"}).status, 0);
    // The value mixes a letter outside ASCII with quotes and a backslash, the characters that a
    // .reg file writes with a backslash in front. A fault in escaping on export or in unescaping
    // on import would alter it on the way.
    ASSERT_EQ(Run({"settings", "set", "--force", "Custom", "Name", "Caf\xc3\xa9 \"quoted\" \\ back"}).status, 0);
    const Result exported = Run({"settings", "export", (dir_ / "one.reg").string()});
    ASSERT_EQ(exported.status, 0) << exported.err;
    const std::string text = Read(dir_ / "one.reg");
    ASSERT_EQ(text.rfind("REGEDIT4", 0), 0u);
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\QorvexPlim\\Options]"),
              std::string::npos);

    const std::string other = (dir_ / "other.db").string();
    // Run gets false here because the arguments bring their own --registry; the fixture's store
    // takes no part from here on.
    ASSERT_EQ(Run({"--registry", other, "settings", "import", (dir_ / "one.reg").string()}, false).status, 0);
    // With no file name the export goes to standard output, so comparing it with the file's text
    // also shows that the two ways of exporting write the same bytes.
    const Result again = Run({"--registry", other, "settings", "export"}, false);
    ASSERT_EQ(again.status, 0);
    EXPECT_EQ(again.out, text);
    const Result value = Run({"--registry", other, "settings", "get", "Custom", "Name"}, false);
    EXPECT_EQ(value.out, "Caf\xc3\xa9 \"quoted\" \\ back\n");
}

// Goes through the life of a value: set, list, get, delete, and get after the delete. --force is
// needed because the add-in reads no section "Sec". The exit status tells the failures apart: 1
// for a value the store lacks, 2 for a command that does not exist.
TEST_F(HostProgram, SettingsGetSetDeleteAndList) {
    ASSERT_EQ(Run({"settings", "set", "--force", "Sec", "A", "1"}).status, 0);
    ASSERT_EQ(Run({"settings", "set", "--force", "Sec", "B", "two words"}).status, 0);
    EXPECT_EQ(Run({"settings", "list", "Sec"}).out, "[Sec]\nA=1\nB=two words\n");
    EXPECT_EQ(Run({"settings", "get", "Sec", "B"}).out, "two words\n");
    ASSERT_EQ(Run({"settings", "delete", "Sec", "A"}).status, 0);
    const Result missing = Run({"settings", "get", "Sec", "A"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("no value \"A\" in section \"Sec\""), std::string::npos) << missing.err;
    EXPECT_EQ(Run({"settings", "frobnicate"}).status, 2);
}

// A section or value that the store does not hold is named, with the nearest it holds, by every command
// that reads or deletes one, and nothing changes.
TEST_F(HostProgram, SettingsNameAMissingSectionOrValueWithTheNearest) {
    // Two values and two sections are stored so that the order of the suggestions can be checked.
    // "Colur" is one letter away from "Colour" but two edits from "Column" (r becomes m, n is
    // added), so "Colour" must come first.
    ASSERT_EQ(Run({"settings", "set", "--force", "Options", "Colour", "1"}).status, 0);
    ASSERT_EQ(Run({"settings", "set", "--force", "Options", "Column", "2"}).status, 0);
    ASSERT_EQ(Run({"settings", "set", "--force", "Layout", "Width", "3"}).status, 0);
    const std::string section = "no section \"Optoins\" (the nearest: Options, Layout)\n";
    const std::string value = "no value \"Colur\" in section \"Options\" (the nearest: Colour, Column)\n";
    // The second row misses the section while naming a value that exists elsewhere: the section is
    // what must be reported, as a value can be looked up only inside a section that exists.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"settings", "delete", "Optoins"}, "qorvexplim: settings delete: " + section},
        {{"settings", "delete", "Optoins", "Colour"}, "qorvexplim: settings delete: " + section},
        {{"settings", "delete", "Options", "Colur"}, "qorvexplim: settings delete: " + value},
        {{"settings", "get", "Options", "Colur"}, "qorvexplim: settings get: " + value},
        {{"settings", "list", "Optoins"}, "qorvexplim: settings list: " + section},
    };
    // An export prints the store's settings as text, which makes it a handy picture of them.
    // Taking it before the failing commands and again after them shows that none of the deletes
    // touched a neighbouring name.
    const std::string before = Run({"settings", "export"}).out;
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(args[1] + " " + args[2]);
        const Result r = Run(args);
        EXPECT_EQ(r.status, 1);
        // Compares all of standard error, not a part of it, so a further warning or a second
        // sentence would fail the row.
        EXPECT_EQ(r.err, message);
    }
    EXPECT_EQ(Run({"settings", "export"}).out, before);
}

// settings set takes what the add-in reads: a section or name no reader reads is refused with the nearest
// known ones (exit 2, nothing stored) unless --force, and a flag or check box is stored as its readers take
// it ("yes" read as a flag would be an error, and as a check box would turn it off).
TEST_F(HostProgram, SettingsSetTakesTheNamesTheAddInReadsAndFlagsAsTrueOrFalse) {
    const std::string item = "xdfgh456dhgfhdhhdfghgfhnM164";  // Add-Ins/Project Stats
    // One call of "settings set" and what it leaves. `set` holds the words after the command, with
    // --force in front where it is used, and `err` is a part of the message. `stored` is what a
    // get returns afterwards, which for a refused value is the one stored before.
    struct Case {
        std::vector<std::string> set;
        int status;
        std::string err;     // "" for none
        std::string stored;  // the value get gives after it, "" for none
    };
    // The rows share one store and run from top to bottom, so a row's `stored` can depend on those
    // above. "aiwera45dieuf" is set to -5 and must still be -5 after "abc", 99999999999 and
    // -2147483649 are refused; then 2147483647, the largest number allowed, replaces it. Inserting
    // or moving a row means checking the rows after it.
    const std::vector<Case> cases = {
        {{"Options", item, "yes"}, 0, "qorvexplim: settings set: Options " + item + " is a flag: stored True for \"yes\"\n", "True"},
        {{"Options", item, "0"}, 0, "stored False for \"0\"", "False"},
        {{"Options", item, "True"}, 0, "", "True"},
        {{"Options", item, "maybe"}, 2, "Options " + item + " is a flag: give True or False, not \"maybe\"", "True"},
        {{"Options", "y234wazappppff", "True"}, 0, "Options y234wazappppff is a check box: stored 1 for \"True\"", "1"},
        {{"Options", "CoNu11", "80"}, 0, "", "80"},
        {{"Options", "aiwera45dieuf", "-5"}, 0, "", "-5"},
        {{"Options", "aiwera45dieuf", "abc"}, 2,
         "Options aiwera45dieuf is a number: give a whole number from -2147483648 to 2147483647, not \"abc\"", "-5"},
        // A number its readers cannot convert (CLng's 32 bits), or one outside what they take, is refused.
        {{"Options", "aiwera45dieuf", "99999999999"}, 2, "give a whole number from -2147483648 to 2147483647, not 99999999999", "-5"},
        {{"Options", "aiwera45dieuf", "-2147483649"}, 2, "not -2147483649", "-5"},
        {{"Options", "aiwera45dieuf", "2147483647"}, 0, "", "2147483647"},
        {{"Options", "SFLL122", "99999999999999999999999"}, 2,
         "Options SFLL122 is a number: give a whole number from 20 to 999, not 99999999999999999999999", ""},
        {{"Options", "SFLL122", "-5"}, 2, "give a whole number from 20 to 999, not -5", ""},
        {{"Options", "SFLL122", "19"}, 2, "from 20 to 999, not 19", ""},
        {{"Options", "SFLL122", "0999"}, 0, "", "0999"},
        {{"Options", "rdfh311dfhds", "4"}, 2, "from 0 to 3, not 4", ""},
        {{"Options", "xdfgh456dhgfhdhhdfghgfhnM16", "True"}, 2,
         "qorvexplim: settings set: the add-in reads no value \"xdfgh456dhgfhdhhdfghgfhnM16\" in Options (the nearest: " + item +
             ", ",
         ""},
        {{"Optoins", "CoNu11", "80"}, 2, "the add-in reads no section \"Optoins\" (the nearest: Options, ", ""},
        {{"--force", "Optoins", "CoNu11", "yes"}, 0, "", "yes"},
        // the store keeps Windows-1252 text: a letter it holds is stored, one it cannot hold is refused
        // (not stored as "?")
        {{"--force", "Optoins", "CoNu11", "café"}, 0, "", "café"},
        {{"--force", "Optoins", "CoNu11", "公司"}, 2,
         "qorvexplim: settings set: \"公司\" holds a character the settings store (Windows-1252) cannot hold; "
         "nothing was stored\n",
         "café"},
        {{"--force", "Optoins", "名", "x"}, 2, "\"名\" holds a character the settings store", ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"settings", "set"};
        args.insert(args.end(), c.set.begin(), c.set.end());
        SCOPED_TRACE(args.back());
        const Result r = Run(args);
        EXPECT_EQ(r.status, c.status) << r.err;
        // An empty string is found in any text, so a row that expects silence needs a check of its
        // own; the search below would pass whatever was printed.
        if (c.err.empty()) {
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        }
        // Section, name and value are the last three words whether or not --force stands in front,
        // so they are counted from the end. With four words the section is at 4 - 3 = 1, with
        // three words at 0.
        const auto& section = c.set[c.set.size() - 3];
        const Result get = Run({"settings", "get", section, c.set[c.set.size() - 2]});
        // When nothing is stored, get prints nothing on standard output, not even a line end; a
        // stored value comes back with one line end after it.
        EXPECT_EQ(get.out, c.stored.empty() ? "" : c.stored + "\n") << get.err;
    }
    // "yes" turned the item on
    ASSERT_EQ(Run({"settings", "set", "Options", item, "yes"}).status, 0);
    EXPECT_NE(Run({"menus", project_}).out.find("Menu Bar\t&Add-Ins/Project Stats\t"), std::string::npos);
}

// The key lies under HKEY_CURRENT_USER like the settings, but in another branch. An import accepts
// keys below the settings root alone, and a file with a key elsewhere must fail with that reason.
TEST_F(HostProgram, SettingsImportRefusesKeysOutsideTheSettingsRoot) {
    Write(dir_ / "evil.reg",
          "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Microsoft\\Visual Basic\\6.0\\Addins\\Other.Connect]\r\n"
          "\"LoadBehavior\"=dword:00000001\r\n");
    const Result r = Run({"settings", "import", (dir_ / "evil.reg").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("is not below the settings root"), std::string::npos) << r.err;
}

// Both files name a key outside the settings root in a form that a simple look at the start of
// each line would miss. The import has to judge the key that would be written, however the line is
// spelled or encoded.
TEST_F(HostProgram, SettingsImportRefusesKeysTheImporterWouldResolveOutsideTheRoot) {
    ASSERT_EQ(Run({"settings", "reset"}).status, 0);
    const Result before = Run({"settings", "export"});
    // A key line after a blank, and a UTF-16 file as the platform's registry editor saves it.
    const std::string evil = "[HKEY_CLASSES_ROOT\\QorvexPlim.Connect\\CLSID]\r\n@=\"{00000000-0000-0000-0000-000000000000}\"\r\n";
    // The two bytes FF FE mark UTF-16 with the low byte first. The text is ASCII, so each
    // character becomes its own byte followed by a zero byte: "W" turns into 57 00.
    std::string utf16 = "\xFF\xFE";
    for (char c : "Windows Registry Editor Version 5.00\r\n\r\n" + evil) utf16 += std::string{c, '\0'};
    // The space at the end of the first literal lands in front of the opening bracket, which gives
    // a key line that does not begin with "[".
    Write(dir_ / "blank.reg", "REGEDIT4\r\n\r\n " + evil);
    Write(dir_ / "utf16.reg", utf16);
    for (const char* file : {"blank.reg", "utf16.reg"}) {
        const Result r = Run({"settings", "import", (dir_ / file).string()});
        EXPECT_EQ(r.status, 1) << file;
        EXPECT_NE(r.err.find("is not below the settings root"), std::string::npos) << file << ": " << r.err;
    }
    // Refusing with a message is not enough: the export must match the one taken before, which
    // shows that no setting was written before the refusal.
    EXPECT_EQ(Run({"settings", "export"}).out, before.out);
}

// A folder already has the name the export should write to, so the export cannot put its file
// there. It has to say why and clean up after itself.
TEST_F(HostProgram, SettingsExportThatCannotWriteLeavesNothingBehind) {
    fs::create_directories(dir_ / "out.reg");
    const Result r = Run({"settings", "export", (dir_ / "out.reg").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("out.reg' (it is not a file)"), std::string::npos) << r.err;
    // Looks for a work file beside the target, named as the target plus a dot and more. The final
    // dot in "out.reg." keeps the folder "out.reg" itself from matching.
    for (const auto& e : fs::directory_iterator(dir_)) {
        EXPECT_EQ(e.path().string().find("out.reg."), std::string::npos) << e.path();
    }
}

// A store on a read-only medium is read and exported by the commands that only read it; a command that
// would change it fails and says why. The medium is a file system mounted read-only in a mount namespace
// of the program's own (as root), else a folder and file without write permission.
TEST_F(HostProgram, AStoreOnAReadOnlyMediumIsReadAndExported) {
    ASSERT_EQ(Run({"settings", "set", "--force", "Sec", "A", "1"}).status, 0);
    ASSERT_EQ(Run({"settings", "set", "--force", "Sec", "B", "two words"}).status, 0);
    const fs::path medium = dir_ / "medium";
    fs::create_directories(medium);
    // Permission bits do not stop root from writing, so as root a folder without write permission
    // would not act as a read-only medium. That is why the test prepares the medium in two ways.
    const bool root = ::geteuid() == 0;
    if (root) {
        // Tries the call once with a command that does nothing. A container may deny root a mount
        // namespace, and then the test is skipped, since its failure would say nothing about the
        // program.
        if (hostrun::Spawn(dir_, {"unshare", "-m", "true"}).status != 0) GTEST_SKIP() << "no mount namespace here";
    } else {
        // The order matters: the store is copied first, because no file can be added to a folder
        // once its write permission is gone. The execute permission stays on the folder, as
        // without it the file inside could not be opened.
        fs::copy_file(store_, medium / "registry.db");
        fs::permissions(medium / "registry.db", fs::perms::owner_read);
        fs::permissions(medium, fs::perms::owner_read | fs::perms::owner_exec);
    }
    // As root, the shell gets the mount point as $1 and the store as $2, mounts, copies the store
    // in and turns the mount read-only. After "shift 2" what remains is the program with its
    // arguments, and exec hands over to it, so the exit status is the program's. The mount ends
    // with that process, and each call starts from a new copy of the store.
    auto onMedium = [&](const std::vector<std::string>& args) {
        std::vector<std::string> argv;
        if (root)
            argv = {"unshare", "-m", "sh", "-c",
                    "mount -t tmpfs tmpfs \"$1\" && cp \"$2\" \"$1\"/registry.db && mount -o remount,ro \"$1\" && shift 2 && exec \"$@\"",
                    "sh", medium.string(), store_};
        argv.insert(argv.end(), {hostrun::Program(), "--registry", (medium / "registry.db").string()});
        argv.insert(argv.end(), args.begin(), args.end());
        return hostrun::Spawn(dir_, argv);
    };
    const std::string section = "[HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\QorvexPlim\\Sec]\r\n\"A\"=\"1\"\r\n";
    const struct {
        std::vector<std::string> args;
        int status;
        std::string out, err;  // what each stream holds
    } cases[] = {
        {{"settings", "list", "Sec"}, 0, "[Sec]\nA=1\nB=two words\n", ""},
        {{"settings", "get", "Sec", "B"}, 0, "two words\n", ""},
        {{"settings", "export"}, 0, section, ""},
        {{"settings", "export", (dir_ / "out.reg").string()}, 0, "", ""},
        {{"settings", "set", "--force", "Sec", "A", "2"}, 1, "",
         "The registry store " + (medium / "registry.db").string() + " is read-only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[1] + " " + c.args.back());
        const Result r = onMedium(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        // A row with an empty `out` asks for an empty stream, which the search after it cannot
        // check, since an empty text is found anywhere. A row with text passes when the stream
        // contains it. Standard error is handled the same way below.
        EXPECT_EQ(c.out.empty() ? r.out : std::string(), "");
        EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
        EXPECT_EQ(c.err.empty() ? r.err : std::string(), "");
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
    EXPECT_NE(Read(dir_ / "out.reg").find(section), std::string::npos);
    // As root the store on the medium existed only inside the mount namespace, so there is nothing
    // to read here. For another user the write permission has to come back, or TearDown could not
    // empty the folder.
    if (!root) {
        EXPECT_EQ(Read(medium / "registry.db"), Read(store_)) << "the store on the medium is as it was";
        fs::permissions(medium, fs::perms::owner_all);
    }
    // The refused set must not have reached the store that the copies came from either.
    EXPECT_EQ(Run({"settings", "get", "Sec", "A"}).out, "1\n");
}

// The group whose two projects share a module, with a class that has a default variable.
class SharedGroup : public HostProgram {
protected:
    // The base SetUp has to run first, because it removes and makes dir_ again; a group copied
    // earlier would be lost. The copy is recursive since the group's projects lie in folders below
    // it.
    void SetUp() override {
        HostProgram::SetUp();
        fs::copy(fs::path(QP_FIXTURES_DIR) / "vb6" / "shared", dir_ / "shared", fs::copy_options::recursive);
        group_ = (dir_ / "shared" / "Group.vbg").string();
    }
    // Like Snapshot, but through the subfolders and with the full path as the name, so that files
    // of the same name in two projects remain separate entries.
    std::vector<std::pair<std::string, std::string>> Files() const {
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& e : fs::recursive_directory_iterator(dir_ / "shared"))
            if (e.is_regular_file()) files.emplace_back(e.path().string(), Read(e.path()));
        std::sort(files.begin(), files.end());
        return files;
    }
    std::string group_;
};

// The single quote that opens the path is left open here; each use adds the item's caption and the
// closing quote. With "&Comment Block'" it becomes one step that clicks Code Window, Pr&oc.
// Ru-Rivaz, &Comments, &Comment Block.
const std::string kComments = "click 'Code Window/Pr&oc. Ru-Rivaz/&Comments/";

// The selection is set again before the second click, so the test does not depend on where the
// first one leaves it. The result is compared with the original bytes, which include the line that
// marks the default member; losing it on the way through the editor would change how the class
// behaves.
TEST_F(SharedGroup, CommentThenUncommentBlockGivesTheClassBackWithItsDefaultMember) {
    const auto before = Files();
    const Result r = Run({group_, "selection App.CDefault 3 1 4 1", kComments + "&Comment Block'",
                          "selection App.CDefault 3 1 4 1", kComments + "U&ncomment Block'"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Files(), before);
}

TEST_F(SharedGroup, CommentBlockOnTheLastLineAddsNoLineEnd) {
    const Result r = Run({group_, "selection App.modBlank 1 1 1 1", kComments + "&Comment Block'"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Read(dir_ / "shared" / "App" / "modBlank.bas"), "\r\nAttribute VB_Name = \"modBlank\"\r\n'Option Explicit");
}

TEST_F(SharedGroup, ASharedModuleChangedDifferentlyInTwoProjectsIsNotSaved) {
    const auto before = Files();
    const Result r = Run({group_, "selection App.modCommon 1 1 1 1", kComments + "&Comment Block'",
                          "selection Tools.modCommon 4 1 4 1", kComments + "&Comment Block'"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("is shared by App.modCommon and Tools.modCommon, which were changed differently; nothing was "
                         "saved"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(Files(), before);
}

// A table of commands that must fail. Exit 2 stands for a command line that is wrong as written,
// exit 1 for a run that could not be carried out, and after each the project's files must be
// unchanged.
TEST_F(HostProgram, FailuresExitWithAClearMessageAndChangeNoFile) {
    const auto before = Snapshot();
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    // Prepares paths that look like projects but cannot be opened as one: a folder with a
    // project's extension, a link to a device, and a link named "loop" whose target is its own
    // name, so that following it does not end.
    fs::create_directories(dir_ / "Folder.vbp");
    fs::create_symlink("/dev/null", dir_ / "Null.vbp");
    fs::create_directory_symlink("loop", dir_ / "loop");
    fs::create_directories(dir_ / "Empty");
    // a repository's folder, its project below it (and none in its .git)
    fs::create_directories(dir_ / "Repo" / "src");
    fs::create_directories(dir_ / "Repo" / ".git");
    std::ofstream(dir_ / "Repo" / "src" / "App.vbp") << "Type=Exe\r\n";
    // This one must not be offered. The row for "Repo" expects App.vbp followed directly by a line
    // end and "Try", so a second project in the list would fail it.
    std::ofstream(dir_ / "Repo" / ".git" / "Old.vbp") << "Type=Exe\r\n";
    // Ends the message of a usage error. Where a row adds it, the text before it is pinned up to
    // its end, so nothing may follow the sentence on that line; rows without it check a part of
    // the message.
    const std::string kTry = "\nTry 'qorvexplim --help'.\n";
    // Rows with exit 2 have to stay above the first row with exit 1. The table shares one store
    // file, and a usage error is checked by that file not existing; a run that gets further may
    // create it. Step numbers in the messages count from 1 and start after the project.
    const std::vector<Case> cases = {
        // Usage errors: one line, the hint, exit 2.
        {{}, 2, "qorvexplim: a project, or one of menus, settings, sourcesafe, register, unregister, help, is needed" + kTry},
        {{"--quite", project_}, 2, "qorvexplim: unknown option --quite (the nearest: --quiet,"},
        {{"--frobnicate", project_}, 2, "qorvexplim: unknown option --frobnicate (the nearest: "},
        {{"-Q", project_}, 2, "qorvexplim: unknown option -Q (the nearest: -q,"},
        {{"--dry-run=yes", project_}, 2, "qorvexplim: the option --dry-run takes no value" + kTry},
        {{project_, project_}, 2,
         "qorvexplim: \"" + project_ + "\" is a second project where the steps go: a run given its steps opens one "
         "project or group (a .vbg opens several together, and so does --script FILE PROJECT...)" + kTry},
        // An option after the project or command, and a command's own words.
        {{project_, "--registry"}, 2, "qorvexplim: options go before the project: \"--registry\" comes after it" + kTry},
        {{project_, "proc modInventory AddItem", "--dry-run"}, 2, "options go before the project: \"--dry-run\""},
        {{"menus", "--all", "--registry=x", project_}, 2,
         "qorvexplim: options go before the command: \"--registry=x\" comes after \"menus\"" + kTry},
        {{"settings", "frob"}, 2, "qorvexplim: settings: unknown command \"frob\"\nTry 'qorvexplim settings --help'.\n"},
        {{"settings", "get", "Options"}, 2, "the command is written: qorvexplim settings get SECTION NAME\nTry 'qorvexplim settings"},
        {{"settings", "list", "-q"}, 2, "options go before the command: \"-q\" comes after \"settings list\""},
        {{"sourcesafe", "frob"}, 2, "qorvexplim: sourcesafe: unknown command \"frob\"\nTry 'qorvexplim sourcesafe --help'.\n"},
        {{"help", "frob"}, 2, "help takes one topic of steps, menus, settings, sourcesafe, register; \"frob\" is none"},
        {{"--script"}, 2, "qorvexplim: the option --script needs a value" + kTry},
        {{"--registry="}, 2, "qorvexplim: the option --registry needs a value" + kTry},
        {{project_, "caret modInventory x 1"}, 2,
         "qorvexplim: step 1 (caret modInventory x 1): the step is written caret COMPONENT LINE COLUMN, with whole numbers" + kTry},
        {{project_, "caret modInventory 99999999999 1"}, 2,
         "step 1 (caret modInventory 99999999999 1): the number 99999999999 is out of range (0 to 2147483647)" + kTry},
        {{project_, "timer 9223372036854775807"}, 2, "the number 9223372036854775807 is out of range (0 to 3600000)"},
        {{project_, "timer 3600001"}, 2, "the number 3600001 is out of range (0 to 3600000)"},
        // a number too big for the step it stands in: a bar's index, a function key
        {{project_, "click '99999999999999999999/x'"}, 2,
         "qorvexplim: step 1 (click '99999999999999999999/x'): the number 99999999999999999999 is out of range (0 to "
         "2147483647)" + kTry},
        {{project_, "hotkey Ctrl+F99999999999999999999"}, 2,
         "qorvexplim: step 1 (hotkey Ctrl+F99999999999999999999): the key F99999999999999999999 is out of range (F1 to "
         "F24)" + kTry},
        {{project_, "hotkey Ctrl+F25"}, 2, "step 1 (hotkey Ctrl+F25): the key F25 is out of range (F1 to F24)" + kTry},
        {{project_, "jump now"}, 2, "\"jump\" is not a step; the steps are select, caret"},
        {{project_, "click \"Add-Ins"}, 2, "is not closed"},
        {{"menus"}, 2, "menus needs a PROJECT\nTry 'qorvexplim menus --help'.\n"},
        {{"register", "now"}, 2, "register takes no arguments\nTry 'qorvexplim register --help'.\n"},
        {{"--registry", "", project_}, 2, "the option --registry needs a value"},
        // a folder in the project's place: the projects in it are named
        {{(dir_ / "Inventory").string()}, 2,
         "qorvexplim: \"" + (dir_ / "Inventory").string() + "\" is not a project (.vbp) or group (.vbg) file; it is a "
         "folder holding " + project_ + kTry},
        {{"menus", (dir_ / "loop").string() + "/"}, 2, "/loop/\" is not a project (.vbp) or group (.vbg) file" + kTry},
        {{(dir_ / "Empty").string()}, 2,
         "/Empty\" is not a project (.vbp) or group (.vbg) file; it is a folder, and neither it nor its subfolders hold one"},
        {{(dir_ / "Repo").string()}, 2,
         "/Repo\" is not a project (.vbp) or group (.vbg) file; it is a folder that holds none itself; its subfolders hold " +
             (dir_ / "Repo" / "src" / "App.vbp").string() + "\nTry"},
        // A store is never made in a folder that does not exist.
        {{"--registry", (dir_ / "no" / "such" / "x.db").string(), project_}, 2,
         "qorvexplim: the folder of the registry store " + (dir_ / "no" / "such" / "x.db").string() + " does not exist" + kTry},
        // Failures of the run: a sentence, exit 1, nothing saved.
        {{(dir_ / "Inventory" / "Missing.vbp").string()}, 1, "Missing.vbp\" does not exist"},
        {{(dir_ / "Folder.vbp").string()}, 1, "Folder.vbp\" is not a project file"},
        {{(dir_ / "loop" / "Inventory.vbp").string()}, 1, "Inventory.vbp\" cannot be reached: its path loops"},
        {{"--", (dir_ / "Null.vbp").string()}, 1, "Null.vbp\" is not a project file"},
        {{project_, "proc modInventory AddItem", "click \"Code Window/No Such/Item\""}, 1,
         "step 2 (click \"Code Window/No Such/Item\"): there is no command bar control at the caption path"},
        // An item that is off (most are at first run) names the setting that turns it on, a menu item by its
        // caption, a toolbar button by its tooltip.
        {{project_, "click 'Add-Ins/Project Stats'"}, 1,
         "step 1 (click 'Add-Ins/Project Stats'): 'Add-Ins/Project Stats' is off; turn it on with: qorvexplim settings "
         "set Options xdfgh456dhgfhdhhdfghgfhnM164 True\n"},
        {{project_, "click 'Menu Bar|Add-Ins|Project &Stats'"}, 1, "is off; turn it on with: qorvexplim settings set Options xdfgh456dhgfhdhhdfghgfhnM164 True"},
        {{project_, "click 'Standard/Procedure Builder'"}, 1,
         "'Standard/Procedure Builder' is off; turn it on with: qorvexplim settings set Options SPB35b165 True"},
        {{project_, "click \"Code Window/Proc. Ru-Rivaz\""}, 1,
         "step 1 (click \"Code Window/Proc. Ru-Rivaz\"): \"Code Window/Proc. Ru-Rivaz\" is a menu"},
        {{project_, "select modNothing"}, 1, "step 1 (select modNothing): there is no component \"modNothing\" in the open projects"},
        // a misspelt name: the nearest ones there are
        {{project_, "select clsItme"}, 1,
         "step 1 (select clsItme): there is no component \"clsItme\" in the open projects (the nearest: clsItem, "},
        {{project_, "proc Inventory.modInventroy AddItem"}, 1,
         "there is no component \"Inventory.modInventroy\" in the open projects (the nearest: Inventory.modInventory, "},
        {{project_, "click 'Add-Ins/Auto Codr'"}, 1,
         "step 1 (click 'Add-Ins/Auto Codr'): there is no command bar control at the caption path \"Add-Ins/Auto Codr\" "
         "(the nearest: Add-Ins/Auto Coder, "},
        {{project_, "click 'Standard|Serch'"}, 1, "(the nearest: Standard/Search, "},
        {{project_, "click 'Add-Ins/Project Stat'"}, 1, "(the nearest: Add-Ins/Project Stats, "},
        {{project_, "caret modInventory 1 0"}, 1, "columns start at 1; there is no column 0 in modInventory"},
        {{project_, "caret modInventory 9999 1"}, 1, "modInventory has lines 1 to "},
        {{project_, "press cmdOK"}, 1, "step 1 (press cmdOK): no dialog is open for \"press\""},
        {{"settings", "set", "", "n", "v"}, 1, "the section name is empty"},
    };
    for (const auto& c : cases) {
        const Result r = Run(c.args);
        EXPECT_EQ(r.status, c.status) << c.message << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // "expected " would be the wording of a parser reporting what it wanted next. Messages
        // have to be sentences for the person who typed the command.
        EXPECT_EQ(r.err.find("expected "), std::string::npos) << r.err;
        EXPECT_EQ(Snapshot(), before) << c.message;
        // A usage error opens no store.
        if (c.status == 2) {
            EXPECT_FALSE(fs::exists(store_)) << c.message;
        }
    }
    // The row with a store in "no/such" must be refused without making the missing folders on the
    // way.
    EXPECT_FALSE(fs::exists(dir_ / "no"));
}

// A damaged store (cut short, or its header overwritten), named by the environment or by --registry, is
// named by every command, which exits 1 and leaves the file as it was: none takes it for an empty store
// (a run, menus and register would say that the add-in is not registered, settings list nothing).
TEST_F(HostProgram, ADamagedStoreIsNamedByEveryCommandAndLeftAsItWas) {
    // This session's purpose is to make a real store, with the add-in registered and the first-run
    // options written, to be damaged below.
    ASSERT_EQ(Run({"menus", project_}).status, 0);
    const std::string good = Read(store_);
    // The first kind of damage keeps 8192 bytes. The store must be larger than that, or cutting it
    // would change nothing and the commands would rightly succeed.
    ASSERT_GT(good.size(), 8192u);
    std::string header = good;
    // The replacement text is also 16 bytes long, so the store keeps its size and the rest of its
    // content; the start of the file is the one thing wrong with it.
    header.replace(0, 16, "not a store file");
    const auto before = Snapshot();
    const std::vector<std::vector<std::string>> commands = {
        {"settings", "list"}, {"settings", "get", "Options", "DH7"}, {"settings", "set", "Options", "DH7", "0"},
        {"settings", "export"}, {"settings", "reset"}, {"register"}, {"unregister"}, {"menus", project_}, {project_},
        {"--dry-run", "settings", "list"}, {"--dry-run", project_}};
    // Two kinds of damage, eleven commands and two ways of naming the store make 44 runs. The
    // damaged bytes are written once for each kind, so each command also depends on the ones
    // before it having left the file alone.
    for (const std::string& bytes : {good.substr(0, 8192), header}) {
        Write(store_, bytes);
        for (const auto& args : commands) {
            for (bool option : {false, true}) {
                std::vector<std::string> argv = {hostrun::Program()};
                if (option) argv.insert(argv.end(), {"--registry", store_});
                argv.insert(argv.end(), args.begin(), args.end());
                // Goes to spawn::Run directly because the environment differs from run to run.
                // With the option, the variable names other.db while --registry names the damaged
                // store: the message must be about the damaged one, which shows that the option
                // wins over the variable.
                const Result r = spawn::Run(dir_, argv, "/dev/null", {},
                                            {"USER=tester", "XDG_CACHE_HOME=" + (dir_ / "cache").string(),
                                             "QORVEXPLIM_REGISTRY=" + (option ? (dir_ / "other.db").string() : store_)});
                const std::string what = args[0] + " " + args.back() + (option ? " --registry" : "");
                EXPECT_EQ(r.status, 1) << what << "\n" << r.err;
                EXPECT_NE(r.err.find("The registry store " + store_ + " is damaged"), std::string::npos) << what << "\n" << r.err;
                EXPECT_EQ(r.err.find("not registered"), std::string::npos) << what << "\n" << r.err;
                // The commands include reset, register and set, which write to a healthy store. A
                // damaged one must not be replaced by a new one, since the person may still want
                // to recover it.
                EXPECT_EQ(Read(store_), bytes) << what;
            }
        }
    }
    EXPECT_EQ(Snapshot(), before);
    // other.db was named by the variable alone, in runs where the option overruled it, so it must
    // not have been created.
    EXPECT_FALSE(fs::exists(dir_ / "other.db"));
}

TEST_F(HostProgram, StandardOptionsHelpVersionEqualsFormAndDoubleDash) {
    // Help and version are asked for without a store, so they must work before one exists.
    const Result help = Run({"--help"}, false);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: qorvexplim", 0), 0u);
    EXPECT_EQ(Run({"-h"}, false).out, help.out);
    const Result version = Run({"--version"}, false);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "qorvexplim 3.0.0\n");
    // --registry=FILE names the store as --registry FILE does.
    ASSERT_EQ(Run({"--registry=" + store_, "settings", "set", "--force", "Sec", "A", "1"}, false).status, 0);
    // Reads through the two-word form what the "=" form wrote, which shows that both reached the
    // same file.
    EXPECT_EQ(Run({"settings", "get", "Sec", "A"}).out, "1\n");
    // After "--" a word that starts with "-" is a project, and words of a command are never options.
    const Result dashed = Run({"--", "--dry-run"});
    // The word is taken as a project's name and refused for its missing extension. Had it been
    // read as the option, the message would be that a project is needed.
    EXPECT_EQ(dashed.status, 2);
    EXPECT_NE(dashed.err.find("\"--dry-run\" is not a project (.vbp) or group (.vbg) file"), std::string::npos) << dashed.err;
    // A negative number needs no "--" in front: after the words of a command, "-1" is a value.
    ASSERT_EQ(Run({"settings", "set", "--force", "Sec", "B", "-1"}).status, 0);
    EXPECT_EQ(Run({"settings", "get", "Sec", "B"}).out, "-1\n");
}

TEST_F(HostProgram, DialogsAndMessageBoxesArePrintedAndAnsweredFromTheSteps) {
    // Opens the options dialog and presses a button that raises a message box. The runs below
    // differ in what comes next, so each shows one way of dealing with the open box.
    const std::vector<std::string> open = {project_, "click 'Add-Ins/General Options'", "press cmdRestore"};
    // --answers goes to the front of the list because options must stand before the project; the
    // further steps go to the end, after the press.
    auto with = [&](std::vector<std::string> more, bool strict = false) {
        std::vector<std::string> args = open;
        if (strict) args.insert(args.begin(), "--answers");
        args.insert(args.end(), more.begin(), more.end());
        return Run(args);
    };
    const Result answered = with({"answer No", "press cmdCancel"});
    ASSERT_EQ(answered.status, 0) << answered.err;
    EXPECT_NE(answered.out.find("window frmGeneralOptions \"General Options\"\n  Form frmGeneralOptions"), std::string::npos);
    EXPECT_NE(answered.out.find("    CommandButton cmdCancel "), std::string::npos) << answered.out;
    EXPECT_NE(answered.out.find("message box \"QorvexPlim\"\n  This will restore the default prefixes and types, are "
                                "you sure?\n  [Yes] [No]\n"),
              std::string::npos)
        << answered.out;
    // Standard error echoes the steps as they are carried out. The answer appears as the button
    // chosen, between the press that raised the box and the next press.
    EXPECT_NE(answered.err.find("> press cmdRestore\n> No\n> press cmdCancel\n"), std::string::npos) << answered.err;

    // Without an answer step the box takes its default button and the run goes on, with a note
    // that says so. With --answers, the same steps below are a failure.
    const Result defaulted = with({"press cmdCancel"});
    EXPECT_EQ(defaulted.status, 0);
    EXPECT_NE(defaulted.err.find("(no answer: takes the default button Yes)"), std::string::npos) << defaulted.err;

    const Result strict = with({"press cmdCancel"}, true);
    EXPECT_EQ(strict.status, 1);
    // The failure is laid to step 2, the press that raised the box, and not to the step that
    // follows it.
    EXPECT_NE(strict.err.find("step 2 (press cmdRestore): a message box came without an answer (--answers)"),
              std::string::npos)
        << strict.err;

    const Result wrong = with({"answer Retry"});
    EXPECT_EQ(wrong.status, 1);
    // Here an answer was given, so the message names step 3, the answer itself, and lists the
    // buttons that the box does offer.
    EXPECT_NE(wrong.err.find("step 3 (answer Retry): the message box has no button \"Retry\"; it offers [Yes] [No]"),
              std::string::npos)
        << wrong.err;

    // A name that belongs to a control of the wrong kind and a name that belongs to none get
    // different messages, so a person can tell a misspelling from a control that cannot be
    // pressed.
    const Result label = Run({project_, "click 'Add-Ins/General Options'", "press lblDateFormat"});
    EXPECT_EQ(label.status, 1);
    EXPECT_NE(label.err.find("step 2 (press lblDateFormat): lblDateFormat is a label; a label cannot be pressed"),
              std::string::npos)
        << label.err;

    const Result missing = Run({project_, "click 'Add-Ins/General Options'", "press cmdNope"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("step 2 (press cmdNope): the dialog frmGeneralOptions has no control \"cmdNope\""),
              std::string::npos)
        << missing.err;
}

TEST_F(HostProgram, SqlFormatterShowsTheCodeAndPutsItOnTheClipboard) {
    const auto before = Snapshot();
    // Holds single quotes but no double quote, so it can stand inside the double quotes of the set
    // step without escaping.
    const std::string statement =
        "SELECT CustomerID, CompanyName, ContactName, Phone FROM Customers WHERE Country = 'UK' ORDER BY CompanyName";
    const Result r = Run({project_, "click 'Add-Ins/SQL Formatter'", "set txtOldString \"" + statement + "\"",
                          "press cmdFormat", "clipboard"});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    // The formatter breaks the statement into quoted pieces joined by VB line continuations. The
    // space at the end of the first line and the one inside each broken piece are part of the
    // expected text.
    const std::vector<std::string> lines = {"Dim strSql As String ", "",
                                            "strSql = \"SELECT CustomerID, CompanyName, ContactName, \" _",
                                            "       & \"Phone FROM Customers WHERE Country = 'UK' ORDER \" _",
                                            "       & \"BY CompanyName\""};
    // The window after the press, its output box as its rendering shows it, then the clipboard's text.
    std::string rendered, clipboard = "clipboard\n";
    // Builds both views of the same code. The window shows the box's text on one line, with a
    // quote as a backslash and a quote and a line end as \r\n written out, and no line end after
    // the last line. The clipboard listing has one line each, indented by two spaces.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        for (char c : lines[i]) rendered += c == '"' ? std::string("\\\"") : std::string(1, c);
        if (i + 1 < lines.size()) rendered += "\\r\\n";
        clipboard += "  " + lines[i] + "\n";
    }
    // The window as the press left it: its last printing.
    const std::size_t window = r.out.rfind("window frmSQLFormatter \"SQL Formatter\"\n");
    ASSERT_NE(window, std::string::npos) << r.out;
    EXPECT_NE(r.out.find("TextBox txtNewString", window), std::string::npos);
    EXPECT_NE(r.out.find(" \"" + rendered + "\"", window), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(clipboard, window), std::string::npos) << r.out;
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(r.err.find("saved "), std::string::npos) << r.err;

    // Quiet, the code is the output, once from the window and once from the clipboard, the lines alone.
    std::string code;
    for (const auto& line : lines) code += line + "\n";
    const Result quiet = Run({"-q", project_, "click 'Add-Ins/SQL Formatter'", "set txtOldString \"" + statement + "\"",
                              "press cmdFormat", "clipboard"});
    ASSERT_EQ(quiet.status, 0) << quiet.err << quiet.out;
    // The same code twice in a row: the first from the press that formatted it, the second from
    // the clipboard step. Comparing the whole output shows that no window, heading or indent gets
    // in between.
    EXPECT_EQ(quiet.out, code + code);

    // Its hot key (stored as 81/6: Q with Ctrl and Shift) opens the same window.
    const Result key = Run({project_, "hotkey Ctrl+Shift+Q"});
    ASSERT_EQ(key.status, 0) << key.err;
    EXPECT_NE(key.out.find("window frmSQLFormatter \"SQL Formatter\"\n"), std::string::npos) << key.out;
}

// The set step puts its text into a box as a paste does: a multi-line box keeps its CR LF and tab, a
// single-line box takes the first line, and nothing goes to another control. type stays keystrokes:
// its tab moves the focus on.
TEST_F(HostProgram, SetPutsTheTextAsAPasteDoesAndTypeStaysKeystrokes) {
    // One step for each case: a CR LF and a tab set into the multi-line box, two lines set into a
    // single-line box, and a {TAB} typed as a key.
    const Result r = Run({project_, "click 'Add-Ins/SQL Formatter'", "set txtOldString \"SELECT a,\r\n\tb FROM t\"",
                          "set txtVar \"strOne\r\nstrTwo\"", "type txtLineLen \"6{TAB}\""});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    const std::size_t window = r.out.rfind("window frmSQLFormatter \"SQL Formatter\"\n");
    ASSERT_NE(window, std::string::npos) << r.out;
    const std::string shown = r.out.substr(window);
    EXPECT_NE(shown.find("txtOldString"), std::string::npos);
    EXPECT_NE(shown.find(" \"SELECT a,\\r\\n\\tb FROM t\""), std::string::npos) << shown;
    EXPECT_NE(shown.find(" \"strOne\""), std::string::npos) << shown;
    // The second line must be dropped. The search covers the whole window, so it would also find
    // the text in another control.
    EXPECT_EQ(shown.find("strTwo"), std::string::npos) << shown;
    // A quote inside a box is shown with a backslash in front, so this finds a closing quote of
    // the step that was taken for part of the text.
    EXPECT_EQ(shown.find("FROM t\\\""), std::string::npos) << shown;
    // The tab key leaves the line length box, and the focus mark must be on the next control, the
    // check box. The row also pins the control's position and size, so moving it on the form means
    // changing this text.
    EXPECT_NE(shown.find("chkQuotes 3720,765 2895x255 \"[x] Double &Quotes to Single Quotes\" focus"), std::string::npos)
        << shown;
}

// The quotes of a step's words: in double quotes "" is a quote as in VB, and \" and \\ are a quote and a
// backslash; in single quotes every character stands as it is. The clipboard step gives the word back.
TEST_F(HostProgram, AStepsWordsTakeTheQuotesAsVbDoes) {
    // The steps are raw strings, so what stands between the parentheses is what the program gets.
    // In the second row the outer quotes enclose a doubled quote, which gives a single one; in the
    // last, two quoted parts that touch form one word.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"(clipboard "Status = ""active""")", R"(Status = "active")"},
        {R"(clipboard """")", R"(")"},
        {R"(clipboard "a\"b \\ c")", R"(a"b \ c)"},
        {R"(clipboard 'a""b \" c')", R"(a""b \" c)"},
        {R"(clipboard "one "'two')", R"(one two)"},
    };
    for (const auto& [step, text] : cases) {
        SCOPED_TRACE(step);
        // The first clipboard step has a word and puts it on the clipboard, the second has none
        // and prints what is there. With -q the output is the text and a line end, so it can be
        // compared whole.
        const Result r = Run({"-q", project_, step, "clipboard"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, text + "\n");
    }
}

// A copy of the build's program, add-in and platform library elsewhere runs on its own libraries and
// registers its own add-in, not the ones of the tree it was built in.
TEST_F(HostProgram, ACopiedBuildTreeUsesItsOwnLibraries) {
    // The copy goes below dir_, away from the build tree, so a path fixed at build time would lead
    // to the wrong libraries and show up in the checks below.
    const fs::path moved = dir_ / "moved";
    const std::string program = hostrun::CopyBuildTree(moved);
    const Result registered = hostrun::Spawn(dir_, {program, "--registry", store_, "register"});
    ASSERT_EQ(registered.status, 0) << registered.err;
    EXPECT_NE(registered.out.find("registered " + (moved / "src" / "addin" / "libQorvexPlim.so").string()),
              std::string::npos)
        << registered.out;
    const Result menus = hostrun::Spawn(dir_, {program, "--registry", store_, "menus", project_});
    ASSERT_EQ(menus.status, 0) << menus.err;
    EXPECT_NE(menus.out.find("Code Window\tPr&oc. Ru-Rivaz/&Standard Errors/&Show\t"), std::string::npos) << menus.out;
    // The store names the copy: the program of the build tree says it loads another library than its own.
    const Result original = Run({"menus", project_});
    // Loading the copy's library is allowed, so the run succeeds; the difference is told as a note
    // on standard error.
    EXPECT_EQ(original.status, 0) << original.err;
    EXPECT_NE(original.err.find("the registered add-in library is not the one beside this program: loading " +
                                (moved / "src" / "addin" / "libQorvexPlim.so").string()),
              std::string::npos)
        << original.err;
    // Once the copy is gone, the store names a missing library, and the fix.
    fs::remove_all(moved);
    const Result missing = Run({"menus", project_});
    // With the library gone, the session must stop with exit 1 and name the command that mends the
    // store, and not quietly go back to the library beside the program.
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("that the store names is missing; run \"qorvexplim register\""), std::string::npos)
        << missing.err;
}

// A session that uses none of the adapters with heavy dependencies (version store, ODBC, zip, transfers,
// regular expressions) never loads one, nor the libraries they stand on.
TEST_F(HostProgram, AMenusRunLoadsNoAdapterNorWhatTheyStandOn) {
    // The add-in is registered beforehand so that the traced run is an ordinary session on a store
    // that is ready.
    ASSERT_EQ(Run({"register"}).status, 0);
    // LD_DEBUG=files makes the glibc loader write each shared object it handles to standard error,
    // which is where the checks look for the names.
    const Result r = spawn::Run(dir_, {hostrun::Program(), "--registry", store_, "menus", project_}, "/dev/null", {},
                                {"USER=tester", "LD_DEBUG=files", "XDG_CACHE_HOME=" + (dir_ / "cache").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    // The checks below look for names that must be absent. If the loader wrote no trace they would
    // all pass, so a library that has to be loaded is looked for first.
    ASSERT_NE(r.err.find("libQorvexPlim.so"), std::string::npos) << "the loader's trace is missing:\n" << r.err;
    for (const char* library : {"libqorvexplim-vss", "libqorvexplim-ado", "libqorvexplim-zip", "libqorvexplim-net",
                                "libqorvexplim-regex", "libgit2", "libodbc", "libzip", "libcurl", "libpcre2"})
        EXPECT_EQ(r.err.find(library), std::string::npos) << library << " was loaded:\n" << r.err;
}

// The program and its libraries look for what they link beside themselves and in the system's places,
// never in the folder they run in: a project folder holding a file named like one of those libraries
// changes nothing.
TEST_F(HostProgram, LibrariesInTheFolderItRunsInAreNeverLoaded) {
    ASSERT_EQ(Run({"register"}).status, 0);
    // The files are placed in the project's folder, which is also the working folder of both runs
    // below. They hold plain text, so a loader that picked one up would stop with an error and the
    // exit status would not be 0.
    const fs::path here = dir_ / "Inventory";
    for (const char* name : {"libsqlite3.so.0", "libcrypt.so.1", "libstdc++.so.6", "libqorvexplim-platform.so"})
        Write(here / name, "not a library");
    const Result version = hostrun::Spawn(dir_, {hostrun::Program(), "--version"}, "/dev/null", here);
    EXPECT_EQ(version.status, 0) << version.err;
    // The project is given by its bare name, which is found only from the folder the program runs
    // in; this confirms that the run really took place among the planted files.
    const Result menus = hostrun::Spawn(dir_, {hostrun::Program(), "--registry", store_, "menus", "Inventory.vbp"},
                                        "/dev/null", here);
    EXPECT_EQ(menus.status, 0) << menus.err;
    EXPECT_NE(menus.out.find("Code Window\tPr&oc. Ru-Rivaz/&Standard Errors/&Show\t"), std::string::npos) << menus.out;
}

TEST_F(HostProgram, RegisterAndUnregisterTheAddInEntry) {
    const Result reg = Run({"register"});
    ASSERT_EQ(reg.status, 0) << reg.err;
    EXPECT_NE(reg.out.find("registered "), std::string::npos);
    // A session then finds the add-in without registering it again.
    const Result menus = Run({"menus", project_});
    EXPECT_EQ(menus.status, 0);
    // The store already holds the entry, so the session has no reason to say that it is missing.
    // After the unregister below, the same command must say so and register it again.
    EXPECT_EQ(menus.err.find("not registered"), std::string::npos) << menus.err;
    ASSERT_EQ(Run({"unregister"}).status, 0);
    const Result after = Run({"menus", project_});
    EXPECT_NE(after.err.find("not registered in this store: registering"), std::string::npos) << after.err;
}

// A preview on a store without the add-in says once what it would register, and registers nothing.
TEST_F(HostProgram, ADryRunOnAFreshStoreSaysOnlyWhatItWouldRegister) {
    const Result r = Run({"--dry-run", project_});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("qorvexplim: --dry-run: would register "), std::string::npos) << r.err;
    // "would register" does not contain "registering", the word a real session uses, so this tells
    // a preview from a registration. The store file must not exist afterwards either.
    EXPECT_EQ(r.err.find("registering"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(store_));
}

}  // namespace

// ---- Projects as they come from the wild (tests/fixtures/vb6/realworld) ----

class RealWorldProject : public HostProgram {
protected:
    // The base SetUp comes first because it empties dir_. The copy is not recursive, so the
    // project gets the files directly in the fixture folder.
    void SetUp() override {
        HostProgram::SetUp();
        folder_ = dir_ / "RealWorld";
        fs::copy(fs::path(QP_FIXTURES_DIR) / "vb6" / "realworld", folder_);
        vbp_ = (folder_ / "RealWorld.vbp").string();
    }

    // Keyed by the bare file name, which is enough because SetUp copies a single flat folder. The
    // walk is still recursive, so a file that a run writes into a new subfolder shows up as an
    // extra entry.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(folder_))
            if (e.is_regular_file()) files[e.path().filename().string()] = Read(e.path());
        return files;
    }

    // The full warning line with its line end. `line` is the line of the project or group file
    // that names the missing file, so a person can go straight to the entry.
    std::string Warning(const std::string& file, int line, const std::string& missing) const {
        return "qorvexplim: warning: '" + (folder_ / file).string() + "' line " + std::to_string(line) +
               ": File not found: '" + (folder_ / missing).string() + "'\n";
    }

    fs::path folder_;
    std::string vbp_;
};

// Opening a project and saving it without a step must not rewrite its files, even with entries
// that lead nowhere. Missing files are warnings, so the runs still exit 0.
TEST_F(RealWorldProject, AnUntouchedRunSaysNothingWouldChangeWarnsOfTheMissingFilesAndWritesNothing) {
    const auto before = Files();
    for (const char* file : {"RealWorld.vbp", "RealWorld.vbg"}) {
        SCOPED_TRACE(file);
        const Result r = Run({"--dry-run", (folder_ / file).string()});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "") << "no diff, no binary file shown";
        EXPECT_NE(r.err.find(Warning("RealWorld.vbp", 5, "modGone.bas")), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(Warning("RealWorld.vbp", 9, "Docs/History.txt")), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("--dry-run: nothing would change"), std::string::npos) << r.err;
        EXPECT_EQ(Files(), before);
    }
    // Opened as a group, the project next to a missing second one still loads; the warning then
    // names the group file and the line of the missing project.
    const Result group = Run({"--dry-run", (folder_ / "RealWorld.vbg").string()});
    EXPECT_NE(group.err.find(Warning("RealWorld.vbg", 3, "Second/Second.vbp")), std::string::npos) << group.err;
    // The runs above were previews, which write no project file anyway. This one is free to save,
    // so it shows that there was nothing to save.
    const Result saving = Run({vbp_});
    EXPECT_EQ(saving.status, 0) << saving.err;
    EXPECT_EQ(saving.err.find("saved"), std::string::npos) << saving.err;
    EXPECT_EQ(Files(), before);
}

TEST_F(RealWorldProject, ProcedureHeaderOnOneModuleSavesThatModuleOnly) {
    const auto before = Files();
    const Result r = Run({vbp_, "proc modMain Total", "click 'Code Window/Pr&oc. Ru-Rivaz/Procedure &Header'"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const auto after = Files();
    ASSERT_EQ(after.size(), before.size());
    // Goes through the names from before and looks each up with at(), which throws for a file that
    // has vanished; together with the equal counts this also rules out a file added.
    for (const auto& [name, bytes] : before) {
        if (name == "modMain.bas") {
            EXPECT_NE(after.at(name).find("'*  Name         : Total\r\n"), std::string::npos) << after.at(name);
            // The byte E1 is "á" in Windows-1252. Finding it as a single byte shows that the
            // module was saved in the encoding it came in and was not turned into UTF-8.
            EXPECT_NE(after.at(name).find("    ' C\xe1lculo: cantidad por precio\r\n"), std::string::npos);
        } else {
            EXPECT_EQ(after.at(name), bytes) << name << " changed";
        }
    }
    EXPECT_NE(r.err.find("saved " + hostrun::Named(folder_ / "modMain.bas") + "\n"), std::string::npos) << r.err;
    // The first and last place of "saved " are the same only if it occurs once; the check above
    // has already shown that it occurs.
    EXPECT_EQ(r.err.find("saved "), r.err.rfind("saved ")) << "one file saved\n" << r.err;
}

TEST_F(RealWorldProject, StepsInUtf8AddressComponentsNamedInWindows1252) {
    // The steps are UTF-8, where "ó" is C3 B3, while the project's files hold it as the single
    // byte F3, so names must be converted before they are compared. The literals are split because
    // a hex escape takes in the hex digits that follow: without the break, the "d" of "dulo" would
    // become part of it.
    const Result r = Run({"--dry-run", vbp_, "select M\xc3\xb3" "dulo1", "caret M\xc3\xb3" "dulo1 1 1",
                          "proc M\xc3\xb3" "dulo1 Se\xc3\xb1" "al"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("> caret M\xc3\xb3" "dulo1 1 1\n"), std::string::npos) << r.err;
    const Result missing = Run({"--dry-run", vbp_, "select M\xc3\xb6" "dulo9"});
    EXPECT_EQ(missing.status, 1);
    // The name comes back in the UTF-8 it was typed in, although the lookup works with names read
    // from Windows-1252 files.
    EXPECT_NE(missing.err.find("step 1 (select M\xc3\xb6" "dulo9): there is no component \"M\xc3\xb6" "dulo9\""),
              std::string::npos)
        << missing.err;
}

TEST_F(RealWorldProject, ControlsStepOnFormsWithKeywordsInAnotherCaseOrTabs) {
    for (const char* form : {"UpperCase.frm", "Tabs.frm"})
        fs::copy_file(fs::path(QP_FIXTURES_DIR) / "vb6" / "unusual" / form, folder_ / form);
    // A small project made on the spot from the two forms, so the test needs the forms alone from
    // the other fixture folder.
    Write(folder_ / "Forms.vbp", "Type=Exe\r\nForm=UpperCase.frm\r\nForm=Tabs.frm\r\nName=\"Forms\"\r\n");
    // The steps ask for a control on each form, which works only if the form's description was
    // read in spite of its unusual spelling. Reading it must not mark the form as changed.
    const Result r = Run({"--dry-run", (folder_ / "Forms.vbp").string(), "controls frmUpper cmdGo",
                          "controls frmTabs cmdGo"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("nothing would change"), std::string::npos) << r.err;
    fs::copy_file(fs::path(QP_FIXTURES_DIR) / "vb6" / "refused" / "NoName.frm", folder_ / "NoName.frm");
    Write(folder_ / "Bad.vbp", "Type=Exe\r\nForm=NoName.frm\r\nName=\"Bad\"\r\n");
    const Result bad = Run({(folder_ / "Bad.vbp").string(), "controls frmNoName cmdGo"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("line 2: '" + (folder_ / "NoName.frm").string() + "' line 4: a Begin line without a name"),
              std::string::npos)
        << bad.err;
}
