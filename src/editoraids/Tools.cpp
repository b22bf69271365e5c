#include "editoraids/Tools.h"

#include <string>

#include "editoraids/frmHotKey.h"
#include "editoraids/frmWordCompleteSetup.h"
#include "editoraids/modWordComplete.h"
#include "host/ToolEntryPoints.h"
#include "host/modConnectLaunchers.h"
#include "platform/vb/Error.h"

namespace editoraids {

void RegisterTools() {
    using modConnect::tool::WordComplete;
    host::tools::Register(std::string(WordComplete), [](host::tools::Launch& launch) {
        modWordComplete::VBInstance = launch.vbe;
        vb::Quietly([] { modWordComplete::Complete_Word(); });
    });
    // The hot-key window: loaded hidden at connection, hooked, the stored keys registered; closed at
    // disconnection, which gives the window its procedure back and unregisters every key.
    host::tools::Register(
        std::string(modConnect::tool::HotKey),
        [](host::tools::Launch&) {
            auto& form = frmHotKey::Default();
            vb::Quietly([&] { form.Load(); });
            modHotKeys::HookWindow(form.hWnd());
            form.ActivateHotkeys();
        },
        [] {
            if (frmHotKey::HasDefault()) modHotKeys::UnhookWindow(frmHotKey::Default().hWnd());
            frmHotKey::ReleaseDefault();
        });
    // One Word Complete Setup dialog: a second opening brings the open one forward.
    host::tools::Register(
        std::string(modConnect::tool::WordCompleteSetup),
        [](host::tools::Launch&) { vb::Quietly([] { frmWordCompleteSetup::Open().Show(forms::vbModeless); }); },
        [] { frmWordCompleteSetup::CloseDefault(); });
    host::tools::Register(std::string(modConnect::tool::HotKeySetup), [](host::tools::Launch&) {
        vb::Quietly([] { frmHotKey::Default().ShowFormForHotKeySetup(); });
    });
}

}  // namespace editoraids
