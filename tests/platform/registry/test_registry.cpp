#include "platform/registry/Registry.h"
#include "platform/registry/Settings.h"

#include <gtest/gtest.h>

using namespace registry;

namespace {

// Every test starts on a fresh in-memory store.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { UseStore(OpenStore(":memory:")); }

    static std::vector<std::string> ValueNames(HKEY root, std::string_view path) {
        std::vector<std::string> names;
        HKEY key = 0;
        if (RegOpenKeyEx(root, path, key) != ERROR_SUCCESS) return names;
        std::string name, data;
        DWORD type = 0;
        for (DWORD i = 0; RegEnumValue(key, i, name, type, data) == ERROR_SUCCESS; ++i) names.push_back(name);
        RegCloseKey(key);
        return names;
    }
    static void Set(HKEY root, std::string_view path, std::string_view name, std::string_view data, DWORD type = REG_SZ) {
        HKEY key = 0;
        ASSERT_EQ(RegCreateKeyEx(root, path, key), ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueEx(key, name, type, data), ERROR_SUCCESS);
        RegCloseKey(key);
    }
};

TEST_F(RegistryTest, Smoke) {
    Set(HKEY_CURRENT_USER, "A\\B", "x", std::string("1\0", 2));
    Set(HKEY_CURRENT_USER, "a\\b", "Y", std::string("2\0", 2));
    Set(HKEY_CURRENT_USER, "A\\B", "X", std::string("3\0", 2));
    EXPECT_EQ(ValueNames(HKEY_CURRENT_USER, "a\\B"), (std::vector<std::string>{"x", "Y"}));
    vb::SaveSetting("App", "Sec", "k", "v");
    EXPECT_EQ(vb::GetSetting("app", "SEC", "K"), "v");
}

}  // namespace
