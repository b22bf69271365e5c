/*
 * Checks the writers of the default lists and the helpers they share a store layout with. The
 * order sections and the prefix table are replaced whole, so old entries vanish, while hot keys
 * and the word list are merged into what the user has. Sections are compared as ordered lists, so
 * the place of an entry counts as much as its data. A replacement that fails must leave the old
 * section intact and report the error. The last test covers how project names become registry key
 * names.
 */
#include "SettingsTestSupport.h"
#include "settings/AddinCatalogue.h"
#include "settings/modGeneral.h"

using settings_test::FailingStore;
using settings_test::Pairs;
using settings_test::SettingsTest;

namespace {

using DefaultLists = SettingsTest;

// Listed in writing order, since a section enumerates in the order its values were created;
// reordering these rows breaks the comparisons.
const Pairs kDefaultPrefixes{
    {"str", "String"}, {"bln", "Boolean"}, {"int", "Integer"},          {"lng", "Long"},
    {"sng", "Single"}, {"dbl", "Double"},  {"rec", "ADODB.Recordset"},  {"dtm", "Date"},
    {"obj", "Object"}, {"byt", "Byte"},    {"vnt", "Variant"},          {"col", "Collection"},
};

TEST_F(DefaultLists, OrderSectionsHoldTheDefaultOrderWhateverTheyHeld) {
    // Seventy old entries, so that leftovers with numbers beyond the end of the default order
    // would show.
    for (int i = 1; i <= 70; ++i) vb::SaveSetting("QorvexPlim", "gwejwegijrwegij", std::to_string(i), "old");
    vb::SaveSetting("QorvexPlim", "zgregefdgtrhggsd", "1", "fdsfdfdsfwertb165");
    modGeneral::CreateDefaultMenusToolbarOrder();
    EXPECT_EQ(Section("gwejwegijrwegij"), AddinCatalogue::DefaultOrder("Menu"));
    EXPECT_EQ(Section("zgregefdgtrhggsd"), AddinCatalogue::DefaultOrder("Toolbar"));
    EXPECT_TRUE(reported.empty());
}

TEST_F(DefaultLists, PrefixTableIsReplacedByTheDefaults) {
    vb::SaveSetting("QorvexPlim", "VIZ95", "udt", "MyType");
    vb::SaveSetting("QorvexPlim", "VIZ95", "STR", "Text");
    modGeneral::CreateDefaultVariablePrefixes();
    EXPECT_EQ(Section("VIZ95"), kDefaultPrefixes);

    // Prefixes that differ in letter case are one value, with the data of the later write.
    vb::SaveSetting("QorvexPlim", "VIZ95", "STR", "Text");
    const auto after = Section("VIZ95");
    ASSERT_EQ(after.size(), 12u);
    EXPECT_EQ(after[0], (std::pair<std::string, std::string>{"str", "Text"}));
}

TEST_F(DefaultLists, HotKeysKeepTheUsersOtherKeys) {
    vb::SaveSetting("QorvexPlim", "awes345df", "SPB35", "1/1");
    vb::SaveSetting("QorvexPlim", "awes345df", "SAC62", "90/2");
    modGeneral::CreateDefaultHotKeys();
    // SPB35 is a default, so its data changes from "1/1" to "80/6" in its old place; SAC62 is not,
    // so it keeps "90/2". The other defaults follow in writing order.
    const Pairs expected{
        {"SPB35", "80/6"},          {"SAC62", "90/2"},
        {"thshgg546fhfg", "72/3"},  {"SCIW71", "87/6"},
        {"SGOs153", "71/3"},        {"ShWoC90", "87/3"},
        {"SAD93", "65/3"},          {"SSF120", "81/6"},
        {"SS66", "83/6"},           {"skghsfd331fghndfshd", "67/3"},
        {"sardfijgnbs451sidjfgn", "82/3"},
    };
    EXPECT_EQ(Section("awes345df"), expected);
}

TEST_F(DefaultLists, WordListKeepsTheUsersOtherEntries) {
    vb::SaveSetting("QorvexPlim", "WCW92", "zz", "Mine");
    vb::SaveSetting("QorvexPlim", "WCW92", "do", "Old");
    modGeneral::CreateDefaultsWordComplete();
    // "do" is overwritten where it stood, second after the user's "zz", and the seven new words
    // come after both.
    const Pairs expected{
        {"zz", "Mine"},
        {"do", "DoEvents"},
        {"un", "Unload Me"},
        {"mq", "intAnswer = Msgbox(\"<Cursor Position>\", vbYesNo)"},
        {"ms", "MsgBox \"<Cursor Position>\", vbOkOnly"},
        {"ei", "End If"},
        {"ef", "Exit Function"},
        {"es", "Exit Sub"},
        {"or", "On Error Resume Next"},
    };
    EXPECT_EQ(Section("WCW92"), expected);
}

TEST_F(DefaultLists, ReplacedSectionEnumeratesInWritingOrder) {
    // With "2" already stored, overwriting in place would enumerate 2, 1, 3. The expected 1, 2, 3
    // shows that the old section is removed first.
    vb::SaveSetting("QorvexPlim", "gwejwegijrwegij", "2", "b");
    settings::ReplaceSection("gwejwegijrwegij", {{"1", "x"}, {"2", "y"}, {"3", "z"}});
    EXPECT_EQ(Section("gwejwegijrwegij"), (Pairs{{"1", "x"}, {"2", "y"}, {"3", "z"}}));
    settings::ReplaceSection("gwejwegijrwegij", {});
    EXPECT_TRUE(Section("gwejwegijrwegij").empty());
}

TEST_F(DefaultLists, FailedReplacementKeepsTheOldSection) {
    FailingStore store;
    modGeneral::CreateDefaultVariablePrefixes();
    modGeneral::CreateDefaultMenusToolbarOrder();
    const auto menu = Section("gwejwegijrwegij");
    // "dbl" is the sixth of twelve prefixes, so five are written before the refusal. A replacement
    // that stopped there without undoing would leave a short table.
    store.RefuseValue("dbl");
    store.RefuseValue("30");
    modGeneral::CreateDefaultVariablePrefixes();
    modGeneral::CreateDefaultMenusToolbarOrder();
    EXPECT_EQ(Section("VIZ95"), kDefaultPrefixes);
    EXPECT_EQ(Section("gwejwegijrwegij"), menu);
    // Neither call throws; each failure is reported once, in call order. The size is asserted
    // first because the lines below index the list.
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_TRUE(reported[0].Source.ends_with(".modGeneral.CreateDefaultVariablePrefixes")) << reported[0].Source;
    EXPECT_TRUE(reported[1].Source.ends_with(".modGeneral.CreateDefaultMenusToolbarOrder")) << reported[1].Source;
}

TEST(ProjectKeys, NamesThatCouldReachAnotherKeyAreEscaped) {
    // An empty name becomes a bare "%", which cannot clash with a project named "%", as that turns
    // into "%25". Letter case is kept, and periods pass unchanged because the escaped backslash
    // already prevents a step to another key.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Project1", "Project1"},
        {"My_Project", "My_Project"},
        {"Any Project", "Any%20Project"},
        {"any project", "any%20project"},
        {"Any Project\\Sub", "Any%20Project%5CSub"},
        {"A\\B", "A%5CB"},
        {"..\\Any Project", "..%5CAny%20Project"},
        {"100%", "100%25"},
        {"", "%"},
        {"%", "%25"},
    };
    for (const auto& [name, key] : cases) {
        EXPECT_EQ(settings::ProjectKeyName(name), key) << name;
        EXPECT_EQ(settings::ProjectKeyName(name).find('\\'), std::string::npos);
    }
    EXPECT_EQ(settings::SettingsSubKey(settings::ProjectKey("PBO36", "A\\B")),
              "SOFTWARE\\VB and VBA Program Settings\\QorvexPlim\\PBO36\\A%5CB");
    EXPECT_EQ(settings::ProjectKey("Control Coder", "Project1", "VB.TextBox"), "Control Coder\\Project1\\VB.TextBox");
    // The shared key keeps its plain space, while a project really called "Any Project" gets
    // "Any%20Project", so the two never meet.
    EXPECT_EQ(settings::AnyProjectKey("PrBO56"), "PrBO56\\Any Project");
}

}  // namespace
