#include "formtools/Tools.h"

#include <memory>
#include <string>

#include "formtools/evtControlHook.h"
#include "formtools/frmAutoAccessKeys.h"
#include "formtools/frmAutoAccessKeysOptions.h"
#include "formtools/frmControlDefaulter.h"
#include "formtools/frmMassPropertyUpdater.h"
#include "formtools/frmMenuCopier.h"
#include "formtools/frmStringsWriter.h"
#include "formtools/frmTabController.h"
#include "formtools/frmTabControllerOptions.h"
#include "host/ToolEntryPoints.h"
#include "host/modConnectLaunchers.h"
#include "platform/vb/Error.h"
#include "shared/modGeneral.h"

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

// A modal options dialog: a fresh one for each opening, shown until it hides, then unloaded.
template <class Dialog>
void ShowOptionsDialog(host::tools::Launch&) {
    Dialog dialog;
    dialog.Show(forms::vbModal);
    dialog.Release();
}

// The Mass Property Updater: the loaded window, or a fresh one once it was closed; its list refilled.
void LaunchMassPropertyUpdater(host::tools::Launch& launch) {
    auto& dialog = Instance<frmMassPropertyUpdater>();
    if (dialog && !dialog->IsLoaded()) CloseWindow<frmMassPropertyUpdater>();
    if (!dialog) dialog = std::make_unique<frmMassPropertyUpdater>();
    vb::Quietly([&] { modGeneral::LoadFormPosition(*dialog, frmMassPropertyUpdater::kPositionId); });
    dialog->vbInstance = launch.vbe;
    dialog->LoadProps();
    dialog->Show(forms::vbModeless);
}

// The Menu Copier answers its launcher what SetUpForm found and is shown only when there is a list.
void LaunchMenuCopier(host::tools::Launch& launch) {
    CloseWindow<frmMenuCopier>();
    auto& dialog = Instance<frmMenuCopier>();
    dialog = std::make_unique<frmMenuCopier>();
    dialog->vbInstance = launch.vbe;
    vb::Quietly([&] { modGeneral::LoadFormPosition(*dialog, frmMenuCopier::kPositionId); });
    launch.result = dialog->SetUpForm();
    if (launch.result == "False" || launch.result == "Select Form") return;
    dialog->Show(forms::vbModal);
    CloseWindow<frmMenuCopier>();
}

}  // namespace

frmAutoAccessKeys* AutoAccessKeys() { return Instance<frmAutoAccessKeys>().get(); }
frmTabController* TabController() { return Instance<frmTabController>().get(); }
frmMassPropertyUpdater* MassPropertyUpdater() { return Instance<frmMassPropertyUpdater>().get(); }

void RegisterTools() {
    host::tools::Register(std::string(modConnect::tool::ControlDefaulter), &formtools::LaunchControlDefaulter, &formtools::CloseControlDefaulter);
    host::tools::Register(std::string(modConnect::tool::ControlDefaulterItemAdded), &formtools::ControlDefaulterItemAdded);
    host::tools::Register(std::string(modConnect::tool::StringsWriter), &formtools::LaunchStringsWriter, &formtools::CloseStringsWriter);
    host::tools::Register(std::string(modConnect::tool::TabController), &LaunchTabController, &CloseWindow<frmTabController>);
    host::tools::Register(std::string(modConnect::tool::AutoAccessKeys), &LaunchAutoAccessKeys, &CloseWindow<frmAutoAccessKeys>);
    host::tools::Register("frmTabControllerOptions", &ShowOptionsDialog<frmTabControllerOptions>);
    host::tools::Register("frmAutoAccessKeysOptions", &ShowOptionsDialog<frmAutoAccessKeysOptions>);
    host::tools::Register(std::string(modConnect::tool::MassPropertyUpdater), &LaunchMassPropertyUpdater,
                          &CloseWindow<frmMassPropertyUpdater>);
    host::tools::Register(std::string(modConnect::tool::MenuCopier), &LaunchMenuCopier, &CloseWindow<frmMenuCopier>);
}

}  // namespace formtools
