// What a benchmark of a tool starts from: a fresh in-memory settings store holding the first-run
// values, a reporter that shows nothing, so an iteration times the tool and not a message, and the
// IDE it works in as the add-in's.
#pragma once

#include <memory>
#include <utility>

#include "platform/registry/Registry.h"
#include "platform/vb/Error.h"
#include "settings/modGeneral.h"
#include "shared/Globals.h"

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

// `vbe` as the IDE of the add-in's connection for as long as the answer is held (a corpus kept across
// benchmarks holds it beside its IDE); releasing it puts back the state before.
inline std::unique_ptr<globals::ConnectionScope> Connect(std::shared_ptr<vbide::VBE> vbe) {
    return std::make_unique<globals::ConnectionScope>(globals::Connection{.VBEInstance = std::move(vbe)});
}

}  // namespace bench
