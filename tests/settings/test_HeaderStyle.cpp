// The header style every tool reads: a value not stored reads as the first run stores it, and a value
// converts only when a tool asks for it.
#include <string>

#include <gtest/gtest.h>

#include "SettingsTestSupport.h"
#include "settings/HeaderStyle.h"
#include "settings/modGeneral.h"

namespace settings_test {
namespace {

using settings::ReadHeaderStyle;

class HeaderStyleTest : public SettingsTest {
protected:
    static void Set(const char* name, const char* value) { vb::SaveSetting(globals::AppName, "Options", name, value); }
};

struct Shown {
    bool display, lineAfter;
    std::string indent, character;
    long width;
};

Shown Show(const settings::HeaderStyle& s) {
    return {s.DisplayHeader(), s.LineAfterHeader(), s.Indent(), s.CommentCharacter(), s.BorderWidth()};
}

TEST_F(HeaderStyleTest, NothingStoredReadsAsTheFirstRunValues) {
    const Shown empty = Show(ReadHeaderStyle());
    modGeneral::CreateDefaultSettings();
    const Shown firstRun = Show(ReadHeaderStyle());
    EXPECT_EQ(empty.display, firstRun.display);
    EXPECT_EQ(empty.lineAfter, firstRun.lineAfter);
    EXPECT_EQ(empty.indent, firstRun.indent);
    EXPECT_EQ(empty.character, firstRun.character);
    EXPECT_EQ(empty.width, firstRun.width);
    EXPECT_EQ(empty.character, "*");
    EXPECT_EQ(empty.width, 75);
}

TEST_F(HeaderStyleTest, TheIndentIsTheTabsWhenIndentingIsOn) {
    const struct {
        const char *on, *tabs, *indent;
    } rows[] = {
        {"1", "2", "\t\t"},
        {"True", "1", "\t"},
        {"1", "0", ""},
        {"1", "-3", ""},    // a count below one indents nothing
        {"0", "wide", ""},  // the count is not read while indenting is off
    };
    for (const auto& r : rows) {
        Set("InHe4", r.on);
        Set("TaHe5", r.tabs);
        EXPECT_EQ(ReadHeaderStyle().Indent(), r.indent) << r.on << " " << r.tabs;
    }
}

TEST_F(HeaderStyleTest, AValueThatDoesNotConvertRaisesOnlyWhereItIsAskedFor) {
    Set("CoNu11", "wide");
    Set("CoCh10", "#");
    const auto style = ReadHeaderStyle();
    EXPECT_EQ(style.CommentCharacter(), "#");
    EXPECT_TRUE(style.DisplayHeader());
    try {
        style.BorderWidth();
        FAIL() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number, 13);
    }
}

}  // namespace
}  // namespace settings_test
