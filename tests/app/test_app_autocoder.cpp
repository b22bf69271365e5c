// End to end: the Auto Coder run by the built qorvexplim on a copy of the example project writes error
// handlers and headers into modInventory.bas (golden, with today's date filled in), leaves every other file
// as it was, and a second run changes nothing.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs the real program as a child process and judges it by the files it leaves. RunQorvexplim
// starts it with a registry store in the scratch folder and sends its output to files there, which
// Read puts into failure messages. The test prepares the project with one run, takes a snapshot,
// runs a script of dialog steps and compares a second snapshot with the first and with the golden
// file. The steps then run again and must leave the second snapshot unchanged.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Returns the program's exit code, or -1 if it could not be started, could not be waited for or
// did not exit normally, for instance when a signal ended it.
int RunQorvexplim(const fs::path& dir, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {std::string(QP_BINARY_DIR) + "/src/app/qorvexplim", "--registry",
                                     (dir / "registry.db").string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env = {"USER=tester"};
    // The inherited USER is left out, so the child sees one USER entry with a fixed value on every
    // machine.
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).rfind("USER=", 0) != 0) env.emplace_back(*e);
    // Builds the null-terminated pointer array that posix_spawn expects. The pointers lead into
    // the strings themselves, so argv and env must not change between this call and the spawn.
    auto pointers = [](std::vector<std::string>& words) {
        std::vector<char*> p;
        for (auto& w : words) p.push_back(w.data());
        p.push_back(nullptr);
        return p;
    };
    auto argp = pointers(argv), envp = pointers(env);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    // O_TRUNC makes each run replace the output of the one before. The files lie beside the
    // Inventory folder, not in it, so snapshots don't pick them up.
    posix_spawn_file_actions_addopen(&files, 1, (dir / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, (dir / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    int raw = 0, status = -1;
    if (posix_spawn(&pid, argp[0], &files, nullptr, argp.data(), envp.data()) == 0 && waitpid(pid, &raw, 0) == pid &&
        WIFEXITED(raw))
        status = WEXITSTATUS(raw);
    posix_spawn_file_actions_destroy(&files);
    return status;
}

std::string Today() {
    const std::time_t now = std::time(nullptr);
    char text[32];
    std::strftime(text, sizeof text, "%d %b %Y", std::localtime(&now));
    return text;
}

TEST(AutoCoderApp, RaiseHandlersAndHeadersOnTheInventoryModule) {
    const fs::path dir = fs::temp_directory_path() / ("qp_app_autocoder_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(fs::path(QP_EXAMPLES_DIR) / "Inventory", dir / "Inventory");
    const std::string vbp = (dir / "Inventory" / "Inventory.vbp").string();
    // This run comes before the first snapshot, so whatever it does to the project folder belongs
    // to the baseline.
    ASSERT_EQ(RunQorvexplim(dir, {"menus", vbp}), 0) << Read(dir / "stderr");
    std::ofstream(dir / "steps.txt", std::ios::binary)
        << "caret modInventory 1 1\nclick \"Add-Ins/Auto Coder\"\ncheck chkErrorHandlers\ncheck chkProcedureHeaders\n"
           "choose cboErrors \"Raise\"\npress cmdCreate\n";
    // Directory iteration has no fixed order. Sorting by name makes two snapshots comparable, both
    // as a whole and index by index.
    auto snapshot = [&] {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& e : fs::directory_iterator(dir / "Inventory"))
            out.emplace_back(e.path().filename().string(), Read(e.path()));
        std::sort(out.begin(), out.end());
        return out;
    };
    const auto before = snapshot();
    ASSERT_EQ(RunQorvexplim(dir, {"--script", (dir / "steps.txt").string(), vbp}), 0) << Read(dir / "stdout") << Read(dir / "stderr");
    std::string golden = Read(fs::path(QP_FIXTURES_DIR) / "generators" / "golden" / "modInventory_AutoCoder.bas");
    // Each pass replaces the six characters of one placeholder. The loop ends because the date put
    // in doesn't contain the placeholder.
    for (auto at = golden.find("<Date>"); at != std::string::npos; at = golden.find("<Date>")) golden.replace(at, 6, Today());
    const auto after = snapshot();
    // The loop below uses one index for both lists, so unequal sizes have to stop the test here.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (after[i].first == "modInventory.bas")
            EXPECT_EQ(after[i].second, golden) << Read(dir / "stdout") << Read(dir / "stderr");
        else
            EXPECT_EQ(after[i].second, before[i].second) << after[i].first << " changed";
    }
    // The second run is held against the state after the first, so a handler or header added twice
    // would show up.
    ASSERT_EQ(RunQorvexplim(dir, {"--script", (dir / "steps.txt").string(), vbp}), 0) << Read(dir / "stderr");
    EXPECT_EQ(snapshot(), after);
    fs::remove_all(dir);
}

}  // namespace
