#include "maintenance/MaintenanceTools.h"

#include "editing/modVBIDEFunctionsHeaders.h"
#include "host/ToolEntryPoints.h"
#include "maintenance/CallerIndex.h"
#include "maintenance/frmReport.h"
#include "maintenance/modVBIDEFunctionsCallers.h"
#include "platform/vb/Error.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/VBE.h"
#include "shared/Globals.h"

namespace maintenance {

void RegisterTools() {
    host::tools::Register(
        "ListMyCallers",
        [](host::tools::Launch& launch) {
            vb::Reported("Connect", "evtListMyCallers_Click", [&] {
                globals::VBEInstance = launch.vbe;
                modVBIDEFunctions::ListMyCallers(launch.vbe ? launch.vbe->SelectedVBComponent() : nullptr, true,
                                                 nullptr);
            });
        },
        [] {
            modVBIDEFunctions::CloseListMyCallers();
            CallerIndex::Clear();
        });
    // The header writer places the caret on the procedure and asks for its callers.
    modVBIDEFunctions::SetCallersSearch([](vbide::CodeModule& module) -> std::string {
        if (!globals::VBEInstance) globals::VBEInstance = module.VBE();
        auto report = modVBIDEFunctions::ListMyCallers(module.Parent(), false, module.shared_from_this());
        return report ? report->GetCallers() : std::string{};
    });
}

}  // namespace maintenance
