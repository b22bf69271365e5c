// What the add-in host and its timer form make of the connection globals of shared/Globals.h.
#pragma once

#include <string>

#include "shared/Globals.h"

namespace globals {

// globals::FaceSet values: which set of button faces the connection chose.
inline constexpr long kFaces95 = 0;
inline constexpr long kFaces2000 = 1;

// True when the operating-system code asks for the "2000" look (codes 2, 3, 4 and 10).
inline bool Uses2000Look(long osVersionCode) {
    return osVersionCode == 2 || osVersionCode == 3 || osVersionCode == 4 || osVersionCode == 10;
}
inline bool Use2000Images() { return FaceSet == kFaces2000; }

}  // namespace globals
