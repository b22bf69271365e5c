// The standards tools' entries in the host's tool table.
#pragma once

namespace standards {

// Registers the standards tools' with the host's tool table.
void RegisterTools();

}  // namespace standards
