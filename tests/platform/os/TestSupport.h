// Test helper shared by the platform suites: the number of the vb::Error a step raises.
#pragma once

#include <functional>

#include "platform/vb/Error.h"

namespace qp_test {

// 0 when the step raises nothing.
inline long ErrorOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const vb::Error& e) {
        return e.Number;
    }
    return 0;
}

}  // namespace qp_test
