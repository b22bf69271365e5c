// The error number a call raises (0 when it raises none), for tables of expected failures.
#pragma once

#include <utility>

#include "platform/vb/Error.h"

template <class F>
long ErrorNumberOf(F&& call) {
    try {
        std::forward<F>(call)();
    } catch (const vb::Error& e) {
        return e.Number;
    }
    return 0;
}
