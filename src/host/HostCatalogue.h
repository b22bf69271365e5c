// The catalogue rows the connection builds its Add-Ins menu items and toolbar buttons from: the 36 tools
// and the 18 re-coder commands, each with its menu caption, toolbar tooltip, face key and the click
// members of its menu item and toolbar button. The row's index is the index of its item slots in Connect.
#pragma once

#include <functional>
#include <span>
#include <string>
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

// Every Add-Ins menu item and toolbar button the connection can create, on or off: its kind ("menu" with
// its caption, or "toolbar" with its tooltip) and the Options value that shows it when True.
void EachItem(const std::function<void(std::string_view kind, std::string_view text, const std::string& setting)>& visit);

// Every item the connection can put on the code window's popup menu, shown or hidden: its caption path
// below the bar ("Pr&oc. Ru-Rivaz/M&isc./Au&to With") and the Options value that shows it (the custom
// error handlers, named by the person, are left out).
void EachCodeWindowItem(const std::function<void(std::string_view path, const std::string& setting)>& visit);

}  // namespace HostCatalogue
