// The form design tools' entries in the host's tool table.
#pragma once

namespace formtools {

// Registers the form design tools' with the host's tool table.
void RegisterTools();

}  // namespace formtools
