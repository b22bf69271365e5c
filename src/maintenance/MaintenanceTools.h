// The entry points of the code maintenance tools, registered with the host's tool table:
//   "ListMyCallers"  the code window's "&List My Callers": the callers of the procedure at the caret
// and the silent callers search of the procedure header's "Called From" field;
//   "frmCodeMaintenance"  the Code Maintenance dialog, modeless, with its focus on the task list.
#pragma once

class frmCodeMaintenance;

namespace maintenance {

// The Code Maintenance dialog last opened (null before the first opening).
frmCodeMaintenance* CodeMaintenanceDialog();

void RegisterTools();

}  // namespace maintenance
