// The store on disk: where it lives, what it refuses to open, and what survives processes that share it
// or die in the middle of writing.
#include "platform/registry/Registry.h"
#include "platform/registry/Settings.h"
#include "platform/registry/Store.h"
#include "platform/vb/Error.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <csignal>
#include <thread>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/registry/RegistryTesting.h"

namespace registry {
namespace {

using ::testing::HasSubstr;

// Where the settings of "App" lie below HKEY_CURRENT_USER. The closing backslash lets a section
// name be appended, so a test can read the same value through the registry calls and through
// vb::GetSetting.
constexpr std::string_view kSettingsPath = "Software\\VB and VBA Program Settings\\App\\";

// Adds the terminator that Get returns as part of a string value.
std::string Sz(std::string_view text) { return std::string(text) + '\0'; }

// Binary mode, so that comparing a file before and after a refusal is exact to the byte. A file
// that cannot be read gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held, so a shorter text leaves no tail of the old one.
void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Gives the message of the refusal, or "" when the store opened. A store that opens is let go at
// once, since nothing holds the result.
std::string OpenError(const std::string& path) {
    try {
        OpenStore(path);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

// Sets an environment variable for the life of the object, restoring the old value after.
class ScopedEnv {
public:
    // The old value is copied because the pointer from getenv may stop being valid once the
    // variable is changed. A null value removes the variable for the life of the object.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    // Two objects for the same variable must end in the reverse order of their making, as block
    // scope ensures; otherwise the inner one's saved value would be the one left standing.
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // A copy would restore the variable a second time, perhaps after others had changed it.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
    const char* name_;
    // Empty means the variable was not set, which is not the same as set to an empty string: the
    // destructor then removes it.
    std::optional<std::string> old_;
};

class StoreFileTest : public RegistryTest {
protected:
    // Runs before the members are destroyed, so the current store no longer refers to a file in
    // dir_ when the folder object goes.
    void TearDown() override { UseStore(OpenStore(":memory:")); }
    TempDir dir_;
};

// Two connections to one file take turns as the current store, then both close and a third one
// reads the file from new.
TEST_F(StoreFileTest, ValuesPersistAcrossOpeningsAndConnectionsSeeEachOther) {
    std::string path = dir_.File("registry.db");
    UseStore(OpenStore(path));
    vb::SaveSetting("App", "Options", "TabWidth", "4");
    auto second = OpenStore(path);
    {
        // Another connection on the same file sees every committed write at once.
        auto first = CurrentStore();
        UseStore(second);
        EXPECT_EQ(vb::GetSetting("App", "Options", "TabWidth"), "4");
        vb::SaveSetting("App", "Options", "TabWidth", "2");
        // The first connection reads the value again after the second changed it, so it must not
        // answer from what it knew before.
        UseStore(first);
        EXPECT_EQ(vb::GetSetting("App", "Options", "TabWidth"), "2");
    }
    // The two connections are dropped here and on the next line. The last read can then come only
    // from the file.
    UseStore(nullptr);
    second.reset();
    UseStore(OpenStore(path));
    EXPECT_EQ(vb::GetSetting("App", "Options", "TabWidth"), "2");
}

// While a HeldSettings object lives, reads are answered from what was read first, misses included.
// The test changes the store through a second connection and checks when that shows.
TEST_F(StoreFileTest, HeldSettingsAnswerRepeatedReadsButSeeTheirOwnWritesAtOnce) {
    std::string path = dir_.File("registry.db");
    UseStore(OpenStore(path));
    // Keeps this connection alive while the other one is current, so it can be put back with what
    // it holds.
    auto mine = CurrentStore();
    auto other = OpenStore(path);
    vb::SaveSetting("App", "Options", "TabWidth", "4");
    {
        vb::HeldSettings held;
        // These three reads fill the hold: a value that is there, a missing value, and a value in
        // a missing section.
        EXPECT_EQ(vb::GetSetting("App", "Options", "TabWidth"), "4");
        EXPECT_EQ(vb::GetSetting("App", "Options", "Missing", "none"), "none");
        EXPECT_EQ(vb::GetSetting("App", "Nowhere", "TabWidth", "none"), "none");
        // another program's change is seen once the hold ends; names keep their case-blindness
        UseStore(other);
        vb::SaveSetting("App", "Options", "TabWidth", "8");
        vb::SaveSetting("App", "Options", "Missing", "there");
        vb::SaveSetting("App", "Nowhere", "TabWidth", "3");
        UseStore(mine);
        // The section exists by now, but the miss was held just as a value would be.
        EXPECT_EQ(vb::GetSetting("App", "Nowhere", "TabWidth", "none"), "none");
        // The held entry is found under another letter case too, so it gives the old "4" and not
        // the "8" in the file.
        EXPECT_EQ(vb::GetSetting("App", "OPTIONS", "tabwidth"), "4");
        EXPECT_EQ(vb::GetSetting("App", "Options", "Missing", "none"), "none");
        {
            // An inner hold that begins and ends does not end the outer one, as the next read
            // shows.
            vb::HeldSettings inner;
        }
        EXPECT_EQ(vb::GetSetting("App", "Options", "TabWidth"), "4");
        // a write of this process forgets what was held
        vb::SaveSetting("App", "Options", "Other", "1");
        // The write was to another value, "Other", yet everything held is dropped, so this read
        // goes to the store, finds the "8" and holds it anew.
        EXPECT_EQ(vb::GetSetting("App", "Options", "TabWidth"), "8");
        UseStore(other);
        vb::SaveSetting("App", "Options", "TabWidth", "6");
        UseStore(mine);
        // The "6" stays unseen because the "8" was held by the read just above.
        EXPECT_EQ(vb::GetSetting("App", "Options", "TabWidth"), "8");
    }
    // With the outer hold gone, the other connection's changes show: the last "6" and the two
    // settings that were missing at first.
    EXPECT_EQ(vb::GetSetting("App", "Options", "TabWidth"), "6");
    EXPECT_EQ(vb::GetSetting("App", "Options", "Missing", "none"), "there");
    EXPECT_EQ(vb::GetSetting("App", "Nowhere", "TabWidth", "none"), "3");
}

// What one hold read is kept for the next: it stands while nobody changes the store, and a change by
// another program (or by this one) between the holds is seen by the next.
TEST_F(StoreFileTest, AHoldSeesWhatChangedSinceTheHoldBefore) {
    std::string path = dir_.File("registry.db");
    UseStore(OpenStore(path));
    auto mine = CurrentStore();
    auto other = OpenStore(path);
    // Stands in for another program: the change goes through a second connection, and the first is
    // current again afterwards.
    const auto byOther = [&](const std::function<void()>& change) {
        UseStore(other);
        change();
        UseStore(mine);
    };
    // The hold ends when the lambda returns, so each call is a hold of its own and whatever passes
    // from one to the next was kept between holds.
    const auto held = [](std::string_view section, std::string_view key) {
        const vb::HeldSettings hold;
        return vb::GetSetting("App", section, key, "none");
    };
    vb::SaveSetting("App", "Options", "TabWidth", "4");
    EXPECT_EQ(held("Options", "TabWidth"), "4");
    // Nothing changed between these two holds, so the kept answer must still be right.
    EXPECT_EQ(held("Options", "TabWidth"), "4");
    // A miss may be kept as well, and the same read must give "3" once the other connection has
    // made the section.
    EXPECT_EQ(held("Nowhere", "TabWidth"), "none");
    byOther([] {
        vb::SaveSetting("App", "Options", "TabWidth", "8");
        vb::SaveSetting("App", "Nowhere", "TabWidth", "3");
    });
    EXPECT_EQ(held("Options", "TabWidth"), "8");
    EXPECT_EQ(held("Nowhere", "TabWidth"), "3");
    byOther([] { vb::DeleteSetting("App", "Nowhere"); });
    // A deletion counts as a change: the kept "3" must not outlive its section.
    EXPECT_EQ(held("Nowhere", "TabWidth"), "none");
    vb::SaveSetting("App", "Options", "TabWidth", "2");
    // A write by this same connection, made between two holds, must show in the next one.
    EXPECT_EQ(held("Options", "TabWidth"), "2");
}

// Both connections work on the same paths. When one deletes keys and makes them again, whatever
// the other remembers about them is out of date, and it has to look the path up anew for reads and
// writes alike.
TEST_F(StoreFileTest, KeysRemadeByAnotherConnectionAreFoundAgain) {
    std::string path = dir_.File("registry.db");
    auto mine = OpenStore(path);
    auto other = OpenStore(path);
    UseStore(mine);
    vb::SaveSetting("App", "PBO36\\Proj", "v", "old");
    EXPECT_EQ(vb::GetSetting("App", "PBO36\\Proj", "v"), "old");
    // Read through both interfaces before the change, so that this connection has already met the
    // keys that are about to be replaced.
    EXPECT_EQ(Get(HKEY_CURRENT_USER, std::string(kSettingsPath) + "PBO36\\Proj", "v"), Sz("old"));

    // The other connection removes the whole section and makes it again (new keys).
    UseStore(other);
    // Deletes PBO36 with Proj below it. The writes that follow build the same path out of new
    // keys.
    vb::DeleteSetting("App", "PBO36");
    vb::SaveSetting("App", "PBO36\\Proj", "v", "new");
    vb::SaveSetting("App", "PBO36\\Proj", "w", "2");
    UseStore(mine);
    // "w" exists only in the remade key, so a read through the old one could not find it.
    EXPECT_EQ(Get(HKEY_CURRENT_USER, std::string(kSettingsPath) + "PBO36\\Proj", "w"), Sz("2"));
    EXPECT_EQ(vb::GetSetting("App", "PBO36\\Proj", "v"), "new");
    EXPECT_EQ(vb::GetAllSettings("App", "PBO36\\Proj").size(), 2u);

    // Gone for good: missing, not deleted under a handle.
    UseStore(other);
    vb::DeleteSetting("App", "PBO36");
    UseStore(mine);
    HKEY key = 0;
    // The answer must be the one for a path that does not exist, not one about a key deleted while
    // in use.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, std::string(kSettingsPath) + "PBO36\\Proj", key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(vb::GetSetting("App", "PBO36\\Proj", "v", "none"), "none");

    // Writes through remembered keys that another connection removed.
    EXPECT_EQ(vb::GetSetting("App", "PBO36", "x", "none"), "none");
    // This connection has just looked at PBO36. The other one now makes it and removes it again,
    // so nothing known about it holds any more.
    UseStore(other);
    vb::SaveSetting("App", "PBO36", "x", "1");
    vb::DeleteSetting("App", "PBO36");
    UseStore(mine);
    // Has to create PBO36 and Proj again. Written through a key that is gone, the value would be
    // lost, which is why the other connection does the reading next.
    vb::SaveSetting("App", "PBO36\\Proj", "v", "again");
    UseStore(other);
    EXPECT_EQ(vb::GetSetting("App", "PBO36\\Proj", "v"), "again");
    vb::DeleteSetting("App", "PBO36");
    vb::SaveSetting("App", "PBO36\\Proj", "v", "last");
    UseStore(mine);
    EXPECT_EQ(vb::GetSetting("App", "PBO36\\Proj", "v"), "last");
}

// The default store's folder is made, readable by the user only; a store named in a folder that does not
// exist is refused, and no folder is made for it.
TEST_F(StoreFileTest, OnlyTheDefaultStoresFolderIsMadeAndTheFileIsTheUsersOnly) {
    const std::string config = dir_.File("config");
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", config.c_str());
        ScopedEnv named("QORVEXPLIM_REGISTRY", nullptr);
        // No store is current after this, so the next call opens the default one under the XDG
        // folder set above.
        UseStore(nullptr);
        vb::SaveSetting("App", "Secrets", "Password", "x");
    }
    const std::string path = config + "/qorvexplim/registry.db";
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask keeps the permission bits and drops the file type: 0600 lets the owner read and
    // write and gives others nothing.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat((config + "/qorvexplim").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // Neither "a" nor "a/b" exists, so making even one of them would show in the checks below.
    const std::string named = dir_.File("a/b/registry.db");
    EXPECT_EQ(StorePathProblem(named), "the folder of the registry store " + named + " does not exist");
    // StorePathProblem judges the path without opening it, and OpenStore refuses with the same
    // words, so a caller can ask first and show the same message.
    EXPECT_EQ(OpenError(named), StorePathProblem(named));
    EXPECT_FALSE(std::filesystem::exists(dir_.File("a")));
    {
        // A path from the environment counts as named by the user: it is refused like one passed
        // to OpenStore, and no folder is made for it as for the default.
        ScopedEnv fromEnvironment("QORVEXPLIM_REGISTRY", named.c_str());
        UseStore(nullptr);
        EXPECT_THROW(CurrentStore(), std::runtime_error);
    }
    EXPECT_FALSE(std::filesystem::exists(dir_.File("a")));
    EXPECT_EQ(StorePathProblem(""), "the registry store needs a file name");
    // An empty answer means the path can be used. A store in memory needs no folder, and a bare
    // file name lies in the current one.
    EXPECT_EQ(StorePathProblem(":memory:"), "");
    EXPECT_EQ(StorePathProblem(dir_.File("registry.db")), "");
    EXPECT_EQ(StorePathProblem("relative.db"), "");
}

// Four kinds of file that OpenStore refuses: noise, another program's database, a damaged store
// and one of a newer version. The first three are also compared byte for byte afterwards.
TEST_F(StoreFileTest, ForeignAndDamagedFilesAreRefusedAndLeftAlone) {
    std::string noise = dir_.File("noise.db");
    std::string bytes;
    // The same bytes on each run, spread over 0 to 250. The first is 0, so the file does not start
    // with the text that marks an SQLite database.
    for (int i = 0; i < 8192; ++i) bytes.push_back(static_cast<char>(i * 7919 % 251));
    WriteFile(noise, bytes);
    EXPECT_THAT(OpenError(noise), HasSubstr(noise));
    EXPECT_EQ(ReadFile(noise), bytes);

    // Another program's SQLite database.
    std::string foreign = dir_.File("foreign.db");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(foreign.c_str(), &db), SQLITE_OK);
    // A sound SQLite file, so it is refused for its contents and not for its format.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE t(x); INSERT INTO t VALUES(1);", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    std::string before = ReadFile(foreign);
    EXPECT_THAT(OpenError(foreign), ::testing::AllOf(HasSubstr(foreign), HasSubstr("not a registry store")));
    EXPECT_EQ(ReadFile(foreign), before);

    // Our own store, damaged after its header.
    std::string damaged = dir_.File("damaged.db");
    {
        UseStore(OpenStore(damaged));
        // One group makes one commit of the 300 writes instead of 300 commits.
        Transaction group;
        for (int i = 0; i < 300; ++i) vb::SaveSetting("App", "S" + std::to_string(i % 7), "V" + std::to_string(i), std::string(200, 'x'));
        group.Commit();
        // Lets go of the store before its bytes are read from disk.
        UseStore(nullptr);
    }
    bytes = ReadFile(damaged);
    // Makes sure there is plenty of file beyond offset 4096 for the damage below to hit.
    ASSERT_GT(bytes.size(), 16384u);
    // Leaves the first 4096 bytes alone, so the file still looks like a store of this program, and
    // overwrites every third byte after them.
    for (std::size_t i = 4096; i < bytes.size(); i += 3) bytes[i] = static_cast<char>(0xA5);
    WriteFile(damaged, bytes);
    EXPECT_THAT(OpenError(damaged), ::testing::AllOf(HasSubstr(damaged), HasSubstr("damaged")));
    EXPECT_EQ(ReadFile(damaged), bytes);

    // A store written by a newer version.
    std::string newer = dir_.File("newer.db");
    // The returned store is dropped at once; what counts is the new file it leaves, complete with
    // its version number.
    OpenStore(newer);
    ASSERT_EQ(sqlite3_open(newer.c_str(), &db), SQLITE_OK);
    // user_version is a number that SQLite keeps in the file's header for the program's own use;
    // 99 makes the file look as if a later version wrote it.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    EXPECT_THAT(OpenError(newer), HasSubstr("newer version"));
}

// A path that names a FIFO or a folder is refused at once, naming what it is, and left as it was: opening
// a FIFO would wait for a writer that never comes.
TEST_F(StoreFileTest, AFifoOrAFolderAtTheStoresPathIsRefusedAtOnce) {
    const std::string fifo = dir_.File("store.fifo"), folder = dir_.File("store.dir");
    // No process ever opens the FIFO for writing, so an attempt to open it for reading would hang
    // the test, not fail it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(folder);
    EXPECT_EQ(OpenError(fifo), "The registry store " + fifo + " is a FIFO, not a file: give the path of a file");
    EXPECT_EQ(OpenError(folder), "The registry store " + folder + " is a folder, not a file: give the path of a file");
    try {
        // The private copy reads the file by a way of its own and needs the same check before it
        // does.
        registry::Store::PrivateCopyOf(fifo);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), HasSubstr("is a FIFO"));
    }
    // Both are still what they were: the FIFO was not replaced by a file, and nothing was put into
    // the folder.
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// Whichever page of a table or an index is overwritten, opening the store names it as damaged.
TEST_F(StoreFileTest, APageOverwrittenAnywhereInTheStoreIsFoundWhenItOpens) {
    const std::string path = dir_.File("registry.db");
    {
        UseStore(OpenStore(path));
        Transaction group;
        // 400 values over 60 sections fill enough pages for tables and indexes to spread over
        // several.
        for (int i = 0; i < 400; ++i)
            vb::SaveSetting("App", "S" + std::to_string(i % 60), "Value" + std::to_string(i), std::string(100, 'x'));
        group.Commit();
        UseStore(nullptr);
    }
    const std::string good = ReadFile(path);
    // SQLite stores its page size at offset 16, high byte first: 10 00 gives 4096. The casts
    // matter because char may be signed, and a byte from 80 up would turn negative.
    const std::size_t page = (static_cast<unsigned char>(good[16]) << 8) | static_cast<unsigned char>(good[17]);
    ASSERT_EQ(good.size() % page, 0u);
    ASSERT_GT(good.size() / page, 8u);
    // A fixed seed and a simple generator give the same noise on each run, so a failure can be
    // repeated. The unsigned arithmetic wraps round by design.
    std::uint32_t noise = 12345;
    // Page 0, which holds the file header, is left out. The messages say p + 1 because SQLite
    // numbers its pages from 1.
    for (std::size_t p = 1; p < good.size() / page; ++p) {
        // Starts from the good bytes each time, so exactly one page is bad and the refusal must be
        // due to that page.
        std::string bytes = good;
        for (std::size_t i = p * page; i < (p + 1) * page; ++i) {
            noise = noise * 1103515245u + 12345u;
            bytes[i] = static_cast<char>(noise >> 16);
        }
        const std::string damaged = dir_.File("damaged.db");
        WriteFile(damaged, bytes);
        EXPECT_THAT(OpenError(damaged), HasSubstr("is damaged")) << "page " << p + 1;
        EXPECT_EQ(ReadFile(damaged), bytes) << "page " << p + 1;
        std::filesystem::remove(damaged);
    }
}

// The store opens on first use, so a bad file shows up in whichever call comes first. Each
// interface reports it in its own way: an error code, a vb::Error or an exception.
TEST_F(StoreFileTest, AStoreThatCannotOpenFailsTheCallsAndNamesTheFile) {
    std::string noise = dir_.File("noise.db");
    WriteFile(noise, std::string(4096, 'x'));
    ScopedEnv env("QORVEXPLIM_REGISTRY", noise.c_str());
    // Drops the current store so that the next call opens the file the variable names.
    UseStore(nullptr);
    HKEY key = 0;
    // The registry calls do not throw; the failure arrives as a code.
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "A", key), ERROR_REGISTRY_IO_FAILED);
    try {
        // A default was passed but must not be returned: it stands for a missing value, and giving
        // it here would hide that the settings could not be read.
        vb::GetSetting("App", "Options", "x", "default");
        ADD_FAILURE() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number, 5);
        EXPECT_THAT(e.Description, HasSubstr(noise));
    }
    // Opening a group needs the store as well, so the constructor itself throws.
    EXPECT_THROW(Transaction{}, std::runtime_error);
    EXPECT_EQ(ReadFile(noise), std::string(4096, 'x'));
}

TEST_F(StoreFileTest, TheDefaultStoreFollowsTheEnvironment) {
    {
        ScopedEnv env("QORVEXPLIM_REGISTRY", "/somewhere/r.db");
        // The variable is taken as it stands. Nothing is opened here, so the path need not exist.
        EXPECT_EQ(DefaultStorePath(), "/somewhere/r.db");
    }
    ScopedEnv noOverride("QORVEXPLIM_REGISTRY", nullptr);
    {
        ScopedEnv home("HOME", "/home/someone");
        // With XDG_CONFIG_HOME unset, the path falls back to .config below HOME.
        ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
        EXPECT_EQ(DefaultStorePath(), "/home/someone/.config/qorvexplim/registry.db");
        // Ends before the object above for the same variable, so that one still restores the value
        // from before the test.
        ScopedEnv relative("XDG_CONFIG_HOME", "relative/path");  // not absolute: ignored
        EXPECT_EQ(DefaultStorePath(), "/home/someone/.config/qorvexplim/registry.db");
    }
    ScopedEnv xdg("XDG_CONFIG_HOME", dir_.Path().c_str());
    EXPECT_EQ(DefaultStorePath(), dir_.File("qorvexplim/registry.db"));
    // Opened lazily on first use, folder included.
    UseStore(nullptr);
    // The first write opens the store, and the path checked below shows that it took the default
    // location.
    vb::SaveSetting("App", "Options", "x", "1");
    EXPECT_EQ(CurrentStore()->Path(), dir_.File("qorvexplim/registry.db"));
    EXPECT_TRUE(std::filesystem::exists(dir_.File("qorvexplim/registry.db")));
}

// Child processes: they open their own connection after fork and leave with _exit.

void WriteAll(int fd, const void* p, std::size_t n) {
    // A pipe may take fewer bytes than offered, so the loop goes on from where the last write
    // stopped.
    const char* c = static_cast<const char*>(p);
    while (n > 0) {
        ssize_t w = ::write(fd, c, n);
        // Leaves with _exit because this runs in a forked child, which must not go on into the
        // test program's own shutdown.
        if (w <= 0) ::_exit(3);
        c += w;
        n -= static_cast<std::size_t>(w);
    }
}

// Data of the i-th write: long enough to span several database pages.
std::string Payload(std::uint32_t i) {
    // The text depends only on i, so the parent can work out what the child must have written. For
    // i = 0 the prefix has 10 characters and the first filler is (10 * 31 + 0) % 26 = 24, a 'y'.
    std::string s = "payload " + std::to_string(i) + ":";
    while (s.size() < 6000) s += static_cast<char>('a' + (s.size() * 31 + i) % 26);
    return s;
}

// A child writes without end and reports each index through a pipe once its writes have returned.
// The parent kills it after 150 reports, opens the store and checks that everything reported is
// there and that nothing stands half done.
TEST_F(StoreFileTest, AKilledWriterLeavesEveryReturnedWriteAndNothingHalfWritten) {
    std::string path = dir_.File("registry.db");
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        try {
            // Opened in the child, after the fork, because an SQLite connection must not be
            // carried across one.
            UseStore(OpenStore(path));
            for (std::uint32_t i = 0;; ++i) {
                std::string n = std::to_string(i);
                vb::SaveSetting("Crash", "Single", "V" + n, Payload(i));
                {
                    // Two values and a key that belong together.
                    Transaction group;
                    HKEY key = 0;
                    // A failed call ends the child with a normal exit, which the parent tells
                    // apart from death by the signal.
                    if (RegCreateKeyEx(HKEY_CURRENT_USER, "Crash\\Pairs\\K" + n, key) != ERROR_SUCCESS) ::_exit(2);
                    if (RegSetValueEx(key, "A", REG_SZ, Payload(i)) != ERROR_SUCCESS) ::_exit(2);
                    if (RegSetValueEx(key, "B", REG_BINARY, Payload(i + 1)) != ERROR_SUCCESS) ::_exit(2);
                    RegCloseKey(key);
                    group.Commit();
                }
                // Sent only after the single write and the group's commit have both returned, so
                // an index in the pipe stands for data that must survive.
                WriteAll(fds[1], &i, sizeof i);
            }
        } catch (...) {
        }
        ::_exit(2);
    }
    ::close(fds[1]);
    std::uint32_t reported = 0;
    long count = 0;
    // Collects the four bytes of one index, which may arrive in pieces. It returns false at the
    // end of the pipe or on an error and then leaves reported as it was.
    auto readOne = [&] {
        std::uint32_t i = 0;
        std::size_t got = 0;
        while (got < sizeof i) {
            ssize_t r = ::read(fds[0], reinterpret_cast<char*>(&i) + got, sizeof i - got);
            if (r <= 0) return false;
            got += static_cast<std::size_t>(r);
        }
        reported = i;
        ++count;
        return true;
    };
    // Indexes 0 to 149, read while the child goes on writing, so that the kill lands in the middle
    // of its work.
    while (count < 150 && readOne()) {
    }
    ASSERT_EQ(count, 150) << "the writer stopped early";
    ::kill(child, SIGKILL);
    // Takes in the reports still waiting in the pipe, so that reported is the last index the child
    // sent. The loop ends because the child is dead and the parent has closed its own writing end.
    while (readOne()) {
    }
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself";

    UseStore(OpenStore(path));
    auto singles = vb::GetAllSettings("Crash", "Single");
    // Indexes 0 to reported make reported + 1 values. The child may also have saved the next one
    // and died before saying so: with 149 reported, 150 or 151 values are right.
    ASSERT_GE(singles.size(), reported + 1u);
    ASSERT_LE(singles.size(), reported + 2u);
    for (std::uint32_t i = 0; i < singles.size(); ++i) {
        // The values come back in the order they were written, so position i must hold V<i>
        // without gaps.
        EXPECT_EQ(singles[i].first, "V" + std::to_string(i));
        EXPECT_EQ(singles[i].second, Payload(i)) << i;
    }
    auto pairs = SubkeyNames(HKEY_CURRENT_USER, "Crash\\Pairs");
    // The same bounds hold for the pairs, as a group may have been committed just before the kill
    // cut off its report.
    ASSERT_GE(pairs.size(), reported + 1u);
    ASSERT_LE(pairs.size(), reported + 2u);
    for (const auto& name : pairs) {
        // The index is taken from the name, "K12" giving 12, so the check does not depend on the
        // order in which the subkeys are listed.
        std::uint32_t i = static_cast<std::uint32_t>(std::stoul(name.substr(1)));
        EXPECT_EQ(Get(HKEY_CURRENT_USER, "Crash\\Pairs\\" + name, "A"), Payload(i)) << name;
        // If the group had been stored in part, A could be there without its B.
        EXPECT_EQ(Get(HKEY_CURRENT_USER, "Crash\\Pairs\\" + name, "B"), Payload(i + 1)) << name;
    }
}

// Three child processes write to one file together, partly into a section they share and partly
// into one each. Afterwards the parent counts what arrived.
TEST_F(StoreFileTest, ProcessesWritingAtOnceLoseNoWrite) {
    std::string path = dir_.File("registry.db");
    OpenStore(path);  // made once, so that the writers race only on their values
    constexpr int kWriters = 3;
    constexpr int kWrites = 150;
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                UseStore(OpenStore(path));
                for (int i = 0; i < kWrites; ++i) {
                    std::string name = "W" + std::to_string(w) + "-" + std::to_string(i);
                    // Every tenth round writes its two values as one group, 15 of the 150, so
                    // grouped and single writes compete for the file.
                    if (i % 10 == 0) {
                        Transaction group;
                        vb::SaveSetting("Race", "Shared", name, name);
                        vb::SaveSetting("Race", "Own" + std::to_string(w), name, name);
                        group.Commit();
                    } else {
                        vb::SaveSetting("Race", "Shared", name, name);
                        vb::SaveSetting("Race", "Own" + std::to_string(w), name, name);
                    }
                }
                // _exit runs no destructors, so the store is closed by hand first.
                UseStore(nullptr);
            } catch (...) {
                ::_exit(2);
            }
            ::_exit(0);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child that met an exception, for instance because the store stayed busy, exits with 2
        // and fails here.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    UseStore(OpenStore(path));
    // No two names are equal, so 3 writers with 150 writes each must leave 450 values.
    EXPECT_EQ(vb::GetAllSettings("Race", "Shared").size(), static_cast<std::size_t>(kWriters * kWrites));
    for (int w = 0; w < kWriters; ++w) {
        auto own = vb::GetAllSettings("Race", "Own" + std::to_string(w));
        ASSERT_EQ(own.size(), static_cast<std::size_t>(kWrites));
        // Each writer's own section keeps the order of its writes, however the processes took
        // turns.
        for (int i = 0; i < kWrites; ++i) EXPECT_EQ(own[static_cast<std::size_t>(i)].first, "W" + std::to_string(w) + "-" + std::to_string(i));
    }
}

}  // namespace
}  // namespace registry

namespace registry {
namespace {

// The write lock is held by a plain SQLite connection. Writes that would change nothing must
// return without touching the lock; a real change has to wait, say so and then fail.
TEST_F(StoreFileTest, AWriteLockHeldElsewhereDelaysOnlyWritesThatChangeSomethingAndThoseSaySo) {
    const std::string path = dir_.File("busy.db");
    auto store = OpenStore(path);
    // A short wait keeps the test quick, since one of the writes below has to use it up.
    store->SetWriteWait(std::chrono::milliseconds(300));
    UseStore(store);
    vb::SaveSetting("App", "Sec", "Name", "one");
    std::vector<std::string> notices;
    // The handler refers to the local vector, so it is taken out again at the end of the test,
    // before the vector goes.
    SetWaitNotice([&](const std::string& text) { notices.push_back(text); });

    // Another program takes the write lock and keeps it.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock straight away, without anything being written.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    // What changes nothing never waits: the same value again, a group of such, a missing key deleted.
    vb::SaveSetting("App", "Sec", "Name", "one");
    {
        // Opening a group must not take the write lock in advance, or even this one, which changes
        // nothing, would wait.
        Transaction group;
        vb::SaveSetting("App", "Sec", "Name", "one");
        EXPECT_EQ(vb::GetSetting("App", "Sec", "Name"), "one");
        group.Commit();
    }
    // A key that is not there is reported at once, as finding that out needs only a read.
    EXPECT_EQ(SHDeleteKey(HKEY_CURRENT_USER, "Software\\Missing"), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(notices.empty());

    // A change waits, says so once, and gives up with a clear error; the next one gives up at once.
    for (const char* value : {"two", "three"}) {
        try {
            // "two" waits for up to 300 ms before it fails, while "three" fails without a wait of
            // its own.
            vb::SaveSetting("App", "Sec", "Name", value);
            ADD_FAILURE() << "saved while another program held the store";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number, 5);
            EXPECT_THAT(e.Description, HasSubstr("busy: another program is writing to it")) << e.Description;
        }
    }
    // One notice for two failed writes: the second did not wait, so it had nothing to announce.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_THAT(notices[0], HasSubstr("waiting for the settings store " + path));
    // Reading still works while the other connection has the lock, and neither failed write left a
    // trace.
    EXPECT_EQ(vb::GetSetting("App", "Sec", "Name"), "one");

    // Once the other program is done, writes go through again.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The pause is longer than the 300 ms write wait set above.
    std::this_thread::sleep_for(std::chrono::milliseconds(350));
    vb::SaveSetting("App", "Sec", "Name", "two");
    EXPECT_EQ(vb::GetSetting("App", "Sec", "Name"), "two");
    SetWaitNotice(nullptr);
}

// --dry-run's store: what the file holds, the run's own writes on top, and never a byte, a lock file or
// a mode of the file's folder changed, whether another connection has the file open or none has.
TEST_F(StoreFileTest, APrivateCopyReadsTheFileAndWritesOnlyInMemory) {
    const std::string path = dir_.File("registry.db");
    UseStore(OpenStore(path));
    vb::SaveSetting("App", "Options", "TabWidth", "4");
    UseStore(nullptr);
    for (const bool openElsewhere : {false, true}) {
        SCOPED_TRACE(openElsewhere ? "open elsewhere" : "closed");
        // SQLite may keep files of its own beside a database that is open, so the folder can look
        // different in the two rounds; the copy must add nothing in either.
        auto elsewhere = openElsewhere ? OpenStore(path) : nullptr;
        auto listing = [&] {
            std::vector<std::string> out;
            for (const auto& e : std::filesystem::directory_iterator(dir_.Path())) out.push_back(e.path().filename().string());
            // A directory is listed in no fixed order, so the names are sorted to make two
            // listings comparable.
            std::sort(out.begin(), out.end());
            return out;
        };
        // Taken after the other connection has opened the file, so that its side files belong to
        // the state before.
        const auto before = listing();
        const std::string bytes = ReadFile(path);
        struct ::stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        auto copy = Store::PrivateCopyOf(path);
        // The copy gives the path of the file it was read from, although its writes never go
        // there.
        EXPECT_EQ(copy->Path(), path);
        UseStore(copy);
        EXPECT_EQ(vb::GetSetting("App", "Options", "TabWidth"), "4");
        vb::SaveSetting("App", "Options", "TabWidth", "8");
        EXPECT_EQ(vb::GetSetting("App", "Options", "TabWidth"), "8");
        // With this and the next line both references are gone, so the comparison below also
        // covers what closing the copy does.
        copy.reset();
        UseStore(nullptr);
        EXPECT_EQ(listing(), before);
        EXPECT_EQ(ReadFile(path), bytes);
        struct ::stat after {};
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, st.st_mode);
        // Reads through an ordinary connection to the file: the "8" was written to the copy alone,
        // and the file still says "4".
        UseStore(elsewhere ? elsewhere : OpenStore(path));
        EXPECT_EQ(vb::GetSetting("App", "Options", "TabWidth"), "4");
        UseStore(nullptr);
        elsewhere.reset();
    }
    // A store that does not exist is not made; a file that is no store is refused, as opening it is.
    EXPECT_EQ(Store::PrivateCopyOf(dir_.File("none.db"))->Path(), dir_.File("none.db"));
    // Unlike OpenStore, the copy of a missing file leaves no file behind.
    EXPECT_FALSE(std::filesystem::exists(dir_.File("none.db")));
    WriteFile(dir_.File("text.db"), "not a database at all, but long enough to be read as one..................");
    EXPECT_THROW(Store::PrivateCopyOf(dir_.File("text.db")), std::runtime_error);
}

}  // namespace
}  // namespace registry
