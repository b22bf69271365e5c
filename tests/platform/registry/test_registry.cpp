/*
 * Exercises the registry calls and the settings functions built on the same data. The fixture
 * installs an empty in-memory store before each test, and its short helpers open, use and close a
 * key in one step; tests that need a handle to stay open call the registry functions directly. The
 * first group fixes ordering, name comparison, deletion, handle checks, raw bytes and nested
 * transactions. The second group works through GetSetting, SaveSetting and their relatives, then
 * reads the same data by both routes to show that they share one store.
 */
#include "platform/registry/Registry.h"
#include "platform/registry/Settings.h"
#include "platform/vb/Error.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/registry/RegistryTesting.h"
#include "support/CaseLetters.h"

namespace registry {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

// Ends in a backslash, so an application name can be appended directly.
constexpr std::string_view kSettings = "Software\\VB and VBA Program Settings\\";

// Registry text conventionally carries its terminating null as part of the data, so expected
// values need that extra byte.
std::string Sz(std::string_view text) { return std::string(text) + '\0'; }

// The names are digits written out of order, so sorting by name would give a different list from
// the order of creation.
TEST_F(RegistryTest, ValuesEnumerateInCreationOrder) {
    Set(HKEY_CURRENT_USER, "Order", "3", Sz("c"));
    Set(HKEY_CURRENT_USER, "Order", "1", Sz("a"));
    Set(HKEY_CURRENT_USER, "Order", "2", Sz("b"));
    EXPECT_THAT(ValueNames(HKEY_CURRENT_USER, "Order"), ElementsAre("3", "1", "2"));

    // Rewriting keeps the place, in any letter case, and keeps the name as first written.
    Set(HKEY_CURRENT_USER, "order", "3", Sz("cc"));
    // Changing the type along with the data still counts as rewriting, so the value keeps its
    // place.
    Set(HKEY_CURRENT_USER, "Order", "1", Sz("aa"), REG_EXPAND_SZ);
    EXPECT_THAT(ValueNames(HKEY_CURRENT_USER, "Order"), ElementsAre("3", "1", "2"));
    EXPECT_EQ(Get(HKEY_CURRENT_USER, "Order", "3"), Sz("cc"));

    // Deleting and writing again puts the value last.
    HKEY key = Open(HKEY_CURRENT_USER, "Order");
    EXPECT_EQ(RegDeleteValue(key, "3"), ERROR_SUCCESS);
    // The second deletion finds nothing, which shows that the first one really removed the value.
    EXPECT_EQ(RegDeleteValue(key, "3"), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
    EXPECT_THAT(ValueNames(HKEY_CURRENT_USER, "Order"), ElementsAre("1", "2"));
    Set(HKEY_CURRENT_USER, "Order", "3", Sz("c"));
    // "0" would come first in a sorted list. It has to come last here, after the "3" that was
    // written again.
    Set(HKEY_CURRENT_USER, "Order", "0", Sz("z"));
    EXPECT_THAT(ValueNames(HKEY_CURRENT_USER, "Order"), ElementsAre("1", "2", "3", "0"));
}

TEST_F(RegistryTest, EnumValueAnswersTypeDataAndTheEnd) {
    // The length is passed because a plain C string would end at the first null byte. The four
    // bytes are the number 4, lowest byte first.
    Set(HKEY_LOCAL_MACHINE, "K", "n", std::string("\x04\0\0\0", 4), REG_DWORD);
    Set(HKEY_LOCAL_MACHINE, "K", "", Sz("default"));
    HKEY key = Open(HKEY_LOCAL_MACHINE, "K");
    std::string name, data;
    DWORD type = 0;
    // The unnamed default value gets no special place: it was created second and so has index 1.
    ASSERT_EQ(RegEnumValue(key, 1, name, type, data), ERROR_SUCCESS);
    EXPECT_EQ(name, "");
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(data, Sz("default"));
    ASSERT_EQ(RegEnumValue(key, 0, name, type, data), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(data, std::string("\x04\0\0\0", 4));
    // Two values occupy indexes 0 and 1, so 2 is the first index past the end.
    EXPECT_EQ(RegEnumValue(key, 2, name, type, data), ERROR_NO_MORE_ITEMS);
    RegCloseKey(key);
}

TEST_F(RegistryTest, NamesCompareWithoutCaseAndKeepTheirFirstCase) {
    Set(HKEY_CURRENT_USER, "Software\\\xC4rger", "Na\xEFve", Sz("1"));  // Ärger, Naïve
    Set(HKEY_CURRENT_USER, "SOFTWARE\\\xE4RGER", "NA\xCFVE", Sz("2"));  // äRGER, NAÏVE
    // The second write used other letter cases for both the path and the name, and must have
    // replaced the first value instead of adding one. The lists below confirm that one key and one
    // value exist, under their first spelling.
    EXPECT_EQ(Get(HKEY_CURRENT_USER, "software\\\xE4rger", "na\xEFve"), Sz("2"));
    EXPECT_THAT(ValueNames(HKEY_CURRENT_USER, "Software\\\xC4rger"), ElementsAre("Na\xEFve"));
    EXPECT_THAT(SubkeyNames(HKEY_CURRENT_USER, "software"), ElementsAre("\xC4rger"));
    EXPECT_THAT(SubkeyNames(HKEY_CURRENT_USER, ""), ElementsAre("Software"));

    // × and ÷, and ß, are not letters with two cases.
    Set(HKEY_CURRENT_USER, "Signs", "a\xD7", Sz("times"));
    Set(HKEY_CURRENT_USER, "Signs", "a\xF7", Sz("divided"));
    Set(HKEY_CURRENT_USER, "Signs", "\xDF", Sz("sharp s"));
    EXPECT_THAT(ValueNames(HKEY_CURRENT_USER, "Signs"), ElementsAre("a\xD7", "a\xF7", "\xDF"));
}

// Every letter with two cases, each written in one case and asked for in the other: one key, one value.
TEST_F(RegistryTest, EveryLetterOfTheCodePageComparesWithoutCase) {
    // Each pair is written in lower case and read in upper case, then the other way round. The
    // second write must land in the existing value, whose name stays in lower case.
    for (const auto& [lower, upper] : caseletters::Pairs()) {
        SCOPED_TRACE(std::to_string(static_cast<unsigned char>(lower)));
        const std::string low(1, lower), up(1, upper);
        Set(HKEY_CURRENT_USER, "Letters\\k" + low, "v" + low, Sz(low));
        EXPECT_EQ(Get(HKEY_CURRENT_USER, "letters\\K" + up, "V" + up), Sz(low));
        Set(HKEY_CURRENT_USER, "Letters\\K" + up, "V" + up, Sz(up));
        EXPECT_EQ(Get(HKEY_CURRENT_USER, "Letters\\k" + low, "v" + low), Sz(up));
        EXPECT_THAT(ValueNames(HKEY_CURRENT_USER, "Letters\\k" + low), ElementsAre("v" + low));
    }
    // One subkey per pair: fewer would mean that two different letters were merged, more that the
    // two cases of one letter were kept apart.
    EXPECT_EQ(SubkeyNames(HKEY_CURRENT_USER, "Letters").size(), caseletters::Pairs().size());
}

// Unlike values, subkeys are listed in sorted order, whatever order they were created in.
TEST_F(RegistryTest, SubkeysEnumerateByNameWithoutRegardToCase) {
    for (const char* name : {"b", "_x", "C", "A", "a1", "Z"}) Create(HKEY_CLASSES_ROOT, std::string("Root\\") + name);
    // Upper-case order: "_" (0x5F) comes after the letters.
    EXPECT_THAT(SubkeyNames(HKEY_CLASSES_ROOT, "Root"), ElementsAre("A", "a1", "b", "C", "Z", "_x"));
    HKEY key = Open(HKEY_CLASSES_ROOT, "Root");
    std::string name;
    // Six names use indexes 0 to 5.
    EXPECT_EQ(RegEnumKey(key, 6, name), ERROR_NO_MORE_ITEMS);
    RegCloseKey(key);
}

TEST_F(RegistryTest, CreateMakesEveryMissingKeyAndOpenCreatesNothing) {
    HKEY key = 0;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "One\\Two\\Three", key), ERROR_FILE_NOT_FOUND);
    // The failed opening must leave no part of the path behind.
    EXPECT_THAT(SubkeyNames(HKEY_CURRENT_USER, ""), IsEmpty());
    // A trailing backslash is accepted and adds no key with an empty name.
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "One\\Two\\Three\\", key), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_THAT(SubkeyNames(HKEY_CURRENT_USER, "One"), ElementsAre("Two"));
    EXPECT_THAT(SubkeyNames(HKEY_CURRENT_USER, "One\\Two"), ElementsAre("Three"));
    // Opening relative to an opened key.
    HKEY one = Open(HKEY_CURRENT_USER, "one");
    // The path is taken from the opened key and not from the root, and is compared without regard
    // to case.
    ASSERT_EQ(RegOpenKeyEx(one, "TWO\\three", key), ERROR_SUCCESS);
    RegCloseKey(key);
    RegCloseKey(one);
    // Each root is its own tree.
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "One", key), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, DeleteKeyIsRefusedWhileTheKeyHasSubkeys) {
    Set(HKEY_CURRENT_USER, "P\\Q", "v", Sz("1"));
    Set(HKEY_CURRENT_USER, "P", "w", Sz("2"));
    // A refusal changes nothing: the key's own value and the subkey are both still readable
    // afterwards. Once the subkey is gone, the same call succeeds, even though the key still holds
    // a value.
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "P"), ERROR_KEY_HAS_CHILDREN);
    EXPECT_EQ(Get(HKEY_CURRENT_USER, "P", "w"), Sz("2"));
    EXPECT_EQ(Get(HKEY_CURRENT_USER, "P\\Q", "v"), Sz("1"));

    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "p\\q"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "P\\Q"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "P"), ERROR_SUCCESS);
    EXPECT_THAT(SubkeyNames(HKEY_CURRENT_USER, ""), IsEmpty());
    // An empty path names the root itself, which neither form of deletion may remove.
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED);
    EXPECT_EQ(SHDeleteKey(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED);
}

TEST_F(RegistryTest, TreeDeleteRemovesEverythingBelowAndOnlyThat) {
    Set(HKEY_CURRENT_USER, "T\\A\\B\\C", "deep", Sz("1"));
    Set(HKEY_CURRENT_USER, "T\\A", "mid", Sz("2"));
    Set(HKEY_CURRENT_USER, "T\\Keep", "k", Sz("3"));
    // The sibling "Keep" must survive, so the deletion has to stop at the named key and what lies
    // below it.
    EXPECT_EQ(SHDeleteKey(HKEY_CURRENT_USER, "t\\a"), ERROR_SUCCESS);
    EXPECT_THAT(SubkeyNames(HKEY_CURRENT_USER, "T"), ElementsAre("Keep"));
    EXPECT_EQ(Get(HKEY_CURRENT_USER, "T\\Keep", "k"), Sz("3"));
    EXPECT_EQ(SHDeleteKey(HKEY_CURRENT_USER, "T\\A"), ERROR_FILE_NOT_FOUND);
    // A key made again under the old name starts empty.
    Create(HKEY_CURRENT_USER, "T\\A\\B");
    // "A" held the value "mid" before it was deleted. Finding it here, or finding "C" below "B",
    // would mean that old data had become attached to the new key.
    EXPECT_THAT(ValueNames(HKEY_CURRENT_USER, "T\\A"), IsEmpty());
    EXPECT_THAT(SubkeyNames(HKEY_CURRENT_USER, "T\\A\\B"), IsEmpty());
}

TEST_F(RegistryTest, HandlesAreCheckedAndOutliveTheirKeyOnlyAsErrors) {
    std::string data;
    DWORD type = 0;
    // A number that was not handed out as a handle is rejected before the name is looked up.
    EXPECT_EQ(RegQueryValueEx(12345, "x", type, data), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(12345), ERROR_INVALID_HANDLE);
    // Closing a predefined root succeeds without ending its use; it is opened from again just
    // below.
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
    EXPECT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_SUCCESS);

    HKEY a = Open(HKEY_CURRENT_USER, "");
    HKEY b = 0;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Gone\\Sub", b), ERROR_SUCCESS);
    EXPECT_NE(a, b);
    // Handles given out stay below the predefined roots, the lowest of which is HKEY_CLASSES_ROOT,
    // so the two kinds cannot be confused.
    EXPECT_LT(b, HKEY_CLASSES_ROOT);
    EXPECT_EQ(RegCloseKey(a), ERROR_SUCCESS);
    // Closing frees the handle, so a second close is an error and does not pass unnoticed.
    EXPECT_EQ(RegCloseKey(a), ERROR_INVALID_HANDLE);

    ASSERT_EQ(SHDeleteKey(HKEY_CURRENT_USER, "Gone"), ERROR_SUCCESS);
    // The handle is still open but its key is gone. Writing, creating, reading and opening through
    // it all give the same error, which differs from that of an invalid handle.
    EXPECT_EQ(RegSetValueEx(b, "x", REG_SZ, Sz("1")), ERROR_KEY_DELETED);
    HKEY c = 0;
    EXPECT_EQ(RegCreateKeyEx(b, "Child", c), ERROR_KEY_DELETED);
    EXPECT_EQ(RegQueryValueEx(b, "x", type, data), ERROR_KEY_DELETED);
    EXPECT_EQ(RegOpenKeyEx(b, "", c), ERROR_KEY_DELETED);
    // The refused creation must not have brought "Gone" back.
    EXPECT_THAT(SubkeyNames(HKEY_CURRENT_USER, ""), IsEmpty());
    // A handle to a deleted key still has to be closed, and closing it succeeds.
    EXPECT_EQ(RegCloseKey(b), ERROR_SUCCESS);

    // Handles belong to their store.
    HKEY d = Open(HKEY_CURRENT_USER, "");
    // Switching stores makes handles from the earlier store invalid in the new one.
    UseStore(OpenStore(":memory:"));
    EXPECT_EQ(RegCloseKey(d), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, AnyByteRoundTripsInNamesAndData) {
    std::string all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
    std::string keyName = all;
    // The backslash separates keys in a path, so it is the one byte value a key name cannot hold.
    // Value names have no such limit and use all 256.
    std::erase(keyName, '\\');
    std::string text = Sz("rthb4\xA3%^&serf7erv");  // rthb4£%^&serf7erv
    Set(HKEY_CURRENT_USER, keyName, all, all, REG_BINARY);
    // An empty value of type REG_NONE is still a value: it reads back as empty data, not as
    // missing.
    Set(HKEY_CURRENT_USER, keyName, "", "", REG_NONE);
    Set(HKEY_CURRENT_USER, keyName, "1234", text);
    // The explicit length of 3 keeps the null byte inside the name. If names were cut at the null,
    // the lookup of "a" below would find this value.
    Set(HKEY_CURRENT_USER, keyName, std::string("a\0b", 3), Sz("nul in name"));
    EXPECT_EQ(Get(HKEY_CURRENT_USER, keyName, all), all);
    EXPECT_EQ(Get(HKEY_CURRENT_USER, keyName, ""), "");
    EXPECT_EQ(Get(HKEY_CURRENT_USER, keyName, "1234"), text);
    EXPECT_EQ(Get(HKEY_CURRENT_USER, keyName, std::string("a\0b", 3)), Sz("nul in name"));
    EXPECT_EQ(Get(HKEY_CURRENT_USER, keyName, "a"), std::nullopt);
    EXPECT_THAT(ValueNames(HKEY_CURRENT_USER, keyName), ElementsAre(all, "", "1234", std::string("a\0b", 3)));
    EXPECT_THAT(SubkeyNames(HKEY_CURRENT_USER, ""), ElementsAre(keyName));
    // Text without its terminator stays as written.
    Set(HKEY_CURRENT_USER, keyName, "raw", "abc");
    EXPECT_EQ(Get(HKEY_CURRENT_USER, keyName, "raw"), "abc");
}

TEST_F(RegistryTest, GroupsCommitTogetherAndRollBackWhenAbandoned) {
    {
        // Changes made through the ordinary calls join the open group without being handed to it;
        // Commit makes them stay.
        Transaction group;
        Set(HKEY_CURRENT_USER, "G", "kept", Sz("1"));
        group.Commit();
    }
    {
        // This group ends without Commit, so its destructor undoes both the new value and the new
        // key.
        Transaction group;
        Set(HKEY_CURRENT_USER, "G", "lost", Sz("2"));
        Create(HKEY_CURRENT_USER, "G\\LostKey");
    }
    EXPECT_THAT(ValueNames(HKEY_CURRENT_USER, "G"), ElementsAre("kept"));
    EXPECT_THAT(SubkeyNames(HKEY_CURRENT_USER, "G"), IsEmpty());
    {
        Transaction outer;
        Set(HKEY_CURRENT_USER, "G", "outer", Sz("3"));
        {
            // Abandoning an inner group undoes its own writes and nothing else: "outer", written
            // earlier in the enclosing group, survives.
            Transaction inner;
            Set(HKEY_CURRENT_USER, "G", "inner abandoned", Sz("4"));
        }
        {
            Transaction inner;
            Set(HKEY_CURRENT_USER, "G", "inner", Sz("5"));
            inner.Commit();
        }
        // Flushing inside a group is taken as a request for after it.
        EXPECT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
        // The flush above must not have ended the group, since Commit still has work to do here.
        outer.Commit();
    }
    EXPECT_THAT(ValueNames(HKEY_CURRENT_USER, "G"), ElementsAre("kept", "outer", "inner"));
    {
        // An inner group joins the outer one: nothing stays when the outer one is abandoned.
        Transaction outer;
        {
            // Committing the inner group hands its changes to the outer one instead of making them
            // final. The outer group is then dropped, and "joined" goes with it.
            Transaction inner;
            Set(HKEY_CURRENT_USER, "G", "joined", Sz("6"));
            inner.Commit();
        }
    }
    EXPECT_THAT(ValueNames(HKEY_CURRENT_USER, "G"), ElementsAre("kept", "outer", "inner"));
}

// The settings functions.

using vb::DeleteSetting;
using vb::GetAllSettings;
using vb::GetSetting;
using vb::SaveSetting;

// Gives the number of the raised vb::Error, or 0 if the call returns normally. Exceptions of other
// types pass through and fail the test.
long ErrorNumber(const std::function<void()>& call) {
    try {
        call();
    } catch (const vb::Error& e) {
        return e.Number;
    }
    return 0;
}

TEST_F(RegistryTest, SettingsReadBackWithDefaultsForWhatIsMissing) {
    EXPECT_EQ(GetSetting("App", "Options", "Missing"), "");
    EXPECT_EQ(GetSetting("App", "Options", "Missing", "dd mmm yyyy"), "dd mmm yyyy");
    SaveSetting("App", "Options", "TabWidth", "4");
    SaveSetting("App", "Options", "Empty", "");
    EXPECT_EQ(GetSetting("app", "OPTIONS", "tabwidth", "8"), "4");
    // A stored empty string is a value of its own, so the default "x" is not used. The default is
    // for settings that do not exist.
    EXPECT_EQ(GetSetting("App", "Options", "Empty", "x"), "");
    EXPECT_EQ(GetSetting("App", "Other", "TabWidth", "8"), "8");
    EXPECT_EQ(GetSetting("Other", "Options", "TabWidth", "8"), "8");
    // Reading with an empty application name falls back to the default, while writing with an
    // empty application or section name raises error 5.
    EXPECT_EQ(GetSetting("", "Options", "TabWidth", "8"), "8");
    EXPECT_EQ(ErrorNumber([] { SaveSetting("App", "", "x", "y"); }), 5);
    EXPECT_EQ(ErrorNumber([] { SaveSetting("", "Options", "x", "y"); }), 5);
}

TEST_F(RegistryTest, GetAllSettingsGivesPairsInCreationOrder) {
    EXPECT_THAT(GetAllSettings("App", "gwejwegijrwegij"), IsEmpty());
    // Makes a section without any values, which SaveSetting cannot do because it always writes
    // one. It must look the same as the missing section asked for above.
    Create(HKEY_CURRENT_USER, std::string(kSettings) + "App\\Empty");
    EXPECT_THAT(GetAllSettings("App", "Empty"), IsEmpty());

    SaveSetting("App", "gwejwegijrwegij", "2", "b");
    SaveSetting("App", "gwejwegijrwegij", "1", "a");
    SaveSetting("App", "gwejwegijrwegij", "3", "c");
    // Saving "2" again changes its data and leaves it in first place.
    SaveSetting("App", "gwejwegijrwegij", "2", "B");
    EXPECT_THAT(GetAllSettings("App", "gwejwegijrwegij"), ElementsAre(Pair("2", "B"), Pair("1", "a"), Pair("3", "c")));

    // Without a key name the whole section is deleted; with one, as further down, a single setting
    // goes. The setting saved again after that moves to the end.
    DeleteSetting("App", "gwejwegijrwegij");
    EXPECT_THAT(GetAllSettings("App", "gwejwegijrwegij"), IsEmpty());
    for (const char* n : {"1", "2", "3"}) SaveSetting("App", "gwejwegijrwegij", n, std::string("v") + n);
    DeleteSetting("App", "gwejwegijrwegij", "1");
    SaveSetting("App", "gwejwegijrwegij", "1", "again");
    EXPECT_THAT(GetAllSettings("App", "gwejwegijrwegij"),
                ElementsAre(Pair("2", "v2"), Pair("3", "v3"), Pair("1", "again")));
}

TEST_F(RegistryTest, DeleteSettingRaisesFiveForWhatIsMissing) {
    EXPECT_EQ(ErrorNumber([] { DeleteSetting("App", "Nowhere"); }), 5);
    EXPECT_EQ(ErrorNumber([] { DeleteSetting("App", "Nowhere", "x"); }), 5);
    SaveSetting("App", "Here", "x", "1");
    EXPECT_EQ(ErrorNumber([] { DeleteSetting("App", "Here", "y"); }), 5);
    // The name is matched without regard to case, so "X" deletes "x", and 0 here means that no
    // error was raised.
    EXPECT_EQ(ErrorNumber([] { DeleteSetting("App", "Here", "X"); }), 0);
    EXPECT_EQ(GetSetting("App", "Here", "x", "gone"), "gone");
    // The section stays, empty, after its last value went.
    EXPECT_EQ(ErrorNumber([] { DeleteSetting("App", "Here"); }), 0);
    // The call just before removed the section, so the same call now has nothing to delete and
    // raises 5.
    EXPECT_EQ(ErrorNumber([] { DeleteSetting("App", "Here"); }), 5);
}

TEST_F(RegistryTest, BothAccessPathsMeetInOneStore) {
    // Spells the first key in capitals, unlike kSettings, so both routes also have to agree on
    // comparing names without case.
    const std::string hotKeys = "SOFTWARE\\VB and VBA Program Settings\\QorvexPlim\\awes345df";
    SaveSetting("QorvexPlim", "awes345df", "CMD1", "Ctrl+F1");
    DWORD type = 0;
    // SaveSetting stores text with its terminator and type REG_SZ, and GetSetting takes the
    // terminator off again, as the next reading shows.
    EXPECT_EQ(Get(HKEY_CURRENT_USER, hotKeys, "cmd1", &type), Sz("Ctrl+F1"));
    EXPECT_EQ(type, REG_SZ);

    Set(HKEY_CURRENT_USER, hotKeys, "CMD2", Sz("Alt+\xA3"));
    EXPECT_EQ(GetSetting("QorvexPlim", "awes345df", "CMD2"), "Alt+\xA3");
    EXPECT_THAT(GetAllSettings("qorvexplim", "AWES345DF"), ElementsAre(Pair("CMD1", "Ctrl+F1"), Pair("CMD2", "Alt+\xA3")));
    EXPECT_THAT(ValueNames(HKEY_CURRENT_USER, hotKeys), ElementsAre("CMD1", "CMD2"));

    // Data written without a terminator read back whole; numbers as decimal text.
    Set(HKEY_CURRENT_USER, hotKeys, "Raw", "abc");
    // The bytes 10 27 00 00, lowest first, make 0x2710, which is 10000 and reads back as decimal
    // text.
    Set(HKEY_CURRENT_USER, hotKeys, "Number", std::string("\x10\x27\0\0", 4), REG_DWORD);
    EXPECT_EQ(GetSetting("QorvexPlim", "awes345df", "Raw"), "abc");
    EXPECT_EQ(GetSetting("QorvexPlim", "awes345df", "Number"), "10000");

    // Deleting by the settings route also removes the values written by the registry route,
    // because they live in the same key.
    DeleteSetting("QorvexPlim", "awes345df");
    HKEY key = 0;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, hotKeys, key), ERROR_FILE_NOT_FOUND);
    EXPECT_THAT(SubkeyNames(HKEY_CURRENT_USER, std::string(kSettings) + "QorvexPlim"), IsEmpty());
}

TEST_F(RegistryTest, ProjectKeysBelowASectionAreSeparateFromItsValues) {
    // Creates a key below the section "PBO36", so the section has a subkey before it has a value.
    Set(HKEY_CURRENT_USER, std::string(kSettings) + "App\\PBO36\\Any Project", "PBDS37", Sz("1"));
    SaveSetting("App", "PBO36", "Flat", "x");
    // The list holds the section's own values and leaves out whatever lies in keys below it.
    EXPECT_THAT(GetAllSettings("App", "PBO36"), ElementsAre(Pair("Flat", "x")));
    // A backslash in the section name leads down into the subkey, so settings stored there can
    // still be read.
    EXPECT_EQ(GetSetting("App", "PBO36\\Any Project", "PBDS37"), "1");
}

}  // namespace
}  // namespace registry
