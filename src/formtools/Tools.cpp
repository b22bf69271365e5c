#include "formtools/Tools.h"

#include "host/ToolEntryPoints.h"

namespace formtools {

void RegisterTools() {}

}  // namespace formtools
