// The control defaults store: entries, saving a type, copying and clearing a project, the other projects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlDefaulterFixture.h"
#include "formtools/ControlDefaulterStore.h"

namespace formtoolstest {
namespace {

namespace store = controldefaulter::store;
using controldefaulter::PropertyEntry;

// Checks the text form of a property entry and the registry tree in which the defaults are kept.
// Entries go through FormatEntry and back through ParseEntry; the other tests change the store
// through its own functions and then read the raw registry, often the whole tree through Contents,
// so that leftovers show up too. A type's properties are values of a key named after the type
// below its project, while its confirm flag is a value on the project's key, and so the two can
// exist apart.
TEST(ControlDefaulterEntries, NameAndValueTextRoundTrip) {
    struct Case {
        const char* name;
        const char* value;
    } cases[] = {{"Caption", "Save (all)"}, {"Tag", "a\tb)"}, {"Text", ""}, {"Font", "MS Sans Serif - 8.25"}};
    // Only the first tab and the last bracket act as delimiters, so the Tag value keeps its own
    // tab and closing bracket, and "Save (all)" keeps its inner pair.
    for (const auto& c : cases) {
        const std::string entry = controldefaulter::FormatEntry(c.name, c.value);
        EXPECT_EQ(entry, std::string(c.name) + "\t(" + c.value + ")");
        const PropertyEntry parsed = controldefaulter::ParseEntry(entry);
        EXPECT_EQ(parsed.name, c.name);
        EXPECT_EQ(parsed.value, c.value);
    }
    EXPECT_EQ(controldefaulter::FontText("MS Sans Serif", 8.25), "MS Sans Serif - 8.25");
    EXPECT_EQ(controldefaulter::FontText("Arial", 10), "Arial - 10");
    // Sizes are rounded to at most four decimals: 9.123456 becomes 9.1235, while 10 shows none.
    EXPECT_EQ(controldefaulter::FontText("Arial", 9.123456), "Arial - 9.1235");
}

class ControlDefaulterStore : public InventoryTest {
protected:
    static std::string Root(std::string_view below = {}) {
        std::string key = settings::SettingsSubKey(settings::kControlDefaulter);
        if (!below.empty()) key += "\\" + std::string(below);
        return key;
    }
    static std::string Value(std::string_view key, std::string_view name) {
        return modRegistry::GetRegValue(modRegistry::HKEY_CURRENT_USER, Root(key), name);
    }
    // Every value below the store's root as "key\name=data", keys in the registry's order.
    static std::vector<std::string> Contents(const std::string& key = {}) {
        std::vector<std::string> out;
        const std::string path = key.empty() ? Root() : Root(key);
        // Values of a key are read before its subkeys, which puts a project's confirm flags ahead
        // of the properties in the expected lists.
        for (long i = 0;; ++i) {
            auto value = modRegistry::ReadRegValueAt(modRegistry::HKEY_CURRENT_USER, path, i);
            if (!value) break;
            out.push_back(key + "\\" + value->name + "=" + value->data);
        }
        for (long i = 0;; ++i) {
            const std::string sub = modRegistry::EnumRegKey(modRegistry::HKEY_CURRENT_USER, path, i);
            if (sub == modRegistry::NotFound) break;
            // The path passed down stays relative to the store's root, since Root adds the front
            // part again at each level.
            for (auto& line : Contents(key.empty() ? sub : key + "\\" + sub)) out.push_back(std::move(line));
        }
        return out;
    }
};

TEST_F(ControlDefaulterStore, SavingRewritesTheTypeAndAnEmptyListKeepsTheConfirmFlag) {
    store::SaveDefaults("Inventory", "VB.TextBox", {{"Name", "txtName"}, {"Text", ""}, {"Tag", "(x)"}}, true);
    EXPECT_EQ(Contents(), (std::vector<std::string>{"Inventory\\VB.TextBox - ConfirmYN=1",
                                                    "Inventory\\VB.TextBox\\Name=txtName",
                                                    "Inventory\\VB.TextBox\\Text=", "Inventory\\VB.TextBox\\Tag=(x)"}));
    // Name and Tag must vanish: saving replaces the type's whole set instead of merging into it.
    store::SaveDefaults("Inventory", "VB.TextBox", {{"Text", "0"}}, false);
    EXPECT_EQ(Contents(), (std::vector<std::string>{"Inventory\\VB.TextBox - ConfirmYN=0",
                                                    "Inventory\\VB.TextBox\\Text=0"}));
    store::SaveDefaults("Inventory", "VB.TextBox", {{"Text", "1"}}, true);
    // The call passes false, yet the flag stays 1: an empty list removes the properties and leaves
    // the flag as it was.
    store::SaveDefaults("Inventory", "VB.TextBox", {}, false);
    EXPECT_EQ(Contents(), (std::vector<std::string>{"Inventory\\VB.TextBox - ConfirmYN=1"}));
    EXPECT_TRUE(store::ConfirmSet("Inventory", "VB.TextBox"));
    EXPECT_FALSE(store::StoredDefaults("Inventory", "VB.TextBox"));
}

TEST_F(ControlDefaulterStore, CopyMakesTheTargetExactlyTheSourceAndWritesNoMissingConfirm) {
    store::SaveDefaults("Any Project", "VB.Label", {{"Caption", "Label"}}, true);
    store::SaveDefaults("Any Project", "VB.TextBox", {{"Text", ""}}, false);
    // a type without a Confirm flag in the source
    modRegistry::DeleteRegValue(modRegistry::HKEY_CURRENT_USER, Root("Any Project"), "VB.TextBox - ConfirmYN");
    // CommandButton exists only in the target, so its flag and Caption must be gone after the
    // copy.
    store::SaveDefaults("Inventory", "VB.CommandButton", {{"Caption", "OK"}}, true);
    store::CopyProject("Any Project", "Inventory");
    EXPECT_EQ(Contents("Inventory"), (std::vector<std::string>{"Inventory\\VB.Label - ConfirmYN=1",
                                                               "Inventory\\VB.Label\\Caption=Label",
                                                               "Inventory\\VB.TextBox\\Text="}));
    EXPECT_EQ(Value("Inventory", "VB.TextBox - ConfirmYN"), "Not Found");
    // An absent flag reads as not set; the copy adds no 0 in its place.
    EXPECT_FALSE(store::ConfirmSet("Inventory", "VB.TextBox"));
}

TEST_F(ControlDefaulterStore, ClearingRemovesOnlyTheProjectAndOtherProjectsLeaveItOut) {
    store::SaveDefaults("Any Project", "VB.Label", {{"Caption", "Label"}}, false);
    store::SaveDefaults("Inventory", "VB.Label", {{"Caption", "x"}}, false);
    store::SaveDefaults("Other", "VB.Label", {{"Caption", "y"}}, false);
    EXPECT_EQ(store::OtherProjects("Inventory"), (std::vector<std::string>{"Any Project", "Other"}));
    EXPECT_EQ(store::OtherProjects("Any Project"), (std::vector<std::string>{"Inventory", "Other"}));
    store::ClearProject("Any Project");
    // The list omits the named project whether or not it has a key, so this result is the same
    // before and after clearing.
    EXPECT_EQ(store::OtherProjects("Any Project"), (std::vector<std::string>{"Inventory", "Other"}));
    EXPECT_EQ(Value("Inventory\\VB.Label", "Caption"), "x");
    store::ClearProject("Other");
    EXPECT_EQ(store::OtherProjects("Inventory"), std::vector<std::string>{});
}

TEST_F(ControlDefaulterStore, ProjectNamesAndTypesCannotReachAnotherKey) {
    store::SaveDefaults("Inventory", "VB.Label", {{"Caption", "x"}}, false);
    // A project name with a backslash gets a key of its own; clearing it leaves the others.
    store::SaveDefaults("Inventory\\VB.Label", "VB.Label", {{"Caption", "y"}}, false);
    // Taken as a path, this name would be the Label key of Inventory, and clearing it would delete
    // Caption=x.
    store::ClearProject("Inventory\\VB.Label");
    // An empty name would stand for the store's root; clearing it leaves Caption=x in place,
    // whereas copying from it throws.
    store::ClearProject("");
    EXPECT_EQ(Value("Inventory\\VB.Label", "Caption"), "x");
    // The type becomes a key name, so one with a backslash or no text at all is refused with an
    // error.
    EXPECT_THROW(store::SaveDefaults("Inventory", "..\\x", {{"Caption", "z"}}, false), vb::Error);
    EXPECT_THROW(store::SaveDefaults("Inventory", "", {{"Caption", "z"}}, false), vb::Error);
    EXPECT_THROW(store::CopyProject("", "Inventory"), vb::Error);
    EXPECT_EQ(Value("Inventory\\VB.Label", "Caption"), "x");
}

}  // namespace
}  // namespace formtoolstest
