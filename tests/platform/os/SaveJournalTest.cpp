// The journal of a save of several files: its text, and where it is kept.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/FileReplace.h"
#include "platform/os/SaveJournal.h"
#include "platform/os/StateFolder.h"
#include "platform/vb/Error.h"
#include "support/StateHome.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison and not as an exception.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The journal goes through FormatJournal and ParseJournal and is compared field by field. The same
// text is then damaged in two ways, by cutting it and by changing one letter.
TEST(SaveJournalText, AJournalReadsBackAsWrittenAndOneCutShortOrAlteredIsNoJournal) {
    os::SaveJournal journal;
    journal.state = os::SaveJournal::State::kUndo;
    // The second project has no id, and its path holds a tab, a percent sign and a newline. Tabs
    // part the fields of a journal line and newlines end it, so such a path reads back whole only
    // if the text escapes them.
    journal.projects = {{os::FileId{1, 2}, "/p/App.vbp"}, {std::nullopt, "/p/odd\tname%\n.vbp"}};
    // The first entry repeats the id {1, 7}, as a second hard link to the old file would. The
    // second has one id and an empty stamp, as for a file that was not there before the save.
    journal.entries = {{"/p/a b.frx", os::FileId{1, 7}, os::FileId{1, 8}, os::FileId{1, 7}, os::StampOf("old"), os::StampOf("new")},
                       {"/p/made.bas", std::nullopt, os::FileId{1, 9}, std::nullopt, os::FileStamp{}, os::StampOf("made")}};
    const std::string text = os::FormatJournal(journal);
    const auto back = os::ParseJournal(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->state, os::SaveJournal::State::kUndo);
    ASSERT_EQ(back->projects.size(), 2u);
    EXPECT_EQ(back->projects[1].path, "/p/odd\tname%\n.vbp");
    EXPECT_EQ(back->projects[0].id, (os::FileId{1, 2}));
    // An id that was not known must come back as none, not as an id of zeros.
    EXPECT_FALSE(back->projects[1].id);
    ASSERT_EQ(back->entries.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(back->entries[i].target, journal.entries[i].target);
        EXPECT_EQ(back->entries[i].old, journal.entries[i].old);
        EXPECT_EQ(back->entries[i].temp, journal.entries[i].temp);
        EXPECT_EQ(back->entries[i].undo, journal.entries[i].undo);
        EXPECT_EQ(back->entries[i].from, journal.entries[i].from);
        EXPECT_EQ(back->entries[i].to, journal.entries[i].to);
    }
    // Each proper prefix is tried, from the empty text (n = 0) to the one lacking just the final
    // newline. The length is printed for a prefix wrongly accepted.
    for (std::size_t n = 0; n < text.size(); ++n) EXPECT_FALSE(os::ParseJournal(text.substr(0, n))) << n;
    std::string altered = text;
    // "/p/a b.frx" becomes "/p/A b.frx": the length stays the same and the path is still absolute,
    // so the size in the seal still fits and only the hash can tell.
    altered[text.find("a b")] = 'A';
    EXPECT_FALSE(os::ParseJournal(altered));
}

// A journal whose paths are not absolute, or that says nothing of its state, is no journal, even when
// sealed: every path it names is one a save resolved.
TEST(SaveJournalText, ASealedTextWithARelativePathOrNoStateIsNoJournal) {
    // Puts the heading before the body and seals both with a correct size and hash, so that a
    // refusal below comes from what the body says and not from a broken seal. The "end" line is
    // not itself part of what is stamped.
    const auto sealed = [](std::string body) {
        body = "QorvexPlim save journal 2\n" + body;
        const auto seal = os::StampOf(body);
        // Sixteen hex digits and the terminating null. The format pads with zeros, so a small hash
        // fills the same width.
        char hash[17];
        std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(seal.hash));
        return body + "end " + std::to_string(seal.size) + ":" + hash + "\n";
    };
    // What follows the path on a file line: three ids, then two stamps written as size:hash, each
    // after a tab.
    const std::string file = "\t1:2\t1:3\t1:2\t3:0000000000000001\t3:0000000000000002\n";
    // The accepted form. The texts below differ from it in what they are meant to be refused for,
    // so this line shows that the helper and the fields are sound.
    EXPECT_TRUE(os::ParseJournal(sealed("state forward\nfile /p/a.bas" + file)));
    EXPECT_FALSE(os::ParseJournal(sealed("state forward\nfile a.bas" + file)));
    EXPECT_FALSE(os::ParseJournal(sealed("state forward\nfile ../a.bas" + file)));
    EXPECT_FALSE(os::ParseJournal(sealed("file /p/a.bas" + file)));
    // Two states contradict each other, so a second one is refused and does not override the
    // first.
    EXPECT_FALSE(os::ParseJournal(sealed("state forward\nstate undo\nfile /p/a.bas" + file)));
    EXPECT_FALSE(os::ParseJournal(sealed("state forward\ncopy /p/P.vbp.qpjournal~\n")));
}

// Gives each test a temporary folder of its own and points the state home into it, so that the
// journals and the lock of these saves stay inside root_.
class StateFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = tempfolder::Make("qp-state");
        state_.emplace(root_ / "state");
    }
    // Takes back what a case did to keep the folder from being written.
    static void Unfreeze(const fs::path& folder) {
        // Only root sets the immutable flag here, so only root has to clear it. The status is
        // taken without following links: in the case where the folder is a link, chattr must not
        // reach the folder it points to.
        if (::geteuid() == 0 && fs::is_directory(fs::symlink_status(folder)))
            (void)std::system(("chattr -i '" + folder.string() + "' 2>/dev/null").c_str());
    }
    void TearDown() override {
        // The state home is let go while its folder still exists. The steps after it report into
        // ec, so a failed cleanup does not throw out of the teardown.
        state_.reset();
        std::error_code ec;
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root_, ec);
    }
    fs::path root_;
    std::optional<StateHome> state_;
};

// The folder is made 0700 with its parents at the first save of several files, and only a folder this
// user alone may write is used: otherwise a save of several files is refused, naming the folder and
// XDG_STATE_HOME, and a save of one file, which needs no journal, goes on.
TEST_F(StateFolderTest, ASaveOfSeveralFilesNeedsAStateFolderOnlyThisUserMayWrite) {
    // Neither "deep" nor "state" exists yet, so the save has to make the parents as well as its
    // own folder.
    StateHome::Point(root_ / "deep" / "state");
    std::ofstream(root_ / "a.bas") << "old a";
    std::ofstream(root_ / "b.bas") << "old b";
    os::ReplaceReport report;
    os::ReplaceFiles({{(root_ / "a.bas").string(), "new a", std::nullopt}, {(root_ / "b.bas").string(), "new b", std::nullopt}},
                     report);
    struct ::stat st {};
    ASSERT_EQ(::stat((root_ / "deep" / "state" / "qorvexplim").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The lock file stays between saves; a journal still here would mean that the save did not
    // finish tidying.
    for (const auto& e : fs::directory_iterator(root_ / "deep" / "state" / "qorvexplim"))
        EXPECT_EQ(e.path().filename(), "saving.lock") << "the journal is removed when the save ends";
    EXPECT_EQ(os::StateFolderPath(), (root_ / "deep" / "state" / "qorvexplim").string());

    // From here on "deep/state/qorvexplim" is a folder already accepted once. The link case points
    // to it, so what is refused there is the link and not its target.
    StateHome::Point(root_ / "state");
    const fs::path folder = root_ / "state" / "qorvexplim";
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* what;
        std::function<bool()> make;  // false: the case cannot be made here
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"a link", [&] { fs::create_directory_symlink(root_ / "deep" / "state" / "qorvexplim", folder); return true; },
         "it is a symbolic link"},
        {"writable by others", [&] { fs::create_directory(folder), fs::permissions(folder, fs::perms::all); return true; },
         "other users may write it"},
        {"a file", [&] { std::ofstream(folder) << "no folder"; return true; }, "it is not a folder"},
        {"below a file", [&] { StateHome::Point(root_ / "a.bas" / "state"); return true; }, "it cannot be made"},
        {"another user's", [&] { fs::create_directory(folder); return root && ::chown(folder.c_str(), 65534, 65534) == 0; },
         "it belongs to another user (user 65534)"},
        // a read-only home: as root, whom a folder's mode does not stop, an immutable folder
        {"one this user cannot write",
         [&] {
             // Read and search rights without write stop an ordinary user. Root passes over the
             // mode, so for root the immutable flag does the work, and the case is skipped where
             // chattr fails.
             fs::create_directory(folder), fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
             return !root || std::system(("chattr +i '" + folder.string() + "' 2>/dev/null").c_str()) == 0;
         },
         "it cannot be written"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An immutable folder cannot be deleted, so the flag has to go before remove_all. On the
        // first pass there is no folder and nothing happens.
        Unfreeze(folder);
        std::error_code ec;
        fs::remove_all(root_ / "state", ec);
        fs::create_directories(root_ / "state");
        // Set again on each pass, because the "below a file" case moves the state home elsewhere.
        StateHome::Point(root_ / "state");
        if (!c.make()) continue;
        // The pass before left "one file" in a.bas, so both files get their old text back.
        std::ofstream(root_ / "a.bas", std::ios::trunc) << "old a";
        std::ofstream(root_ / "b.bas", std::ios::trunc) << "old b";
        // Stays empty if the save does not throw, and then the checks for its parts fail: a save
        // that wrongly goes through is caught.
        std::string message;
        try {
            os::ReplaceFiles({{(root_ / "a.bas").string(), "new a", std::nullopt}, {(root_ / "b.bas").string(), "new b", std::nullopt}},
                             report);
        } catch (const vb::Error& e) {
            message = e.Description;
        }
        // The path is asked for after make(), so it follows a state home the case has moved. No
        // closing bracket is expected, which leaves room for more detail after the reason.
        EXPECT_THAT(message, HasSubstr("'" + os::StateFolderPath() + "' (" + c.reason));
        EXPECT_THAT(message, HasSubstr("XDG_STATE_HOME"));
        EXPECT_THAT(message, HasSubstr("nothing was saved"));
        EXPECT_EQ(ReadBytes(root_ / "a.bas"), "old a");
        // The state folder is still unusable at this point; a single file must be replaced all the
        // same.
        os::ReplaceFile((root_ / "a.bas").string(), "one file");
        EXPECT_EQ(ReadBytes(root_ / "a.bas"), "one file");
        for (const auto& e : fs::directory_iterator(root_))
            EXPECT_EQ(e.path().string().find(".qp"), std::string::npos) << e.path();
    }
    // The last case may leave the folder immutable, and TearDown could not remove it then.
    Unfreeze(folder);
}

// Made only inside a home of this user's own: without XDG_STATE_HOME, a HOME that is another user's (root
// run with sudo -E), is not there, or is not set refuses a save of several files, naming the folder and
// XDG_STATE_HOME, and makes no folder; so does an XDG_STATE_HOME to be made in another user's folder.
TEST_F(StateFolderTest, TheStateFolderIsMadeOnlyInAHomeOfThisUsersOwn) {
    // HOME belongs to the whole process, so it is put back at the end. It is copied because the
    // pointer from getenv may not outlive a setenv, and no value means it was not set, which
    // differs from empty.
    std::optional<std::string> home;
    if (const char* was = ::getenv("HOME")) home = was;
    const bool root = ::geteuid() == 0;
    fs::create_directories(root_ / "home");
    fs::create_directories(root_ / "theirs");
    struct Case {
        const char* what;
        std::function<bool()> make;  // false: the case cannot be made here
        std::string reason;
        // A path that must not exist after the refusal; empty where there is nothing to look for.
        fs::path notMade;
    };
    const std::vector<Case> cases = {
        {"another user's home",
         [&] {
             ::unsetenv("XDG_STATE_HOME");
             ::setenv("HOME", (root_ / "home").c_str(), 1);
             // Only root can give a folder away, so for other users this answers false and the
             // case is skipped.
             return root && ::chown((root_ / "home").c_str(), 4321, 4321) == 0;
         },
         "the home folder '" + (root_ / "home").string() + "' belongs to another user (user 4321)", root_ / "home" / ".local"},
        {"a home that is not there",
         [&] {
             ::unsetenv("XDG_STATE_HOME");
             ::setenv("HOME", (root_ / "gone").c_str(), 1);
             return true;
         },
         "the home folder '" + (root_ / "gone").string() + "' is not there", root_ / "gone"},
        {"no HOME",
         [&] {
             ::unsetenv("XDG_STATE_HOME");
             ::unsetenv("HOME");
             return true;
         },
         "neither HOME nor XDG_STATE_HOME names a folder", {}},
        {"a state home in another user's folder",
         [&] {
             // HOME is still unset from the case before, so the refusal here can only come from
             // the state home and the owner of its parent.
             StateHome::Point(root_ / "theirs" / "state");
             return root && ::chown((root_ / "theirs").c_str(), 4321, 4321) == 0;
         },
         "it would be made in '" + (root_ / "theirs").string() + "' belongs to another user (user 4321)", root_ / "theirs" / "state"},
    };
    // Nothing is reset between these cases: each make() sets the variables it depends on.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.make()) continue;
        std::ofstream(root_ / "a.bas", std::ios::trunc) << "old a";
        std::ofstream(root_ / "b.bas", std::ios::trunc) << "old b";
        std::string message;
        os::ReplaceReport report;
        try {
            os::ReplaceFiles({{(root_ / "a.bas").string(), "new a", std::nullopt}, {(root_ / "b.bas").string(), "new b", std::nullopt}},
                             report);
        } catch (const vb::Error& e) {
            message = e.Description;
        }
        // Here the closing bracket is included, so the reason must match to its end.
        EXPECT_THAT(message, HasSubstr("'" + os::StateFolderPath() + "' (" + c.reason + ")"));
        EXPECT_THAT(message, HasSubstr("XDG_STATE_HOME"));
        EXPECT_THAT(message, HasSubstr("nothing was saved"));
        EXPECT_EQ(ReadBytes(root_ / "a.bas"), "old a");
        if (!c.notMade.empty()) {
            EXPECT_FALSE(fs::exists(c.notMade));
        }
    }
    // Unsetting is the right way back when HOME was not set at the start; an empty value would not
    // be the same.
    if (home) ::setenv("HOME", home->c_str(), 1);
    else ::unsetenv("HOME");
}

}  // namespace
