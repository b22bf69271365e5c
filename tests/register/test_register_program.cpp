// The register program from the command line: the Explorer commands it writes into the chosen store, what
// it does when the store refuses them, and the commands' round trip through the registration utility.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/AddInServer.h"
#include "platform/os/Process.h"
#include "platform/registry/Registry.h"
#include "platform/registry/Store.h"
#include "platform/vb/Strings.h"
#include "settings/modRegistry.h"
#include "support/Spawn.h"

namespace fs = std::filesystem;

namespace {

using spawn::Read;
using spawn::Result;

// Starts the register program as a child process against a store file in a folder of the test's
// own, then checks its exit status, its output and the keys it left. RunWithStore puts the store
// option before the steps and hands over to Run, which spawns the program. Trees and RunCommand
// afterwards open the same file in the test process, since the file is all that the two processes
// share. Both set the current store back to null after reading, so that no test goes on working
// with a store that a child is about to change.
class RegisterProgram : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests apart that run at the same time, as in
        // qp_register_4711_StepsComeFromAScript.
        dir_ = fs::temp_directory_path() / ("qp_register_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a folder left by a run that broke off may have this
        // name; an old registry.db in it would falsify the checks of a first start.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        store_ = (dir_ / "registry.db").string();
    }
    void TearDown() override {
        // Some tests end with the store file still in use, so it is let go here before its folder
        // is deleted.
        registry::UseStore(nullptr);
        fs::remove_all(dir_);
    }

    Result Run(const std::vector<std::string>& args) {
        std::vector<std::string> argv = {QP_REGISTER_PROGRAM};
        argv.insert(argv.end(), args.begin(), args.end());
        return spawn::Run(dir_, std::move(argv));
    }
    Result RunWithStore(std::vector<std::string> steps = {}) {
        // The option has to stand before the steps: {"answer OK"} becomes --registry, the store's
        // path, answer OK. The vector is a copy, so the caller's list stays as it was.
        steps.insert(steps.begin(), {"--registry", store_});
        return Run(steps);
    }

    // The two trees the program writes, as .reg text of the store file, the build's utility path made
    // a placeholder.
    std::string Trees() {
        registry::UseStore(registry::OpenStore(store_));
        std::string text = registry::ExportRegText(registry::HKEY_CLASSES_ROOT, "dllFile") +
                           registry::ExportRegText(registry::HKEY_CLASSES_ROOT, "ocxFile");
        // The names of the top-level keys are added to the text, so that a key written outside the
        // two exported trees also makes a comparison fail.
        std::vector<std::string> roots;
        registry::CurrentStore()->ListSubkeys(registry::HKEY_CLASSES_ROOT, roots);
        for (const auto& r : roots) text += "HKCR key: " + r + "\r\n";
        registry::UseStore(nullptr);
        return vb::Replace(text, QP_REGSVR32, "<regsvr32>");
    }

    // A stored command with %1 replaced by the file, as the Explorer runs it, with the test's store.
    long RunCommand(const std::string& verbKey, const std::string& file) {
        registry::UseStore(registry::OpenStore(store_));
        const std::string command = modRegistry::GetRegValue(modRegistry::HKEY_CLASSES_ROOT, verbKey, "");
        registry::UseStore(nullptr);
        // The file is put in before the command line is split, so a path with a blank stays one
        // argument only if the stored command has quotes round %1.
        const auto argv = os::SplitCommandLine(vb::Replace(command, "%1", file));
        // Registering takes the utility and the file, two arguments; unregistering takes one more.
        // The search minds letter case, so "Register Component" does not count as "UnRegister".
        EXPECT_EQ(argv.size(), verbKey.find("UnRegister") == std::string::npos ? 2u : 3u) << command;
        ::setenv("QORVEXPLIM_REGISTRY", store_.c_str(), 1);
        // The command line does not name the store, so the environment has to. A child gets its
        // copy of the environment when it starts, which is why the variable can be set back before
        // the child has ended.
        const long pid = os::StartProcess(argv, os::vbHide);
        ::setenv("QORVEXPLIM_REGISTRY", ":memory:", 1);
        // Waiting for the end lets the caller read the store knowing that the command has finished
        // with it.
        return os::WaitForProcess(pid);
    }

    fs::path dir_;
    std::string store_;
};

TEST_F(RegisterProgram, WritesTheFourCommandsAndASecondStartChangesNothing) {
    // No steps are given: starting the program is enough to write the commands.
    const Result first = RunWithStore();
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.out.find("window frmRegister \"Qorvex Component Registering Tool\""), std::string::npos);
    EXPECT_EQ(first.out.find("message box"), std::string::npos);
    const std::string trees = Trees();
    // The whole text is compared, so a surplus key or value fails the test as much as a missing
    // one.
    EXPECT_EQ(trees, Read(fs::path(QP_FIXTURES_DIR) / "register" / "explorer-commands.reg"));

    const Result second = RunWithStore();
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(Trees(), trees);
}

TEST_F(RegisterProgram, ARefusedWriteKeepsNoneOfTheCommandsAndFails) {
    registry::OpenStore(store_);  // creates the store's tables
    sqlite3* db = nullptr;
    // A direct SQLite connection puts the trigger into the file itself, where it also acts on the
    // connection that the child opens later.
    ASSERT_EQ(sqlite3_open(store_.c_str(), &db), SQLITE_OK);
    // The store refuses the second file class: the first one's writes have gone through by then.
    const char* refuse =
        "CREATE TRIGGER refuse BEFORE INSERT ON keys WHEN NEW.parent = 1 AND CAST(NEW.fold AS TEXT) = 'OCXFILE' "
        "BEGIN SELECT RAISE(ABORT, 'access denied'); END;";
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, refuse, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_close(db);

    // The failure is shown in a message box, and this step gives the answer to it. The status has
    // to be 1 even though the box was answered.
    const Result r = RunWithStore({"answer OK"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("message box \"Register\"\n  Could not configure your computer to use this tool.\n  [OK]\n"),
              std::string::npos)
        << r.out;
    registry::UseStore(registry::OpenStore(store_));
    std::vector<std::string> roots;
    registry::CurrentStore()->ListSubkeys(registry::HKEY_CLASSES_ROOT, roots);
    // RAISE(ABORT) takes back only the statement that failed, not earlier ones of the same
    // transaction. An empty list therefore shows that the program itself withdrew the keys of the
    // first file class.
    EXPECT_TRUE(roots.empty());
}

TEST_F(RegisterProgram, TheStoredCommandsRegisterAndUnregisterALibraryInAFolderWithABlank) {
    ASSERT_EQ(RunWithStore().status, 0);
    const fs::path folder = dir_ / "My Components";
    fs::create_directories(folder);
    const fs::path library = folder / "QorvexPlim.so";
    fs::copy_file(QP_ADDIN_LIBRARY, library);
    const std::string inproc = std::string("CLSID\\") + AddInServer::kConnectClsid + "\\InprocServer32";

    EXPECT_EQ(RunCommand("dllFile\\Shell\\Register Component\\Command", library.string()), 0);
    registry::UseStore(registry::OpenStore(store_));
    // The stored path has to be the whole one, blank included; a command split at the blank would
    // not get this far.
    EXPECT_EQ(modRegistry::GetRegValue(modRegistry::HKEY_CLASSES_ROOT, inproc, ""), library.string());
    registry::UseStore(nullptr);

    EXPECT_EQ(RunCommand("dllFile\\Shell\\UnRegister Component\\Command", library.string()), 0);
    registry::UseStore(registry::OpenStore(store_));
    // GetRegValue answers "Not Found" for a value that is not there. The check means something
    // only because the same value held the path a moment ago.
    EXPECT_EQ(modRegistry::GetRegValue(modRegistry::HKEY_CLASSES_ROOT, inproc, ""), "Not Found");
}

TEST_F(RegisterProgram, ExitStatusTellsBadUsageAndFailedSteps) {
    // Status 2 goes with a command line refused for its form or its store, status 1 with a
    // well-formed step that could not be carried out. In the arguments, R becomes the test's store
    // and MISSING a path in a folder that does not exist, since both are known only at run time.
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    } cases[] = {
        {{"--registry"}, 2, "register: the option --registry needs a value\nTry 'register --help'.\n"},
        {{"--registry", ""}, 2, "register: the option --registry needs a value\nTry 'register --help'.\n"},
        {{"--registry="}, 2, "register: the option --registry needs a value\nTry 'register --help'.\n"},
        {{"--registry", "MISSING"}, 2, "register: the folder of the registry store MISSING does not exist\n"},
        {{"--bogus"}, 2, "unknown option --bogus"},
        {{"--registry", "R", "click File/About"}, 2, "only steps on its window"},
        {{"--registry", "R", "press"}, 2, "the step is written press CONTROL"},
        {{"--registry", "R", "press cmdNothing"}, 1, "has no control \"cmdNothing\""},
        {{"--registry", "R", "answer OK"}, 1, "no message box is shown"},
        {{"--registry", "R", "press cmdOK", "press cmdOK"}, 1, "closed before the step"},
        {{"--registry", "R", "press mnuAbout", "press cmdOK", "press mnuExit"}, 0, ""},
    };
    const std::string missing = (dir_ / "no" / "such" / "registry.db").string();
    for (auto& c : cases) {
        std::string says = c.says;
        for (auto& a : c.args) {
            if (a == "R") a = store_;
            if (a == "MISSING") a = missing;
        }
        // The 7 is the length of "MISSING". The replacement is done in a copy, as the expected
        // text in the table is a constant.
        if (const auto at = says.find("MISSING"); at != std::string::npos) says.replace(at, 7, missing);
        const Result r = Run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.back() << "\n" << r.err;
        // An empty expected text is found in any output, so the last case checks the status alone.
        EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
    }
    // A store in a folder that does not exist is refused, also when the environment names it, and
    // the folder is not made.
    const Result fromEnvironment = spawn::Run(dir_, {QP_REGISTER_PROGRAM}, "/dev/null", {}, {"QORVEXPLIM_REGISTRY=" + missing});
    EXPECT_EQ(fromEnvironment.status, 2);
    // Here the complete error output is compared, where the loop above looks only for a part of
    // it.
    EXPECT_EQ(fromEnvironment.err, "register: the folder of the registry store " + missing +
                                       " does not exist\nTry 'register --help'.\n");
    // The topmost of the absent folders is checked, so a path made only in part would be noticed
    // too.
    EXPECT_FALSE(fs::exists(dir_ / "no"));
}

TEST_F(RegisterProgram, VersionAndHelpAnswerAsTheHostProgramsDo) {
    const Result version = Run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "register 3.0.0\n");
    const Result help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    // Searching backwards from position 0 can match only at the very start, so this tests what the
    // output begins with.
    EXPECT_EQ(help.out.rfind("usage: register", 0), 0u);
    EXPECT_NE(help.out.find("  --version         the version\n"), std::string::npos);
    EXPECT_EQ(Run({"-h"}).out, help.out);
    // --registry=FILE names the store as --registry FILE does.
    ASSERT_EQ(Run({"--registry=" + store_, "press cmdOK"}).status, 0);
    // Trees reads the file that was named after the equals sign, so finding the command there
    // shows that the option's value was taken whole.
    EXPECT_NE(Trees().find("Register Component"), std::string::npos);
}

// Without a store named, the program uses the default one, whose folder (and only that) it makes.
TEST_F(RegisterProgram, OnlyTheDefaultStoresFolderIsMade) {
    const fs::path home = dir_ / "home";
    fs::create_directories(home);
    // HOME lies inside the test's folder, so the default store is made there and not in the home
    // of whoever runs the tests.
    const Result r = spawn::Run(dir_, {QP_REGISTER_PROGRAM, "press cmdOK"}, "/dev/null", {},
                                {"HOME=" + home.string(), "XDG_CONFIG_HOME=", "QORVEXPLIM_REGISTRY="});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(home / ".config" / "qorvexplim" / "registry.db"));
    // The mask leaves the nine permission bits, which must be exactly 0700: any right for the
    // group or others fails the test.
    EXPECT_EQ(fs::status(home / ".config" / "qorvexplim").permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(RegisterProgram, StepsComeFromAScript) {
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before the program reads it. Of its four lines only two are steps; the comment, the
    // empty line and the CRLF ends must not be taken for any.
    std::ofstream(dir_ / "steps.txt") << "# the about box and back\r\npress mnuAbout\r\n\r\npress cmdOK\r\n";
    const Result r = Run({"--registry", store_, "--script", (dir_ / "steps.txt").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("dialog frmAbout \"About Qorvex Component Registering Tool\""), std::string::npos);
}

}  // namespace
