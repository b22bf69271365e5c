// Multi Check-In on the Inventory copy: the run user's check-outs (in any letter case) committed, saved
// once first, then marked or checked out again; other users' check-outs left alone.
#include <git2.h>

#include "SourceControlFixture.h"
#include "host/modConnectLaunchers.h"
#include "platform/vbide/code/CodeModule.h"
#include "sourcecontrol/frmMultiCheckIn.h"

namespace sourcecontrol_test {
namespace {

// Runs the check-in command against a database holding the Inventory project, then compares its
// report, the version history, the working files and the icon states. Tests first prepare
// check-outs and stored options, then call Run, then look at the results. Report reads the last
// report window, while Authors opens the database's bare git repository directly, so versions are
// counted without going through the command itself.
class MultiCheckInTest : public SourceControlTest {
protected:
    void Run() { modConnect::Show_MultiCheckIn(); }
    // An empty list yields a placeholder, because back() on an empty vector is undefined; a
    // comparison then fails with readable text.
    std::string Report() const {
        const auto& reports = MultiCheckInReports();
        return reports.empty() ? std::string("<no report>") : reports.back()->txtReport.Text();
    }
    // Authors of the branch's versions, newest first.
    std::vector<std::string> Authors() {
        // libgit2 counts its init calls, so this one is paired with the shutdown below, after the
        // walk and the repository have been freed.
        git_libgit2_init();
        git_repository* repo = nullptr;
        git_repository_open_bare(&repo, (root / "db" / "data.git").c_str());
        git_revwalk* walk = nullptr;
        git_revwalk_new(&walk, repo);
        git_revwalk_push_ref(walk, "refs/heads/main");
        std::vector<std::string> out;
        git_oid id;
        while (git_revwalk_next(&id, walk) == 0) {
            git_commit* c = nullptr;
            git_commit_lookup(&c, repo, &id);
            // The name belongs to the commit, so it is copied into a string before
            // git_commit_free.
            out.push_back(git_commit_author(c)->name);
            git_commit_free(c);
        }
        git_revwalk_free(walk);
        git_repository_free(repo);
        git_libgit2_shutdown();
        return out;
    }
};

TEST_F(MultiCheckInTest, TheUsersCheckOutsAreSavedOnceCommittedAndMarked) {
    // The check-outs are made as JOE while the commit is expected from joe, which covers matching
    // the user without regard to case.
    auto joe = As("JOE", "secret");
    joe->GetVSSItem("$/Inventory/frmMain.frm")->Checkout();
    joe->GetVSSItem("$/Inventory/modInventory.bas")->Checkout();
    As("ann", "pw2")->GetVSSItem("$/Inventory/clsItem.cls")->Checkout();
    auto code = Component("frmMain").CodeModule();
    // The line is added only in the IDE's module, so it can reach the database only if the run
    // saves the component first.
    code->InsertLines(code->CountOfLines() + 1, "' edited in the IDE");
    ASSERT_TRUE(Component("frmMain").IsDirty());
    // Counted after the check-outs, so that only versions made by the run itself make a
    // difference.
    const auto before = Authors().size();
    Run();
    // ann's check-out is left, and the report says so
    EXPECT_EQ(Lines(Report()), (std::vector<std::string>{"Checking in all checked out files", "", "Project - $/Inventory",
                                                         "Not checked in, checked out to ann - clsItem.cls",
                                                         "Checked in - frmMain.frm", "Checked in - modInventory.bas", "",
                                                         "Finished!"}));
    EXPECT_TRUE(errors.errors.empty());
    const auto authors = Authors();
    EXPECT_EQ(authors.size(), before + 1);  // modInventory.bas had no change
    EXPECT_EQ(authors.front(), "joe");
    // Equality alone would also hold if the edit were missing from both texts, hence the search
    // for the added line as well.
    EXPECT_EQ(DatabaseText("frmMain.frm"), ReadFile(work / "frmMain.frm"));
    EXPECT_NE(DatabaseText("frmMain.frm").find("' edited in the IDE"), std::string::npos);
    EXPECT_EQ(ReadFile(work / "frmMain.frx"), kFrx);
    EXPECT_FALSE(Component("frmMain").IsDirty());
    EXPECT_EQ(Component("frmMain").IconState(), 1);
    EXPECT_EQ(Component("modInventory").IconState(), 1);
    EXPECT_EQ(Component("clsItem").IconState(), 0);
    auto check = As("joe", "secret");
    EXPECT_EQ(check->GetVSSItem("$/Inventory/frmMain.frm")->IsCheckedOut(), vss::VSSFILE_NOTCHECKEDOUT);
    // Seen from joe's session, ann's check-out reads as CHECKEDOUT; his own would read as
    // CHECKEDOUT_ME.
    EXPECT_EQ(check->GetVSSItem("$/Inventory/clsItem.cls")->IsCheckedOut(), vss::VSSFILE_CHECKEDOUT);
    EXPECT_FALSE(Writable(work / "frmMain.frm"));
}

TEST_F(MultiCheckInTest, UpdateSourceSafeChecksOutAgainWithoutMarking) {
    SetOpt("Csghfgs308pdate", "1");
    SetOpt("GLVSSUCU141", "1");  // the current user, whatever name is stored
    os::SetUserNameForTests("Joe");
    // The stored name is ann's, so a commit by joe shows that the system's user name was taken,
    // with "Joe" matching joe.
    SetOpt("GeLaVnSSUs142", Enciphered("ann"));
    As("joe", "secret")->GetVSSItem("$/Inventory/frmMain.frm")->Checkout();
    // Changing the file on disk gives the run something to commit.
    WriteFile(work / "frmMain.frm", ReadFile(work / "frmMain.frm") + "' on disk\r\n");
    Run();
    EXPECT_EQ(Lines(Report()), (std::vector<std::string>{"Checking in all checked out files", "", "Project - $/Inventory",
                                                         "Updated - frmMain.frm", "", "Finished!"}));
    EXPECT_EQ(Authors().front(), "joe");
    EXPECT_EQ(Component("frmMain").IconState(), 0);
    EXPECT_EQ(As("joe", "secret")->GetVSSItem("$/Inventory/frmMain.frm")->IsCheckedOut(), vss::VSSFILE_CHECKEDOUT_ME);
    // The file is still checked out, so it stays writable, unlike after a plain check-in.
    EXPECT_TRUE(Writable(work / "frmMain.frm"));
}

TEST_F(MultiCheckInTest, AWrongPasswordIsNamedAndNoReportIsMade) {
    SetOpt("GeLtVeSoSD143", Enciphered("guess"));
    Run();
    EXPECT_EQ(Prompts(), std::vector<std::string>{"The password is invalid for user joe."});
    EXPECT_TRUE(MultiCheckInReports().empty());
    // The command's window exists and can be rendered although the refused password left no
    // report.
    golden::Expect("sourcecontrol", MultiCheckInWindow()->Render(), "frmMultiCheckIn.txt");
}

}  // namespace
}  // namespace sourcecontrol_test
