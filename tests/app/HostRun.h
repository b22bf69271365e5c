// Running the built qorvexplim from the end-to-end tests: without a shell, as the user "tester", with a
// store file of the test's own, its output caught in files; and golden files of saved modules.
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

// Runs the program with the store `store`; its standard output and error go to files in `dir`.
inline Result RunIn(const fs::path& dir, const fs::path& store, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {std::string(QP_BINARY_DIR) + "/src/app/qorvexplim", "--registry", store.string()};
    argv.insert(argv.end(), args.begin(), args.end());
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
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argp[0], &files, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    Result r;
    int raw = 0;
    if (spawned == 0 && waitpid(pid, &raw, 0) == pid && WIFEXITED(raw)) r.status = WEXITSTATUS(raw);
    r.out = Read(out);
    r.err = Read(err);
    return r;
}

// Runs the steps, one a line, as a script on the project.
inline Result RunScript(const fs::path& dir, const fs::path& store, const fs::path& project,
                        const std::vector<std::string>& steps) {
    std::string script;
    for (const auto& s : steps) script += s + "\n";
    std::ofstream(dir / "steps.txt", std::ios::binary) << script;
    return RunIn(dir, store, {"--script", (dir / "steps.txt").string(), project.string()});
}

// A first-run store in `store` with every popup item shown: a first session registers the add-in and
// writes the first-run options, then the hidden items are switched on.
inline void MakeStore(const fs::path& dir, const fs::path& store, const fs::path& project) {
    const Result first = RunIn(dir, store, {"menus", project.string()});
    ASSERT_EQ(first.status, 0) << first.err;
    for (const auto& name : kHiddenItemOptions) {
        const Result r = RunIn(dir, store, {"settings", "set", "Options", name, "True"});
        ASSERT_EQ(r.status, 0) << r.err;
    }
}

}  // namespace hostrun
