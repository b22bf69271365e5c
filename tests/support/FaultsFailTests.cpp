// Linked into every test program: a fault of the program that reaches the error form (or any report)
// fails the test that was running, with the fault's type and where it came from. A test that causes a
// fault on purpose catches it with ExpectedFaults.
#include <gtest/gtest.h>

#include <memory>

#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace {

class FaultsFailTests : public ::testing::EmptyTestEventListener {
    void OnTestProgramStart(const ::testing::UnitTest&) override {
        vb::SetFaultObserver([](const vb::Error& e) {
            ADD_FAILURE() << "a fault of the program was reported: " << vb::ToUtf8(e.Description) << "\n  from "
                          << vb::ToUtf8(e.Source);
        });
    }
};

[[maybe_unused]] const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(std::make_unique<FaultsFailTests>().release());
    return true;
}();

}  // namespace
