// A chmcmd that never finishes, for the tests of what ends the help compiler. Put first on PATH, it
// notes where it runs (the stand-in's private copy), its own process, the sleep it starts and the
// program that started it (the stand-in), then waits for that sleep. Whatever of it still runs when
// the test ends is ended then, so that no test leaves a process behind.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace slowchmcmd {

namespace fs = std::filesystem;

// Whether the process runs; one that has ended and waits to be collected (a zombie) does not.
inline bool Running(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    const std::size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

// Waits until `done` holds, a minute at the most (the machine may be loaded); answers whether it held.
template <class Done>
bool WaitFor(Done&& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

class SlowChmcmd {
public:
    explicit SlowChmcmd(fs::path dir) : dir_(std::move(dir)) {
        fs::create_directories(dir_ / "bin");
        const std::string notes = (dir_ / "notes").string();
        std::ofstream(dir_ / "bin" / "chmcmd") << "#!/bin/sh\nsleep 300 &\nprintf '%s\\n%s %s %s\\n' \"$(pwd)\" $$ $! $PPID > '"
                                              << notes << ".part'\nmv '" << notes << ".part' '" << notes
                                              << "'\nwait\n";
        fs::permissions(dir_ / "bin" / "chmcmd", fs::perms::owner_all);
    }
    ~SlowChmcmd() {
        for (pid_t pid : Processes())
            if (Running(pid)) ::kill(pid, SIGKILL);
    }
    SlowChmcmd(const SlowChmcmd&) = delete;
    SlowChmcmd& operator=(const SlowChmcmd&) = delete;

    fs::path Bin() const { return dir_ / "bin"; }
    // PATH with the fake first.
    std::string Path() const {
        const char* path = std::getenv("PATH");
        return Bin().string() + ":" + (path ? path : "/usr/bin:/bin");
    }
    bool Started() const { return fs::exists(dir_ / "notes"); }
    // The folder it ran in: the stand-in's private copy.
    fs::path Copy() const { return Line(0); }
    // Its shell and its sleep.
    std::vector<pid_t> Processes() const {
        const auto pids = Noted();
        return pids.size() < 2 ? pids : std::vector<pid_t>(pids.begin(), pids.begin() + 2);
    }
    // The program that started it (the stand-in), 0 when not noted.
    pid_t Parent() const {
        const auto pids = Noted();
        return pids.size() > 2 ? pids[2] : 0;
    }
    // Waits until none of `pids` runs; answers whether none does.
    static bool AllEnded(const std::vector<pid_t>& pids) {
        return WaitFor([&] {
            for (pid_t pid : pids)
                if (Running(pid)) return false;
            return true;
        });
    }

private:
    std::vector<pid_t> Noted() const {
        std::istringstream in(Line(1));
        std::vector<pid_t> pids;
        for (long pid = 0; in >> pid;) pids.push_back(static_cast<pid_t>(pid));
        return pids;
    }
    std::string Line(int n) const {
        std::ifstream in(dir_ / "notes");
        std::string line;
        for (int i = 0; i <= n; ++i)
            if (!std::getline(in, line)) return {};
        return line;
    }

    fs::path dir_;
};

// An environment variable of this process set for as long as the scope lives (the programs this
// process starts meanwhile have it: PATH with the fake first, TMPDIR for the stand-in's copy).
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace slowchmcmd
