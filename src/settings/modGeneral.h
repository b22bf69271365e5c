// The settings procedures of the shared module modGeneral: the application name, the tool catalogue's
// lookups, the first-run and upgrade writer, and the writers of the default order, prefixes, hot keys and
// word list. (The module's other procedures, the general helpers, are in shared/.)
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace modGeneral {

// The settings application name, "QorvexPlim"; the only source of that text.
std::string GetAppName();

// The display name of the catalogue entry whose menu (code + "nM164") or toolbar (code + "b165") value
// name equals valueName exactly; "" when none does.
std::string GetAddinNameFromRegValue(std::string_view valueName);

// The value name of the entry with that display name (compared exactly): its code + "nM164" when barKind
// is exactly "Menu", else + "b165". A name the catalogue does not know gives the bare suffix.
std::string GetRegValueFromAddinName(std::string_view displayName, const std::string& barKind);

// Makes sure the settings store holds every value the add-in's readers need: runs each upgrade step whose
// version is above the stamp AdVnc1, and the two migrations. One store transaction (InOneStoreTransaction):
// it raises no error of the run, only a fault of the program.
void CreateDefaultSettings();
// Runs `writes` in one store transaction, kept when they end. A store that refuses (busy, read-only,
// damaged) and the run-time errors of the writes end it with nothing kept and nothing raised: the writes
// are tried again at the next connection. A fault of the program is no such failure: nothing is kept,
// and it goes on to the caller.
void InOneStoreTransaction(const std::function<void()>& writes);

// Calls visit(section, name, data) for each value the first-run and upgrade writer writes, in its order
// (the default-list writers' values are not among them).
void EachFirstRunValue(
    const std::function<void(std::string_view section, std::string_view name, std::string_view data)>& visit);
// The value the first-run and upgrade writer leaves in a fresh store ("" for one it does not write).
std::string_view FirstRunValue(std::string_view section, std::string_view name);

// The default-list writers. Their callers are the first-run writer and the dialogs that restore a list;
// each answers whether it wrote everything (the first-run writer stamps a step only then), and a dialog
// may ignore the answer.

// Rewrites the menu and toolbar order sections with the default order (each section in one transaction,
// so a failure leaves its old content). Errors are reported through the error form.
bool CreateDefaultMenusToolbarOrder();

// Replaces the variable prefix table with the twelve default prefixes, in one transaction. Errors are
// reported through the error form.
bool CreateDefaultVariablePrefixes();

// Writes the ten default global hot keys; other hot keys stay. Reports nothing; a key that cannot be
// written is skipped.
bool CreateDefaultHotKeys();

// Writes the eight default word-completion entries; other entries stay. Errors are reported.
bool CreateDefaultsWordComplete();

}  // namespace modGeneral
