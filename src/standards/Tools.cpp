#include "standards/Tools.h"

#include <memory>
#include <string>

#include "host/ToolEntryPoints.h"
#include "standards/modSearch.h"
#include "host/modConnectLaunchers.h"
#include "platform/vb/Error.h"
#include "standards/frmStandardsMonitor.h"

namespace standards {

namespace {

std::unique_ptr<frmStandardsMonitor>& StandardsMonitorInstance() {
    static std::unique_ptr<frmStandardsMonitor> window;
    return window;
}

// The window to set up: the loaded one, or a fresh one once it was closed.
frmStandardsMonitor& CurrentStandardsMonitor() {
    auto& window = StandardsMonitorInstance();
    if (window && !window->IsLoaded()) {
        window->Release();
        window.reset();
    }
    if (!window) window = std::make_unique<frmStandardsMonitor>();
    return *window;
}

void LaunchStandardsMonitor(host::tools::Launch& launch) {
    frmStandardsMonitor* window = nullptr;
    vb::Quietly([&] { window = &CurrentStandardsMonitor(); });
    if (window) window->Open(launch.vbe);
}

void CloseStandardsMonitor() {
    auto& window = StandardsMonitorInstance();
    if (!window) return;
    vb::Quietly([&] { window->Release(); });
    window.reset();
}

}  // namespace

frmStandardsMonitor* StandardsMonitor() { return StandardsMonitorInstance().get(); }

void RegisterTools() {
    modSearch::RegisterSearch();
    host::tools::Register(std::string(modConnect::tool::StandardsMonitor), &LaunchStandardsMonitor,
                          &CloseStandardsMonitor);
}

}  // namespace standards
