#include "formtools/Tools.h"

#include <string>

#include "formtools/evtControlHook.h"
#include "formtools/frmControlDefaulter.h"
#include "formtools/frmStringsWriter.h"
#include "host/ToolEntryPoints.h"
#include "host/modConnectLaunchers.h"

namespace formtools {

void RegisterTools() {
    host::tools::Register(std::string(modConnect::tool::ControlDefaulter), &formtools::LaunchControlDefaulter, &formtools::CloseControlDefaulter);
    host::tools::Register(std::string(modConnect::tool::ControlDefaulterItemAdded), &formtools::ControlDefaulterItemAdded);
    host::tools::Register(std::string(modConnect::tool::StringsWriter), &formtools::LaunchStringsWriter, &formtools::CloseStringsWriter);
}

}  // namespace formtools
