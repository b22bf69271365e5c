// The entry points of the code maintenance tools, registered with the host's tool table:
//   "ListMyCallers"  the code window's "&List My Callers": the callers of the procedure at the caret
// and the silent callers search of the procedure header's "Called From" field.
#pragma once

namespace maintenance {

void RegisterTools();

}  // namespace maintenance
