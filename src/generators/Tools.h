// The entry points of the code generators, registered with the host's tool table: the Auto Coder dialog,
// the custom error handler insertion of the code window's "Custom Errors" items, and the Control
// Coder's reactions to removed and renamed controls.
#pragma once

namespace generators {

void RegisterTools();

}  // namespace generators
