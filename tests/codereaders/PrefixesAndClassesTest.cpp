// The variable prefix table in both directions and the class lister.
#include "IdeFixture.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/registry/Registry.h"
#include "platform/registry/Settings.h"
#include "shared/Globals.h"
#include "support/Connected.h"

using namespace modVBIDEFunctions;
using idetest::FixtureProject;

namespace {

// Checks the lookup between variable prefixes and types, whose table is kept in the settings, and
// the listing of class modules over the open projects. Each prefix test starts with an empty
// in-memory store, writes its table and then asks in one or both directions. The lister tests
// choose the active project first, since it decides both the order of the list and which names
// carry a project.
class Prefixes : public ::testing::Test {
protected:
    void SetUp() override { registry::UseStore(registry::OpenStore(":memory:")); }

    // Writes the entries in this order.
    static void Table(std::initializer_list<std::pair<const char*, const char*>> entries) {
        for (const auto& [prefix, type] : entries) vb::SaveSetting(globals::AppName, "VIZ95", prefix, type);
    }
};

TEST_F(Prefixes, ThePrefixGivesItsTypeExactlyAndTheTypeGivesTheFirstPrefix) {
    Table({{"str", "String"}, {"obj", "Object"}, {"lng", "Long"}, {"l", "Long"}, {"Cur", "Currency"}});
    EXPECT_EQ(Get_Type_From_Prefix("str", "Name"), "String");
    // Prefixes are matched with their letter case, types without it: "string" and "STRING" both
    // find "str" below.
    EXPECT_EQ(Get_Type_From_Prefix("STR", "Name"), "");
    EXPECT_EQ(Get_Type_From_Prefix("dbl", "Total"), "");
    EXPECT_EQ(Get_Prefix_From_Type("string"), "str");
    EXPECT_EQ(Get_Prefix_From_Type("STRING"), "str");
    EXPECT_EQ(Get_Prefix_From_Type("Long"), "lng");  // the entry the store lists first
    // The entry was stored as "Cur"; the prefix comes back in small letters.
    EXPECT_EQ(Get_Prefix_From_Type("Currency"), "cur");
    EXPECT_EQ(Get_Prefix_From_Type("Double"), "");
}

TEST_F(Prefixes, AnEmptyTableKnowsNothing) {
    EXPECT_EQ(Get_Type_From_Prefix("str", "Name"), "");
    EXPECT_EQ(Get_Prefix_From_Type("String"), "");
}

TEST_F(Prefixes, TheObjectPrefixNamesAClassOfTheActiveProject) {
    FixtureProject fixture("Recognise.vbg");
    fixture.vbe->SetActiveVBProject(fixture.project);
    // The prefix lookup takes no IDE, so it finds the active project through this connection.
    const testsupport::Connected connected(fixture.vbe);
    Table({{"str", "String"}, {"obj", "Object"}});
    vb::SaveSetting(globals::AppName, "Options", "O269fs", "cls");
    // The option's "cls" goes before the name, and clsCustomer is a class of the active project.
    // clsInvoice belongs to Billing, so the next call falls back to the table's type, Object.
    EXPECT_EQ(Get_Type_From_Prefix("obj", "Customer"), "clsCustomer");
    EXPECT_EQ(Get_Type_From_Prefix("obj", "Invoice"), "Object");  // a class of another project
    EXPECT_EQ(Get_Type_From_Prefix("str", "Customer"), "String");
    EXPECT_TRUE(fixture.reported.errors.empty());
}

TEST(ClassLister, TheActiveProjectsClassesComeFirstThenTheOthersWithTheirProject) {
    FixtureProject fixture("Recognise.vbg");
    auto billing = fixture.vbe->VBProjects()->Item("Billing");
    fixture.vbe->SetActiveVBProject(fixture.project);
    // Classes of the active project stand bare; the others carry their project's name and a dot.
    EXPECT_EQ(Find_Classes_Collections(*fixture.vbe),
              (std::vector<std::string>{"clsCustomer", "clsOrder", "clsTimer", "Billing.clsInvoice"}));
    fixture.vbe->SetActiveVBProject(billing);
    EXPECT_EQ(Find_Classes_Collections(*fixture.vbe),
              (std::vector<std::string>{"clsInvoice", "Recognise.clsCustomer", "Recognise.clsOrder",
                                        "Recognise.clsTimer"}));

    std::vector<std::string> list1, list3;
    // The second callback is empty and the fourth left out; both are skipped, and the remaining
    // two receive the same four names.
    EXPECT_TRUE(LoadTheClasses(*fixture.vbe, [&](const std::string& s) { list1.push_back(s); }, {},
                               [&](const std::string& s) { list3.push_back(s); }));
    EXPECT_EQ(list1.size(), 4u);
    EXPECT_EQ(list3, list1);
}

TEST(ClassLister, WithoutClassModulesTheListIsOneEmptyElement) {
    auto vbe = vbide::VBE::Create();
    vbe->SetActiveVBProject(vbe->VBProjects()->Add(vbide::vbext_pt_StandardExe));
    // No classes gives one empty string, and LoadTheClasses passes that element on to each of its
    // lists.
    EXPECT_EQ(Find_Classes_Collections(*vbe), std::vector<std::string>(1));
    std::vector<std::string> list1, list2, list3, list4;
    auto into = [](std::vector<std::string>& list) { return [&list](const std::string& s) { list.push_back(s); }; };
    EXPECT_TRUE(LoadTheClasses(*vbe, into(list1), into(list2), into(list3), into(list4)));
    for (const auto* list : {&list1, &list2, &list3, &list4}) EXPECT_EQ(*list, std::vector<std::string>(1));
}

TEST(ClassLister, AnIdeWithoutProjectsHasNoClasses) {
    // No fixture project is opened here, so the test needs a recorder of its own.
    idetest::ReportedErrors reported;
    auto vbe = vbide::VBE::Create();
    EXPECT_EQ(Find_Classes_Collections(*vbe), std::vector<std::string>(1));
    EXPECT_TRUE(reported.errors.empty());
}

}  // namespace
