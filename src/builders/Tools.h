// The entry points of the Procedure Builder and the Property Builder, registered with the host's tool
// table under the names of their dialogs. Each dialog exists at most once: a launch reuses the loaded
// dialog and sets it up again; a dialog that was closed (unloaded) is made afresh.
#pragma once

class frmProcedureBuilder;
class frmPropertyBuilder;

namespace builders {

void RegisterTools();

// The dialogs as they are now (nullptr before the first launch and after a close).
frmProcedureBuilder* ProcedureBuilder();
frmPropertyBuilder* PropertyBuilder();

}  // namespace builders
