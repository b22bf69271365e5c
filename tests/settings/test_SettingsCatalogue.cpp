#include "settings/SettingsCatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "settings/AddinCatalogue.h"
#include "settings/OptionNames.h"
#include "settings/SettingsTree.h"
#include "settings/modGeneral.h"
#include "shared/WindowPositions.h"
#include "shared/modGeneral.h"

namespace {

namespace fs = std::filesystem;
using SettingsCatalogue::Find;
using SettingsCatalogue::Kind;

TEST(SettingsCatalogue, KnowsEachSectionAndNameTheAddInReadsAndHowItIsKept) {
    struct Case {
        const char* section;
        const char* name;
        bool sectionKnown, nameKnown;
        Kind kind;
    };
    const Case cases[] = {
        // a menu item's flag, a toolbar button's, a context switch, a master switch: flags
        {"Options", "xdfgh456dhgfhdhhdfghgfhnM164", true, true, Kind::Flag},
        {"Options", "SPB35b165", true, true, Kind::Flag},
        {"Options", "SCPR75o166", true, true, Kind::Flag},
        {"Options", "SCoDr133", true, true, Kind::Flag},
        // names and sections compare without regard to case, as the store's keys do
        {"OPTIONS", "XDFGH456DHGFHDHHDFGHGFHNM164", true, true, Kind::Flag},
        // a first-run number (a border width, a time-out, a list index, a window position), text; a value
        // read only with a default
        {"Options", "CoNu11", true, true, Kind::Number},
        {"Options", "aiwera45dieuf", true, true, Kind::Number},
        {"Options", "DDaScOA114", true, true, Kind::Number},
        {"Options", "PBWL46", true, true, Kind::Number},
        {"Options", "DefDF17", true, true, Kind::Text},
        {"Options", "dsfgd456fgsdf", true, true, Kind::Text},
        // written "False" at first run, then "0"/"1" by the General Options dialog, which reads the number
        {"Options", "y234wazappppff", true, true, Kind::Check},
        // sections of the person's own names, and keys per project
        {"VIZ95", "str", true, true, Kind::Text},
        {"awes345df", "CPRShErHaCo76", true, true, Kind::Text},
        {"PBO36\\Any Project", "PBDS37", true, true, Kind::Text},
        {"Control Coder\\Inventory\\VB.CommandButton", "cmdOK_Click", true, true, Kind::Text},
        {"ManEs148\\Custom", "Mine", true, true, Kind::Text},
        {"About", "WebHost", true, true, Kind::Text},
        // what no reader reads
        {"Options", "xdfgh456dhgfhdhhdfghgfhnM16", true, false, Kind::Text},
        {"Options", "", true, false, Kind::Text},
        {"About", "Nobody", true, false, Kind::Text},
        {"Optoins", "CoNu11", false, false, Kind::Text},
        {"PBO36", "PBDS37", false, false, Kind::Text},
        {"PBO36\\", "PBDS37", false, false, Kind::Text},
        {"Options\\Deeper", "CoNu11", false, false, Kind::Text},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + " " + c.name);
        const auto v = Find(c.section, c.name);
        EXPECT_EQ(v.sectionKnown, c.sectionKnown);
        EXPECT_EQ(v.nameKnown, c.nameKnown);
        if (c.nameKnown) {
            EXPECT_EQ(v.kind, c.kind);
            EXPECT_TRUE(v.nearest.empty());
        } else {
            EXPECT_FALSE(v.nearest.empty());
            EXPECT_LE(v.nearest.size(), 3u);
        }
    }
    // Every window's place and size is a number, read so, whether the first run writes it or not.
    for (const auto& p : modGeneral::kPositions)
        for (std::string_view name : {p.left, p.top, p.width, p.height}) EXPECT_EQ(Find("Options", name).kind, Kind::Number) << name;
}

// A number's range is what its readers take: any 32-bit whole number (CLng), or less where a reader holds less.
TEST(SettingsCatalogue, ANumbersRangeIsWhatItsReadersTake) {
    struct Case {
        const char* name;
        std::int32_t minimum, maximum;
    };
    const Case cases[] = {
        {"CoNu11", INT32_MIN, INT32_MAX},
        {"SFLL122", 20, 999},
        {"sfll122", 20, 999},
        {"rdfh311dfhds", 0, 3},
        {"adf315he", 0, 3},
    };
    for (const Case& c : cases) {
        const auto v = Find("Options", c.name);
        ASSERT_EQ(v.kind, Kind::Number) << c.name;
        EXPECT_EQ(v.minimum, c.minimum) << c.name;
        EXPECT_EQ(v.maximum, c.maximum) << c.name;
    }
}

TEST(SettingsCatalogue, AnUnknownNameOrSectionGetsTheNearestKnownOnesFirst) {
    EXPECT_EQ(Find("Options", "xdfgh456dhgfhdhhdfghgfhnM16").nearest.front(), "xdfgh456dhgfhdhhdfghgfhnM164");
    EXPECT_EQ(Find("Options", "conu11x").nearest.front(), "CoNu11");
    EXPECT_EQ(Find("Optoins", "CoNu11").nearest.front(), "Options");
    EXPECT_EQ(Find("PBO36", "PBDS37").nearest.front(), "PBO36\\Any Project");
}

TEST(SettingsCatalogue, EveryValueTheFirstRunWriterWritesIsKnown) {
    std::size_t seen = 0;
    modGeneral::EachFirstRunValue([&](std::string_view section, std::string_view name, std::string_view data) {
        const auto v = Find(section, name);
        EXPECT_TRUE(v.sectionKnown && v.nameKnown) << section << " " << name;
        if (section == "Options" && (data == "True" || data == "False") && v.kind != Kind::Check) {
            EXPECT_EQ(v.kind, Kind::Flag) << name;
        }
        ++seen;
    });
    EXPECT_GT(seen, 400u);
}

// Every Options name a reader spells out where it reads it, or names by the names header's constant, is
// in the catalogue: a reader added without its name there fails here.
TEST(SettingsCatalogue, EveryOptionsNameReadInTheSourceIsKnown) {
    const fs::path src = fs::path(QP_RESOURCES_DIR).parent_path() / "src";
    const std::regex read(
        R"re((?:(?:GetSetting|SaveSetting|DeleteSetting)\([^;]*?(?:"Options"|kOptions)\s*,|Option(?:Text|Flag|Number)\()\s*(?:"([^"\\]+)"|(?:settings::)?option::(k\w+)\b(?!\s*\[)))re");
    // A read by the names header's constant: the constant's stored name.
    std::map<std::string, std::string> constants;
#define QP_OPTION_NAME(constant, name, holds) constants.emplace(#constant, name);
    QP_OPTION_NAMES(QP_OPTION_NAME)
#undef QP_OPTION_NAME
    std::size_t seen = 0;
    for (const auto& e : fs::recursive_directory_iterator(src)) {
        const std::string path = e.path().string();
        if (!e.is_regular_file() || path.find("/platform/") != std::string::npos || path.find("/app/") != std::string::npos)
            continue;
        if (e.path().extension() != ".cpp" && e.path().extension() != ".h") continue;
        std::ifstream in(e.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        for (std::sregex_iterator m(text.begin(), text.end(), read), end; m != end; ++m) {
            std::string name = (*m)[1].str();
            if (!(*m)[2].str().empty()) {
                const auto constant = constants.find((*m)[2].str());
                ASSERT_NE(constant, constants.end()) << (*m)[2].str() << " in " << path;
                name = constant->second;
            }
            EXPECT_TRUE(Find("Options", name).nameKnown) << name << " in " << path;
            ++seen;
        }
    }
    EXPECT_GT(seen, 20u);
}

// Every string literal of the sources outside the two tables of names, the names header and the
// window positions' (comments left out), with its file. A dialog's position id, named through
// PositionOf, is another fact than a value's name even where the two are spelled alike.
void EachLiteralOutsideTheNamesHeader(const std::function<void(const std::string& literal, const std::string& file)>& visit) {
    const fs::path src = fs::path(QP_RESOURCES_DIR).parent_path() / "src";
    const std::regex literal(R"re((PositionOf\(\s*)?"([^"\\]+)")re");
    for (const auto& e : fs::recursive_directory_iterator(src)) {
        if (!e.is_regular_file() || e.path().filename() == "OptionNames.h" || e.path().filename() == "WindowPositions.h")
            continue;
        if (e.path().extension() != ".cpp" && e.path().extension() != ".h") continue;
        std::ifstream in(e.path(), std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            const std::string code = line.substr(0, line.find("//"));
            for (std::sregex_iterator m(code.begin(), code.end(), literal), end; m != end; ++m)
                if (!(*m)[1].matched) visit((*m)[2].str(), e.path().string());
        }
    }
}

// The names header is the one place a name is spelled: each of its names is known, once, and no code
// outside the header spells one of them as a literal (a copy would read "" without a word if it drifted).
TEST(SettingsCatalogue, TheNamesHeaderIsKnownAndItsNamesAreSpelledNowhereElse) {
    std::set<std::string> names;
    for (std::string_view name : settings::option::kAll) {
        EXPECT_TRUE(Find("Options", name).nameKnown) << name;
        EXPECT_TRUE(names.emplace(name).second) << name << " twice";
    }
    EachLiteralOutsideTheNamesHeader([&](const std::string& literal, const std::string& file) {
        EXPECT_EQ(names.count(literal), 0u) << literal << " in " << file;
    });
}

// A dialog's four position values are named in the window positions' table alone: the first-run table
// and the dialogs that read their own place take them from there.
TEST(SettingsCatalogue, TheWindowPositionNamesAreSpelledNowhereElse) {
    std::set<std::string> names;
    for (const auto& p : modGeneral::kPositions)
        for (std::string_view name : {p.left, p.top, p.width, p.height}) {
            EXPECT_TRUE(Find("Options", name).nameKnown) << name;
            EXPECT_TRUE(names.emplace(name).second) << name << " twice";
        }
    EachLiteralOutsideTheNamesHeader([&](const std::string& literal, const std::string& file) {
        EXPECT_EQ(names.count(literal), 0u) << literal << " in " << file;
    });
}

// Every Options value the first run writes is named in one of the tables of names, but four that
// nothing reads: a value added to the first run with its name spelled out fails here.
TEST(SettingsCatalogue, EveryFirstRunOptionIsNamedByATable) {
    std::set<std::string_view> named(std::begin(settings::option::kAll), std::end(settings::option::kAll));
    for (const auto& p : modGeneral::kPositions) named.insert({p.left, p.top, p.width, p.height});
    // src/shared's own, named in its header below this layer
    named.insert({modGeneral::kSaveWindowLocation, modGeneral::kUseOwnUserName, modGeneral::kOwnUserName});
    const std::set<std::string> unread = {"srhdfhg337", "sdfgsdfg339sergserg32", "sregs3dgdg330dfgsgrf",
                                          "sfdgfd342serg45sergseg"};
    std::size_t seen = 0;
    modGeneral::EachFirstRunValue([&](std::string_view section, std::string_view name, std::string_view) {
        if (section != settings::kOptions) return;
        ++seen;
        if (named.count(name) || unread.count(std::string(name))) return;
        // a catalogue entry's flag: its code and a suffix
        const bool flag = std::any_of(std::begin(settings::code::kAll), std::end(settings::code::kAll),
                                      [&](std::string_view code) { return name.substr(0, code.size()) == code; });
        EXPECT_TRUE(flag) << std::string(name) << " is written at the first run but named by no table";
    });
    EXPECT_GT(seen, 300u);
}

// The tool catalogue's codes are the names header's too: they are the catalogue's entries, each once, and
// no code outside the header spells one, alone or as one of its flags.
TEST(SettingsCatalogue, TheCatalogueCodesAreTheNamesHeadersAndAreSpelledNowhereElse) {
    std::vector<std::string_view> catalogue;
    for (const auto& e : AddinCatalogue::Entries()) catalogue.push_back(e.code);
    for (const auto& e : AddinCatalogue::ContextEntries())
        if (std::find(catalogue.begin(), catalogue.end(), e.code) == catalogue.end()) catalogue.push_back(e.code);
    EXPECT_EQ(catalogue, std::vector<std::string_view>(std::begin(settings::code::kAll), std::end(settings::code::kAll)));
    std::set<std::string> spelled;
    for (std::string_view code : settings::code::kAll) {
        EXPECT_TRUE(spelled.emplace(code).second) << code << " twice";
        for (std::string_view suffix : {settings::option::kMenuSuffix, settings::option::kToolbarSuffix,
                                        settings::option::kCodeMenuSuffix, settings::option::kControlMenuSuffix})
            spelled.emplace(std::string(code) + std::string(suffix));
    }
    EXPECT_EQ(settings::option::MenuFlag<settings::code::kModuleStats>, "dhmstr456hdfgjdghjnM164");
    EXPECT_EQ(settings::option::ControlMenuFlag<settings::code::kSwapControls>, "sd324srtgsegol168");
    EachLiteralOutsideTheNamesHeader([&](const std::string& literal, const std::string& file) {
        EXPECT_EQ(spelled.count(literal), 0u) << literal << " in " << file;
    });
}

TEST(SettingsCatalogue, TheProgressFormOfAToolIsShownByItsCheckBox) {
    EXPECT_EQ(SettingsCatalogue::ProgressSetting("frmAutoDocumentor"), "asdf591adfsdsffas");
    EXPECT_EQ(SettingsCatalogue::ProgressSetting("frmCodeMaintenance"), "sfdgsfdg624fdzgdfg");
    EXPECT_EQ(SettingsCatalogue::ProgressSetting("frmSearch"), "");
    EXPECT_TRUE(Find("Options", SettingsCatalogue::ProgressSetting("frmAutoDocumentor")).nameKnown);
}

}  // namespace
