// What a command would change in the registry store: the difference of the store's entries before and
// after it ran on a private copy (--dry-run), one line per change.
#pragma once

#include <string>
#include <vector>

#include "platform/registry/Registry.h"

namespace qorvexplim {

// "would create [KEY]", "would delete [KEY]" (for the topmost key deleted: what lies below goes with it),
// "would set [KEY] "Name"=VALUE" and "would delete [KEY] "Name"=VALUE", in the order of the keys; the
// text is in the store's code page.
std::vector<std::string> StoreChanges(const registry::StoreEntries& before, const registry::StoreEntries& after);

}  // namespace qorvexplim
