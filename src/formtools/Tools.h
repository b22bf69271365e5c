// The form design tools' entries in the host's tool table.
#pragma once

class frmAutoAccessKeys;
class frmTabController;
class frmMassPropertyUpdater;

namespace formtools {

// Registers the form design tools' with the host's tool table.
void RegisterTools();

// The loaded window of the tool, nullptr when none is loaded (tests).
frmTabController* TabController();
frmAutoAccessKeys* AutoAccessKeys();
// The Mass Property Updater's window while one exists (tests), else nullptr.
frmMassPropertyUpdater* MassPropertyUpdater();

}  // namespace formtools
