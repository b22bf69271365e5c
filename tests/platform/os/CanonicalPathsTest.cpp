// The canonical paths of a save's files: what std::filesystem gives, for every shape a path can have;
// and a save of many files in one folder over a temporary an interrupted save left there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/CanonicalPaths.h"
#include "platform/os/FileReplace.h"

namespace {

namespace fs = std::filesystem;

// Builds a small tree with each kind of link the paths need: "linked" leads to the folder "real",
// link.cls to a file one folder deeper, and dangling.bas to a file that does not exist. The
// working folder is entered through "linked", so relative paths start from a place reached by a
// symlink.
class CanonicalPathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        root_ = fs::temp_directory_path() / ("qp-canonical-" + std::to_string(rd()));
        fs::create_directories(root_ / "real" / "deep");
        std::ofstream(root_ / "real" / "file.bas") << "x";
        std::ofstream(root_ / "real" / "deep" / "other.cls") << "y";
        fs::create_directory_symlink(root_ / "real", root_ / "linked");
        fs::create_symlink(root_ / "real" / "deep" / "other.cls", root_ / "real" / "link.cls");
        fs::create_symlink(root_ / "real" / "gone.bas", root_ / "real" / "dangling.bas");
        // The working folder belongs to the whole process, so it is kept here and restored in
        // TearDown before the tree under it is removed.
        was_ = fs::current_path();
        fs::current_path(root_ / "linked" / "deep");
    }
    void TearDown() override {
        fs::current_path(was_);
        fs::remove_all(root_);
    }
    fs::path root_, was_;
};

TEST_F(CanonicalPathsTest, GivesWhatTheLibraryGivesForEveryShapeOfPath) {
    const std::string r = root_.string();
    // Relative entries resolve from real/deep, so "../file.bas" means real/file.bas. Others go
    // through a missing folder, through a regular file as if it were a folder, or are empty.
    const std::vector<std::string> paths = {
        r + "/real/file.bas",         r + "/linked/file.bas",     r + "/real/missing.bas",
        r + "/linked/link.cls",       r + "/real/dangling.bas",   r + "/linked/deep/../file.bas",
        r + "/real/./file.bas",       r + "/nowhere/file.bas",    r + "/real/file.bas/inside",
        r + "/real/",                 r + "/real/..",             r + "/linked",
        "other.cls",                  "../file.bas",              "missing.bas",
        "./other.cls",                "",                         ".",
    };
    os::CanonicalPaths canonical;
    for (int round = 0; round < 2; ++round)  // the folders as resolved the first time
        for (const auto& path : paths) {
            std::error_code mine, theirs;
            // The library's answer is the expected value, so no results are written out by hand.
            // Errors are compared only as raised or not, without their codes.
            const fs::path expected = fs::weakly_canonical(path, theirs);
            EXPECT_EQ(canonical.Of(path, mine), expected) << path;
            EXPECT_EQ(static_cast<bool>(mine), static_cast<bool>(theirs)) << path;
            // This form is relative to the working folder: real/file.bas seen from real/deep
            // becomes "../file.bas".
            const fs::path proximate = fs::proximate(path, theirs);
            EXPECT_EQ(canonical.Proximate(path, mine), proximate) << path;
            EXPECT_EQ(static_cast<bool>(mine), static_cast<bool>(theirs)) << path;
        }
}

TEST_F(CanonicalPathsTest, ASaveOfManyFilesInOneFolderReplacesATemporaryLeftThere) {
    // many files of the save in one folder: the folder's listing tells which temporaries are there
    std::vector<os::FileReplacement> files;
    for (int i = 0; i < 12; ++i) {
        const fs::path file = root_ / "real" / ("m" + std::to_string(i) + ".bas");
        std::ofstream(file) << "old " << i;
        files.push_back({file.string(), "new " + std::to_string(i), std::nullopt});
    }
    // Lies exactly where the save of m3.bas makes its own temporary, the file's name plus
    // ".qpsave~". The other eleven files have no such leftover, so both situations occur in one
    // save.
    std::ofstream(root_ / "real" / "m3.bas.qpsave~") << "half of an interrupted save";
    os::ReplaceReport report;
    os::ReplaceFiles(files, report);
    // Each file must hold its own new text, m3.bas included, which shows that the leftover's bytes
    // did not end up in it. No temporary may remain, neither the planted one nor one made by this
    // save.
    for (int i = 0; i < 12; ++i) {
        std::ifstream in(root_ / "real" / ("m" + std::to_string(i) + ".bas"));
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), "new " + std::to_string(i));
        EXPECT_FALSE(fs::exists(root_ / "real" / ("m" + std::to_string(i) + ".bas.qpsave~")));
    }
}

}  // namespace
