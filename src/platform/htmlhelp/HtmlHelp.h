// The HTML Help viewer call (HtmlHelpA).
//
// Every call is recorded, so a test or the host program can see which topic of which file was asked
// for and by which window. Where a desktop and a viewer for compiled help files exist (xchm or
// kchmviewer on PATH, with DISPLAY or WAYLAND_DISPLAY set), the file is opened in it; the viewer can be
// replaced (tests: a recorder; nullptr: open nothing).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/Window.h"

namespace htmlhelp {

inline constexpr unsigned HH_DISPLAY_TOPIC = 0x0000;
inline constexpr unsigned HH_DISPLAY_TOC = 0x0001;
inline constexpr unsigned HH_DISPLAY_INDEX = 0x0002;
inline constexpr unsigned HH_HELP_CONTEXT = 0x000F;
inline constexpr unsigned HH_CLOSE_ALL = 0x0012;

struct HelpRequest {
    os::HWND Owner = 0;
    std::string File;     // as the caller passed it (a Windows path)
    unsigned Command = HH_DISPLAY_TOPIC;
    std::string Data;     // the topic path for HH_DISPLAY_TOPIC ("Contents\Page.html")
};

// Answers the help window's handle, or 0 when the file does not exist (HH_CLOSE_ALL: 0, nothing
// recorded).
os::HWND HtmlHelpA(os::HWND owner, std::string_view file, unsigned command, std::string_view data);

const std::vector<HelpRequest>& HelpRequests();
void ClearHelpRequests();

// Opens the request in a viewer; answers whether it did.
using Viewer = std::function<bool(const HelpRequest&)>;
void SetViewer(Viewer viewer);
// The viewer used until SetViewer is called: the desktop's help viewer, when there is one.
bool DesktopViewer(const HelpRequest& request);

}  // namespace htmlhelp
