#include "editoraids/Tools.h"

#include "host/ToolEntryPoints.h"

namespace editoraids {

void RegisterTools() {}

}  // namespace editoraids
