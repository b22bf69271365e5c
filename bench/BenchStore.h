// What a benchmark of a tool starts from: a fresh in-memory settings store holding the first-run
// values, and a reporter that shows nothing, so an iteration times the tool and not a message.
#pragma once

#include "platform/registry/Registry.h"
#include "platform/vb/Error.h"
#include "settings/modGeneral.h"

namespace bench {

// A fresh in-memory store with the first-run values.
inline void FreshStore() {
    registry::UseStore(registry::OpenStore(":memory:"));
    modGeneral::CreateDefaultSettings();
}

// FreshStore, and errors reported to nobody.
inline void FreshStoreSilently() {
    FreshStore();
    vb::SetReporter([](const vb::Error&) {});
}

}  // namespace bench
