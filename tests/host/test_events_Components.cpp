// New components and new projects: standard names, module headers, the error form of new projects.
#include <fstream>

#include "test_launchers_Fixture.h"

namespace hosttest {
namespace {

constexpr std::string_view kFormHeader = "' Module : <Project>\r\n' Author : <Author>\r\n' Date   : <Date>";
// What kFormHeader becomes with the fixture's project, its fixed user and its fixed clock. Without
// the fixed clock the last line would change from day to day and the comparisons would fail.
constexpr std::string_view kExpandedHeader = "' Module : Project1\r\n' Author : tester\r\n' Date   : 15 Dec 2026";

// The tests either run the whole start-up through ConnectAddIn or use BareAddIn and hand a
// component or project straight to the event handler. In the second case a test that needs
// start-up to be over sets mblnStartupComplete itself.
class EventsTest : public HostTest {
protected:
    static std::string Code(vbide::VBComponent& c) {
        auto& m = *c.CodeModule();
        return m.CountOfLines() ? m.Lines(1, m.CountOfLines()) : std::string();
    }
};

TEST_F(EventsTest, StartupRenamesTheFormOfAnUntouchedProjectAndInsertsItsHeader) {
    // The options are set before ConnectAddIn because the renaming and the header are part of the
    // start-up that call runs.
    SetOption("RComWA15", "1");
    SetOption("ouloi45lwefwd", "1");
    SetOption("ghj456hgjsdfg", kFormHeader);
    ConnectAddIn();
    EXPECT_EQ(First().Name(), "frm1");
    EXPECT_EQ(First().Designer()->Root()->Value("Caption").AsText(), "");
    // Just the beginning is compared, since the form's own code may follow the header.
    EXPECT_EQ(Code(First()).substr(0, kExpandedHeader.size()), kExpandedHeader);
    EXPECT_TRUE(addin->mblnStartupComplete);
}

TEST_F(EventsTest, StartupLeavesAProjectAloneThatIsNotNew) {
    SetOption("RComWA15", "1");
    SetOption("ouloi45lwefwd", "1");
    SetOption("ghj456hgjsdfg", kFormHeader);
    // The options are the same as in the test before. This second component is the one difference,
    // and it is enough for the project not to count as new.
    project->VBComponents()->Add(vbide::vbext_ct_StdModule);
    ConnectAddIn();
    EXPECT_EQ(First().Name(), "Form1");
    // "Module :" occurs in the header both before and after its placeholders are filled in, so
    // either form of it would be found.
    EXPECT_EQ(Code(First()).find("Module :"), std::string::npos);
}

// A new form as the IDE hands it over: named Form2, its code module holding the IDE's two default lines.
std::shared_ptr<vbide::VBComponent> NewForm2(vbide::VBProject& project) {
    auto form = project.VBComponents()->Add(vbide::vbext_ct_VBForm);
    form->SetName("Form2");
    auto& code = *form->CodeModule();
    // The new form's module may already hold lines. They are cleared first so that the next call
    // leaves exactly the two lines the tests count on.
    if (code.CountOfLines()) code.DeleteLines(1, code.CountOfLines());
    // The line break at the end makes two lines of this: the statement and an empty line after it.
    code.InsertLines(1, "Option Explicit\r\n");
    return form;
}

TEST_F(EventsTest, NewFormTakesTheNextNumberOfItsPrefix) {
    SetOption("RComWA15", "1");
    ConnectAddIn();
    First().SetName("frm1");
    // With frm1 and frm3 taken the new form becomes frm4: the number follows the highest one in
    // use and the gap at 2 is not filled.
    project->VBComponents()->Add(vbide::vbext_ct_VBForm)->SetName("frm3");
    auto form = NewForm2(*project);
    ASSERT_EQ(form->CodeModule()->CountOfLines(), 2);
    addin->evtComponentsHook_ItemAdded(form);
    EXPECT_EQ(form->Name(), "frm4");
}

TEST_F(EventsTest, NewComponentIsLeftAloneBeforeStartupCompletes) {
    SetOption("RComWA15", "1");
    BareAddIn();
    auto form = NewForm2(*project);
    // mblnStartupComplete is not set here, unlike in the tests below, so the handler must leave
    // the form alone even though renaming is on.
    addin->evtComponentsHook_ItemAdded(form);
    EXPECT_EQ(form->Name(), "Form2");
}

TEST_F(EventsTest, NewComponentWithoutTheDefaultLinesKeepsItsNameAndGetsNoHeader) {
    SetOption("RComWA15", "1");
    SetOption("ouloi45lwefwd", "1");
    SetOption("ghj456hgjsdfg", kFormHeader);
    BareAddIn();
    addin->mblnStartupComplete = true;
    auto form = NewForm2(*project);
    // Start-up is complete and both options are on, so the missing default lines are the one
    // reason left for the handler to do nothing.
    form->CodeModule()->DeleteLines(1, 2);
    addin->evtComponentsHook_ItemAdded(form);
    EXPECT_EQ(form->Name(), "Form2");
    EXPECT_EQ(Code(*form), "");
}

TEST_F(EventsTest, RenamingOffStillInsertsTheHeaderOfANewComponent) {
    SetOption("RComWA15", "0");
    SetOption("ouloi45lwefwd", "1");
    SetOption("ghj456hgjsdfg", kFormHeader);
    BareAddIn();
    addin->mblnStartupComplete = true;
    auto form = NewForm2(*project);
    addin->evtComponentsHook_ItemAdded(form);
    EXPECT_EQ(form->Name(), "Form2");
    EXPECT_EQ(Code(*form).substr(0, kExpandedHeader.size()), kExpandedHeader);
}

TEST_F(EventsTest, ExistingFileAddedToTheProjectGetsNoHeaderWhateverTheRenameOption) {
    SetOption("ouloi45lwefwd", "1");
    SetOption("sfdgyu65kdsfgdf", "' header");
    const auto file = folder / "Tools.bas";
    {
        // Binary mode keeps the \r\n line ends as written, where text mode on Windows would turn
        // each \n into \r\n again.
        std::ofstream out(file, std::ios::binary);
        out << "Attribute VB_Name = \"Tools\"\r\nOption Explicit\r\n";
    }
    for (const char* rename : {"0", "1"}) {
        SetOption("RComWA15", rename);
        ConnectAddIn();
        auto module = project->VBComponents()->AddFile(file.string());
        // The Attribute line is not part of the module's code, so one line remains. A header would
        // stand before it.
        EXPECT_EQ(Code(*module), "Option Explicit") << "rename " << rename;
        // The module is removed and the add-in unloaded so that the second pass adds the same file
        // to an unchanged project under a new connection.
        project->VBComponents()->Remove(module);
        connection->Unload();
    }
}

TEST_F(EventsTest, ErrorFormMissingFromTheAddInFolderIsReported) {
    SetOption("sreg453sdfgsdfgsdfg", "1");
    // The test's own folder holds no frmVBError, so the search for it must fail. TearDown sets the
    // usual folder again.
    globals::SetAddInFolder(folder.string());
    BareAddIn();
    addin->evtProjectsHook_ItemAdded(project);
    ASSERT_EQ(Prompts().size(), 1u);
    // rfind with position 0 can match at the start alone, so this is a test of the beginning. The
    // rest of the message is left open.
    EXPECT_EQ(Prompts()[0].rfind("Form frmVBError not found, please re-extract from the Qorvex Zip file or download from ", 0), 0u);
    EXPECT_EQ(project->VBComponents()->Count(), 1);
}

TEST_F(EventsTest, ErrorFormIsAddedToAnUntouchedNewProject) {
    SetOption("sreg453sdfgsdfgsdfg", "1");
    globals::SetAddInFolder(QP_RESOURCES_DIR);
    BareAddIn();
    addin->evtProjectsHook_ItemAdded(project);
    EXPECT_TRUE(Prompts().empty());
    EXPECT_NE(project->VBComponents()->Find("frmVBError"), nullptr);
}

}  // namespace
}  // namespace hosttest
