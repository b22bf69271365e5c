/*
 * Links processes and windows by walking the top-level windows and asking each for its process.
 * Both results start at 0 and the calls run under Quietly, so a failure leaves 0.
 */
#include "documentor/modWinHandle.h"

#include "platform/os/Window.h"
#include "platform/vb/Error.h"

namespace modWinHandle {

namespace {
constexpr unsigned GW_HWNDNEXT = 2;
}

long GetWindowOfProcess(long processId) {
    long found = 0;
    vb::Quietly([&] {
        for (os::HWND w = os::FindWindow({}, {}); w != 0; w = os::GetWindow(w, GW_HWNDNEXT)) {
            if (os::GetParent(w) == 0 && GetProcessIdOfWindow(static_cast<long>(w)) == processId) {
                found = static_cast<long>(w);
                // Leaves only the lambda; found carries the handle out.
                return;
            }
        }
    });
    return found;
}

long GetProcessIdOfWindow(long hWnd) {
    long processId = 0;
    vb::Quietly([&] { os::GetWindowThreadProcessId(static_cast<os::HWND>(hWnd), &processId); });
    return processId;
}

}  // namespace modWinHandle
