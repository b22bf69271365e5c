// The add-in library: registered in the store as its installer would, then found through the registry and
// its library's class factory.
#pragma once

#include <string>
#include <vector>

#include "platform/com/Registration.h"
#include "steps/Output.h"

namespace qorvexplim {

// The add-in loaded through the registry and its library's class factory.
struct LoadedAddIn {
    std::string progId, clsid, library;
    com::AddInObject object;
};

// Finds the add-in in the current store (registering the library beside this program first when it has no entry)
// and creates an add-in object through DllGetClassObject. Throws std::runtime_error saying what is missing.
// Says what it does through `printer`.
LoadedAddIn LoadAddIn(const steps::Printer& printer);
// Registers or unregisters the add-in library beside this program in the current store, saying so through
// `printer`; the exit status.
int RegisterAddIn(bool unregister, const steps::Printer& printer);
// Calls an entry point of the registered add-in library that takes nothing and answers a code (S_OK ...).
// Throws std::runtime_error saying what is missing.
long CallAddInEntry(const char* name);
// Has the registered add-in library call sink(context, tool) for each tool launched that is not built
// yet; a null sink ends it. Throws std::runtime_error when the library has no such entry point.
void WatchMissingTools(void (*sink)(void* context, const char* tool), void* context);
// Has the registered add-in library call sink(context, kind, text, setting) for every Add-Ins menu item
// ("menu", its caption) and toolbar button ("toolbar", its tooltip) it can create, with the Options value
// that shows it. Throws std::runtime_error when the library has no such entry point.
void ListAddInItems(void (*sink)(void* context, const char* kind, const char* text, const char* setting), void* context);

// How the add-in keeps a setting: see SettingKind; the nearest known names go to `nearest` when it reads
// no such section or name, and a number's range to `range`. Reads the add-in library registered in the store, or, when there is none, the
// one beside this program (nothing is registered). Throws std::runtime_error when there is no library.
enum class SettingKind { UnknownSection, UnknownName, Text, Flag, CheckBox, Number };
struct NumberRange {
    long minimum = 0, maximum = 0;
};
SettingKind KindOfSetting(const std::string& section, const std::string& name, std::vector<std::string>& nearest,
                          NumberRange& range);
// The sections the add-in reads (section ""), or the value names it reads in the section (none for a
// section whose names are the person's own), as its catalogue has them.
std::vector<std::string> SettingNames(const std::string& section);
// The Options value that shows the progress form of a tool's window, or "".
std::string ProgressSetting(const std::string& form);

}  // namespace qorvexplim
