// A run that a signal interrupts: the clean-ups of the scopes alive run, newest first, where the run
// next lets the system in, and the process then ends by the signal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/os/Interrupt.h"
#include "platform/os/Timers.h"
#include "platform/os/Window.h"

namespace {

namespace fs = std::filesystem;

void Note(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::app) << text << ","; }

std::string Notes(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The death tests run their statement in a child of their own (the style that starts the test program
// afresh, as this process has threads); the notes file tells what it did.
class InterruptDeathTest : public ::testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        notes = fs::temp_directory_path() /
                ("qp_interrupt_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove(notes);
    }
    void TearDown() override { fs::remove(notes); }
    fs::path notes;
};

TEST_F(InterruptDeathTest, ASignalEndsTheRunWhereItNextLooksAfterTheCleanUpsNewestFirst) {
    for (const auto& [signal, look] : {std::pair{SIGINT, "DoEvents"}, std::pair{SIGTERM, "Sleep"}}) {
        SCOPED_TRACE(look);
        fs::remove(notes);
        EXPECT_EXIT(
            {
                const os::InterruptCleanup outer([&] { Note(notes, "outer"); });
                const os::InterruptCleanup inner([&] { Note(notes, "inner"); });
                std::raise(signal);  // noted only: the run goes on to its next look
                Note(notes, "on");
                if (std::string(look) == "DoEvents") os::DoEvents();
                else os::Sleep(0);
                Note(notes, "past the look");
                std::exit(0);
            },
            ::testing::KilledBySignal(signal), "");
        EXPECT_EQ(Notes(notes), "on,inner,outer,");
    }
}

TEST_F(InterruptDeathTest, ASignalThatCameAfterTheLastLookEndsTheProcessWhenTheScopeCloses) {
    EXPECT_EXIT(
        {
            {
                const os::InterruptCleanup scope([&] { Note(notes, "cleaned"); });
                std::raise(SIGHUP);
            }
            Note(notes, "past the scope");
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGHUP), "");
    EXPECT_EQ(Notes(notes), "cleaned,");
}

TEST(Interrupt, WithoutAScopeTheSignalsDoWhatTheyDidBefore) {
    struct sigaction before {};
    sigaction(SIGINT, nullptr, &before);
    {
        const os::InterruptCleanup scope([] {});
        struct sigaction during {};
        sigaction(SIGINT, nullptr, &during);
        EXPECT_NE(during.sa_handler, before.sa_handler);
        os::DoEvents();  // nothing came: the run goes on
    }
    struct sigaction after {};
    sigaction(SIGINT, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

// A step of a session held by a StepCheckpoint: Ctrl+C asks the tool's Cancel first; where it has none,
// the clean-ups run and the copy made before the step goes on, as the run stood then, and the process
// ends as the copy does.
TEST_F(InterruptDeathTest, ACtrlCInAStepLetsTheCopyGoOnAsTheRunStoodBeforeTheStep) {
    EXPECT_EXIT(
        {
            int value = 1;
            os::StepCheckpoint step([&] {
                Note(notes, "cancel looked for");
                return false;
            });
            if (step.Stopped()) {
                Note(notes, "copy sees " + std::to_string(value));
                std::exit(value == 1 ? 7 : 8);
            }
            const os::InterruptCleanup cleanup([&] { Note(notes, "cleaned"); });
            value = 2;
            std::raise(SIGINT);  // noted: the step goes on to its next look
            Note(notes, "on");
            os::DoEvents();
            Note(notes, "past the look");
            std::exit(0);
        },
        ::testing::ExitedWithCode(7), "");
    EXPECT_EQ(Notes(notes), "on,cancel looked for,cleaned,copy sees 1,");
}

TEST_F(InterruptDeathTest, AToolsCancelAnswersTheFirstCtrlCAndTheStepEndsAsTheToolLeavesIt) {
    EXPECT_EXIT(
        {
            {
                os::StepCheckpoint step([&] {
                    Note(notes, "cancel pressed");
                    return true;
                });
                if (step.Stopped()) {
                    Note(notes, "copy");
                    std::exit(7);
                }
                std::raise(SIGINT);
                os::DoEvents();
                Note(notes, "step ends");
            }
            // the copy was let go; a Ctrl+C after the step is no longer the step's
            Note(notes, "after");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(Notes(notes), "cancel pressed,step ends,after,");
}

// A step that lets no DoEvents run is stopped all the same, a second after the Ctrl+C.
TEST_F(InterruptDeathTest, AStepThatNeverLooksIsStoppedASecondAfterTheCtrlC) {
    EXPECT_EXIT(
        {
            os::StepCheckpoint step([] { return false; });
            if (step.Stopped()) std::exit(7);
            std::raise(SIGINT);
            for (int k = 0; k < 600; ++k) ::usleep(100000);  // a minute of work that never looks
            std::exit(0);
        },
        ::testing::ExitedWithCode(7), "");
}

}  // namespace
