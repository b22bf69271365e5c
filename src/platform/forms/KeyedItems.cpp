/*
 * Holds the parts of the keyed collections that do not depend on the item type: raising the
 * errors, checking a key and folding its case.
 */
#include "platform/forms/KeyedItems.h"

#include "platform/forms/Text.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace forms {

void RaiseCollectionError(long number) {
    switch (number) {
    case 35600: vb::Raise(35600, {}, "Index out of bounds");
    case 35601: vb::Raise(35601, {}, "Element not found");
    case 35602: vb::Raise(35602, {}, "Key is not unique in collection");
    case 35603: vb::Raise(35603, {}, "Invalid key");
    default: vb::Raise(number);
    }
}

// An empty key means the item has none, so it passes.
void CheckItemKey(std::string_view key) {
    if (!key.empty() && detail::IsIntegerText(key)) RaiseCollectionError(35603);
}

std::string FoldItemKey(std::string_view key) { return vb::LCase(key); }

}  // namespace forms
