/*
 * Checks the catalogue of 55 add-in entries together with the modGeneral lookups that translate
 * between a display name and a stored value name. A value name is an entry's code plus a suffix,
 * "nM164" for the menu and "b165" for the toolbar, and most tests follow that rule in one
 * direction or the other. The rest cover the default order of both bars, the default visibility
 * written to the settings store, and the context entries, whose suffixes "o166" and "ol168" the
 * name lookup does not resolve. Each test starts on a fresh in-memory store, so the visibility
 * test first saves the values it wants kept or overwritten.
 */
#include "settings/AddinCatalogue.h"

#include <set>

#include "SettingsTestSupport.h"
#include "settings/modGeneral.h"

using settings_test::SettingsTest;

namespace {

using Catalogue = SettingsTest;

TEST_F(Catalogue, EveryEntryMapsBothWays) {
    const auto entries = AddinCatalogue::Entries();
    ASSERT_EQ(entries.size(), 55u);
    std::set<std::string> codes;
    std::set<std::string> names;
    for (const auto& e : entries) {
        const std::string code(e.code);
        // The insert reports false for a value already in the set, so a repeated code or name
        // fails here; either would make a lookup ambiguous.
        EXPECT_TRUE(codes.insert(code).second) << code;
        EXPECT_TRUE(names.insert(std::string(e.displayName)).second) << e.displayName;

        EXPECT_EQ(modGeneral::GetAddinNameFromRegValue(code + "b165"), e.displayName);
        EXPECT_EQ(modGeneral::GetRegValueFromAddinName(e.displayName, "Toolbar"), code + "b165");
        // Menu position 0 marks an entry without a menu item, and its menu value then resolves to
        // no name.
        if (e.menuPosition != 0) {
            EXPECT_EQ(modGeneral::GetAddinNameFromRegValue(code + "nM164"), e.displayName);
            EXPECT_EQ(modGeneral::GetRegValueFromAddinName(e.displayName, "Menu"), code + "nM164");
        } else {
            EXPECT_EQ(modGeneral::GetAddinNameFromRegValue(code + "nM164"), "");
        }
        EXPECT_EQ(modGeneral::GetAddinNameFromRegValue(code), "");
        EXPECT_EQ(modGeneral::GetAddinNameFromRegValue(code + "o166"), "");
    }
    // An unknown value is an ordinary empty answer, not an error to report.
    EXPECT_TRUE(reported.empty());
}

TEST_F(Catalogue, NameLookupIsExact) {
    // The match is case-sensitive and needs a known code with a bar suffix: a bare code, a bare
    // suffix, a context suffix or an unknown code gives an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"SPB35nM164", "Procedure Builder"},
        {"SPB35b165", "Procedure Builder"},
        {"spb35nm164", ""},
        {"SPB35", ""},
        {"SPB35o166", ""},
        {"SCCo128ol168", ""},
        {"fdsfdfdsfwertnM164", ""},
        {"fdsfdfdsfwertb165", ""},
        {"328srgksjergb165", "Dirty Project"},
        {"328srgksjergnM164", ""},
        {"nM164", ""},
        {"", ""},
    };
    for (const auto& [value, name] : cases) {
        EXPECT_EQ(modGeneral::GetAddinNameFromRegValue(value), name) << value;
    }
}

TEST_F(Catalogue, ValueLookupTakesTheMenuSuffixOnlyForMenu) {
    struct Case {
        const char* name;
        const char* bar;
        const char* value;
    };
    // A name that is not found contributes an empty code, so only the suffix comes back: "Multi
    // Check In" differs from the entry by one capital and gives "nM164". Any bar other than
    // exactly "Menu" takes the toolbar suffix. "Dirty Project" gets a menu value here although the
    // reverse lookup refuses it.
    const Case cases[] = {
        {"Multi Check in", "Menu", "SMCkIns145nM164"},
        {"Multi Check In", "Menu", "nM164"},
        {"Search", "Toolbar", "SS66b165"},
        {"Search", "menu", "SS66b165"},
        {"Search", "", "SS66b165"},
        {"", "Menu", "nM164"},
        {"", "Toolbar", "b165"},
        {"Dirty Project", "Menu", "328srgksjergnM164"},
        {"DB Data Scriptier", "Menu", "SDDSr111nM164"},
        {"MS Sourcesafe Options", "Toolbar", "SSOs138b165"},
    };
    for (const Case& c : cases) {
        std::string bar = c.bar;
        EXPECT_EQ(modGeneral::GetRegValueFromAddinName(c.name, bar), c.value) << c.name << " / " << c.bar;
        // The call must leave the caller's bar text unchanged.
        EXPECT_EQ(bar, c.bar);
    }
}

TEST_F(Catalogue, DefaultOrderRunsFromOneWithoutGaps) {
    const auto menu = AddinCatalogue::DefaultOrder("Menu");
    const auto toolbar = AddinCatalogue::DefaultOrder("Toolbar");
    ASSERT_EQ(menu.size(), 54u);
    ASSERT_EQ(toolbar.size(), 55u);
    for (std::size_t i = 0; i < toolbar.size(); ++i) {
        EXPECT_EQ(toolbar[i].first, std::to_string(i + 1));
        // The menu list is one shorter, so the last toolbar index has no partner.
        if (i < menu.size()) {
            EXPECT_EQ(menu[i].first, std::to_string(i + 1));
        }
    }
    EXPECT_EQ(menu.front().second, "SPB35nM164");
    EXPECT_EQ(menu.back().second, "dhmstr456hdfgjdghjnM164");
    EXPECT_EQ(toolbar.front().second, "SPB35b165");
    EXPECT_EQ(toolbar[22].second, "328srgksjergb165");
    EXPECT_EQ(toolbar.back().second, "dhmstr456hdfgjdghjb165");
    // The menu order is the toolbar order without the state button.
    for (std::size_t i = 0; i < menu.size(); ++i) {
        // Index 22 of the toolbar is "Dirty Project", which the menu lacks, so from there on menu
        // item i pairs with toolbar item i + 1.
        const auto& tool = toolbar[i < 22 ? i : i + 1].second;
        // The suffixes are five and four characters long; cutting them off leaves the codes, as
        // "SPB35nM164" and "SPB35b165" both give "SPB35".
        EXPECT_EQ(menu[i].second.substr(0, menu[i].second.size() - 5), tool.substr(0, tool.size() - 4)) << i;
    }
    // The bar name is case-sensitive here too, and "menu" falls back to the toolbar order.
    EXPECT_EQ(AddinCatalogue::DefaultOrder("menu"), toolbar);
}

TEST_F(Catalogue, RestoredVisibilityLeavesContextSwitchesAlone) {
    vb::SaveSetting("QorvexPlim", "Options", "SCPR75o166", "False");
    vb::SaveSetting("QorvexPlim", "Options", "SAD93ol168", "True");
    vb::SaveSetting("QorvexPlim", "Options", "SCCo128", "False");
    // Unlike the three values above, this is a bar switch, which the restore must turn back to
    // "True".
    vb::SaveSetting("QorvexPlim", "Options", "SPB35nM164", "False");
    AddinCatalogue::WriteDefaultVisibility();

    const auto options = Section("Options");
    int on = 0;
    int off = 0;
    std::set<std::string> on_names;
    for (const auto& [name, value] : options) {
        if (name.ends_with("nM164") || name.ends_with("b165")) {
            (value == "True" ? on : off) += 1;
            if (value == "True") on_names.insert(name);
        }
    }
    EXPECT_EQ(on, 18);
    // 18 on and 91 off make 109, the 54 menu and 55 toolbar values, so each switch is written,
    // hidden ones included.
    EXPECT_EQ(off, 91);
    EXPECT_TRUE(on_names.count("SPB35nM164"));
    EXPECT_TRUE(on_names.count("SAD93b165"));
    EXPECT_FALSE(on_names.count("wesrg455sdfhgbdaszfgnM164"));
    EXPECT_EQ(vb::GetSetting("QorvexPlim", "Options", "328srgksjergb165"), "False");
    // The default "absent" comes back only if nothing is stored, which tells a value never written
    // from one written as "False".
    EXPECT_EQ(vb::GetSetting("QorvexPlim", "Options", "328srgksjergnM164", "absent"), "absent");
    EXPECT_EQ(vb::GetSetting("QorvexPlim", "Options", "SCPR75o166"), "False");
    EXPECT_EQ(vb::GetSetting("QorvexPlim", "Options", "SAD93ol168"), "True");
    EXPECT_EQ(vb::GetSetting("QorvexPlim", "Options", "SCCo128"), "False");
    EXPECT_TRUE(Section("gwejwegijrwegij").empty());
}

TEST_F(Catalogue, ContextEntriesNameTheirFlags) {
    const auto context = AddinCatalogue::ContextEntries();
    ASSERT_EQ(context.size(), 9u);
    int masters = 0;
    for (const auto& c : context) masters += c.hasMasterSwitch ? 1 : 0;
    EXPECT_EQ(masters, 5);
    // The flag's full name is the code followed by the entry's own suffix, which differs between
    // the first and last entries.
    EXPECT_EQ(std::string(context[0].code) + std::string(context[0].suffix), "SCPR75o166");
    EXPECT_EQ(std::string(context[8].code) + std::string(context[8].suffix), "fd345sfdghjsgaol168");
}

}  // namespace
