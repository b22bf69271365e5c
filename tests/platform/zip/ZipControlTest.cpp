// The zip control: entry names, what an archive holds at each level, the replacement of an older
// archive that never loses it, refusals that write nothing, progress and the injected faults.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/vb/CodePage.h"
#include "platform/vb/Error.h"
#include "platform/zip/ZipControl.h"
#include "support/DurabilityLog.h"
#include "support/ZipReader.h"

namespace {

namespace fs = std::filesystem;
using vbzip::ZipControl;

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

std::vector<std::string> FolderNames(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

long ErrorOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const vb::Error& e) {
        return e.Number;
    }
    return 0;
}

TEST(ZipEntryName, PathsLoseDriveLeadingSeparatorAndCannotClimbOut) {
    struct Case {
        const char* path;
        bool storePaths;
        const char* expected;
    } cases[] = {
        {"C:\\Work\\Billing\\frmMain.frm", true, "Work/Billing/frmMain.frm"},
        {"C:\\Work\\Billing\\frmMain.frm", false, "frmMain.frm"},
        {"/tmp/Billing/mod1.bas", true, "tmp/Billing/mod1.bas"},
        {"/tmp/Billing/mod1.bas", false, "mod1.bas"},
        {"\\\\server\\share\\a.cls", true, "server/share/a.cls"},
        {"C:\\Work\\..\\..\\..\\etc\\passwd", true, "etc/passwd"},
        {"D:\\a\\.\\b\\..\\c.txt", true, "a/c.txt"},
        {"relative\\sub\\x.txt", true, "relative/sub/x.txt"},
        {"x.txt", false, "x.txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(vbzip::EntryName(c.path, c.storePaths), c.expected) << c.path;
}

class ZipControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("qp-zip-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "src" / "sub");
        Write(dir / "src" / "a.bas", std::string(20000, 'a') + "Attribute VB_Name = \"a\"\r\n");
        Write(dir / "src" / "sub" / "b.frx", std::string{'\0', '\x01', '\xff'} + "binary");
        files = {(dir / "src" / "a.bas").string(), (dir / "src" / "sub" / "b.frx").string()};
        archive = dir / "out" / "Backup.zip";
        fs::create_directories(archive.parent_path());
    }
    void TearDown() override {
        vbzip::testing::SetFault(vbzip::testing::Fault::None);
        std::error_code ec;
        fs::permissions(archive, fs::perms::owner_write, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    void Zip(bool storePaths, long level) {
        ZipControl control;
        control.SetZipFile(archive.string());
        control.Progress = [this](short percent, const std::string&) { progress.push_back(percent); };
        control.AddFiles(files, 1, storePaths, false, false, level);
    }
    fs::path dir, archive;
    std::vector<std::string> files;
    std::vector<short> progress;
};

TEST_F(ZipControlTest, TheArchiveHoldsEveryFileAtTheLevelGiven) {
    struct Case {
        bool storePaths;
        long level;
        int method;
        std::vector<std::string> names;
    } cases[] = {
        {true, 0, ZIP_CM_STORE, {(dir / "src/a.bas").relative_path().string(), (dir / "src/sub/b.frx").relative_path().string()}},
        {false, 9, ZIP_CM_DEFLATE, {"a.bas", "b.frx"}},
        {false, 5, ZIP_CM_DEFLATE, {"a.bas", "b.frx"}},
    };
    for (const auto& c : cases) {
        progress.clear();
        Zip(c.storePaths, c.level);
        bool ok = false;
        const auto entries = ziptest::ReadArchive(archive.string(), &ok);
        ASSERT_TRUE(ok) << c.level;
        EXPECT_EQ(ziptest::Names(entries), c.names);
        EXPECT_EQ(entries[0].method, c.method);
        EXPECT_EQ(entries[0].bytes, Read(files[0]));
        EXPECT_EQ(entries[1].bytes, Read(files[1]));
        ASSERT_FALSE(progress.empty());
        EXPECT_EQ(progress.front(), 0);
        EXPECT_EQ(progress.back(), 100);
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        EXPECT_EQ(FolderNames(archive.parent_path()), std::vector<std::string>{"Backup.zip"});
    }
    EXPECT_LT(fs::file_size(archive), 20000u);  // deflated
}

// Each entry of the archive's central directory as it is written: the name's bytes and whether the
// entry says they are UTF-8 (bit 11 of its flags).
std::vector<std::pair<std::string, bool>> RawNames(const fs::path& archive) {
    const std::string bytes = Read(archive);
    const auto u16 = [&](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8);
    };
    std::vector<std::pair<std::string, bool>> out;
    for (std::size_t at = bytes.find("PK\x01\x02"); at != std::string::npos && at + 46 <= bytes.size();
         at = bytes.find("PK\x01\x02", at + 46 + u16(at + 28) + u16(at + 30) + u16(at + 32)))
        out.emplace_back(bytes.substr(at + 46, u16(at + 28)), (u16(at + 8) & 0x800) != 0);
    return out;
}

// A file is named in the archive as the disk names it, in UTF-8 flagged UTF-8, so that an unzip makes the
// same name: a UTF-8 name as it is, a name of other bytes (a file named in the project's code page) as
// that code page reads it, and an ASCII one needs no flag.
TEST_F(ZipControlTest, EntriesAreNamedAsTheDiskNamesTheFilesInUtf8) {
    const std::string utf8 = "m\xc3\xb3" "dulo \xe6\x97\xa5\xe6\x9c\xac.bas", latin1 = "caf\xe9.frm";
    Write(dir / "src" / utf8, "a");
    Write(dir / "src" / latin1, "b");
    files = {(dir / "src" / utf8).string(), (dir / "src" / latin1).string(), (dir / "src" / "a.bas").string()};
    Zip(false, 9);
    EXPECT_EQ(RawNames(archive), (std::vector<std::pair<std::string, bool>>{
                                     {utf8, true}, {"caf\xc3\xa9.frm", true}, {"a.bas", false}}));
    bool ok = false;
    const auto entries = ziptest::ReadArchive(archive.string(), &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, utf8);
    EXPECT_EQ(entries[0].bytes, "a");
    // in a Big5 project the bytes of 年 (A6 7E) are that character
    const std::string big5 = "lblA\xA6\x7Eo.frm";
    Write(dir / "src" / big5, "c");
    files = {(dir / "src" / big5).string()};
    fs::remove(archive);
    const vb::CodePage& before = vb::CodePage::Ansi();
    vb::CodePage::SetAnsi(*vb::CodePage::Find("950"));
    Zip(false, 9);
    vb::CodePage::SetAnsi(before);
    EXPECT_EQ(RawNames(archive), (std::vector<std::pair<std::string, bool>>{{"lblA\xe5\xb9\xb4o.frm", true}}));
}

// The entries show what a zip reader shows of the files: their time, their mode, their bytes and
// CRC, whatever the level, for an empty file and for bytes that do not deflate.
TEST_F(ZipControlTest, EntriesKeepTheFilesTimeAndModeAtEveryLevel) {
    std::string noise(70000, '\0');
    unsigned state = 12345;
    for (char& c : noise) c = static_cast<char>((state = state * 1103515245 + 12345) >> 16);
    Write(dir / "src" / "empty.txt", "");
    Write(dir / "src" / "noise.bin", noise);
    files = {(dir / "src" / "a.bas").string(), (dir / "src" / "empty.txt").string(), (dir / "src" / "noise.bin").string()};
    const fs::perms modes[] = {fs::perms::owner_read | fs::perms::owner_write, fs::perms::owner_all | fs::perms::group_read,
                               fs::perms::owner_read};
    const auto when = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    for (std::size_t i = 0; i < files.size(); ++i) {
        fs::permissions(files[i], modes[i]);
        fs::last_write_time(files[i], when - std::chrono::hours(i));
    }
    for (long level : {0L, 1L, 5L, 9L}) {
        fs::remove(archive);
        Zip(false, level);
        bool ok = false;
        const auto entries = ziptest::ReadArchive(archive.string(), &ok);
        ASSERT_TRUE(ok) << level;
        ASSERT_EQ(entries.size(), files.size());
        for (std::size_t i = 0; i < files.size(); ++i) {
            struct stat info {};
            ASSERT_EQ(::stat(files[i].c_str(), &info), 0);
            EXPECT_EQ(entries[i].bytes, Read(files[i])) << level << " " << files[i];
            EXPECT_EQ(entries[i].mode, info.st_mode & 0xffff) << level << " " << files[i];
            EXPECT_LE(std::abs(entries[i].mtime - info.st_mtime), 2) << level << " " << files[i];  // DOS time: 2 s steps
            EXPECT_EQ(entries[i].method, level == 0 ? ZIP_CM_STORE : ZIP_CM_DEFLATE) << level;
        }
    }
}

// The archive is written out a megabyte at a time, and each entry's header is written again once its
// data are in: entries larger than that, stored or deflated, have their headers written again after
// their start went out, between small entries whose headers are still in memory.
TEST_F(ZipControlTest, EntriesLargerThanTheWriteBufferAreWholeAndTheirHeadersRight) {
    const auto noise = [](std::size_t size, unsigned seed) {
        std::string bytes(size, '\0');
        for (char& c : bytes) c = static_cast<char>((seed = seed * 1103515245 + 12345) >> 16);
        return bytes;
    };
    Write(dir / "src" / "big1.bin", noise(1536 * 1024, 7));
    Write(dir / "src" / "big2.bin", noise(1200 * 1024, 11));
    files = {(dir / "src" / "a.bas").string(), (dir / "src" / "big1.bin").string(),
             (dir / "src" / "sub" / "b.frx").string(), (dir / "src" / "big2.bin").string()};
    for (long level : {0L, 5L}) {
        fs::remove(archive);
        Zip(false, level);
        bool ok = false;
        const auto entries = ziptest::ReadArchive(archive.string(), &ok);
        ASSERT_TRUE(ok) << level;
        ASSERT_EQ(ziptest::Names(entries), (std::vector<std::string>{"a.bas", "big1.bin", "b.frx", "big2.bin"})) << level;
        for (std::size_t i = 0; i < files.size(); ++i) EXPECT_EQ(entries[i].bytes, Read(files[i])) << level << " " << files[i];
        EXPECT_EQ(FolderNames(archive.parent_path()), std::vector<std::string>{"Backup.zip"}) << level;
    }
}

TEST_F(ZipControlTest, AFailureWhileWritingKeepsTheOlderArchiveAndLeavesNoTemporary) {
    Write(archive, "the older archive");
    vbzip::testing::SetFault(vbzip::testing::Fault::WriteFails);
    EXPECT_EQ(ErrorOf([&] { Zip(true, 5); }), 61);
    EXPECT_EQ(Read(archive), "the older archive");
    EXPECT_EQ(FolderNames(archive.parent_path()), std::vector<std::string>{"Backup.zip"});
    EXPECT_GT(progress.back(), 0);  // it had started writing
}

// The archive is made durable before it replaces the older one, and the folder after; an fsync that fails
// is told and keeps the older archive.
TEST_F(ZipControlTest, TheArchiveIsMadeDurableAroundItsRenameAndAFailedFsyncKeepsTheOlderOne) {
    Write(archive, "the older archive");
    {
        durability::Log log;
        Zip(true, 5);
        EXPECT_EQ(log.Durable(archive.string()), "");
    }
    const std::string made = Read(archive);
    os::testing::SetFsync(+[](int) {
        errno = EIO;
        return -1;
    });
    const long error = ErrorOf([&] { Zip(true, 5); });
    os::testing::SetFsync(nullptr);
    EXPECT_EQ(error, 75);
    EXPECT_EQ(Read(archive), made);
    EXPECT_EQ(FolderNames(archive.parent_path()), std::vector<std::string>{"Backup.zip"});
}

TEST_F(ZipControlTest, RefusalsWriteNothing) {
    Write(archive, "the older archive");
    struct Case {
        const char* what;
        std::function<void()> prepare;
        long error;
    } cases[] = {
        {"read-only older archive", [&] { fs::permissions(archive, fs::perms::owner_write, fs::perm_options::remove); }, 70},
        {"missing file", [&] { files.push_back((dir / "src" / "gone.bas").string()); }, 53},
        {"one bare name twice", [&] {
             Write(dir / "src" / "sub" / "A.BAS", "other");
             files.push_back((dir / "src" / "sub" / "A.BAS").string());
         }, 5},
        {"libraries missing", [&] { vbzip::testing::SetFault(vbzip::testing::Fault::LibrariesMissing); }, 48},
    };
    for (const auto& c : cases) {
        SetUp();
        Write(archive, "the older archive");
        c.prepare();
        EXPECT_EQ(ErrorOf([&] { Zip(false, 5); }), c.error) << c.what;
        EXPECT_EQ(Read(archive), "the older archive") << c.what;
        EXPECT_EQ(FolderNames(archive.parent_path()), std::vector<std::string>{"Backup.zip"}) << c.what;
        TearDown();
    }
}

TEST_F(ZipControlTest, AMissingFolderAndAnUnregisteredControlAreErrors) {
    archive = dir / "nowhere" / "Backup.zip";
    EXPECT_EQ(ErrorOf([&] { Zip(false, 5); }), 76);
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
    EXPECT_EQ(ErrorOf([&] { ZipControl().AddFiles(files, 2, false, false, false, 5); }), 5);
    EXPECT_EQ(ErrorOf([&] { ZipControl().AddFiles(files, 1, false, false, false, 10); }), 5);
    vbzip::testing::SetFault(vbzip::testing::Fault::NotRegistered);
    EXPECT_EQ(ErrorOf([] { ZipControl control; }), 339);
}

}  // namespace
