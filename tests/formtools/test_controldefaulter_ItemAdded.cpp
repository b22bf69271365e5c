// The defaults given to a control added to a designer: project before "Any Project", the question, the
// numbered name, the font, control-array elements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlDefaulterFixture.h"
#include "formtools/ControlDefaulterStore.h"
#include "formtools/evtControlHook.h"
#include "formtools/modConnectControlNames.h"

namespace formtoolstest {
namespace {

namespace store = controldefaulter::store;

// Checks what evtControlHook_ItemAdded does to the properties of a control on frmItem. The tests
// save defaults for Inventory, Any Project or both, run the hook on a new control or an array
// element, and read the properties and prompts back. The project's own key for the type is looked
// at first, and Any Project serves only when that key is missing. The last test calls the
// numbering functions directly, as they supply the digits of a new name.
class ControlDefaults : public InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        Select("frmItem");
    }
    // Adds without running the hook, so the control gets no defaults; with an empty name it keeps
    // the one the IDE gave, such as Text1.
    std::shared_ptr<vbide::VBControl> Add(std::string_view progId, std::string_view name = {}) {
        auto control = Designer("frmItem").VBControls().Add(progId);
        if (!name.empty()) control->SetName(std::string(name));
        return control;
    }
    // A control added as the person adds it, with the defaults applied.
    std::shared_ptr<vbide::VBControl> AddWithDefaults(std::string_view progId) {
        auto control = Add(progId);
        formtools::evtControlHook_ItemAdded(vbe, control);
        return control;
    }
};

TEST_F(ControlDefaults, ProjectDefaultsAreAppliedAfterTheQuestion) {
    store::SaveDefaults("Inventory", "VB.TextBox", {{"Name", "txtName"}, {"Text", "none"}, {"Font", "Arial - 10"}}, true);
    store::SaveDefaults("Any Project", "VB.TextBox", {{"Text", "any"}}, false);
    Add("VB.TextBox", "txtName1");
    Add("VB.TextBox", "txtName4");
    Add("VB.TextBox");  // Text1
    user.AnswerMsgBox(forms::vbYes);
    auto control = AddWithDefaults("VB.TextBox");
    EXPECT_EQ(Prompts(), std::vector<std::string>{"Do you want the defaults for Inventory applied to this TextBox?"});
    // txtName1 and txtName4 share the stored stem, so the highest number is 4 and the new control
    // gets 5. Text1 has another stem and does not count.
    EXPECT_EQ(control->Name(), "txtName5");
    EXPECT_EQ(control->Value("Text").AsText(), "none");
    const auto font = control->Properties()("Font")->Object();
    ASSERT_TRUE(font);
    EXPECT_EQ(font->Name, "Arial");
    EXPECT_EQ(font->Size, 10);
}

TEST_F(ControlDefaults, NoOrAnEmptyProjectTypeEndsTheCallWithoutAnyProject) {
    store::SaveDefaults("Inventory", "VB.TextBox", {{"Text", "none"}}, true);
    store::SaveDefaults("Any Project", "VB.TextBox", {{"Text", "any"}}, false);
    user.AnswerMsgBox(forms::vbNo);
    const auto declined = AddWithDefaults("VB.TextBox");
    // A new TextBox shows its own name as text, so equality means that neither "none" nor "any"
    // was applied.
    EXPECT_EQ(declined->Value("Text").AsText(), declined->Name());
    // the type's key without values (and no question)
    store::SaveDefaults("Inventory", "VB.TextBox", {{"Text", "x"}}, false);
    store::SaveDefaults("Inventory", "VB.TextBox", {}, false);
    registry::HKEY key = 0;
    // Saving an empty list leaves no defaults for the type, so the bare key is created by hand.
    // Its presence alone keeps the text "any" from being used.
    ASSERT_EQ(registry::RegCreateKeyEx(registry::HKEY_CURRENT_USER,
                                       settings::SettingsSubKey("Control Defaulter\\Inventory\\VB.TextBox"), key),
              registry::ERROR_SUCCESS);
    registry::RegCloseKey(key);
    const auto untouched = AddWithDefaults("VB.TextBox");
    EXPECT_EQ(untouched->Value("Text").AsText(), untouched->Name());
    EXPECT_EQ(Prompts().size(), 1u);
}

TEST_F(ControlDefaults, AnyProjectServesATypeTheProjectLacksAndAsksWithQuotes) {
    // Inventory has defaults, but for Label only: the fall-back to Any Project is decided per
    // type, not per project.
    store::SaveDefaults("Inventory", "VB.Label", {{"Caption", "mine"}}, false);
    store::SaveDefaults("Any Project", "VB.CommandButton", {{"Name", "cmd2"}, {"Caption", "Go"}}, true);
    Add("VB.CommandButton", "cmd1");
    Add("VB.CommandButton", "cmd7");
    user.AnswerMsgBox(forms::vbYes);
    auto control = AddWithDefaults("VB.CommandButton");
    EXPECT_EQ(Prompts(),
              std::vector<std::string>{"Do you want the defaults for 'Any Project' applied to this CommandButton?"});
    // The highest number on the stem cmd is 7, so 8 is appended to the stored name, whose own 2
    // stays: cmd2 and 8 give cmd28.
    EXPECT_EQ(control->Name(), "cmd28");
    EXPECT_EQ(control->Value("Caption").AsText(), "Go");
    // no key for the type anywhere: the control stays as the IDE made it
    auto check = AddWithDefaults("VB.CheckBox");
    EXPECT_EQ(check->Name(), "Check1");
    EXPECT_EQ(Prompts().size(), 1u);
}

TEST_F(ControlDefaults, AnArrayElementKeepsItsNameAndGetsEveryOtherValueFontIncluded) {
    store::SaveDefaults("Inventory", "VB.TextBox", {{"Name", "txtAmount"}, {"Font", "Arial - 12"}, {"Text", "5"}}, false);
    auto element = Designer("frmItem").VBControls().Item("txtQuantity", 1L);
    formtools::evtControlHook_ItemAdded(vbe, element);
    EXPECT_EQ(element->Name(), "txtQuantity");
    EXPECT_EQ(element->Value("Text").AsText(), "5");
    EXPECT_EQ(element->Properties()("Font")->Object()->Name, "Arial");
    EXPECT_EQ(element->Properties()("Font")->Object()->Size, 12);
    // with Index among the stored names the element is renamed and moved
    store::SaveDefaults("Inventory", "VB.TextBox", {{"Index", "0"}, {"Name", "txtAmount"}}, false);
    auto other = Designer("frmItem").VBControls().Item("txtQuantity", 1L);
    formtools::evtControlHook_ItemAdded(vbe, other);
    EXPECT_EQ(other->Name(), "txtAmount1");
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(ControlDefaults, NumberingTakesTheHighestTrailingNumberOfTheStem) {
    Add("VB.Label", "lblCaption1");
    EXPECT_EQ(modConnect::GetControlCount("lblCaption"), 1);
    Add("VB.Label", "lblCaptionOld7");
    // A name need only start with the stem to count, so the 7 of lblCaptionOld7 beats the 1.
    EXPECT_EQ(modConnect::GetControlCount("lblCaption"), 7);
    Add("VB.Label", "lblCaption007x");  // no trailing digits
    // Trailing digits of the argument are dropped before the search: lblCaption3 is looked up as
    // lblCaption.
    EXPECT_EQ(modConnect::GetControlCount("lblCaption3"), 7);
    EXPECT_EQ(modConnect::GetControlCount("zz"), 0);
    EXPECT_EQ(modConnect::GetNumericsAtEndOfString("A1B23"), "23");
    // -9999 marks the absence of trailing digits, which keeps it apart from a name that really
    // ends in 0.
    EXPECT_EQ(modConnect::GetNumericsAtEndOfString("Text"), "-9999");
    EXPECT_EQ(modConnect::GetNumericsAtEndOfString(""), "-9999");
    Add("VB.Label", "lblCaption99999999999");
    // 99999999999 is above 2147483647, the limit of a 32-bit Long; the call reports one error and
    // answers 0, not the 7 found before.
    EXPECT_EQ(modConnect::GetControlCount("lblCaption"), 0);
    ASSERT_EQ(reported.errors.size(), 1u);
    EXPECT_TRUE(reported.errors[0].Source.ends_with(".modConnect.GetControlCount"));
}

}  // namespace
}  // namespace formtoolstest
