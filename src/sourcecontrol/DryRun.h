// Whether the host holds every write (qorvexplim --dry-run): nothing may be written then, and the tools of
// this library that write as they run (fetching, checking in, archiving) refuse to start. The host's write
// hold is the one channel: nothing in the environment says it, so no child of a run and no stray variable
// turns a real run into a preview.
#pragma once

#include "platform/os/System.h"

namespace sourcecontrol {

inline bool DryRun() { return os::WritesHeld(); }

}  // namespace sourcecontrol
