// The documentor's entries in the host's tool table.
#pragma once

namespace documentor {

// Registers the statistics window (its launcher passes the mode text) and the documentor's error
// list, which the host opens at connection (the reporter of the line readers run for the documentor)
// and closes at disconnection.
void RegisterTools();

}  // namespace documentor
