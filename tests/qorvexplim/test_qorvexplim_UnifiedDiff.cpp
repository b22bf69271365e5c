// The diff of --dry-run: each case's diff, applied with patch -p1 to a file holding the first text, must give
// the second text byte for byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "HostRun.h"
#include "qorvexplim/BinaryPatch.h"
#include "qorvexplim/UnifiedDiff.h"

namespace fs = std::filesystem;

namespace {

using hostrun::Read;

std::string Lines(int from, int to, const std::string& end = "\r\n") {
    std::string text;
    for (int i = from; i <= to; ++i) text += "Line " + std::to_string(i) + end;
    return text;
}

struct Case {
    const char* name;
    std::string before, after;
};

TEST(UnifiedDiff, AppliedWithPatchGivesTheNewBytes) {
    const std::string base = Lines(1, 40);
    std::string middle = base;
    middle.replace(middle.find("Line 20\r\n"), 9, "Changed 20\r\nAdded\r\n");
    const std::vector<Case> cases = {
        {"a line changed, CR LF kept", base, middle},
        {"lines added at the start and the end", base, "First\r\n" + base + "Last\r\n"},
        {"lines removed everywhere", base, Lines(2, 10) + Lines(12, 30) + Lines(35, 39)},
        {"the last line loses its end", base, base.substr(0, base.size() - 2)},
        {"a last line without an end gains one", "a\r\nb", "a\r\nb\r\n"},
        {"line ends change from CR LF to LF", base, Lines(1, 40, "\n")},
        {"from empty", "", base},
        {"to empty", base, ""},
        {"every line changed", Lines(1, 300), Lines(1, 300, " changed\r\n")},
        {"repeated lines moved", "x\r\ny\r\nx\r\ny\r\nx\r\n", "y\r\nx\r\ny\r\nx\r\ny\r\n"},
    };
    const fs::path dir = fs::path(::testing::TempDir()) / ("qp_unified_diff_" + std::to_string(::getpid()));
    for (const auto& c : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before patch opens it.
        std::ofstream(dir / "mod.bas", std::ios::binary) << c.before;
        const std::string diff = qorvexplim::UnifiedDiff(c.before, c.after, "mod.bas");
        // With position 0, rfind can match at the start alone, so this tests for a prefix.
        ASSERT_EQ(diff.rfind("--- a/mod.bas\n+++ b/mod.bas\n@@ -", 0), 0u) << c.name << "\n" << diff;
        std::ofstream(dir / "change.diff", std::ios::binary) << diff;
        // patch gets no file operand: it takes the name from the diff's headers, where -p1 strips
        // a/ and b/, and so finds mod.bas in dir.
        const auto patched = hostrun::Spawn(dir, {"patch", "-s", "-p1"}, dir / "change.diff", dir);
        ASSERT_EQ(patched.status, 0) << c.name << "\n" << patched.err << diff;
        EXPECT_EQ(Read(dir / "mod.bas"), c.after) << c.name << "\n" << diff;
    }
    fs::remove_all(dir);
}

TEST(UnifiedDiff, HunksAreTheShortestWithThreeLinesOfContext) {
    std::string after = Lines(1, 40);
    after.replace(after.find("Line 20\r\n"), 9, "Changed 20\r\n");
    EXPECT_EQ(qorvexplim::UnifiedDiff(Lines(1, 40), after, "m.bas"),
              "--- a/m.bas\n+++ b/m.bas\n@@ -17,7 +17,7 @@\n Line 17\r\n Line 18\r\n Line 19\r\n-Line 20\r\n"
              "+Changed 20\r\n Line 21\r\n Line 22\r\n Line 23\r\n");
    EXPECT_EQ(qorvexplim::UnifiedDiff("a\n", "a\n", "m.bas"), "");
    // The mark for a missing newline follows the removed and the added line separately and is not
    // counted: both sides still have 2 lines.
    EXPECT_EQ(qorvexplim::UnifiedDiff("a\nb", "a\nc", "m.bas"),
              "--- a/m.bas\n+++ b/m.bas\n@@ -1,2 +1,2 @@\n a\n-b\n\\ No newline at end of file\n+c\n"
              "\\ No newline at end of file\n");
}

// A side without lines names the line before it, 0 for a file that was or becomes empty, as diff -u
// writes it; one line leaves its count out.
TEST(UnifiedDiff, AnEmptySideOfAHunkStartsAtLineZero) {
    const struct {
        const char* name;
        std::string before, after, hunks;
    } cases[] = {
        {"from empty", "", "a\nb\n", "@@ -0,0 +1,2 @@\n+a\n+b\n"},
        {"from empty to one line", "", "a\n", "@@ -0,0 +1 @@\n+a\n"},
        {"to empty", "a\nb\n", "", "@@ -1,2 +0,0 @@\n-a\n-b\n"},
        {"one line to empty", "a\n", "", "@@ -1 +0,0 @@\n-a\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qorvexplim::UnifiedDiff(c.before, c.after, "m.bas"), "--- a/m.bas\n+++ b/m.bas\n" + c.hunks) << c.name;
}

// Where one hunk ends and the next begins, as diff -u draws them: changes at most six kept lines apart
// share a hunk, seven apart do not, and the context stops at the first and last lines.
TEST(UnifiedDiff, ChangesCloseTogetherShareAHunkAndTheContextStopsAtTheEnds) {
    const std::string base = Lines(1, 20, "\n");
    auto replaced = [&](std::vector<std::pair<int, std::string>> lines) {
        std::string text = base;
        for (const auto& [n, with] : lines) {
            const std::string old = "Line " + std::to_string(n) + "\n";
            text.replace(text.find(old), old.size(), with);
        }
        return text;
    };
    const std::vector<Case> cases = {
        {"six kept lines between", base, replaced({{5, "Five\n"}, {12, "Twelve\n"}})},
        {"seven kept lines between", base, replaced({{5, "Five\n"}, {13, "Thirteen\n"}})},
        {"the first line changed, the last removed", base, replaced({{1, "One\n"}, {20, ""}})},
    };
    // Matched to cases by index, so a new case needs its text at the same place here.
    const std::string expected[] = {
        "@@ -2,14 +2,14 @@\n Line 2\n Line 3\n Line 4\n-Line 5\n+Five\n Line 6\n Line 7\n Line 8\n Line 9\n"
        " Line 10\n Line 11\n-Line 12\n+Twelve\n Line 13\n Line 14\n Line 15\n",
        "@@ -2,7 +2,7 @@\n Line 2\n Line 3\n Line 4\n-Line 5\n+Five\n Line 6\n Line 7\n Line 8\n"
        "@@ -10,7 +10,7 @@\n Line 10\n Line 11\n Line 12\n-Line 13\n+Thirteen\n Line 14\n Line 15\n Line 16\n",
        "@@ -1,4 +1,4 @@\n-Line 1\n+One\n Line 2\n Line 3\n Line 4\n@@ -17,4 +17,3 @@\n Line 17\n Line 18\n"
        " Line 19\n-Line 20\n",
    };
    for (std::size_t k = 0; k < cases.size(); ++k)
        EXPECT_EQ(qorvexplim::UnifiedDiff(cases[k].before, cases[k].after, "m.bas"),
                  "--- a/m.bas\n+++ b/m.bas\n" + expected[k])
            << cases[k].name;
}

// Git names a blob by the SHA-1 of a header, "blob", the size and a zero byte, followed by the
// contents. The three sizes 0, 6 and 1000 give that header decimal sizes of one and of four
// digits.
TEST(UnifiedDiff, ABlobIsNamedAsGitNamesIt) {
    EXPECT_EQ(qorvexplim::GitBlobName(""), "e69de29bb2d1d6434b8b29ae775ad8c2e48c5391");
    EXPECT_EQ(qorvexplim::GitBlobName("hello\n"), "ce013625030ba8dba906f756967f9e9ca394464a");
    EXPECT_EQ(qorvexplim::GitBlobName(std::string(1000, 'x')), "14c7dfdd4258dec5c0e9d2e919bd249bd674be1f");
}

// git apply, run in a folder holding the old bytes, gives exactly the new ones.
TEST(UnifiedDiff, ABinaryChangeIsAGitBinaryPatchThatGitApplyAppliesByteForByte) {
    if (::access("/usr/bin/git", X_OK) != 0) GTEST_SKIP() << "git is not installed";
    std::string large;
    // A stored deflate block holds at most 65535 bytes, so this much data would take three. The
    // bytes run through all 256 values, zero included, before they repeat.
    for (int i = 0; i < 150000; ++i) large += static_cast<char>(i * 7 % 256);  // past one stored block
    struct Case {
        const char* what;
        std::string before, after;
    };
    // The lengths are given because the literals hold zero bytes, at which a plain conversion
    // would stop: 4 + 5 + 4 + 3 = 16 for the first. In the last two cases the new side has no zero
    // byte, and the binary form is still expected.
    const Case cases[] = {
        {"a record grown", std::string("\x05\0\0\0Hello\x03\0\0\0Bye", 16), std::string("\x06\0\0\0&Hello\x03\0\0\0Bye", 17)},
        {"a large picture changed", large, large.substr(0, 70000) + std::string("\0new", 4) + large.substr(70000)},
        {"binary to text", std::string("MZ\0\x01", 4), "text\r\n"},
        {"emptied", std::string("\0\x01", 2), ""},
    };
    const fs::path dir = fs::temp_directory_path() / ("qp_binary_patch_" + std::to_string(::getpid()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir / "Forms");
        std::ofstream(dir / "Forms" / "x.frx", std::ios::binary) << c.before;
        const std::string patch = qorvexplim::UnifiedDiff(c.before, c.after, "Forms/x.frx");
        ASSERT_EQ(patch.rfind("diff --git a/Forms/x.frx b/Forms/x.frx\nindex ", 0), 0u) << patch;
        std::ofstream(dir / "change.patch", std::ios::binary) << patch;
        // git apply compares the blob names on the index line with the old bytes and with its
        // result, so a wrong name fails here as well as wrong data.
        const auto r = hostrun::GitApply(dir, dir / "change.patch", dir);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(spawn::Read(dir / "Forms" / "x.frx"), c.after);
    }
    fs::remove_all(dir);
}

// Each base-85 line of a binary patch starts with a letter for the bytes it holds (A to Z: 1 to 26, a to z:
// 27 to 52): data of every length from one to past two lines ends on a line of each length.
TEST(UnifiedDiff, ABinaryPatchOfEveryLastLineLengthIsAppliedByGit) {
    if (::access("/usr/bin/git", X_OK) != 0) GTEST_SKIP() << "git is not installed";
    const fs::path dir = fs::temp_directory_path() / ("qp_binary_lines_" + std::to_string(::getpid()));
    const std::string before("\0\1", 2);
    for (std::size_t size = 1; size <= 110; ++size) {
        SCOPED_TRACE(size);
        std::string after(size, '\0');
        // 251 is prime, so no byte value comes twice within 110 bytes and a compressor finds no
        // repeats to shorten. The result also differs from before at every size, so there is a
        // change to write.
        for (std::size_t i = 0; i < size; ++i) after[i] = static_cast<char>(i * 37 % 251);
        fs::remove_all(dir);
        fs::create_directories(dir / "Forms");
        std::ofstream(dir / "Forms" / "x.frx", std::ios::binary) << before;
        std::ofstream(dir / "change.patch", std::ios::binary) << qorvexplim::UnifiedDiff(before, after, "Forms/x.frx");
        const auto r = hostrun::GitApply(dir, dir / "change.patch", dir);
        ASSERT_EQ(r.status, 0) << r.err;
        // Stops at the first size that fails, which the trace names.
        ASSERT_EQ(spawn::Read(dir / "Forms" / "x.frx"), after);
    }
    fs::remove_all(dir);
}

// A binary companion that no file stood for before is a new file to git apply, which makes it.
TEST(UnifiedDiff, ABinaryFileThatDidNotExistIsANewFilesPatch) {
    if (::access("/usr/bin/git", X_OK) != 0) GTEST_SKIP() << "git is not installed";
    const std::string after("\x05\0\0\0Hello", 9);
    // The last argument says that the old file did not exist; an empty old text alone could also
    // mean an empty file.
    const std::string patch = qorvexplim::UnifiedDiff("", after, "Forms/x.frx", true);
    ASSERT_EQ(patch.rfind("diff --git a/Forms/x.frx b/Forms/x.frx\nnew file mode 100644\nindex 0000000", 0), 0u)
        << patch;
    const fs::path dir = fs::temp_directory_path() / ("qp_binary_new_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // The folder is made but x.frx is not: git apply refuses to create a file that is already
    // there.
    fs::create_directories(dir / "Forms");
    std::ofstream(dir / "change.patch", std::ios::binary) << patch;
    const auto r = hostrun::GitApply(dir, dir / "change.patch", dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(spawn::Read(dir / "Forms" / "x.frx"), after);
    fs::remove_all(dir);
}

}  // namespace
