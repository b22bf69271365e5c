#include "standards/Tools.h"

#include "host/ToolEntryPoints.h"
#include "standards/modSearch.h"

namespace standards {

void RegisterTools() {
    modSearch::RegisterSearch();
}

}  // namespace standards
