// The global hot keys: the hidden window registers the stored keys and runs the host's command of a
// pressed one; the Hot Key Setup dialog edits them, with every key off while it is open.
#include <algorithm>
#include <set>

#include "AidsFixture.h"
#include "platform/vb/Conversions.h"
#include "editoraids/HotKeyCommands.h"
#include "editoraids/Tools.h"
#include "editoraids/frmHotKey.h"
#include "host/ConnectHotKeys.h"
#include "host/ToolEntryPoints.h"
#include "host/modConnectLaunchers.h"
#include "platform/os/HotKeys.h"
#include "settings/AddinCatalogue.h"
#include "support/Golden.h"

namespace {

using namespace aidstest;

// Presses global hot keys by program and edits them through the setup dialog. SetUp first
// registers a handler that only notes the launched stem in ran, then starts the HotKey tool, which
// reads the stored keys and registers them; TearDown closes the tool before it removes the
// handler. The same default form holds the registrations and serves as the dialog, so closing the
// dialog and closing the tool are different things. Most tests change the stored settings or the
// dialog and then look at the store, the list and ran.
class HotKeys : public AidsTest {
protected:
    void SetUp() override {
        AidsTest::SetUp();
        editoraids::RegisterTools();
        host::tools::Register(std::string(modConnect::tool::HotKeyCommand),
                              [this](host::tools::Launch& launch) { ran.push_back(launch.text); });
        host::tools::Run(modConnect::tool::HotKey, vbe);
    }
    void TearDown() override {
        host::tools::Close(modConnect::tool::HotKey);
        host::tools::Unregister(modConnect::tool::HotKeyCommand);
        AidsTest::TearDown();
    }
    frmHotKey& Form() { return frmHotKey::Default(); }
    forms::ListItem& Row(const std::string& stem) { return Form().lvwHotkeys.Items()(stem.c_str()); }
    // Selects the command's row, types the combination (entry-field flags) and presses Update.
    void Update(const std::string& stem, const std::string& combination) {
        // The row comes first: choosing it loads its stored key into the field and would replace a
        // combination typed earlier.
        Form().lvwHotkeys.UserChoose(stem);
        Form().txtHotKey.UserSetValue(combination);
        Form().cmdUpdate.UserClick();
    }
    // The default text tells a key that is not stored from one stored as empty.
    static std::string StoredKey(const std::string& stem) { return vb::GetSetting("QorvexPlim", "awes345df", stem, "(none)"); }

    std::vector<std::string> ran;
};

TEST_F(HotKeys, TheTenDefaultsRunTheirCommandsAsStored) {
    EXPECT_EQ(os::RegisteredHotKeyCount(Form().hWnd()), 10);
    EXPECT_TRUE(os::PressHotKey(os::MOD_CONTROL | os::MOD_SHIFT, 'P'));
    EXPECT_TRUE(os::PressHotKey(os::MOD_CONTROL | os::MOD_ALT, 'R'));
    // P is registered with Ctrl and Shift only. Other modifiers make it another key, so the press
    // finds nothing and adds nothing to ran.
    EXPECT_FALSE(os::PressHotKey(os::MOD_CONTROL | os::MOD_ALT, 'P'));
    EXPECT_EQ(ran, (std::vector<std::string>{"SPB35", "sardfijgnbs451sidjfgn"}));
}

TEST_F(HotKeys, AValueThatCannotBeReadIsToldOnceAndTheOthersStillWork) {
    // The running tool holds the default keys. It is closed before the store is changed and
    // started again to read the new values.
    host::tools::Close(modConnect::tool::HotKey);
    vb::DeleteSetting("QorvexPlim", "awes345df");
    vb::SaveSetting("QorvexPlim", "awes345df", "SPB35", "80");
    // The one readable value of the three: 71 is the key code of G, and 3 is Alt 1 + Ctrl 2. The
    // value above has no modifier part and the one below is blank, yet together they lead to a
    // single error.
    vb::SaveSetting("QorvexPlim", "awes345df", "SGOs153", "71/3");
    vb::SaveSetting("QorvexPlim", "awes345df", "SS66", "  ");
    host::tools::Run(modConnect::tool::HotKey, vbe);
    EXPECT_EQ(reported.errors.size(), 1u);
    EXPECT_EQ(os::RegisteredHotKeyCount(Form().hWnd()), 1);
    // All three values have an entry here, though only one became a live hot key.
    EXPECT_EQ(Form().Registrations().size(), 3u);
    EXPECT_TRUE(os::PressHotKey(os::MOD_CONTROL | os::MOD_ALT, 'G'));
    EXPECT_EQ(ran, std::vector<std::string>{"SGOs153"});
}

TEST_F(HotKeys, TheListAndTheHostsDispatchHoldTheSame53Stems) {
    // Sets ignore order but also hide duplicates; those are caught by the multisets in the next
    // test.
    std::set<std::string> listed, dispatched;
    for (const auto& command : modHotKeyCommands::Commands()) listed.emplace(command.stem);
    for (const auto& stem : ConnectHotKeys::Stems()) dispatched.emplace(stem);
    EXPECT_EQ(listed.size(), 53u);
    EXPECT_EQ(listed, dispatched);
}

// The list is keyed by the tool catalogue: each entry that takes a hot key once, under its catalogue name.
TEST(HotKeyCommandsTest, ListEveryCatalogueEntryThatTakesAHotKeyOnceUnderItsName) {
    // A multiset keeps a stem that is listed twice, so the final comparison would fail on it.
    std::multiset<std::string_view> listed, assignable;
    for (const auto& command : modHotKeyCommands::Commands()) {
        listed.insert(command.stem);
        const auto* entry = AddinCatalogue::Find(command.stem);
        // Has to stop the test here, because entry is dereferenced below.
        ASSERT_NE(entry, nullptr) << command.stem;
        EXPECT_EQ(command.caption, entry->displayName);
    }
    for (const auto& e : AddinCatalogue::Entries())
        if (e.hotKeyAssignable) assignable.insert(e.code);
    EXPECT_EQ(listed, assignable);
    EXPECT_EQ(modHotKeyCommands::CaptionOf("SDDSr111"), "DB Data Scriptier");
}

TEST_F(HotKeys, SetupListsTheCommandsWithTheirKeysAndTurnsEveryKeyOffWhileOpen) {
    host::tools::Run(modConnect::tool::HotKeySetup, vbe);
    ASSERT_TRUE(Form().Visible());
    EXPECT_EQ(Form().lvwHotkeys.Items().Count(), 53);
    EXPECT_EQ(Row("SPB35").SubItems(1), "CTRL + SHIFT + P");
    EXPECT_EQ(Row("thshgg546fhfg").SubItems(1), "CTRL + ALT + H");
    EXPECT_EQ(Row("SPrB55").SubItems(1), "");
    // The first row's key in the field, in the field's own flags (Ctrl 2 + Shift 1).
    EXPECT_EQ(Form().txtHotKey.RenderValue(), "80/3");
    golden::Expect("editoraids", Form().Render(), "frmHotKey.txt");
    // The same press runs its command again once the dialog is closed.
    EXPECT_FALSE(os::PressHotKey(os::MOD_CONTROL | os::MOD_SHIFT, 'P'));
    // Opening twice gives 53 rows again.
    host::tools::Run(modConnect::tool::HotKeySetup, vbe);
    EXPECT_EQ(Form().lvwHotkeys.Items().Count(), 53);

    Form().cmdClose.UserClick();
    EXPECT_FALSE(Form().Visible());
    EXPECT_TRUE(os::PressHotKey(os::MOD_CONTROL | os::MOD_SHIFT, 'P'));
    // A single entry: the press made while the dialog was open was not kept for later.
    EXPECT_EQ(ran, std::vector<std::string>{"SPB35"});
}

TEST_F(HotKeys, UpdateStoresInRegisterHotKeysOrderAndRefusesTakenAndIdeKeys) {
    host::tools::Run(modConnect::tool::HotKeySetup, vbe);
    Update("SPrB55", "75/6");  // Ctrl+Alt+K in the field's flags
    // Shift and Alt change places between the two forms. The field counts Shift 1, Ctrl 2, Alt 4;
    // RegisterHotKey counts Alt 1, Ctrl 2, Shift 4. So 6 = 2 + 4 in the field is stored as 3 = 2 +
    // 1, while the key code 75 stays the same.
    EXPECT_EQ(StoredKey("SPrB55"), "75/3");
    EXPECT_EQ(Row("SPrB55").SubItems(1), "CTRL + ALT + K");
    Update("SPrB55", "75/6");  // its own key is no conflict
    EXPECT_TRUE(Prompts().empty());

    Update("SAC62", "75/6");
    // The message names the command that holds the key, and the refused one gets nothing stored.
    EXPECT_EQ(Prompts(), std::vector<std::string>{"You have already used that Hot Key for Property Builder!"});
    EXPECT_EQ(StoredKey("SAC62"), "(none)");

    struct Refused {
        const char* combination;
        const char* message;
    };
    // Key codes with the field's flags: F5 alone, Shift+F4, Ctrl+C, Alt+F, Ctrl+Alt+J, and A with
    // no modifier. The last one shows that a plain letter is refused, while a function key alone
    // is accepted further down.
    const Refused refused[] = {{"116/0", "VB uses that Hot Key!"},  {"115/1", "VB uses that Hot Key!"},
                               {"67/2", "VB uses that Hot Key!"},   {"70/4", "VB uses that Hot Key!"},
                               {"74/6", "VB uses that Hot Key!"},   {"65/0", "You need to specify a modifier key!"}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.combination);
        forms::ClearShownBoxes();
        // Put straight into the field: the stand-in's form takes Alt+letter as an access key.
        const auto parts = vb::Split(r.combination, "/");
        Form().lvwHotkeys.UserChoose("SAC62");
        // The modifiers are cleared before the key goes in and the new ones follow it, so no flag
        // is left from the case before.
        Form().txtHotKey.SetHotKeyModifier(0);
        Form().txtHotKey.SetHotKey(vb::CLng(parts[0]));
        if (parts[1] != "0") Form().txtHotKey.SetHotKeyModifier(vb::CLng(parts[1]));
        Form().cmdUpdate.UserClick();
        EXPECT_EQ(Prompts(), std::vector<std::string>{r.message});
        EXPECT_EQ(StoredKey("SAC62"), "(none)");
    }
    forms::ClearShownBoxes();
    Update("SAC62", "67/3");  // Ctrl+Shift+C
    // In the field 3 is Shift 1 + Ctrl 2; stored it becomes Shift 4 + Ctrl 2 = 6.
    EXPECT_EQ(StoredKey("SAC62"), "67/6");
    // A function key alone is stored and named as the key.
    Update("SCM97", "117/0");
    EXPECT_EQ(StoredKey("SCM97"), "117/0");
    EXPECT_EQ(Row("SCM97").SubItems(1), "F6");
    // Selecting it again brings F6 alone back into the field.
    Form().lvwHotkeys.UserChoose("SCM97");
    EXPECT_EQ(Form().txtHotKey.RenderValue(), "117/0");
    EXPECT_TRUE(Prompts().empty());
}

TEST_F(HotKeys, TheCloseBoxClosesTheDialogAndKeepsTheKeys) {
    host::tools::Run(modConnect::tool::HotKeySetup, vbe);
    EXPECT_FALSE(os::PressHotKey(os::MOD_CONTROL | os::MOD_ALT, 'W'));
    Form().UserClose();
    // The close box hides the form but keeps it loaded, and the form's window is what the keys are
    // registered for.
    EXPECT_TRUE(Form().IsLoaded());
    EXPECT_FALSE(Form().Visible());
    EXPECT_TRUE(os::PressHotKey(os::MOD_CONTROL | os::MOD_ALT, 'W'));
    EXPECT_EQ(ran, std::vector<std::string>{"ShWoC90"});
}

TEST_F(HotKeys, ClearAllAndRestoreToDefaults) {
    host::tools::Run(modConnect::tool::HotKeySetup, vbe);
    Update("SPrB55", "75/6");
    // The answers are used in this order: No to the first Clear, Yes to the second, Yes to the
    // defaults.
    user.AnswerMsgBox(forms::vbNo).AnswerMsgBox(forms::vbYes).AnswerMsgBox(forms::vbYes);
    Form().cmdClear.UserClick();
    // After No the default is still there: P with Ctrl 2 + Shift 4.
    EXPECT_EQ(StoredKey("SPB35"), "80/6");
    Form().cmdClear.UserClick();
    EXPECT_TRUE(vb::GetAllSettings("QorvexPlim", "awes345df").empty());
    EXPECT_EQ(Row("SPB35").SubItems(1), "");
    Form().cmdDefaults.UserClick();
    // Only the ten defaults return. The key given to SPrB55 at the start went with the clear and
    // is not brought back.
    EXPECT_EQ(vb::GetAllSettings("QorvexPlim", "awes345df").size(), 10u);
    EXPECT_EQ(StoredKey("SPrB55"), "(none)");
    EXPECT_EQ(Row("SPB35").SubItems(1), "CTRL + SHIFT + P");
}

}  // namespace
