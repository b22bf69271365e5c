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

// The README's table of where each tool is, from its heading to the blank line after it.
std::string ToolTable() {
    const std::string readme = Read(fs::path(QP_EXAMPLES_DIR).parent_path() / "README.md");
    const auto begin = readme.find("### Where each tool is");
    if (begin == std::string::npos) return {};
    return readme.substr(begin, readme.find("\n\n", readme.find("\n|", begin)) - begin);
}

// A row of a Markdown table: its cells, split at the bars that are not written \|.
std::vector<std::string> Cells(const std::string& row) {
    std::vector<std::string> cells(1);
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (row[i] == '\\' && i + 1 < row.size() && row[i + 1] == '|') cells.back() += row[++i];
        else if (row[i] == '|') cells.emplace_back();
        else cells.back() += row[i];
    }
    return cells;
}

// The steps of an example cell, as the shell gives them from the words "..." of its first `...`
// (\" and \\ inside stand for " and \).
std::vector<std::string> ExampleSteps(const std::string& cell) {
    std::vector<std::string> steps;
    const auto open = cell.find('`'), close = cell.find('`', open + 1);
    if (open == std::string::npos || close == std::string::npos || cell.compare(open, 2, "`\"") != 0) return steps;
    const std::string code = cell.substr(open + 1, close - open - 1);
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (code[i] != '"') continue;
        std::string step;
        for (++i; i < code.size() && code[i] != '"'; ++i) step += code[i] == '\\' && i + 1 < code.size() ? code[++i] : code[i];
        steps.push_back(step);
    }
    return steps;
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

// Every sh block of the README, run as it stands in a fresh shell in the clone's folder, as a newcomer with
// the programs installed and a home of their own would run it (no store named, the default one made):
// each succeeds, and the clone is left as it was.
TEST_F(ReadmeExamples, EveryShellBlockRunsAsItStands) {
    const fs::path root = fs::path(QP_EXAMPLES_DIR).parent_path(), prefix = dir_ / "prefix", home = dir_ / "home";
    const Result install = spawn::Run(dir_, {QP_CMAKE_COMMAND, "--install", QP_BINARY_DIR, "--prefix", prefix.string()});
    ASSERT_EQ(install.status, 0) << install.out << install.err;
    fs::create_directories(home);
    fs::create_directories(dir_ / "tmp");
    const std::string readme = Read(root / "README.md");
    const auto before = Files(root / "examples");
    std::size_t blocks = 0;
    for (std::size_t at = readme.find("\n```sh\n"); at != std::string::npos; at = readme.find("\n```sh\n", at + 1)) {
        const std::size_t begin = at + 7, end = readme.find("\n```\n", begin);
        ASSERT_NE(end, std::string::npos);
        const std::string block = readme.substr(begin, end + 1 - begin);
        SCOPED_TRACE(block);
        ++blocks;
        const Result r = spawn::Run(dir_,
                                    {"env", "-u", "QORVEXPLIM_REGISTRY", "-u", "XDG_CONFIG_HOME", "-u", "XDG_CACHE_HOME", "-u", "XDG_STATE_HOME",
                                     "bash", "--noprofile", "--norc", "-e", "-o", "pipefail", "-c", block},
                                    "/dev/null", root,
                                    {"PATH=" + (prefix / "bin").string() + ":/usr/bin:/bin", "HOME=" + home.string(),
                                     "TMPDIR=" + (dir_ / "tmp").string(), "USER=tester",
                                     // the driver manager unloads the ODBC driver before the leak checker
                                     // could name the memory it keeps
                                     "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"});
        EXPECT_EQ(r.status, 0) << r.out << r.err;
    }
    EXPECT_GE(blocks, 6u);
    EXPECT_EQ(Files(root / "examples"), before);
}

// An executable script in the folder.
void Script(const fs::path& path, const std::string& text) {
    std::ofstream(path) << "#!/bin/sh\n" << text;
    fs::permissions(path, fs::perms::owner_all);
}

// The README's pre-commit hook, in a repository of the example project: it judges what is staged, not the
// work tree (staged code that is not indented fails it though the work tree is indented), and a project
// the staged tree does not hold is said as a check that could not run, not as code that is not indented.
TEST_F(ReadmeExamples, ThePreCommitHookChecksWhatIsStaged) {
    const fs::path root = fs::path(QP_EXAMPLES_DIR).parent_path(), repo = dir_ / "repo", bin = dir_ / "bin";
    const std::string readme = Read(root / "README.md");
    const std::size_t at = readme.find("```text\n#!/bin/sh\n", readme.find("pre-commit hook"));
    ASSERT_NE(at, std::string::npos);
    const std::string hook = readme.substr(at + 8, readme.find("```\n", at + 8) - (at + 8));
    fs::create_directories(bin);
    fs::create_directories(repo / "tools");
    for (const auto& e : fs::directory_iterator(fs::path(QP_EXAMPLES_DIR) / "Inventory"))
        fs::copy(e.path(), repo / (e.path().filename() == "Inventory.vbp" ? fs::path("MyApp.vbp") : e.path().filename()));
    std::ofstream(repo / "tools" / "indent.steps") << "click 'Add-Ins/Code Maintenance'\nchoose cboType Project\n"
                                                      "check lvwOptions 'Indent Code'\nuncheck lvwOptions Comments\n"
                                                      "press cmdOK\n";
    // the qorvexplim on the hook's PATH: this build's, with the test's store
    Script(bin / "qorvexplim", "exec '" + Program() + "' --registry '" + (dir_ / "registry.db").string() + "' \"$@\"\n");
    std::vector<std::string> env = OwnFolders(dir_);
    env.push_back("PATH=" + bin.string() + ":/usr/bin:/bin");
    env.push_back("GIT_CEILING_DIRECTORIES=" + dir_.string());
    const auto git = [&](std::vector<std::string> args) {
        args.insert(args.begin(), "git");
        const Result r = spawn::Run(dir_, args, "/dev/null", repo, env);
        EXPECT_EQ(r.status, 0) << r.err;
    };
    const auto runHook = [&] { return spawn::Run(dir_, {"sh", "-c", hook}, "/dev/null", repo, env); };
    git({"init", "-q"});
    git({"add", "-A"});
    const Result unindented = runHook();
    EXPECT_EQ(unindented.status, 1);
    EXPECT_NE(unindented.err.find("not indented"), std::string::npos) << unindented.err;
    // the work tree indented, the staged code not: still refused
    const Result indent = spawn::Run(dir_, {(bin / "qorvexplim").string(), "--quiet", "--script", "tools/indent.steps", "MyApp.vbp"},
                                     "/dev/null", repo, env);
    ASSERT_EQ(indent.status, 0) << indent.err;
    const Result workTreeOnly = runHook();
    EXPECT_EQ(workTreeOnly.status, 1);
    EXPECT_NE(workTreeOnly.err.find("not indented"), std::string::npos) << workTreeOnly.err;
    git({"add", "-A"});
    const Result staged = runHook();
    EXPECT_EQ(staged.status, 0) << staged.err;
    // a project moved in the index: the check could not run, and says so
    git({"mv", "MyApp.vbp", "Moved.vbp"});
    const Result moved = runHook();
    EXPECT_EQ(moved.status, 1);
    EXPECT_EQ(moved.err.find("not indented"), std::string::npos) << moved.err;
    EXPECT_NE(moved.err.find("could not run"), std::string::npos) << moved.err;
}

// scripts/bootstrap, with dpkg-query, apt-get and sudo that the test stands in for: a package waiting only
// for triggers is installed; while another apt run holds its lock the script waits, saying so once, and
// installs when it is freed; an apt-get that fails (the lock held past the wait, a package not found) is
// said, with its own last words, and fails the script.
TEST_F(ReadmeExamples, BootstrapTakesAPackageWaitingForTriggersAsInstalledWaitsForAptsLockAndSaysWhenAptGetFails) {
    const fs::path root = fs::path(QP_EXAMPLES_DIR).parent_path(), bin = dir_ / "bin";
    fs::create_directories(bin);
    // every package installed, sqlite3 waiting for triggers and man-db awaiting them, or git missing too
    Script(bin / "dpkg-query",
           "for p; do :; done\n"
           "case $p in\n"
           "  sqlite3) echo 'install ok triggers-pending' ;;\n"
           "  man-db) echo 'install ok triggers-awaited' ;;\n"
           "  git) [ -e \"$MISSING_GIT\" ] && { echo 'unknown ok not-installed'; exit 0; }; echo 'install ok installed' ;;\n"
           "  *) echo 'install ok installed' ;;\n"
           "esac\n");
    // the lock is held for as many runs of apt-get as the file LOCKED_RUNS says (all of them without it);
    // a package that is not there is not found
    Script(bin / "apt-get",
           "echo \"apt-get $*\" >>\"$APT_LOG\"\n"
           "if [ ! -e \"$LOCKED_RUNS\" ] || [ \"$(cat \"$LOCKED_RUNS\")\" -gt 0 ]; then\n"
           "  [ -e \"$LOCKED_RUNS\" ] && echo $(($(cat \"$LOCKED_RUNS\") - 1)) >\"$LOCKED_RUNS\"\n"
           "  echo 'E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)' >&2\n"
           "  exit 100\n"
           "fi\n"
           "[ \"$1\" = update ] && exit 0\n"
           "[ -e \"$NOT_FOUND\" ] && { echo 'E: Unable to locate package git' >&2; exit 100; }\n"
           "exit 0\n");
    Script(bin / "sudo", "exec \"$@\"\n");
    const std::vector<std::string> env = {"PATH=" + bin.string() + ":/usr/bin:/bin", "APT_LOG=" + (dir_ / "apt.log").string(),
                                          "MISSING_GIT=" + (dir_ / "missing-git").string(),
                                          "LOCKED_RUNS=" + (dir_ / "locked-runs").string(),
                                          "NOT_FOUND=" + (dir_ / "not-found").string(), "BOOTSTRAP_LOCK_WAIT=2"};
    const std::string bootstrap = (root / "scripts" / "bootstrap").string();

    const Result installed = spawn::Run(dir_, {bootstrap}, "/dev/null", dir_, env);
    EXPECT_EQ(installed.status, 0) << installed.err;
    EXPECT_EQ(installed.err, "");
    EXPECT_FALSE(fs::exists(dir_ / "apt.log")) << Read(dir_ / "apt.log");

    std::ofstream(dir_ / "missing-git") << "";
    const std::string waiting = "bootstrap: another apt run holds the package lock (held by process 4242 (apt-get)); "
                                "waiting for it (at most 2 s)\n";
    std::ofstream(dir_ / "locked-runs") << "1\n";
    const Result freed = spawn::Run(dir_, {bootstrap}, "/dev/null", dir_, env);
    EXPECT_EQ(freed.status, 0) << freed.err;
    EXPECT_EQ(freed.err, "bootstrap: installing git\n" + waiting);
    EXPECT_NE(Read(dir_ / "apt.log").find("apt-get install -y -qq --no-install-recommends git\n"), std::string::npos);

    fs::remove(dir_ / "locked-runs");
    const Result locked = spawn::Run(dir_, {bootstrap}, "/dev/null", dir_, env);
    EXPECT_EQ(locked.status, 100);
    EXPECT_EQ(locked.err, "bootstrap: installing git\n" + waiting +
                              "bootstrap: apt-get failed (exit status 100) installing git:\n"
                              "  E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)\n");

    std::ofstream(dir_ / "locked-runs") << "0\n";
    std::ofstream(dir_ / "not-found") << "";
    const Result notFound = spawn::Run(dir_, {bootstrap}, "/dev/null", dir_, env);
    EXPECT_EQ(notFound.status, 100);
    EXPECT_EQ(notFound.err, "bootstrap: installing git\n"
                            "bootstrap: apt-get failed (exit status 100) installing git:\n"
                            "  E: Unable to locate package git\n");
}

// Off a terminal the build says once a while (a minute, or STAGE_TICK_SECONDS) that it is still at work,
// and at which of its steps: the last that ninja began in this build, not in the log's earlier ones. The
// fake build takes its steps as the ticker's lines come (it reads them back), so no tick can come before
// or after the step it is checked against.
TEST_F(ReadmeExamples, OffATerminalTheBuildSaysWhichStepItIsAt) {
    const fs::path root = fs::path(QP_EXAMPLES_DIR).parent_path(), log = dir_ / "build.log", ticks = dir_ / "ticks";
    std::ofstream(log) << "[7/9] Building an earlier object\n";
    // waits (60 s at most) for a line of the ticker that holds the text
    std::ofstream(dir_ / "build-steps.sh") << "tick() { n=0; until grep -q \"$1\" '" + ticks.string() +
                                                  "'; do n=$((n + 1)); [ $n -lt 600 ] || exit 1; sleep 0.1; done; }\n"
                                                  "tick 'still building'\n"
                                                  "echo '[149/331] Building x.o'\n"
                                                  "tick 'step 149'\n";
    const std::string script = "set -euo pipefail\nstage_name=test\nsource '" + (root / "scripts" / "stages.bash").string() +
                               "'\nlogged_build '" + log.string() + "' sh '" + (dir_ / "build-steps.sh").string() +
                               "' 2>'" + ticks.string() + "'\n";
    std::ofstream(dir_ / "build.sh") << script;
    const Result r = spawn::Run(dir_, {"bash", (dir_ / "build.sh").string()}, "/dev/null", dir_, {"STAGE_TICK_SECONDS=1"});
    EXPECT_EQ(r.status, 0) << r.err << Read(log);
    const std::string said = Read(ticks);
    // the first tick came before this build began a step: it names none, not the log's earlier one
    const std::string first = said.substr(0, said.find('\n') + 1);
    EXPECT_EQ(first, "test: still building, 0 min so far (log: " + log.string() + ")\n") << said;
    EXPECT_NE(said.find("test: still building, step 149 of 331, 0 min so far (log: " + log.string() + ")\n"),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("step 7"), std::string::npos) << said;
}

// The build's status is what the build ends with, whenever it ends: a ticker that ticks without a pause
// (STAGE_TICK_SECONDS=0) is between two naps when the build ends, under errexit as the scripts run it, and
// a failed build's status comes through.
TEST_F(ReadmeExamples, TheBuildsStatusIsTheBuildsWheneverTheTickerIsStopped) {
    const fs::path root = fs::path(QP_EXAMPLES_DIR).parent_path(), log = dir_ / "build.log";
    for (const int status : {0, 3}) {
        SCOPED_TRACE("the build ends with " + std::to_string(status));
        std::ofstream(dir_ / "build.sh") << "set -euo pipefail\nstage_name=test\nsource '"
                                         << (root / "scripts" / "stages.bash").string() << "'\nlogged_build '"
                                         << log.string() << "' sh -c 'sleep 0.2; exit " << status << "' 2>/dev/null\n";
        for (int run = 0; run < 5; ++run) {
            const Result r = spawn::Run(dir_, {"bash", (dir_ / "build.sh").string()}, "/dev/null", dir_, {"STAGE_TICK_SECONDS=0"});
            EXPECT_EQ(r.status, status) << r.err;
        }
    }
}

// The README's table of where each tool is: every caption path it gives is one the add-in creates or lists
// (menus, menus --all), every setting it says is off is off at first run, and every step of its examples
// is a step.
TEST_F(ReadmeExamples, TheTableOfWhereEachToolIsNamesWhatTheAddInMakes) {
    const fs::path root = fs::path(QP_EXAMPLES_DIR).parent_path();
    const std::string table = ToolTable();
    ASSERT_FALSE(table.empty());

    const fs::path project = root / "examples" / "Inventory" / "Inventory.vbp", store = dir_ / "registry.db";
    const std::regex click(R"re(click '([^']+)')re"), off(R"re(off: `([^`]+)`)re");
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
    std::istringstream rows(table);
    for (std::string row; std::getline(rows, row);) {
        const auto cells = Cells(row);
        if (cells.size() < 4) continue;
        for (const std::string& text : ExampleSteps(cells[3])) {
            ++steps;
            std::string error;
            auto words = steps::SplitWords(text, error);
            ASSERT_TRUE(words && !words->empty()) << text;
            steps::Step s{"README", text, *words};
            EXPECT_EQ(steps::CheckStep(s), "") << text;
        }
    }
    EXPECT_GT(clicks, 40u);
    EXPECT_GT(offs, 15u);
    EXPECT_GT(steps, 80u);
}

// Every example of the table does what its row says on a copy of the example project, once the items the
// table says are off are on: under --dry-run its change shows in the patch or the window or dialog it
// opens is printed, and no step that gives a command is said to have done nothing. The examples whose
// change is easy to miss show the very change their row names.
TEST_F(ReadmeExamples, EveryExampleOfTheTableDoesWhatItsRowSays) {
    const fs::path root = fs::path(QP_EXAMPLES_DIR).parent_path(), store = dir_ / "registry.db";
    const std::string table = ToolTable();
    ASSERT_FALSE(table.empty());
    ASSERT_EQ(RunIn(dir_, store, {"menus", (root / "examples" / "Inventory" / "Inventory.vbp").string()}).status, 0);
    std::string on = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\QorvexPlim\\Options]\r\n";
    const std::regex off(R"re(off: `([^`]+)`)re");
    for (std::sregex_iterator m(table.begin(), table.end(), off), end; m != end; ++m)
        on += "\"" + (*m)[1].str() + "\"=\"True\"\r\n";
    std::ofstream(dir_ / "on.reg", std::ios::binary) << on;
    ASSERT_EQ(RunIn(dir_, store, {"settings", "import", (dir_ / "on.reg").string()}).status, 0);

    // what the patch of an example shows (the lines as the files hold them), or what the run says of it where nothing can show
    const std::map<std::string, std::string> patchShows = {
        {"Word Complete", "+    DoEvents\r\n"},
        {"Set Tab Order", "-      TabIndex        =   3\r\n+      TabIndex        =   2\r\n"},
        {"Auto Declare", "+    Dim objItem As clsItem, lngCount As Long\r\n"},
        {"Auto Access Keys", "+      Caption         =   \"&OK\"\r\n"},
        {"Add Module Header", "+'* Inventory by tester, "},
    };
    const std::map<std::string, std::string> runSays = {
        {"Clear Immediate Window", "no tool did anything (the Immediate window is empty already)"},
    };
    const std::set<std::string> unseen = {"Close Inactive Windows"};  // a closed code window prints nothing

    struct Example {
        std::string tool;
        std::vector<std::string> steps;
        fs::path dir;
        pid_t pid = -1;
    };
    std::vector<Example> examples;
    std::istringstream rows(table);
    for (std::string row; std::getline(rows, row);) {
        const auto cells = Cells(row);
        if (cells.size() < 4) continue;
        Example e{vb::Trim(cells[1]), ExampleSteps(cells[3]), {}};
        if (e.steps.empty()) continue;
        e.dir = dir_ / ("example" + std::to_string(examples.size()));
        examples.push_back(std::move(e));
    }
    ASSERT_GT(examples.size(), 35u);
    for (const auto& [tool, text] : patchShows) {
        const bool listed = std::any_of(examples.begin(), examples.end(), [&](const Example& e) { return e.tool == tool; });
        EXPECT_TRUE(listed) << tool;
    }
    // a few at a time, each on its own copy of the project and of the store
    constexpr std::size_t kAtOnce = 6;
    for (std::size_t first = 0; first < examples.size(); first += kAtOnce) {
        const std::size_t last = std::min(examples.size(), first + kAtOnce);
        for (std::size_t k = first; k < last; ++k) {
            Example& e = examples[k];
            fs::create_directories(e.dir);
            fs::copy(root / "examples" / "Inventory", e.dir / "Inventory", fs::copy_options::recursive);
            fs::copy_file(store, e.dir / "registry.db");
            std::vector<std::string> argv = {Program(), "--registry", (e.dir / "registry.db").string(), "--dry-run",
                                             "Inventory/Inventory.vbp"};
            argv.insert(argv.end(), e.steps.begin(), e.steps.end());
            e.pid = spawn::Start(e.dir, argv, "/dev/null", e.dir, OwnFolders(e.dir));
            ASSERT_GT(e.pid, 0) << e.tool;
        }
        for (std::size_t k = first; k < last; ++k) {
            const Example& e = examples[k];
            const Result r = spawn::Wait(e.dir, e.pid);
            EXPECT_EQ(r.status, 0) << e.tool << "\n" << r.err;
            const std::string out = "\n" + r.out;
            if (const auto says = runSays.find(e.tool); says != runSays.end()) {
                EXPECT_NE(r.err.find(says->second), std::string::npos) << e.tool << "\n" << r.err;
                continue;
            }
            EXPECT_EQ(r.err.find("no tool did anything"), std::string::npos) << e.tool << "\n" << r.err;
            if (const auto shows = patchShows.find(e.tool); shows != patchShows.end()) {
                EXPECT_NE(r.out.find(shows->second), std::string::npos) << e.tool << "\n" << r.out;
            } else if (!unseen.count(e.tool)) {
                EXPECT_TRUE(out.find("\n+++ b/") != std::string::npos || out.find("\nwindow ") != std::string::npos ||
                            out.find("\ndialog ") != std::string::npos)
                    << e.tool << ": no change, window or dialog\n" << r.out << r.err;
            }
        }
    }
}

}  // namespace
