// The overview table rows sorted by the member each links to.
#include <gtest/gtest.h>

#include "documentor/modGeneralTables.h"
#include "platform/vb/Strings.h"
#include "support/ErrorRecorder.h"

namespace {

// The name stands in the second pair of parentheses, right after the kind: Row("Procedure", "b")
// links to "Module (modA) Procedure (b).html". The word Module is thus in each row, whatever its
// kind.
std::string Row(const std::string& kind, const std::string& name) {
    return "<TR><TD><A HREF=\"Module (modA) " + kind + " (" + name + ").html\">" + name + "</A></TD>";
}

TEST(TableSort, ByMemberNameIgnoringCase) {
    std::vector<std::string> rows = {Row("Procedure", "b"), Row("Procedure", "A"), Row("Procedure", "c"), "tail"};
    // Both bounds are inclusive, so 0 to 2 leaves "tail" at index 3 alone, though it has no link
    // to read a key from.
    modGeneral::QuickSort_Table(rows, 0, 2, "Procedure");
    EXPECT_EQ(rows, (std::vector<std::string>{Row("Procedure", "A"), Row("Procedure", "b"), Row("Procedure", "c"), "tail"}));
}

TEST(TableSort, ManyRowsWithEqualKeysAllKept) {
    std::vector<std::string> rows, names = {"m", "Z", "a", "m", "k", "B", "z", "a", "q", "m"};
    for (const auto& n : names) rows.push_back(Row("Module Variable", n));
    // "Module" occurs twice in these rows, in "Module (modA)" and in "Module Variable (m)". The
    // expected keys are the member names, so reading "modA" would fail.
    modGeneral::QuickSort_Table(rows, 0, static_cast<long>(rows.size()) - 1, "Module");
    std::vector<std::string> keys;
    // Rows whose keys differ only in letter case keep no fixed order.
    for (const auto& r : rows) keys.push_back(vb::UCase(modGeneral::ExtractValue(r, "Module")));
    EXPECT_EQ(keys, (std::vector<std::string>{"A", "A", "B", "K", "M", "M", "M", "Q", "Z", "Z"}));
}

TEST(TableSort, EmptyAndSingleRangesDoNothing) {
    std::vector<std::string> rows = {Row("Property", "b"), Row("Property", "a")};
    // An upper bound below the lower one is an empty range, and 0 to 0 is a single row. The
    // wrongly ordered rows show that neither call swaps.
    modGeneral::QuickSort_Table(rows, 1, 0, "Property");
    modGeneral::QuickSort_Table(rows, 0, 0, "Property");
    EXPECT_EQ(modGeneral::ExtractValue(rows[0], "Property"), "b");
}

TEST(TableSort, RowWithoutItsLinkEndIsReported) {
    ErrorRecorder errors;
    // The only closing parenthesis comes before the kind, so the name has no end: the result is
    // empty and exactly one error is recorded.
    EXPECT_EQ(modGeneral::ExtractValue("x) Procedure (Name", "Procedure"), "");
    ASSERT_EQ(errors.errors.size(), 1u);
    EXPECT_TRUE(errors.errors[0].Source.ends_with(".modGeneral.ExtractValue"));
}

}  // namespace
