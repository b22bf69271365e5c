#include "formtools/Tools.h"

#include <memory>
#include <string>

#include "formtools/frmAutoAccessKeysOptions.h"
#include "formtools/frmMassPropertyUpdater.h"
#include "formtools/frmMenuCopier.h"
#include "formtools/frmTabControllerOptions.h"
#include "host/ToolEntryPoints.h"
#include "host/modConnectLaunchers.h"
#include "platform/vb/Error.h"
#include "shared/modGeneral.h"

namespace formtools {

namespace {

// A modal options dialog: a fresh one for each opening, shown until it hides, then unloaded.
template <class Dialog>
void ShowOptionsDialog(host::tools::Launch&) {
    Dialog dialog;
    dialog.Show(forms::vbModal);
    dialog.Release();
}

template <class Dialog>
std::unique_ptr<Dialog>& Instance() {
    static std::unique_ptr<Dialog> dialog;
    return dialog;
}

template <class Dialog>
void Close() {
    auto& dialog = Instance<Dialog>();
    if (!dialog) return;
    vb::Quietly([&] { dialog->Release(); });
    dialog.reset();
}

// The Mass Property Updater: the loaded window, or a fresh one once it was closed; its list refilled.
void LaunchMassPropertyUpdater(host::tools::Launch& launch) {
    auto& dialog = Instance<frmMassPropertyUpdater>();
    if (dialog && !dialog->IsLoaded()) Close<frmMassPropertyUpdater>();
    if (!dialog) dialog = std::make_unique<frmMassPropertyUpdater>();
    vb::Quietly([&] { modGeneral::LoadFormPosition(*dialog, frmMassPropertyUpdater::kPositionId); });
    dialog->vbInstance = launch.vbe;
    dialog->LoadProps();
    dialog->Show(forms::vbModeless);
}

// The Menu Copier answers its launcher what SetUpForm found and is shown only when there is a list.
void LaunchMenuCopier(host::tools::Launch& launch) {
    Close<frmMenuCopier>();
    auto& dialog = Instance<frmMenuCopier>();
    dialog = std::make_unique<frmMenuCopier>();
    dialog->vbInstance = launch.vbe;
    vb::Quietly([&] { modGeneral::LoadFormPosition(*dialog, frmMenuCopier::kPositionId); });
    launch.result = dialog->SetUpForm();
    if (launch.result == "False" || launch.result == "Select Form") return;
    dialog->Show(forms::vbModal);
    Close<frmMenuCopier>();
}

}  // namespace

frmMassPropertyUpdater* MassPropertyUpdater() { return Instance<frmMassPropertyUpdater>().get(); }

void RegisterTools() {
    host::tools::Register("frmTabControllerOptions", &ShowOptionsDialog<frmTabControllerOptions>);
    host::tools::Register("frmAutoAccessKeysOptions", &ShowOptionsDialog<frmAutoAccessKeysOptions>);
    host::tools::Register(std::string(modConnect::tool::MassPropertyUpdater), &LaunchMassPropertyUpdater,
                          &Close<frmMassPropertyUpdater>);
    host::tools::Register(std::string(modConnect::tool::MenuCopier), &LaunchMenuCopier, &Close<frmMenuCopier>);
}

}  // namespace formtools
