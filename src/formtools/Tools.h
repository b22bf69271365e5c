// The form design tools' entries in the host's tool table.
#pragma once

class frmAutoAccessKeys;
class frmTabController;

namespace formtools {

// Registers the form design tools' with the host's tool table.
void RegisterTools();

// The loaded window of the tool, nullptr when none is loaded (tests).
frmTabController* TabController();
frmAutoAccessKeys* AutoAccessKeys();

}  // namespace formtools
