// Saving what changed so that nothing is lost: a group whose projects share a module, files changed
// on disk after the open, a save that fails half-way or is killed, hidden member attributes through
// edits, and what the first and last lines of a file keep.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/os/FileReplace.h"
#include "platform/os/System.h"
#include "platform/vb/Error.h"
#include "platform/vbide/project/ProjectFile.h"
#include "support/FileSizeLimit.h"
#include "test_project_Support.h"

using namespace vbide;
using ::testing::AllOf;
using ::testing::HasSubstr;
using vbide_test::Bytes;
using vbide_test::TempDir;
using vbide_test::WriteBytes;
namespace fs = std::filesystem;

namespace {

// The bytes of every file below dir, by path relative to it.
std::map<std::string, std::string> Files(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) out[fs::relative(e.path(), dir).string()] = Bytes(e.path().string());
    return out;
}

std::string ErrorText(const std::function<void()>& f) {
    try {
        f();
    } catch (const vb::Error& e) {
        return std::to_string(e.Number) + ": " + e.Description;
    }
    return "no error";
}

// A copy of the group whose two projects share Common/modCommon.bas, opened.
struct Group {
    TempDir dir;
    std::shared_ptr<VBE> vbe = VBE::Create();
    std::shared_ptr<VBProject> app, tools;
    Group() {
        fs::copy(vbide_test::FixturePath("shared"), dir.path, fs::copy_options::recursive);
        vbe->Open(dir / "Group.vbg");
        app = vbe->VBProjects()->Item("App");
        tools = vbe->VBProjects()->Item("Tools");
    }
    std::vector<std::shared_ptr<VBProject>> Both() const { return {app, tools}; }
    std::shared_ptr<CodeModule> Code(const std::shared_ptr<VBProject>& p, const char* name) const {
        return p->VBComponents()->Item(name)->CodeModule();
    }
};

TEST(SaveShared, AModuleTwoProjectsShareIsOneText) {
    Group g;
    auto common = g.dir / "Common/modCommon.bas";
    ASSERT_EQ(g.app->VBComponents()->Item("modCommon")->FileNames(1), common);
    ASSERT_EQ(g.tools->VBComponents()->Item("modCommon")->FileNames(1), common);
    const auto before = Files(g.dir.path);

    // Changed differently in the two projects: refused before anything is written.
    g.Code(g.app, "modCommon")->InsertLines(3, "' from App");
    g.Code(g.tools, "modCommon")->InsertLines(3, "' from Tools");
    g.Code(g.app, "CDefault")->InsertLines(1, "' also changed");
    EXPECT_THAT(ErrorText([&] { SaveProjects(g.Both()); }),
                HasSubstr("75: Path/File access error: '" + common + "' is shared by App.modCommon and Tools.modCommon, "
                          "which were changed differently; nothing was saved"));
    EXPECT_EQ(Files(g.dir.path), before);
    EXPECT_TRUE(g.app->VBComponents()->Item("CDefault")->IsDirty());

    // The same change in both: one file, saved once.
    g.Code(g.tools, "modCommon")->ReplaceLine(3, "' from App");
    const SaveReport report = SaveProjects(g.Both());
    EXPECT_EQ(report.saved, (std::vector<std::string>{common, g.dir / "App/CDefault.cls"}));
    EXPECT_THAT(Bytes(common), HasSubstr("Option Explicit\r\n\r\n' from App\r\nPublic Sub Main()"));
    EXPECT_FALSE(g.app->IsDirty());
    EXPECT_FALSE(g.tools->IsDirty());
}

TEST(SaveChangedOnDisk, AFileChangedAfterTheOpenIsNotOverwrittenAndNothingIsSaved) {
    Group g;
    g.Code(g.app, "CDefault")->InsertLines(1, "' mine");
    g.Code(g.app, "modBlank")->InsertLines(1, "' mine too");
    const std::string other = "Attribute VB_Name = \"CDefault\"\r\n' another editor's work\r\n";
    WriteBytes(g.dir / "App/CDefault.cls", other);
    const auto before = Files(g.dir.path);
    EXPECT_THAT(ErrorText([&] { g.app->Save(); }),
                HasSubstr("'" + g.dir / "App/CDefault.cls" + "' (another program changed this file after it was "
                          "opened; nothing was saved)"));
    EXPECT_EQ(Files(g.dir.path), before);
    EXPECT_TRUE(g.app->VBComponents()->Item("modBlank")->IsDirty());

    // A second save of the session checks against what the first one wrote, not what was opened.
    g.app->VBComponents()->Item("CDefault")->Reload();
    g.app->Save();
    g.Code(g.app, "modBlank")->InsertLines(1, "' again");
    g.app->Save();
    EXPECT_THAT(Bytes(g.dir / "App/modBlank.bas"), HasSubstr("' again\r\n' mine too\r\n"));
    EXPECT_EQ(Bytes(g.dir / "App/CDefault.cls"), other);
}

// What the open read answers for a file only while the file is as the open found it: after another
// program's write, and after a save, the file itself must be read.
TEST(SaveChangedOnDisk, TheBytesTheOpenReadAnswerOnlyWhileTheFileIsAsItWas) {
    struct Settle {
        explicit Settle(long ms) { os::testing::SetSettleTime(ms); }
        ~Settle() { os::testing::SetSettleTime(2000); }
    };
    const std::string file = "App/CDefault.cls";
    bool settled = true;
    {
        Group fresh;  // just copied: its times are too recent to vouch for its bytes
        const std::string* read = fresh.app->VBComponents()->Item("CDefault")->BytesAsRead(settled);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(*read, Bytes(fresh.dir / file));
        EXPECT_FALSE(settled);
    }
    const Settle settle(0);
    Group g;
    const auto component = g.app->VBComponents()->Item("CDefault");
    const std::string opened = Bytes(g.dir / file);
    g.Code(g.app, "CDefault")->InsertLines(1, "' mine");  // the text changes, not what was read
    const std::string* read = component->BytesAsRead(settled);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(*read, opened);
    EXPECT_TRUE(settled);

    WriteBytes(g.dir / file, opened + "' another editor's work\r\n");
    EXPECT_EQ(component->BytesAsRead(settled), nullptr);

    Group saved;
    const auto mine = saved.app->VBComponents()->Item("modBlank");
    mine->CodeModule()->InsertLines(1, "' mine");
    saved.app->Save();
    EXPECT_EQ(mine->BytesAsRead(settled), nullptr);
}

// What an editor or a checkout does to a member while the save writes its temporaries: not overwritten,
// a deleted member not made again, nothing saved.
TEST(SaveChangedOnDisk, AMemberChangedWhileTheSaveWritesIsNotOverwrittenAndNothingIsSaved) {
    const std::pair<const char*, std::function<void(const std::string&)>> changes[] = {
        {"appended", [](const std::string& p) { std::ofstream(p, std::ios::app | std::ios::binary) << "' theirs\r\n"; }},
        {"deleted", [](const std::string& p) { fs::remove(p); }},
    };
    for (const auto& [what, change] : changes) {
        Group g;
        g.Code(g.app, "CDefault")->InsertLines(1, "' mine");
        g.Code(g.app, "modBlank")->InsertLines(1, "' mine too");
        std::map<std::string, std::string> during;
        os::testing::SetTemporariesWritten([&, change = change] {
            change(g.dir / "App/CDefault.cls");
            during = Files(g.dir.path);
        });
        const std::string error = ErrorText([&] { g.app->Save(); });
        os::testing::SetTemporariesWritten({});
        EXPECT_THAT(error, HasSubstr("'" + g.dir / "App/CDefault.cls" + "' (another program")) << what;
        EXPECT_THAT(error, HasSubstr("nothing was saved")) << what;
        std::erase_if(during, [](const auto& f) { return f.first.ends_with(".qpsave~"); });
        EXPECT_EQ(Files(g.dir.path), during) << what;
        EXPECT_TRUE(g.app->VBComponents()->Item("CDefault")->IsDirty()) << what;
        EXPECT_TRUE(g.app->VBComponents()->Item("modBlank")->IsDirty()) << what;
    }
}

TEST(SaveFailing, AWriteThatFailsLeavesEveryFileAndTheModelAsTheyWere) {
    Group g;
    g.Code(g.app, "modBlank")->InsertLines(1, "' small");
    g.Code(g.app, "CDefault")->InsertLines(1, "' " + std::string(8192, 'x'));  // over the size limit below
    const auto before = Files(g.dir.path);
    std::string error;
    {
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.Set());
        error = ErrorText([&] { g.app->Save(); });
    }
    EXPECT_THAT(error, HasSubstr("75: Path/File access error: '" + g.dir / "App/CDefault.cls" + "' (write failed"));
    EXPECT_EQ(Files(g.dir.path), before);
    EXPECT_TRUE(g.app->VBComponents()->Item("modBlank")->IsDirty());
    EXPECT_TRUE(g.app->VBComponents()->Item("CDefault")->IsDirty());
}

// What an open refuses, a save does not write: a file past the size limit (lowered here to 128 KB), a
// line past the longest an open reads, a NUL byte.
TEST(SaveUnreadable, WhatAnOpenWouldRefuseIsNotWrittenAndNothingIsSaved) {
    const std::string longLine = "' " + std::string(70'000, 'x');
    std::string manyLines;
    for (int i = 0; i < 150; ++i) manyLines += "' " + std::string(1000, 'x') + "\r\n";
    const struct {
        const char* what;
        std::string text;
        std::string said;
    } cases[] = {
        {"past the size", manyLines, "': larger than 131072 bytes, too large for a VB6 file; nothing was saved"},
        {"a long line", longLine, "line longer than 65536 characters; nothing was saved"},
        {"a NUL byte", std::string("' a\0b", 6), "the file is binary, not text; nothing was saved"},
    };
    const struct Lowered {
        Lowered() { ProjectFile::testing::SetMaxFileSize(128 * 1024); }
        ~Lowered() { ProjectFile::testing::SetMaxFileSize(0); }
    } lowered;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Group g;
        g.Code(g.app, "modBlank")->InsertLines(1, "' small");
        g.Code(g.app, "CDefault")->InsertLines(1, c.text);
        const auto before = Files(g.dir.path);
        const std::string error = ErrorText([&] { g.app->Save(); });
        EXPECT_THAT(error, AllOf(HasSubstr("321: "), HasSubstr(g.dir / "App/CDefault.cls"), HasSubstr(c.said)));
        EXPECT_EQ(Files(g.dir.path), before);
        EXPECT_TRUE(g.app->VBComponents()->Item("modBlank")->IsDirty());
        EXPECT_TRUE(g.app->VBComponents()->Item("CDefault")->IsDirty());
        // nor under another name
        const std::string elsewhere = g.dir / "App/Elsewhere.cls";
        EXPECT_FALSE(g.app->VBComponents()->Item("CDefault")->SaveAs(elsewhere));
        EXPECT_FALSE(fs::exists(elsewhere));
    }
    // a file just within the size is written, and opens again
    {
        Group g;
        // comment lines of 1,000 bytes with their line ends, the last one filling up to the limit
        std::size_t room = 128 * 1024 - Bytes(g.dir / "App/CDefault.cls").size();
        std::string fill;
        for (; room >= 2000; room -= 1000) fill += "'" + std::string(997, 'x') + "\r\n";
        fill += "'" + std::string(room - 3, 'x');
        g.Code(g.app, "CDefault")->InsertLines(1, fill);
        g.app->Save();
        EXPECT_EQ(Bytes(g.dir / "App/CDefault.cls").size(), std::size_t{128 * 1024});
        auto vbe = VBE::Create();
        vbe->Open(g.dir / "Group.vbg");
        const auto code = vbe->VBProjects()->Item("App")->VBComponents()->Item("CDefault")->CodeModule();
        EXPECT_EQ(code->Lines(1, code->CountOfLines()).substr(0, fill.size()), fill);
    }
}

// In the saving process: the rename before which it kills itself (0: none), and the renames so far.
int killAtRename = 0;
int renames = 0;
int RenameOrDie(const char* from, const char* to) {
    // (the rename of the save's journal into its place is no rename of the files)
    if (!std::string(to).ends_with(".journal") && ++renames == killAtRename) ::kill(::getpid(), SIGKILL);
    return ::rename(from, to);
}

// Every file of the group in one of its two versions: as copied, or with a comment line on top; after the
// next open, all of them in the same one.
TEST(SaveKilled, ASaveKilledAnywhereLeavesEveryFileOldOrNewAndTheNextOpenFinishesIt) {
    TempDir dir;
    fs::copy(vbide_test::FixturePath("shared"), dir.path, fs::copy_options::recursive);
    const auto old = Files(dir.path);
    std::map<std::string, std::string> fresh;
    {
        auto vbe = VBE::Create();
        vbe->Open(dir / "Group.vbg");
        for (const auto& p : *vbe->VBProjects())
            for (const auto& c : *p->VBComponents()) c->CodeModule()->InsertLines(1, "' saved");
        SaveProjects({vbe->VBProjects()->Item(1), vbe->VBProjects()->Item(2)});
        fresh = Files(dir.path);
        for (const auto& p : *vbe->VBProjects())
            for (const auto& c : *p->VBComponents()) c->CodeModule()->DeleteLines(1);
        SaveProjects({vbe->VBProjects()->Item(1), vbe->VBProjects()->Item(2)});
        ASSERT_EQ(Files(dir.path), old);
    }
    ASSERT_NE(fresh, old);
    std::mt19937 random(20);
    int temporariesSeen = 0, interrupted = 0;
    for (int round = 0; round < 50; ++round) {
        // Every other round the kill comes at a random time; the others just before a random rename of
        // the second or third save (the moments between the files), where a timer rarely lands.
        const bool atRename = round % 2 == 1;
        killAtRename = atRename ? std::uniform_int_distribution<int>(4, 9)(random) : 0;
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves the two versions in turn until it is killed.
            if (killAtRename) os::testing::SetRename(&RenameOrDie);
            auto vbe = VBE::Create();
            vbe->Open(dir / "Group.vbg");
            std::vector<std::shared_ptr<VBProject>> projects(vbe->VBProjects()->begin(), vbe->VBProjects()->end());
            if (::write(ready[1], "!", 1) != 1) ::_exit(1);  // opened
            for (bool on = true;; on = !on) {
                for (const auto& p : projects)
                    for (const auto& c : *p->VBComponents()) {
                        auto code = c->CodeModule();
                        const bool saved = code->Lines(1, 1) == "' saved";
                        if (on && !saved) code->InsertLines(1, "' saved");
                        if (!on && saved) code->DeleteLines(1);
                    }
                SaveProjects(projects);
                if (::write(ready[1], ".", 1) != 1) ::_exit(1);  // one more save done
            }
        }
        // Timed: after the first save, somewhere in the next two (each checks, writes, syncs and renames
        // three files); how long a save takes here is measured on the first.
        char byte = 0;
        ::close(ready[1]);
        if (atRename) {
            while (::read(ready[0], &byte, 1) == 1) continue;  // until it has killed itself
        } else if (::read(ready[0], &byte, 1) == 1) {
            const auto start = std::chrono::steady_clock::now();
            if (::read(ready[0], &byte, 1) == 1) {
                const auto save = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
                std::this_thread::sleep_for(std::chrono::microseconds(
                    std::uniform_int_distribution<long>(0, 2 * static_cast<long>(save.count()))(random)));
            }
        }
        ::close(ready[0]);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the saving process ended on its own: " << status;
        int temporaries = 0, olds = 0, news = 0;
        for (const auto& [name, bytes] : Files(dir.path)) {
            if (name.ends_with(".qpsave~") || name.ends_with(".qpundo~")) {
                ++temporaries;
                continue;
            }
            ASSERT_TRUE(bytes == old.at(name) || bytes == fresh.at(name)) << "round " << round << ": " << name;
            if (old.at(name) != fresh.at(name)) ++(bytes == fresh.at(name) ? news : olds);
        }
        temporariesSeen += temporaries;
        // cut short after its first temporary, or between two renames
        if (temporaries > 0 || (olds > 0 && news > 0)) ++interrupted;
        // The next open finishes a save cut short between its renames: the group is then wholly one version.
        auto vbe = VBE::Create();
        vbe->Open(dir / "Group.vbg");
        int reopenedOld = 0, reopenedNew = 0;
        for (const auto& [name, bytes] : Files(dir.path)) {
            ASSERT_FALSE(name.ends_with(".qpsave~") || name.ends_with(".qpundo~")) << "round " << round << ": " << name;
            if (old.at(name) != fresh.at(name)) ++(bytes == fresh.at(name) ? reopenedNew : reopenedOld);
        }
        ASSERT_TRUE(reopenedOld == 0 || reopenedNew == 0) << "round " << round << ": the open left a save half done";
    }
    EXPECT_GT(interrupted, 0) << "no kill came in the middle of a save";
    RecordProperty("temporaries left by kills", temporariesSeen);
}

// Kills, at its first rename, a save of the project (or group) `file` below `dir` whose every module
// gained a comment line on top; the bytes each temporary holds (the save's new text), by its file.
std::map<std::string, std::string> KillSaveAtFirstRename(const TempDir& dir, const std::string& file) {
    const pid_t child = ::fork();
    if (child == 0) {
        killAtRename = 1;
        renames = 0;
        os::testing::SetRename(&RenameOrDie);
        auto vbe = VBE::Create();
        vbe->Open(dir / file);
        std::vector<std::shared_ptr<VBProject>> projects(vbe->VBProjects()->begin(), vbe->VBProjects()->end());
        for (const auto& p : projects)
            for (const auto& c : *p->VBComponents()) c->CodeModule()->InsertLines(1, "' saved");
        SaveProjects(projects);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    std::map<std::string, std::string> saved;
    for (const auto& [name, bytes] : Files(dir.path))
        if (name.ends_with(".qpsave~")) saved[name.substr(0, name.size() - 8)] = bytes;
    return saved;
}

// Every file holds the save's new text, and nothing of the save is left beside them.
void ExpectSaveFinished(const TempDir& dir, const std::map<std::string, std::string>& saved) {
    const auto files = Files(dir.path);
    for (const auto& [name, bytes] : saved) EXPECT_EQ(files.at(name), bytes) << name;
    for (const auto& [name, bytes] : files) EXPECT_EQ(name.find(".qp"), std::string::npos) << name;
}

// A save of App killed at its first rename, with a new text for the module App shares with Tools: an open
// of Tools keeps the shared module's temporaries (App's journal names them) and names App, whose next open
// finishes the save, every file new and nothing left beside them.
TEST(SaveKilled, AnOpenOfAnotherProjectSharingAModuleKeepsTheTemporaryOfAKilledSave) {
    TempDir dir;
    fs::copy(vbide_test::FixturePath("shared"), dir.path, fs::copy_options::recursive);
    const auto saved = KillSaveAtFirstRename(dir, "App/App.vbp");
    const std::string shared = dir / "Common/modCommon.bas.qpsave~";
    ASSERT_EQ(saved.size(), 3u);
    {
        const auto before = Files(dir.path);
        auto vbe = VBE::Create();
        vbe->Open(dir / "Tools/Tools.vbp");
        EXPECT_EQ(Files(dir.path), before);
        EXPECT_THAT(vbe->VBProjects()->StaleTemporaries(), ::testing::IsEmpty());
        const auto& left = vbe->VBProjects()->TemporariesLeftAlone();
        ASSERT_FALSE(left.empty());
        EXPECT_EQ(left[0].first, shared);
        EXPECT_THAT(left[0].second, HasSubstr("an interrupted save of '" + dir / "App/App.vbp" + "': an open of that project finishes the save"));
    }
    auto vbe = VBE::Create();
    vbe->Open(dir / "App/App.vbp");
    ASSERT_EQ(vbe->VBProjects()->InterruptedSaves().size(), 1u);
    EXPECT_TRUE(vbe->VBProjects()->InterruptedSaves()[0].finished);
    ExpectSaveFinished(dir, saved);
}

// While a killed save of App keeps the shared module's new text in its temporary, a save of Tools that
// writes the module (alone, or with other files) is refused and names App and why: it would replace that
// temporary, and the next open of App could not finish the save without it.
TEST(SaveKilled, ASaveOfAnotherProjectOverTheSharedModuleIsRefusedWhileAKilledSaveNamesIt) {
    for (const bool alone : {true, false}) {
        TempDir dir;
        fs::copy(vbide_test::FixturePath("shared"), dir.path, fs::copy_options::recursive);
        if (!alone) {
            // Tools has a module of its own there too, saved before the shared one
            WriteBytes(dir / "Common/modAaa.bas", "Attribute VB_Name = \"modAaa\"\r\nOption Explicit\r\n");
            std::string vbp = Bytes(dir / "Tools/Tools.vbp");
            vbp.insert(vbp.find("Module="), "Module=modAaa; ..\\Common\\modAaa.bas\r\n");
            WriteBytes(dir / "Tools/Tools.vbp", vbp);
        }
        const auto saved = KillSaveAtFirstRename(dir, "App/App.vbp");
        ASSERT_EQ(saved.size(), 3u);
        {
            auto vbe = VBE::Create();
            vbe->Open(dir / "Tools/Tools.vbp");
            auto tools = vbe->VBProjects()->Item(1);
            for (const auto& c : *tools->VBComponents()) c->CodeModule()->InsertLines(1, "' from Tools");
            const auto before = Files(dir.path);
            EXPECT_THAT(ErrorText([&] { tools->Save(); }),
                        AllOf(HasSubstr("75: Path/File access error: '" + dir / "Common/modCommon.bas" + "' ('" +
                                        dir / "Common/modCommon.bas.qpsave~" + "' beside it holds its text from an interrupted save of '" +
                                        dir / "App/App.vbp" + "': open that project to finish the save; nothing was saved)")))
                << (alone ? "alone" : "with another");
            EXPECT_EQ(Files(dir.path), before);
        }
        auto vbe = VBE::Create();
        vbe->Open(dir / "App/App.vbp");
        ExpectSaveFinished(dir, saved);
    }
}

// A save of the group (App and Tools) killed at its first rename: an open of Other, a third project that
// shares the module, keeps every temporary and names the two projects of the save; an open of either of
// them finishes it.
TEST(SaveKilled, AGroupSaveKilledAtItsFirstRenameIsFinishedByAnOpenOfAProjectOfItOnly) {
    TempDir dir;
    fs::copy(vbide_test::FixturePath("shared"), dir.path, fs::copy_options::recursive);
    fs::create_directories(dir / "Other");
    WriteBytes(dir / "Other/Other.vbp", "Type=Exe\r\nModule=modCommon; ..\\Common\\modCommon.bas\r\nName=\"Other\"\r\n");
    const auto saved = KillSaveAtFirstRename(dir, "Group.vbg");
    ASSERT_EQ(saved.size(), 3u);
    {
        const auto before = Files(dir.path);
        auto vbe = VBE::Create();
        vbe->Open(dir / "Other/Other.vbp");
        EXPECT_EQ(Files(dir.path), before);
        const auto& left = vbe->VBProjects()->TemporariesLeftAlone();
        ASSERT_FALSE(left.empty());
        for (const auto& [temp, why] : left)
            EXPECT_THAT(why, HasSubstr("an interrupted save of '" + dir / "App/App.vbp" + "' and '" + dir / "Tools/Tools.vbp" +
                                       "': an open of one of them finishes the save"))
                << temp;
    }
    auto vbe = VBE::Create();
    vbe->Open(dir / "Tools/Tools.vbp");
    ASSERT_EQ(vbe->VBProjects()->InterruptedSaves().size(), 1u);
    EXPECT_TRUE(vbe->VBProjects()->InterruptedSaves()[0].finished);
    ExpectSaveFinished(dir, saved);
}

TEST(HiddenAttributes, AVariablesAttributesComeBackWhenItsLineIsUncommented) {
    Group g;
    auto code = g.Code(g.app, "CDefault");
    const std::string before = g.app->VBComponents()->Item("CDefault")->FileText();
    ASSERT_EQ(code->Lines(3, 1), "Public Value As Long");
    ASSERT_EQ(code->Members()->Item("Value")->Name(), "Value");
    // Comment Block and Uncomment Block replace the lines (delete, then insert the new text).
    auto rewrite = [&](long first, long count, const std::function<std::string(std::string)>& f) {
        std::string text;
        for (long l = first; l < first + count; ++l) text += (l > first ? "\r\n" : "") + f(code->Lines(l, 1));
        code->DeleteLines(first, count);
        code->InsertLines(first, text);
    };
    rewrite(3, 6, [](std::string s) { return "'" + s; });
    EXPECT_EQ(code->HiddenAfter(3), "");
    EXPECT_THROW(code->Members()->Item("Value"), vb::Error);
    rewrite(3, 6, [](std::string s) { return s.substr(1); });
    EXPECT_EQ(g.app->VBComponents()->Item("CDefault")->FileText(), before);

    // A line edited in place keeps them while it declares the member, and parks them while it does not.
    code->ReplaceLine(3, "Public Value As Integer");
    EXPECT_EQ(code->HiddenAfter(3),
              "Attribute Value.VB_VarUserMemId = 0\r\nAttribute Value.VB_VarDescription = \"The default member\"\r\n");
    code->ReplaceLine(4, "'Private mName As String, Count As Long");
    EXPECT_EQ(code->HiddenAfter(4), "");
    code->ReplaceLine(4, "Private mName As String, Count As Long");
    EXPECT_EQ(code->HiddenAfter(4), "Attribute Count.VB_VarHelpID = 12\r\n");
    code->ReplaceLine(4, "Private mName As String\r\nPrivate Count As Long");
    EXPECT_EQ(code->HiddenAfter(4), "");
    EXPECT_EQ(code->HiddenAfter(5), "Attribute Count.VB_VarHelpID = 12\r\n");
}

// A procedure moved below another whose body declares a local of its name (the order Sort Procedures
// writes): its attribute goes back to its title, never under the local, whether the lines go in as one
// text, are rewritten in place, or go in line by line.
TEST(HiddenAttributes, AMembersAttributeGoesBackToItsTitleNotToALocalOfItsName) {
    const std::string head = "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\nAttribute VB_Name = \"clsRoster\"\r\n"
                             "Option Explicit\r\n";
    const std::string get = "Public Property Get Name(ByVal Index As Long) As String\r\n";
    const std::string attribute = "Attribute Name.VB_UserMemId = 0\r\n";
    const std::string body = "    Name = \"n\"\r\nEnd Property\r\n";
    const std::string exists =
        "Public Function Exists() As Boolean\r\n    Dim Name As String\r\n    Static _\r\n        Other As Long\r\nEnd Function\r\n";
    const std::string sorted = head + exists + get + attribute + body;
    enum class How { OneText, Replaced, LineByLine };
    for (const How how : {How::OneText, How::Replaced, How::LineByLine}) {
        TempDir dir;
        WriteBytes(dir / "clsRoster.cls", head + get + attribute + body + exists);
        WriteBytes(dir / "P.vbp", "Type=Exe\r\nClass=clsRoster; clsRoster.cls\r\n");
        auto vbe = VBE::Create();
        vbe->Open(dir / "P.vbp");
        auto component = vbe->VBProjects()->Item(1)->VBComponents()->Item(1);
        auto code = component->CodeModule();
        const long count = code->CountOfLines();
        std::vector<std::string> lines;
        for (long l = 2; l <= count; ++l) lines.push_back(code->Lines(l, 1));
        // Exists (5 lines) above Name (3 lines)
        std::rotate(lines.begin(), lines.begin() + 3, lines.end());
        std::string text;
        for (const std::string& l : lines) text += (text.empty() ? "" : "\r\n") + l;
        if (how == How::OneText) {
            code->DeleteLines(2, count - 1);
            code->InsertLines(2, text);
        } else if (how == How::Replaced) {
            code->ReplaceLines(2, count - 1, text);
        } else {
            code->DeleteLines(2, count - 1);
            for (std::size_t k = 0; k < lines.size(); ++k) code->InsertLines(2 + static_cast<long>(k), lines[k]);
        }
        EXPECT_EQ(component->FileText(), sorted) << static_cast<int>(how);
    }
}

TEST(FileEdges, AFirstLineBlankKeepsTheModuleNameAndALastLineWithoutEndStaysSo) {
    Group g;
    auto blank = g.app->VBComponents()->Find("modBlank");
    ASSERT_TRUE(blank) << "named after its VB_Name";
    auto code = blank->CodeModule();
    EXPECT_EQ(code->CountOfLines(), 1);
    EXPECT_EQ(code->Lines(1, 1), "Option Explicit");
    EXPECT_EQ(blank->FileText(), Bytes(g.dir / "App/modBlank.bas"));
    // Comment Block on the only, last line: deleted, then inserted commented.
    code->DeleteLines(1);
    code->InsertLines(1, "'Option Explicit");
    EXPECT_EQ(blank->FileText(), "\r\nAttribute VB_Name = \"modBlank\"\r\n'Option Explicit");
    code->InsertLines(2, "' more");
    EXPECT_EQ(blank->FileText(), "\r\nAttribute VB_Name = \"modBlank\"\r\n'Option Explicit\r\n' more");
    blank->SetName("modRenamed");
    g.app->Save();
    EXPECT_EQ(Bytes(g.dir / "App/modBlank.bas"), "\r\nAttribute VB_Name = \"modRenamed\"\r\n'Option Explicit\r\n' more");
}

// Only this program's own temporaries of the project's files go (beside a member outside the project's
// folder too), and none while writes are held (the host's --dry-run): the open then only names them.
TEST(OpenProject, TemporariesOfAnInterruptedSaveOfItsFilesAreRemovedAtTheNextOpen) {
    const char* ours[] = {"App/App.vbp.qpsave~", "App/CDefault.cls.qpsave~", "Common/modCommon.bas.qpsave~"};
    const char* others[] = {"App/notes.txt.qpsave~", "Common/theirs.bas.qpsave~", "Tools/Tools.vbp.qpsave~"};
    for (const bool held : {false, true}) {
        TempDir dir;
        fs::copy(vbide_test::FixturePath("shared"), dir.path, fs::copy_options::recursive);
        for (const char* name : ours) WriteBytes(dir / name, "half a file");
        for (const char* name : others) WriteBytes(dir / name, "not ours");
        os::SetWritesHeld(held);
        auto vbe = VBE::Create();
        vbe->Open(dir / "App/App.vbp");
        os::SetWritesHeld(false);
        std::vector<std::string> found = vbe->VBProjects()->StaleTemporaries(), expected;
        for (const char* name : ours) expected.push_back(dir / name);
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, expected) << "held " << held;
        for (const char* name : ours) EXPECT_EQ(fs::exists(dir / name), held) << name << " held " << held;
        for (const char* name : others) EXPECT_EQ(Bytes(dir / name), "not ours") << name;
    }
}

}  // namespace
