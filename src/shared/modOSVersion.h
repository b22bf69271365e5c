// The operating-system code the tools branch on.
#pragma once

namespace modOSVersion {

// 0 Windows 95 or Me, 1 Windows 98, 2 NT 3, 3 NT 4, 4 Windows 2000/XP/2003, 0 any other NT version,
// 10 an unknown platform (or when the query fails).
long GetOSVersion();

}  // namespace modOSVersion
