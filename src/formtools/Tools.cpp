#include "formtools/Tools.h"

#include <memory>
#include <string>

#include "formtools/evtControlHook.h"
#include "formtools/frmAutoAccessKeys.h"
#include "formtools/frmControlDefaulter.h"
#include "formtools/frmStringsWriter.h"
#include "formtools/frmTabController.h"
#include "host/ToolEntryPoints.h"
#include "host/modConnectLaunchers.h"
#include "platform/vb/Error.h"

namespace formtools {

namespace {

// A loaded window of type W while it is loaded; the next launch of a closed one loads it anew.
template <class W>
std::unique_ptr<W>& Instance() {
    static std::unique_ptr<W> window;
    return window;
}

template <class W>
W& Current() {
    auto& window = Instance<W>();
    if (window && !window->IsLoaded()) {
        window->Release();
        window.reset();
    }
    if (!window) window = std::make_unique<W>();
    return *window;
}

template <class W>
void CloseWindow() {
    auto& window = Instance<W>();
    if (!window) return;
    vb::Quietly([&] { window->Release(); });
    window.reset();
}

void LaunchTabController(host::tools::Launch& launch) {
    frmTabController* window = nullptr;
    vb::Quietly([&] { window = &Current<frmTabController>(); });
    if (window) window->Open(launch.vbe);
}

void LaunchAutoAccessKeys(host::tools::Launch& launch) {
    frmAutoAccessKeys* window = nullptr;
    vb::Quietly([&] { window = &Current<frmAutoAccessKeys>(); });
    if (window) window->Open(launch.vbe);
}

}  // namespace

frmAutoAccessKeys* AutoAccessKeys() { return Instance<frmAutoAccessKeys>().get(); }
frmTabController* TabController() { return Instance<frmTabController>().get(); }

void RegisterTools() {
    host::tools::Register(std::string(modConnect::tool::ControlDefaulter), &formtools::LaunchControlDefaulter, &formtools::CloseControlDefaulter);
    host::tools::Register(std::string(modConnect::tool::ControlDefaulterItemAdded), &formtools::ControlDefaulterItemAdded);
    host::tools::Register(std::string(modConnect::tool::StringsWriter), &formtools::LaunchStringsWriter, &formtools::CloseStringsWriter);
    host::tools::Register(std::string(modConnect::tool::TabController), &LaunchTabController, &CloseWindow<frmTabController>);
    host::tools::Register(std::string(modConnect::tool::AutoAccessKeys), &LaunchAutoAccessKeys, &CloseWindow<frmAutoAccessKeys>);
}

}  // namespace formtools
