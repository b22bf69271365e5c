// The names that stand for a designer's own properties: one fixed list of 51 form property names, the
// same for every kind of designer. Word completion fills "<name>" placeholders from them, and the Mass
// Property Updater offers them beside its controls' properties.
#pragma once

#include <string>
#include <vector>

namespace modFormProperties {

// The 51 names, in their fixed order.
const std::vector<std::string>& FormPropertyNames();

}  // namespace modFormProperties
