/*
 * Ties two dialogs to the host's tool table: each is registered with a launch function and the
 * release function of its window slot. A launch takes the slot's current dialog, hands it the IDE
 * object, restores its position and opens it with the launch text.
 */
#include "builders/Tools.h"

#include <string>

#include "builders/frmProcedureBuilder.h"
#include "builders/frmPropertyBuilder.h"
#include "host/ToolEntryPoints.h"
#include "host/modConnectLaunchers.h"
#include "platform/vb/Error.h"
#include "shared/WindowSlot.h"
#include "shared/modGeneral.h"

namespace builders {

namespace {

template <class Dialog>
void Launch(host::tools::Launch& launch) {
    Dialog* dialog = nullptr;
    vb::Quietly([&] { dialog = &modGeneral::WindowSlot<Dialog>::Current(); });
    // Still null when the slot failed to provide a dialog; the launch then ends without a message.
    if (!dialog) return;
    dialog->vbInstance = launch.vbe;
    // Quiet on its own, so a position that cannot be restored does not keep the dialog from
    // opening.
    vb::Quietly([&] { modGeneral::LoadFormPosition(*dialog, Dialog::kPositionId); });
    dialog->Open(launch.text);
}

}  // namespace

void RegisterTools() {
    host::tools::Register(std::string(modConnect::tool::ProcedureBuilder), &Launch<frmProcedureBuilder>,
                          &modGeneral::WindowSlot<frmProcedureBuilder>::Release);
    host::tools::Register(std::string(modConnect::tool::PropertyBuilder), &Launch<frmPropertyBuilder>,
                          &modGeneral::WindowSlot<frmPropertyBuilder>::Release);
}

frmProcedureBuilder* ProcedureBuilder() { return modGeneral::WindowSlot<frmProcedureBuilder>::Get(); }
frmPropertyBuilder* PropertyBuilder() { return modGeneral::WindowSlot<frmPropertyBuilder>::Get(); }

}  // namespace builders
