// The standards tools' entries in the host's tool table.
#pragma once

class frmStandardsMonitor;

namespace standards {

// Registers the standards tools' with the host's tool table.
void RegisterTools();

// The Standards Monitor window while it exists (nullptr before the first launch and after a close).
frmStandardsMonitor* StandardsMonitor();

}  // namespace standards
