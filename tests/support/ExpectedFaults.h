// Records the faults of the program that the code under test reports, in place of failing the test, and
// puts the observer back when it goes.
#pragma once

#include <vector>

#include "platform/vb/Error.h"

class ExpectedFaults {
public:
    ExpectedFaults() : previous_(vb::SetFaultObserver([this](const vb::Error& e) { faults.push_back(e); })) {}
    ~ExpectedFaults() { vb::SetFaultObserver(std::move(previous_)); }
    ExpectedFaults(const ExpectedFaults&) = delete;
    ExpectedFaults& operator=(const ExpectedFaults&) = delete;

    std::vector<vb::Error> faults;

private:
    vb::FaultObserver previous_;
};
