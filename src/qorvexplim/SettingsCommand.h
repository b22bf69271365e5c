// qorvexplim settings list|get|set|delete|export|import|reset: the add-in's settings store, the keys and
// values below HKEY_CURRENT_USER\Software\VB and VBA Program Settings\<application>.
#pragma once

#include <string>
#include <vector>

namespace qorvexplim {

// args: the words after "settings". 0 when they are well-formed, else says what is wrong (one line, and
// where to read more) and answers 2. The command checks them too; this is for before the store opens.
int CheckSettingsUsage(const std::vector<std::string>& args);

// args: the words after "settings". Answers the exit status (2 for bad usage).
int SettingsCommand(const std::vector<std::string>& args);

}  // namespace qorvexplim
