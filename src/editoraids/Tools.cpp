#include "editoraids/Tools.h"

#include <string>

#include "editoraids/modWordComplete.h"
#include "host/ToolEntryPoints.h"
#include "host/modConnectLaunchers.h"
#include "platform/vb/Error.h"

namespace editoraids {

void RegisterTools() {
    using modConnect::tool::WordComplete;
    host::tools::Register(std::string(WordComplete), [](host::tools::Launch& launch) {
        modWordComplete::VBInstance = launch.vbe;
        vb::Quietly([] { modWordComplete::Complete_Word(); });
    });
}

}  // namespace editoraids
