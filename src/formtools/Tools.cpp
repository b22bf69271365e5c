/*
 * Connects the form design tools to the host: RegisterTools enters each tool's name with a launch
 * function and, for most, a close function. The host then calls these with a Launch that carries
 * the IDE and takes back a result. Modeless windows live in a WindowSlot, so a later launch, the
 * accessors and the close function reach the same instance, while the options dialogs exist only
 * for the length of one launch.
 */
#include "formtools/Tools.h"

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
#include "shared/WindowSlot.h"
#include "shared/modGeneral.h"

namespace formtools {

namespace {

template <class W>
using Slot = modGeneral::WindowSlot<W>;

void LaunchTabController(host::tools::Launch& launch) {
    frmTabController* window = nullptr;
    // If the window cannot be created, the pointer stays null and the launch ends without a
    // message. Open is called outside this guard.
    vb::Quietly([&] { window = &Slot<frmTabController>::Current(); });
    if (window) window->Open(launch.vbe);
}

void LaunchAutoAccessKeys(host::tools::Launch& launch) {
    frmAutoAccessKeys* window = nullptr;
    vb::Quietly([&] { window = &Slot<frmAutoAccessKeys>::Current(); });
    if (window) window->Open(launch.vbe);
}

// A modal options dialog: a fresh one for each opening, shown until it hides, then unloaded.
template <class Dialog>
void ShowOptionsDialog(host::tools::Launch&) {
    Dialog dialog;
    dialog.Show(forms::vbModal);
    // Show returns only once the modal dialog is hidden, so its choices are finished here; the
    // release comes before the local object goes out of scope.
    dialog.Release();
}

// The Mass Property Updater: the loaded window, or a fresh one once it was closed; its list refilled.
void LaunchMassPropertyUpdater(host::tools::Launch& launch) {
    frmMassPropertyUpdater& dialog = Slot<frmMassPropertyUpdater>::Current();
    // A position that cannot be restored is no reason to keep the window closed, so only this step
    // is guarded.
    vb::Quietly([&] { modGeneral::LoadFormPosition(dialog, frmMassPropertyUpdater::kPositionId); });
    // The IDE is handed over before LoadProps, on every launch, so a window kept from before does
    // not work with an older one.
    dialog.vbInstance = launch.vbe;
    dialog.LoadProps();
    dialog.Show(forms::vbModeless);
}

// The Menu Copier answers its launcher what SetUpForm found and is shown only when there is a list.
void LaunchMenuCopier(host::tools::Launch& launch) {
    frmMenuCopier& dialog = Slot<frmMenuCopier>::Fresh();
    dialog.vbInstance = launch.vbe;
    vb::Quietly([&] { modGeneral::LoadFormPosition(dialog, frmMenuCopier::kPositionId); });
    launch.result = dialog.SetUpForm();
    // These two answers mean there is nothing to show; the launcher reads them from launch.result,
    // which is set before this return.
    if (launch.result == "False" || launch.result == "Select Form") return;
    dialog.Show(forms::vbModal);
    // The modal Show has returned, so the window is no longer in use and its slot can be emptied.
    Slot<frmMenuCopier>::Release();
}

}  // namespace

frmAutoAccessKeys* AutoAccessKeys() { return Slot<frmAutoAccessKeys>::Get(); }
frmTabController* TabController() { return Slot<frmTabController>::Get(); }
frmMassPropertyUpdater* MassPropertyUpdater() { return Slot<frmMassPropertyUpdater>::Get(); }

void RegisterTools() {
    // The second function is what the host runs to close the tool. Entries without one keep no
    // window in a slot here: the item-added entry opens no tool window, and the options dialogs
    // release themselves.
    host::tools::Register(std::string(modConnect::tool::ControlDefaulter), &formtools::LaunchControlDefaulter, &formtools::CloseControlDefaulter);
    host::tools::Register(std::string(modConnect::tool::ControlDefaulterItemAdded), &formtools::ControlDefaulterItemAdded);
    host::tools::Register(std::string(modConnect::tool::StringsWriter), &formtools::LaunchStringsWriter, &formtools::CloseStringsWriter);
    host::tools::Register(std::string(modConnect::tool::TabController), &LaunchTabController, &Slot<frmTabController>::Release);
    host::tools::Register(std::string(modConnect::tool::AutoAccessKeys), &LaunchAutoAccessKeys, &Slot<frmAutoAccessKeys>::Release);
    // These names are plain text that callers must repeat exactly; the Auto Access Keys window
    // runs its options dialog by the second one.
    host::tools::Register("frmTabControllerOptions", &ShowOptionsDialog<frmTabControllerOptions>);
    host::tools::Register("frmAutoAccessKeysOptions", &ShowOptionsDialog<frmAutoAccessKeysOptions>);
    host::tools::Register(std::string(modConnect::tool::MassPropertyUpdater), &LaunchMassPropertyUpdater,
                          &Slot<frmMassPropertyUpdater>::Release);
    host::tools::Register(std::string(modConnect::tool::MenuCopier), &LaunchMenuCopier, &Slot<frmMenuCopier>::Release);
}

}  // namespace formtools
