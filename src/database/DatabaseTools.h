// The database tools' entry points, registered with the host's tool table when the add-in loads.
#pragma once

namespace database {

void RegisterTools();

}  // namespace database
