// The journal of a save of several files: its text, and what the next open does with a journal that a
// save killed at each of its moments left behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "platform/os/FileReplace.h"
#include "platform/os/SaveJournal.h"
#include "platform/vb/Error.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

TEST(SaveJournalText, AJournalReadsBackAsWrittenAndOneCutShortOrAlteredIsNoJournal) {
    os::SaveJournal journal;
    journal.generation = 2;
    journal.copies = {"/p/App.vbp.qpjournal~", "/p/odd\tname%\n.vbp.qpjournal~"};
    journal.entries = {{"/p/a b.frx", "/p/a b.frx.qpundo~", os::StampOf("new"), os::StampOf("old")},
                       {"/p/made.bas", "", os::StampOf("made"), os::FileStamp{}}};
    const std::string text = os::FormatJournal(journal);
    const auto back = os::ParseJournal(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->generation, 2);
    EXPECT_EQ(back->copies, journal.copies);
    ASSERT_EQ(back->entries.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(back->entries[i].target, journal.entries[i].target);
        EXPECT_EQ(back->entries[i].temp, journal.entries[i].temp);
        EXPECT_EQ(back->entries[i].from, journal.entries[i].from);
        EXPECT_EQ(back->entries[i].to, journal.entries[i].to);
    }
    for (std::size_t n = 0; n < text.size(); ++n) EXPECT_FALSE(os::ParseJournal(text.substr(0, n))) << n;
    std::string altered = text;
    altered[text.find("a b")] = 'A';
    EXPECT_FALSE(os::ParseJournal(altered));
}

class InterruptedSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        root_ = fs::temp_directory_path() / ("qp-journal-" + std::to_string(rd()));
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    std::string Path(const std::string& name) const { return (root_ / name).string(); }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    // What P.vbp and Q.vbp list: x.frm, its x.frx.
    os::ProjectMembers Members() const {
        return [this](const std::string& project) -> std::optional<std::vector<std::string>> {
            const std::string name = fs::path(project).filename().string();
            if (name != "P.vbp" && name != "Q.vbp") return std::nullopt;
            return std::vector<std::string>{project, Path("x.frm"), Path("x.frx")};
        };
    }
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> out;
        for (auto& e : fs::directory_iterator(root_)) {
            std::ifstream in(e.path(), std::ios::binary);
            out[e.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
        }
        return out;
    }
    // The journal a save of x.frx and x.frm (in that order) writes before its renames.
    void WriteJournal(int generation = 1) const {
        os::SaveJournal j;
        j.generation = generation;
        j.copies = {os::JournalOf(Path("P.vbp"))};
        for (const char* name : {"x.frx", "x.frm"}) {
            const std::string n = name;
            if (generation == 1) j.entries.push_back({Path(n), Path(n + ".qpsave~"), os::StampOf("old " + n), os::StampOf("new " + n)});
            else j.entries.push_back({Path(n), Path(n + ".qpundo~"), os::StampOf("new " + n), os::StampOf("old " + n)});
        }
        Write("P.vbp.qpjournal~", os::FormatJournal(j));
    }
    fs::path root_;
};

TEST_F(InterruptedSaveTest, AnOpenFinishesTheRenamesOfASaveKilledAtEachMoment) {
    struct Case {
        const char* moment;
        std::map<std::string, std::string> left;  // besides P.vbp and its journal
        std::vector<std::string> replaced;
    };
    const Case cases[] = {
        {"before the first rename",
         {{"x.frx", "old x.frx"}, {"x.frm", "old x.frm"}, {"x.frx.qpsave~", "new x.frx"}, {"x.frm.qpsave~", "new x.frm"}},
         {"x.frx", "x.frm"}},
        {"between the renames", {{"x.frx", "new x.frx"}, {"x.frm", "old x.frm"}, {"x.frm.qpsave~", "new x.frm"}}, {"x.frm"}},
        {"after the last rename", {{"x.frx", "new x.frx"}, {"x.frm", "new x.frm"}}, {}},
    };
    for (const auto& c : cases) {
        for (auto& e : fs::directory_iterator(root_)) fs::remove(e.path());
        Write("P.vbp", "project");
        for (const auto& [name, bytes] : c.left) Write(name, bytes);
        WriteJournal();
        // Told only, with writes held: nothing on disk changes.
        const auto before = Files();
        const auto told = os::FinishInterruptedSave(Path("P.vbp"), false, Members());
        ASSERT_TRUE(told) << c.moment;
        EXPECT_EQ(Files(), before) << c.moment;
        // the temporaries it would rename are no leftovers of this open
        EXPECT_TRUE(os::StaleTemporaries({Path("P.vbp"), Path("x.frx"), Path("x.frm")}, false, told->kept).empty()) << c.moment;
        const auto done = os::FinishInterruptedSave(Path("P.vbp"), true, Members());
        ASSERT_TRUE(done) << c.moment;
        std::vector<std::string> expected;
        for (const auto& n : c.replaced) expected.push_back(Path(n));
        EXPECT_EQ(told->replaced, expected) << c.moment;
        EXPECT_EQ(done->replaced, expected) << c.moment;
        EXPECT_TRUE(done->finished && done->leftAlone.empty()) << c.moment;
        const std::map<std::string, std::string> whole{{"P.vbp", "project"}, {"x.frx", "new x.frx"}, {"x.frm", "new x.frm"}};
        EXPECT_EQ(Files(), whole) << c.moment;
        EXPECT_FALSE(os::FinishInterruptedSave(Path("P.vbp"), true, Members())) << c.moment;
    }
}

TEST_F(InterruptedSaveTest, AnUndoingSaveIsFinishedFromTheCopyOfTheHigherGeneration) {
    Write("P.vbp", "project");
    Write("Q.vbp", "project");
    Write("x.frx", "new x.frx");
    Write("x.frx.qpundo~", "old x.frx");
    Write("x.frm", "old x.frm");  // put back before the kill
    Write("x.frm.qpsave~", "new x.frm");
    // The undoing had replaced the journal beside Q.vbp, not yet the one beside P.vbp.
    os::SaveJournal forward{1, {os::JournalOf(Path("P.vbp")), os::JournalOf(Path("Q.vbp"))}, {}};
    os::SaveJournal back = forward;
    back.generation = 2;
    for (const char* name : {"x.frx", "x.frm"}) {
        const std::string n = name;
        forward.entries.push_back({Path(n), Path(n + ".qpsave~"), os::StampOf("old " + n), os::StampOf("new " + n)});
        back.entries.push_back({Path(n), Path(n + ".qpundo~"), os::StampOf("new " + n), os::StampOf("old " + n)});
    }
    Write("P.vbp.qpjournal~", os::FormatJournal(forward));
    Write("Q.vbp.qpjournal~", os::FormatJournal(back));
    const auto done = os::FinishInterruptedSave(Path("P.vbp"), true, Members());
    ASSERT_TRUE(done);
    EXPECT_TRUE(done->undoing);
    EXPECT_THAT(done->replaced, ElementsAre(Path("x.frx")));
    // The save's own temporary is stale now, as at any open.
    EXPECT_THAT(os::StaleTemporaries({Path("P.vbp"), Path("x.frx"), Path("x.frm")}, true), ElementsAre(Path("x.frm.qpsave~")));
    const std::map<std::string, std::string> old{
        {"P.vbp", "project"}, {"Q.vbp", "project"}, {"x.frx", "old x.frx"}, {"x.frm", "old x.frm"}};
    EXPECT_EQ(Files(), old);
}

TEST_F(InterruptedSaveTest, AFileAnotherProgramChangedSinceIsLeftWithTheSavesTextAndTheJournalStays) {
    Write("P.vbp", "project");
    Write("x.frx", "old x.frx");
    Write("x.frx.qpsave~", "new x.frx");
    Write("x.frm", "theirs");
    Write("x.frm.qpsave~", "new x.frm");
    WriteJournal();
    const auto done = os::FinishInterruptedSave(Path("P.vbp"), true, Members());
    ASSERT_TRUE(done);
    EXPECT_THAT(done->replaced, ElementsAre(Path("x.frx")));
    ASSERT_EQ(done->leftAlone.size(), 1u);
    EXPECT_EQ(done->leftAlone[0], std::make_pair(Path("x.frm"), Path("x.frm.qpsave~")));
    EXPECT_FALSE(done->finished);
    // The temporary the journal names is no leftover.
    EXPECT_TRUE(os::StaleTemporaries({Path("P.vbp"), Path("x.frx"), Path("x.frm")}, true, {Path("x.frm.qpsave~")}).empty());
    const auto files = Files();
    EXPECT_EQ(files.at("x.frm"), "theirs");
    EXPECT_EQ(files.at("x.frm.qpsave~"), "new x.frm");
    EXPECT_TRUE(files.contains("P.vbp.qpjournal~"));
}

// An undoing stopped at the rename of its second journal over the first: the whole `.new` one is the
// journal in force, and the old bytes it names are put back, not deleted.
TEST_F(InterruptedSaveTest, AWholeNewJournalOfAnUndoingIsTakenNotDeleted) {
    Write("P.vbp", "project");
    Write("x.frx", "new x.frx");
    Write("x.frx.qpundo~", "old x.frx");
    Write("x.frm", "old x.frm");
    Write("x.frm.qpsave~", "new x.frm");
    WriteJournal(1);
    const std::string forward = Files().at("P.vbp.qpjournal~");
    WriteJournal(2);
    fs::rename(Path("P.vbp.qpjournal~"), Path("P.vbp.qpjournal~.new"));
    Write("P.vbp.qpjournal~", forward);
    const auto done = os::FinishInterruptedSave(Path("P.vbp"), true, Members());
    ASSERT_TRUE(done);
    EXPECT_TRUE(done->undoing);
    EXPECT_THAT(done->replaced, ElementsAre(Path("x.frx")));
    EXPECT_TRUE(done->finished);
    const auto files = Files();
    EXPECT_EQ(files.at("x.frx"), "old x.frx");
    EXPECT_EQ(files.at("x.frm"), "old x.frm");
    EXPECT_FALSE(files.contains("P.vbp.qpjournal~") || files.contains("P.vbp.qpjournal~.new"));
}

// A file the project lists under the journal's name is a member: never read, replaced or removed as one.
TEST_F(InterruptedSaveTest, AMemberNamedLikeTheJournalIsNoJournal) {
    Write("P.vbp", "project");
    for (const char* name : {"P.vbp.qpjournal~", "P.vbp.qpjournal~.new"}) {
        Write(name, "a member of its own");
        const auto members = [&](const std::string& project) -> std::optional<std::vector<std::string>> {
            return std::vector<std::string>{project, Path(name)};
        };
        EXPECT_FALSE(os::FinishInterruptedSave(Path("P.vbp"), true, members)) << name;
        EXPECT_EQ(Files().at(name), "a member of its own") << name;
        fs::remove(Path(name));
    }
}

int RefuseRename(const char*, const char*) {
    errno = EPERM;
    return -1;
}

// A folder that refuses the renames (append-only): the open says so for each file, keeps the journal and
// the temporaries, and takes no file for one another program changed.
TEST_F(InterruptedSaveTest, RenamesTheFolderRefusesAreToldAndTheJournalStays) {
    Write("P.vbp", "project");
    Write("x.frx", "old x.frx");
    Write("x.frx.qpsave~", "new x.frx");
    Write("x.frm", "old x.frm");
    Write("x.frm.qpsave~", "new x.frm");
    WriteJournal();
    const auto before = Files();
    os::testing::SetRename(&RefuseRename);
    const auto done = os::FinishInterruptedSave(Path("P.vbp"), true, Members());
    os::testing::SetRename(nullptr);
    ASSERT_TRUE(done);
    EXPECT_TRUE(done->replaced.empty());
    EXPECT_TRUE(done->leftAlone.empty());
    ASSERT_EQ(done->refusedBy.size(), 2u);
    EXPECT_EQ(done->refusedBy[0].first, Path("x.frx"));
    EXPECT_THAT(done->refusedBy[1].second, ::testing::HasSubstr("cannot replace it: "));
    EXPECT_FALSE(done->finished);
    EXPECT_EQ(Files(), before);
}

TEST_F(InterruptedSaveTest, AJournalCutShortIsRemovedAndNoFileIsReplaced) {
    Write("P.vbp", "project");
    Write("x.frx", "old x.frx");
    Write("x.frx.qpsave~", "new x.frx");
    WriteJournal();
    const std::string text = Files().at("P.vbp.qpjournal~");
    Write("P.vbp.qpjournal~", text.substr(0, text.size() - 5));
    EXPECT_FALSE(os::FinishInterruptedSave(Path("P.vbp"), true, Members()));
    EXPECT_FALSE(Files().contains("P.vbp.qpjournal~"));
    EXPECT_EQ(Files().at("x.frx"), "old x.frx");
}

// P.vbp in p/ and Q.vbp in q/ share src/x.frm and its x.frx; a save of P whose folder it could not write
// left its journal beside x.frx, standing in for p/P.vbp.qpjournal~. The open of P finds it there and
// takes it as far as it proves itself, as one beside P.vbp; the open and the cleanup of Q leave it and the
// temporaries it names; one refused stops every save of P.
TEST_F(InterruptedSaveTest, AJournalBesideAMemberStandingInForTheProjectsIsTakenAsFarAsItProvesItself) {
    const auto members = [this](const std::string& project) -> std::optional<std::vector<std::string>> {
        const std::string name = fs::path(project).filename().string();
        if (name != "P.vbp" && name != "Q.vbp") return std::nullopt;
        return std::vector<std::string>{project, Path("src/x.frm"), Path("src/x.frx")};
    };
    const std::string journal = Path("src/x.frx.qpjournal~");
    const auto tree = [this] {
        std::map<std::string, std::string> out;
        for (auto& e : fs::recursive_directory_iterator(root_))
            if (e.is_regular_file()) {
                std::ifstream in(e.path(), std::ios::binary);
                out[fs::relative(e.path(), root_).string()] = {std::istreambuf_iterator<char>(in), {}};
            }
        return out;
    };
    const auto journalOf = [&](std::vector<std::string> insteadOf, std::vector<os::JournalEntry> more = {}) {
        os::SaveJournal j{1, {journal}, {}, std::move(insteadOf)};
        for (const char* name : {"src/x.frx", "src/x.frm"}) {
            const std::string n = name;
            j.entries.push_back({Path(n), Path(n + ".qpsave~"), os::StampOf("old " + n), os::StampOf("new " + n)});
        }
        j.entries.insert(j.entries.end(), more.begin(), more.end());
        return os::FormatJournal(j, Path("src"));
    };
    const std::string forP = os::JournalOf(Path("p/P.vbp")), forR = os::JournalOf(Path("r/R.vbp"));
    struct Case {
        const char* what;
        std::string text;
        std::string refused;  // empty: taken (standing in for P) or left (for another project)
        bool finished;
    };
    Write("victim.txt", "victim");
    const Case cases[] = {
        {"standing in for P's", journalOf({forP}), "", true},
        {"standing in for another project's", journalOf({forR}), "", false},
        {"naming a file outside the projects",
         journalOf({forP}, {{Path("victim.txt"), Path("victim.txt.qpsave~"), os::StampOf("victim"), os::StampOf("planted")}}),
         "which is no file of the projects it is kept beside", false},
        {"standing in for one beside no project file", journalOf({forP, Path("victim.txt.qpjournal~")}),
         "it stands in for '" + Path("victim.txt.qpjournal~") + "', which is beside no project file", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root_);
        for (const char* folder : {"p", "q", "src"}) fs::create_directories(root_ / folder);
        Write("p/P.vbp", "project");
        Write("q/Q.vbp", "project");
        Write("victim.txt", "victim");
        Write("victim.txt.qpsave~", "planted");
        for (const char* name : {"src/x.frx", "src/x.frm"}) {
            Write(name, "old " + std::string(name));
            Write(name + std::string(".qpsave~"), "new " + std::string(name));
        }
        Write("src/x.frx.qpjournal~", c.text);
        const auto before = tree();
        // Q's open and cleanup: not Q's save, and its temporaries are no leftovers
        EXPECT_FALSE(os::FinishInterruptedSave(Path("q/Q.vbp"), true, members));
        EXPECT_THAT(os::StaleTemporaries({Path("q/Q.vbp"), Path("src/x.frm"), Path("src/x.frx")}, true), ::testing::IsEmpty());
        EXPECT_EQ(tree(), before);
        const auto done = os::FinishInterruptedSave(Path("p/P.vbp"), true, members);
        if (c.refused.empty() && !c.finished) {
            EXPECT_FALSE(done);
            EXPECT_EQ(tree(), before);
            continue;
        }
        ASSERT_TRUE(done);
        EXPECT_EQ(done->journal, journal);
        EXPECT_EQ(done->project, Path("p/P.vbp"));
        if (!c.refused.empty()) {
            EXPECT_THAT(done->refused, ::testing::HasSubstr(c.refused));
            EXPECT_EQ(tree(), before);
            // no file of P is saved while it is there, one alone included
            os::ReplaceReport report;
            EXPECT_THROW(os::ReplaceFiles({{Path("src/x.frm"), "mine", std::nullopt}}, report, {Path("p/P.vbp")}), vb::Error);
            EXPECT_EQ(tree(), before);
            continue;
        }
        EXPECT_TRUE(done->refused.empty()) << done->refused;
        EXPECT_THAT(done->replaced, ElementsAre(Path("src/x.frx"), Path("src/x.frm")));
        EXPECT_TRUE(done->finished);
        const std::map<std::string, std::string> saved{{"p/P.vbp", "project"},         {"q/Q.vbp", "project"},
                                                       {"src/x.frx", "new src/x.frx"}, {"src/x.frm", "new src/x.frm"},
                                                       {"victim.txt", "victim"},       {"victim.txt.qpsave~", "planted"}};
        EXPECT_EQ(tree(), saved);
    }
}

TEST_F(InterruptedSaveTest, AMemberNamedLikeAnotherMembersTemporaryIsNoLeftover) {
    Write("M.bas", "m");
    Write("M.bas.qpsave~", "a member of its own");
    Write("N.bas", "n");
    Write("N.bas.qpsave~", "left by a save");
    Write("N.bas.qpundo~", "left by an undoing");
    EXPECT_THAT(os::StaleTemporaries({Path("M.bas"), Path("M.bas.qpsave~"), Path("N.bas")}, true),
                ElementsAre(Path("N.bas.qpsave~"), Path("N.bas.qpundo~")));
    EXPECT_TRUE(Files().contains("M.bas.qpsave~"));
}

}  // namespace
