#include "editoraids/Tools.h"

#include <string>

#include "editoraids/frmClipboardRing.h"
#include "editoraids/frmHotKey.h"
#include "editoraids/frmWordCompleteSetup.h"
#include "editoraids/modEnhancedClipboard.h"
#include "editoraids/modWordComplete.h"
#include "shared/modGeneral.h"
#include "host/ToolEntryPoints.h"
#include "host/modConnectLaunchers.h"
#include "platform/vb/Error.h"

namespace editoraids {

void RegisterTools() {
    using modConnect::tool::WordComplete;
    host::tools::Register(std::string(WordComplete),
                          [](host::tools::Launch&) { vb::Quietly([] { modWordComplete::Complete_Word(); }); });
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
    // The ring comes from the host's timer, slot 1 first; the dialog keeps it for its one showing.
    host::tools::Register(std::string(modConnect::tool::ClipboardRing), [](host::tools::Launch& launch) {
        frmClipboardRing form;
        form.vbInstance = launch.vbe;
        form.Ring = std::move(launch.texts);
        vb::Quietly([&] { modGeneral::LoadFormPosition(form, frmClipboardRing::kPositionId); });
        if (form.SetUpForm()) vb::Quietly([&] { form.Show(forms::vbModal); });
        vb::Quietly([&] { form.Release(); });
    });
    // The code window's Enhanced Clipboard commands.
    using EnhancedCommand = void (*)(vbide::VBE&);
    const std::pair<const char*, EnhancedCommand> enhanced[] = {
        {"EnhancedClipboardCopy", &modEnhancedClipboard::CopySelectedLines},
        {"EnhancedClipboardCopyProcedure", &modEnhancedClipboard::CopyProcedureAtCaret},
        {"EnhancedClipboardClear", [](vbide::VBE&) { modEnhancedClipboard::EnhancedClipboardClear(); }},
        {"EnhancedClipboardPaste", &modEnhancedClipboard::PasteIntoSelectedComponent},
    };
    for (const auto& [name, command] : enhanced)
        host::tools::Register(name, [command](host::tools::Launch& launch) {
            if (launch.vbe) vb::Quietly([&] { command(*launch.vbe); });
        });
    host::tools::Register(std::string(modConnect::tool::HotKeySetup), [](host::tools::Launch&) {
        vb::Quietly([] { frmHotKey::Default().ShowFormForHotKeySetup(); });
    });
}

}  // namespace editoraids
