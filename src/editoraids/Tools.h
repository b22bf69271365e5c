// The editor aids' entries in the host's tool table.
#pragma once

namespace editoraids {

// Registers the editor aids with the host's tool table.
void RegisterTools();

}  // namespace editoraids
