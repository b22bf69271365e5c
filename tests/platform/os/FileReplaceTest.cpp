// Saves of several files: all or nothing before the renames, what a failed rename leaves, the mode and
// owner kept, changes of another program refused, and stale temporaries.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>
#include <tuple>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "platform/os/FileRead.h"
#include "platform/os/FileReplace.h"
#include "platform/os/SaveJournal.h"
#include "platform/os/StateFolder.h"
#include "support/FileSizeLimit.h"
#include "support/StateHome.h"
#include "platform/vb/Error.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class FileReplaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        root_ = fs::temp_directory_path() / ("qp-replace-" + std::to_string(rd()));
        fs::create_directories(root_ / "sub");
        state_.emplace(root_ / "state");
    }
    void TearDown() override {
        state_.reset();
        os::testing::SetRename(nullptr);
        os::testing::SetTemporariesWritten({});
        os::testing::SetSettleTime(2000);
        fs::remove_all(root_);
    }
    std::string Path(const std::string& name) const { return (root_ / name).string(); }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Every temporary or journal of a save left anywhere below the folder.
    std::vector<std::string> Temporaries() const {
        std::vector<std::string> found;
        for (auto& e : fs::recursive_directory_iterator(root_))
            for (const char* suffix : {".qpsave~", ".qpundo~", ".journal", ".journal.new"})
                if (e.path().string().ends_with(suffix)) found.push_back(e.path().string());
        return found;
    }
    static std::string ErrorText(const std::function<void()>& f) {
        try {
            f();
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number, 75);
            return e.Description;
        }
        ADD_FAILURE() << "no error";
        return {};
    }
    fs::path root_;
    std::optional<StateHome> state_;
};

TEST_F(FileReplaceTest, AWriteThatFailsReplacesNoFileAndLeavesNoTemporary) {
    Write("a.bas", "old a");
    Write("sub/b.bas", "old b");
    os::ReplaceReport report;
    std::string message;
    {
        FileSizeLimit limit(64);  // the second write fails as on a full disk
        ASSERT_TRUE(limit.Set());
        message = ErrorText([&] {
            os::ReplaceFiles({{Path("a.bas"), "new a", std::nullopt}, {Path("sub/b.bas"), std::string(4096, 'b'), std::nullopt}},
                             report);
        });
    }
    EXPECT_THAT(message, HasSubstr("'" + Path("sub/b.bas") + "' (write failed"));
    EXPECT_EQ(Read("a.bas"), "old a");
    EXPECT_EQ(Read("sub/b.bas"), "old b");
    EXPECT_THAT(report.replaced, ::testing::ElementsAre(false, false));
    EXPECT_TRUE(Temporaries().empty());
}

// A journal's own rename (into the state folder) is no rename of the files.
bool OfJournal(const char* to) { return std::string(to).ends_with(".journal"); }

int RefuseSecond(const char* from, const char* to) {
    static int calls = 0;
    if (!OfJournal(to) && ++calls == 2) {
        errno = EACCES;
        return -1;
    }
    return ::rename(from, to);
}

TEST_F(FileReplaceTest, ARenameRefusedPutsBackTheFilesAlreadyReplaced) {
    Write("a.bas", "old a");
    Write("b.bas", "old b");
    Write("c.vbp", "old c");
    os::testing::SetRename(&RefuseSecond);
    os::ReplaceReport report;
    const std::string message = ErrorText([&] {
        os::ReplaceFiles({{Path("a.bas"), "new a", std::nullopt},
                          {Path("b.bas"), "new b", std::nullopt},
                          {Path("c.vbp"), "new c", std::nullopt}},
                         report, {Path("c.vbp")});
    });
    EXPECT_THAT(message, HasSubstr("'" + Path("b.bas") + "' (cannot replace it"));
    EXPECT_THAT(message, HasSubstr("nothing was saved ('" + Path("a.bas") + "' put back as they were)"));
    EXPECT_THAT(report.replaced, ::testing::ElementsAre(false, false, false));
    EXPECT_EQ(Read("a.bas"), "old a");
    EXPECT_EQ(Read("b.bas"), "old b");
    EXPECT_EQ(Read("c.vbp"), "old c");
    EXPECT_TRUE(Temporaries().empty());
}

// The rename of a save that fails (0: none), and the renames so far.
int refuseRename = 0;
int renamesSoFar = 0;
int RefuseNth(const char* from, const char* to) {
    if (!OfJournal(to) && ++renamesSoFar == refuseRename) {
        errno = EACCES;
        return -1;
    }
    return ::rename(from, to);
}

// A save that makes new files (one in a folder of its own, one beside the others), failed at each of its
// moments: every folder lists what it did before, each file its old bytes.
TEST_F(FileReplaceTest, AFailedSaveLeavesNoFileItMade) {
    const auto listing = [&] {
        std::map<std::string, std::string> files;
        for (auto& e : fs::recursive_directory_iterator(root_))
            if (const std::string name = fs::relative(e.path(), root_).string(); !name.starts_with("state"))
                files[name] = e.is_regular_file() ? Read(name) : "folder";
        return files;
    };
    struct Case {
        const char* what;
        int refuse;              // the rename refused
        std::size_t sizeLimit;   // a write over it fails (0: none)
    };
    const Case cases[] = {
        {"the first rename refused", 1, 0}, {"the second rename refused", 2, 0}, {"the last rename refused", 4, 0},
        {"the last temporary not written", 0, 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root_);
        fs::create_directories(root_ / "sub");
        Write("a.bas", "old a");
        Write("c.vbp", "old c");
        const auto before = listing();
        refuseRename = c.refuse;
        renamesSoFar = 0;
        os::testing::SetRename(&RefuseNth);
        std::string message;
        {
            FileSizeLimit limit(c.sizeLimit ? c.sizeLimit : 1 << 20);
            ASSERT_TRUE(limit.Set());
            os::ReplaceReport report;
            message = ErrorText([&] {
                os::ReplaceFiles({{Path("sub/new.bas"), "made", os::FileStamp{}},
                                  {Path("a.bas"), "new a", std::nullopt},
                                  {Path("made.cls"), "made too", os::FileStamp{}},
                                  {Path("c.vbp"), std::string(c.sizeLimit ? 4096 : 5, 'c'), std::nullopt}},
                                 report, {Path("c.vbp")});
            });
        }
        os::testing::SetRename(nullptr);
        EXPECT_THAT(message, HasSubstr(c.sizeLimit ? "write failed" : "nothing was saved"));
        EXPECT_EQ(listing(), before);
    }
}

// Two saves of the same files at once: the second waits until the first has done its renames, and
// then finds the files changed and saves nothing; neither sees the other's temporaries.
TEST_F(FileReplaceTest, TwoSavesOfOneProjectTakeTurns) {
    Write("a.bas", "old a");
    Write("c.vbp", "old c");
    const auto read = [&](const std::string& name) { return os::StampOf(Read(name)); };
    const std::vector<os::FileReplacement> first = {{Path("a.bas"), "first a", read("a.bas")},
                                                    {Path("c.vbp"), "first c", read("c.vbp")}};
    const std::vector<os::FileReplacement> second = {{Path("a.bas"), "second a", read("a.bas")},
                                                     {Path("c.vbp"), "second c", read("c.vbp")}};
    std::atomic<bool> started{false}, secondDone{false};
    std::string secondError;
    std::thread other;
    bool overlapped = false;
    os::testing::SetTemporariesWritten([&] {
        if (started.exchange(true)) return;  // the second save's own
        other = std::thread([&] {
            try {
                os::ReplaceReport report;
                os::ReplaceFiles(second, report, {Path("c.vbp")});
            } catch (const vb::Error& e) {
                secondError = e.Description;
            }
            secondDone = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        overlapped = secondDone;
    });
    std::string firstError;
    try {
        os::ReplaceReport report;
        os::ReplaceFiles(first, report, {Path("c.vbp")});
    } catch (const vb::Error& e) {
        firstError = e.Description;
    }
    if (other.joinable()) other.join();
    os::testing::SetTemporariesWritten({});
    EXPECT_FALSE(overlapped) << "the second save ran while the first held the folder";
    EXPECT_EQ(firstError, "");
    EXPECT_THAT(secondError, HasSubstr("another program changed this file"));
    EXPECT_EQ(Read("a.bas"), "first a");
    EXPECT_EQ(Read("c.vbp"), "first c");
    EXPECT_TRUE(Temporaries().empty());
}

TEST_F(FileReplaceTest, AFileChangedSinceItWasReadIsNotOverwritten) {
    Write("a.bas", "as opened");
    Write("b.bas", "b");
    const os::FileStamp opened = os::StampOf("as opened");
    Write("a.bas", "changed by another editor");
    struct Case {
        const char* what;
        std::optional<os::FileStamp> expected;
        const char* message;
    };
    const Case cases[] = {
        {"changed", opened, "another program changed this file after it was opened"},
        {"created", os::FileStamp{}, "another program created this file"},
    };
    for (const Case& c : cases) {
        os::ReplaceReport report;
        const std::string message = ErrorText([&] {
            os::ReplaceFiles({{Path("b.bas"), "new b", std::nullopt}, {Path("a.bas"), "mine", c.expected}}, report);
        });
        EXPECT_THAT(message, HasSubstr(c.message)) << c.what;
        EXPECT_THAT(message, HasSubstr("nothing was saved")) << c.what;
        EXPECT_EQ(Read("a.bas"), "changed by another editor") << c.what;
        EXPECT_EQ(Read("b.bas"), "b") << c.what;
    }
    fs::remove(Path("a.bas"));
    EXPECT_THAT(ErrorText([&] { os::ReplaceFile(Path("a.bas"), "mine", opened); }),
                HasSubstr("another program deleted this file"));
    EXPECT_FALSE(fs::exists(Path("a.bas")));
    // Still what was read: saved, and the same file named twice with the same text is written once.
    Write("a.bas", "as opened");
    os::ReplaceReport report;
    os::ReplaceFiles({{Path("a.bas"), "mine", opened}, {Path("./a.bas"), "mine", opened}}, report);
    EXPECT_EQ(Read("a.bas"), "mine");
    EXPECT_THAT(report.replaced, ::testing::ElementsAre(true, true));
    EXPECT_THAT(ErrorText([&] {
                    os::ReplaceFiles({{Path("a.bas"), "one", std::nullopt}, {Path("sub/../a.bas"), "two", std::nullopt}},
                                     report);
                }),
                HasSubstr("two different texts"));
    EXPECT_EQ(Read("a.bas"), "mine");
}

// A stamp taken with the file's settled times lets a save see from the times alone that the file is as
// it was read; any later change gives the file new times, so a change keeping the size is found all the
// same, whether made before the save or while its temporaries are written.
TEST_F(FileReplaceTest, AFileReadWithSettledTimesIsCheckedByThemAndAnyChangeIsStillFound) {
    os::testing::SetSettleTime(0);  // settled once written: the clock ticks on before the read
    auto opened = [&](const std::string& text) {
        Write("a.bas", text);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        std::string bytes;
        os::FileSeen seen;
        EXPECT_FALSE(os::ReadRegularFile(Path("a.bas"), 1 << 20, bytes, &seen));
        EXPECT_TRUE(seen.settled);
        os::FileStamp stamp = os::StampOf(bytes);
        stamp.seen = seen;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        return stamp;
    };
    os::ReplaceFile(Path("a.bas"), "mine", opened("as opened"));
    EXPECT_EQ(Read("a.bas"), "mine");

    const os::FileStamp before = opened("as opened");
    Write("a.bas", "AS OPENED");
    EXPECT_THAT(ErrorText([&] { os::ReplaceFile(Path("a.bas"), "mine", before); }),
                HasSubstr("another program changed this file after it was opened"));
    EXPECT_EQ(Read("a.bas"), "AS OPENED");

    // another program's edit that keeps the size and gives the file back its times (as touch -r and cp -p
    // do): only the change time, which no program can set, tells it
    const os::FileStamp kept = opened("as opened");
    struct ::stat was {};
    ASSERT_EQ(::stat(Path("a.bas").c_str(), &was), 0);
    Write("a.bas", "AS OPENED");
    const struct ::timespec times[2] = {was.st_atim, was.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, Path("a.bas").c_str(), times, 0), 0);
    EXPECT_THAT(ErrorText([&] { os::ReplaceFile(Path("a.bas"), "mine", kept); }),
                HasSubstr("another program changed this file after it was opened"));
    EXPECT_EQ(Read("a.bas"), "AS OPENED");

    const os::FileStamp during = opened("as opened");
    os::testing::SetTemporariesWritten([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        Write("a.bas", "AS OPENED");
    });
    EXPECT_THAT(ErrorText([&] { os::ReplaceFile(Path("a.bas"), "mine", during); }),
                HasSubstr("another program changed this file after it was opened"));
    EXPECT_EQ(Read("a.bas"), "AS OPENED");
    os::testing::SetSettleTime(2000);
}

// Metadata as the read saw them but too recent to be settled do not vouch for the bytes: another
// program's write within the same clock tick, keeping the size, leaves them as they were. Such a file is
// read before anything is replaced, in a save of one file as of several (the stamp stands for a read
// that saw other bytes of the same size: what such a write leaves behind).
TEST_F(FileReplaceTest, AFileWhoseMetadataAreAsReadButNotSettledIsReadBeforeAnythingIsReplaced) {
    auto readNow = [&](const std::string& name, const std::string& bytesRead) {
        std::string bytes;
        os::FileSeen seen;
        EXPECT_FALSE(os::ReadRegularFile(Path(name), 1 << 20, bytes, &seen));
        EXPECT_FALSE(seen.settled);
        os::FileStamp stamp = os::StampOf(bytesRead);
        stamp.seen = seen;
        return stamp;
    };
    for (const bool several : {false, true}) {
        SCOPED_TRACE(several ? "several files" : "one file");
        Write("a.bas", "a as opened");
        Write("b.bas", "b as opened");
        std::vector<os::FileReplacement> files;
        if (several) files.push_back({Path("a.bas"), "a mine", readNow("a.bas", "a as opened")});
        files.push_back({Path("b.bas"), "b mine", readNow("b.bas", "B AS OPENED")});
        os::ReplaceReport report;
        EXPECT_THAT(ErrorText([&] { os::ReplaceFiles(files, report, {Path("b.bas")}); }),
                    HasSubstr("'" + Path("b.bas") + "' (another program changed this file after it was opened; nothing was saved)"));
        EXPECT_EQ(Read("a.bas"), "a as opened");
        EXPECT_EQ(Read("b.bas"), "b as opened");
        EXPECT_TRUE(Temporaries().empty());
        // the same save with the stamp of the bytes read goes through
        files.back().expected = readNow("b.bas", "b as opened");
        os::ReplaceFiles(files, report, {Path("b.bas")});
        EXPECT_EQ(Read("a.bas"), several ? "a mine" : "a as opened");
        EXPECT_EQ(Read("b.bas"), "b mine");
        EXPECT_TRUE(Temporaries().empty());
    }
}

// Another program's change made while the temporaries are written (the hook stands for that time) is
// found before the first rename: nothing is replaced, no temporary stays, the change is kept.
TEST_F(FileReplaceTest, AChangeWhileTheTemporariesAreWrittenRefusesTheWholeSave) {
    struct Case {
        const char* what;
        bool existsAtOpen;
        std::function<void(const std::string&)> change;  // of b.bas
        const char* message;
    };
    const Case cases[] = {
        {"a line appended", true, [](const std::string& p) { std::ofstream(p, std::ios::app) << "theirs\r\n"; },
         "another program changed this file after it was opened"},
        {"deleted", true, [](const std::string& p) { fs::remove(p); }, "another program deleted this file"},
        {"created", false, [](const std::string& p) { std::ofstream(p) << "theirs"; }, "another program created this file"},
    };
    for (const Case& c : cases) {
        Write("a.bas", "a as opened");
        fs::remove(Path("b.bas"));
        if (c.existsAtOpen) Write("b.bas", "b as opened");
        const std::optional<os::FileStamp> b = c.existsAtOpen ? os::StampOf("b as opened") : os::FileStamp{};
        std::string expectedB;
        os::testing::SetTemporariesWritten([&] {
            EXPECT_EQ(Temporaries().size(), 2u) << c.what;
            c.change(Path("b.bas"));
            expectedB = fs::exists(Path("b.bas")) ? Read("b.bas") : "(none)";
        });
        os::ReplaceReport report;
        const std::string message = ErrorText([&] {
            os::ReplaceFiles({{Path("a.bas"), "a mine", os::StampOf("a as opened")}, {Path("b.bas"), "b mine", b}}, report);
        });
        EXPECT_THAT(message, HasSubstr("'" + Path("b.bas") + "' (" + c.message)) << c.what;
        EXPECT_THAT(message, HasSubstr("nothing was saved")) << c.what;
        EXPECT_EQ(Read("a.bas"), "a as opened") << c.what;
        EXPECT_EQ(fs::exists(Path("b.bas")) ? Read("b.bas") : "(none)", expectedB) << c.what;
        EXPECT_THAT(report.replaced, ::testing::ElementsAre(false, false)) << c.what;
        EXPECT_TRUE(Temporaries().empty()) << c.what;
    }
}

// A change between the last check and a file's own rename (here: made during the rename before it)
// stops the renames at that file, and the message says which files were saved.
std::string changedAtFirstRename;
int ChangeAtFirstRename(const char* from, const char* to) {
    if (OfJournal(to)) return ::rename(from, to);
    if (!changedAtFirstRename.empty()) std::ofstream(changedAtFirstRename, std::ios::app) << "theirs";
    changedAtFirstRename.clear();
    return ::rename(from, to);
}

TEST_F(FileReplaceTest, AChangeDuringTheRenamesPutsBackWhatWasReplacedAndNamesTheFile) {
    Write("a.bas", "a");
    Write("b.bas", "b");
    Write("c.vbp", "c");
    changedAtFirstRename = Path("b.bas");
    os::testing::SetRename(&ChangeAtFirstRename);
    os::ReplaceReport report;
    const std::string message = ErrorText([&] {
        os::ReplaceFiles({{Path("a.bas"), "new a", os::StampOf("a")},
                          {Path("b.bas"), "new b", os::StampOf("b")},
                          {Path("c.vbp"), "new c", os::StampOf("c")}},
                         report, {Path("c.vbp")});
    });
    EXPECT_THAT(message, HasSubstr("'" + Path("b.bas") + "' (another program changed this file while it was being saved)"));
    EXPECT_THAT(message, HasSubstr("nothing was saved ('" + Path("a.bas") + "' put back as they were)"));
    EXPECT_THAT(report.replaced, ::testing::ElementsAre(false, false, false));
    EXPECT_EQ(Read("a.bas"), "a");
    EXPECT_EQ(Read("b.bas"), "btheirs");
    EXPECT_EQ(Read("c.vbp"), "c");
    EXPECT_TRUE(Temporaries().empty());
}

// A touch, or another program writing the same bytes, changes the metadata but not the file.
int touchedAtFirstRename = 0;
int TouchAtFirstRename(const char* from, const char* to) {
    if (OfJournal(to)) return ::rename(from, to);
    if (touchedAtFirstRename++ == 0) {
        const std::string b = std::string(from).substr(0, std::string(from).rfind('/')) + "/b.bas";
        std::ofstream(b, std::ios::binary | std::ios::trunc) << "b";
    }
    return ::rename(from, to);
}

TEST_F(FileReplaceTest, AFileWhoseMetadataChangedButNotItsBytesIsReplaced) {
    Write("a.bas", "a");
    Write("b.bas", "b");
    os::testing::SetRename(&TouchAtFirstRename);
    os::ReplaceReport report;
    os::ReplaceFiles({{Path("a.bas"), "new a", os::StampOf("a")}, {Path("b.bas"), "new b", os::StampOf("b")}}, report,
                     {Path("a.bas")});
    EXPECT_EQ(touchedAtFirstRename, 2);
    EXPECT_THAT(report.replaced, ::testing::ElementsAre(true, true));
    EXPECT_EQ(Read("a.bas"), "new a");
    EXPECT_EQ(Read("b.bas"), "new b");
    EXPECT_TRUE(Temporaries().empty());
}

TEST_F(FileReplaceTest, TheFileKeepsItsModeAndOwnerAndABrokenHardLinkIsTold) {
    Write("shared.bas", "old");
    ASSERT_EQ(::chmod(Path("shared.bas").c_str(), 0664), 0);
    const mode_t mask = ::umask(022);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(Path("shared.bas").c_str(), 4321, 4322), 0);
    }
    os::ReplaceFile(Path("shared.bas"), "new");
    ::umask(mask);
    struct ::stat st {};
    ASSERT_EQ(::stat(Path("shared.bas").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    if (root) {
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 4322u);
    }
    EXPECT_EQ(Read("shared.bas"), "new");

    fs::create_hard_link(Path("shared.bas"), Path("sub/other-name.bas"));
    os::ReplaceReport report;
    os::ReplaceFiles({{Path("shared.bas"), "newer", std::nullopt}}, report);
    ASSERT_EQ(report.notes.size(), 1u);
    EXPECT_THAT(report.notes[0], HasSubstr("'" + Path("shared.bas") + "' had other hard links"));
    EXPECT_EQ(Read("shared.bas"), "newer");
    EXPECT_EQ(Read("sub/other-name.bas"), "new");
}

// The attribute system.posix_acl_access that gives user `uid` read and write besides the mode 0640: an ACL
// in the form the kernel keeps it (a version, then tag, permissions and id of each entry, all little-endian).
std::string AclGivingWriteTo(std::uint32_t uid) {
    std::string acl;
    const auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) acl += static_cast<char>(value >> (8 * i) & 0xFF);
    };
    put(2, 4);
    const std::uint32_t kNoId = 0xFFFFFFFF;
    for (const auto& [tag, perm, id] : {std::tuple{0x01u, 6u, kNoId}, std::tuple{0x02u, 6u, uid}, std::tuple{0x04u, 4u, kNoId},
                                        std::tuple{0x10u, 6u, kNoId}, std::tuple{0x20u, 0u, kNoId}}) {
        put(tag, 2);
        put(perm, 2);
        put(id, 4);
    }
    return acl;
}

std::optional<std::string> Attribute(const std::string& path, const char* name) {
    char value[1024];
    const ssize_t n = ::getxattr(path.c_str(), name, value, sizeof value);
    return n < 0 ? std::nullopt : std::optional<std::string>(std::string(value, static_cast<std::size_t>(n)));
}

// A file shared with another user through an ACL stays theirs to write after a save, alone or of several
// files, and keeps its other extended attributes: the new file takes them over before its rename.
TEST_F(FileReplaceTest, TheFileKeepsItsAclAndItsExtendedAttributes) {
    const std::string acl = AclGivingWriteTo(4321);
    for (const bool several : {false, true}) {
        SCOPED_TRACE(several ? "a save of several files" : "a save of one file");
        Write("shared.bas", "old");
        Write("other.bas", "other");
        const std::string file = Path("shared.bas");
        if (::setxattr(file.c_str(), "user.qp.origin", "kept", 4, 0) != 0) GTEST_SKIP() << "no user extended attributes here";
        const bool acls = ::setxattr(file.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
        const auto before = Attribute(file, "system.posix_acl_access");
        struct ::stat was {};
        ASSERT_EQ(::stat(file.c_str(), &was), 0);
        os::ReplaceReport report;
        std::vector<os::FileReplacement> files{{file, "new", std::nullopt}};
        if (several) files.push_back({Path("other.bas"), "new other", std::nullopt});
        os::ReplaceFiles(files, report, {Path("P.vbp")});
        EXPECT_EQ(Read("shared.bas"), "new");
        EXPECT_THAT(report.notes, ::testing::IsEmpty());
        EXPECT_EQ(Attribute(file, "user.qp.origin"), std::optional<std::string>("kept"));
        if (acls) {
            EXPECT_EQ(Attribute(file, "system.posix_acl_access"), before);
        }
        struct ::stat now {};
        ASSERT_EQ(::stat(file.c_str(), &now), 0);
        EXPECT_NE(now.st_ino, was.st_ino);
        EXPECT_EQ(now.st_mode & 07777, was.st_mode & 07777);
    }
}

// A file already where a save makes its temporary is what an interrupted save left, replaced, unless it
// may be another save's to finish: one of this user's journals names it (its project is named, whose open
// finishes that save), one cannot be read, or it is no file of this user's. Then the save is refused and
// nothing changes.
TEST_F(FileReplaceTest, ATemporaryAlreadyThereIsReplacedOnlyWhenItIsThisUsersAndNoJournalMayNameIt) {
    const auto journalNaming = [&](const std::string& temp, bool damaged) {
        os::StateFolder state(true);
        struct ::stat st {};
        ASSERT_EQ(::stat(temp.c_str(), &st), 0);
        os::SaveJournal journal;
        journal.projects = {{std::nullopt, Path("Q.vbp")}};
        journal.entries = {{Path("a.bas"), std::nullopt, os::IdOf(st), std::nullopt, os::FileStamp{}, os::StampOf("theirs")}};
        auto file = os::JournalFile::Fresh(state);
        std::string step;
        ASSERT_EQ(file.Write(state, journal, step), 0) << step;
        if (damaged) {
            std::fstream text(file.Path(), std::ios::in | std::ios::out | std::ios::binary);
            text.seekp(30);
            text.put('#');
        }
    };
    struct Case {
        const char* what;
        std::function<void(const std::string&)> plant;  // given the temporary's path
        const char* refusal;  // "": the save goes on
    };
    const std::vector<Case> cases = {
        {"a leftover", [](const std::string&) {}, ""},
        {"named by a journal", [&](const std::string& t) { journalNaming(t, false); },
         "beside it holds its text from an interrupted save of '"},
        {"a journal that cannot be read", [&](const std::string& t) { journalNaming(t, true); },
         "beside it may hold the text of an interrupted save: this user's journal '"},
        {"a link", [](const std::string& t) { fs::remove(t), fs::create_symlink("a.bas", t); }, "beside it is not a file this program wrote"},
        {"another user's", [](const std::string& t) { ASSERT_EQ(::chown(t.c_str(), 65534, 65534), 0); },
         "beside it belongs to another user (user 65534)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) == "another user's" && ::geteuid() != 0) continue;
        fs::remove_all(root_ / "state");
        Write("a.bas", "old");
        fs::remove(Path("a.bas.qpsave~"));
        Write("a.bas.qpsave~", "another save's text");
        c.plant(Path("a.bas.qpsave~"));
        if (!*c.refusal) {
            os::ReplaceFile(Path("a.bas"), "mine", os::StampOf("old"));
            EXPECT_EQ(Read("a.bas"), "mine");
            EXPECT_FALSE(fs::exists(Path("a.bas.qpsave~")));
            continue;
        }
        const std::string error = ErrorText([&] { os::ReplaceFile(Path("a.bas"), "mine", os::StampOf("old")); });
        EXPECT_THAT(error, HasSubstr("'" + Path("a.bas.qpsave~") + "' " + c.refusal));
        EXPECT_THAT(error, HasSubstr("nothing was saved"));
        if (std::string(c.what) == "named by a journal") {
            EXPECT_THAT(error, HasSubstr("of '" + Path("Q.vbp") + "': open that project to finish the save"));
        }
        EXPECT_EQ(Read("a.bas"), "old");
        EXPECT_TRUE(fs::is_symlink(Path("a.bas.qpsave~")) || Read("a.bas.qpsave~") == "another save's text");
    }
}

}  // namespace
