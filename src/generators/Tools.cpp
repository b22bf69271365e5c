#include "generators/Tools.h"

#include <memory>
#include <string>

#include "generators/frmAutoCoder.h"
#include "generators/modVBIDEFunctionsControlEvents.h"
#include "generators/modVBIDEFunctionsCustomErrors.h"
#include "host/modConnectLaunchers.h"
#include "shared/modGeneral.h"
#include "host/ToolEntryPoints.h"
#include "platform/vb/Error.h"
#include "platform/vbide/CodePane.h"
#include "platform/vbide/Designer.h"
#include "platform/vbide/VBE.h"

namespace generators {

namespace {

// A click on a "Custom Errors" item: the handler named by the item's caption goes into the procedure
// at the caret. Errors end the click silently.
void CustomErrorClick(host::tools::Launch& launch) {
    vb::Quietly([&] {
        auto component = launch.vbe->SelectedVBComponent();
        auto pane = launch.vbe->ActiveCodePane();
        if (!component || !pane) return;
        auto module = pane->CodeModule();
        if (!module) return;
        modVBIDEFunctions::CreateCustomErrorHandler(*component, *pane, module, launch.text);
    });
}

std::unique_ptr<frmAutoCoder>& AutoCoder() {
    static std::unique_ptr<frmAutoCoder> dialog;
    return dialog;
}

void LaunchAutoCoder(host::tools::Launch& launch) {
    auto& dialog = AutoCoder();
    if (dialog && !dialog->IsLoaded()) {
        vb::Quietly([&] { dialog->Release(); });
        dialog.reset();
    }
    if (!dialog) dialog = std::make_unique<frmAutoCoder>();
    dialog->vbInstance = launch.vbe;
    vb::Quietly([&] { modGeneral::LoadFormPosition(*dialog, frmAutoCoder::kPositionId); });
    dialog->Open();
}

void CloseAutoCoder() {
    auto& dialog = AutoCoder();
    if (!dialog) return;
    vb::Quietly([&] { dialog->Release(); });
    dialog.reset();
}

}  // namespace

frmAutoCoder* AutoCoderDialog() { return AutoCoder().get(); }

void RegisterTools() {
    host::tools::Register(std::string(modConnect::tool::AutoCoder), &LaunchAutoCoder, &CloseAutoCoder);
    host::tools::Register("CreateCustomErrorHandler", &CustomErrorClick);
    host::tools::Register(std::string(modConnect::tool::ControlCoderItemRemoved), [](host::tools::Launch& launch) {
        if (launch.vbe && launch.control) controlcoder::ItemRemoved(*launch.vbe, *launch.control);
    });
    host::tools::Register(std::string(modConnect::tool::ControlCoderItemRenamed), [](host::tools::Launch& launch) {
        if (launch.vbe && launch.control) controlcoder::ItemRenamed(*launch.vbe, *launch.control, launch.text);
    });
}

}  // namespace generators
