/*
 * Reads a project's backup settings as text and interprets flags and weekdays.
 */
#include "sourcecontrol/BackupSettings.h"

#include "settings/SettingsTree.h"
#include "settings/modRegistry.h"

namespace backup {

std::string Stored(std::string_view projectName, std::string_view valueName) {
    return modRegistry::GetRegValue(modRegistry::HKEY_CURRENT_USER,
                                    settings::SettingsSubKey(settings::ProjectKey(settings::kProjectBackupSetup, projectName)),
                                    valueName);
}

bool IsOn(std::string_view stored) { return stored != "0" && stored != kNotFound; }

// Adding 5 rather than subtracting 2 keeps Sunday from going negative: 1 gives 6, 2 gives 0.
int DayIndexOfWeekday(int weekday) { return (weekday + 5) % 7; }

}  // namespace backup
