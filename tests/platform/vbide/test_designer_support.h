// Helpers shared by the designer, command bar, event and code tests.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "platform/vb/Error.h"

namespace vbide_test {

// The number of the vb::Error that f raises, 0 when it raises none.
template <class F>
long ErrorNumber(F&& f) {
    try {
        f();
    } catch (const vb::Error& e) {
        return e.Number;
    }
    return 0;
}

// The vb::Error that f raises (Number 0 when it raises none).
template <class F>
vb::Error ErrorOf(F&& f) {
    try {
        f();
    } catch (const vb::Error& e) {
        return e;
    }
    return vb::Error{};
}

// The bytes of tests/fixtures/forms/<name>.
inline std::string ReadFormFixture(const std::string& name) {
    std::ifstream in(std::string(QP_FIXTURES_DIR) + "/forms/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace vbide_test
