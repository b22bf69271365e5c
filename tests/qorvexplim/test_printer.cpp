// The output mode is a value of the printer made from a run's options: printers of different modes live
// side by side in one process, each printing as its own mode says.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

#include "qorvexplim/Session.h"
#include "steps/Output.h"

namespace {

// Standard output and error as strings while it lives.
class Captured {
public:
    Captured() : out_(std::cout.rdbuf(outText_.rdbuf())), err_(std::cerr.rdbuf(errText_.rdbuf())) {}
    ~Captured() {
        std::cout.rdbuf(out_);
        std::cerr.rdbuf(err_);
    }
    Captured(const Captured&) = delete;
    Captured& operator=(const Captured&) = delete;
    std::string Out() const { return outText_.str(); }
    std::string Err() const { return errText_.str(); }

private:
    std::ostringstream outText_, errText_;
    std::streambuf* out_;
    std::streambuf* err_;
};

struct ModeCase {
    const char* name;
    bool quiet, dryRun;
    std::string out, err;  // what Out("rows\n") and Summary("saved a.bas") print
};

TEST(Printer, EachPrintsAsTheModeMadeFromItsOwnOptionsSays) {
    const ModeCase cases[] = {
        {"plain", false, false, "rows\n", "qorvexplim: saved a.bas\n"},
        {"quiet", true, false, "rows\n", ""},
        {"quiet dry run: standard output is the patch alone", true, true, "", "rows\n"},
        {"dry run", false, true, "rows\n", "qorvexplim: saved a.bas\n"},
    };
    // all made first: none of them sets what another prints
    std::vector<steps::Printer> printers;
    for (const auto& c : cases) {
        qorvexplim::Options options;
        options.quiet = c.quiet;
        options.dryRun = c.dryRun;
        printers.emplace_back(qorvexplim::OutputOf(options));
    }
    for (std::size_t i = 0; i < printers.size(); ++i) {
        Captured captured;
        printers[i].Out("rows\n");
        printers[i].Summary("saved a.bas");
        EXPECT_EQ(captured.Out(), cases[i].out) << cases[i].name;
        EXPECT_EQ(captured.Err(), cases[i].err) << cases[i].name;
    }
}

TEST(Printer, ALiveLineIsClearedOnlyBeforeTheWritesOfItsOwnPrinter) {
    steps::Printer drawing, other;
    int cleared = 0;
    drawing.SetBeforeWrite([&cleared] { ++cleared; });
    Captured captured;
    other.Note("elsewhere");
    EXPECT_EQ(cleared, 0);
    drawing.Note("here");
    drawing.Out("rows\n");
    EXPECT_EQ(cleared, 2);
    EXPECT_EQ(captured.Err(), "qorvexplim: elsewhere\nqorvexplim: here\n");
}

}  // namespace
