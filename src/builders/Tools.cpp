#include "builders/Tools.h"

#include <memory>
#include <string>

#include "builders/frmProcedureBuilder.h"
#include "builders/frmPropertyBuilder.h"
#include "host/ToolEntryPoints.h"
#include "host/modConnectLaunchers.h"
#include "platform/vb/Error.h"
#include "shared/modGeneral.h"

namespace builders {

namespace {

template <class Dialog>
std::unique_ptr<Dialog>& Instance() {
    static std::unique_ptr<Dialog> dialog;
    return dialog;
}

// The dialog to set up: the loaded one, or a fresh one once it was closed.
template <class Dialog>
Dialog& Current() {
    auto& dialog = Instance<Dialog>();
    if (dialog && !dialog->IsLoaded()) {
        dialog->Release();
        dialog.reset();
    }
    if (!dialog) dialog = std::make_unique<Dialog>();
    return *dialog;
}

template <class Dialog>
void Close() {
    auto& dialog = Instance<Dialog>();
    if (!dialog) return;
    vb::Quietly([&] { dialog->Release(); });
    dialog.reset();
}

template <class Dialog>
void Launch(host::tools::Launch& launch) {
    Dialog* dialog = nullptr;
    vb::Quietly([&] { dialog = &Current<Dialog>(); });
    if (!dialog) return;
    dialog->vbInstance = launch.vbe;
    vb::Quietly([&] { modGeneral::LoadFormPosition(*dialog, Dialog::kPositionId); });
    dialog->Open(launch.text);
}

}  // namespace

void RegisterTools() {
    host::tools::Register(std::string(modConnect::tool::ProcedureBuilder), &Launch<frmProcedureBuilder>,
                          &Close<frmProcedureBuilder>);
    host::tools::Register(std::string(modConnect::tool::PropertyBuilder), &Launch<frmPropertyBuilder>,
                          &Close<frmPropertyBuilder>);
}

frmProcedureBuilder* ProcedureBuilder() { return Instance<frmProcedureBuilder>().get(); }
frmPropertyBuilder* PropertyBuilder() { return Instance<frmPropertyBuilder>().get(); }

}  // namespace builders
