// qorvexplim settings list|get|set|delete|export|import|reset: the add-in's settings store, the keys and
// values below HKEY_CURRENT_USER\Software\VB and VBA Program Settings\<application>.
#pragma once

#include <string>
#include <vector>

namespace qorvexplim {

// args: the words after "settings". 0 when they are well-formed, else says what is wrong (one line, and
// where to read more) and answers 2. The command checks them too; this is for before the store opens.
int CheckSettingsUsage(const std::vector<std::string>& args);

// args: the words after "settings" (well-formed). True for the commands that only read the store (list,
// get, export): the store is then read without being opened for writing, so that one on a read-only
// medium serves them.
bool SettingsCommandOnlyReads(const std::vector<std::string>& args);

// args: the words after "settings". Answers the exit status (2 for bad usage).
int SettingsCommand(const std::vector<std::string>& args);

}  // namespace qorvexplim
