/*
 * Drives the designer, the event sources, the keyboard and the add-in connection through the IDE
 * model and compares the outcome with literal values. Tests on the fixture get their own temporary
 * folder with a small form project and a fresh IDE, so they may rewrite or lock its files. The
 * event tests connect handlers that append text to one vector, then act on the model and compare
 * the whole vector, which checks the order and number of notifications along with their arguments.
 * The add-in tests need no folder: they hand recording objects to a connection and compare the
 * calls it made.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "test_designer_support.h"

#include "platform/os/Keys.h"
#include "platform/vbide/AddIn.h"
#include "platform/vbide/designer/Designer.h"
#include "platform/vbide/Events.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "platform/vbide/Window.h"

using namespace vbide;
using vbide_test::ErrorNumber;
using vbide_test::ReadFormFixture;

namespace {

namespace fs = std::filesystem;

// A project folder with the mini form, opened in a fresh IDE.
class DesignerInProject : public ::testing::Test {
protected:
    // The folder name joins the random seed and the test name, which keeps tests of one run apart.
    // The seed can repeat from run to run, so a folder left by an interrupted run is removed
    // before the new one is made.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("qp_vbide2_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const char* f : {"mini.frm", "mini.frx"}) Write(f, ReadFormFixture(f));
        // The project file names mini.frm by a relative path, so both form files have to be in the
        // folder before Open runs.
        Write("Mini.vbp", "Type=Exe\r\nForm=mini.frm\r\nStartup=\"frmMini\"\r\nName=\"Mini\"\r\n");
        vbe = VBE::Create();
        project = vbe->Open((dir / "Mini.vbp").string());
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use project
        // without checking it again.
        ASSERT_TRUE(project);
        component = project->VBComponents()->Item("frmMini");
    }
    void TearDown() override {
        // ReadOnlyFileRefusesDesignerChanges takes write permission from mini.frm; it is given
        // back before the folder goes. The overloads with an error code keep a failure of the
        // clean-up from being thrown out of TearDown.
        std::error_code ec;
        fs::permissions(dir / "mini.frm", fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }
    void Write(const std::string& name, const std::string& bytes) {
        // The temporary stream is closed at the end of this statement, so the bytes can be read by
        // the model as soon as Write returns. An existing file is cut to nothing first.
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) { return ReadFile(dir / name); }
    static std::string ReadFile(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        // The empty braces make the end-of-stream iterator. A file that can't be opened gives an
        // empty string, not an error.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir;
    std::shared_ptr<VBE> vbe;
    std::shared_ptr<VBProject> project;
    std::shared_ptr<VBComponent> component;
};

}  // namespace

TEST_F(DesignerInProject, ComponentDesignerIsParsedAndWritesBack) {
    auto form = component->Designer();
    ASSERT_TRUE(form);
    EXPECT_EQ(component->Designer(), form);  // the same object every time
    EXPECT_EQ(form->Parent(), component);
    EXPECT_EQ(form->VBControls().Count(), 12);
    // Long captions come from the companion beside the file.
    EXPECT_EQ(form->VBControls().Item("lblLong")->Value("Caption").AsText(), ReadFormFixture("mini_caption.txt"));

    // Moving a control changes only its Left and Top lines of the saved file.
    const std::string before = Read("mini.frm");
    // These two values are the only edits before the save, so every other byte of the form has to
    // come out as it was read.
    auto ok = form->VBControls().Item("cmdOK");
    ok->SetValue("Left", 3000);
    ok->SetValue("Top", 240);
    EXPECT_TRUE(component->IsDirty());
    component->Save();
    // The expected text is the original file with one block exchanged, so a change in spacing,
    // order or line ends elsewhere fails the comparison.
    std::string expected = before;
    auto replace = [&](const std::string& from, const std::string& to) {
        // An ASSERT in a lambda leaves just the lambda; here it keeps replace from being called
        // with npos. It also requires the lambda to return void.
        const auto at = expected.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        expected.replace(at, from.size(), to);
    };
    // Three neighbouring lines are matched together, since a Left line alone could belong to
    // another control. TabIndex between them stays 2 while 3360 becomes 3000 and 120 becomes 240.
    replace("      Left            =   3360\r\n      TabIndex        =   2\r\n      Top             =   120\r\n",
            "      Left            =   3000\r\n      TabIndex        =   2\r\n      Top             =   240\r\n");
    EXPECT_EQ(Read("mini.frm"), expected);
    EXPECT_EQ(Read("mini.frx"), ReadFormFixture("mini.frx"));  // the companion is never written
}

TEST_F(DesignerInProject, ControlEventsReachTheIdeSinks) {
    auto events = vbe->Events();
    ASSERT_TRUE(events);
    auto form = component->Designer();
    std::vector<std::string> seen;
    // Without arguments the sink hears controls of any form; the one below is narrowed to one
    // project and one form.
    auto all = events->VBControlsEvents();
    all->ItemAdded.Connect([&](const ControlRef& c) {
        // The count is read inside the handler: 13, the fixture's 12 and the new one, shows that
        // the control is already in the collection when the event is raised.
        seen.push_back("added " + c->Name() + " in " + std::to_string(form->VBControls().Count()));
    });
    all->ItemRenamed.Connect([&](const ControlRef& c, const std::string& oldName, long oldIndex) {
        seen.push_back("renamed " + oldName + "(" + std::to_string(oldIndex) + ") to " + c->Name());
    });
    auto thisProject = events->VBControlsEvents(project, form);
    thisProject->ItemAdded.Connect([&](const ControlRef& c) { seen.push_back("project " + c->Name()); });

    auto text = form->VBControls().Add("VB.TextBox");
    text->SetName("txtOther");
    // The sink connected first is called first. The rename gives one entry because the narrowed
    // sink has no rename handler, and the old index is -1 for this control, which is in no control
    // array.
    EXPECT_EQ(seen, (std::vector<std::string>{"added Text1 in 13", "project Text1", "renamed Text1(-1) to txtOther"}));
    EXPECT_NE(component->FileText().find("   Begin VB.TextBox txtOther \r\n"), std::string::npos);
}

TEST_F(DesignerInProject, ComponentEventsCarryTheIdeArguments) {
    auto events = vbe->Events();
    std::vector<std::string> seen;
    auto all = events->VBComponentsEvents();
    all->ItemRenamed.Connect([&](const ComponentRef& c, const std::string& old) { seen.push_back(old + ">" + c->Name()); });
    all->ItemSelected.Connect([&](const ComponentRef& c) { seen.push_back("selected " + c->Name()); });
    // A sink for this project hears it; a sink for another project does not.
    auto otherIde = VBE::Create();
    // The second IDE opens the same file, so both projects agree in name and path. A filter that
    // compared those would count the rename for the wrong sink; the one used has to tell the
    // project objects apart.
    auto otherProject = otherIde->Open((dir / "Mini.vbp").string());
    auto mine = events->VBComponentsEvents(project);
    auto elsewhere = events->VBComponentsEvents(otherProject);
    int mineCount = 0, elsewhereCount = 0;
    mine->ItemRenamed.Connect([&](const ComponentRef&, const std::string&) { ++mineCount; });
    elsewhere->ItemRenamed.Connect([&](const ComponentRef&, const std::string&) { ++elsewhereCount; });

    // The rename comes before this test first asks for the designer, so the designer has to take
    // the new name and not the one in the file on disk.
    component->SetName("frmSmall");
    vbe->SetSelectedVBComponent(component);
    EXPECT_EQ(seen, (std::vector<std::string>{"frmMini>frmSmall", "selected frmSmall"}));
    EXPECT_EQ(mineCount, 1);
    EXPECT_EQ(elsewhereCount, 0);
    // The designer follows the rename, and what it writes keeps the new name.
    auto form = component->Designer();
    EXPECT_EQ(form->Name(), "frmSmall");
    form->VBControls().Item("cmdOK")->SetValue("Caption", "Close");
    EXPECT_NE(component->FileText().find("Begin VB.Form frmSmall \r\n"), std::string::npos);
}

TEST_F(DesignerInProject, NewFormsHaveADesignerAndTheirNameIsTheComponents) {
    // No file exists for this component yet; its designer and FileText come from the model alone.
    auto added = project->VBComponents()->Add(vbext_ct_VBForm);
    auto form = added->Designer();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->Name(), added->Name());
    EXPECT_EQ(form->VBControls().Count(), 0);
    form->VBControls().Add("VB.CommandButton");
    EXPECT_NE(added->FileText().find("   Begin VB.CommandButton Command1 \r\n"), std::string::npos);
    // The Name in the designer's properties is the component's name.
    form->Properties().Item("Name")->SetValue("frmNew");
    EXPECT_EQ(added->Name(), "frmNew");
    EXPECT_EQ(form->Name(), "frmNew");
    // The fixture's own form already has this name. The refusal must leave the old name in place,
    // which the next check reads through the designer.
    EXPECT_NE(ErrorNumber([&] { form->Properties().Item("Name")->SetValue("frmMini"); }), 0);  // taken
    EXPECT_EQ(form->Name(), "frmNew");
}

TEST_F(DesignerInProject, BuildEventsFollowRunMode) {
    std::vector<std::string> seen;
    auto build = vbe->Events()->VBBuildEvents();
    build->BeginCompile.Connect([&](const ProjectRef& p) { seen.push_back("compile " + p->Name()); });
    build->EnterRunMode.Connect([&] { seen.push_back("run"); });
    build->EnterDesignMode.Connect([&] { seen.push_back("design"); });
    // Entering run mode announces the compile with the project first and the mode change after it.
    vbe->EnterRunMode();
    vbe->EnterDesignMode();
    EXPECT_EQ(seen, (std::vector<std::string>{"compile Mini", "run", "design"}));
}

TEST_F(DesignerInProject, ReadOnlyFileRefusesDesignerChanges) {
    auto form = component->Designer();
    // The designer was made while the file could still be written, so the refusal has to come from
    // a check at the time of the change.
    fs::permissions(dir / "mini.frm", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    auto ok = form->VBControls().Item("cmdOK");
    EXPECT_EQ(ErrorNumber([&] { ok->SetValue("Left", 0); }), kDesignerReadOnly);
    EXPECT_EQ(ErrorNumber([&] { form->VBControls().Add("VB.Label"); }), kDesignerReadOnly);
    // A refused change leaves neither a new value nor a dirty mark, so a later save has nothing to
    // write.
    EXPECT_EQ(ok->Value("Left").AsDouble(), 3360);
    EXPECT_FALSE(component->IsDirty());
}

TEST_F(DesignerInProject, ReloadParsesTheDesignerAgain) {
    auto form = component->Designer();
    std::string text = Read("mini.frm");
    const auto at = text.find("\"OK\"");
    // The quotes are part of the match, which keeps it from hitting the letters in a name such as
    // cmdOK. Old and new text are both 4 characters long.
    text.replace(at, 4, "\"Go\"");
    Write("mini.frm", text);
    component->Reload();
    auto fresh = component->Designer();
    // Reload makes a new designer object and does not refresh the old one, so callers that hold a
    // designer must ask the component for it again.
    EXPECT_NE(fresh, form);
    EXPECT_EQ(fresh->VBControls().Item("cmdOK")->Value("Caption").AsText(), "Go");
}

TEST_F(DesignerInProject, KeystrokesClearTheFocusedImmediateWindow) {
    IdeKeyboard keyboard(vbe);
    // The key target is global and points at a local object, so the earlier target is kept and put
    // back at the end.
    auto* previous = os::SetKeyTarget(&keyboard);
    auto immediate = vbe->ImmediateWindow();
    immediate->Print("? 1 + 1");
    immediate->Print(" 2");
    immediate->SetFocus();
    ASSERT_EQ(vbe->ActiveWindow(), immediate);
    // In SendKeys notation ^ is Ctrl and + is Shift. Ctrl+Home puts the caret at 0, then
    // Ctrl+Shift+End extends the selection over both printed lines: the anchor stays at 0 and the
    // position becomes the text's length.
    os::SendKeys("^({Home})", true);
    os::SendKeys("^(+({End}))", true);
    EXPECT_EQ(keyboard.CaretOf(immediate).position, immediate->Text().size());
    EXPECT_EQ(keyboard.CaretOf(immediate).anchor, 0u);
    os::SendKeys("{Del}", true);
    EXPECT_EQ(immediate->Text(), "");
    // The tilde is the Enter key, which the window stores as a carriage return and a line feed.
    os::SendKeys("x~", true);
    EXPECT_EQ(immediate->Text(), "x\r\n");
    // Keys for the main window (no IDE window focused) do not reach the Immediate window.
    vbe->SetActiveWindow(nullptr);
    os::SendKeys("y", true);
    EXPECT_EQ(immediate->Text(), "x\r\n");
    os::SetKeyTarget(previous);
}

namespace {

// An add-in that records the IDE's calls on both interfaces.
class RecordingAddIn : public AddInInstanceEvents, public IDTExtensibility {
public:
    // Both interfaces append to this one list, so the order between their calls can be compared
    // too.
    std::vector<std::string> calls;
    std::shared_ptr<VBE> application;
    void AddinInstance_Initialize() override { calls.push_back("Initialize"); }
    void AddinInstance_OnConnection(const std::shared_ptr<VBE>& app, ext_ConnectMode mode,
                                    const std::shared_ptr<AddIn>& inst, CustomArgs&) override {
        application = app;
        // Set during the connection and read by the test after the disconnection, to show that the
        // description stays with the AddIn object.
        inst->SetDescription("Described while connecting");
        calls.push_back("OnConnection(" + std::to_string(mode) + ")");
    }
    void AddinInstance_OnStartupComplete(CustomArgs&) override { calls.push_back("OnStartupComplete"); }
    void AddinInstance_OnBeginShutdown(CustomArgs&) override { calls.push_back("OnBeginShutdown"); }
    void AddinInstance_OnDisconnection(ext_DisconnectMode mode, CustomArgs&) override {
        calls.push_back("OnDisconnection(" + std::to_string(mode) + ")");
    }
    void IDTExtensibility_OnConnection(const std::shared_ptr<VBE>&, vbext_ConnectMode mode, const std::shared_ptr<AddIn>&,
                                       CustomArgs&) override {
        calls.push_back("IDT.OnConnection(" + std::to_string(mode) + ")");
    }
    void IDTExtensibility_OnDisconnection(vbext_DisconnectMode mode, CustomArgs&) override {
        calls.push_back("IDT.OnDisconnection(" + std::to_string(mode) + ")");
    }
    void IDTExtensibility_OnStartupComplete(CustomArgs&) override { calls.push_back("IDT.OnStartupComplete"); }
    // Not recorded, so a call to it would not show in the expected sequences.
    void IDTExtensibility_OnAddInsUpdate(CustomArgs&) override {}
};

}  // namespace

TEST(AddInConnection, DrivesTheAddInInTheIdesOrder) {
    // The label is also what the loop uses to choose the calls, so its text must stay equal to the
    // string compared there.
    struct Case {
        const char* how;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"startup then exit",
         {"Initialize", "OnConnection(1)", "IDT.OnConnection(1)", "OnStartupComplete", "IDT.OnStartupComplete",
          "OnBeginShutdown", "OnDisconnection(0)", "IDT.OnDisconnection(0)"}},
        {"manager load then unload",
         {"Initialize", "OnConnection(0)", "IDT.OnConnection(0)", "OnDisconnection(1)", "IDT.OnDisconnection(1)"}},
    };
    for (const Case& c : cases) {
        auto vbe = VBE::Create();
        auto addIn = std::make_shared<RecordingAddIn>();
        auto instance = std::make_shared<AddIn>("QorvexPlim.Connect");
        // One object is passed twice, once for each interface. With both given, every connect,
        // startup-complete and disconnect call goes to the AddinInstance method first and to its
        // IDTExtensibility counterpart next.
        AddInConnection connection(vbe, instance, addIn, addIn);
        if (std::string(c.how) == "startup then exit") {
            // Connect, Shutdown and Unload hand back the error of a failed call, so a false result
            // means that none was raised.
            EXPECT_FALSE(connection.Connect(ext_cm_Startup));
            EXPECT_TRUE(instance->Connect());
            EXPECT_FALSE(connection.Shutdown());
        } else {
            // A load after startup gets no OnStartupComplete, and unloading gets no
            // OnBeginShutdown.
            EXPECT_FALSE(connection.Connect(ext_cm_AfterStartup));
            EXPECT_FALSE(connection.Unload());
        }
        EXPECT_EQ(addIn->calls, c.expected) << c.how;
        EXPECT_FALSE(instance->Connect());
        EXPECT_EQ(addIn->application, vbe);
        EXPECT_EQ(instance->Description(), "Described while connecting");
    }
}

TEST(AddInConnection, AnErrorInACallIsAnsweredAndTheSequenceGoesOn) {
    class Failing : public AddInInstanceEvents {
    public:
        int startup = 0;
        void AddinInstance_OnConnection(const std::shared_ptr<VBE>&, ext_ConnectMode, const std::shared_ptr<AddIn>&,
                                        CustomArgs&) override {
            // The raised error must not leave Connect: it is caught there, returned to the caller,
            // and OnStartupComplete is still called.
            vb::Raise(91);
        }
        void AddinInstance_OnStartupComplete(CustomArgs&) override { ++startup; }
    };
    auto addIn = std::make_shared<Failing>();
    AddInConnection connection(VBE::Create(), std::make_shared<AddIn>("X.Connect"), addIn);
    auto error = connection.Connect(ext_cm_Startup);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Number, 91);
    EXPECT_EQ(addIn->startup, 1);
    // The failed call is listed as well. No IDT entries appear, because the connection was given
    // just the one interface.
    EXPECT_EQ(connection.Calls(), (std::vector<std::string>{"Initialize", "OnConnection(1)", "OnStartupComplete"}));
}

TEST(AddIns, ItemByIndexOrProgId) {
    AddIns addIns;
    auto a = addIns.Add("QorvexPlim.Connect", "{BA647067-2F83-494A-BDE8-4FB5D6F83CFC}", "QorvexPlim V3");
    // Positions count from 1 and a ProgId is matched without regard to case. Either kind of key
    // that finds nothing raises 9.
    EXPECT_EQ(addIns.Item(1L), a);
    EXPECT_EQ(addIns.Item("qorvexplim.connect"), a);
    EXPECT_EQ(ErrorNumber([&] { addIns.Item("Other.Connect"); }), 9);
    EXPECT_EQ(ErrorNumber([&] { addIns.Item(2L); }), 9);
}
