// A newcomer's first commands: scripts/run-example.
#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "HostRun.h"
#include "steps/Steps.h"
#include "platform/vb/Strings.h"

namespace {

using namespace hostrun;

std::map<std::string, std::string> Files(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) files[fs::relative(e.path(), folder).string()] = Read(e.path());
    return files;
}

class ReadmeExamples : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qp_app_readme_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

// scripts/run-example with a program given (QORVEXPLIM): no build, the stage it runs said, then the
// program's output on a copy of the example, which stays as it was.
TEST_F(ReadmeExamples, RunExampleSaysWhatItDoesAndShowsTheProgramsOutput) {
    const fs::path root = fs::path(QP_EXAMPLES_DIR).parent_path();
    const auto before = Files(root / "examples");
    const Result r = spawn::Run(dir_, {(root / "scripts" / "run-example").string()}, "/dev/null", dir_,
                                {"QORVEXPLIM=" + Program(), "TMPDIR=" + dir_.string()});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.err.find("run-example: running it on a copy of examples/Inventory"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("== The command bar controls the add-in creates on connection (qorvexplim menus) ==\nBAR\t"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\n--- a/modInventory.bas\n+++ b/modInventory.bas\n"), std::string::npos) << r.out;
    EXPECT_EQ(Files(root / "examples"), before);
}

// The README's table of where each tool is: every caption path it gives is one the add-in creates or lists
// (menus, menus --all), every setting it says is off is off at first run, and every step of its examples
// is a step.
TEST_F(ReadmeExamples, TheTableOfWhereEachToolIsNamesWhatTheAddInMakes) {
    const fs::path root = fs::path(QP_EXAMPLES_DIR).parent_path();
    const std::string readme = Read(root / "README.md");
    const auto begin = readme.find("### Where each tool is");
    ASSERT_NE(begin, std::string::npos);
    const std::string table = readme.substr(begin, readme.find("\n\n", readme.find("\n|", begin)) - begin);

    const fs::path project = root / "examples" / "Inventory" / "Inventory.vbp", store = dir_ / "registry.db";
    const std::regex click(R"re(click '([^']+)')re"), off(R"re(off: `([^`]+)`)re"), step(R"re("([a-z-]+ [^"]*|close)")re");
    // what it says is off is off at first run; turned on, it is there
    ASSERT_EQ(RunIn(dir_, store, {"menus", project.string()}).status, 0);
    const std::string options = RunIn(dir_, store, {"settings", "list", "Options"}).out;
    std::size_t clicks = 0, offs = 0, steps = 0;
    std::string on = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\QorvexPlim\\Options]\r\n";
    for (std::sregex_iterator m(table.begin(), table.end(), off), end; m != end; ++m, ++offs) {
        EXPECT_NE(options.find("\n" + (*m)[1].str() + "=False\n"), std::string::npos) << (*m)[1].str();
        on += "\"" + (*m)[1].str() + "\"=\"True\"\r\n";
    }
    std::ofstream(dir_ / "on.reg", std::ios::binary) << on;
    ASSERT_EQ(RunIn(dir_, store, {"settings", "import", (dir_ / "on.reg").string()}).status, 0);
    // The paths a click takes, as the completion gives them: the bar and captions without ampersands, a
    // menu of the menu bar without the bar, a button by its tooltip.
    std::set<std::string> paths;
    const Result made = RunIn(dir_, store, {"menus", project.string()});
    ASSERT_EQ(made.status, 0) << made.err;
    std::istringstream lines(made.out);
    std::string line;
    std::getline(lines, line);  // the header
    while (std::getline(lines, line)) {
        std::vector<std::string> cells;
        std::istringstream row(line);
        for (std::string cell; std::getline(row, cell, '\t');) cells.push_back(cell);
        cells.resize(3);
        std::string path = cells[1].empty() ? cells[0] + "/" + cells[2] : cells[0] == "Menu Bar" ? cells[1] : cells[0] + "/" + cells[1];
        path.erase(std::remove(path.begin(), path.end(), '&'), path.end());
        paths.insert(vb::LCase(path));
    }
    for (std::sregex_iterator m(table.begin(), table.end(), click), end; m != end; ++m, ++clicks) {
        const std::string path = std::regex_replace((*m)[1].str(), std::regex(R"re(\\\|)re"), "/");
        EXPECT_TRUE(paths.count(vb::LCase(path))) << path;
    }
    for (std::sregex_iterator m(table.begin(), table.end(), step), end; m != end; ++m, ++steps) {
        std::string error;
        auto words = steps::SplitWords((*m)[1].str(), error);
        ASSERT_TRUE(words && !words->empty()) << (*m)[1].str();
        steps::Step s{"README", (*m)[1].str(), *words};
        EXPECT_EQ(steps::CheckStep(s), "") << (*m)[1].str();
    }
    EXPECT_GT(clicks, 40u);
    EXPECT_GT(offs, 15u);
    EXPECT_GT(steps, 80u);
}

}  // namespace
