// Every click member of a tool's controls runs its tool's launcher or command.
#include <algorithm>

#include "host/Connect.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/forms/Form.h"
#include "platform/vbide/code/CodePane.h"
#include "platform/vbide/Window.h"
#include "shared/modGeneral.h"
#include "support/ExpectedFaults.h"
#include "test_launchers_Fixture.h"

namespace hosttest {
namespace {

// What a forwarder must reach: a tool entry point by name, or one of the commands the host runs itself.
constexpr std::string_view kModuleHeader = "<module header>";
// The angle brackets mark commands without a tool entry point. SetUp registers no recorder for
// names that begin with "<", and Reached has a check of its own for each of them.
constexpr std::string_view kAutoDeclare = "<auto declare>";
constexpr std::string_view kCloseWindows = "<close inactive windows>";
constexpr std::string_view kClearImmediate = "<clear immediate>";
constexpr std::string_view kCustomErrors = "<custom error handlers>";

// One click member and what a click on it must lead to. A row that gives no text demands that the
// tool is handed an empty one, since Reached compares the text in any case.
struct Row {
    std::string_view member;
    std::string_view reaches;
    std::string_view text = {};  // the text the tool is handed
};

// The table is built once, on the first call. Its texts depend on the state SetUp prepares:
// "Form1" is the form, "VB.CommandButton" the class of the selected button and "Command1" the
// selected word in the code window. A change there has to be matched here, and a new row also
// changes the count the test expects.
const std::vector<Row>& Rows() {
    namespace t = modConnect::tool;
    static const std::vector<Row> rows = {
        {"AddModuleHeader_MenuHandler", kModuleHeader},
        {"AddModuleHeader_ToolbarHandler", kModuleHeader},
        {"AutoAccessKeys_MenuHandler", t::AutoAccessKeys, "Form1"},
        {"AutoAccessKeys_ToolbarHandler", t::AutoAccessKeys, "Form1"},
        {"AutoCoder_MenuHandler", t::AutoCoder},
        {"AutoCoder_ToolBarHandler", t::AutoCoder},
        {"Auto_Declare_MenuBarHandler", kAutoDeclare},
        {"Auto_Declare_ToolBarHandler", kAutoDeclare},
        {"AutoDocumentor_MenuHandler", t::AutoDocumentor},
        {"AutoDocumentor_ToolbarHandler", t::AutoDocumentor},
        {"Clear_Immediate_Window_MenuBarHandler", kClearImmediate},
        {"Clear_Immediate_Window_ToolBarHandler", kClearImmediate},
        {"ClipboardRing_MenuHandler", t::ClipboardRing},
        {"ClipboardRing_ToolBarHandler", t::ClipboardRing},
        {"Close_Inactive_Windows_MenuBarHandler", kCloseWindows},
        {"Close_Inactive_Windows_ToolBarHandler", kCloseWindows},
        {"Window_Menu_Close_All_Inactive_Windows_Handler", kCloseWindows},
        {"CodeMaintenance_MenuHandler", t::CodeMaintenance},
        {"CodeMaintenance_ToolBarHandler", t::CodeMaintenance},
        {"ControlCoder_MenuHandler", t::ControlCoder, "VB.CommandButton"},
        {"ControlCoder_ToolBarHandler", t::ControlCoder, "VB.CommandButton"},
        {"cmdbarControlCoder", t::ControlCoder, "VB.CommandButton"},
        {"ControlDefaulter_MenuHandler", t::ControlDefaulter},
        {"ControlDefaulter_ToolBarHandler", t::ControlDefaulter},
        {"cmdbarPop", t::ControlDefaulter},
        {"CustomErrorHandlers_MenuHandler", kCustomErrors},
        {"CustomErrorHandlers_ToolBarHandler", kCustomErrors},
        {"DBClassGenerator_MenuHandler", t::DBClassGenerator},
        {"DBClassGenerator_ToolBarHandler", t::DBClassGenerator},
        {"DBScripter_MenuHandler", t::DBScripter},
        {"DBScripter_ToolbarHandler", t::DBScripter},
        {"GeneralOptions_MenuHandler", t::GeneralOptions},
        {"GeneralOptions_ToolBarHandler", t::GeneralOptions},
        {"GetLatestVersions_MenuHandler", t::GetLatestVersions},
        {"GetLatestVersions_ToolBarHandler", t::GetLatestVersions},
        {"HotKeySetup_MenuHandler", t::HotKeySetup},
        {"HotKeySetup_ToolbarHandler", t::HotKeySetup},
        {"MassPropertyUpdater_MenuHandler", t::MassPropertyUpdater},
        {"MassPropertyUpdater_ToolbarHandler", t::MassPropertyUpdater},
        {"MenuCopier_MenuHandler", t::MenuCopier},
        {"MenuCopier_ToolBarHandler", t::MenuCopier},
        {"ModuleStats_MenuHandler", t::Stats, "Module Stats"},
        {"ModuleStats_ToolBarHandler", t::Stats, "Module Stats"},
        {"ProjWin_Form_Module_Stats_Handler", t::Stats, "Module Stats"},
        {"ProjWin_Modules_Module_Stats_Handler", t::Stats, "Module Stats"},
        {"MsgBoxBuilder_MenuHandler", t::MsgBoxBuilder},
        {"MsgBoxBuilder_ToolBarHandler", t::MsgBoxBuilder},
        {"Sourcesafe_Options_MenuHandler", t::SourceSafeOptions},
        {"Sourcesafe_Options_ToolBarHandler", t::SourceSafeOptions},
        {"MultiCheckIns_MenuHandler", t::MultiCheckIn},
        {"MultiCheckIns_ToolBarHandler", t::MultiCheckIn},
        {"ProcedureBuilder_MenuHandler", t::ProcedureBuilder, "Command1"},
        {"ProcedureBuilder_ToolBarHandler", t::ProcedureBuilder, "Command1"},
        {"ProjectBackup_MenuHandler", t::ProjectBackup},
        {"ProjectBackup_ToolHandler", t::ProjectBackup},
        {"ProjectBackup_Setup_MenuHandler", t::ProjectBackupSetup},
        {"ProjectBackup_Setup_ToolHandler", t::ProjectBackupSetup},
        {"ProjectStats_MenuHandler", t::Stats, "Project Stats"},
        {"ProjectStats_ToolBarHandler", t::Stats, "Project Stats"},
        {"ProjWin_Project_Stats_Handler", t::Stats, "Project Stats"},
        {"PropertyBuilder_MenuHandler", t::PropertyBuilder, "Command1"},
        {"PropertyBuilder_ToolBarHandler", t::PropertyBuilder, "Command1"},
        {"Search_MenuHandler", t::Search, "Command1"},
        {"Search_ToolBarHandler", t::Search, "Command1"},
        {"SQL_Formatter_MenuHandler", t::SQLFormatter},
        {"SQL_Formatter_ToolbarHandler", t::SQLFormatter},
        {"StandardsMonitor_MenuHandler", t::StandardsMonitor},
        {"StandardsMonitor_ToolbarHandler", t::StandardsMonitor},
        {"StringsWriter_MenuHandler", t::StringsWriter},
        {"StringsWriter_ToolbarHandler", t::StringsWriter},
        {"TabController_MenuHandler", t::TabController},
        {"TabController_ToolBarHandler", t::TabController},
        {"TemplateCoder_MenuHandler", t::TemplateCoder},
        {"TemplateCoder_ToolBarHandler", t::TemplateCoder},
        {"WordComplete_MenuHandler", t::WordComplete},
        {"WordComplete_ToolbarHandler", t::WordComplete},
        {"WordComplete_Options_MenuHandler", t::WordCompleteSetup},
        {"WordComplete_Options_ToolbarHandler", t::WordCompleteSetup},
    };
    return rows;
}

// Runs the click members against recorders instead of the real tools. Record notes the name and
// text of a launch, while commands without an entry point are recognised by the trace they leave
// in the IDE. Reached reads that evidence and restores the state, because all rows share one
// fixture and a tool usually has both a menu and a toolbar row.
class ForwardersTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        BareAddIn();
        for (const auto& row : Rows())
            if (!row.reaches.starts_with("<")) Record(row.reaches);
        // An IDE state in which no launcher refuses: a form with a selected button, its code window
        // open with "Command1" selected, a module's code window open behind it.
        SetOption("So303Vdfsdrm", "0");
        SetOption("td305fhrwm", "0");
        SetOption("ouloi45lwefwd", "1");
        SetOption("ghj456hgjsdfg", "' header");
        auto& form = First();
        button = form.Designer()->VBControls().Add("VB.CommandButton");
        form.Designer()->Select(button);
        vbe->SetSelectedVBComponent(project->VBComponents()->Item(1));
        module = project->VBComponents()->Add(vbide::vbext_ct_StdModule);
        // The module's window is shown before the form's, so the form's code window ends up in
        // front and the module's is the inactive one that the close command has to deal with.
        module->CodeModule()->CodePane()->Show();
        auto& code = *form.CodeModule();
        code.InsertLines(1, "Private Sub Command1_Click()\r\nEnd Sub");
        code.CodePane()->Show();
        // Columns count from 1 and the end column lies just behind the selection. In "Private Sub
        // Command1_Click()" the word Command1 fills columns 13 to 20, so the selection runs from
        // 13 to 21.
        code.CodePane()->SetSelection(1, 13, 1, 21);
        vbe->SetSelectedVBComponent(project->VBComponents()->Item(1));
        // The factory counts the request and returns no form, so nothing is shown and the test
        // need not close a window. The count is what Reached looks at.
        modGeneral::SetCustomErrorHandlersForm([this]() -> std::unique_ptr<forms::Form> {
            ++customErrorForms;
            return nullptr;
        });
    }
    void TearDown() override {
        // The factory holds this fixture's address. It has to be replaced before the fixture is
        // destroyed, or a later request would write to an object that no longer exists.
        modGeneral::SetCustomErrorHandlersForm({});
        HostTest::TearDown();
    }

    // Whether the command the row names ran (and undoes what it did for the next row).
    bool Reached(const Row& row) {
        if (row.reaches == kModuleHeader) {
            auto& code = *First().CodeModule();
            const bool ran = code.Lines(1, 1) == "' header";
            if (ran) code.DeleteLines(1, 1);
            return ran;
        }
        // The command leaves the current IDE in CodeVBInstance. The test clears that value before
        // each click, so finding vbe there again means that the click set it.
        if (row.reaches == kAutoDeclare) return modVBIDEFunctions::CodeVBInstance == vbe;
        if (row.reaches == kCloseWindows) {
            // Closing may show in two ways: the window is still there but hidden, or it is gone
            // from the IDE's list of windows. Either one counts.
            const bool ran = !module->CodeModule()->CodePane()->Window()->Visible() ||
                             std::none_of(vbe->Windows()->begin(), vbe->Windows()->end(),
                                          [&](const auto& w) { return w == module->CodeModule()->CodePane()->Window(); });
            // Shown in the same order as in SetUp, so that the form's code window is in front
            // again and the next close row has an inactive window to close.
            module->CodeModule()->CodePane()->Show();
            First().CodeModule()->CodePane()->Show();
            return ran;
        }
        if (row.reaches == kClearImmediate) {
            const bool ran = vbe->ImmediateWindow()->Text().empty();
            // Text is put back after the check. Otherwise the next row would find the window empty
            // already and pass without its command having run.
            vbe->ImmediateWindow()->Print("? 1");
            First().CodeModule()->CodePane()->Show();
            return ran;
        }
        if (row.reaches == kCustomErrors) {
            const bool ran = customErrorForms > 0;
            // Back to zero, so the toolbar row needs a request of its own and cannot pass on the
            // one its menu row made.
            customErrorForms = 0;
            return ran;
        }
        // Record fills both lists together, so the check for an empty reached also protects the
        // reading of texts. The last launch must match in name and text.
        const bool ran = !reached.empty() && reached.back() == row.reaches && texts.back() == row.text;
        // Cleared whether or not the row passed, so an old launch is never counted for a later
        // row.
        reached.clear();
        texts.clear();
        return ran;
    }

    std::shared_ptr<vbide::VBControl> button;
    std::shared_ptr<vbide::VBComponent> module;
    int customErrorForms = 0;
};

TEST_F(ForwardersTest, EveryForwarderReachesItsCommand) {
    // Gives the first Clear Immediate row something to clear. After that Reached prints the line
    // anew.
    vbe->ImmediateWindow()->Print("? 1");
    auto& bar = Bar(21);
    std::size_t checked = 0;
    for (const auto& row : Rows()) {
        const auto* member = Connect::FindClickMember(row.member);
        // An assertion, because the member is dereferenced below. An unknown name ends the test
        // here and is printed.
        ASSERT_NE(member, nullptr) << row.member;
        auto control = bar.Controls().Add();
        control->SetCaption(std::string(row.member));
        addin->BindClick(*member, control);
        // Clears the code IDE for this pass of the loop. It is declared before the click and lives
        // until the end of the pass, so what the forwarder sets is still in place when Reached
        // looks.
        const testsupport::CodeIde unset(nullptr);  // what the forwarder sets, for Reached
        const auto result = control->Execute();
        EXPECT_TRUE(result.Clicked) << row.member;
        // The click has to run while both flags that the handler gets by reference stay false.
        EXPECT_FALSE(result.Handled) << row.member;
        EXPECT_FALSE(result.CancelDefault) << row.member;
        EXPECT_TRUE(Reached(row)) << row.member << " should reach " << row.reaches;
        // Removed at once, so that the bar does not collect a control for each row.
        control->Delete();
        ++checked;
    }
    // Pins the size of the table: a row dropped by mistake would otherwise go unnoticed, since the
    // loop checks just the rows that are there.
    EXPECT_EQ(checked, 78u);
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(Prompts().empty()) << Prompts().front();
    EXPECT_TRUE(errors.empty());
}

TEST_F(ForwardersTest, AToolThatIsNotBuiltDoesNothingAndSaysSoInTheLog) {
    // Takes away the recorder that SetUp registered, which leaves this tool without an entry
    // point.
    host::tools::Unregister(modConnect::tool::DBScripter);
    std::vector<std::string> missing;  // what the host program is told, to fail the step
    host::tools::SetMissingToolSink([&](const std::string& tool) { missing.push_back(tool); });
    bool handled = false, cancel = false;
    addin->DBScripter_MenuHandler_Click(nullptr, handled, cancel);
    // The sink refers to the local vector, so it is taken off within the test. The second click
    // then shows the difference: the log gets a line for both clicks, but missing keeps its single
    // entry.
    host::tools::SetMissingToolSink({});
    addin->DBScripter_MenuHandler_Click(nullptr, handled, cancel);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "frmDBScripter is not built yet");
    EXPECT_EQ(missing, std::vector<std::string>{"frmDBScripter"});
    EXPECT_TRUE(Prompts().empty());
}

TEST_F(ForwardersTest, AnErrorInsideACommandNeverReachesTheIde) {
    // This replaces the recorder from SetUp with an entry that raises a run-time error in the
    // middle of the launch.
    host::tools::Register(std::string(modConnect::tool::StringsWriter),
                          [](host::tools::Launch&) { vb::Raise(5); });
    bool handled = false, cancel = false;
    // The handler is called directly, without a control, so that an exception leaving it would
    // show here. It must stop inside the handler, which is the boundary to the IDE.
    EXPECT_NO_THROW(addin->StringsWriter_ToolbarHandler_Click(nullptr, handled, cancel));
    EXPECT_FALSE(handled);
}

// A C++ logic error inside a tool is not an error of the run: it reaches the error form with its type and
// the handler it came through, and the fault observer (which fails any other test).
TEST_F(ForwardersTest, AFaultOfTheProgramInsideAToolIsReportedNotSwallowed) {
    host::tools::Register(std::string(modConnect::tool::StringsWriter), [](host::tools::Launch&) {
        const std::vector<int> none;
        // at() checks the index, so on an empty vector it throws std::out_of_range where
        // operator[] would be undefined behaviour. The cast tells the compiler that the result is
        // dropped on purpose.
        static_cast<void>(none.at(3));
    });
    // Has to exist before the click, because it collects the fault that would otherwise fail this
    // test too.
    ExpectedFaults faults;
    bool handled = false, cancel = false;
    EXPECT_NO_THROW(addin->StringsWriter_ToolbarHandler_Click(nullptr, handled, cancel));
    EXPECT_FALSE(handled);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Fault, "std::out_of_range");
    // The description begins with the type's name. The text behind the colon comes from the
    // standard library and differs between implementations, so it is not compared.
    EXPECT_EQ(errors[0].Description.rfind("std::out_of_range: ", 0), 0u) << errors[0].Description;
    EXPECT_EQ(errors[0].Source, "QorvexPlim.Connect.StringsWriter_ToolbarHandler_Click");
    ASSERT_EQ(faults.faults.size(), 1u);
    // The observer and the reporter must name the same source, so that one fault can be followed
    // through both.
    EXPECT_EQ(faults.faults[0].Source, errors[0].Source);
}

}  // namespace
}  // namespace hosttest
