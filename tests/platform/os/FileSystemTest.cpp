// The file system object, attributes, path mapping and text files.
#include <gtest/gtest.h>

#include "platform/os/TestSupport.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/os/FileSystem.h"
#include "platform/os/IniFile.h"
#include "platform/vb/Error.h"
#include "support/DurabilityLog.h"
#include "support/FileSizeLimit.h"

namespace {

namespace fs = std::filesystem;
using namespace os;

using qp_test::ErrorOf;

// Exercises the os file layer against a real folder, reached by Windows paths on drive T and by
// native paths under root_. A test usually arranges files with Write or std::filesystem, acts
// through fso or the free functions, then checks the bytes, names or permission bits on disk, so
// that the layer is not judged by its own answers alone. Failures are compared as Visual Basic
// error numbers, which ErrorOf takes from a lambda. The drive mapping is shared state of the
// process: SetUp must make it before a T path is used, and TearDown drops it.
class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        // The random suffix keeps runs that share the temporary directory apart, so one run's
        // TearDown does not remove another's files.
        root_ = fs::temp_directory_path() / ("qp-fso-" + std::to_string(rd()));
        fs::create_directories(root_);
        MapDrive('T', root_);
    }
    void TearDown() override {
        UnmapDrive('T');
        std::error_code ec;
        // Permissions come back before the removal, the root first, because a folder without owner
        // rights can be neither listed nor emptied. The error code is ignored so that a failed
        // change or removal does not throw out of the teardown.
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto& e : fs::recursive_directory_iterator(root_, ec))
            fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add, ec);
        fs::remove_all(root_, ec);
    }
    void Write(const std::string& name, const std::string& bytes) {
        // The unnamed stream closes at the end of the statement, so the bytes are on disk before
        // the next line runs. A folder named in the path must already exist: otherwise the stream
        // fails to open and nothing is reported.
        std::ofstream(root_ / name, std::ios::binary) << bytes;
    }
    fs::path root_;
    FileSystemObject fso;
};

TEST_F(FileSystemTest, WindowsPathsMapToThisMachine) {
    EXPECT_EQ(ToNativePath("T:\\a\\b.txt"), root_ / "a" / "b.txt");
    // The ".." is folded in the text of the path: folder "a" was never created, yet the answer is
    // b.txt directly under the root.
    EXPECT_EQ(ToNativePath("T:/a/../b.txt"), root_ / "b.txt");
    // Drive C stands for the root of this machine, and a path with a leading backslash but no
    // drive lands there too.
    EXPECT_EQ(ToNativePath("C:\\tmp\\x.txt"), fs::path("/tmp/x.txt"));
    EXPECT_EQ(ToNativePath("\\tmp\\x.txt"), fs::path("/tmp/x.txt"));
    EXPECT_EQ(ToNativePath("/usr/lib"), fs::path("/usr/lib"));
    EXPECT_EQ(ToWindowsPath(root_ / "a" / "b.txt"), "T:\\a\\b.txt");
    EXPECT_EQ(ToWindowsPath("/usr/lib"), "C:\\usr\\lib");
    // An unmapped drive and a server share both give 76, path not found, rather than some native
    // path made up from them.
    EXPECT_EQ(ErrorOf([] { ToNativePath("Q:\\x"); }), 76);
    EXPECT_EQ(ErrorOf([] { ToNativePath("\\\\server\\share"); }), 76);
}

TEST_F(FileSystemTest, NamesMatchWithoutRegardToCase) {
    fs::create_directories(root_ / "Forms");
    Write("Forms/frmMain.frm", "x");
    EXPECT_TRUE(fso.FileExists("T:\\FORMS\\FRMMAIN.FRM"));
    // Folder and file are each matched without case, and the answer carries the spelling on disk.
    // Native calls need that spelling where the file system tells case apart.
    EXPECT_EQ(ToNativePath("T:\\forms\\frmmain.frm"), root_ / "Forms" / "frmMain.frm");
    EXPECT_FALSE(fso.FileExists("T:\\forms\\other.frm"));
    EXPECT_FALSE(fso.FileExists(""));
}

// A path typed in the system's Windows-1252 text names on disk what its UTF-8 form names: folders found,
// new names made so; a name the disk holds in the very bytes typed keeps them, and a UTF-8 path stays.
TEST_F(FileSystemTest, ATypedPathIsTheUtf8NameOnDiskUnlessTheDiskHoldsTheBytesTyped) {
    fs::create_directories(root_ / "loc \xC3\xA9");
    fs::create_directories(root_ / "old \xE9");
    const std::string root = root_.string();
    const struct {
        // E9 is é in Windows-1252 and C3 A9 is the same letter in UTF-8. The choice is made for
        // each part of the path: in the third row the folder keeps its raw E9, because the disk
        // holds it so, while the new file name below it becomes UTF-8.
        std::string typed, onDisk;
    } cases[] = {
        {root + "/loc \xE9/caf\xE9.sql", root + "/loc \xC3\xA9/caf\xC3\xA9.sql"},
        {"T:\\loc \xE9\\new \xE9\\x.zip", "T:\\loc \xC3\xA9\\new \xC3\xA9\\x.zip"},
        {root + "/old \xE9/caf\xE9.sql", root + "/old \xE9/caf\xC3\xA9.sql"},
        {root + "/loc \xC3\xA9/caf\xC3\xA9.sql", root + "/loc \xC3\xA9/caf\xC3\xA9.sql"},
        {root + "/plain/x.sql", root + "/plain/x.sql"},
    };
    for (const auto& c : cases) EXPECT_EQ(TypedPathOnDisk(c.typed), c.onDisk) << c.typed;
    // C9 is the capital É, so this finds "loc é" only if the match ignores case beyond ASCII as
    // well as converting the text.
    EXPECT_TRUE(fso.FolderExists(TypedPathOnDisk("T:\\LOC \xC9")));
}

// Within a listing, names are matched against the entries seen when it began and the files written
// since; after it, the folder is read again.
TEST_F(FileSystemTest, AFolderListingMatchesNamesAsReadingTheFolderWould) {
    fs::create_directories(root_ / "Pages");
    Write("Pages/Index.html", "old");
    {
        // The scope matters: the writes below must resolve against this listing, and it must have
        // ended before the late file is looked up.
        FolderListing listing("T:\\Pages");
        EXPECT_EQ(ToNativePath("T:\\Pages\\INDEX.HTML"), root_ / "Pages" / "Index.html");
        WriteAllBytes("T:\\Pages\\index.html", "new");
        WriteAllBytes("T:\\Pages\\Module (a).html", "1");
        // "Module (a).html" was not there when the listing began, so this write finds it only if
        // the listing took note of the write before. Otherwise a second file differing in case
        // would appear.
        WriteAllBytes("T:\\Pages\\MODULE (A).HTML", "2");
        AppendBytes("T:\\pages\\Log.txt", "a");
        AppendBytes("T:\\pages\\LOG.TXT", "b");
        EXPECT_EQ(ToNativePath("T:\\pages\\other.html"), root_ / "Pages" / "other.html");
    }
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(root_ / "Pages")) names.push_back(e.path().filename().string());
    // A directory iterator gives no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    // Five writes inside the listing leave three names, each in the spelling first used for it.
    EXPECT_EQ(names, (std::vector<std::string>{"Index.html", "Log.txt", "Module (a).html"}));
    EXPECT_EQ(ReadAllBytes("T:\\Pages\\Index.html"), "new");
    EXPECT_EQ(ReadAllBytes("T:\\Pages\\module (a).html"), "2");
    EXPECT_EQ(ReadAllBytes("T:\\Pages\\log.txt"), "ab");
    // A file another program makes after the listing ended is found again.
    Write("Pages/Late.html", "x");
    EXPECT_EQ(ToNativePath("T:\\Pages\\LATE.HTML"), root_ / "Pages" / "Late.html");
}

TEST_F(FileSystemTest, ReadOnlyIsBitOneAndClearingItMakesTheFileWritableAgain) {
    Write("a.bas", "Attribute VB_Name = \"a\"\r\n");
    EXPECT_EQ(GetAttr("T:\\a.bas"), vbArchive);
    SetAttr("T:\\a.bas", vbReadOnly | vbArchive);
    EXPECT_EQ(GetAttr("T:\\a.bas"), vbReadOnly | vbArchive);
    EXPECT_EQ(fs::status(root_ / "a.bas").permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_EQ(ErrorOf([] { WriteAllBytes("T:\\a.bas", "changed"); }), 70);
    // Without the force argument a read-only file is refused with 70, permission denied, just as
    // writing to it is.
    EXPECT_EQ(ErrorOf([&] { fso.DeleteFile("T:\\a.bas"); }), 70);
    EXPECT_EQ(ReadAllBytes("T:\\a.bas"), "Attribute VB_Name = \"a\"\r\n");  // nothing lost

    auto file = fso.GetFile("T:\\a.bas");
    // Masking out the one bit hands the other attributes back unchanged. Passing a plain vbNormal
    // would drop the archive bit too.
    file.SetAttributes(file.Attributes() & ~vbReadOnly);
    EXPECT_EQ(file.Attributes() & vbReadOnly, 0);
    WriteAllBytes("T:\\a.bas", "changed");
    EXPECT_EQ(ReadAllBytes("T:\\a.bas"), "changed");
}

// A file written piece by piece stays the old one until it is committed whole, and a writer given up
// leaves neither a half-written file nor a temporary.
TEST_F(FileSystemTest, AFileWrittenPieceByPieceReplacesTheOldOneOnlyWhole) {
    Write("s.sql", "the old script");
    // This mode gives the group read access and others none, so a replacement made with common
    // default permissions would show up in the later check.
    fs::permissions(root_ / "s.sql", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Counts what lies directly in the root, so a temporary left behind raises the number by one.
    const auto entries = [&] {
        return static_cast<long>(std::distance(fs::directory_iterator(root_), fs::directory_iterator()));
    };
    {
        FileWriter writer("T:\\s.sql");
        writer.Write("DELETE FROM t;\r\n");
        // Read while the writer is still open: the piece already written must not be visible under
        // the real name.
        EXPECT_EQ(ReadAllBytes("T:\\s.sql"), "the old script");
    }
    EXPECT_EQ(ReadAllBytes("T:\\s.sql"), "the old script");
    EXPECT_EQ(entries(), 1);
    {
        FileWriter writer("T:\\s.sql");
        for (const char* piece : {"DELETE FROM t;\r\n", "\r\n", "INSERT INTO t(a) VALUES (1);\r\n"}) writer.Write(piece);
        writer.Commit();
    }
    EXPECT_EQ(ReadAllBytes("T:\\s.sql"), "DELETE FROM t;\r\n\r\nINSERT INTO t(a) VALUES (1);\r\n");
    EXPECT_EQ(fs::status(root_ / "s.sql").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(entries(), 1);
    // In the way: a read-only file, a folder, a folder that is missing.
    SetAttr("T:\\s.sql", vbReadOnly);
    // The lambda only constructs the writer, so the obstacle has to be told there, before any
    // piece is written, and not first at Commit.
    EXPECT_EQ(ErrorOf([] { FileWriter writer("T:\\s.sql"); }), 70);
    fs::create_directories(root_ / "dir.sql");
    EXPECT_EQ(ErrorOf([] { FileWriter writer("T:\\dir.sql"); }), 75);
    EXPECT_EQ(ErrorOf([] { FileWriter writer("T:\\missing\\s.sql"); }), 76);
    // Only s.sql and dir.sql remain, so the three refused writers left no temporary.
    EXPECT_EQ(entries(), 2);
}

// A whole file (a data script, a text stream) is made durable before its rename and its folder after; an
// fsync or a write that fails is told (a full disk as 61) and leaves the old file as it was, with no
// temporary; a stream that is never closed writes nothing.
TEST_F(FileSystemTest, AWholeFileIsMadeDurableAndAFailureToWriteItIsTold) {
    Write("s.sql", "old script");
    Write("t.txt", "old text");
    {
        durability::Log log;
        FileWriter writer("T:\\s.sql");
        writer.Write("new script");
        writer.Commit();
        EXPECT_EQ(log.Durable((root_ / "s.sql").string()), "");
        auto stream = fso.CreateTextFile("T:\\t.txt");
        stream->Write("new text");
        stream->Close();
        EXPECT_EQ(log.Durable((root_ / "t.txt").string()), "");
    }
    // The unary plus turns the lambda into a plain function pointer, which works only while it
    // captures nothing. It sets errno because a failing fsync gives its reason there.
    const auto failing = +[](int) {
        errno = EIO;
        return -1;
    };
    // The replacement stays in force until the call with nullptr below. Anything that must really
    // reach the disk belongs outside these two calls.
    os::testing::SetFsync(failing);
    EXPECT_EQ(ErrorOf([] {
                  FileWriter writer("T:\\s.sql");
                  writer.Write("lost script");
                  writer.Commit();
              }),
              75);
    auto stream = fso.OpenTextFile("T:\\t.txt", ForAppending);
    stream->Write(" and more");
    // Write has raised nothing by this point; the failure arrives at Close, which is where a text
    // stream goes to disk.
    EXPECT_EQ(ErrorOf([&] { stream->Close(); }), 75);
    os::testing::SetFsync(nullptr);
    {
        // The limit of 4 bytes is less than the 8 of "new text" already in the file, so the longer
        // text cannot be written. The limit ends with the scope, before the final checks.
        const FileSizeLimit full(4);
        auto large = fso.OpenTextFile("T:\\t.txt", ForAppending);
        large->Write("more than the disk has room for");
        EXPECT_EQ(ErrorOf([&] { large->Close(); }), 61);
    }
    {
        auto dropped = fso.OpenTextFile("T:\\t.txt", ForAppending);
        dropped->Write(" never");
    }
    EXPECT_EQ(ReadAllBytes("T:\\s.sql"), "new script");
    EXPECT_EQ(ReadAllBytes("T:\\t.txt"), "new text");
    EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 2);
}

TEST_F(FileSystemTest, HiddenSystemAndArchiveBitsAreKeptBesideTheFile) {
    Write("b.frm", "x");
    SetAttr("T:\\b.frm", vbReadOnly | vbHidden);
    EXPECT_EQ(GetAttr("T:\\b.frm"), vbReadOnly | vbHidden);
    // Clearing everything is remembered as such: the file then reports vbNormal, not the vbArchive
    // that a newly written file reports.
    SetAttr("T:\\b.frm", vbNormal);
    EXPECT_EQ(GetAttr("T:\\b.frm"), vbNormal);
    fs::create_directories(root_ / "sub");
    EXPECT_EQ(GetAttr("T:\\sub"), vbDirectory);
    EXPECT_EQ(ErrorOf([] { GetAttr("T:\\missing"); }), 53);
}

TEST_F(FileSystemTest, DeleteWithForceRemovesAReadOnlyFile) {
    Write("c.cls", "x");
    SetAttr("T:\\c.cls", vbReadOnly);
    fso.DeleteFile("T:\\c.cls", true);
    EXPECT_FALSE(fso.FileExists("T:\\c.cls"));
    EXPECT_EQ(ErrorOf([&] { fso.DeleteFile("T:\\c.cls"); }), 53);
}

TEST_F(FileSystemTest, CopyMoveAndFolders) {
    Write("one.txt", "1");
    Write("two.txt", "2");
    fso.CreateFolder("T:\\out");
    EXPECT_EQ(ErrorOf([&] { fso.CreateFolder("T:\\out"); }), 58);
    // Only the last folder of a path is created; a missing parent is an error and is not made on
    // the way.
    EXPECT_EQ(ErrorOf([&] { fso.CreateFolder("T:\\no\\such"); }), 76);
    fso.CopyFile("T:\\*.txt", "T:\\out\\");
    EXPECT_TRUE(fso.FileExists("T:\\out\\one.txt"));
    EXPECT_TRUE(fso.FileExists("T:\\out\\two.txt"));
    EXPECT_EQ(ErrorOf([&] { fso.CopyFile("T:\\one.txt", "T:\\out\\two.txt", false); }), 58);
    fso.MoveFile("T:\\one.txt", "T:\\moved.txt");
    EXPECT_FALSE(fso.FileExists("T:\\one.txt"));
    EXPECT_EQ(ReadAllBytes("T:\\moved.txt"), "1");
    EXPECT_EQ(ErrorOf([&] { fso.MoveFile("T:\\two.txt", "T:\\moved.txt"); }), 58);
    // A pattern that matches no file is an error, 53, and not a copy of nothing that succeeds.
    EXPECT_EQ(ErrorOf([&] { fso.CopyFile("T:\\*.none", "T:\\out\\"); }), 53);
    auto names = [](const std::vector<File>& files) {
        std::vector<std::string> out;
        for (const auto& f : files) out.push_back(f.Name());
        return out;
    };
    EXPECT_EQ(names(fso.GetFolder("T:\\out").Files()), (std::vector<std::string>{"one.txt", "two.txt"}));
    fso.DeleteFolder("T:\\out");
    EXPECT_FALSE(fso.FolderExists("T:\\out"));
}

TEST_F(FileSystemTest, PathPartsAsTheFileSystemObjectGivesThem) {
    EXPECT_EQ(fso.GetFileName("C:\\Work\\Proj.vbp"), "Proj.vbp");
    EXPECT_EQ(fso.GetBaseName("C:\\Work\\Proj.vbp"), "Proj");
    EXPECT_EQ(fso.GetExtensionName("C:\\Work\\Proj.vbp"), "vbp");
    EXPECT_EQ(fso.GetParentFolderName("C:\\Work\\Proj.vbp"), "C:\\Work");
    // The parent of a top folder keeps its backslash, as "C:" alone would not name the root. A
    // bare file name has an empty parent.
    EXPECT_EQ(fso.GetParentFolderName("C:\\Work"), "C:\\");
    EXPECT_EQ(fso.GetParentFolderName("Proj.vbp"), "");
    EXPECT_EQ(fso.BuildPath("C:\\Work", "a.bas"), "C:\\Work\\a.bas");
    // Exactly one backslash joins the parts, even when both sides bring their own.
    EXPECT_EQ(fso.BuildPath("C:\\Work\\", "\\a.bas"), "C:\\Work\\a.bas");
    EXPECT_EQ(fso.GetDriveName("C:\\Work"), "C:");
    EXPECT_EQ(fso.GetAbsolutePathName("T:\\x\\..\\y"), "T:\\y");
}

TEST_F(FileSystemTest, TextFilesRoundTripByteForByte) {
    // Mixes high bytes with all three line endings and leaves the last line open. A \x escape
    // swallows every hex digit after it, so the character following each one must not be a digit
    // or a letter from a to f.
    std::string text = "Caf\xE9 \x80 \x93quoted\x94\r\nsecond\nthird\rlast";
    {
        auto out = fso.CreateTextFile("T:\\t.txt");
        out->Write(text);
        out->Close();
    }
    EXPECT_EQ(ReadAllBytes("T:\\t.txt"), text);
    auto in = fso.OpenTextFile("T:\\t.txt");
    EXPECT_EQ(in->ReadLine(), "Caf\xE9 \x80 \x93quoted\x94");
    EXPECT_EQ(in->ReadLine(), "second");
    // A lone carriage return ends a line too, so "third" does not run on into "last".
    EXPECT_EQ(in->ReadLine(), "third");
    EXPECT_EQ(in->ReadLine(), "last");
    EXPECT_TRUE(in->AtEndOfStream());
    EXPECT_EQ(ErrorOf([&] { in->ReadLine(); }), 62);
    {
        auto app = fso.OpenTextFile("T:\\t.txt", ForAppending);
        app->WriteLine("!");
        app->Close();
    }
    // Appending goes on straight after "last", which had no line ending, so the final line becomes
    // "last!" and only then gets its CR LF.
    EXPECT_EQ(ReadAllBytes("T:\\t.txt"), text + "!\r\n");
    {
        // a stream that is not closed writes nothing
        auto dropped = fso.OpenTextFile("T:\\t.txt", ForAppending);
        dropped->WriteLine("never");
    }
    EXPECT_EQ(ReadAllBytes("T:\\t.txt"), text + "!\r\n");
    EXPECT_EQ(ErrorOf([&] { fso.OpenTextFile("T:\\missing.txt"); }), 53);
}

TEST_F(FileSystemTest, DirListsMatchingNamesInOrder) {
    Write("b.frm", "");
    Write("A.FRM", "");
    Write("c.bas", "");
    SetAttr("T:\\c.bas", vbHidden);
    EXPECT_EQ(Dir("T:\\*.frm"), "A.FRM");
    // Without arguments Dir goes on with the search begun by the last call that had a pattern, so
    // no other search may come in between. An empty name marks its end.
    EXPECT_EQ(Dir(), "b.frm");
    EXPECT_EQ(Dir(), "");
    EXPECT_EQ(Dir("T:\\*.bas"), "");  // hidden files need vbHidden
    EXPECT_EQ(Dir("T:\\*.bas", vbHidden), "c.bas");
}

TEST_F(FileSystemTest, IniFilesReadAsTheProfileFunctions) {
    Write("app.ini",
          "; settings\r\n"
          "[General]\r\n"
          "  Name = \"Quoted value\"  \r\n"
          "Count=12abc\r\n"
          "\r\n"
          "[Other]\r\n"
          "Name=other\r\n");
    const std::string ini = "T:\\app.ini";
    EXPECT_EQ(GetPrivateProfileString("general", "NAME", "", ini), "Quoted value");
    // The default loses its trailing blanks, just as a value read from the file does.
    EXPECT_EQ(GetPrivateProfileString("General", "Missing", "dflt  ", ini), "dflt");
    // The number is read from the leading digits, so "12abc" gives 12. The next check has a value
    // with no digits at its start and falls back to the default, 7.
    EXPECT_EQ(GetPrivateProfileInt("General", "Count", 0, ini), 12);
    EXPECT_EQ(GetPrivateProfileInt("General", "Name", 7, ini), 7);
    EXPECT_EQ(GetPrivateProfileSectionNames(ini), (std::vector<std::string>{"General", "Other"}));
    EXPECT_TRUE(WritePrivateProfileString("General", "Added", "yes", ini));
    EXPECT_TRUE(WritePrivateProfileString("New", "Key", "v", ini));
    EXPECT_TRUE(WritePrivateProfileString("Other", "name", "changed", ini));
    // The added key goes after the last key of its section, before the blank line. A changed key
    // keeps its place but takes the caller's spelling, "name" for "Name", and a new section goes
    // to the end.
    EXPECT_EQ(ReadAllBytes(ini),
              "; settings\r\n[General]\r\n  Name = \"Quoted value\"  \r\nCount=12abc\r\nAdded=yes\r\n\r\n"
              "[Other]\r\nname=changed\r\n[New]\r\nKey=v\r\n");
    EXPECT_TRUE(DeletePrivateProfileSection("General", ini));
    EXPECT_EQ(GetPrivateProfileKeys("General", ini).size(), 0u);
    EXPECT_EQ(GetPrivateProfileString("x", "y", "none", "T:\\no-such.ini"), "none");
}

}  // namespace
