#include "sourcecontrol/Tools.h"

#include "host/ToolEntryPoints.h"

namespace sourcecontrol {

void RegisterTools() {}

}  // namespace sourcecontrol
