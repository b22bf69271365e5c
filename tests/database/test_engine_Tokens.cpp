// Whatever the options, the generated code builds the statement it was given: over every sample
// statement and every mix of line length, continuation, declaration, left align and casing, the code
// reads back (every line in one of the formatter's shapes), and its strings join to the tokens of the
// prepared statement in order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "database/modSQLFormatterCheck.h"
#include "database/modSQLFormatter.h"

namespace {

namespace fs = std::filesystem;

struct Sample {
    std::string name;
    std::string text;
};

std::vector<Sample> Samples() {
    std::vector<Sample> samples;
    for (const auto& e : fs::directory_iterator(fs::path(QP_FIXTURES_DIR) / "sql")) {
        std::ifstream in(e.path(), std::ios::binary);
        samples.push_back({e.path().filename().string(), {std::istreambuf_iterator<char>(in), {}}});
    }
    std::sort(samples.begin(), samples.end(), [](const Sample& a, const Sample& b) { return a.name < b.name; });
    return samples;
}

TEST(SqlEngineTokens, TheSamplesAreThere) {
    EXPECT_GE(Samples().size(), 15u);
}

TEST(SqlEngineTokens, EveryOptionMixBuildsThePreparedStatement) {
    int checked = 0;
    for (const Sample& sample : Samples()) {
        for (bool quotes : {true, false}) {
            const std::string prepared = modSQLFormatter::Prepare(sample.text, quotes);
            for (int reserved = 0; reserved <= 3; ++reserved) {
                for (int tables = 0; tables <= 3; ++tables) {
                    const std::string recased = modSQLFormatter::FormatCaps(prepared, {reserved, tables, 2 + tables});
                    std::string why;
                    ASSERT_TRUE(sql_check::SameTokens(prepared, recased, &why)) << sample.name << " recased: " << why;
                    for (int length : {20, 50, 999}) {
                        for (int mask = 0; mask < 8; ++mask) {
                            modSQLFormatter::Layout layout;
                            layout.lineLength = length;
                            layout.continuation = mask & 1;
                            layout.declare = mask & 2;
                            layout.leftAlign = mask & 4;
                            layout.variable = "strSql";
                            const std::string code = modSQLFormatter::FormatSQL(recased, layout);
                            const auto joined =
                                sql_check::JoinGeneratedStrings(code, layout.variable, layout.declare, layout.continuation);
                            const std::string where = sample.name + " length " + std::to_string(length) + " options " +
                                                      std::to_string(mask) + " casing " + std::to_string(reserved) +
                                                      std::to_string(tables) + (quotes ? " quotes" : "");
                            ASSERT_EQ(joined.error, "") << where << "\n" << code;
                            ASSERT_TRUE(sql_check::SameTokens(prepared, joined.text, &why)) << where << ": " << why << "\n" << code;
                            // Every character is kept, blanks included: the strings join to the recased text.
                            ASSERT_EQ(joined.text, recased) << where;
                            ++checked;
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
