/*
 * Enters the documentor's windows in the host's tool table, pairing a callback that opens a tool
 * with one that closes it where the tool needs closing.
 */
#include "documentor/Tools.h"

#include "documentor/frmAutoDocError.h"
#include "documentor/frmAutoDocumentor.h"
#include "documentor/frmStats.h"
#include "host/ToolEntryPoints.h"
#include "host/modConnectLaunchers.h"
#include "codereaders/DocumentorErrors.h"

namespace documentor {

void RegisterTools() {
    host::tools::Register(std::string(modConnect::tool::Stats),
                          [](host::tools::Launch& launch) { OpenStats(launch.vbe, launch.text); });
    // Opening this tool shows nothing yet: it installs the function that shows the dialog when a
    // reader reports an error.
    host::tools::Register(
        std::string(modConnect::tool::AutoDocError),
        [](host::tools::Launch&) { codereaders::SetDocumentorReporter(ShowAutoDocError); },
        [] { codereaders::SetDocumentorReporter(nullptr); });
    host::tools::Register(
        std::string(modConnect::tool::AutoDocumentor),
        [](host::tools::Launch& launch) { ShowAutoDocumentor(launch.vbe); }, &CloseAutoDocumentor);
}

}  // namespace documentor
