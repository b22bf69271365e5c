#include "standards/Tools.h"

#include "host/ToolEntryPoints.h"

namespace standards {

void RegisterTools() {}

}  // namespace standards
