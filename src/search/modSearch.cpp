#include "search/modSearch.h"

#include "host/ToolEntryPoints.h"
#include "host/modConnectLaunchers.h"
#include "platform/registry/Settings.h"
#include "platform/vb/Error.h"
#include "settings/SettingsTree.h"
#include "shared/Globals.h"
#include "shared/WindowSlot.h"
#include "search/frmSearch.h"

namespace modSearch {
namespace {

using Holder = modGeneral::WindowSlot<frmSearch>;

// The launcher's steps after its check for a code window: the window is reset (grid emptied, cover in
// front), takes the code pane's selected text and its caption from the scope, and is shown.
void Launch(host::tools::Launch& launch) {
    // A window that was closed starts afresh: its history, results and boxes are gone.
    frmSearch& f = Holder::Current();
    f.vbInstance = launch.vbe;
    f.Loading = true;
    f.txtFind.SetText("");
    f.cmdSearch_Click();
    f.StatusBar1.AllPanels()(1).Text.clear();
    f.Loading = false;
    f.txtFind.SetText(launch.text);
    f.cboScope_Click();
    f.Show(forms::vbModeless);
    f.mblnSearching = false;
    f.cmdClose.SetCaption("&Close");
    vb::Quietly([&] { f.txtFind.SetFocus(); });
}

void Close() { Holder::Release(); }

}  // namespace

void SaveOption(std::string_view name, const std::string& value) {
    vb::SaveSetting(globals::AppName, settings::kOptions, name, value);
}

frmSearch* Window() {
    frmSearch* window = Holder::Get();
    return window && window->IsLoaded() ? window : nullptr;
}

void RegisterSearch() { host::tools::Register(std::string(modConnect::tool::Search), &Launch, &Close); }

}  // namespace modSearch
