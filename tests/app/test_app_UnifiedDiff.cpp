// The diff of --dry-run: each case's diff, applied with patch -p1 to a file holding the first text, must give
// the second text byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "HostRun.h"
#include "app/UnifiedDiff.h"

namespace fs = std::filesystem;

namespace {

using hostrun::Read;

// Checks the text that app::UnifiedDiff returns in two ways. The first test writes the old text
// and the diff to a scratch folder, lets the patch tool rebuild the new text and compares the
// bytes, so it holds whatever hunks were chosen. The other tests compare the returned string
// itself, which pins down the hunk ranges, the context, the marker for a missing final line end
// and the one-line answer for binary content.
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
        // Each case starts from an empty folder, so nothing patch left behind in the last case can
        // affect this one.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // patch starts. Binary mode keeps CR LF as given.
        std::ofstream(dir / "mod.bas", std::ios::binary) << c.before;
        const std::string diff = app::UnifiedDiff(c.before, c.after, "mod.bas");
        // rfind with position 0 can only match at the start, so this asks whether the diff begins
        // with the two file headers and a hunk.
        ASSERT_EQ(diff.rfind("--- a/mod.bas\n+++ b/mod.bas\n@@ -", 0), 0u) << c.name << "\n" << diff;
        std::ofstream(dir / "change.diff", std::ios::binary) << diff;
        // patch reads the diff from its standard input, and -p1 strips the a/ and b/ prefixes, so
        // both headers lead to mod.bas in this folder.
        const auto patched = hostrun::Spawn(dir, {"patch", "-s", "-p1"}, dir / "change.diff", dir);
        ASSERT_EQ(patched.status, 0) << c.name << "\n" << patched.err << diff;
        EXPECT_EQ(Read(dir / "mod.bas"), c.after) << c.name << "\n" << diff;
    }
    fs::remove_all(dir);
}

TEST(UnifiedDiff, HunksAreTheShortestWithThreeLinesOfContext) {
    std::string after = Lines(1, 40);
    after.replace(after.find("Line 20\r\n"), 9, "Changed 20\r\n");
    EXPECT_EQ(app::UnifiedDiff(Lines(1, 40), after, "m.bas"),
              "--- a/m.bas\n+++ b/m.bas\n@@ -17,7 +17,7 @@\n Line 17\r\n Line 18\r\n Line 19\r\n-Line 20\r\n"
              "+Changed 20\r\n Line 21\r\n Line 22\r\n Line 23\r\n");
    // Equal texts give an empty string, without even the file headers.
    EXPECT_EQ(app::UnifiedDiff("a\n", "a\n", "m.bas"), "");
    // Neither text ends in a line feed, so the marker follows both the removed and the added line.
    EXPECT_EQ(app::UnifiedDiff("a\nb", "a\nc", "m.bas"),
              "--- a/m.bas\n+++ b/m.bas\n@@ -1,2 +1,2 @@\n a\n-b\n\\ No newline at end of file\n+c\n"
              "\\ No newline at end of file\n");
}

TEST(UnifiedDiff, ABinaryFileIsNamedNotPrinted) {
    // The length is passed because the text holds a zero byte: 2 + 3 + 7 = 12. Without it the
    // string would end after "MZ".
    const std::string binary("MZ\0\x01\x02 secret", 12);
    EXPECT_EQ(app::UnifiedDiff(binary, "text\r\n", "res.frx"), "Binary files a/res.frx and b/res.frx differ\n");
    EXPECT_EQ(app::UnifiedDiff("text\r\n", binary, "res.frx"), "Binary files a/res.frx and b/res.frx differ\n");
}

}  // namespace
