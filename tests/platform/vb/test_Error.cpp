/*
 * Checks how errors are raised, passed up, reported or skipped. Raise throws an Error with number,
 * source and description; PassedOn adds its module and procedure to the source and throws on;
 * Reported adds its own, hands the error to the installed reporter and returns a fallback. Quietly
 * and ResumeNext skip the runtime's errors but let faults, meaning other C++ exceptions, go
 * through. The reporter and the project name are shared by the process, so the tests that change
 * them set them back.
 */
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "ErrorNumber.h"
#include "platform/vb/Error.h"
#include "support/ExpectedFaults.h"

using namespace vb;

namespace {

// Installs a reporter that records what it is given, and removes it again.
class Reports : public ::testing::Test {
protected:
    std::vector<Error> reported;
    void SetUp() override {
        // The lambda holds a pointer to this fixture, so it must be removed in TearDown, before
        // the fixture is destroyed.
        SetReporter([this](const Error& e) { reported.push_back(e); });
    }
    void TearDown() override { SetReporter(nullptr); }
};

// A number without a text of its own, negative ones included, gets the general text, and 0 gets an
// empty one.
TEST(Error, StandardDescriptionsAreTheRuntimesTexts) {
    struct Case {
        long number;
        const char* text;
    } cases[] = {
        {5, "Invalid procedure call or argument"},
        {6, "Overflow"},
        {7, "Out of memory"},
        {9, "Subscript out of range"},
        {11, "Division by zero"},
        {13, "Type mismatch"},
        {35, "Sub or Function not defined"},
        {51, "Internal error"},
        {52, "Bad file name or number"},
        {53, "File not found"},
        {57, "Device I/O error"},
        {58, "File already exists"},
        {70, "Permission denied"},
        {75, "Path/File access error"},
        {76, "Path not found"},
        {91, "Object variable or With block variable not set"},
        {380, "Invalid property value"},
        {424, "Object required"},
        {457, "This key is already associated with an element of this collection"},
        {521, "Can't open Clipboard"},
        {1, "Application-defined or object-defined error"},
        {0, ""},
        {-2147221504, "Application-defined or object-defined error"},
    };
    for (const auto& c : cases) EXPECT_EQ(StandardDescription(c.number), c.text) << c.number;
}

TEST(Error, RaiseFillsSourceAndDescription) {
    try {
        Raise(13);
        // Reached only if Raise returns, which would otherwise let the test pass without checking
        // anything.
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.Number, 13);
        EXPECT_EQ(e.Source, "QorvexPlim");
        EXPECT_EQ(e.Description, "Type mismatch");
        EXPECT_STREQ(e.what(), "Type mismatch");
    }
    try {
        Raise(1001, "Driver", "Custom text");
    } catch (const Error& e) {
        EXPECT_EQ(e.Source, "Driver");
        EXPECT_EQ(e.Description, "Custom text");
    }
    SetProjectName("QorvexComRegTool");
    try {
        Raise(53);
    } catch (const Error& e) {
        EXPECT_EQ(e.Source, "QorvexComRegTool");
    }
    // Later tests expect sources that begin with this name, so it is put back.
    SetProjectName("QorvexPlim");
    // 0 means no error and cannot be raised; trying to do so is itself error 5.
    EXPECT_EQ(ErrorNumberOf([] { Raise(0); }), 5);
    EXPECT_EQ(Error(9).Description, "Subscript out of range");
    // Only Raise fills in the project name. An Error built directly keeps an empty source.
    EXPECT_EQ(Error(9).Source, "");
}

// std::bad_alloc maps to 7 and other foreign exceptions to 51. The type name goes into Fault and,
// with the exception's own text, into Description. An Error comes through unchanged and is no
// fault, so converting twice does no harm.
TEST(Error, ForeignExceptionsBecomeErrorsThatNameTheirFault) {
    Error oom = ToError(std::make_exception_ptr(std::bad_alloc()));
    EXPECT_EQ(oom.Number, 7);
    EXPECT_EQ(oom.Description, "std::bad_alloc");
    EXPECT_EQ(oom.Fault, "std::bad_alloc");
    Error std = ToError(std::make_exception_ptr(std::runtime_error("disk gone")));
    EXPECT_EQ(std.Number, 51);
    EXPECT_EQ(std.Description, "std::runtime_error: disk gone");
    EXPECT_EQ(std.Source, "QorvexPlim");
    EXPECT_TRUE(std.IsFault());
    // An int has no what(), so the type name is all there is to tell.
    Error other = ToError(std::make_exception_ptr(42));
    EXPECT_EQ(other.Number, 51);
    EXPECT_EQ(other.Fault, "int");
    Error same = ToError(std::make_exception_ptr(Error(76, "X.y", "gone")));
    EXPECT_EQ(same.Number, 76);
    EXPECT_EQ(same.Source, "X.y");
    EXPECT_EQ(same.Description, "gone");
    EXPECT_FALSE(same.IsFault());
}

// The lambda has no return statement, so its return type is spelled out; otherwise it would be
// void and Inner could not return the result.
int Inner() {
    return PassedOn("modA", "Inner", []() -> int { Raise(9); });
}

int Outer() {
    // The -1 is what the caller gets once the error has been reported.
    return Reported("modA", "Outer", [] { return Inner() + 1; }, -1);
}

// Raise starts the source with the project name, PassedOn appends modA.Inner and Reported appends
// modA.Outer, so the path reads from the innermost procedure outwards.
TEST_F(Reports, PassedOnErrorReachesTheReporterWithTheFullPath) {
    EXPECT_EQ(Outer(), -1);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].Number, 9);
    EXPECT_EQ(reported[0].Source, "QorvexPlim.modA.Inner.modA.Outer");
    EXPECT_EQ(reported[0].Description, "Subscript out of range");
}

TEST_F(Reports, NumberedProcedureAddsItsLastLine) {
    // ProcedureAtLine puts the line number into the procedure name, so it ends up at the end of
    // the source.
    Reported("Connect", ProcedureAtLine("OnConnection_For_ControlCoder", 120), [] { Raise(91); });
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].Source, "QorvexPlim.Connect.OnConnection_For_ControlCoder Line Number - 120");
}

TEST_F(Reports, ThreeLevelsOfPassingOnListEveryLevelInnermostFirst) {
    Reported("frmMain", "cmdGo_Click", [] {
        // The empty source passed to Raise stands for the project name, as the expected path
        // shows.
        PassedOn("modB", "Middle", [] { PassedOn("modC", "Deepest", [] { Raise(5, {}, "bad"); }); });
    });
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].Source, "QorvexPlim.modC.Deepest.modB.Middle.frmMain.cmdGo_Click");
    EXPECT_EQ(reported[0].Description, "bad");
    EXPECT_EQ(reported[0].Number, 5);
}

TEST_F(Reports, ReportedReturnsTheResultOrNothingOnSuccess) {
    EXPECT_EQ(Reported("frmAbout", "Compute", [] { return 7; }), 7);
    bool ran = false;
    Reported("frmAbout", "cmdSysInfo_Click", [&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(reported.empty());
    Reported("frmAbout", "cmdSysInfo_Click", [] { Raise(1001, {}, "boom"); });
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].Source, "QorvexPlim.frmAbout.cmdSysInfo_Click");
    EXPECT_EQ(reported[0].Description, "boom");
    // Without a fallback argument a failure gives a value-initialised result, here an empty
    // string.
    EXPECT_EQ(Reported("m", "f", []() -> std::string { Raise(5); }), "");
}

// A reporter that throws must not hide the error it was given: the text on standard error is that
// of error 53, not "form broken".
TEST_F(Reports, ReporterThatFailsFallsBackToStandardError) {
    SetReporter([](const Error&) { throw std::runtime_error("form broken"); });
    // The capture has to begin before ReportError writes; reading it back also ends it.
    testing::internal::CaptureStderr();
    ReportError(Error(53, "QorvexPlim.modGeneral.Load"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error 53 (QorvexPlim.modGeneral.Load): File not found\n");
}

TEST(Error, WithoutReporterTheErrorGoesToStandardError) {
    SetReporter(nullptr);
    testing::internal::CaptureStderr();
    ReportError(Error(13, "QorvexPlim.modA.f"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error 13 (QorvexPlim.modA.f): Type mismatch\n");
    testing::internal::CaptureStderr();
    ReportError(Error(1001, "QorvexPlim", "Caf\xE9 closed"));  // Windows-1252 text goes out as UTF-8
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error 1001 (QorvexPlim): Caf\xC3\xA9 closed\n");
}

// Each call on ResumeNext returns something that can be called again, so steps can be chained.
// Step 2 fails, step 3 still runs, and the success of step 3 does not wipe out error 70; only
// Clear does.
TEST(Error, QuietlyAndResumeNextSkipFailingSteps) {
    EXPECT_TRUE(Quietly([] {}));
    EXPECT_FALSE(Quietly([] { Raise(5); }));
    std::vector<int> done;
    ResumeNext next;
    next([&] { done.push_back(1); })([] { Raise(70); })([&] { done.push_back(3); });
    EXPECT_EQ(done, (std::vector<int>{1, 3}));
    EXPECT_TRUE(next.Failed());
    EXPECT_EQ(next.LastError().Number, 70);
    next.Clear();
    EXPECT_FALSE(next.Failed());
    EXPECT_EQ(next.LastError().Number, 0);
}

// A fault of the program (any exception that is not the runtime's error) is never skipped: the traps
// that skip errors let it through, PassedOn carries it on with its segments, and the first trap that
// reports shows it with its type and where it came from, and tells the fault observer.
void Fault() {
    // at() checks the index, so an empty vector gives std::out_of_range for certain; operator[]
    // would be undefined behaviour. The cast shows that the unused result is intended.
    const std::vector<int> none;
    static_cast<void>(none.at(3));
}

// The fault passes Quietly and ResumeNext, which add nothing to the source, then PassedOn, which
// adds modB.Middle, and ends at Reported. The flag stays false because the rest of the body is
// left as well.
TEST_F(Reports, AFaultGoesPastTheTrapsThatSkipErrorsAndIsReportedWithItsTypeAndPath) {
    ExpectedFaults faults;
    bool after = false;
    Reported("frmMain", "cmdGo_Click", [&] {
        PassedOn("modB", "Middle", [] {
            ResumeNext next;
            next([] { Quietly([] { Fault(); }); });
        });
        after = true;
    });
    EXPECT_FALSE(after);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].Number, 51);
    EXPECT_EQ(reported[0].Fault, "std::out_of_range");
    // Only the beginning is compared, as the text after the type name belongs to the standard
    // library.
    EXPECT_EQ(reported[0].Description.rfind("std::out_of_range: ", 0), 0u) << reported[0].Description;
    EXPECT_EQ(reported[0].Source, "QorvexPlim.modB.Middle.frmMain.cmdGo_Click");
    ASSERT_EQ(faults.faults.size(), 1u);
    // The observer must see the finished source, with the segment that Reported adds.
    EXPECT_EQ(faults.faults[0].Source, reported[0].Source);
}

// Here the exception has become an Error by the time it reaches Quietly. Its Fault field still
// marks it, so Quietly lets it through; without that mark a handler that converts and throws again
// would turn a fault into an error that can be skipped.
TEST_F(Reports, AnErrorPassedOnByHandKeepsBeingAFault) {
    ExpectedFaults faults;
    Reported("frmMain", "cmdGo_Click", [] {
        Quietly([] {
            try {
                Fault();
            } catch (...) {
                // std::current_exception gives the exception only while the handler is running.
                Error e = ToError(std::current_exception());
                AppendSource(e, "modC", "ByHand");
                Throw(e);
            }
        });
    });
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].Source, "QorvexPlim.modC.ByHand.frmMain.cmdGo_Click");
    EXPECT_EQ(faults.faults.size(), 1u);
    // the runtime's own error passed on by hand is still one Quietly skips
    EXPECT_FALSE(Quietly([] { Throw(Error(70, "X")); }));
}

// A catch (...) takes faults too. RethrowFault, called first in the handler, throws a fault on
// with its original type, which is why std::out_of_range can be expected outside. For the
// runtime's own errors it returns, and the trap answers false.
TEST_F(Reports, AHandWrittenTrapLetsAFaultThroughAndAnswersTheRuntimesErrors) {
    const auto trap = [](auto&& body) {
        try {
            body();
            return true;
        } catch (...) {
            RethrowFault();
            return false;
        }
    };
    EXPECT_FALSE(trap([] { Raise(5); }));
    EXPECT_THROW(trap([] { Fault(); }), std::out_of_range);
    EXPECT_THROW(trap([] { throw std::bad_alloc(); }), std::bad_alloc);
}

// The reporter hears of both kinds, the fault observer of faults alone.
TEST_F(Reports, AReportedErrorOfTheRuntimeTellsNoFaultObserver) {
    ExpectedFaults faults;
    Reported("m", "f", [] { Raise(9); });
    EXPECT_EQ(reported.size(), 1u);
    EXPECT_TRUE(faults.faults.empty());
    EXPECT_FALSE(reported[0].IsFault());
}

}  // namespace
