// The standards store: rule rows in and out of the registry, each change in one transaction.
#include <gtest/gtest.h>

#include "StandardsFixture.h"
#include "platform/registry/Registry.h"
#include "standards/modStandardsStore.h"

namespace standardstest {
namespace {

using modStandards::Rule;

// Saves, loads, copies and clears the standards of whole projects, and checks what the store holds
// afterwards, also when a call has failed. Rules go in as flat rows of class, property and value,
// and come back grouped by class. A save replaces the whole set of a project, and a failure part
// way must bring the former set back.
class StandardsStore : public ::testing::Test {
protected:
    // The tests compare StoredProjects with exact lists, so each has to start without projects
    // left by another.
    void SetUp() override { StartFirstRun(); }
};

TEST_F(StandardsStore, RulesLoadClassesByNameAndValuesInTheOrderTheyWereWritten) {
    modStandards::SaveRules("ProjA", {{"TextBox", "Name", "txt"},
                                      {"Label", "Name", "lbl"},
                                      {"TextBox", "Font", "Arial"},
                                      {"Label", "Caption", ""}});
    // Label comes first although TextBox was saved first, since classes are sorted by name. Within
    // Label, Name stays before Caption because it was written first.
    EXPECT_EQ(modStandards::LoadRules("ProjA"),
              (std::vector<Rule>{{"Label", "Name", "lbl"}, {"Label", "Caption", ""}, {"TextBox", "Name", "txt"},
                                 {"TextBox", "Font", "Arial"}}));
    const auto textBox = modStandards::GetProjectStandards("ProjA", "TextBox");
    ASSERT_TRUE(textBox);
    EXPECT_EQ(*textBox, (modStandards::ClassStandards{{"Name", "txt"}, {"Font", "Arial"}}));
    // An empty value is a stored rule of its own and differs from having no rule.
    EXPECT_EQ(modStandards::GetProjectStandards("ProjA", "Label")->at(1).second, "");
    // An unknown class and an unknown project both give an empty result, and LoadRules gives an
    // empty list; none of them throws.
    EXPECT_FALSE(modStandards::GetProjectStandards("ProjA", "CommandButton"));
    EXPECT_FALSE(modStandards::GetProjectStandards("ProjB", "TextBox"));
    EXPECT_TRUE(modStandards::LoadRules("ProjB").empty());
}

TEST_F(StandardsStore, SavingReplacesEverythingAndAnEmptyListRemovesTheProject) {
    modStandards::SaveRules("ProjA", {{"TextBox", "Name", "txt"}, {"Label", "Name", "lbl"}});
    modStandards::SaveRules("Any Project", {{"TextBox", "Name", "t"}});
    modStandards::SaveRules("ProjA", {{"TextBox", "Width", "100"}});
    // Neither the Label rule nor TextBox's Name rule may survive the second save.
    EXPECT_EQ(modStandards::LoadRules("ProjA"), (std::vector<Rule>{{"TextBox", "Width", "100"}}));
    modStandards::SaveRules("ProjA", {});
    EXPECT_EQ(modStandards::StoredProjects(), (std::vector<std::string>{"Any Project"}));
}

TEST_F(StandardsStore, CopyMakesTheTargetExactlyTheSourceAndLeavesTheSource) {
    modStandards::SaveRules("Any Project", {{"TextBox", "Name", "txt"}, {"Label", "Name", "lbl"}});
    // The Frame rule has no counterpart in the source, so a copy that merely merged the two sets
    // would leave it behind.
    modStandards::SaveRules("ProjA", {{"Frame", "Caption", "x"}, {"TextBox", "Name", "old"}});
    modStandards::CopyRules("Any Project", "ProjA");
    EXPECT_EQ(modStandards::LoadRules("ProjA"), modStandards::LoadRules("Any Project"));
    EXPECT_EQ(modStandards::LoadRules("Any Project").size(), 2u);
}

TEST_F(StandardsStore, AFailureInsideSaveLeavesTheOldStandardsWhole) {
    modStandards::SaveRules("ProjA", {{"TextBox", "Name", "txt"}, {"Label", "Name", "lbl"}});
    // Written in the order LoadRules returns, Label first, not in the order saved above.
    const std::vector<Rule> old{{"Label", "Name", "lbl"}, {"TextBox", "Name", "txt"}};
    ASSERT_EQ(modStandards::LoadRules("ProjA"), old);
    // The third row cannot name a key: the save fails after it deleted the key and wrote two values.
    const std::vector<Rule> bad{{"CommandButton", "Width", "1215"}, {"Label", "Name", "l"}, {"Bad\\Class", "Name", "x"}};
    EXPECT_THROW(modStandards::SaveRules("ProjA", bad), vb::Error);
    EXPECT_EQ(modStandards::LoadRules("ProjA"), old);
    EXPECT_THROW(modStandards::CopyRules("ProjA", "Bad\\Target"), vb::Error);
    // A control character in a property name is refused like a backslash in a class name.
    EXPECT_THROW(modStandards::SaveRules("ProjA", {{"TextBox", "Na\tme", "x"}}), vb::Error);
    EXPECT_EQ(modStandards::LoadRules("ProjA"), old);
}

TEST_F(StandardsStore, NoPartOfAKeyPathReachesAboveTheProjectsKey) {
    modStandards::SaveRules("ProjA", {{"TextBox", "Name", "txt"}});
    modStandards::SaveRules("ProjB", {{"TextBox", "Name", "t"}});
    // ClearRules deletes a key, so a name that resolved to the parent or to a sibling would take
    // other projects' standards with it.
    for (const char* project : {"", "..\\ProjB", "\\", "Proj\nA"}) {
        EXPECT_THROW(modStandards::ClearRules(project), vb::Error) << project;
    }
    EXPECT_EQ(modStandards::StoredProjects(), (std::vector<std::string>{"ProjA", "ProjB"}));
    // A project the IDE names oddly gets a key of its own, below the store.
    EXPECT_EQ(modStandards::ProjectKeyOf("Any Project"), "Any%20Project");
    // Asking for a project that was never saved finds nothing, even though its key name is valid.
    EXPECT_FALSE(modStandards::GetProjectStandards("Any Project", "TextBox"));
}

}  // namespace
}  // namespace standardstest
