// Whether the host program runs with --dry-run: nothing may be written then, and the tools of this
// library that write as they run (fetching, checking in, archiving) refuse to start.
#pragma once

#include <string>

#include "platform/os/System.h"

namespace sourcecontrol {

inline bool DryRun() {
    const std::string value = os::Environ("QORVEXPLIM_DRY_RUN");
    return !value.empty() && value != "0";
}

}  // namespace sourcecontrol
