// End to end: the Auto Documentor in the built qorvexplim on a copy of the example project, with a
// temporary add-in folder. Generate leaves <project>.chm beside the project and an empty work folder;
// the pages inside the compiled file equal the golden files, and no project file changes.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "HostRun.h"
#include "support/SlowChmcmd.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own folder with copies of the project and the add-in resources, so that runs
// of the program can write there without touching the originals.
class AutoDocumentorProgram : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path because tests run in one process share its id.
        dir_ = fs::temp_directory_path() / ("qp_app_autodoc_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy(fs::path(QP_EXAMPLES_DIR) / "Inventory", dir_ / "Inventory");
        fs::copy(QP_RESOURCES_DIR, dir_ / "addin", fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Project() const { return dir_ / "Inventory" / "Inventory.vbp"; }
    hostrun::Result Run(const std::vector<std::string>& steps, bool dryRun = false) {
        std::vector<std::string> argv = Arguments(steps);
        // Put right after the program's own name, ahead of the other options.
        if (dryRun) argv.insert(argv.begin() + 1, "--dry-run");
        return hostrun::Spawn(dir_, std::move(argv));
    }
    // Also writes steps.txt, one step to a line, replacing that of an earlier call; the arguments
    // returned point to it, so a second call before the program has read the file would change its
    // steps.
    std::vector<std::string> Arguments(const std::vector<std::string>& steps) {
        std::string script;
        for (const auto& s : steps) script += s + "\n";
        std::ofstream(dir_ / "steps.txt", std::ios::binary) << script;
        return {hostrun::Program(), "--registry", (dir_ / "registry.db").string(), "--addin-dir", (dir_ / "addin").string(),
                "--script", (dir_ / "steps.txt").string(), Project().string()};
    }
    // Covers the project folder alone: the registry, steps.txt and the cache folder lie beside it
    // in dir_ and do not count as changes. Sorting makes two snapshots comparable.
    std::vector<std::pair<std::string, std::string>> Snapshot() const {
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& e : fs::directory_iterator(dir_ / "Inventory"))
            files.emplace_back(e.path().filename(), hostrun::Read(e.path()));
        std::sort(files.begin(), files.end());
        return files;
    }

    fs::path dir_;
};

TEST_F(AutoDocumentorProgram, GenerateCompilesThePagesIntoAHelpFileBesideTheProject) {
    const auto before = Snapshot();
    auto r = Run({"click 'Add-Ins/Auto Documentor'", "press cmdGenerate"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const fs::path chm = dir_ / "Inventory" / "Inventory.chm";
    ASSERT_TRUE(fs::exists(chm)) << r.out << r.err;
    EXPECT_NE(r.err.find("qorvexplim: wrote " + hostrun::Named(chm) + "\n"), std::string::npos) << r.err;
    // The pages were made in the user's cache folder, and are gone with the project's work folder.
    EXPECT_TRUE(fs::is_empty(dir_ / "cache" / "qorvexplim" / "HTML Files"));
    EXPECT_FALSE(fs::exists(dir_ / "addin" / "HTML Files"));

    const fs::path extracted = dir_ / "extracted";
    fs::create_directories(extracted);
    // Unpacks the compiled file again, so the comparison is with what went into it and not with
    // the pages in the work folder, which are gone by now.
    const auto listed = hostrun::Spawn(dir_, {"chmls", "extractall", chm.string(), extracted.string()});
    ASSERT_EQ(listed.status, 0) << listed.err;
    std::vector<std::string> pages;
    for (const auto& e : fs::directory_iterator(extracted)) {
        const std::string name = e.path().filename().string();
        // Other entries of the help file are passed over, so a difference in them does not fail
        // the test.
        if (name.ends_with(".html") || name.ends_with(".css")) pages.push_back(name);
    }
    std::sort(pages.begin(), pages.end());
    const fs::path goldens = fs::path(QP_FIXTURES_DIR) / "documentor" / "golden" / "Inventory";
    // With this variable set, the golden folder is replaced by the pages just made, and the
    // comparison below then holds by construction. Look through the changed golden files before
    // keeping them.
    if (std::getenv("QP_UPDATE_GOLDEN")) {
        fs::remove_all(goldens);
        fs::create_directories(goldens);
        for (const auto& p : pages) fs::copy_file(extracted / p, goldens / p);
    }
    std::vector<std::string> expected;
    for (const auto& e : fs::directory_iterator(goldens)) expected.push_back(e.path().filename().string());
    std::sort(expected.begin(), expected.end());
    // Comparing the sorted names first catches a page that is missing or extra on either side; the
    // loop after it goes through the pages made and compares their contents.
    EXPECT_EQ(pages, expected);
    for (const auto& p : pages) EXPECT_EQ(hostrun::Read(extracted / p), hostrun::Read(goldens / p)) << p;

    // The help file is the one expected addition, so it has to go before the folder can equal the
    // earlier snapshot.
    fs::remove(chm);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(AutoDocumentorProgram, UnderDryRunGenerateSaysSoAndWritesNoHelpFile) {
    const auto before = Snapshot();
    auto r = Run({"click 'Add-Ins/Auto Documentor'", "press cmdGenerate"}, true);
    // A skipped help file is not a failure: the status stays 0 and the notice goes to standard
    // output.
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("--dry-run: the help file is written at once, so it was not made: "), std::string::npos)
        << r.out;
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(AutoDocumentorProgram, AnEmptyCompilerPathAsksForTheSetup) {
    auto first = hostrun::RunIn(dir_, dir_ / "registry.db", {Project().string()});
    ASSERT_EQ(first.status, 0) << first.err;
    // Stored in the same registry.db that Arguments names, so the setting is there when the
    // scripted run starts.
    auto set = hostrun::RunIn(dir_, dir_ / "registry.db", {"settings", "set", "Options", "dszfsdfsdf295dsfgsdf", ""});
    ASSERT_EQ(set.status, 0) << set.err;
    const auto before = Snapshot();
    auto r = Run({"click 'Add-Ins/Auto Documentor'", "press cmdGenerate"});
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    // The refusal names the step that met it, and the run ends with status 1 without a help file.
    EXPECT_NE(r.err.find("(press cmdGenerate): refused: \"You need to setup the location of the HTML Help Compiler "
                         "(HHC.exe) in options!\""),
              std::string::npos)
        << r.out << r.err;
    EXPECT_FALSE(fs::exists(dir_ / "Inventory" / "Inventory.chm"));
    EXPECT_EQ(Snapshot(), before);
}

// The documentor's error form is an error shown: the step fails, and so does the run.
TEST_F(AutoDocumentorProgram, ARunWhoseErrorFormAppearedFails) {
    auto first = hostrun::RunIn(dir_, dir_ / "registry.db", {Project().string()});
    ASSERT_EQ(first.status, 0) << first.err;
    // Nothing creates this path in the test's folder, so the setting is filled in but leads to no
    // program.
    auto set = hostrun::RunIn(dir_, dir_ / "registry.db",
                              {"settings", "set", "Options", "dszfsdfsdf295dsfgsdf", (dir_ / "no-such-compiler").string()});
    ASSERT_EQ(set.status, 0) << set.err;
    auto r = Run({"click 'Add-Ins/Auto Documentor'", "press cmdGenerate"});
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    // The form is reported on standard output, while the failed step is reported on standard
    // error.
    EXPECT_NE(r.out.find("dialog frmAutoDocError"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("(press cmdGenerate): an error form was shown: error 53"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir_ / "Inventory" / "Inventory.chm"));
}

// Ctrl+C while the help compiler runs: the compiler is ended with its chmcmd, its private copy goes, the
// work folder is emptied, and the program ends by the signal with nothing saved.
TEST_F(AutoDocumentorProgram, AnInterruptedRunLeavesNoCompilerNoCopyAndNoPages) {
    slowchmcmd::SlowChmcmd chmcmd(dir_ / "slow");
    fs::create_directories(dir_ / "tmp");
    const auto before = Snapshot();
    // Start returns while the program is still running, which leaves time to send the signal. PATH
    // leads it to the slow chmcmd, and a TMPDIR of its own lets the test see whether a private
    // copy stays behind.
    const pid_t pid = hostrun::Start(dir_, Arguments({"click 'Add-Ins/Auto Documentor'", "press cmdGenerate"}),
                                     {"PATH=" + chmcmd.Path(), "TMPDIR=" + (dir_ / "tmp").string()});
    // Must come before kill, where 0 or a negative pid would address a whole group of processes.
    ASSERT_GT(pid, 0);
    // Signalling earlier could end the program before the compiler runs. The result is kept and
    // checked after Wait, so that a compiler that did not start still leaves no running program
    // behind.
    const bool started = slowchmcmd::WaitFor([&] { return chmcmd.Started(); });
    ::kill(pid, SIGINT);
    const auto r = spawn::Wait(dir_, pid);
    ASSERT_TRUE(started) << r.out << r.err;
    // Ending by the signal itself is expected, not an ordinary exit with some status.
    EXPECT_EQ(r.signal, SIGINT) << r.status << r.out << r.err;
    auto processes = chmcmd.Processes();
    processes.push_back(chmcmd.Parent());
    // Fixes the number at two listed processes and their parent, so AllEnded cannot succeed on a
    // list that is too short.
    EXPECT_EQ(processes.size(), 3u);
    EXPECT_TRUE(slowchmcmd::SlowChmcmd::AllEnded(processes));
    EXPECT_TRUE(fs::is_empty(dir_ / "tmp"));
    EXPECT_TRUE(fs::is_empty(dir_ / "cache" / "qorvexplim" / "HTML Files"));
    EXPECT_EQ(Snapshot(), before);
}

}  // namespace
