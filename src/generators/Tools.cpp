#include "generators/Tools.h"

#include <string>

#include "generators/modVBIDEFunctionsCustomErrors.h"
#include "host/ToolEntryPoints.h"
#include "platform/vb/Error.h"
#include "platform/vbide/CodePane.h"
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

}  // namespace

void RegisterTools() {
    host::tools::Register("CreateCustomErrorHandler", &CustomErrorClick);
}

}  // namespace generators
