// End to end: --dry-run writes nothing, for every command: the store's bytes, the project folder's
// listing and every file's mode stay as they were, and each command says on standard error what it
// would change. Then the password of the sourcesafe commands, typed on a terminal, never shows.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>

#include "HostRun.h"

namespace {

using namespace hostrun;

class DryRunProgram : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("qp_app_dry_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy(fs::path(QP_EXAMPLES_DIR) / "Inventory", dir / "Inventory");
        project = dir / "Inventory" / "Inventory.vbp";
        store = dir / "registry.db";
        MakeStore(dir, store, project);
        for (const char* flag : {"sardfijgnbs451sidjfgnnM164", "selkrjgnsdkjfgn452sekiruhgnM164"})  // Project Backup's items
            ASSERT_EQ(RunIn(dir, store, {"settings", "set", "Options", flag, "True"}).status, 0);
        std::ofstream(dir / "password") << "secret\n";
        std::ofstream(dir / "more.reg", std::ios::binary)
            << "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\QorvexPlim\\Imported]\r\n"
               "\"Name\"=\"Value\"\r\n";
    }
    void TearDown() override {
        std::error_code ec;
        for (auto& e : fs::recursive_directory_iterator(dir, ec))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    // Every file and folder below the test's folder with its mode, and the bytes of each file but the
    // outputs of the last run.
    std::map<std::string, std::string> State() const {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(dir)) {
            const std::string name = fs::relative(e.path(), dir).string();
            if (name == "stdout" || name == "stderr" || name.starts_with("cache")) continue;
            struct ::stat st {};
            ::lstat(e.path().c_str(), &st);
            out[name] = std::to_string(st.st_mode) + (e.is_regular_file() ? ":" + Read(e.path()) : "");
        }
        return out;
    }

    fs::path dir, project, store;
};

TEST_F(DryRunProgram, EveryCommandSaysWhatItWouldDoAndWritesNothing) {
    const std::string settings = "HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\QorvexPlim";
    struct Case {
        std::vector<std::string> args;
        std::string told;
    };
    const Case cases[] = {
        {{"settings", "set", "Options", "sardfijgnbs451sidjfgnnM164", "False"},
         "--dry-run: would set [" + settings + "\\Options] \"sardfijgnbs451sidjfgnnM164\"=\"False\""},
        {{"settings", "delete", "Options"}, "--dry-run: would delete [" + settings + "\\Options]\n"},
        {{"settings", "import", (dir / "more.reg").string()}, "--dry-run: would create [" + settings + "\\Imported]"},
        {{"settings", "reset"}, "--dry-run: would "},
        {{"settings", "export", (dir / "out.reg").string()}, "--dry-run: would write " + (dir / "out.reg").string()},
        {{"unregister"}, "--dry-run: would delete [HKEY_CLASSES_ROOT\\"},
        {{"register"}, "--dry-run: nothing would change"},
        {{"sourcesafe", "create", (dir / "db").string(), project.string(), "joe"},
         "--dry-run: would make the database " + (dir / "db" / "srcsafe.ini").string() + " with the user joe"},
        // a dialog's OK stores its values: in the run's private copy only
        {{"--script", (dir / "steps").string(), project.string()}, "--dry-run: nothing would change"},
        {{"menus", project.string()}, ""},
    };
    std::ofstream(dir / "steps") << "click 'Add-Ins/Project Backup Setup'\nset txtName Elsewhere_<yyyymmdd>\npress cmdOK\n";
    const auto before = State();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
        std::vector<std::string> args{"--dry-run"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = RunIn(dir, store, args, dir / "password");
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_NE((r.out + r.err).find(c.told), std::string::npos) << r.out << r.err;
        EXPECT_EQ(State(), before);
    }
    // A store that does not exist yet is not made.
    const auto fresh = RunIn(dir, dir / "new.db", {"--dry-run", "menus", project.string()});
    EXPECT_EQ(fresh.status, 0) << fresh.err;
    EXPECT_FALSE(fs::exists(dir / "new.db"));
    // Without --dry-run, the same words write.
    ASSERT_EQ(RunIn(dir, store, {"settings", "set", "Options", "sardfijgnbs451sidjfgnnM164", "False"}).status, 0);
    EXPECT_NE(State(), before);
}

// A value typed in UTF-8 is stored in the store's code page and said as it was typed, and so is the
// store's own name (the bytes on disk): neither is read as Windows-1252 a second time.
TEST_F(DryRunProgram, AValueAndTheStoreAreSaidAsTyped) {
    const fs::path named = dir / "régistre.db";
    ASSERT_EQ(RunIn(dir, named, {"settings", "set", "Options", "sardfijgnbs451sidjfgnnM164", "True"}).status, 0);
    const auto r = RunIn(dir, named, {"--dry-run", "settings", "set", "--force", "Options", "Café", "niño"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("--dry-run: would set [HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\QorvexPlim"
                         "\\Options] \"Café\"=\"niño\"\n"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("--dry-run: 1 change(s) to the registry store " + named.string() + "; nothing saved\n"),
              std::string::npos)
        << r.err;
}

// Runs the program on a new pseudo-terminal, types `typed` once it has asked for the password, and
// answers everything it wrote there; `status` gets its exit status.
std::string OnTerminal(const fs::path& dir, const std::vector<std::string>& argv, const std::string& typed, int& status) {
    int master = -1;
    const pid_t child = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (child < 0) return "forkpty failed";
    if (child == 0) {
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::setenv("USER", "tester", 1);
        ::setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    std::string screen;
    bool sent = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (std::chrono::steady_clock::now() < until) {
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, 100) > 0) {
            char buffer[512];
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n <= 0) break;  // the program closed the terminal
            screen.append(buffer, static_cast<std::size_t>(n));
        }
        if (!sent && screen.find("Password for ") != std::string::npos) {
            sent = true;
            const std::string keys = typed + "\r";
            if (::write(master, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) break;
        }
    }
    ::close(master);
    int raw = 0;
    ::waitpid(child, &raw, 0);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return screen;
}

TEST_F(DryRunProgram, ThePasswordIsAskedForOnATerminalAndNeverShows) {
    const auto made = RunIn(dir, store, {"sourcesafe", "create", (dir / "db").string(), project.string(), "joe"}, dir / "password");
    ASSERT_EQ(made.status, 0) << made.err;
    const std::vector<std::string> checkout = {Program(), "--registry", store.string(), "sourcesafe", "checkout",
                                               (dir / "db" / "srcsafe.ini").string(), "joe", "$/Inventory/modInventory.bas"};
    int status = -1;
    const std::string wrong = OnTerminal(dir, checkout, "hunter2", status);
    EXPECT_EQ(status, 1) << wrong;
    EXPECT_NE(wrong.find("Password for joe: "), std::string::npos) << wrong;
    EXPECT_EQ(wrong.find("hunter2"), std::string::npos) << wrong;
    const std::string empty = OnTerminal(dir, checkout, "", status);
    EXPECT_EQ(status, 1) << empty;
    EXPECT_NE(empty.find("no password was given for joe"), std::string::npos) << empty;
    const std::string right = OnTerminal(dir, checkout, "secret", status);
    EXPECT_EQ(status, 0) << right;
    EXPECT_EQ(right.find("secret"), std::string::npos) << right;
    EXPECT_NE(right.find("checked out $/Inventory/modInventory.bas to joe"), std::string::npos) << right;
    // From a pipe, one line as before, and no prompt.
    const auto piped = RunIn(dir, store, {"--dry-run", "sourcesafe", "checkout", (dir / "db" / "srcsafe.ini").string(), "joe",
                                          "$/Inventory/frmMain.frm"},
                             dir / "password");
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.err.find("Password"), std::string::npos) << piped.err;
    EXPECT_NE(piped.err.find("--dry-run: would check out $/Inventory/frmMain.frm"), std::string::npos) << piped.err;
}

}  // namespace
