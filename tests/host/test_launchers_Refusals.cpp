// The launchers' preconditions: the refusals for the selections that cause them, and the hand-over to
// the tool when they pass.
#include "host/modConnectNames.h"
#include "settings/frmGeneralOptions.h"
#include "test_launchers_Fixture.h"

namespace hosttest {
namespace {

using Launcher = void (*)();

// Runs the add-in's launchers against different selections in a model IDE and checks which message
// each one shows and whether it hands over to its tool. The set-up puts recorders in place of the
// tools, so a hand-over appears as an entry in the shared list reached, while a refusal appears as
// a message box. Most tests select a component first and then go through Refusal, which empties
// both records, runs one launcher and answers the first message. The later tests cover the window
// commands, the built-in options dialog and the numbering of component names.
class LaunchersTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        BareAddIn();
        for (auto name : {modConnect::tool::MassPropertyUpdater, modConnect::tool::StandardsMonitor,
                          modConnect::tool::TemplateCoder, modConnect::tool::ControlCoder,
                          modConnect::tool::TabController, modConnect::tool::ControlDefaulter,
                          modConnect::tool::MenuCopier, modConnect::tool::Search, modConnect::tool::GetLatestVersions,
                          modConnect::tool::MultiCheckIn})
            Record(name);
    }

    // Runs the launcher and answers the one message it showed ("" when none).
    std::string Refusal(Launcher launcher) {
        // Both records are emptied before the run, so a message or hand-over left by the previous
        // launcher in a loop can't be taken for this one's.
        forms::ClearShownBoxes();
        reached.clear();
        launcher();
        return Prompts().empty() ? std::string() : Prompts().front();
    }

    void Select(const std::shared_ptr<vbide::VBComponent>& component) { vbe->SetSelectedVBComponent(component); }
    std::shared_ptr<vbide::VBComponent> Add(vbide::vbext_ComponentType type) {
        return project->VBComponents()->Add(type);
    }
};

struct Case {
    const char* launcher;
    Launcher run;
};
// The order is part of the tests: they compare row i with expected[i]. A row added here needs an
// entry at the same place in each expected list, or the loops read past the end of the vector.
const Case kLaunchers[] = {
    {"Mass Property Updater", modConnect::Show_MassPropertyUpdater},
    {"Standards Monitor", modConnect::Show_StandardsMonitor},
    {"Template Coder", modConnect::Show_TemplateCoder},
    {"Control Coder", modConnect::Show_ControlCoder},
    {"Tab Controller", modConnect::Show_TabController},
    {"Control Defaulter", modConnect::Show_ControlDefaulter},
};

TEST_F(LaunchersTest, NoComponentSelected) {
    const std::vector<std::string> expected = {"Select a valid component type!", "Select a component!",
                                               "Select a component!",            "Select a component!",
                                               "Select a component!",            "Select a component!"};
    for (std::size_t i = 0; i < std::size(kLaunchers); ++i) {
        EXPECT_EQ(Refusal(kLaunchers[i].run), expected[i]) << kLaunchers[i].launcher;
        // A refusal must also stop the launcher; a message followed by the tool opening anyway
        // would fail here.
        EXPECT_TRUE(reached.empty()) << kLaunchers[i].launcher;
    }
    EXPECT_EQ(Refusal(modConnect::Show_MenuCopier), "Select a component!");
    // Refusal cleared the boxes before it ran, so the front box belongs to the menu copier. The
    // reference is used before another launcher can clear the list again.
    const auto& box = forms::ShownMessageBoxes().front();
    EXPECT_EQ(box.Buttons, forms::vbOKOnly + forms::vbExclamation);
}

TEST_F(LaunchersTest, StandardModuleOrClassSelected) {
    for (auto [type, name] : {std::pair{vbide::vbext_ct_StdModule, "Standard Module"},
                              std::pair{vbide::vbext_ct_ClassModule, "Class"}}) {
        // Each pass adds a component of its own and selects it, so the second pass runs on the
        // class and no longer on the standard module.
        Select(Add(type));
        // Two of the launchers put the component's type into their message, giving "No controls on
        // Class!" for the second pair; the others refuse these types with a fixed text.
        const std::string noControls = std::string("No controls on ") + name + "!";
        const std::vector<std::string> expected = {"Select a valid component type!", noControls, noControls,
                                                   "Select a valid component type!", "Select a valid module type!",
                                                   "Select a valid component type!"};
        for (std::size_t i = 0; i < std::size(kLaunchers); ++i)
            EXPECT_EQ(Refusal(kLaunchers[i].run), expected[i]) << kLaunchers[i].launcher << " on " << name;
    }
}

TEST_F(LaunchersTest, FormWithOnlyMenus) {
    // A menu does not count as a control for five of the launchers. The Standards Monitor, at
    // index 1, shows no message for the same form.
    First().Designer()->VBControls().Add("VB.Menu");
    Select(project->VBComponents()->Item(1));
    const std::vector<std::string> expected = {"No controls on Form!", "", "No controls on Form!",
                                               "No controls on Form!", "No controls on Form!",
                                               "No controls on Form!"};
    for (std::size_t i = 0; i < std::size(kLaunchers); ++i)
        EXPECT_EQ(Refusal(kLaunchers[i].run), expected[i]) << kLaunchers[i].launcher;
}

TEST_F(LaunchersTest, UserControlWithControlsIsAccepted) {
    auto control = Add(vbide::vbext_ct_UserControl);
    control->Designer()->VBControls().Add("VB.TextBox");
    Select(control);
    for (const auto& c : kLaunchers) {
        EXPECT_EQ(Refusal(c.run), "") << c.launcher;
        // Refusal empties reached each time, so the count is one for each launcher and does not
        // grow over the loop.
        EXPECT_EQ(reached.size(), 1u) << c.launcher;
    }
}

TEST_F(LaunchersTest, ControlCoderOpensOnTheSelectedControlsTypeOrTheFirstControls) {
    auto& designer = *First().Designer();
    auto text = designer.VBControls().Add("VB.TextBox");
    auto button = designer.VBControls().Add("VB.CommandButton");
    Select(project->VBComponents()->Item(1));
    // The button was added second, so getting its type shows that the selection decides and not
    // the order of the controls.
    designer.Select(button);
    modConnect::Show_ControlCoder();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "VB.CommandButton");
    // The text box is marked as selected without the button being deselected. The launcher now
    // passes on the type of the text box, the control that was added first.
    text->SetInSelection(true);
    modConnect::Show_ControlCoder();
    // This test calls the launcher directly and not through Refusal; the texts add up, and the
    // second run is found at index 1.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1], "VB.TextBox");
}

TEST_F(LaunchersTest, SearchNeedsACodeWindow) {
    EXPECT_EQ(Refusal(modConnect::Show_SearchAddin), "You need to open a code window.");
    EXPECT_TRUE(reached.empty());
}

TEST_F(LaunchersTest, MenuCopierWithoutMenusSaysSoAndClosesItsDialog) {
    Select(project->VBComponents()->Item(1));
    // Takes the place of the recorder from the set-up. The opener answers "False", which the
    // launcher turns into its message about menus, and the closer notes its call so that the test
    // can see the dialog being closed exactly once.
    host::tools::Register(
        std::string(modConnect::tool::MenuCopier), [](host::tools::Launch& launch) { launch.result = "False"; },
        [this] { closed.push_back("menu copier"); });
    EXPECT_EQ(Refusal(modConnect::Show_MenuCopier), "No Menus available!");
    EXPECT_EQ(closed, std::vector<std::string>{"menu copier"});
}

TEST_F(LaunchersTest, SourceControlCommandsAskWhenTheOptionIsOneOrMissing) {
    struct Confirmation {
        Launcher run;
        const char* option;
        const char* question;
    };
    for (const auto& c : {Confirmation{modConnect::Show_GetLatestVersions, "So303Vdfsdrm",
                                       "Are you sure you want the latest versions?"},
                          Confirmation{modConnect::Show_MultiCheckIn, "td305fhrwm",
                                       "Are you sure you want to do a multi check in?"}}) {
        // With "0" the command goes straight to its tool without a question.
        SetOption(c.option, "0");
        EXPECT_EQ(Refusal(c.run), "");
        EXPECT_EQ(reached.size(), 1u);
        for (const char* value : {"1", ""}) {
            SetOption(c.option, value);
            // The answer has to be scripted before the launcher runs, because the question is
            // asked inside Refusal. A new user for each value gives each run its own answer.
            forms::ScriptedUser user;
            user.AnswerMsgBox(forms::vbNo);
            // Declared after user, so the scope ends before the user it refers to is destroyed.
            forms::UserScope scope(user);
            EXPECT_EQ(Refusal(c.run), c.question) << c.option << "=" << value;
            // Answering No must keep the tool from being reached.
            EXPECT_TRUE(reached.empty());
        }
    }
}

TEST_F(LaunchersTest, WindowCommandsWorkOnTheIdeModel) {
    auto module = Add(vbide::vbext_ct_StdModule);
    module->CodeModule()->CodePane()->Show();
    auto formCode = First().CodeModule()->CodePane();
    formCode->Show();
    auto designerWindow = First().DesignerWindow();
    designerWindow->SetVisible(true);
    // Three windows are open by now: the module's code, the form's code and the form's designer.
    // The focus decides which one survives the next call.
    formCode->Window()->SetFocus();
    modConnect::CloseInactiveWindows();
    long open = 0;
    // Only code and designer windows are counted, so other windows of the IDE, such as the
    // Immediate window, don't disturb the result.
    for (const auto& w : *vbe->Windows())
        if (w->Type() == vbide::vbext_wt_CodeWindow || w->Type() == vbide::vbext_wt_Designer) ++open;
    EXPECT_EQ(open, 1);
    EXPECT_EQ(vbe->ActiveWindow(), formCode->Window());

    vbe->ImmediateWindow()->Print("? 1");
    vbe->ImmediateWindow()->Print("1");
    // Keeps the form's first code line, to show later that clearing the Immediate window did not
    // clear code instead. The line is read only when the module has one.
    const std::string code = First().CodeModule()->CountOfLines() ? First().CodeModule()->Lines(1, 1) : "";
    modConnect::ClearImmediateWindow();
    EXPECT_EQ(vbe->ImmediateWindow()->Text(), "");
    EXPECT_EQ(vbe->ActiveWindow(), vbe->ImmediateWindow());
    EXPECT_EQ(First().CodeModule()->CountOfLines() ? First().CodeModule()->Lines(1, 1) : "", code);
}

TEST_F(LaunchersTest, GeneralOptionsIsBuiltInAndClosedWithTheTools) {
    EXPECT_TRUE(host::tools::Exists(modConnect::tool::GeneralOptions));
    modConnect::Show_GeneralOptions();
    ASSERT_NE(modGeneral::GeneralOptionsDialog(), nullptr);
    EXPECT_TRUE(modGeneral::GeneralOptionsDialog()->Visible());
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(host::tools::Close(modConnect::tool::GeneralOptions));
    // Closing through the tool registry must also drop the dialog's pointer, not just hide the
    // window.
    EXPECT_EQ(modGeneral::GeneralOptionsDialog(), nullptr);
}

TEST_F(LaunchersTest, ComponentNumbering) {
    EXPECT_EQ(modConnect::StripNumericsAtEndOfString("Form12"), "Form");
    // Only the digits at the end go: the 1 inside "a1b2" stays, and a name made of digits alone
    // leaves nothing.
    EXPECT_EQ(modConnect::StripNumericsAtEndOfString("a1b2"), "a1b");
    EXPECT_EQ(modConnect::StripNumericsAtEndOfString("frm"), "frm");
    EXPECT_EQ(modConnect::StripNumericsAtEndOfString("123"), "");
    EXPECT_EQ(modConnect::StripNumericsAtEndOfString(""), "");
    EXPECT_EQ(modConnect::GetComponentCount("frm"), 0);
    First().SetName("frm9");
    Add(vbide::vbext_ct_VBForm)->SetName("frm10");
    Add(vbide::vbext_ct_VBForm)->SetName("frmMain");
    // The answer is the highest number in use, not the number of components, which would be 3
    // here. The numbers are compared as numbers, since as text "9" would come after "10"; frmMain
    // has no number and adds nothing.
    EXPECT_EQ(modConnect::GetComponentCount("frm"), 10);
    // "frm1" gives the same answer as its stem "frm". Taken as a plain prefix it would leave just
    // the 0 of frm10.
    EXPECT_EQ(modConnect::GetComponentCount("frm1"), 10);
}

}  // namespace
}  // namespace hosttest
