/*
 * Reduces the platform, major and minor numbers of the system's version query to one small code.
 */
#include "shared/modOSVersion.h"

#include "platform/os/System.h"
#include "platform/vb/Error.h"

namespace modOSVersion {

long GetOSVersion() {
    os::OsVersionInfo info;
    // Set before the query, so a query that raises ends in the default case, 10.
    info.PlatformId = 0;
    vb::Quietly([&] { info = os::GetVersionEx(); });
    switch (info.PlatformId) {
        case 1:
            return info.MinorVersion == 10 ? 1 : 0;
        case 2:
            switch (info.MajorVersion) {
                case 3: return 2;
                case 4: return 3;
                case 5: return 4;
                default: return 0;
            }
        default:
            return 10;
    }
}

}  // namespace modOSVersion
