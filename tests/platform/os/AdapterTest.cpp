// The adapters with heavy dependencies, opened beside the platform library when first used.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/os/Adapter.h"
#include "platform/os/System.h"
#include "platform/vb/Error.h"

namespace {

// The error an adapter's use raises, or none.
std::optional<vb::Error> FailureOf(std::string_view name, const char* entry) {
    try {
        os::AdapterEngine(name, entry);
    } catch (const vb::Error& e) {
        return e;
    }
    return std::nullopt;
}

TEST(Adapter, EveryAdapterLiesBesideThePlatformLibraryAndAnswersItsEngine) {
    const struct {
        // The short name goes into the file name, so "zip" expects libqorvexplim-zip.so; the entry
        // is the symbol asked of that library.
        const char* name;
        const char* entry;
    } adapters[] = {{"zip", "QorvexPlimZipEngine"},     {"vss", "QorvexPlimVssEngine"},
                    {"ado", "QorvexPlimOdbcEngine"},    {"net", "QorvexPlimNetEngine"},
                    {"regex", "QorvexPlimRegexEngine"}};
    for (const auto& a : adapters) {
        const std::string path = os::AdapterPath(a.name);
        EXPECT_EQ(std::filesystem::path(path).parent_path(), std::filesystem::path(os::PlatformFolder())) << path;
        EXPECT_EQ(std::filesystem::path(path).filename(), "libqorvexplim-" + std::string(a.name) + ".so");
        EXPECT_NE(os::AdapterEngine(a.name, a.entry), nullptr) << a.name;
        // Loaded once: the second use answers the same engine.
        EXPECT_EQ(os::AdapterEngine(a.name, a.entry), os::AdapterEngine(a.name, a.entry));
    }
}

TEST(Adapter, OneThatCannotBeLoadedRaises48NamingTheLibraryAtEachUse) {
    // The second pass shows that a failed load is not remembered as a usable engine: the same
    // error must come again, with the full path in its text.
    for (int use = 0; use < 2; ++use) {
        const auto missing = FailureOf("missing", "QorvexPlimMissingEngine");
        // Stops the test here if nothing was raised, since the lines below dereference the
        // optional.
        ASSERT_TRUE(missing);
        EXPECT_EQ(missing->Number, 48);
        EXPECT_NE(missing->Description.find("Error in loading DLL"), std::string::npos) << missing->Description;
        EXPECT_NE(missing->Description.find(os::AdapterPath("missing")), std::string::npos) << missing->Description;
    }
    // The zip library itself loads, as the test above shows, so this reaches the other failure: a
    // library without the requested entry. The number is 48 again, and only the description tells
    // the two apart.
    const auto noEntry = FailureOf("zip", "QorvexPlimNoSuchEngine");
    ASSERT_TRUE(noEntry);
    EXPECT_EQ(noEntry->Number, 48);
    EXPECT_NE(noEntry->Description.find("has no entry QorvexPlimNoSuchEngine"), std::string::npos) << noEntry->Description;
}

}  // namespace
