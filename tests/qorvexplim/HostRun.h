// Running the built qorvexplim (and the other programs they call) from the end-to-end tests: without a
// shell, as the user "tester", with a store file of the test's own, its output caught in files.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/Spawn.h"

namespace hostrun {

namespace fs = std::filesystem;

using spawn::Read;
using spawn::Result;

// The options that show the Proper, Auto With, Sort, line-number, split and join items of the code
// window's popup (off on first run).
inline const std::vector<std::string> kHiddenItemOptions = {
    "fgsdfg350sdfgsfg",          "sergseg349dfvg",   "rtdhnty370sergkmujs", "sregsg745okfioasdfgsdfg",
    "ertertwert391ewrtwertwert", "edfdf392sdfgdfsg", "edfdfsdffgdfwwsdg"};

// What a row of a table of runs expects of a text after its run: that the text `where` names (each
// table says what its names stand for) holds `text`, or lacks it.
struct Expect {
    std::string where;
    std::string text;
    bool holds = true;
};
inline Expect Holds(std::string where, std::string text) { return {std::move(where), std::move(text), true}; }
inline Expect Lacks(std::string where, std::string text) { return {std::move(where), std::move(text), false}; }

// The host program of this build.
inline std::string Program() { return std::string(QP_BINARY_DIR) + "/src/qorvexplim/qorvexplim"; }

// A copy of this build's host program with the add-in and the shared libraries beside the platform library,
// laid out in `to` as in the build tree, but for the libraries named in `leaveOut`; answers the program.
inline std::string CopyBuildTree(const fs::path& to, const std::vector<std::string>& leaveOut = {}) {
    const fs::path build(QP_BINARY_DIR);
    fs::create_directories(to / "src" / "qorvexplim");
    fs::copy(build / "src" / "qorvexplim" / "qorvexplim", to / "src" / "qorvexplim" / "qorvexplim");
    fs::copy(build / "src" / "addin", to / "src" / "addin", fs::copy_options::recursive);
    for (const auto& e : fs::directory_iterator(build / "src"))
        if (e.path().extension() == ".so" &&
            std::find(leaveOut.begin(), leaveOut.end(), e.path().filename().string()) == leaveOut.end())
            fs::copy(e.path(), to / "src" / e.path().filename());
    return (to / "src" / "qorvexplim" / "qorvexplim").string();
}

// The variables every run of the program gets: the user "tester", a cache folder in `dir` (the add-in
// writes its work files there, never in the cache of the person running the tests), and a state folder
// beside it (where a save keeps its journal, never in the state folder of the person running the tests).
inline std::vector<std::string> OwnFolders(const fs::path& dir) {
    return {"USER=tester", "XDG_CACHE_HOME=" + fs::absolute(dir / "cache").string(),
            "XDG_STATE_HOME=" + fs::absolute(dir / "cache" / "state").string()};
}

// Runs `argv` as spawn::Run does, with OwnFolders.
inline Result Spawn(const fs::path& dir, std::vector<std::string> argv, const fs::path& input = "/dev/null",
                    const fs::path& cwd = {}) {
    return spawn::Run(dir, std::move(argv), input, cwd, OwnFolders(dir));
}

// Starts `argv` so, without waiting for it (spawn::Wait collects it), with the variables `set` besides.
inline pid_t Start(const fs::path& dir, std::vector<std::string> argv, std::vector<std::string> set = {}) {
    for (auto& v : OwnFolders(dir)) set.push_back(std::move(v));
    return spawn::Start(dir, std::move(argv), "/dev/null", {}, set);
}

// Runs the program with the store `store` (no --registry option when it is empty) and the arguments, in
// the folder `cwd` (the test's own when empty).
inline Result RunIn(const fs::path& dir, const fs::path& store, const std::vector<std::string>& args,
                    const fs::path& input = "/dev/null", const fs::path& cwd = {}) {
    std::vector<std::string> argv = {Program()};
    if (!store.empty()) argv.insert(argv.end(), {"--registry", store.string()});
    argv.insert(argv.end(), args.begin(), args.end());
    return Spawn(dir, std::move(argv), input, cwd);
}

// A path as the program names it to the person: relative to the working folder (which it shares with the
// test) when the path lies below that folder, as it is otherwise.
inline std::string Named(const fs::path& path) {
    const fs::path below = fs::weakly_canonical(path).lexically_relative(fs::weakly_canonical(fs::current_path()));
    return below.empty() || *below.begin() == ".." ? path.string() : below.generic_string();
}

// git apply run in `folder` as it runs outside any repository: inside one (a build folder in a clone, a
// $TMPDIR below it) git takes the patch's names from the repository's top and skips those outside `folder`.
inline Result GitApply(const fs::path& dir, const fs::path& patch, const fs::path& folder) {
    return spawn::Run(dir, {"git", "apply", patch.string()}, "/dev/null", folder,
                      {"GIT_CEILING_DIRECTORIES=" + fs::absolute(folder).parent_path().string()});
}

// Runs the steps, one a line, as a script on the project, after the options `options`, in the folder `cwd`.
inline Result RunScript(const fs::path& dir, const fs::path& store, const fs::path& project,
                        const std::vector<std::string>& steps, std::vector<std::string> options = {},
                        const fs::path& input = "/dev/null", const fs::path& cwd = {}) {
    std::string script;
    for (const auto& s : steps) script += s + "\n";
    std::ofstream(dir / "steps.txt", std::ios::binary) << script;
    options.insert(options.end(), {"--script", (dir / "steps.txt").string(), project.string()});
    return RunIn(dir, store, options, input, cwd);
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
