// The help a user finds: --help, each command's own help and the man page list what the parser takes, in
// 80 columns, on standard output with status 0.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "HostRun.h"
#include "qorvexplim/Help.h"
#include "steps/Steps.h"

namespace {

namespace fs = std::filesystem;
using hostrun::Result;

// The scratch directory's name holds the process id and the running test's name, so tests run side
// by side in separate processes do not delete each other's files. SetUp empties it first, since a
// killed run skips TearDown and a process id can come round again.
class Help : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qp_app_help_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    Result Run(std::vector<std::string> argv) { return hostrun::Spawn(dir_, std::move(argv)); }
    fs::path dir_;
};

std::string Program(const std::string& relative) { return std::string(QP_BINARY_DIR) + "/src/" + relative; }

TEST_F(Help, EveryHelpIsOnStandardOutputWithStatusZeroInEightyColumns) {
    const std::string q = hostrun::Program();
    const std::vector<std::vector<std::string>> helps = {
        {q, "--help"}, {q, "-h"}, {q, "help"}, {q, "help", "steps"}, {q, "help", "menus"}, {q, "help", "settings"},
        {q, "help", "sourcesafe"}, {q, "help", "register"}, {q, "menus", "--help"}, {q, "settings", "--help"},
        {q, "sourcesafe", "-h"}, {q, "register", "--help"}, {q, "unregister", "--help"},
        {Program("register/register"), "--help"}, {Program("platform/com/regsvr32"), "--help"},
        {Program("platform/com/regsvr32"), "/?"}};
    for (const auto& argv : helps) {
        std::string shown;
        // Only the last path component goes into the trace, so build paths stay out of it; the
        // argument "/?" therefore shows as "?".
        for (const auto& a : argv) shown += fs::path(a).filename().string() + " ";
        SCOPED_TRACE(shown);
        const Result r = Run(argv);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        // With a start position of 0, rfind can match only at the beginning of the output. The
        // steps topic is the one help excused from opening with a usage line.
        EXPECT_EQ(r.out.rfind("usage: ", 0) == 0 || argv.back() == "steps", true) << r.out;
        std::istringstream lines(r.out);
        // getline drops the newline, so the limit of 80 is on the text alone, counted in bytes.
        for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
    }
    // A command's help is the help of its topic.
    EXPECT_EQ(Run({q, "settings", "--help"}).out, Run({q, "help", "settings"}).out);
    EXPECT_EQ(Run({q, "--help"}).out, Run({q, "help"}).out);
}

// One table of steps: the parser checks against it, the usage lists it, help steps describes it, the man
// page has a paragraph for each, and the error for an unknown step names all of it.
TEST_F(Help, TheHelpTheManPageAndTheErrorListEveryStepOfTheParser) {
    const std::string help = Run({hostrun::Program(), "--help"}).out;
    const std::string steps = Run({hostrun::Program(), "help", "steps"}).out;
    const std::string man = hostrun::Read(fs::path(QP_EXAMPLES_DIR).parent_path() / "man" / "qorvexplim.1");
    std::string all;
    for (const auto& verb : steps::Verbs()) {
        const std::string name(verb.name), usage(verb.usage);
        SCOPED_TRACE(name);
        EXPECT_NE(help.find(usage), std::string::npos) << help;
        // Only the first line of the description is looked for; without a newline, find gives npos
        // and substr takes the whole text.
        EXPECT_NE(steps.find("\n  " + usage + "\n      " + std::string(verb.what.substr(0, verb.what.find('\n')))),
                  std::string::npos);
        std::string roff = name;
        // The man page source writes a hyphen as backslash and hyphen. In "add-control" the hyphen
        // at 3 becomes two characters and the search resumes at 5; a smaller advance would find
        // the same hyphen again and never end.
        for (std::size_t at = 0; (at = roff.find('-', at)) != std::string::npos; at += 2) roff.replace(at, 1, "\\-");
        // The space or newline after the name keeps a longer step name with the same beginning
        // from counting as this one.
        EXPECT_TRUE(man.find("\n.BI " + roff + " ") != std::string::npos || man.find("\n.B " + roff + "\n") != std::string::npos ||
                    man.find("\n.B " + roff + " ") != std::string::npos)
            << "the man page has no paragraph for " << name;
        // Joined in table order, which the error message below has to follow exactly.
        all += (all.empty() ? "" : ", ") + name;
        // a step the parser takes is a step
        steps::Step step{"step 1", name, {name}};
        // The fewest arguments the table allows, each a plain "1", must pass the check, which
        // answers an empty string for a valid step.
        for (std::size_t k = 0; k < verb.minArgs; ++k) step.words.push_back("1");
        EXPECT_EQ(steps::CheckStep(step), "");
    }
    // The test creates no P.vbp, so the message about the step cannot depend on a project being
    // opened.
    const Result unknown = Run({hostrun::Program(), "P.vbp", "jump"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("\"jump\" is not a step; the steps are " + all + " (the nearest: "), std::string::npos)
        << unknown.err;
}

TEST(OptionWords, AWordIsAnOptionOfTheProgramOnlyByItsName) {
    // An empty second value means the word is no option. A value after "=" is cut off, and
    // "--drier" shows that sharing a beginning with "--dry-run" is not enough.
    const std::pair<const char*, const char*> cases[] = {
        {"--dry-run", "--dry-run"}, {"--registry=x.db", "--registry"}, {"-q", "-q"},   {"-h", "-h"},
        {"--all", ""},              {"-1", ""},                        {"--", ""},     {"--drier", ""},
        {"-x", ""},                 {"dry-run", ""},                   {"--quiet", "--quiet"},
    };
    for (const auto& [word, option] : cases) EXPECT_EQ(qorvexplim::OptionIn(word), option) << word;
}

}  // namespace
