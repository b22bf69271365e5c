// Running a program of this build (or one on PATH) from a test as a process of its own: without a
// shell, its standard input from a file, its output caught in the files stdout and stderr of a folder.
#pragma once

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

namespace spawn {

namespace fs = std::filesystem;

struct Result {
    int status = -1;
    int signal = 0;  // the signal that ended the program, 0 when it exited
    std::string out, err;
};

inline std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Starts `argv` (argv[0] a path, or a name looked up on PATH) with this process's environment, where
// `set` ("NAME=VALUE" each) replaces or adds variables: standard input from `input`, standard output and
// error to the files stdout and stderr in `dir`, in the folder `cwd` if one is given. Answers the
// process id, -1 when the program could not be started.
inline pid_t Start(const fs::path& dir, std::vector<std::string> argv, const fs::path& input = "/dev/null",
                   const fs::path& cwd = {}, const std::vector<std::string>& set = {}) {
    std::vector<std::string> env = set;
    for (char** e = environ; *e; ++e) {
        const std::string_view entry(*e);
        bool replaced = false;
        for (const auto& s : set)
            if (entry.substr(0, entry.find('=') + 1) == std::string_view(s).substr(0, s.find('=') + 1)) replaced = true;
        if (!replaced) env.emplace_back(entry);
    }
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
    return spawned == 0 ? pid : -1;
}

// Waits for a program Start started; its status (-1 when it did not exit) and its output in `dir`.
inline Result Wait(const fs::path& dir, pid_t pid) {
    Result r;
    int raw = 0;
    if (pid > 0 && waitpid(pid, &raw, 0) == pid) {
        if (WIFEXITED(raw)) r.status = WEXITSTATUS(raw);
        if (WIFSIGNALED(raw)) r.signal = WTERMSIG(raw);
    }
    r.out = Read(dir / "stdout");
    r.err = Read(dir / "stderr");
    return r;
}

// Start, then Wait.
inline Result Run(const fs::path& dir, std::vector<std::string> argv, const fs::path& input = "/dev/null",
                  const fs::path& cwd = {}, const std::vector<std::string>& set = {}) {
    return Wait(dir, Start(dir, std::move(argv), input, cwd, set));
}

}  // namespace spawn
