#include "host/ConnectHotKeys.h"

#include "editing/ConnectRecoder.h"
#include "host/Connect.h"
#include "host/HostCatalogue.h"
#include "settings/OptionNames.h"
#include "shared/Globals.h"

namespace ConnectHotKeys {
namespace {
// Clear Immediate Window is a catalogue tool without a hot key.
constexpr std::string_view kNoHotKey = settings::code::kClearImmediateWindow;
}  // namespace

std::vector<std::string_view> Stems() {
    std::vector<std::string_view> stems;
    for (const auto& row : HostCatalogue::Rows())
        if (row.stem != kNoHotKey) stems.push_back(row.stem);
    return stems;
}

void RunHotKey(Connect& connect, const std::string& stem) {
    if (stem.empty() || stem == kNoHotKey) return;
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
