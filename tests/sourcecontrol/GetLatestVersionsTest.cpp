// Get Latest Versions on the Inventory copy: the report, what is fetched and reloaded, what is left
// alone, the questions before unsaved changes would go, and the messages of each failure.
#include "SourceControlFixture.h"
#include "host/modConnectLaunchers.h"
#include "platform/os/Timers.h"
#include "platform/vbide/code/CodeModule.h"
#include "sourcecontrol/frmGetLatestVersions.h"

namespace sourcecontrol_test {
namespace {

// Starts the command through its launcher and reads the newest report, the last in the list.
class GetLatestTest : public SourceControlTest {
protected:
    void Run() { modConnect::Show_GetLatestVersions(); }
    // Gives a marker text when there is no report, so a comparison fails with a readable
    // difference where back() on an empty list would be undefined.
    std::string Report() const {
        const auto& reports = GetLatestVersionsReports();
        return reports.empty() ? std::string("<no report>") : reports.back()->txtReport.Text();
    }
};

TEST_F(GetLatestTest, AFileChangedInTheDatabaseIsFetchedReportedAndReloaded) {
    const std::string changed = ReadFile(work / "frmMain.frm") + "\r\nPrivate Sub Added()\r\nEnd Sub\r\n";
    // Changes the database copy only. The file in the working folder is then out of date, which
    // makes the run fetch it.
    ChangeInDatabase("frmMain.frm", changed);
    Run();
    EXPECT_EQ(Lines(Report()), (std::vector<std::string>{"Getting Latest Versions", "", "Project - $/Inventory",
                                                         "Getting - frmMain.frm", "", "Finished!"}));
    EXPECT_EQ(ReadFile(work / "frmMain.frm"), DatabaseText("frmMain.frm"));
    // A fetched file is left read-only, as a file that is not checked out.
    EXPECT_FALSE(Writable(work / "frmMain.frm"));
    auto code = Component("frmMain").CodeModule();
    // The added text ends with two lines, the Sub and its End Sub, so the last but one line is the
    // new procedure. Finding it in the code module shows that the component was reloaded and not
    // just its file replaced.
    EXPECT_EQ(code->Lines(code->CountOfLines() - 1, 1), "Private Sub Added()");
    EXPECT_FALSE(GetLatestVersionsWindow()->Visible());  // the launcher's window is hidden
    EXPECT_TRUE(GetLatestVersionsReports().back()->Visible());
    EXPECT_TRUE(errors.errors.empty());
    EXPECT_TRUE(Prompts().empty());
}

TEST_F(GetLatestTest, ACheckedOutFileIsNotFetchedAndAMissingOneIsWithOneProjectReload) {
    ChangeInDatabase("clsItem.cls", ReadFile(work / "clsItem.cls") + "' changed\r\n");
    // The file is checked out after its database copy changed, so it is both out of date and being
    // edited. Fetching it would overwrite joe's edit; the report therefore must not mention it.
    As("joe", "secret")->GetVSSItem("$/Inventory/clsItem.cls")->Checkout();
    const std::string edited = ReadFile(work / "clsItem.cls") + "' joe's edit\r\n";
    WriteFile(work / "clsItem.cls", edited);
    // A missing file is fetched even though the database copy has not changed.
    fs::remove(work / "modInventory.bas");
    Run();
    // Turns each recorded error into a failure of its own, so its number, source and text appear
    // in the output and not just the fact that the list was not empty.
    for (const auto& e : errors.errors) ADD_FAILURE() << e.Number << " " << e.Source << " " << e.Description;
    EXPECT_EQ(Lines(Report()), (std::vector<std::string>{"Getting Latest Versions", "", "Project - $/Inventory",
                                                         "Getting - modInventory.bas", "", "Finished!"}));
    EXPECT_EQ(ReadFile(work / "clsItem.cls"), edited);
    EXPECT_TRUE(fs::exists(work / "modInventory.bas"));
    ASSERT_EQ(vbe->VBProjects()->Count(), 1);
    // The project count is still one but the object is another, which shows that the whole project
    // was reloaded.
    EXPECT_NE(vbe->VBProjects()->Item(1), project);  // removed and added again
    EXPECT_TRUE(errors.errors.empty());
}

TEST_F(GetLatestTest, UnsavedChangesAreDroppedOnlyWhenThePersonSaysYes) {
    ChangeInDatabase("frmMain.frm", ReadFile(work / "frmMain.frm") + "\r\n' from the database\r\n");
    // Marks the form as unsaved directly; its code does not have to be edited for the question to
    // come up.
    Component("frmMain").SetIsDirty(true);
    user.AnswerMsgBox(forms::vbNo);
    Run();
    ASSERT_EQ(Prompts().size(), 1u);
    EXPECT_EQ(Prompts()[0], "frmMain has changes that are not saved. Reload it from MS SourceSafe and lose them?");
    // Index 3 is the first entry below the project line, after the title, an empty line and the
    // project.
    EXPECT_EQ(Lines(Report())[3], "Not reloaded, unsaved changes kept - frmMain.frm");
    EXPECT_TRUE(Component("frmMain").IsDirty());
    // A No keeps the file on disk as well as the component; fetching the file alone would leave
    // the two apart.
    EXPECT_NE(ReadFile(work / "frmMain.frm"), DatabaseText("frmMain.frm"));
    // A project to reload asks too.
    forms::ClearShownBoxes();
    fs::remove(work / "clsItem.cls");
    // frmMain is still unsaved and out of date from the first part, so its question can come again
    // before the one about the project. Both get a No.
    user.AnswerMsgBox(forms::vbNo).AnswerMsgBox(forms::vbNo);
    Run();
    EXPECT_EQ(Prompts().back(), "The project Inventory has changes that are not saved. Reload it from MS SourceSafe and lose them?");
    EXPECT_EQ(vbe->VBProjects()->Item(1), project);
    EXPECT_NE(Report().find("Not reloaded, unsaved changes kept - Project Inventory"), std::string::npos);
}

TEST_F(GetLatestTest, EachFailureHasItsMessage) {
    // A setup step that brings about one failure, and the single message expected for it.
    struct Case {
        std::function<void()> arrange;
        std::string message;
    } cases[] = {
        {[&] { SetOpt("GeLtVeSoSD143", Enciphered("wrong")); }, "The password is invalid for user joe."},
        {[&] { SetOpt("GeLaVnSSUs142", Enciphered("nobody")); }, "The user nobody could not be found in the MS SourceSafe database."},
        {[&] { SetOpt("GLVSSUCU141", "1"); }, "The user tester could not be found in the MS SourceSafe database."},
        {[&] { SetOpt("GLVSSDB140", "   "); }, "You haven't set the MS SourceSafe .ini file location in options!"},
        {[&] { SetOpt("GLVSSDB140", (root / "none.ini").string()); },
         "The MS SourceSafe database could not be opened, check the .ini file location."},
        {[&] { fs::remove(work / "mssccprj.scc"); }, "No projects under source code control could be found!"},
        {[&] { vss::SetInstalledForTests(false); },
         "MS SourceSafe V6 does not seem to be installed! Get Latest Versions will not be available until MS SourceSafe "
         "V6 is installed!"},
        {[&] { os::SetWritesHeld(true); },
         "Get Latest Versions writes files as it runs, so it does not run under --dry-run."},
    };
    // Each case needs a fresh fixture, since one bad option would hide the next. The loop begins
    // with TearDown because the framework has already run SetUp, and the last SetUp is matched by
    // the framework's own TearDown. The boxes are cleared before the case is arranged, so the
    // prompts belong to this run alone.
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        forms::ClearShownBoxes();
        c.arrange();
        Run();
        EXPECT_EQ(Prompts(), std::vector<std::string>{c.message});
        EXPECT_TRUE(GetLatestVersionsReports().empty()) << c.message;
        // After a failure the launcher's window stays on the screen and there is no report, the
        // reverse of a successful run.
        EXPECT_TRUE(GetLatestVersionsWindow()->Visible());
    }
}

TEST_F(GetLatestTest, AMissingProjectIsReportedAndTheNextOneStillWalked) {
    fs::create_directories(root / "Second");
    for (const char* name : {"Inventory.vbp", "modInventory.bas", "clsItem.cls", "frmItem.frm", "frmMain.frm", "frmMain.frx"})
        fs::copy_file(work / name, root / "Second" / name);
    std::error_code ec;
    for (auto& e : fs::directory_iterator(root / "Second")) fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add, ec);
    // Points the first project to a database path that does not exist, while the copy in Second
    // keeps the valid one.
    WriteFile(work / "mssccprj.scc", SccText("Inventory.vbp", "\"$/Gone\", B"));
    WriteFile(root / "Second" / "mssccprj.scc", SccText("Inventory.vbp", "\"$/Inventory\", B"));
    // The database project now has Second as its working folder, so that is where the walk of the
    // second project looks for its files.
    vss::SetWorkingFolder(ini, "$/Inventory", (root / "Second").string());
    vbe->VBProjects()->AddFromFile((root / "Second" / "Inventory.vbp").string());
    // With this setting the run goes through both loaded projects and not just one.
    SetOpt("esrfh304fghe", "Project Group");
    ChangeInDatabase("frmMain.frm", "new main");
    Run();
    EXPECT_EQ(Prompts(), std::vector<std::string>{"MS SourceSafe can't find the project in the database!"});
    // The project that was not found still has its line in the report, and the message box does
    // not end the run: the next project is walked and its changed file fetched.
    EXPECT_EQ(Lines(Report()), (std::vector<std::string>{"Getting Latest Versions", "", "Project - $/Gone",
                                                         "Project - $/Inventory", "Getting - frmMain.frm", "", "Finished!"}));
}

TEST_F(GetLatestTest, ASecondStartDuringARunIsRefusedAndTheReportStaysOpenUnderIt) {
    ChangeInDatabase("frmMain.frm", "new main");
    bool tried = false;
    // The posted step runs while Run() is still busy, which is how a second start can fall into
    // the first. The flag proves that it ran at all; without it, the expectations inside could be
    // skipped unnoticed.
    os::Post([&] {
        tried = true;
        modConnect::Show_GetLatestVersions();
        // A click on Close during the run must not unload the report, because the run is still
        // writing to it.
        GetLatestVersionsReports().back()->cmdClose.UserClick();
        EXPECT_TRUE(GetLatestVersionsReports().back()->IsLoaded());
    });
    Run();
    EXPECT_TRUE(tried);
    EXPECT_EQ(Prompts(), std::vector<std::string>{
                             "Another SourceSafe run is still going on; start Get Latest Versions again when it has finished."});
    EXPECT_EQ(Lines(Report()).back(), "Finished!");
    // The same click works once the run is over.
    GetLatestVersionsReports().back()->cmdClose.UserClick();
    EXPECT_FALSE(GetLatestVersionsReports().back()->IsLoaded());
}

TEST_F(GetLatestTest, AutoCloseUnloadsTheReportAndTheRenderingMatches) {
    ChangeInDatabase("frmMain.frm", "new main");
    Run();
    golden::Expect("sourcecontrol", GetLatestVersionsReports().back()->Render(), "frmGetLatestVersions.txt");
    SetOpt("aehrf456gadshfsadf", "1");
    // Changes the file once more, so the second run has something to fetch as well.
    ChangeInDatabase("frmMain.frm", "newer main");
    Run();
    // The report closes itself but stays in the list, which is why it can still be asked here.
    // Closing the command's window is what empties the list.
    EXPECT_FALSE(GetLatestVersionsReports().back()->IsLoaded());
    host::tools::Close("frmGetLatestVersions");
    EXPECT_TRUE(GetLatestVersionsReports().empty());
}

}  // namespace
}  // namespace sourcecontrol_test
