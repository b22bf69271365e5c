// Helpers of the registry tests: a fresh in-memory store per test, short forms of the calls, and
// temporary folders for file stores.
#pragma once

#include "platform/registry/Registry.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace registry {

// A folder of its own below the system's temporary folder, removed with everything in it.
class TempDir {
public:
    // The folder exists from construction on, and the object owns it until the destructor removes
    // it.
    TempDir() : path_(tempfolder::Make("qp-registry")) {}
    // The error_code form reports a failed removal without throwing, since an exception leaving a
    // destructor would end the program.
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would own the same folder and remove it while the other object still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

class RegistryTest : public ::testing::Test {
protected:
    // Replacing the store before each test means that no key, value or open handle carries over.
    void SetUp() override { UseStore(OpenStore(":memory:")); }

    // The caller has to close the returned key. On failure the test is marked and 0 is returned,
    // but the test goes on.
    static HKEY Open(HKEY root, std::string_view path) {
        HKEY key = 0;
        EXPECT_EQ(RegOpenKeyEx(root, path, key), ERROR_SUCCESS) << path;
        return key;
    }
    // ASSERT_EQ leaves only this helper, not the test that called it.
    static void Create(HKEY root, std::string_view path) {
        HKEY key = 0;
        ASSERT_EQ(RegCreateKeyEx(root, path, key), ERROR_SUCCESS) << path;
        RegCloseKey(key);
    }
    // Missing keys on the path are created first. The data is stored as given, so a caller who
    // wants terminated text passes the terminator.
    static void Set(HKEY root, std::string_view path, std::string_view name, std::string_view data,
                    DWORD type = REG_SZ) {
        HKEY key = 0;
        ASSERT_EQ(RegCreateKeyEx(root, path, key), ERROR_SUCCESS) << path;
        EXPECT_EQ(RegSetValueEx(key, name, type, data), ERROR_SUCCESS) << name;
        RegCloseKey(key);
    }
    // The value's bytes, or nothing when the key or the value is missing.
    static std::optional<std::string> Get(HKEY root, std::string_view path, std::string_view name,
                                          DWORD* type = nullptr) {
        HKEY key = 0;
        if (RegOpenKeyEx(root, path, key) != ERROR_SUCCESS) return std::nullopt;
        DWORD t = 0;
        std::string data;
        long rc = RegQueryValueEx(key, name, t, data);
        // Closed before the result is looked at, so a missing value leaks no handle.
        RegCloseKey(key);
        if (rc != ERROR_SUCCESS) return std::nullopt;
        // Written only on success; otherwise the caller's variable keeps its old content.
        if (type) *type = t;
        return data;
    }
    static std::vector<std::string> ValueNames(HKEY root, std::string_view path) {
        std::vector<std::string> names;
        HKEY key = 0;
        if (RegOpenKeyEx(root, path, key) != ERROR_SUCCESS) return names;
        std::string name, data;
        DWORD type = 0;
        // Any code other than success ends the list, and a missing key gives the same empty list
        // as a key without values.
        for (DWORD i = 0; RegEnumValue(key, i, name, type, data) == ERROR_SUCCESS; ++i) names.push_back(name);
        RegCloseKey(key);
        return names;
    }
    static std::vector<std::string> SubkeyNames(HKEY root, std::string_view path) {
        std::vector<std::string> names;
        HKEY key = 0;
        if (RegOpenKeyEx(root, path, key) != ERROR_SUCCESS) return names;
        std::string name;
        for (DWORD i = 0; RegEnumKey(key, i, name) == ERROR_SUCCESS; ++i) names.push_back(name);
        RegCloseKey(key);
        return names;
    }
};

}  // namespace registry
