// cmake --install puts the manual pages and the bash completion where man and bash look for them, and
// they work: man reads the pages, and the completion completes options, commands, steps and, in a click
// step, the caption paths of the project on the line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "HostRun.h"
#include "steps/Steps.h"

namespace {

namespace fs = std::filesystem;
using hostrun::Result;

// A word for bash, in single quotes.
std::string Quoted(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

class Installed : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qp_app_install_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy(fs::path(QP_EXAMPLES_DIR) / "Inventory", dir_ / "Inventory");
        // the documentation alone: the component the install gives them
        const Result r = hostrun::Spawn(dir_, {QP_CMAKE_COMMAND, "--install", QP_BINARY_DIR, "--prefix",
                                               (dir_ / "prefix").string(), "--component", "doc"});
        ASSERT_EQ(r.status, 0) << r.out << r.err;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The words the completion offers for the command line `words`, the last being the word completed
    // (as bash gives it, without the quote the person opened).
    std::vector<std::string> Complete(const std::vector<std::string>& words, const std::string& current) {
        std::string script = "source " + Quoted((dir_ / "prefix/share/bash-completion/completions/qorvexplim").string()) +
                             "\nCOMP_WORDS=(";
        for (const auto& w : words) script += Quoted(w) + " ";
        script += ")\nCOMP_CWORD=" + std::to_string(words.size() - 1) + "\n_qorvexplim " + Quoted(words[0]) + " " +
                  Quoted(current) + " " + Quoted(words[words.size() - 2]) + "\nprintf '%s\\n' \"${COMPREPLY[@]}\"\n";
        std::ofstream(dir_ / "complete.sh") << script;
        const Result r = hostrun::Spawn(dir_, {"bash", (dir_ / "complete.sh").string()});
        EXPECT_EQ(r.status, 0) << r.err;
        std::vector<std::string> offered;
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);)
            if (!line.empty()) offered.push_back(line);
        return offered;
    }

    fs::path dir_;
};

bool Has(const std::vector<std::string>& words, const std::string& word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

TEST_F(Installed, ManReadsEveryPage) {
    for (const char* page : {"qorvexplim.1", "register.1", "regsvr32.1"}) {
        SCOPED_TRACE(page);
        const fs::path path = dir_ / "prefix/share/man/man1" / page;
        ASSERT_TRUE(fs::exists(path));
        const Result r = hostrun::Spawn(dir_, {"man", "-l", path.string()});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("NAME"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("SYNOPSIS"), std::string::npos) << r.out;
    }
}

// Installed with --prefix ~/.local, as the README installs it, the completion is the one bash-completion
// loads for qorvexplim on the first Tab of a new shell; without bash-completion, the line the README gives
// for ~/.bashrc loads it.
TEST_F(Installed, BashCompletionLoadsTheInstalledCompletion) {
    const fs::path home = dir_ / "home";
    fs::create_directories(home);
    fs::create_directory_symlink(dir_ / "prefix", home / ".local");
    const std::vector<std::string> env = {"HOME=" + home.string(), "XDG_DATA_HOME=" + (home / ".local" / "share").string()};
    const Result bashrc = spawn::Run(dir_, {"bash", "--norc", "--noprofile", "-c",
                                            "source ~/.local/share/bash-completion/completions/qorvexplim && complete -p qorvexplim"},
                                     "/dev/null", dir_, env);
    EXPECT_EQ(bashrc.status, 0) << bashrc.err;
    EXPECT_EQ(bashrc.out, "complete -F _qorvexplim qorvexplim\n");
    const fs::path loader = "/usr/share/bash-completion/bash_completion";
    if (!fs::exists(loader)) GTEST_SKIP() << "the bash-completion package is not installed (scripts/bootstrap installs it)";
    // the loader looks in $XDG_DATA_HOME, which is ~/.local/share where it is not set
    for (const bool unset : {false, true}) {
        std::vector<std::string> argv = {"env"};
        if (unset) argv.insert(argv.end(), {"-u", "XDG_DATA_HOME"});
        argv.insert(argv.end(), {"bash", "--norc", "--noprofile", "-c",
                                 "source " + loader.string() + " && _completion_loader qorvexplim; complete -p qorvexplim"});
        const Result loaded = spawn::Run(dir_, argv, "/dev/null", dir_, env);
        EXPECT_EQ(loaded.status, 0) << loaded.err;
        EXPECT_EQ(loaded.out, "complete -F _qorvexplim qorvexplim\n") << loaded.err;
    }
}

TEST_F(Installed, TheCompletionOffersOptionsCommandsStepsAndTheProjectsCaptionPaths) {
    const std::string q = hostrun::Program(), project = (dir_ / "Inventory" / "Inventory.vbp").string();
    const std::string store = (dir_ / "registry.db").string();
    EXPECT_EQ(Complete({q, "--dr"}, "--dr"), std::vector<std::string>{"--dry-run"});
    const auto commands = Complete({q, "--registry", store, "s"}, "s");
    EXPECT_TRUE(Has(commands, "settings") && Has(commands, "sourcesafe")) << commands.size();
    EXPECT_EQ(Complete({q, "settings", "s"}, "s"), std::vector<std::string>{"set"});
    // every step of the parser, and only those
    std::vector<std::string> verbs;
    for (const auto& v : steps::Verbs()) verbs.emplace_back(v.name);
    std::sort(verbs.begin(), verbs.end());
    auto steps = Complete({q, project, ""}, "");
    std::sort(steps.begin(), steps.end());
    EXPECT_EQ(steps, verbs);
    // in a click step, the caption paths of the project on the line, with the store on the line: an item
    // that is off at first run too, and the code window's commands
    const auto items = Complete({q, "--registry", store, project, "\"click 'Add-Ins/Pro"}, "click 'Add-Ins/Pro");
    EXPECT_TRUE(Has(items, "click 'Add-Ins/Procedure Builder'")) << items.size();
    EXPECT_TRUE(Has(items, "click 'Add-Ins/Project Stats'")) << items.size();
    EXPECT_FALSE(Has(items, "click 'Add-Ins/Search'"));
    const auto code = Complete({q, "--registry", store, project, "\"click 'code window/proc. ru-rivaz/standard errors/s"},
                               "click 'code window/proc. ru-rivaz/standard errors/s");
    EXPECT_EQ(code, std::vector<std::string>{"click 'Code Window/Proc. Ru-Rivaz/Standard Errors/Show'"});
    // a button by its tooltip, in the other quotes when the step opened with a single one
    const auto buttons = Complete({q, "--registry", store, project, "'click Standard/Sea"}, "click Standard/Sea");
    EXPECT_EQ(buttons, std::vector<std::string>{"click \"Standard/Search\""});
}

// A completion only reads: the settings store and the project's files are as they were, and no store is
// made where there was none.
TEST_F(Installed, TheCompletionChangesNoFile) {
    const std::string q = hostrun::Program(), project = (dir_ / "Inventory" / "Inventory.vbp").string();
    const fs::path store = dir_ / "registry.db";
    ASSERT_EQ(hostrun::RunIn(dir_, store, {"settings", "set", "--force", "Mine", "Colour", "1"}).status, 0);
    auto snapshot = [&] {
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& e : fs::recursive_directory_iterator(dir_))
            if (e.is_regular_file() && e.path().string().find("/prefix/") == std::string::npos &&
                e.path().filename() != "complete.sh" && e.path().filename() != "stdout" && e.path().filename() != "stderr")
                files.emplace_back(e.path().string(), hostrun::Read(e.path()) + "@" +
                                                          std::to_string(fs::last_write_time(e.path()).time_since_epoch().count()));
        std::sort(files.begin(), files.end());
        return files;
    };
    const auto before = snapshot();
    EXPECT_FALSE(Complete({q, "--registry", store.string(), project, "\"click 'Add-Ins/Pro"}, "click 'Add-Ins/Pro").empty());
    EXPECT_FALSE(Complete({q, "--registry", store.string(), "settings", "get", "Opt"}, "Opt").empty());
    EXPECT_EQ(snapshot(), before);
    // a store the line names that is not there yet is not made
    const fs::path none = dir_ / "none.db";
    EXPECT_FALSE(Complete({q, "--registry", none.string(), project, "\"click 'Add-Ins/Pro"}, "click 'Add-Ins/Pro").empty());
    EXPECT_FALSE(fs::exists(none));
}

// Projects and folders stay one word each, blanks and all; the setting sections and names come from the
// catalogue and the store; a step that names a component or a procedure completes those of the project.
TEST_F(Installed, TheCompletionOffersFoldersSettingsComponentsAndProcedures) {
    const std::string q = hostrun::Program(), project = (dir_ / "Inventory" / "Inventory.vbp").string();
    const std::string store = (dir_ / "registry.db").string();
    fs::create_directories(dir_ / "My Project");
    EXPECT_EQ(Complete({q, (dir_ / "My Pr").string()}, (dir_ / "My Pr").string()),
              std::vector<std::string>{(dir_ / "My Project").string()});
    EXPECT_EQ(Complete({q, "menus", (dir_ / "Inventory" / "Inv").string()}, (dir_ / "Inventory" / "Inv").string()),
              std::vector<std::string>{project});

    // the catalogue's sections and names, a blank or backslash in one escaped, and the store's own
    ASSERT_EQ(hostrun::RunIn(dir_, store, {"settings", "set", "--force", "Mine", "Colour", "1"}).status, 0);
    const auto sections = Complete({q, "--registry", store, "settings", "set", ""}, "");
    for (const char* section : {"--force", "Options", "About", "PBO36\\\\Any\\ Project", "Mine"})
        EXPECT_TRUE(Has(sections, section)) << section;
    EXPECT_EQ(Complete({q, "--registry", store, "settings", "get", "Opt"}, "Opt"), std::vector<std::string>{"Options"});
    EXPECT_EQ(Complete({q, "--registry", store, "settings", "set", "--force", "Options", "xdfgh456dhgfhdhhdfghgfhn"},
                       "xdfgh456dhgfhdhhdfghgfhn"),
              std::vector<std::string>{"xdfgh456dhgfhdhhdfghgfhnM164"});
    EXPECT_EQ(Complete({q, "--registry", store, "settings", "delete", "Mine", "c"}, "c"), std::vector<std::string>{"Colour"});
    EXPECT_EQ(Complete({q, "--registry", store, "settings", "get", "'About'", "Web"}, "Web"),
              std::vector<std::string>{"WebHost"});

    // the components of the project on the line, and a component's procedures (a property once)
    EXPECT_EQ(Complete({q, project, "\"select cls"}, "select cls"), std::vector<std::string>{"select clsItem"});
    const auto forms = Complete({q, project, "\"controls frm"}, "controls frm");
    EXPECT_TRUE(Has(forms, "controls frmMain") && Has(forms, "controls frmItem") && forms.size() == 2) << forms.size();
    EXPECT_EQ(Complete({q, project, "\"proc modInventory Add"}, "proc modInventory Add"),
              std::vector<std::string>{"proc modInventory AddItem"});
    EXPECT_EQ(Complete({q, project, "\"proc clsitem Quan"}, "proc clsitem Quan"),
              std::vector<std::string>{"proc clsitem Quantity"});
}

}  // namespace
