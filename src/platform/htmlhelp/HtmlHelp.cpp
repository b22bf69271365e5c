/*
 * Takes a help call, records it, hands it to a viewer and answers a window handle. HtmlHelpA first
 * turns away closing calls and files that do not exist, so neither is recorded or shown. The
 * request list, the chosen viewer and the window are function statics shared by the whole process,
 * with no lock here.
 */
#include "platform/htmlhelp/HtmlHelp.h"

#include <optional>

#include "platform/os/FileSystem.h"
#include "platform/os/Process.h"
#include "platform/os/System.h"
#include "platform/vb/Error.h"

namespace htmlhelp {

namespace {

std::vector<HelpRequest>& Requests() {
    static std::vector<HelpRequest> requests;
    return requests;
}

std::optional<Viewer>& CurrentViewer() {
    static std::optional<Viewer> viewer;
    return viewer;
}

os::HWND HelpWindow() {
    // Kept between calls and made anew once the window no longer exists.
    static os::HWND window = 0;
    if (!os::IsWindow(window)) window = os::CreateWindowHandle("HH Parent", "HTML Help");
    return window;
}

}  // namespace

bool DesktopViewer(const HelpRequest& request) {
    if (os::Environ("DISPLAY").empty() && os::Environ("WAYLAND_DISPLAY").empty()) return false;
    const std::string native = os::ToNativePath(request.File).string();
    for (const char* program : {"xchm", "kchmviewer"}) {
        if (vb::Quietly([&] { os::StartProcess({program, native}, os::vbNormalFocus); })) return true;
    }
    return false;
}

os::HWND HtmlHelpA(os::HWND owner, std::string_view file, unsigned command, std::string_view data) {
    if (command == HH_CLOSE_ALL) return 0;
    bool exists = false;
    vb::Quietly([&] { exists = !file.empty() && os::PathExists(file); });
    if (!exists) return 0;
    HelpRequest request{owner, std::string(file), command, std::string(data)};
    Requests().push_back(request);
    // No value means SetViewer was never called, so the desktop viewer runs; a value holding an
    // empty function opens nothing.
    const auto& viewer = CurrentViewer();
    if (viewer) {
        if (*viewer) (*viewer)(request);
    } else {
        DesktopViewer(request);
    }
    return HelpWindow();
}

const std::vector<HelpRequest>& HelpRequests() { return Requests(); }
void ClearHelpRequests() { Requests().clear(); }
void SetViewer(Viewer viewer) { CurrentViewer() = std::move(viewer); }

}  // namespace htmlhelp
