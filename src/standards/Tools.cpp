#include "standards/Tools.h"

#include <string>

#include "host/ToolEntryPoints.h"
#include "host/modConnectLaunchers.h"
#include "platform/vb/Error.h"
#include "shared/WindowSlot.h"
#include "standards/frmStandardsMonitor.h"

namespace standards {

namespace {

using Slot = modGeneral::WindowSlot<frmStandardsMonitor>;

// The window to set up: the loaded one, or a fresh one once it was closed.
void LaunchStandardsMonitor(host::tools::Launch& launch) {
    frmStandardsMonitor* window = nullptr;
    vb::Quietly([&] { window = &Slot::Current(); });
    if (window) window->Open(launch.vbe);
}

}  // namespace

frmStandardsMonitor* StandardsMonitor() { return Slot::Get(); }

void RegisterTools() {
    host::tools::Register(std::string(modConnect::tool::StandardsMonitor), &LaunchStandardsMonitor,
                          &Slot::Release);
}

}  // namespace standards
