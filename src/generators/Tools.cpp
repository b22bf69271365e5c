#include "generators/Tools.h"

#include <string>

#include "generators/frmAutoCoder.h"
#include "generators/frmControlCoder.h"
#include "generators/frmCustomErrorHandlers.h"
#include "generators/frmMsgboxBuilder.h"
#include "generators/frmTemplateCoder.h"
#include "generators/modConnectControlCoder.h"
#include "generators/modVBIDEFunctionsControlEvents.h"
#include "generators/modVBIDEFunctionsCustomErrors.h"
#include "host/modConnectLaunchers.h"
#include "host/ToolEntryPoints.h"
#include "platform/vb/Error.h"
#include "platform/vbide/code/CodePane.h"
#include "platform/vbide/designer/Designer.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "shared/WindowSlot.h"
#include "shared/modGeneral.h"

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

// The modeless dialogs: one instance each, kept while it is loaded; after a close the next opening
// takes a fresh one, and the disconnection releases it.
template <class Dialog>
using Held = modGeneral::WindowSlot<Dialog>;

void LaunchAutoCoder(host::tools::Launch& launch) {
    frmAutoCoder& dialog = Held<frmAutoCoder>::Current();
    dialog.vbInstance = launch.vbe;
    vb::Quietly([&] { modGeneral::LoadFormPosition(dialog, frmAutoCoder::kPositionId); });
    dialog.Open();
}

// A dialog that is open keeps its state and comes to the front at its saved place.
void LaunchMsgBoxBuilder(host::tools::Launch& launch) {
    frmMsgboxBuilder& dialog = Held<frmMsgboxBuilder>::Current();
    vb::Quietly([&] { modGeneral::LoadFormPosition(dialog, frmMsgboxBuilder::kPositionId); });
    dialog.vbInstance = launch.vbe;
    dialog.Show(forms::vbModeless);
}

// The ProgID comes from the launcher; the active project's data are shown first.
void LaunchControlCoder(host::tools::Launch& launch) {
    frmControlCoder& dialog = Held<frmControlCoder>::Current();
    dialog.vbInstance = launch.vbe;
    std::string project;
    vb::Quietly([&] {
        if (auto active = launch.vbe ? launch.vbe->ActiveVBProject() : nullptr) project = active->Name();
    });
    vb::Quietly([&] { dialog.Load(); });
    dialog.LoadForm(project, launch.text);
    vb::Quietly([&] { dialog.Show(forms::vbModeless); });
    dialog.FocusCode();
}

void LaunchTemplateCoder(host::tools::Launch& launch) {
    frmTemplateCoder& dialog = Held<frmTemplateCoder>::Current();
    dialog.vbInstance = launch.vbe;
    vb::Quietly([&] { modGeneral::LoadFormPosition(dialog, frmTemplateCoder::kPositionId); });
    vb::Quietly([&] { dialog.Show(forms::vbModeless); });
    dialog.Load();
}

// The editor shown now (modally, by modGeneral::ShowCustomErrorHandlers), for the disconnection to close:
// it lives as long as the window, and is null while none is open.
frmCustomErrorHandlers*& OpenEditor() {
    static frmCustomErrorHandlers* editor = nullptr;
    return editor;
}

class CustomErrorHandlersEditor : public frmCustomErrorHandlers {
public:
    CustomErrorHandlersEditor() { OpenEditor() = this; }
    ~CustomErrorHandlersEditor() override {
        if (OpenEditor() == this) OpenEditor() = nullptr;
    }
};

void CloseCustomErrorHandlers() {
    if (frmCustomErrorHandlers* editor = OpenEditor(); editor && editor->IsLoaded())
        vb::Quietly([&] { editor->Hide(); });  // ends the modal show; its opener unloads it
}

}  // namespace

frmAutoCoder* AutoCoderDialog() { return Held<frmAutoCoder>::Get(); }
frmMsgboxBuilder* MsgBoxBuilderDialog() { return Held<frmMsgboxBuilder>::Get(); }

void RegisterTools() {
    host::tools::Register(std::string(modConnect::tool::AutoCoder), &LaunchAutoCoder, &Held<frmAutoCoder>::Release);
    host::tools::Register("CreateCustomErrorHandler", &CustomErrorClick);
    modGeneral::SetCustomErrorHandlersForm([] { return std::make_unique<CustomErrorHandlersEditor>(); });
    host::tools::Register(
        std::string(modConnect::tool::CustomErrorHandlers),
        [](host::tools::Launch&) { modGeneral::ShowCustomErrorHandlers(); }, &CloseCustomErrorHandlers);
    host::tools::Register(std::string(modConnect::tool::MsgBoxBuilder), &LaunchMsgBoxBuilder, &Held<frmMsgboxBuilder>::Release);
    host::tools::Register(std::string(modConnect::tool::ControlCoder), &LaunchControlCoder, &Held<frmControlCoder>::Release);
    host::tools::Register(std::string(modConnect::tool::TemplateCoder), &LaunchTemplateCoder, &Held<frmTemplateCoder>::Release);
    host::tools::Register(std::string(modConnect::tool::ControlCoderItemAdded), [](host::tools::Launch& launch) {
        if (launch.vbe && launch.control) controlcoder::ItemAdded(*launch.vbe, *launch.control);
    });
    host::tools::Register(std::string(modConnect::tool::ControlCoderItemRemoved), [](host::tools::Launch& launch) {
        if (launch.vbe && launch.control) controlcoder::ItemRemoved(*launch.vbe, *launch.control);
    });
    host::tools::Register(std::string(modConnect::tool::ControlCoderItemRenamed), [](host::tools::Launch& launch) {
        if (launch.vbe && launch.control) controlcoder::ItemRenamed(*launch.vbe, *launch.control, launch.text);
    });
}

}  // namespace generators
