// End to end: --dry-run writes nothing, for every command: the store's bytes, the project folder's
// listing and every file's mode stay as they were, and each command says on standard error what it
// would change.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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

}  // namespace
