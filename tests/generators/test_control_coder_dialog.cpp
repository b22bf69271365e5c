// The Control Coder dialog and its options dialog over the store.
#include "GeneratorsFixture.h"
#include "generators/ControlCoderStore.h"
#include "generators/frmControlCoder.h"
#include "generators/frmControlCoderOptions.h"
#include "platform/registry/Settings.h"
#include "platform/vbide/designer/Designer.h"

namespace generatorstest {
namespace {

namespace store = controlcoder::store;

// Drives the Control Coder form and its options form by setting controls and calling click
// handlers, then reads back both the form and the settings store. A test that needs stored records
// saves them before Open, because the form is filled from the store while it opens. Answers to
// message boxes are queued on user before the click that asks, and Prompts() returns the questions
// in the order they were shown. The project is "Gen" and the control type is the command button,
// so records under other names are there to show that they are left alone or listed elsewhere.
constexpr std::string_view kButton = "VB.CommandButton";

class ControlCoderDialog : public GeneratorsTest {
protected:
    void SetUp() override {
        GeneratorsTest::SetUp();
        vbe->SetSelectedVBComponent(project->VBComponents()->Item("frmCoder"));
    }
    // The form holds the fixture's vbe, so it is destroyed before the base class takes the fixture
    // down.
    void TearDown() override {
        dialog.reset();
        GeneratorsTest::TearDown();
    }
    // vbInstance is set before Load and LoadForm, so both run with it. The form is shown modeless
    // because a modal Show would not return until the form closed, and the test has to go on
    // driving it.
    frmControlCoder& Open(std::string_view progId = kButton) {
        dialog = std::make_unique<frmControlCoder>();
        dialog->vbInstance = vbe;
        dialog->Load();
        dialog->LoadForm("Gen", progId);
        dialog->Show(forms::vbModeless);
        return *dialog;
    }
    static void Option(std::string_view name, std::string_view value) {
        vb::SaveSetting(globals::AppName, "Options", name, value);
    }
    // Picks an entry by its full text, so an event with something stored must be given with its "*
    // ". ASSERT_GE leaves only this function when the entry is missing: the calling test then goes
    // on with the old selection.
    static void Choose(forms::ComboBox& list, std::string_view text) {
        const long index = list.FindItem(text);
        ASSERT_GE(index, 0) << text;
        list.SetListIndex(index);
    }
    static std::vector<std::string> Entries(const forms::ComboBox& list) {
        std::vector<std::string> out;
        for (long i = 0; i < list.ListCount(); ++i) out.push_back(list.List(i));
        return out;
    }

    // Held by the fixture, so the reference that Open returns stays valid until the next Open or
    // TearDown.
    std::unique_ptr<frmControlCoder> dialog;
};

TEST_F(ControlCoderDialog, OpensOnTheStoredEventOfTheProjectAndControlType) {
    store::Save("Gen", kButton, "GotFocus()", {"    Beep", true, "Raise", true});
    // Belongs to another project: its code "x" must not reach the form, while the name "Other"
    // must turn up as a source for the project setup.
    store::Save("Other", kButton, "Click()", {"x", false, "", false});
    // Saved after GotFocus(), yet this is the event the form opens on, so the first one saved does
    // not decide.
    store::Save("Gen", kButton, "Click()", {"    MsgBox \"<Control Name>\"", false, "Next", false});
    frmControlCoder& d = Open();
    ExpectGeneratorsGolden(d.Render(), "frmControlCoder.txt");
    EXPECT_EQ(d.Caption(), "Control Coder - VB.CommandButton");
    EXPECT_EQ(Entries(d.cboProject), (std::vector<std::string>{"Any Project", "Gen"}));
    EXPECT_EQ(d.cboProject.Text(), "Gen");
    // Nothing is stored under "Any Project" here and it is not offered. The setup test further
    // down stores an event there and can then choose it from this list.
    EXPECT_EQ(Entries(d.cboOtherProjects), (std::vector<std::string>{"Other"}));
    EXPECT_TRUE(d.cmdProjectSetup.Enabled());
    EXPECT_EQ(Entries(d.cboControls), (std::vector<std::string>{"VB.CommandButton", "VB.TextBox"}));
    // The "* " in front marks an event that has a record for the chosen project and control type.
    EXPECT_EQ(d.cboEvents.Text(), "* Click()");
    EXPECT_EQ(d.txtCode.Text(), "    MsgBox \"<Control Name>\"");
    EXPECT_EQ(d.cboErrorHandler.Text(), "Next");
    // Filling the controls from the store does not count as an edit, so there is nothing to save
    // yet.
    EXPECT_FALSE(d.cmdSave.Enabled());

    // another event: its own values
    Choose(d.cboEvents, "* GotFocus()");
    EXPECT_EQ(d.cboErrorHandler.Text(), "Raise");
    EXPECT_EQ(d.chkCreateHeader.Value(), forms::vbChecked);
    EXPECT_EQ(d.chkConfirm.Value(), forms::vbChecked);

    // "Any Project" has nothing: no marks, and an unstored event leaves the options as they were
    Choose(d.cboProject, "Any Project");
    // The selection has moved from GotFocus() back to the first event of the list.
    EXPECT_EQ(d.cboEvents.Text(), "Click()");
    EXPECT_EQ(d.txtCode.Text(), "");
    // Gen is no longer the chosen project, so it now joins Other as a possible source.
    EXPECT_EQ(Entries(d.cboOtherProjects), (std::vector<std::string>{"Gen", "Other"}));
}

TEST_F(ControlCoderDialog, SaveStoresTheEventOnceMarkedAndAsksAboutBlankCode) {
    frmControlCoder& d = Open();
    d.txtCode.SetText("    Unload Me");
    Choose(d.cboErrorHandler, "Show");
    d.chkCreateHeader.SetValue(forms::vbUnchecked);
    d.chkConfirm.SetValue(forms::vbChecked);
    EXPECT_TRUE(d.cmdSave.Enabled());
    d.cmdSave_Click();
    // Saving the same event again must not mark it again, which would leave "* * Click()" in the
    // list.
    d.cmdSave_Click();
    EXPECT_EQ(d.cboEvents.List(0), "* Click()");
    EXPECT_FALSE(d.cmdSave.Enabled());
    const auto stored = store::Read("Gen", kButton, "Click()");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->code, "    Unload Me");
    EXPECT_EQ(stored->errorHandler, "Show");
    EXPECT_FALSE(stored->createHeader);
    EXPECT_TRUE(stored->confirmCode);

    // blanks, tabs and line breaks only: asked; No stores nothing, Yes stores the text unchanged
    Choose(d.cboEvents, "LostFocus()");
    d.txtCode.SetText(" \t\r\n ");
    user.AnswerMsgBox(forms::vbNo).AnswerMsgBox(forms::vbYes);
    d.cmdSave_Click();
    EXPECT_FALSE(store::IsStored("Gen", kButton, "LostFocus()"));
    d.cmdSave_Click();
    ASSERT_TRUE(store::IsStored("Gen", kButton, "LostFocus()"));
    EXPECT_EQ(store::Read("Gen", kButton, "LostFocus()")->code, " \t\r\n ");
    EXPECT_EQ(Prompts(), (std::vector<std::string>{"There is no code, are you sure?", "There is no code, are you sure?"}));
}

TEST_F(ControlCoderDialog, ControlTypeWithoutEventsFileCannotBeEdited) {
    const fs::path empty = folder / "addin";
    fs::create_directories(empty);
    const std::string saved = globals::AddInFolder();
    // Events files are looked up below the add-in folder, so an empty folder means that no control
    // type has one.
    globals::SetAddInFolder(empty.string());
    frmControlCoder& d = Open();
    // The folder is global, so it is put back as soon as the form has tried to read its list and
    // before anything is checked.
    globals::SetAddInFolder(saved);
    EXPECT_EQ(Entries(d.cboEvents), (std::vector<std::string>{"No events found for control type."}));
    // The controls are of different classes, so the list spells out the base pointer type; a bare
    // brace list would have no single type to deduce.
    for (forms::Control* c : std::initializer_list<forms::Control*>{&d.cmdSave, &d.cmdAdd, &d.cmdClear, &d.cboErrorHandler,
                                                                    &d.cboEvents, &d.cmdClearEvent, &d.chkConfirm,
                                                                    &d.chkCreateHeader, &d.cmdClearControls})
        EXPECT_FALSE(c->Enabled()) << c->Name();
    EXPECT_TRUE(d.txtCode.Locked());
    // The button is disabled, but its handler is called directly to show that the handler itself
    // stores nothing in this state.
    d.cmdSave_Click();
    EXPECT_EQ(Prompts(), (std::vector<std::string>{"No events file was found!\r\n\r\nYou can create an events file for "
                                                   "the control type using the procedure described in the help file."}));
    EXPECT_TRUE(store::ControlTypes("Gen").empty());
}

TEST_F(ControlCoderDialog, ClearsAndSetupAskFirstAndChangeOnlyTheirPart) {
    // Four records in different places, so that each step can be seen to spare its neighbours:
    // clearing the event must leave Click(), and clearing the control type must leave VB.TextBox.
    store::Save("Gen", kButton, "Click()", {"a", false, "", false});
    store::Save("Gen", kButton, "GotFocus()", {"b", false, "", false});
    store::Save("Gen", "VB.TextBox", "Change()", {"c", false, "", false});
    store::Save(settings::kAnyProject, kButton, "LostFocus()", {"d", false, "", false});
    frmControlCoder& d = Open();
    Choose(d.cboEvents, "* GotFocus()");
    // The first click gets No and must keep the event, the second gets Yes and removes it.
    user.AnswerMsgBox(forms::vbNo).AnswerMsgBox(forms::vbYes);
    d.cmdClearEvent_Click();
    EXPECT_TRUE(store::IsStored("Gen", kButton, "GotFocus()"));
    d.cmdClearEvent_Click();
    EXPECT_FALSE(store::IsStored("Gen", kButton, "GotFocus()"));
    EXPECT_TRUE(store::IsStored("Gen", kButton, "Click()"));
    EXPECT_EQ(d.cboEvents.ListIndex(), 0);

    user.AnswerMsgBox(forms::vbYes);
    d.cmdClearControls_Click();
    EXPECT_EQ(store::ControlTypes("Gen"), (std::vector<std::string>{"VB.TextBox"}));
    // The mark is gone because Gen has no record left for the button.
    EXPECT_EQ(d.cboEvents.List(0), "Click()");

    // Set up from "Any Project": an exact copy, marks refreshed
    Choose(d.cboOtherProjects, "Any Project");
    user.AnswerMsgBox(forms::vbYes);
    d.cmdProjectSetup_Click();
    // Setup replaces rather than merges: the VB.TextBox record of Gen disappears because "Any
    // Project" has only the button.
    EXPECT_EQ(store::ControlTypes("Gen"), (std::vector<std::string>{"VB.CommandButton"}));
    EXPECT_EQ(d.cboEvents.List(7), "* LostFocus()");

    user.AnswerMsgBox(forms::vbYes);
    d.cmdClearProject_Click();
    EXPECT_TRUE(store::ControlTypes("Gen").empty());
    EXPECT_EQ(Prompts(), (std::vector<std::string>{
                             "This will clear the code for the controls selected event, are you sure?",
                             "This will clear the code for the controls selected event, are you sure?",
                             "This will clear all default code for the selected control, are you sure?",
                             "Are you sure you want to setup Gen to match Any Project?",
                             "This will clear all default code for the selected project, are you sure?"}));
}

TEST_F(ControlCoderDialog, AddPutsThePlaceholderAtTheCaretAndTabTypesBlanks) {
    frmControlCoder& d = Open();
    d.txtCode.SetText("Debug.Print ");
    // "Debug.Print " is 12 characters long, so the caret stands at its end and the placeholder is
    // appended.
    d.txtCode.SetSelStart(12);
    d.imgcboStandardElements.SetSelectedItem(&d.imgcboStandardElements.Items().Item(forms::ItemRef{"Control Name"}));
    d.cmdAdd_Click();
    // Key code 9 is Tab. The code box turns it into four blanks behind the placeholder.
    int tab = 9;
    d.txtCode.KeyDown(tab, 0);
    EXPECT_EQ(d.txtCode.Text(), "Debug.Print <Control Name>    ");
}

// A stored default handler that is no longer in the list chooses the empty entry, not the list's last one.
TEST_F(ControlCoderDialog, OptionsCarryDefaultsIntoAnEmptyCodeBoxAndDropDeletedHandlers) {
    StoreTemplate("Log It", "LogError");
    // No template of this name is stored, so the default cannot be found in the handler list.
    Option("CoCoErH130", "Deleted Handler");
    frmControlCoder& d = Open();
    EXPECT_EQ(d.cboErrorHandler.ListIndex(), 0);
    {
        frmControlCoderOptions options;
        options.Load();
        ExpectGeneratorsGolden(options.Render(), "frmControlCoderOptions.txt");
        EXPECT_EQ(options.cboErrorHandler.ListIndex(), 0);
        EXPECT_EQ(options.chkCreateHeader.Value(), forms::vbChecked);  // first-run default
        // OK hands the chosen defaults to this form as well as to the settings. Its code box is
        // still empty, which is the condition for taking them over.
        options.Owner = &d;
        Choose(options.cboErrorHandler, "Log It");
        options.chkConfirmCode.SetValue(forms::vbChecked);
        options.chkCreateHeader.SetValue(forms::vbUnchecked);
        options.cmdOK_Click();
        options.Release();
    }
    EXPECT_EQ(d.cboErrorHandler.Text(), "Log It");
    EXPECT_EQ(d.chkConfirm.Value(), forms::vbChecked);
    EXPECT_EQ(d.chkCreateHeader.Value(), forms::vbUnchecked);
    EXPECT_EQ(vb::GetSetting(globals::AppName, "Options", "CoCoErH130"), "Log It");
    EXPECT_EQ(vb::GetSetting(globals::AppName, "Options", "265erdeer"), "1");

    // with code in the box only the settings change
    d.txtCode.SetText("x");
    frmControlCoderOptions options;
    options.Load();
    options.Owner = &d;
    Choose(options.cboErrorHandler, "Blank");
    options.cmdOK_Click();
    options.Release();
    // The open form keeps what the first OK gave it, although the stored default is now "Blank".
    EXPECT_EQ(d.cboErrorHandler.Text(), "Log It");
    EXPECT_EQ(vb::GetSetting(globals::AppName, "Options", "CoCoErH130"), "Blank");
}

}  // namespace
}  // namespace generatorstest
