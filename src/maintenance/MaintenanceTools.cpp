/*
 * Registers two tools with the host, each as a pair of functions that launch and close it, and
 * hands the header writer its callers search. The dialog lives in one window slot that opening,
 * closing and the accessor share, so all three speak of the same instance. The search is passed on
 * as two functions, one for a single procedure and one for a batch, and both turn a search without
 * a result into an empty text.
 */
#include "maintenance/MaintenanceTools.h"

#include "editing/modVBIDEFunctionsHeaders.h"
#include "host/ToolEntryPoints.h"
#include "host/modConnectLaunchers.h"
#include "maintenance/CallerIndex.h"
#include "maintenance/frmCodeMaintenance.h"
#include "maintenance/frmReport.h"
#include "maintenance/modCodeMaintainance.h"
#include "maintenance/modVBIDEFunctionsCallers.h"
#include "platform/vb/Error.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/VBE.h"
#include "shared/Globals.h"
#include "shared/WindowSlot.h"
#include "shared/modGeneral.h"

namespace maintenance {

namespace {

using Dialog = modGeneral::WindowSlot<frmCodeMaintenance>;

// Each opening builds the dialog anew once the last one has closed: it reads the stored defaults again.
void OpenCodeMaintenance(host::tools::Launch& launch) {
    frmCodeMaintenance& dialog = Dialog::Current();
    // Set before the dialog is shown, because an OK without an IDE ends in error 91.
    dialog.vbInstance = launch.vbe;
    // Position, showing and focus are guarded one by one, so a position that cannot be restored
    // does not keep the dialog from opening.
    vb::Quietly([&] { modGeneral::LoadFormPosition(dialog, frmCodeMaintenance::kPositionId); });
    vb::Quietly([&] { dialog.Show(forms::vbModeless); });
    vb::Quietly([&] { dialog.lvwOptions.SetFocus(); });
}

void CloseCodeMaintenance() {
    Dialog::Release();
    modCodeMaintainance::CloseReportWindows();
}

}  // namespace

frmCodeMaintenance* CodeMaintenanceDialog() { return Dialog::Get(); }

void RegisterTools() {
    host::tools::Register(std::string(modConnect::tool::CodeMaintenance), &OpenCodeMaintenance,
                          &CloseCodeMaintenance);
    host::tools::Register(
        "ListMyCallers",
        [](host::tools::Launch& launch) {
            vb::Reported("Connect", "evtListMyCallers_Click", [&] {
                // A launch without an IDE passes a null component on, so the pointer is not
                // followed here.
                modVBIDEFunctions::ListMyCallers(launch.vbe ? launch.vbe->SelectedVBComponent() : nullptr, true,
                                                 nullptr);
            });
        },
        [] {
            modVBIDEFunctions::CloseListMyCallers();
            if (globals::VBEInstance) CallerIndex::Clear(*globals::VBEInstance);
        });
    // The header writer places the caret on the procedure and asks for its callers, or asks for those of
    // every procedure of a module before it writes the module's headers.
    modVBIDEFunctions::SetCallersSearch(
        {[](vbide::CodeModule& module) -> std::string {
             auto search = modVBIDEFunctions::SearchCallers(module.Parent(), module.shared_from_this());
             return search ? modVBIDEFunctions::CallerList(*search) : std::string{};
         },
         [](vbide::CodeModule& module, const std::vector<std::string>& procedures) {
             modVBIDEFunctions::CallerTexts texts;
             // The results run parallel to the names: found[i] belongs to procedures[i]. A name
             // without a result still gets an entry, with an empty text.
             const auto found = modVBIDEFunctions::SearchCallersOf(module.Parent(), module.shared_from_this(), procedures);
             for (std::size_t i = 0; i < procedures.size(); ++i)
                 texts.emplace(procedures[i], found[i] ? modVBIDEFunctions::CallerList(*found[i]) : std::string{});
             return texts;
         }});
}

}  // namespace maintenance
