// The catalogue rows the connection builds its Add-Ins menu items and toolbar buttons from: the 36 tools
// and the 18 re-coder commands, each with its menu caption, toolbar tooltip, face key and the click
// members of its menu item and toolbar button. The row's index is the index of its item slots in Connect.
#pragma once

#include <span>
#include <string_view>

#include "host/Connect.h"

namespace HostCatalogue {

struct Row {
    std::string_view stem;
    std::string_view menuCaption;
    std::string_view toolbarTooltip;
    std::string_view faceKey;
    Connect::ClickSink Connect::*menuSink;
    Connect::ClickHandler menuHandler;
    Connect::ClickSink Connect::*toolbarSink;
    Connect::ClickHandler toolbarHandler;
};

// The 54 rows in the catalogue's default menu order.
std::span<const Row> Rows();
// The row of a tool stem (exact), or null.
const Row* FindRow(std::string_view stem);

// The special entries of the order sections.
inline constexpr std::string_view kDirtyProjectStem = "328srgksjerg";
inline constexpr std::string_view kClipboardRingStem = "skghsfd331fghndfshd";

}  // namespace HostCatalogue
