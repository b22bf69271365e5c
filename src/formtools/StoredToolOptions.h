// What the options dialogs of the Tab Controller and of Auto Access Keys store, as the two windows
// read it: the "Use Current Tab Order" option and the standard access keys.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace formtools {

// The Options value "Use Current Tab Order": stored "0" or "1", off when missing or not a number.
bool UseCurrentTabOrder();

// One standard access key: a caption as the person typed it (without "&") and its key character.
struct StandardAccessKey {
    std::string caption;
    std::string key;
};
// The standard access keys in the store's order; empty when the section is missing or holds no value.
std::vector<StandardAccessKey> StandardAccessKeys();

}  // namespace formtools
