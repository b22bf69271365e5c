// The form design tools' entries in the host's tool table.
#pragma once

class frmMassPropertyUpdater;

namespace formtools {

// Registers the form design tools' with the host's tool table.
void RegisterTools();

// The Mass Property Updater's window while one exists (tests), else nullptr.
frmMassPropertyUpdater* MassPropertyUpdater();

}  // namespace formtools
