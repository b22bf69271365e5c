#include "standards/modSearch.h"

#include <memory>

#include "host/ToolEntryPoints.h"
#include "host/modConnectLaunchers.h"
#include "platform/registry/Settings.h"
#include "platform/vb/Error.h"
#include "shared/Globals.h"
#include "standards/frmSearch.h"

namespace modSearch {
namespace {

std::unique_ptr<frmSearch>& Holder() {
    static std::unique_ptr<frmSearch> window;
    return window;
}

// The launcher's steps after its check for a code window: the window is reset (grid emptied, cover in
// front), takes the code pane's selected text and its caption from the scope, and is shown.
void Launch(host::tools::Launch& launch) {
    auto& window = Holder();
    // A window that was closed starts afresh: its history, results and boxes are gone.
    if (window && !window->IsLoaded()) window.reset();
    if (!window) window = std::make_unique<frmSearch>();
    frmSearch& f = *window;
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

void Close() {
    auto& window = Holder();
    if (!window) return;
    vb::Quietly([&] { window->Release(); });
    window.reset();
}

}  // namespace

std::string Option(std::string_view name, std::string_view fallback) {
    return vb::GetSetting(globals::AppName, "Options", name, fallback);
}

void SaveOption(std::string_view name, const std::string& value) {
    vb::SaveSetting(globals::AppName, "Options", name, value);
}

frmSearch* Window() {
    auto& window = Holder();
    return window && window->IsLoaded() ? window.get() : nullptr;
}

void RegisterSearch() { host::tools::Register(std::string(modConnect::tool::Search), &Launch, &Close); }

}  // namespace modSearch
