// Finding the top-level window of a started program, to wait until the program has gone.
#pragma once

namespace modWinHandle {

// The first top-level window without a parent that belongs to the process, top of the z-order first
// (hidden windows count); 0 when there is none.
long GetWindowOfProcess(long processId);
// The id of the process that created the window; 0 when the handle is no window.
long GetProcessIdOfWindow(long hWnd);

}  // namespace modWinHandle
