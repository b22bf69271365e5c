// The SourceSafe stand-in: opening, items and working folders, get / check-out / check-in, the
// ini's password hashes, and the database's promises under concurrent and killed processes.
#include <git2.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "platform/vb/Error.h"
#include "platform/vss/VSSDatabase.h"
#include "support/DurabilityLog.h"

namespace fs = std::filesystem;

namespace {

// Turns the outcome of a step into a number that EXPECT_EQ can compare: the vb::Error's Number, or
// 0 when the step completes. An exception of another type is not caught here and fails the test
// that called it.
long ErrorOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const vb::Error& e) {
        return e.Number;
    }
    return 0;
}

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the file's whole text. The owner's write bit is added first, because files that were
// added, fetched or checked in are left read-only and the stream would otherwise fail to open
// without a word. The error code absorbs the case of a file that does not exist yet.
void Write(const fs::path& p, const std::string& text) {
    std::error_code ec;
    fs::permissions(p, fs::perms::owner_write, fs::perm_options::add, ec);
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

// Looks at the owner's permission bit instead of trying to open the file, so the answer does not
// depend on the rights of the account running the tests. The path must exist: for a missing file
// status() gives perms::unknown, which has this bit set.
bool Writable(const fs::path& p) {
    return (fs::status(p).permissions() & fs::perms::owner_write) != fs::perms::none;
}

// Gives a test a fresh database with users joe and ann, each with an own working folder for
// $/Billing, which holds three files and the empty project Sub. Everything lies under root, so one
// removal cleans up. SetUp's five additions come on top of one version the new database already
// has, hence the 6 that the history tests count from.
class VssTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time in separate
        // folders.
        root = fs::temp_directory_path() / ("qp-vss-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, so a folder left by an earlier run that ended before
        // TearDown is cleared first.
        fs::remove_all(root);
        fs::create_directories(root / "work");
        fs::create_directories(root / "ann");
        vss::CreateDatabase((root / "db").string(), "joe", "secret");
        ini = (root / "db" / "srcsafe.ini").string();
        vss::AddUser(ini, "ann", "pw2");
        // The folders are recorded in the ini before $/Billing exists in the database; the project
        // itself is created a few lines below. The call without a user sets the folder joe's items
        // resolve to, the next one ann's.
        vss::SetWorkingFolder(ini, "$/Billing", (root / "work").string());
        vss::SetWorkingFolder(ini, "$/Billing", (root / "ann").string(), "ann");
        // Local to SetUp, so a test opens its own connection and reads what was really stored.
        vss::VSSDatabase db;
        db.Open(ini, "joe", "secret");
        auto billing = db.GetVSSItem("$/")->NewSubproject("Billing");
        for (const char* name : {"a.bas", "b.bas", "Billing.vbp"}) {
            Write(root / "work" / name, std::string("text of ") + name + "\r\n");
            billing->Add((root / "work" / name).string());
        }
        // An empty subproject, so that listing Billing meets a project as well as files.
        billing->NewSubproject("Sub");
    }
    void TearDown() override {
        // The installed flag outlives the test object. Left at false, it would make the creation
        // of a VSSDatabase fail in whichever test runs next.
        vss::SetInstalledForTests(true);
        std::error_code ec;
        // Restores full owner rights before the removal, since the tests leave read-only files
        // behind. Errors go to ec so that a failed cleanup step is not reported as a failure of
        // the test.
        for (auto& e : fs::recursive_directory_iterator(root, ec))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root, ec);
    }
    // Opens the fixture's database in a new object that the caller owns. A refused login comes out
    // as the vb::Error that Open throws.
    std::unique_ptr<vss::VSSDatabase> OpenAs(const char* user, const char* password) {
        auto db = std::make_unique<vss::VSSDatabase>();
        db->Open(ini, user, password);
        return db;
    }
    // The author of the branch's latest version.
    std::string LatestAuthor() {
        // libgit2 counts its initialisations, so this pair with the shutdown below can run while
        // other code in the process also has the library in use.
        git_libgit2_init();
        git_repository* repo = nullptr;
        EXPECT_EQ(git_repository_open_bare(&repo, (root / "db" / "data.git").c_str()), 0);
        git_oid tip;
        git_reference_name_to_id(&tip, repo, "refs/heads/main");
        git_commit* commit = nullptr;
        git_commit_lookup(&commit, repo, &tip);
        // Copied into a string because the signature belongs to the commit, which is freed on the
        // next line.
        std::string author = git_commit_author(commit)->name;
        git_commit_free(commit);
        git_repository_free(repo);
        git_libgit2_shutdown();
        return author;
    }
    // The branch's versions, the latest first: each one's message and tree.
    static std::vector<std::string> History(const fs::path& repository) {
        git_libgit2_init();
        git_repository* repo = nullptr;
        EXPECT_EQ(git_repository_open_bare(&repo, repository.c_str()), 0);
        std::vector<std::string> out;
        git_oid at;
        git_reference_name_to_id(&at, repo, "refs/heads/main");
        // Follows the first parent from the tip back to the version that has none. A commit that
        // cannot be looked up also ends the walk, which then shows as a shorter history.
        for (;;) {
            git_commit* commit = nullptr;
            if (git_commit_lookup(&commit, repo, &at) != 0) break;
            // Commit ids and times are left out on purpose: they differ between two databases
            // filled at different moments, while message and tree must be equal when the same
            // steps were taken.
            out.push_back(std::string(git_commit_message(commit)) + " " + git_oid_tostr_s(git_commit_tree_id(commit)));
            const git_oid* parent = git_commit_parent_id(commit, 0);
            // The parent's id lies inside the commit, so it is copied before the commit is freed.
            // Afterwards the pointer is merely tested for null, not followed.
            if (parent) at = *parent;
            git_commit_free(commit);
            if (!parent) break;
        }
        git_repository_free(repo);
        git_libgit2_shutdown();
        return out;
    }
    fs::path root;
    std::string ini;
};

TEST_F(VssTest, OpenSelectsTheErrorOfEachFault) {
    // An ini of "*" stands for the fixture's own file, whose path is not known until the test
    // runs.
    struct Case {
        std::string ini, user, password;
        long error;
    } cases[] = {
        {"", "joe", "secret", vss::kNotOpened},
        {"/nonexistent/srcsafe.ini", "joe", "secret", vss::kNotOpened},
        {"*", "nobody", "secret", vss::kUserNotFound},
        {"*", "joe", "wrong", vss::kWrongPassword},
        {"*", "joe", "", vss::kWrongPassword},
        {"*", "JOE", "secret", 0},
    };
    for (const auto& c : cases) {
        vss::VSSDatabase db;
        // The name is judged before the password: "nobody" with joe's valid password gives
        // kUserNotFound, not kWrongPassword. Names match without regard to case, passwords must be
        // given, and an empty one is refused like a wrong one.
        EXPECT_EQ(ErrorOf([&] { db.Open(c.ini == "*" ? ini : c.ini, c.user, c.password); }), c.error) << c.user << c.ini;
    }
    auto db = OpenAs("JOE", "secret");
    // Username reports the spelling stored in the ini, not the one typed at login.
    EXPECT_EQ(db->Username(), "joe");
}

TEST_F(VssTest, TheIniKeepsOnlySaltedHashes) {
    const std::string text = Read(ini);
    EXPECT_EQ(text.find("secret"), std::string::npos);
    EXPECT_EQ(text.find("pw2"), std::string::npos);
    // An entry is the name, an equals sign and the hash; $y$ is the crypt prefix of yescrypt.
    EXPECT_NE(text.find("joe=$y$"), std::string::npos) << text;
    EXPECT_NE(vss::HashPassword("secret"), vss::HashPassword("secret"));  // salted
    EXPECT_TRUE(vss::PasswordMatches("secret", vss::HashPassword("secret")));
    // A stored plain password must not match itself, or an ini edited by hand could hold one.
    EXPECT_FALSE(vss::PasswordMatches("secret", "secret"));
}

// A database made with an object to open comes open as its first user, ready for items; the password it
// was made with is what later opens check.
TEST_F(VssTest, ANewDatabaseCanComeOpenAsItsFirstUser) {
    const fs::path folder = root / "second";
    vss::VSSDatabase made;
    vss::CreateDatabase(folder.string(), "Ann", "pw3", &made);
    ASSERT_TRUE(made.IsOpen());
    EXPECT_EQ(made.Username(), "Ann");
    // Works through the object CreateDatabase filled, with no call of Open in between.
    Write(root / "work" / "c.bas", "text of c\r\n");
    made.GetVSSItem("$/")->NewSubproject("Other")->Add((root / "work" / "c.bas").string());
    const std::string second = (folder / "srcsafe.ini").string();
    vss::VSSDatabase wrong;
    // "secret" is valid for joe in the fixture's database but not here, and "ann" matches "Ann",
    // so the password is what fails.
    EXPECT_EQ(ErrorOf([&] { wrong.Open(second, "ann", "secret"); }), vss::kWrongPassword);
    vss::VSSDatabase right;
    right.Open(second, "ann", "pw3");
    EXPECT_EQ(right.GetVSSItem("$/Other/c.bas")->Name(), "c.bas");
    // A folder that already holds a database is refused, even when user, password and object are
    // those it was made with.
    EXPECT_EQ(ErrorOf([&] { vss::CreateDatabase(folder.string(), "Ann", "pw3", &made); }), vss::kExists);
}

TEST_F(VssTest, CreatingAnObjectFailsWith429WhenNotInstalled) {
    vss::SetInstalledForTests(false);
    // The constructor itself throws, before any Open. TearDown sets the flag back.
    EXPECT_EQ(ErrorOf([] { vss::VSSDatabase db; }), vss::kNotInstalled);
}

TEST_F(VssTest, ProjectItemsAreTheDirectChildrenWithTheirWorkingFolders) {
    auto db = OpenAs("joe", "secret");
    db->SetCurrentProject("$/Billing");
    EXPECT_EQ(db->CurrentProject(), "$/Billing");
    auto project = db->GetVSSItem(db->CurrentProject());
    EXPECT_EQ(project->Type(), vss::VSSITEM_PROJECT);
    std::vector<std::string> seen;
    for (const auto& item : project->Items(false))
        seen.push_back(item->Name() + ":" + std::to_string(item->Type()) + ":" + item->LocalSpec());
    const std::string work = (root / "work").string();
    // Files (type 1) and projects (type 0) come in one list sorted by character code, so capitals
    // precede small letters: Billing.vbp, Sub, a.bas, b.bas. Sub is listed without its contents.
    EXPECT_EQ(seen, (std::vector<std::string>{"Billing.vbp:1:" + work + "/Billing.vbp", "Sub:0:" + work + "/Sub",
                                              "a.bas:1:" + work + "/a.bas", "b.bas:1:" + work + "/b.bas"}));
    EXPECT_EQ(ErrorOf([&] { db->GetVSSItem("$/Nothing"); }), vss::kNotFound);
    // Dots are not resolved as in a file system; the path simply names no item.
    EXPECT_EQ(ErrorOf([&] { db->GetVSSItem("$/Billing/../x"); }), vss::kNotFound);
    // Another user's own folder.
    auto ann = OpenAs("ann", "pw2");
    EXPECT_EQ(ann->GetVSSItem("$/Billing/a.bas")->LocalSpec(), (root / "ann" / "a.bas").string());
}

TEST_F(VssTest, GetWritesTheLatestVersionReadOnlyAndCheckOutMakesItWritable) {
    auto db = OpenAs("joe", "secret");
    auto a = db->GetVSSItem("$/Billing/a.bas");
    EXPECT_FALSE(Writable(root / "work" / "a.bas"));  // Add leaves it checked in
    EXPECT_FALSE(a->IsDifferent());
    Write(root / "work" / "a.bas", "local edit");
    EXPECT_TRUE(a->IsDifferent());
    // Get overwrites the local edit without asking and leaves the file read-only again.
    a->Get();
    EXPECT_EQ(Read(root / "work" / "a.bas"), "text of a.bas\r\n");
    EXPECT_FALSE(Writable(root / "work" / "a.bas"));
    fs::remove(root / "work" / "a.bas");
    // A missing local file counts as different.
    EXPECT_TRUE(a->IsDifferent());
    a->Get();
    EXPECT_FALSE(a->IsDifferent());

    a->Checkout();
    EXPECT_TRUE(Writable(root / "work" / "a.bas"));
    EXPECT_EQ(a->IsCheckedOut(), vss::VSSFILE_CHECKEDOUT_ME);
    // The list of check-outs counts from 1, as VB collections do.
    EXPECT_EQ(a->Checkouts().Item(1).Username(), "joe");
    auto ann = OpenAs("ann", "pw2");
    auto annA = ann->GetVSSItem("$/Billing/a.bas");
    // The state is relative to the user who asks: the same check-out is CHECKEDOUT_ME for joe and
    // CHECKEDOUT for ann.
    EXPECT_EQ(annA->IsCheckedOut(), vss::VSSFILE_CHECKEDOUT);
    EXPECT_EQ(ErrorOf([&] { annA->Checkout(); }), vss::kCheckedOutElsewhere);
    // Someone else's check-out does not help ann: a check-in needs her own.
    EXPECT_EQ(ErrorOf([&] { annA->Checkin(); }), vss::kNotCheckedOut);
    EXPECT_EQ(db->GetVSSItem("$/Billing/b.bas")->IsCheckedOut(), vss::VSSFILE_NOTCHECKEDOUT);
}

// A get and a check-out write the module whole, and versions written at once the store's pack and its
// index: each made durable before its rename and its folder after.
TEST_F(VssTest, AGetACheckOutAndHeldVersionsMakeWhatTheyWriteDurable) {
    auto db = OpenAs("joe", "secret");
    auto a = db->GetVSSItem("$/Billing/a.bas");
    // With the file gone, the get has to write it anew, so there is a write for the log to judge.
    fs::remove(root / "work" / "a.bas");
    {
        // Each log lives in its own block, so it covers the one operation under test and not the
        // preparations around it.
        durability::Log log;
        a->Get();
        EXPECT_EQ(log.Durable((root / "work" / "a.bas").string()), "");
    }
    fs::remove(root / "work" / "a.bas");
    {
        durability::Log log;
        a->Checkout();
        EXPECT_EQ(log.Durable((root / "work" / "a.bas").string()), "");
    }
    db->HoldVersions();
    // Written and added before the log starts; what is judged below is the writing of the held
    // versions alone.
    Write(root / "work" / "held.bas", "held");
    db->GetVSSItem("$/Billing")->Add((root / "work" / "held.bas").string());
    {
        durability::Log log;
        db->WriteHeldVersions();
        EXPECT_EQ(log.AllDurable(), "");
    }
}

// The preview of a check-out or check-in refuses what the real one refuses, and changes nothing.
TEST_F(VssTest, ThePreviewOfACheckOutOrInRefusesWhatTheRealOneRefuses) {
    auto db = OpenAs("joe", "secret");
    auto a = db->GetVSSItem("$/Billing/a.bas");
    EXPECT_EQ(ErrorOf([&] { a->CanCheckin(); }), vss::kNotCheckedOut);
    EXPECT_EQ(ErrorOf([&] { a->CanCheckout(); }), 0);
    // The successful preview took no check-out and left the file read-only.
    EXPECT_EQ(a->IsCheckedOut(), vss::VSSFILE_NOTCHECKEDOUT);
    EXPECT_FALSE(Writable(root / "work" / "a.bas"));
    a->Checkout();
    EXPECT_EQ(ErrorOf([&] { a->CanCheckin(); }), 0);
    // A second check-out is refused to the holder too, with the same error another user gets.
    EXPECT_EQ(ErrorOf([&] { a->CanCheckout(); }), vss::kCheckedOutElsewhere);
    // The database object is a temporary that ends with this statement, so the item must stay
    // usable without it.
    auto ann = OpenAs("ann", "pw2")->GetVSSItem("$/Billing/a.bas");
    EXPECT_EQ(ErrorOf([&] { ann->CanCheckout(); }), vss::kCheckedOutElsewhere);
    EXPECT_EQ(ErrorOf([&] { ann->CanCheckin(); }), vss::kNotCheckedOut);
    fs::remove(root / "work" / "a.bas");
    // With the local file gone there is nothing to check in. Preview and real call fail alike, and
    // the check-out survives, so the user can restore the file and try again.
    EXPECT_EQ(ErrorOf([&] { a->CanCheckin(); }), 53);
    EXPECT_EQ(ErrorOf([&] { a->Checkin(); }), 53);
    EXPECT_EQ(a->IsCheckedOut(), vss::VSSFILE_CHECKEDOUT_ME);
}

TEST_F(VssTest, CheckInCommitsTheLocalFileAsTheUserAndEndsTheCheckOut) {
    auto ann = OpenAs("ANN", "pw2");
    auto a = ann->GetVSSItem("$/Billing/a.bas");
    a->Checkout();
    EXPECT_EQ(Read(root / "ann" / "a.bas"), "text of a.bas\r\n");  // fetched into ann's folder
    Write(root / "ann" / "a.bas", "ann's text\r\n");
    a->Checkin();
    // The version carries the stored name "ann", although the login was "ANN".
    EXPECT_EQ(LatestAuthor(), "ann");
    EXPECT_EQ(a->IsCheckedOut(), vss::VSSFILE_NOTCHECKEDOUT);
    EXPECT_FALSE(Writable(root / "ann" / "a.bas"));
    auto joe = OpenAs("joe", "secret");
    auto joeA = joe->GetVSSItem("$/Billing/a.bas");
    // Joe's copy is untouched by ann's check-in; it differs from the latest version until he gets
    // it.
    EXPECT_TRUE(joeA->IsDifferent());
    joeA->Get();
    EXPECT_EQ(Read(root / "work" / "a.bas"), "ann's text\r\n");
}

TEST_F(VssTest, ItemNamesThatLeaveTheWorkingFolderAreRefused) {
    // A repository written by another program may hold any name git allows.
    git_libgit2_init();
    git_repository* repo = nullptr;
    ASSERT_EQ(git_repository_open_bare(&repo, (root / "db" / "data.git").c_str()), 0);
    git_oid tip, blob, tree, commit;
    git_reference_name_to_id(&tip, repo, "refs/heads/main");
    git_commit* parent = nullptr;
    git_commit_lookup(&parent, repo, &tip);
    git_tree* base = nullptr;
    git_commit_tree(&base, parent);
    git_blob_create_from_buffer(&blob, repo, "evil", 4);
    git_tree_update update{};
    update.action = GIT_TREE_UPDATE_UPSERT;
    update.id = blob;
    update.filemode = GIT_FILEMODE_BLOB;
    // To git a backslash is an ordinary character, so what follows "Billing/" is a single entry
    // name. Read as a path with backslash separators it would climb out of the working folder.
    update.path = "Billing/..\\..\\evil.bas";
    // Writes new trees for Billing and the root and yields the new root's id; the existing trees
    // are not altered.
    ASSERT_EQ(git_tree_create_updated(&tree, repo, base, 1, &update), 0);
    git_tree* newTree = nullptr;
    git_tree_lookup(&newTree, repo, &tree);
    git_signature* sig = nullptr;
    git_signature_now(&sig, "other", "other@x");
    const git_commit* parents[] = {parent};
    // Naming the branch moves it to the new commit, which libgit2 allows only if the first parent
    // is the current tip.
    ASSERT_EQ(git_commit_create(&commit, repo, "refs/heads/main", sig, sig, nullptr, "evil", newTree, 1, parents), 0);
    git_signature_free(sig);
    git_tree_free(newTree);
    git_tree_free(base);
    git_commit_free(parent);
    git_repository_free(repo);
    git_libgit2_shutdown();

    auto db = OpenAs("joe", "secret");
    // Without this flag the test would pass unnoticed if the listing left the entry out. The item
    // may be listed and named; asking for its local path or getting it is what must fail.
    bool found = false;
    for (const auto& item : db->GetVSSItem("$/Billing")->Items()) {
        if (item->Name().find("evil") == std::string::npos) continue;
        found = true;
        EXPECT_EQ(ErrorOf([&] { item->LocalSpec(); }), vss::kBadItemName);
        EXPECT_EQ(ErrorOf([&] { item->Get(); }), vss::kBadItemName);
    }
    EXPECT_TRUE(found);
    EXPECT_FALSE(fs::exists(root / "evil.bas"));
}

// ---- several processes --------------------------------------------------------------------------------

// Runs body in a child process; its exit status is 0 when body returned true.
pid_t Spawn(const std::function<bool()>& body) {
    const pid_t pid = ::fork();
    // The child must not return into the test runner. An exception becomes status 1, and _exit
    // skips the exit handlers and the flushing of buffers inherited from the parent. A failed
    // EXPECT inside body would not reach the parent, so body has to report by its result or by
    // throwing.
    if (pid == 0) {
        bool ok = false;
        try {
            ok = body();
        } catch (...) {
        }
        ::_exit(ok ? 0 : 1);
    }
    return pid;
}

// Waits for the child and reaps it. A child ended by a signal gives -1, which no exit status can
// equal.
int Status(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(VssTest, OfTwoProcessesCheckingOutOneFileOneWins) {
    for (int round = 0; round < 5; ++round) {
        const auto attempt = [&](const char* user, const char* password) {
            return Spawn([&, user, password] {
                // Opened after the fork, so the two processes share no connection and meet only in
                // the database's files.
                vss::VSSDatabase db;
                db.Open(ini, user, password);
                db.GetVSSItem("$/Billing/b.bas")->Checkout();
                return true;
            });
        };
        // Both children are started before either is waited for; otherwise the attempts would not
        // overlap.
        const pid_t first = attempt("joe", "secret");
        const pid_t second = attempt("ann", "pw2");
        const int a = Status(first), b = Status(second);
        // The loser's Checkout throws, which Spawn turns into status 1, so exactly one status may
        // be 0.
        EXPECT_EQ((a == 0) + (b == 0), 1) << "round " << round;
        auto db = OpenAs(a == 0 ? "joe" : "ann", a == 0 ? "secret" : "pw2");
        auto item = db->GetVSSItem("$/Billing/b.bas");
        EXPECT_EQ(item->IsCheckedOut(), vss::VSSFILE_CHECKEDOUT_ME);
        // Ends the winner's check-out so that the next round starts with the file free.
        item->Checkin();
    }
}

TEST_F(VssTest, CheckInsOfDifferentFilesAtOnceAllLand) {
    std::vector<std::string> names;
    {
        auto db = OpenAs("joe", "secret");
        auto billing = db->GetVSSItem("$/Billing");
        for (int i = 0; i < 6; ++i) {
            names.push_back("m" + std::to_string(i) + ".bas");
            Write(root / "work" / names.back(), "v1");
            billing->Add((root / "work" / names.back()).string());
            db->GetVSSItem("$/Billing/" + names.back())->Checkout();
            Write(root / "work" / names.back(), "v2 of " + names.back());
        }
    }
    std::vector<pid_t> children;
    // The files differ, but each check-in adds a version to the same branch, so the children
    // compete for its tip. An update lost in that race would leave a file at "v1" or still checked
    // out.
    for (const auto& name : names)
        children.push_back(Spawn([&, name] {
            vss::VSSDatabase db;
            db.Open(ini, "joe", "secret");
            db.GetVSSItem("$/Billing/" + name)->Checkin();
            return true;
        }));
    for (pid_t child : children) EXPECT_EQ(Status(child), 0);
    auto ann = OpenAs("ann", "pw2");
    for (const auto& name : names) {
        auto item = ann->GetVSSItem("$/Billing/" + name);
        item->Get();
        EXPECT_EQ(Read(root / "ann" / name), "v2 of " + name);
        EXPECT_EQ(item->IsCheckedOut(), vss::VSSFILE_NOTCHECKEDOUT);
    }
}

// Versions held and written at once make the history that the same steps make one by one (the same
// messages and trees), in a database that git finds whole and that every operation reads afterwards.
TEST_F(VssTest, HeldVersionsMakeTheHistoryOfOneByOne) {
    fs::create_directories(root / "work" / "Forms");
    // Sixty files share seven texts, so equal contents recur among the held versions. File m59
    // gets "module 3", since 59 % 7 is 3.
    for (int i = 0; i < 60; ++i) Write(root / "work" / ("m" + std::to_string(i) + ".bas"), "module " + std::to_string(i % 7));
    Write(root / "work" / "Forms" / "f.frm", "a form");
    const auto steps = [&](vss::VSSDatabase& db, const fs::path& work) {
        auto billing = db.GetVSSItem("$/Billing");
        auto forms = billing->NewSubproject("Forms");
        for (int i = 0; i < 60; ++i) billing->Add((work / ("m" + std::to_string(i) + ".bas")).string());
        forms->Add((work / "Forms" / "f.frm").string());
        // In the held run m3.bas exists only among the held versions, so the refusal shows that
        // they are consulted too. The refused step adds no version.
        EXPECT_EQ(ErrorOf([&] { billing->Add((work / "m3.bas").string()); }), vss::kExists);
    };
    // The same steps one by one in a second database of the same start.
    fs::copy(root / "db", root / "one", fs::copy_options::recursive);
    // Taken before any step has run, so both runs start from equal files and do not disturb each
    // other's.
    fs::copy(root / "work", root / "copy", fs::copy_options::recursive);
    {
        vss::VSSDatabase db;
        db.Open((root / "one" / "srcsafe.ini").string(), "joe", "secret");
        steps(db, root / "copy");
    }
    {
        auto db = OpenAs("joe", "secret");
        db->HoldVersions();
        steps(*db, root / "work");
        EXPECT_EQ(History(root / "db" / "data.git").size(), 6u);  // nothing written yet
        db->WriteHeldVersions();
    }
    const auto held = History(root / "db" / "data.git");
    // 62 is one for the Forms project, 60 for the modules and one for the form.
    EXPECT_EQ(held.size(), 6u + 62u);
    EXPECT_EQ(held, History(root / "one" / "data.git"));
    // Needs the git program on the path; a status of 0 means it found no broken or missing object.
    EXPECT_EQ(std::system(("git -C '" + (root / "db" / "data.git").string() + "' fsck --full --strict --no-progress 2>&1").c_str()), 0);
    auto ann = OpenAs("ann", "pw2");
    auto item = ann->GetVSSItem("$/Billing/m59.bas");
    item->Checkout();
    EXPECT_EQ(Read(root / "ann" / "m59.bas"), "module 3");
    Write(root / "ann" / "m59.bas", "changed");
    item->Checkin();
    ann->GetVSSItem("$/Billing/Forms/f.frm")->Get();
    EXPECT_EQ(Read(root / "ann" / "Forms" / "f.frm"), "a form");
    // The check-in adds one version; the check-out and the get add none.
    EXPECT_EQ(History(root / "db" / "data.git").size(), 6u + 62u + 1u);
}

// Held versions are written only onto the tip they began from: when another version landed meanwhile
// they are refused, and the database keeps what it had.
TEST_F(VssTest, HeldVersionsAreRefusedWhenTheBranchMovedMeanwhile) {
    Write(root / "work" / "new.bas", "new");
    auto db = OpenAs("joe", "secret");
    db->HoldVersions();
    db->GetVSSItem("$/Billing")->Add((root / "work" / "new.bas").string());
    {
        // A second connection moves the tip while the first still holds its addition.
        auto other = OpenAs("joe", "secret");
        auto a = other->GetVSSItem("$/Billing/a.bas");
        a->Checkout();
        Write(root / "work" / "a.bas", "a again");
        a->Checkin();
    }
    // Taken after the other check-in, so the comparison shows that the refusal neither adds a
    // version nor undoes that one.
    const auto before = History(root / "db" / "data.git");
    // The refusal also drops what was held, so a caller who still wants those steps has to repeat
    // them.
    EXPECT_EQ(ErrorOf([&] { db->WriteHeldVersions(); }), vss::kStoreFailure);
    EXPECT_EQ(History(root / "db" / "data.git"), before);
    EXPECT_EQ(ErrorOf([&] { OpenAs("ann", "pw2")->GetVSSItem("$/Billing/new.bas"); }), vss::kNotFound);
    db->WriteHeldVersions();  // nothing is held any more
    EXPECT_EQ(History(root / "db" / "data.git"), before);
}

TEST_F(VssTest, AProcessKilledMidCheckInLeavesTheDatabaseWhole) {
    for (int round = 0; round < 6; ++round) {
        const pid_t child = Spawn([&] {
            vss::VSSDatabase db;
            db.Open(ini, "joe", "secret");
            auto a = db.GetVSSItem("$/Billing/a.bas");
            // Runs until it is killed, so the signal can fall in any part of a check-out, a write
            // or a check-in.
            for (int i = 0;; ++i) {
                a->Checkout();
                Write(root / "work" / "a.bas", "version " + std::to_string(i));
                a->Checkin();
            }
            return true;
        });
        // The delay grows from 30 to 145 ms in steps of 23, so the rounds strike at different
        // moments.
        std::this_thread::sleep_for(std::chrono::milliseconds(30 + 23 * round));
        ::kill(child, SIGKILL);
        // The status is of no interest, but the child must be gone before the parent opens the
        // database.
        Status(child);
        // Whatever the moment: the database opens, the latest version reads, and work goes on.
        auto db = OpenAs("joe", "secret");
        auto a = db->GetVSSItem("$/Billing/a.bas");
        // The kill may have left the file checked out to joe or free. Checking out again would be
        // refused even to him, so it is done just when nobody holds the file.
        if (a->IsCheckedOut() == vss::VSSFILE_NOTCHECKEDOUT) a->Checkout();
        Write(root / "work" / "a.bas", "after round " + std::to_string(round));
        a->Checkin();
        auto ann = OpenAs("ann", "pw2");
        ann->GetVSSItem("$/Billing/a.bas")->Get();
        EXPECT_EQ(Read(root / "ann" / "a.bas"), "after round " + std::to_string(round));
        // Compares the stored versions with joe's copies through an explicit path instead of ann's
        // own folder. The child never touched these files, so a difference would mean damage
        // beyond the file being checked in.
        for (const char* other : {"b.bas", "Billing.vbp"}) EXPECT_FALSE(ann->GetVSSItem(std::string("$/Billing/") + other)->IsDifferent(
                                                              (root / "work" / other).string()));
    }
}

}  // namespace
