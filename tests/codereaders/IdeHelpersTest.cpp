// The IDE object-model helpers: component kinds, the untouched new project, the selection, event
// procedures of a control, appending event procedures, IDE windows by caption, and the open projects'
// names each IDE keeps.
#include "IdeFixture.h"
#include "codereaders/ProjectNames.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/forms/User.h"
#include "platform/vbide/code/CodePane.h"
#include "platform/vbide/designer/Designer.h"
#include "platform/vbide/Window.h"
#include "support/Connected.h"

using namespace modVBIDEFunctions;
using idetest::FixtureProject;

namespace {

// Exercises the helpers that query and change an open Visual Basic IDE: component kinds, the test
// for an untouched project, the selected text, event procedures, windows, designer controls and
// the kept project names. Many helpers take just the IDE and work on its active project, active
// pane or selected component, so the tests set that state before the call. Where names are listed,
// "nothing found" is a list with one empty string, while a failure gives an empty list and a
// reported error. Tests that provoke a failure therefore check first that nothing was reported
// before it.
TEST(ComponentKinds, DisplayNamesAndObjectModules) {
    // Two numbers share the name "Form". A number without a display name, 0 and 100 included,
    // gives an empty string and no error.
    const std::pair<long, const char*> names[] = {
        {1, "Standard Module"}, {2, "Class"}, {3, ""}, {4, ""}, {5, "Form"}, {6, "Form"}, {7, "Property Page"},
        {8, "User Control"}, {9, ""}, {10, ""}, {11, "ActiveX Designer"}, {0, ""}, {100, ""},
    };
    for (const auto& [type, name] : names) EXPECT_EQ(GetComponentTypeName(type), name) << type;

    FixtureProject fixture;
    auto components = fixture.project->VBComponents();
    EXPECT_FALSE(IsComponentObjectType(components->Item("modRecognise")));
    EXPECT_TRUE(IsComponentObjectType(components->Item("clsOrder")));
    EXPECT_TRUE(IsComponentObjectType(components->Item("frmOrder")));
    // A property page has a display name but does not count as an object module, whereas a user
    // control does.
    EXPECT_FALSE(IsComponentObjectType(components->Add(vbide::vbext_ct_PropPage)));
    EXPECT_TRUE(IsComponentObjectType(components->Add(vbide::vbext_ct_UserControl)));
    // Null is answered with false and, as the next line checks, without a reported error.
    EXPECT_FALSE(IsComponentObjectType(nullptr));
    EXPECT_TRUE(fixture.reported.errors.empty());
}

// Builds the state that IsProjectNew accepts: an active standard project with one form and four
// references. The tests then change one thing at a time.
class NewProject : public ::testing::Test {
protected:
    void SetUp() override {
        project = vbe->VBProjects()->Add(vbide::vbext_pt_StandardExe);
        vbe->SetActiveVBProject(project);
        // Whatever the new project starts with is removed, so the form added below is its only
        // component.
        auto components = project->VBComponents();
        while (components->Count() > 0) components->Remove(components->Item(1));
        components->Add(vbide::vbext_ct_VBForm);
        auto references = project->References();
        // Fills the references up to four. Starting from two, for example, the loop adds those
        // ending in 2 and 3; the changing digit keeps the identifiers distinct.
        for (int i = references->Count(); i < 4; ++i)
            references->AddFromGuid("{00000000-0000-0000-0000-00000000000" + std::to_string(i) + "}", 1, 0);
    }
    std::shared_ptr<vbide::VBE> vbe = vbide::VBE::Create();
    std::shared_ptr<vbide::VBProject> project;
};

TEST_F(NewProject, TheUntouchedProjectIsNew) {
    // These two asserts check the set-up, so that a failure there is not mistaken for one of
    // IsProjectNew.
    ASSERT_EQ(project->Name(), "Project1");
    ASSERT_EQ(project->References()->Count(), 4);
    EXPECT_TRUE(IsProjectNew(*vbe));
}

TEST_F(NewProject, AFifthReferenceASecondComponentOrARenamedFormMakeItOld) {
    project->References()->AddFromGuid("{00000000-0000-0000-0000-000000000009}", 1, 0);
    EXPECT_FALSE(IsProjectNew(*vbe));
    // Running SetUp() again adds another project and makes it the active one, so the next change
    // is judged without the previous one.
    SetUp();
    project->VBComponents()->Add(vbide::vbext_ct_StdModule);
    EXPECT_FALSE(IsProjectNew(*vbe));
    SetUp();
    // This differs from the default name Form1 in letter case alone, so the name is compared
    // exactly.
    project->VBComponents()->Item(1)->SetName("form1");
    EXPECT_FALSE(IsProjectNew(*vbe));
}

TEST_F(NewProject, AProjectWithoutComponentsIsNotNew) {
    // With the only form gone there is no first component to look at, and the answer has to be
    // false.
    project->VBComponents()->Remove(project->VBComponents()->Item(1));
    EXPECT_FALSE(IsProjectNew(*vbe));
}

TEST(NewProjectOfFixture, ASavedProjectIsNotNew) {
    FixtureProject fixture;
    fixture.vbe->SetActiveVBProject(fixture.project);
    EXPECT_FALSE(IsProjectNew(*fixture.vbe));
}

TEST(Selection, TheSelectedPartOfTheFirstLine) {
    FixtureProject fixture;
    EXPECT_EQ(GetSelectedText(*fixture.vbe), "");  // no code window
    auto& module = fixture.Module("frmOrder");
    auto pane = module.CodePane();
    fixture.vbe->SetActiveCodePane(pane);
    long line = fixture.LineOf(module, "Unload Me");
    // The line is indented by four blanks, so column 5 is the "U". The end column is not included:
    // 5 to 8 covers columns 5, 6 and 7, "Unl". Equal columns therefore select nothing.
    pane->SetSelection(line, 5, line, 8);
    EXPECT_EQ(GetSelectedText(*fixture.vbe), "Unl");
    pane->SetSelection(line, 5, line, 5);
    EXPECT_EQ(GetSelectedText(*fixture.vbe), "");
    pane->SetSelection(line, 9, line + 1, 2);  // ends further down at a smaller column: the whole line
    EXPECT_EQ(GetSelectedText(*fixture.vbe), "    Unload Me");
}

TEST(EventProcedures, MembersThatStartWithTheControlsNameAndAnUnderscore) {
    FixtureProject fixture;
    auto& module = fixture.Module("frmOrder");
    EXPECT_EQ(GetEventProcedureNamesForControl(module, "cmdOK"), (std::vector<std::string>{"cmdOK_Click", "cmdOK_GotFocus"}));
    // names as the language takes them: in any letter case
    EXPECT_EQ(GetEventProcedureNamesForControl(module, "CMDOK"), (std::vector<std::string>{"cmdOK_Click", "cmdOK_GotFocus"}));
    // No match gives one empty string, not an empty list, so callers cannot use empty() to test
    // for it. ControlHasEventProcedures gives a plain yes or no.
    EXPECT_EQ(GetEventProcedureNamesForControl(module, "lblNone"), std::vector<std::string>(1));
    EXPECT_TRUE(ControlHasEventProcedures(module, "cmdOK"));
    EXPECT_TRUE(ControlHasEventProcedures(module, "txtName"));
    EXPECT_FALSE(ControlHasEventProcedures(module, "cmdCancel"));
}

TEST(EventProcedures, TheCodeOfAProcedureOfTheSelectedComponent) {
    FixtureProject fixture;
    // GetProcedureCode is given no module; it searches the selected component.
    fixture.vbe->SetSelectedVBComponent(fixture.project->VBComponents()->Item("frmOrder"));
    EXPECT_EQ(GetProcedureCode(*fixture.vbe, "cmdOK_Click"), "Private Sub cmdOK_Click()\r\n    Unload Me\r\nEnd Sub");
    EXPECT_EQ(GetProcedureCode(*fixture.vbe, "txtName_Change"), "Private Sub txtName_Change()\r\nEnd Sub");
    EXPECT_TRUE(fixture.reported.errors.empty());
    // A missing procedure gives an empty string and one reported error, which is why the check for
    // no errors stands before this call.
    EXPECT_EQ(GetProcedureCode(*fixture.vbe, "Missing_Click"), "");
    ASSERT_EQ(fixture.reported.errors.size(), 1u);
    EXPECT_TRUE(fixture.reported.errors[0].Source.ends_with(".modVBIDEFunctions.GetProcedureCode"));
}

// CreateEventProcedure writes to the selected component, so SetUp() selects frmMenus, the module
// the tests then inspect.
class CreateEvent : public ::testing::Test {
protected:
    void SetUp() override { fixture.vbe->SetSelectedVBComponent(fixture.project->VBComponents()->Item("frmMenus")); }
    FixtureProject fixture;
    // Members are built in the order they are declared, so fixture has to stay above this
    // reference, which is taken from it.
    vbide::CodeModule& module = fixture.Module("frmMenus");
    // Starts with an entry already in it, so the tests can tell appending from overwriting.
    std::string skipped = "Earlier\r\n\r\n";
    static constexpr const char* kText = "Private Sub Text1_Change()\r\n    Caption = Text1.Text\r\nEnd Sub";
};

TEST_F(CreateEvent, AProcedureWhoseNameOnlyStartsTheSameIsNoReasonToSkip) {
    long before = module.CountOfLines();
    ASSERT_EQ(module.Lines(before, 1), "End Sub");
    CreateEventProcedure(*fixture.vbe, "Text1_Change", kText, skipped);
    EXPECT_EQ(skipped, "Earlier\r\n\r\n");
    // The last line was not blank, so a separating blank line comes first: 1 + 3 lines of kText =
    // 4.
    ASSERT_EQ(module.CountOfLines(), before + 4);
    EXPECT_EQ(module.Lines(before + 1, 4), std::string("\r\n") + kText);

    // Now it exists: a second call skips it, whatever the letter case of the name.
    CreateEventProcedure(*fixture.vbe, "TEXT1_CHANGE", kText, skipped);
    // The name is appended as the caller spelled it, followed by two line breaks.
    EXPECT_EQ(skipped, "Earlier\r\n\r\nTEXT1_CHANGE\r\n\r\n");
    EXPECT_EQ(module.CountOfLines(), before + 4);
    EXPECT_TRUE(fixture.reported.errors.empty());
}

TEST_F(CreateEvent, AfterABlankLastLineTheProcedureFollowsDirectly) {
    module.InsertLines(module.CountOfLines() + 1, "");
    long before = module.CountOfLines();
    CreateEventProcedure(*fixture.vbe, "Text1_Change", kText, skipped);
    // The blank line already there serves as the separator, so only the three lines of kText are
    // added.
    EXPECT_EQ(module.CountOfLines(), before + 3);
    EXPECT_EQ(module.Lines(before + 1, 1), "Private Sub Text1_Change()");
}

TEST_F(CreateEvent, AReadOnlyModuleIsLeftAloneWithAMessage) {
    fixture.project->VBComponents()->Item("frmMenus")->SetReadOnlyMark(true);
    std::string text = module.Lines(1, module.CountOfLines());
    // The list of shown boxes is not part of the fixture, so boxes from earlier tests would spoil
    // the count of one below.
    forms::ClearShownBoxes();
    CreateEventProcedure(*fixture.vbe, "Text1_Change", kText, skipped);
    EXPECT_EQ(module.Lines(1, module.CountOfLines()), text);
    ASSERT_EQ(forms::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(forms::ShownMessageBoxes()[0].Prompt,
              "Either the file frmMenus is readonly or it's checked in within Source Code control.");
    EXPECT_EQ(forms::ShownMessageBoxes()[0].Icon(), forms::vbExclamation);
    // The refusal is told to the user in a message box and is not reported as an error.
    EXPECT_TRUE(fixture.reported.errors.empty());
}

TEST(IdeWindows, WindowsAreFoundAndClosedByTheirExactCaption) {
    FixtureProject fixture;
    // The window helpers take only a caption, so the IDE they search is the one connected while
    // this object lives.
    const testsupport::Connected connected(fixture.vbe);
    // Called for its effect: it opens the code window that is looked up next.
    fixture.project->VBComponents()->Item("frmOrder")->CodeWindow();
    EXPECT_TRUE(IsCodePaneOpen("frmOrder (Code)"));
    // Captions are compared with their letter case, unlike the procedure names above.
    EXPECT_FALSE(IsCodePaneOpen("FRMORDER (Code)"));
    EXPECT_FALSE(CloseIDEWindow("FRMORDER (Code)"));
    EXPECT_TRUE(CloseIDEWindow("frmOrder (Code)"));
    EXPECT_FALSE(IsCodePaneOpen("frmOrder (Code)"));
    EXPECT_TRUE(fixture.reported.errors.empty());
}

TEST(IdeWindows, ObjectReferences) {
    EXPECT_FALSE(IsObjectSet(std::shared_ptr<vbide::VBE>()));
    EXPECT_TRUE(IsObjectSet(vbide::VBE::Create()));
}

}  // namespace

namespace {

TEST(DesignerControls, TheControlClassesOfTheSelectedFormWithoutMenusEachOnce) {
    FixtureProject fixture;
    auto components = fixture.project->VBComponents();
    fixture.vbe->SetSelectedVBComponent(components->Item("frmOrder"));
    // The form has three controls that are not menus but only two classes, so the class that
    // occurs twice is listed once.
    EXPECT_EQ(GetFormControlTypes(*fixture.vbe), (std::vector<std::string>{"VB.CommandButton", "VB.TextBox"}));
    fixture.vbe->SetSelectedVBComponent(components->Item("frmMenus"));
    // All the controls of this form are menus, which is an ordinary empty result: one empty string
    // and no error.
    EXPECT_EQ(GetFormControlTypes(*fixture.vbe), std::vector<std::string>(1));
    EXPECT_TRUE(fixture.reported.errors.empty());

    fixture.vbe->SetSelectedVBComponent(components->Item("clsOrder"));  // no designer
    EXPECT_TRUE(GetFormControlTypes(*fixture.vbe).empty());
    ASSERT_EQ(fixture.reported.errors.size(), 1u);
    EXPECT_TRUE(fixture.reported.errors[0].Source.ends_with(".modVBIDEFunctions.GetFormControlTypes"));
}

TEST(DesignerControls, RealControlsAreTheOnesThatAreNotMenus) {
    FixtureProject fixture;
    auto orderForm = fixture.Component("frmOrder").Designer();
    auto menuForm = fixture.Component("frmMenus").Designer();
    ASSERT_TRUE(orderForm && menuForm);
    auto orderControls = orderForm->VBControls();
    ASSERT_EQ(orderControls.Count(), 5);
    // Five controls less two menus leave three. The collection is held in a variable because the
    // function takes a pointer to it; null counts as 0.
    EXPECT_EQ(GetRealControlCount(&orderControls), 3);
    auto menuControls = menuForm->VBControls();
    EXPECT_EQ(GetRealControlCount(&menuControls), 0);
    EXPECT_EQ(GetRealControlCount(nullptr), 0);
}

// Each IDE keeps the names of its own open projects: asking another IDE, with the same project open,
// neither takes them away nor is answered from them.
TEST(OpenProjectNames, EachIdeKeepsItsOwn) {
    FixtureProject one, two;
    const projectnames::OpenProjects& first = projectnames::Current(*one.vbe);
    const projectnames::OpenProjects& other = projectnames::Current(*two.vbe);
    // IndexOf answers -1, converted to std::size_t, for a component it does not know. A component
    // is known by its own IDE only, although both have opened the same project file.
    EXPECT_NE(first.IndexOf(one.Component("modRecognise")), static_cast<std::size_t>(-1));
    EXPECT_EQ(other.IndexOf(one.Component("modRecognise")), static_cast<std::size_t>(-1));
    EXPECT_NE(other.IndexOf(two.Component("modRecognise")), static_cast<std::size_t>(-1));
    // Asked again after the other IDE, the call returns the same object, so the earlier reference
    // still refers to the current names.
    EXPECT_EQ(&projectnames::Current(*one.vbe), &first);
    EXPECT_EQ(&projectnames::Current(*two.vbe), &other);
}

}  // namespace
