// The Control Coder's store and the event procedures it writes for controls added to a designer.
#include "GeneratorsFixture.h"
#include "generators/ControlCoderStore.h"
#include "generators/modConnectControlCoder.h"
#include "platform/registry/Registry.h"
#include "platform/vbide/designer/Designer.h"

namespace generatorstest {
namespace {

namespace store = controlcoder::store;

constexpr std::string_view kButton = "VB.CommandButton";

// Lists the values under a control type's key as "name=data", in the order the registry enumerates
// them, so tests can check places as well as contents. The result of store::Key is dereferenced
// unchecked: the names must be ones it accepts, not blank.
std::vector<std::string> ValueNames(std::string_view project, std::string_view progId) {
    std::vector<std::string> names;
    const std::string key = settings::SettingsSubKey(*store::Key(project, progId));
    // The loop has no count to go by; the first index without a value ends it.
    for (long i = 0;; ++i) {
        auto value = modRegistry::ReadRegValueAt(modRegistry::HKEY_CURRENT_USER, key, i);
        if (!value) break;
        names.push_back(value->name + "=" + value->data);
    }
    return names;
}

// Without a progId this asks for the project's own key, otherwise for the control type's key below
// it. As above, the names must be ones that store::Key accepts.
bool KeyExists(std::string_view project, std::string_view progId = {}) {
    registry::HKEY handle = 0;
    const std::string key = settings::SettingsSubKey(*store::Key(project, progId));
    if (registry::RegOpenKeyEx(registry::HKEY_CURRENT_USER, key, handle) != registry::ERROR_SUCCESS) return false;
    // The handle is only needed to prove that the key opens, so it is closed before returning.
    registry::RegCloseKey(handle);
    return true;
}

// Builds a stored event with everything but its code switched off, so a test names only the
// options it cares about.
store::StoredEvent Event(std::string code, bool header = false, std::string handler = {}, bool confirm = false) {
    return {std::move(code), header, std::move(handler), confirm};
}

// Covers the two halves of the Control Coder. Some tests save, copy and clear stored events and
// read the registry values back. Others write procedures into a module, either by calling the
// writer directly on an emptied module or by adding a control to frmCoder and launching the
// control-added handler, which looks the events up in the store.
class ControlCoder : public GeneratorsTest {
protected:
    std::shared_ptr<vbide::VBForm> Designer() {
        auto component = project->VBComponents()->Item("frmCoder");
        vbe->SetSelectedVBComponent(component);
        return component->Designer();
    }
    // Adds a control of the type to frmCoder under the name and runs the control-added handler.
    std::shared_ptr<vbide::VBControl> AddControl(std::string_view progId, std::string_view name) {
        auto control = Designer()->VBControls().Add(progId);
        // The name is set before the launch because the procedure titles are built from it, as in
        // cmdHelp_Click.
        control->SetName(std::string(name));
        host::tools::Launch launch{vbe, {}, control, {}};
        EXPECT_TRUE(host::tools::Run("evtControlCoderHook_ItemAdded", launch));
        return control;
    }
    // The module's lines after the given line count.
    static std::vector<std::string> LinesAfter(vbide::CodeModule& m, long count) {
        // A count of 0 gives the whole module, and a module that did not grow gives an empty list.
        std::vector<std::string> lines;
        for (long l = count + 1; l <= m.CountOfLines(); ++l) lines.push_back(m.Lines(l, 1));
        return lines;
    }
    // An empty code module of a new form, with a command button on its designer.
    std::shared_ptr<vbide::CodeModule> EmptyModule(std::shared_ptr<vbide::VBControl>& control) {
        // Hands the button back through the reference parameter; the tests name it before they
        // call the writer.
        auto component = project->VBComponents()->Add(vbide::vbext_ct_VBForm);
        auto module = component->CodeModule();
        // A new form's module may already hold lines. They are removed so that tests can compare
        // the complete text, and the check avoids deleting from a module without lines.
        if (module->CountOfLines() > 0) module->DeleteLines(1, module->CountOfLines());
        control = component->Designer()->VBControls().Add(kButton);
        return module;
    }
};

TEST_F(ControlCoder, SaveWritesFourValuesInOrderAndKeepsTheirPlaces) {
    store::Save("Gen", kButton, "Click()", Event("Beep", true, "Show", false));
    store::Save("Gen", kButton, "DblClick()", Event("", false, "", true));
    // The second save of Click() overwrites its four values where they stand, so they still come
    // before those of DblClick(). The flags are stored as 0 and 1, and the line break in the code
    // survives.
    store::Save("Gen", kButton, "Click()", Event("Beep\r\nBeep", false, "Next", true));
    EXPECT_EQ(ValueNames("Gen", kButton),
              (std::vector<std::string>{"Click()=Beep\r\nBeep", "Click()_CreateHeader=0", "Click()_ErrorHandler=Next",
                                        "Click()_ConfirmCode=1", "DblClick()=", "DblClick()_CreateHeader=0",
                                        "DblClick()_ErrorHandler=", "DblClick()_ConfirmCode=1"}));
    const auto read = store::Read("Gen", kButton, "DblClick()");
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->code.empty());
    EXPECT_TRUE(read->confirmCode);
    EXPECT_TRUE(store::IsStored("Gen", kButton, "DblClick()"));  // empty code counts as stored
    EXPECT_FALSE(store::IsStored("Gen", kButton, "GotFocus()"));
}

TEST_F(ControlCoder, ClearingEventsKeepsTheRestInOrderAndTheLastTakesTheKey) {
    for (const char* e : {"Click()", "GotFocus()", "LostFocus()"}) store::Save("Gen", kButton, e, Event(e));
    store::ClearEvent("Gen", kButton, "GotFocus()");
    auto names = ValueNames("Gen", kButton);
    // Three events of four values make 12, and clearing the middle one leaves 8. LostFocus() moves
    // up from index 8 to index 4 and ends at 7.
    ASSERT_EQ(names.size(), 8u);
    EXPECT_EQ(names[0], "Click()=Click()");
    EXPECT_EQ(names[4], "LostFocus()=LostFocus()");
    EXPECT_EQ(names[7], "LostFocus()_ConfirmCode=0");
    // A cleared event has lost its place: saved again, it goes to the end, at index 8.
    store::Save("Gen", kButton, "GotFocus()", Event("again"));
    EXPECT_EQ(ValueNames("Gen", kButton)[8], "GotFocus()=again");

    store::Save("Gen", "VB.TextBox", "Change()", Event("x"));
    // Change() was the only event of its type, so clearing it removes the text box key too, while
    // the button's key stays.
    store::ClearEvent("Gen", "VB.TextBox", "Change()");
    EXPECT_FALSE(KeyExists("Gen", "VB.TextBox"));
    EXPECT_TRUE(KeyExists("Gen", kButton));
}

TEST_F(ControlCoder, SetupCopiesExactlyAndBadNamesTouchNothing) {
    store::Save("Other", kButton, "Click()", Event("one", true, "Raise", true));
    store::Save("Other", "VB.TextBox", "Change()", Event("two"));
    // Exists only in the target, to show that copying a setup replaces what was there and does not
    // merge with it.
    store::Save("Gen", "VB.ListBox", "Click()", Event("gone"));
    store::Save(settings::kAnyProject, kButton, "Click()", Event("any"));
    // The project asked about is left out of the list, although it has stored events itself.
    EXPECT_EQ(store::OtherProjects("Gen"), (std::vector<std::string>{"Any Project", "Other"}));
    store::CopySetup("Other", "Gen");
    EXPECT_EQ(store::ControlTypes("Gen"), store::ControlTypes("Other"));
    for (const auto& type : store::ControlTypes("Other")) EXPECT_EQ(ValueNames("Gen", type), ValueNames("Other", type));
    EXPECT_FALSE(KeyExists("Gen", "VB.ListBox"));

    // Blank selections and names that could reach other keys write and delete nothing.
    for (const char* project : {"", "  "}) {
        store::ClearProject(project);
        store::Save(project, kButton, "Click()", Event("x"));
        EXPECT_FALSE(store::Key(project));
    }
    store::ClearProject("Gen\\..");
    store::ClearControlType("Gen", "VB\\..");
    store::ClearControlType("Gen", "");
    // After all the refused calls the keys are still there, including the project and control type
    // whose names were part of the bad ones.
    EXPECT_TRUE(KeyExists("Other"));
    EXPECT_TRUE(KeyExists("Gen", kButton));
    EXPECT_TRUE(KeyExists(settings::kAnyProject, kButton));
    // Valid names work at each level: clearing a control type leaves the project's other types,
    // and clearing the project leaves the other projects.
    store::ClearControlType("Gen", kButton);
    EXPECT_FALSE(KeyExists("Gen", kButton));
    EXPECT_TRUE(KeyExists("Gen", "VB.TextBox"));
    store::ClearProject("Gen");
    EXPECT_FALSE(KeyExists("Gen"));
    EXPECT_TRUE(KeyExists("Other"));
}

TEST_F(ControlCoder, WriterLaysOutTheProcedure) {
    std::shared_ptr<vbide::VBControl> control;
    auto module = EmptyModule(control);
    control->SetName("Command1");
    modConnect::CreateControlEvent(*control, module, "Click()", "    Beep", false, "");
    // The code is empty and the handler is only blanks, which counts as no handler.
    modConnect::CreateControlEvent(*control, module,
                                   "MouseDown(Button As Integer, Shift As Integer, X As Single, Y As Single)", "", false,
                                   "  ");
    // Each procedure takes six lines: a blank, the title, a blank, the code, a blank and End Sub.
    // Empty code keeps its line, which is why the second one shows three blank lines in its body.
    EXPECT_EQ(LinesAfter(*module, 0),
              (std::vector<std::string>{"", "Private Sub Command1_Click()", "", "    Beep", "", "End Sub", "",
                                        "Private Sub Command1_MouseDown(Button As Integer, Shift As Integer, X As "
                                        "Single, Y As Single)",
                                        "", "", "", "End Sub"}));
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(ControlCoder, WriterAddsTheHandlerFirstThenTheHeaderAbove) {
    std::shared_ptr<vbide::VBControl> control;
    auto module = EmptyModule(control);
    control->SetName("cmdGo");
    modConnect::CreateControlEvent(*control, module, "Click()", "    Beep", true, "Show");
    const std::string text = Text(*module);
    // The code passed in has no apostrophe, so the first one found must belong to the header.
    const auto header = text.find("'");
    const auto title = text.find("Private Sub cmdGo_Click()");
    const auto handler = text.find("On Error GoTo");
    ASSERT_NE(header, std::string::npos) << text;
    ASSERT_NE(handler, std::string::npos) << text;
    EXPECT_LT(header, title);
    EXPECT_LT(title, handler);
    EXPECT_LT(handler, text.find("    Beep"));
    // The start line of a procedure takes in the comments above its title. A value of 1 shows that
    // the header belongs to the new procedure.
    EXPECT_EQ(module->ProcStartLine("cmdGo_Click", vbide::vbext_pk_Proc), 1);
}

// A form that ends in a commented template (here one shaped like a header block): the new procedure and
// its header go below it, its lines stay as they were, and the header's Description is empty.
TEST_F(ControlCoder, TheNewProceduresHeaderTakesNoCommentFromAboveIt) {
    vb::SaveSetting(globals::AppName, "Options", "SCF29", "True");
    std::shared_ptr<vbide::VBControl> control;
    auto module = EmptyModule(control);
    control->SetName("cmdGo");
    // The Name and Description lines at the end look like a real header, so "copy me" would show
    // up in the new header if the search for a description went above the new procedure.
    const std::vector<std::string> before{"Option Explicit",
                                          "",
                                          "Private Sub Form_Load()",
                                          "End Sub",
                                          "",
                                          "'Private Sub Template_Click()",
                                          "'*  Name         : Template_Click",
                                          "'*  Description  : copy me",
                                          "'End Sub"};
    module->InsertLines(1, vb::Join(before, "\r\n"));
    modConnect::CreateControlEvent(*control, module, "Click()", "    Beep", true, "");
    const auto after = LinesAfter(*module, 0);
    // Stops the test when nothing was added; the next line takes iterators before.size() lines
    // into the result, which must exist.
    ASSERT_GT(after.size(), before.size());
    EXPECT_EQ(std::vector<std::string>(after.begin(), after.begin() + static_cast<long>(before.size())), before);
    const std::string text = Text(*module);
    // One blank line parts the old last line from the border of the new header.
    EXPECT_NE(text.find("'End Sub\r\n\r\n'****"), std::string::npos) << text;
    EXPECT_NE(text.find("'*  Name         : cmdGo_Click\r\n'*  Description  : \r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("'*  Called From  : \r\n"), std::string::npos) << text;
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(ControlCoder, WriterWithoutParenthesisAndHandlerReportsError5) {
    std::shared_ptr<vbide::VBControl> control;
    auto module = EmptyModule(control);
    control->SetName("Command1");
    // The event has no parenthesis and a handler is asked for. The procedure is still written,
    // without the handler, and the failure is reported as VB error 5 instead of being thrown at
    // the caller.
    modConnect::CreateControlEvent(*control, module, "Click", "", false, "Show");
    EXPECT_EQ(LinesAfter(*module, 0), (std::vector<std::string>{"", "Private Sub Command1_Click", "", "", "", "End Sub"}));
    ASSERT_EQ(reported.errors.size(), 1u);
    EXPECT_EQ(reported.errors[0].Number, 5);
}

TEST_F(ControlCoder, NewControlGetsTheStoredEventsOfItsProjectOrAnyProject) {
    store::Save(settings::kAnyProject, kButton, "Click()", Event("    MsgBox \"<Control Name> in <Project Name>\""));
    store::Save(settings::kAnyProject, kButton, "GotFocus()", Event("    Beep", false, "", true));
    store::Save(settings::kAnyProject, "VB.TextBox", "Change()", Event("    Debug.Print <Module Name>"));
    auto& m = Module("frmCoder");
    long before = m.CountOfLines();
    // GotFocus() is stored with confirmation on, so it asks first, and this No keeps it out of the
    // module. Click() is written without a question.
    user.AnswerMsgBox(forms::vbNo);
    AddControl(kButton, "cmdHelp");
    // The placeholders are filled in for the new control: <Control Name> becomes cmdHelp and
    // <Project Name> becomes Gen.
    EXPECT_EQ(LinesAfter(m, before), (std::vector<std::string>{"", "Private Sub cmdHelp_Click()", "",
                                                               "    MsgBox \"cmdHelp in Gen\"", "", "End Sub"}));
    EXPECT_EQ(Prompts(), (std::vector<std::string>{"Create event code for cmdHelp_GotFocus()?"}));

    before = m.CountOfLines();
    AddControl("VB.TextBox", "txtName");
    // In a form, <Module Name> becomes the expression TypeName(Me) and not a literal name.
    EXPECT_EQ(LinesAfter(m, before), (std::vector<std::string>{"", "Private Sub txtName_Change()", "",
                                                               "    Debug.Print TypeName(Me)", "", "End Sub"}));

    // The project's own key for the type hides "Any Project", even when it is empty.
    store::Save("Gen", kButton, "Click()", Event("x"));
    store::ClearEvent("Gen", kButton, "Click()");
    // "Not Found" is ordinary stored code here and must be written out like any other text.
    store::Save("Gen", kButton, "DblClick()", Event("Not Found"));
    before = m.CountOfLines();
    AddControl(kButton, "cmdMore");
    // Only the project's own DblClick() appears; the Click() and GotFocus() stored for any project
    // are not mixed in.
    EXPECT_EQ(LinesAfter(m, before),
              (std::vector<std::string>{"", "Private Sub cmdMore_DblClick()", "", "Not Found", "", "End Sub"}));
}

// A new member of a control array shares the array's name: what the array already has is not written again.
TEST_F(ControlCoder, ExistingProcedureIsNotWrittenTwice) {
    store::Save(settings::kAnyProject, kButton, "Click()", Event("    Beep"));
    store::Save(settings::kAnyProject, kButton, "GotFocus()", Event("    Beep"));
    auto& m = Module("frmCoder");
    // This title has an Index parameter that the stored "Click()" lacks, so the existing procedure
    // has to be recognized by its name and not by its whole title.
    m.InsertLines(m.CountOfLines() + 1, "Private Sub cmdAll_Click(Index As Integer)\r\nEnd Sub");
    const long before = m.CountOfLines();
    AddControl(kButton, "cmdAll");
    // The Click() that was found is skipped by itself; the loop over the stored events goes on and
    // still writes GotFocus().
    EXPECT_EQ(LinesAfter(m, before),
              (std::vector<std::string>{"", "Private Sub cmdAll_GotFocus()", "", "    Beep", "", "End Sub"}));
}

}  // namespace
}  // namespace generatorstest
