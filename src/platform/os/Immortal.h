// Session-wide state that outlives every static object.
//
// Forms, controls and windows can be static objects of other code (a dialog's default instance); their
// destructors run at exit in any order and still reach the session's tables. Immortal<T>() gives a
// function-local instance that is built on first use and never destroyed.
#pragma once

#include <memory>

namespace os {

// Tag tells apart two instances of one type.
template <class T, class Tag = T>
T& Immortal() {
    union Storage {
        T value;
        Storage() { std::construct_at(&value); }
        ~Storage() {}
    };
    static Storage storage;
    return storage.value;
}

}  // namespace os
