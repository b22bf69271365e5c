// Helpers of the settings suites: a fresh store per test, raw registry access, a dump of the settings
// tree, and a store file into which a test can inject write failures.
#pragma once

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/registry/Registry.h"
#include "platform/registry/Settings.h"
#include "platform/vb/Error.h"
#include "settings/SettingsTree.h"
#include "settings/modRegistry.h"
#include "shared/Globals.h"

namespace settings_test {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Every test starts on a fresh in-memory store, with the add-in's application name and an error reporter
// that records what it is asked to show.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        registry::UseStore(registry::OpenStore(":memory:"));
        vb::SetReporter([this](const vb::Error& e) { reported.push_back(e); });
    }
    void TearDown() override { vb::SetReporter({}); }

    const globals::ConnectionScope connection;  // the state before any connection, whatever a test sets

    // Writes a raw registry value below HKEY_CURRENT_USER.
    static void RawSet(std::string_view path, std::string_view name, registry::DWORD type, std::string_view data) {
        registry::HKEY key = 0;
        ASSERT_EQ(registry::RegCreateKeyEx(registry::HKEY_CURRENT_USER, path, key), registry::ERROR_SUCCESS);
        ASSERT_EQ(registry::RegSetValueEx(key, name, type, data), registry::ERROR_SUCCESS);
        registry::RegCloseKey(key);
    }

    // The values of a section of the settings tree, in enumeration order.
    static Pairs Section(std::string_view section) {
        return vb::GetAllSettings(globals::AppName, section);
    }

    // Every value below the settings root as (section, name) -> data; the key path below the root
    // stands for the section.
    static std::map<std::pair<std::string, std::string>, std::string> Dump() {
        std::map<std::pair<std::string, std::string>, std::string> all;
        DumpKey("", all);
        return all;
    }

    std::vector<vb::Error> reported;

private:
    static void DumpKey(const std::string& below, std::map<std::pair<std::string, std::string>, std::string>& all) {
        const std::string path = settings::SettingsSubKey(below);
        for (long i = 0;; ++i) {
            const auto v = modRegistry::EnumRegValue(modRegistry::HKEY_CURRENT_USER, path, i);
            if (v[2] == modRegistry::NotFound) break;
            all[{below, v[1]}] = v[2];
        }
        for (long i = 0;; ++i) {
            const std::string sub = modRegistry::EnumRegKey(modRegistry::HKEY_CURRENT_USER, path, i);
            if (sub == modRegistry::NotFound) break;
            DumpKey(below.empty() ? sub : below + "\\" + sub, all);
        }
    }
};

// A store in a temporary file, with a second connection that can make the store refuse to write values
// of a given name (as a full disk or a denied write would).
class FailingStore {
public:
    FailingStore() {
        path_ = std::filesystem::temp_directory_path() /
                ("qp-settings-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db");
        std::filesystem::remove(path_);
        registry::UseStore(registry::OpenStore(path_.string()));
        // Make sure the schema exists before the trigger is added.
        vb::SaveSetting(globals::AppName, "Init", "x", "1");
        vb::DeleteSetting(globals::AppName, "Init");
    }
    ~FailingStore() {
        registry::UseStore(registry::OpenStore(":memory:"));
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::filesystem::remove(path_.string() + suffix, ec);
        }
    }
    FailingStore(const FailingStore&) = delete;
    FailingStore& operator=(const FailingStore&) = delete;

    void RefuseValue(std::string_view name) {
        const std::string trigger = "refuse" + std::to_string(triggers_++);
        Exec("CREATE TRIGGER " + trigger + " BEFORE INSERT ON vals WHEN CAST(NEW.name AS TEXT) = '" +
             std::string(name) + "' BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    }
    void AllowAll() {
        for (int i = 0; i < triggers_; ++i) Exec("DROP TRIGGER IF EXISTS refuse" + std::to_string(i) + ";");
        triggers_ = 0;
    }

private:
    void Exec(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.string().c_str(), &db), SQLITE_OK);
        sqlite3_busy_timeout(db, 5000);
        char* message = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
        const std::string text = message ? message : "";
        sqlite3_free(message);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << text;
    }

    std::filesystem::path path_;
    int triggers_ = 0;
};

}  // namespace settings_test
