/*
 * Writes values through SaveRegValue or the raw RawSet and reads them back through the text reads,
 * the listings and the optional-returning reads, so each route is checked against another. Nearly
 * everything happens under the one key path kKey, and listings are addressed by position from 0,
 * so a test depends on starting without values left by an earlier one. The text reads answer "Not
 * Found" for a failure, while ReadRegValue and ReadRegValueAt answer an empty optional. The last
 * tests check that the settings functions use the same store and the same root path.
 */
#include "settings/modRegistry.h"

#include "SettingsTestSupport.h"
#include "settings/modGeneral.h"

using namespace modRegistry;
using settings_test::SettingsTest;

namespace {

constexpr std::string_view kKey = "SOFTWARE\\QorvexTest\\Layer";

using RegistryLayer = SettingsTest;

TEST_F(RegistryLayer, MissingValueOrKeyIsNotFound) {
    SaveRegValue(HKEY_CURRENT_USER, kKey, "present", REG_SZ, "x");
    // The key now exists, so this isolates a missing value; the next line has the value name right
    // but the key missing.
    EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, kKey, "absent"), "Not Found");
    EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, "SOFTWARE\\QorvexTest\\Nowhere", "present"), "Not Found");
    // The same path under another root key is a different place, so the value saved under
    // HKEY_CURRENT_USER must not show up here.
    EXPECT_EQ(GetRegValue(HKEY_LOCAL_MACHINE, kKey, "present"), "Not Found");
    EXPECT_EQ(EnumRegKey(HKEY_CURRENT_USER, "SOFTWARE\\QorvexTest\\Nowhere", 0), "Not Found");
    // A listed value comes back as three texts: type code, name, data. On failure the type is "0"
    // and the marker sits in the data slot, which is why callers test index 2.
    const auto missing = EnumRegValue(HKEY_CURRENT_USER, "SOFTWARE\\QorvexTest\\Nowhere", 0);
    EXPECT_EQ(missing[0], "0");
    EXPECT_EQ(missing[2], "Not Found");
}

TEST_F(RegistryLayer, StatusReadsTellAStoredNotFoundFromAMissingValue) {
    // The stored text equals the failure marker, so a text read could not tell it from an absent
    // value. Only the optional shows the difference.
    SaveRegValue(HKEY_CURRENT_USER, kKey, "first", REG_SZ, "Not Found");
    SaveRegValue(HKEY_CURRENT_USER, kKey, "second", REG_SZ, "");
    EXPECT_EQ(ReadRegValue(HKEY_CURRENT_USER, kKey, "first"), std::optional<std::string>("Not Found"));
    EXPECT_EQ(ReadRegValue(HKEY_CURRENT_USER, kKey, "second"), std::optional<std::string>(""));
    EXPECT_FALSE(ReadRegValue(HKEY_CURRENT_USER, kKey, "absent").has_value());
    EXPECT_FALSE(ReadRegValue(HKEY_CURRENT_USER, "SOFTWARE\\QorvexTest\\Nowhere", "first").has_value());
    const auto first = ReadRegValueAt(HKEY_CURRENT_USER, kKey, 0);
    // Stops the test here if the optional is empty, because the lines below dereference it.
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->name, "first");
    EXPECT_EQ(first->data, "Not Found");
    EXPECT_EQ(ReadRegValueAt(HKEY_CURRENT_USER, kKey, 1)->data, "");
    // Two values were saved, so positions 0 and 1 exist and 2 is the first one past the end. A
    // negative position must also answer empty.
    EXPECT_FALSE(ReadRegValueAt(HKEY_CURRENT_USER, kKey, 2).has_value());
    EXPECT_FALSE(ReadRegValueAt(HKEY_CURRENT_USER, kKey, -1).has_value());
}

TEST_F(RegistryLayer, StringValuesReadBackAsWritten) {
    struct Case {
        const char* name;
        RegData value;
        const char* expected;
    };
    // The C++ type decides the text: the number 1 becomes "1" but the boolean true becomes "True".
    // The \xA3 case is a single byte above 127 that must pass through without being re-encoded.
    const Case cases[] = {
        {"text", "abc", "abc"},
        {"empty", "", ""},
        {"checkbox", 1, "1"},
        {"flag", true, "True"},
        {"format", "dd mmm yyyy", "dd mmm yyyy"},
        {"cp1252", "rthb4\xA3%^&serf7erv", "rthb4\xA3%^&serf7erv"},
    };
    for (const Case& c : cases) {
        SaveRegValue(HKEY_CURRENT_USER, kKey, c.name, REG_SZ, c.value);
        EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, kKey, c.name), c.expected) << c.name;
    }
    // Stored as a string value with its terminating NUL.
    registry::HKEY key = 0;
    // Reads below the layer, because GetRegValue hands back the text without the terminator and so
    // cannot show what was really stored.
    ASSERT_EQ(registry::RegOpenKeyEx(HKEY_CURRENT_USER, kKey, key), registry::ERROR_SUCCESS);
    registry::DWORD type = 0;
    std::string data;
    ASSERT_EQ(registry::RegQueryValueEx(key, "text", type, data), registry::ERROR_SUCCESS);
    registry::RegCloseKey(key);
    EXPECT_EQ(type, registry::REG_SZ);
    // The explicit length 4 keeps the NUL in the expected string; built from the literal alone it
    // would end after "abc".
    EXPECT_EQ(data, std::string("abc\0", 4));
}

TEST_F(RegistryLayer, NumbersAndBinaryDataReadAsText) {
    // Lays a number out as four bytes, lowest first, the way a REG_DWORD is stored: 65536
    // (0x00010000) becomes 00 00 01 00.
    const auto dword = [](std::uint32_t n) {
        std::string bytes(4, '\0');
        for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<char>((n >> (8 * i)) & 0xFF);
        return bytes;
    };
    RawSet(kKey, "four", registry::REG_DWORD, dword(4));
    RawSet(kKey, "zero", registry::REG_DWORD, dword(0));
    RawSet(kKey, "big", registry::REG_DWORD, dword(65536));
    // All bits set, to show that the number is read as unsigned; a signed reading would give -1.
    RawSet(kKey, "max", registry::REG_DWORD, dword(0xFFFFFFFFu));
    RawSet(kKey, "bin", registry::REG_BINARY, "\x0A\xFF");
    RawSet(kKey, "bin3", registry::REG_BINARY, "\x0A\x1F\xFF");
    // Numbers are padded with zeros to at least three digits, so 4 reads as "004", while longer
    // ones such as 65536 are left whole.
    EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, kKey, "four"), "004");
    EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, kKey, "zero"), "000");
    EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, kKey, "big"), "65536");
    EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, kKey, "max"), "4294967295");
    // Binary data reads as two uppercase hex digits per byte without separators, and the leading
    // zero of 0A is kept.
    EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, kKey, "bin"), "0AFF");
    EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, kKey, "bin3"), "0A1FFF");
    // The listing answers the same texts, with the type code.
    const auto first = EnumRegValue(HKEY_CURRENT_USER, kKey, 0);
    EXPECT_EQ(first[0], "4");
    EXPECT_EQ(first[1], "four");
    EXPECT_EQ(first[2], "004");
    // Position 4 is "bin", the fifth value written after four, zero, big and max.
    EXPECT_EQ(EnumRegValue(HKEY_CURRENT_USER, kKey, 4)[2], "0AFF");
}

TEST_F(RegistryLayer, SavedNumberValueIsThirtyTwoBits) {
    SaveRegValue(HKEY_CURRENT_USER, kKey, "n", REG_DWORD, 65);
    // Text that holds a number is converted before saving, so it reads back as a number. Text that
    // does not convert leaves no value behind.
    SaveRegValue(HKEY_CURRENT_USER, kKey, "text", REG_DWORD, "1234");
    SaveRegValue(HKEY_CURRENT_USER, kKey, "bad", REG_DWORD, "abc");
    EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, kKey, "n"), "065");
    EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, kKey, "text"), "1234");
    EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, kKey, "bad"), "Not Found");  // nothing written, nothing raised
}

TEST_F(RegistryLayer, StringWithoutTerminatorKeepsItsLastCharacter) {
    // Three bytes with no terminator, as another program may write them. A reader that always cut
    // the last byte would return "ab".
    RawSet(kKey, "foreign", registry::REG_SZ, "abc");
    EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, kKey, "foreign"), "abc");
}

TEST_F(RegistryLayer, LongValuesAndNamesAreReadWhole) {
    // The lengths are far above the usual small buffers, so a read into a fixed size would cut the
    // text. Data and name are tested separately, both by name and by position.
    const std::string longData(5000, 'x');
    const std::string longName(3000, 'n');
    SaveRegValue(HKEY_CURRENT_USER, kKey, "long", REG_SZ, longData);
    SaveRegValue(HKEY_CURRENT_USER, kKey, longName, REG_SZ, "short");
    EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, kKey, "long"), longData);
    EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, kKey, longName), "short");
    EXPECT_EQ(EnumRegValue(HKEY_CURRENT_USER, kKey, 0)[2], longData);
    EXPECT_EQ(EnumRegValue(HKEY_CURRENT_USER, kKey, 1)[1], longName);
}

TEST_F(RegistryLayer, SaveCreatesEveryMissingKeyOfThePath) {
    SaveRegValue(HKEY_CURRENT_USER, "SOFTWARE\\One\\Two\\Three", "v", REG_SZ, "1");
    EXPECT_EQ(EnumRegKey(HKEY_CURRENT_USER, "SOFTWARE", 0), "One");
    EXPECT_EQ(EnumRegKey(HKEY_CURRENT_USER, "SOFTWARE\\One", 0), "Two");
    // Key path and value name are given in another case than they were saved in, since lookups
    // ignore case.
    EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, "software\\one\\two\\three", "V"), "1");
}

TEST_F(RegistryLayer, ValuesListInCreationOrder) {
    // The names are saved out of alphabetical order, so a sorted listing would fail.
    for (const char* name : {"3", "1", "2"}) SaveRegValue(HKEY_CURRENT_USER, kKey, name, REG_SZ, name);
    SaveRegValue(HKEY_CURRENT_USER, kKey, "3", REG_SZ, "again");  // keeps its place
    std::vector<std::string> names;
    long i = 0;
    // Walks the positions upwards until the data slot holds the marker, so i ends as the number of
    // values, here 3.
    for (auto v = EnumRegValue(HKEY_CURRENT_USER, kKey, i); v[2] != NotFound;
         v = EnumRegValue(HKEY_CURRENT_USER, kKey, ++i)) {
        names.push_back(v[1]);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"3", "1", "2"}));
    EXPECT_EQ(i, 3);
    EXPECT_EQ(EnumRegValue(HKEY_CURRENT_USER, kKey, 3)[2], "Not Found");

    // Unlike overwriting, deleting and saving again gives up the old place: 3, 1, 2 becomes 1, 2,
    // 3.
    DeleteRegValue(HKEY_CURRENT_USER, kKey, "3");
    SaveRegValue(HKEY_CURRENT_USER, kKey, "3", REG_SZ, "last");
    EXPECT_EQ(EnumRegValue(HKEY_CURRENT_USER, kKey, 2)[1], "3");
}

TEST_F(RegistryLayer, SubkeysListInOrderOfNames) {
    // Mixed case makes the rule visible: by byte value the order would be Beta, Zeta, alpha, but
    // names are compared without regard to case.
    for (const char* name : {"Zeta", "alpha", "Beta"}) {
        SaveRegValue(HKEY_CURRENT_USER, std::string(kKey) + "\\" + name, "v", REG_SZ, "1");
    }
    EXPECT_EQ(EnumRegKey(HKEY_CURRENT_USER, kKey, 0), "alpha");
    EXPECT_EQ(EnumRegKey(HKEY_CURRENT_USER, kKey, 1), "Beta");
    EXPECT_EQ(EnumRegKey(HKEY_CURRENT_USER, kKey, 2), "Zeta");
    EXPECT_EQ(EnumRegKey(HKEY_CURRENT_USER, kKey, 3), "Not Found");
}

TEST_F(RegistryLayer, DeleteKeyLeavesAKeyWithSubkeys) {
    SaveRegValue(HKEY_CURRENT_USER, std::string(kKey) + "\\Child", "v", REG_SZ, "1");
    SaveRegValue(HKEY_CURRENT_USER, kKey, "own", REG_SZ, "1");
    // The refusal is complete: while a child exists, neither the child nor the key's own values
    // are touched.
    DeleteRegKey(HKEY_CURRENT_USER, kKey);
    EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, kKey, "own"), "1");
    EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, std::string(kKey) + "\\Child", "v"), "1");

    DeleteRegKey(HKEY_CURRENT_USER, std::string(kKey) + "\\Child");
    EXPECT_EQ(EnumRegKey(HKEY_CURRENT_USER, kKey, 0), "Not Found");
    DeleteRegKey(HKEY_CURRENT_USER, "SOFTWARE\\QorvexTest\\Nowhere");  // nothing to delete, nothing raised
}

TEST_F(RegistryLayer, DeleteValueRemovesOnlyThatValue) {
    SaveRegValue(HKEY_CURRENT_USER, kKey, "a", REG_SZ, "1");
    SaveRegValue(HKEY_CURRENT_USER, kKey, "b", REG_SZ, "2");
    // The name differs in case from the saved "a" and must still delete it. The two calls after it
    // aim at a missing value and a missing key and must do nothing.
    DeleteRegValue(HKEY_CURRENT_USER, kKey, "A");
    DeleteRegValue(HKEY_CURRENT_USER, kKey, "missing");
    DeleteRegValue(HKEY_CURRENT_USER, "SOFTWARE\\QorvexTest\\Nowhere", "a");
    EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, kKey, "a"), "Not Found");
    EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, kKey, "b"), "2");
}

// The settings functions, the layer and the raw registry reach one and the same store.
TEST_F(RegistryLayer, ThreeAccessPathsMeetInOneStore) {
    // The path under which the VB settings functions keep a section: fixed root, application name,
    // section name.
    const std::string hotKeys = "SOFTWARE\\VB and VBA Program Settings\\QorvexPlim\\awes345df";

    vb::SaveSetting("QorvexPlim", "awes345df", "SPB35", "80/6");
    EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, hotKeys, "SPB35"), "80/6");

    SaveRegValue(HKEY_CURRENT_USER, hotKeys, "SS66", REG_SZ, "83/6");
    EXPECT_EQ(vb::GetSetting("QorvexPlim", "awes345df", "SS66"), "83/6");

    // Written with "Software" in another case to show that it reaches the same key. Length 5 is
    // the four characters of 65/3 plus the terminator.
    RawSet("Software\\VB and VBA Program Settings\\QorvexPlim\\awes345df", "SAD93", registry::REG_SZ,
           std::string("65/3\0", 5));
    EXPECT_EQ(vb::GetSetting("QorvexPlim", "awes345df", "SAD93"), "65/3");
    EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, hotKeys, "SAD93"), "65/3");

    // The pairs come in the order of creation, whichever of the three paths wrote them.
    const settings_test::Pairs expected{{"SPB35", "80/6"}, {"SS66", "83/6"}, {"SAD93", "65/3"}};
    EXPECT_EQ(vb::GetAllSettings("QorvexPlim", "awes345df"), expected);

    // Without a value name the whole section goes, so the listing finds nothing even at position
    // 0.
    vb::DeleteSetting("QorvexPlim", "awes345df");
    EXPECT_EQ(EnumRegValue(HKEY_CURRENT_USER, hotKeys, 0)[2], "Not Found");
}

}  // namespace

namespace {

TEST_F(RegistryLayer, SettingsRootIsNamedAfterTheApplication) {
    EXPECT_EQ(modGeneral::GetAppName(), "QorvexPlim");
    vb::SaveSetting(modGeneral::GetAppName(), "Options", "DH7", "1");
    // SettingsSubKey must build the same path that SaveSetting writes to; the next line proves it
    // by reading the saved value through it.
    EXPECT_EQ(settings::SettingsSubKey("Options"), "SOFTWARE\\VB and VBA Program Settings\\QorvexPlim\\Options");
    EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, settings::SettingsSubKey("Options"), "DH7"), "1");
}

}  // namespace
