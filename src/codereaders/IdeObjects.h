// Reaching through the IDE's object model: an object that is not there raises 91, as the language does
// for a reference that is Nothing.
#pragma once

#include <memory>

#include "platform/vb/Error.h"

namespace codereaders {

template <class T>
T& Require(const std::shared_ptr<T>& object) {
    if (!object) vb::Raise(91);
    return *object;
}

}  // namespace codereaders
