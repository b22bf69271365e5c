// Running the built qorvexplim (and the other programs they call) from the end-to-end tests: without a
// shell, as the user "tester", with a store file of the test's own, its output caught in files.
#pragma once

#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace hostrun {

namespace fs = std::filesystem;

struct Result {
    int status = -1;
    std::string out, err;
};

inline std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The options that show the Proper, Auto With, Sort, line-number, split and join items of the code
// window's popup (off on first run).
inline const std::vector<std::string> kHiddenItemOptions = {
    "fgsdfg350sdfgsfg",          "sergseg349dfvg",   "rtdhnty370sergkmujs", "sregsg745okfioasdfgsdfg",
    "ertertwert391ewrtwertwert", "edfdf392sdfgdfsg", "edfdfsdffgdfwwsdg"};

// The host program of this build.
inline std::string Program() { return std::string(QP_BINARY_DIR) + "/src/app/qorvexplim"; }

// Runs `argv` without a shell (argv[0] a path, or a name looked up on PATH) as the user "tester": standard
// input from `input`, standard output and error to the files stdout and stderr in `dir`, in the folder
// `cwd` if one is given. The status is -1 when the program could not be started or did not exit.
inline Result Spawn(const fs::path& dir, std::vector<std::string> argv, const fs::path& input = "/dev/null",
                    const fs::path& cwd = {}) {
    std::vector<std::string> env = {"USER=tester"};
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).rfind("USER=", 0) != 0) env.emplace_back(*e);
    auto pointers = [](std::vector<std::string>& words) {
        std::vector<char*> p;
        for (auto& w : words) p.push_back(w.data());
        p.push_back(nullptr);
        return p;
    };
    auto argp = pointers(argv), envp = pointers(env);
    const fs::path out = dir / "stdout", err = dir / "stderr";
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&files, cwd.c_str());
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argp[0], &files, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    Result r;
    int raw = 0;
    if (spawned == 0 && waitpid(pid, &raw, 0) == pid && WIFEXITED(raw)) r.status = WEXITSTATUS(raw);
    r.out = Read(out);
    r.err = Read(err);
    return r;
}

// Runs the program with the store `store` (no --registry option when it is empty) and the arguments.
inline Result RunIn(const fs::path& dir, const fs::path& store, const std::vector<std::string>& args,
                    const fs::path& input = "/dev/null") {
    std::vector<std::string> argv = {Program()};
    if (!store.empty()) argv.insert(argv.end(), {"--registry", store.string()});
    argv.insert(argv.end(), args.begin(), args.end());
    return Spawn(dir, std::move(argv), input);
}

// Runs the steps, one a line, as a script on the project, after the options `options`.
inline Result RunScript(const fs::path& dir, const fs::path& store, const fs::path& project,
                        const std::vector<std::string>& steps, std::vector<std::string> options = {},
                        const fs::path& input = "/dev/null") {
    std::string script;
    for (const auto& s : steps) script += s + "\n";
    std::ofstream(dir / "steps.txt", std::ios::binary) << script;
    options.insert(options.end(), {"--script", (dir / "steps.txt").string(), project.string()});
    return RunIn(dir, store, options, input);
}

// A first-run store in `store` with every popup item shown: a first session registers the add-in and
// writes the first-run options, then the hidden items are switched on (imported at once: the suites that
// use this build a store for each test).
inline void MakeStore(const fs::path& dir, const fs::path& store, const fs::path& project) {
    const Result first = RunIn(dir, store, {"menus", project.string()});
    ASSERT_EQ(first.status, 0) << first.err;
    std::string reg = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\QorvexPlim\\Options]\r\n";
    for (const auto& name : kHiddenItemOptions) reg += "\"" + name + "\"=\"True\"\r\n";
    std::ofstream(dir / "shown-items.reg", std::ios::binary) << reg;
    const Result r = RunIn(dir, store, {"settings", "import", (dir / "shown-items.reg").string()});
    ASSERT_EQ(r.status, 0) << r.err;
}

}  // namespace hostrun
