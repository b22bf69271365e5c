// The source control and backup tools' entries in the host's tool table.
#pragma once

namespace sourcecontrol {

// Registers the source control and backup tools' with the host's tool table.
void RegisterTools();

}  // namespace sourcecontrol
