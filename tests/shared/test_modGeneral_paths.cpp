/*
 * Checks the shared helpers that deal with paths, file attributes and system settings, along with
 * the operating system code. Path helpers are called on plain strings, while the attribute tests
 * work on a real file in a temporary folder. The registry, user name, decimal separator and system
 * version are replaced by test values. Those replacements outlive a test, so a test that sets a
 * user name, separator or version puts it back at the end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/ErrorRecorder.h"
#include "support/TempFolder.h"
#include "platform/os/FileSystem.h"
#include "platform/os/System.h"
#include "platform/os/Window.h"
#include "platform/registry/Registry.h"
#include "platform/registry/Settings.h"
#include "shared/modGeneral.h"
#include "shared/modOSVersion.h"

namespace {

// One call and its result. The cases set at most one of the two flags; with both off, the name
// comes back without its extension.
struct FileNameCase {
    const char* path;
    bool withExtension;
    bool extensionOnly;
    const char* expected;
};

class FileNamePart : public ::testing::TestWithParam<FileNameCase> {};

TEST_P(FileNamePart, CutsTheNameOrExtension) {
    const auto& c = GetParam();
    EXPECT_EQ(modGeneral::GetFileNamePart(c.path, c.withExtension, c.extensionOnly), c.expected);
}

// The path needs both a backslash and a dot, or the result is empty. The dot is looked for in the
// whole path: the one in "my.dir" is enough for "file" to be returned with withExtension, while
// "C:\Work\file" gives nothing. Without that flag the last dot lies before the name, so the cut
// leaves an empty string.
INSTANTIATE_TEST_SUITE_P(ModGeneral, FileNamePart,
                         ::testing::Values(FileNameCase{"C:\\Work\\Proj.dll", false, false, "Proj"},
                                           FileNameCase{"C:\\Work\\Proj.dll", true, false, "Proj.dll"},
                                           FileNameCase{"C:\\Work\\Proj.dll", false, true, ".dll"},
                                           FileNameCase{"C:\\my.dir\\file", false, false, ""},
                                           FileNameCase{"C:\\my.dir\\file", true, false, "file"},
                                           FileNameCase{"C:\\Work\\file", true, false, ""},
                                           FileNameCase{"Proj.dll", false, false, ""},
                                           FileNameCase{"Proj.dll", true, false, ""},
                                           FileNameCase{"Proj.dll", false, true, ""}));

TEST(ModGeneralPaths, PathPartsAndSlashes) {
    EXPECT_EQ(modGeneral::GetPath("C:\\Work\\Proj.vbp"), "C:\\Work\\");
    // Without a backslash the two functions differ: GetPath returns its input unchanged, while
    // GetFolderPart returns an empty string.
    EXPECT_EQ(modGeneral::GetPath("Proj.vbp"), "Proj.vbp");
    EXPECT_EQ(modGeneral::GetFolderPart("C:\\Work\\Proj.vbp"), "C:\\Work\\");
    EXPECT_EQ(modGeneral::GetFolderPart("Proj.vbp"), "");
    EXPECT_EQ(modGeneral::AddSlashToPath(" C:\\Work "), "C:\\Work\\");
    EXPECT_EQ(modGeneral::AddSlashToPath("C:\\Work\\"), "C:\\Work\\");
}

// Blanks are trimmed first, so three spaces count as no path. That raises error 5, which is
// reported under the function's own name, and the caller gets an empty string.
TEST(ModGeneralPaths, ABlankPathForAddSlashIsReported) {
    ErrorRecorder recorder;
    EXPECT_EQ(modGeneral::AddSlashToPath("   "), "");
    ASSERT_EQ(recorder.errors.size(), 1u);
    EXPECT_EQ(recorder.errors[0].Number, 5);
    EXPECT_EQ(recorder.errors[0].Source, "QorvexPlim.modGeneral.AddSlashToPath");
}

// The extension must include its dot, so "frm" is refused, and ".frx" is not a component file
// although it resembles ".frm".
TEST(ModGeneralPaths, ComponentFileExtensionsInAnyCase) {
    for (const char* ext : {".frm", ".FRM", ".bas", ".mod", ".cls", ".ctl", ".Pag", ".dsr"})
        EXPECT_TRUE(modGeneral::IsVBComponentFile(ext)) << ext;
    for (const char* ext : {".vbp", "frm", ".frx", ""}) EXPECT_FALSE(modGeneral::IsVBComponentFile(ext)) << ext;
}

class ReadOnlyFile : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = tempfolder::Make("qp_shared_ro");
        file_ = (folder_ / "Module1.bas").string();
        std::ofstream(file_) << "Attribute VB_Name = \"Module1\"\r\n";
    }
    void TearDown() override {
        std::error_code ec;
        // The read-only bit is cleared before the folder is removed, because Windows can refuse to
        // delete a read-only file.
        os::SetAttr(file_, os::vbNormal);
        std::filesystem::remove_all(folder_, ec);
    }
    std::filesystem::path folder_;
    std::string file_;
};

// Read-only is combined with other attributes, so comparing the whole value with vbReadOnly would
// fail here. Only a test of the single bit gives these results.
TEST_F(ReadOnlyFile, TheReadOnlyBitDecidesWhateverTheOtherBits) {
    ErrorRecorder recorder;
    EXPECT_FALSE(modGeneral::IsFileReadOnly(file_));
    os::SetAttr(file_, os::vbReadOnly | os::vbArchive);
    EXPECT_TRUE(modGeneral::IsFileReadOnly(file_));
    os::SetAttr(file_, os::vbReadOnly | os::vbArchive | os::vbHidden);
    EXPECT_TRUE(modGeneral::IsFileReadOnly(file_));
    os::SetAttr(file_, os::vbArchive | os::vbHidden);
    EXPECT_FALSE(modGeneral::IsFileReadOnly(file_));
    EXPECT_TRUE(recorder.errors.empty());
}

TEST_F(ReadOnlyFile, ABlankPathIsFalseAndAMissingFileIsReported) {
    ErrorRecorder recorder;
    // A blank path is answered with false before the file system is asked. A path that names no
    // file also gives false, but error 53, file not found, is reported.
    EXPECT_FALSE(modGeneral::IsFileReadOnly("  "));
    EXPECT_TRUE(recorder.errors.empty());
    EXPECT_FALSE(modGeneral::IsFileReadOnly((folder_ / "missing.bas").string()));
    ASSERT_EQ(recorder.errors.size(), 1u);
    EXPECT_EQ(recorder.errors[0].Number, 53);
    EXPECT_EQ(recorder.errors[0].Source, "QorvexPlim.modGeneral.IsFileReadOnly");
}

// Writes the value where the tab width is read from. The function must return void because
// ASSERT_EQ leaves it with a plain return.
void StoreTabWidth(const std::string& bytes) {
    registry::HKEY key = 0;
    ASSERT_EQ(registry::RegCreateKeyEx(registry::HKEY_CURRENT_USER, "Software\\Microsoft\\VBA\\Microsoft Visual Basic", key),
              registry::ERROR_SUCCESS);
    registry::RegSetValueEx(key, "TabWidth", registry::REG_DWORD, bytes);
    registry::RegCloseKey(key);
}

// Copies the number in the byte order of the machine into the four bytes that a REG_DWORD value
// holds.
std::string Dword(std::uint32_t value) {
    std::string bytes(4, '\0');
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

TEST(ModGeneralSystem, TabWidthComesFromTheIdeSettingWithFourAsFallBack) {
    registry::UseStore(registry::OpenStore(":memory:"));
    EXPECT_EQ(modGeneral::GetVBTabWidth(), 4);
    StoreTabWidth(Dword(2));
    EXPECT_EQ(modGeneral::GetVBTabWidth(), 2);
    // A stored width of zero is treated like a missing value and gives 4.
    StoreTabWidth(Dword(0));
    EXPECT_EQ(modGeneral::GetVBTabWidth(), 4);
}

TEST(ModGeneralSystem, CurrentUserIsTheTypedNameOnlyWhenTheFlagIsSet) {
    registry::UseStore(registry::OpenStore(":memory:"));
    os::SetUserNameForTests("logon");
    vb::SaveSetting("QorvexPlim", "Options", "dsfgs56djfhgysdjig", "Ann");
    // The flag is accepted as a number or as a word, so both spellings are tried for on and for
    // off.
    for (const char* flag : {"1", "True"}) {
        vb::SaveSetting("QorvexPlim", "Options", "dfgdfgdf34jhg", flag);
        EXPECT_EQ(modGeneral::GetCurrentUser(), "Ann") << flag;
    }
    for (const char* flag : {"0", "False"}) {
        vb::SaveSetting("QorvexPlim", "Options", "dfgdfgdf34jhg", flag);
        EXPECT_EQ(modGeneral::GetCurrentUser(), "logon") << flag;
    }
    os::SetUserNameForTests("");
}

// A missing flag is not read as off, which would give the logon name. It raises error 13, type
// mismatch, and the name comes back empty.
TEST(ModGeneralSystem, AMissingUserFlagIsReportedWithAnEmptyName) {
    registry::UseStore(registry::OpenStore(":memory:"));
    ErrorRecorder recorder;
    EXPECT_EQ(modGeneral::GetCurrentUser(), "");
    ASSERT_EQ(recorder.errors.size(), 1u);
    EXPECT_EQ(recorder.errors[0].Number, 13);
    EXPECT_EQ(recorder.errors[0].Source, "QorvexPlim.modGeneral.GetCurrentUser");
}

TEST(ModGeneralSystem, DecimalSeparatorOfTheLocale) {
    os::SetDecimalSeparatorForTests(",");
    // Two different values in turn show that the separator is read on each call and not
    // remembered.
    EXPECT_EQ(modGeneral::GetDecimalSeparator(), ",");
    os::SetDecimalSeparatorForTests(".");
    EXPECT_EQ(modGeneral::GetDecimalSeparator(), ".");
    os::SetDecimalSeparatorForTests("");
}

struct OsCase {
    long platform, major, minor, code;
};

class OsVersionCode : public ::testing::TestWithParam<OsCase> {};

TEST_P(OsVersionCode, MapsPlatformAndVersion) {
    os::OsVersionInfo info;
    info.PlatformId = GetParam().platform;
    info.MajorVersion = GetParam().major;
    info.MinorVersion = GetParam().minor;
    os::SetVersionForTests(info);
    EXPECT_EQ(modOSVersion::GetOSVersion(), GetParam().code);
    // EXPECT_EQ does not end the test when it fails, so the version is reset in that case too.
    os::ResetVersion();
}

// For platform 1 only version 4.10 gives code 1, while 4.0 and 4.90 give 0. For platform 2 the
// major versions 3, 4 and 5 give 2, 3 and 4, and 6 falls back to 0. Platform 3 gives 10.
INSTANTIATE_TEST_SUITE_P(ModOSVersion, OsVersionCode,
                         ::testing::Values(OsCase{1, 4, 0, 0}, OsCase{1, 4, 10, 1}, OsCase{1, 4, 90, 0},
                                           OsCase{2, 3, 51, 2}, OsCase{2, 4, 0, 3}, OsCase{2, 5, 1, 4},
                                           OsCase{2, 6, 0, 0}, OsCase{3, 5, 0, 10}));

TEST(ModGeneralSystem, TopMostAndRedrawLockActOnTheWindow) {
    const os::HWND hWnd = os::CreateWindowHandle("ListBox");
    // The flag means locked, so true switches redrawing off and false switches it on again.
    modGeneral::LockRedraw(hWnd, true);
    EXPECT_FALSE(os::IsRedrawEnabled(hWnd));
    modGeneral::LockRedraw(hWnd, false);
    EXPECT_TRUE(os::IsRedrawEnabled(hWnd));
    modGeneral::SetTopMost(hWnd);
    EXPECT_TRUE(os::IsTopMost(hWnd));
    os::DestroyWindowHandle(hWnd);
    modGeneral::LockRedraw(hWnd, true);  // a window that is gone: nothing happens, nothing is reported
}

}  // namespace
