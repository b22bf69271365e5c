// The stored values that the form design tools share with their options dialogs: the table of standard
// access keys (section sdjeidjiewr43673fiewjd: value name = caption, data = key character), the option
// Apply Standard Access Keys (Options rthg5sdfgdfgsd) and the Tab Controller's option Use Current Tab
// Order (Options ertervtreb400teyrtyerty). Readers take them afresh from the store at every use.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace modFormToolsStore {

// (caption, access key) pairs.
using AccessKeys = std::vector<std::pair<std::string, std::string>>;

// The stored table in the store's order; a missing or empty section is an empty table.
AccessKeys LoadStandardAccessKeys();
// Replaces the whole table by the rows whose caption and key are both non-blank after trimming, in row
// order, names and data as they stand, in one store transaction: on a failure the old table stays whole
// and the failure is raised. No rows to keep: the section goes.
void SaveStandardAccessKeys(const AccessKeys& rows);

// Apply Standard Access Keys as the whole number stored (missing: 0); raises 13 for other text.
int32_t ApplyStandardAccessKeys();
void SaveApplyStandardAccessKeys(int32_t value);

// Use Current Tab Order as the whole number stored (missing: 0), for the options dialog's check box;
// raises 13 for other text.
int32_t UseCurrentTabOrderValue();
// The same option as the Tab Controller reads it: a Boolean ("0" false, "1" true; missing: false);
// raises 13 for text that is neither a number nor True/False.
bool UseCurrentTabOrder();
// Stores the check box value as text ("0", "1").
void SaveUseCurrentTabOrder(int32_t value);

}  // namespace modFormToolsStore
