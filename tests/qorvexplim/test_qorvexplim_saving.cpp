// End to end: what the host program reads and writes around a save. Scripts and .reg files are read only
// from regular files of a bounded size, a script may carry a byte-order mark, read-only files are not
// replaced, the temporaries of an interrupted save are the only files an open removes, and the dry run's
// diff names a member outside the project's folder as a path from that folder.
#include <algorithm>
#include <map>

#include <sys/stat.h>
#include <unistd.h>

#include "HostRun.h"

namespace {

using namespace hostrun;

void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class SavingProgram : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("qp_app_saving_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy(fs::path(QP_EXAMPLES_DIR) / "Inventory", dir / "Inventory");
        project = dir / "Inventory" / "Inventory.vbp";
        store = dir / "registry.db";
    }
    void TearDown() override {
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(dir, ec))
            fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add, ec);
        fs::remove_all(dir);
    }
    // Every file below the folder, by path.
    std::map<std::string, std::string> Files(const fs::path& folder) const {
        std::map<std::string, std::string> files;
        std::error_code ec;  // (a link that loops is no file)
        for (const auto& e : fs::recursive_directory_iterator(folder))
            if (e.is_regular_file(ec)) files[e.path().string()] = Read(e.path());
        return files;
    }
    fs::path dir, project, store;
};

const std::vector<std::string> kShowError = {"proc modInventory AddItem",
                                             "click 'Code Window/Proc. Ru-Rivaz/Standard Errors/Show'"};

TEST_F(SavingProgram, ScriptsAndImportsAreReadOnlyFromRegularFilesOfABoundedSize) {
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    fs::create_directory(dir / "folder");
    fs::create_directory_symlink("loop", dir / "loop");
    // sparse: larger than either bound without taking the room
    for (const auto& [name, size] : {std::pair{"big.txt", (16u << 20) + 1}, std::pair{"big.reg", (64u << 20) + 1}}) {
        Write(dir / name, "");
        fs::resize_file(dir / name, size);
    }
    struct Case {
        std::string file, reason;
    };
    const std::vector<Case> cases = {
        {"/dev/zero", "it is a device, not a file"},
        {(dir / "fifo").string(), "it is a pipe, not a file"},
        {(dir / "folder").string(), "it is a folder, not a file"},
        {(dir / "missing").string(), "it does not exist"},
        {(dir / "loop" / "x").string(), "its path loops"},
    };
    const auto before = Files(dir / "Inventory");
    for (const bool script : {true, false}) {
        std::vector<Case> all = cases;
        all.push_back(script ? Case{(dir / "big.txt").string(), "it is larger than 16 MB"}
                             : Case{(dir / "big.reg").string(), "it is larger than 64 MB"});
        for (const Case& c : all) {
            const Result r = script ? RunIn(dir, store, {"--script", c.file, project.string()})
                                    : RunIn(dir, store, {"settings", "import", c.file});
            EXPECT_EQ(r.status, 1) << c.file << "\n" << r.err;
            const std::string what = script ? "the script \"" : "the file \"";
            EXPECT_NE(r.err.find(what + c.file + "\" cannot be read: " + c.reason), std::string::npos) << r.err;
        }
    }
    EXPECT_EQ(Files(dir / "Inventory"), before);
}

// A script saved with a UTF-8 byte-order mark, or as UTF-16 (either way round) with its mark, runs as the
// plain one does; one in UTF-16 without the mark, or not in UTF-8, is refused, saying why.
TEST_F(SavingProgram, AScriptWithAByteOrderMarkRunsAsThePlainOne) {
    const fs::path module = dir / "Inventory" / "modInventory.bas";
    const std::string original = Read(module);
    std::string plain;
    for (const auto& step : kShowError) plain += step + "\r\n";
    std::string utf16 = "\xFF\xFE", utf16be = "\xFE\xFF", unmarked;
    for (char c : plain) {
        utf16 += std::string{c, '\0'};
        utf16be += std::string{'\0', c};
        unmarked += std::string{c, '\0'};
    }
    const struct {
        std::string text, said;
    } refused[] = {
        {unmarked, " holds NUL bytes, as UTF-16 without a byte-order mark does: save it as UTF-8"},
        {plain + "# caf\xE9\r\n", " is not UTF-8 from its line " + std::to_string(kShowError.size() + 1) +
                                        " on, as a text saved as Windows-1252 or Latin-1 is not: save it as UTF-8"},
    };
    for (const auto& r : refused) {
        Write(dir / "steps.txt", r.text);
        const Result run = RunIn(dir, store, {"--script", (dir / "steps.txt").string(), project.string()});
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find("the script \"" + (dir / "steps.txt").string() + "\"" + r.said), std::string::npos) << run.err;
    }
    std::string saved;
    for (const std::string& text : {plain, "\xEF\xBB\xBF" + plain, utf16, utf16be}) {
        Write(module, original);
        Write(dir / "steps.txt", text);
        const Result r = RunIn(dir, store, {"--script", (dir / "steps.txt").string(), project.string()});
        ASSERT_EQ(r.status, 0) << r.err;
        if (saved.empty()) saved = Read(module);
        EXPECT_EQ(Read(module), saved);
    }
    EXPECT_NE(saved, original);
}

// A checked-in project file (mode 444) that a tool changes: the save refuses it with the IDE's message,
// and nothing at all is written, the new class files included.
TEST_F(SavingProgram, AReadOnlyProjectFileIsNotReplacedAndNothingIsSaved) {
    MakeStore(dir, store, project);
    ASSERT_EQ(RunIn(dir, store, {"settings", "set", "Options", "sdfgsdfg352dfgsdfgnM164", "True"}).status, 0);
    Write(dir / "odbc.ini", "[InvDb]\nDriver=SQLite3\nDatabase=" + (dir / "inv.db").string() + "\n");
    const Result made = Spawn(dir, {"sqlite3", (dir / "inv.db").string(),
                                    "CREATE TABLE tblCustomers (customer_id INTEGER, customer_name VARCHAR(40))"});
    ASSERT_EQ(made.status, 0) << made.err;
    fs::permissions(project, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const auto before = Files(dir / "Inventory");
    std::vector<std::string> argv = {Program(),
                                     "--registry",
                                     store.string(),
                                     project.string(),
                                     "click 'Add-Ins/DB Class Generator'",
                                     "choose cboDsns InvDb",
                                     "press cmdCreate"};
    // The driver manager unloads the driver before the leak checker could name the memory it keeps.
    const std::vector<std::string> env = {"USER=tester", "ODBCINI=" + (dir / "odbc.ini").string(),
                                          "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"};
    const Result r = spawn::Run(dir, argv, "/dev/null", {}, env);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.err.find("error 40198: Either the file " + project.string() +
                         " is readonly or it's checked in within Source Code control.\nqorvexplim: nothing was saved\n"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(Files(dir / "Inventory"), before);
    // Writable again, the same run saves the class beside the project.
    fs::permissions(project, fs::perms::owner_write, fs::perm_options::add);
    const Result saved = spawn::Run(dir, argv, "/dev/null", {}, env);
    ASSERT_EQ(saved.status, 0) << saved.err;
    EXPECT_NE(Read(project), before.at(project.string()));
}

// Only the project's own temporaries go at the open, and under --dry-run none: it says it would remove them.
TEST_F(SavingProgram, AnOpenRemovesOnlyItsOwnTemporariesAndADryRunNone) {
    const fs::path ours = dir / "Inventory" / "modInventory.bas.qpsave~";
    const fs::path theirs = dir / "Inventory" / "notes.txt.qpsave~";
    Write(ours, "half a module");
    Write(theirs, "someone else's");
    const Result dry = RunIn(dir, store, {"--dry-run", project.string()});
    ASSERT_EQ(dry.status, 0) << dry.err;
    EXPECT_NE(dry.err.find("qorvexplim: --dry-run: would remove " + hostrun::Named(ours) + ", left by an interrupted save\n"),
              std::string::npos)
        << dry.err;
    EXPECT_TRUE(fs::exists(ours));
    const Result real = RunIn(dir, store, {project.string()});
    ASSERT_EQ(real.status, 0) << real.err;
    EXPECT_NE(real.err.find("qorvexplim: removed " + hostrun::Named(ours) + ", left by an interrupted save\n"), std::string::npos)
        << real.err;
    EXPECT_FALSE(fs::exists(ours));
    EXPECT_EQ(Read(theirs), "someone else's");
}

// A member three folders up: the diff names it from the project's folder, so that applied there it
// changes the file the real run saves.
TEST_F(SavingProgram, ADryRunNamesAMemberOutsideTheProjectFromTheProjectsFolder) {
    const fs::path tree = dir / "tree", folder = tree / "a" / "b" / "Inventory";
    fs::create_directories(folder.parent_path());
    fs::rename(dir / "Inventory", folder);
    fs::create_directories(tree / "outside");
    fs::rename(folder / "modInventory.bas", tree / "outside" / "modInventory.bas");
    std::string vbp = Read(folder / "Inventory.vbp");
    const std::string line = "Module=modInventory; modInventory.bas";
    vbp.replace(vbp.find(line), line.size(), "Module=modInventory; ..\\..\\..\\outside\\modInventory.bas");
    Write(folder / "Inventory.vbp", vbp);
    fs::copy(tree, dir / "copy", fs::copy_options::recursive);
    const fs::path vbpFile = folder / "Inventory.vbp";

    std::vector<std::string> args = {"--dry-run", vbpFile.string()};
    args.insert(args.end(), kShowError.begin(), kShowError.end());
    const Result d = RunIn(dir, store, args);
    ASSERT_EQ(d.status, 0) << d.err;
    const std::string name = "../../../outside/modInventory.bas";
    ASSERT_EQ(d.out.rfind("--- a/" + name + "\n+++ b/" + name + "\n@@ ", 0), 0u) << d.out.substr(0, 300);
    Write(dir / "changes.diff", d.out);

    std::vector<std::string> real = {vbpFile.string()};
    real.insert(real.end(), kShowError.begin(), kShowError.end());
    ASSERT_EQ(RunIn(dir, store, real).status, 0);
    const std::string saved = Read(tree / "outside" / "modInventory.bas");
    // git apply resolves the diff's own name in the project's folder (a name with ".." only when allowed);
    // GNU patch never follows such a name by itself, so it is given the one the diff names.
    const std::vector<std::vector<std::string>> tools = {{"git", "apply", "--unsafe-paths", (dir / "changes.diff").string()},
                                                         {"patch", "-s", "-p1", name}};
    for (const auto& tool : tools) {
        fs::remove_all(dir / "applied");
        fs::copy(dir / "copy", dir / "applied", fs::copy_options::recursive);
        const Result applied = Spawn(dir, tool, tool[0] == "patch" ? dir / "changes.diff" : fs::path("/dev/null"),
                                     dir / "applied" / "a" / "b" / "Inventory");
        ASSERT_EQ(applied.status, 0) << tool[0] << ":\n" << applied.err;
        EXPECT_EQ(Read(dir / "applied" / "outside" / "modInventory.bas"), saved) << tool[0];
    }
}

// A group that opens no project (none listed, every one missing, or one that is no project file) is
// refused before the steps, with the line that failed or the reason; nothing is written.
TEST_F(SavingProgram, AGroupThatOpensNoProjectIsRefusedBeforeTheSteps) {
    const fs::path group = dir / "Group.vbg";
    struct Case {
        const char* what;
        std::string text;
        std::string told;
    };
    const std::vector<Case> cases = {
        {"empty", "VBGROUP 5.0\r\n", "the group \"" + group.string() + "\" opens no project: it lists no project"},
        {"every project missing", "VBGROUP 5.0\r\nStartupProject=Missing\\Missing.vbp\r\nProject=Gone.vbp\r\n",
         "the group \"" + group.string() + "\" opens no project: '" + group.string() + "' line 2: "},
        {"a project that is no project file", "VBGROUP 5.0\r\nProject=Inventory\\modInventory.bas\r\n",
         "the project \"" + group.string() + "\" cannot be opened: '" + group.string() + "' line 2: "},
    };
    const auto before = Files(dir / "Inventory");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write(group, c.text);
        const Result r = RunIn(dir, store, {group.string(), "proc modInventory AddItem"});
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find("qorvexplim: " + c.told), std::string::npos) << r.err;
        EXPECT_EQ(Files(dir / "Inventory"), before);
    }
}

}  // namespace
