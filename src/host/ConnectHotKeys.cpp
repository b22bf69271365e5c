#include "host/ConnectHotKeys.h"

#include "editing/ConnectRecoder.h"
#include "host/Connect.h"
#include "host/HostCatalogue.h"
#include "settings/AddinCatalogue.h"
#include "shared/Globals.h"

namespace ConnectHotKeys {
namespace {
// The catalogue says which of its tools take a hot key (Clear Immediate Window does not).
bool TakesHotKey(std::string_view stem) {
    const auto* entry = AddinCatalogue::Find(stem);
    return entry && entry->hotKeyAssignable;
}
}  // namespace

std::vector<std::string_view> Stems() {
    std::vector<std::string_view> stems;
    for (const auto& row : HostCatalogue::Rows())
        if (TakesHotKey(row.stem)) stems.push_back(row.stem);
    return stems;
}

void RunHotKey(Connect& connect, const std::string& stem) {
    if (stem.empty() || !TakesHotKey(stem)) return;
    const auto key = ConnectRecoder::RecoderKeyOfHotKeyStem(stem);
    if (!key.empty()) {
        ConnectRecoder::RecoderHotKey(key, globals::VBEInstance);
        return;
    }
    const auto* row = HostCatalogue::FindRow(stem);
    if (!row) return;
    // The same handler as a click on the tool's Add-Ins menu item (or its toolbar button).
    const std::size_t index = static_cast<std::size_t>(row - HostCatalogue::Rows().data());
    Connect::ControlRef control = connect.mobjMenuItems[index] ? connect.mobjMenuItems[index]
                                                               : connect.mobjToolbarItems[index];
    bool handled = false, cancelDefault = false;
    (connect.*row->menuHandler)(control, handled, cancelDefault);
}

}  // namespace ConnectHotKeys
