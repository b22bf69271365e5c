// The catalogue of the settings the add-in reads: each section, each value name below it, and how its
// value is kept, for the host program's "settings set", which refuses a name no reader would ever see.
//
// It is made of the tables that already spell the stored names: the first-run values, the tool
// catalogue's visibility flags and context switches, and the window positions; and of the names header
// (settings/OptionNames.h), which holds the names the tools read with a default of their own.
// Sections whose value names are the person's own (the prefix table, the word list, the access keys, the
// hot keys, the order sections) and the per-project keys take any name.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace SettingsCatalogue {

// How a value is kept: any text; a flag, "True" or "False" (read with a Boolean conversion); a check
// box, "1" or "0" (read as a number by the dialog that writes it, as a Boolean elsewhere); a whole
// number, read as one (a first-run value of digits: a count, a width, a time-out, a list index; a
// window's place and size).
enum class Kind { Text, Flag, Check, Number };

struct Verdict {
    bool sectionKnown = false;
    bool nameKnown = false;
    Kind kind = Kind::Text;
    // A number's range: what its readers take without failing or going wrong. Every reader converts it
    // as a 32-bit whole number (CLng), and some take less (the SQL Formatter's line length, 20 to 999).
    std::int32_t minimum = std::numeric_limits<std::int32_t>::min();
    std::int32_t maximum = std::numeric_limits<std::int32_t>::max();
    // When the section or the name is not known: the nearest known ones (at most three), nearest first.
    std::vector<std::string> nearest;
};

// What the catalogue says of a value (section names and value names compare without regard to case,
// as the store's keys do).
Verdict Find(std::string_view section, std::string_view name);

// The sections the catalogue knows (a key per project as KEY\Any Project), or, given one, the value names
// it knows in it, in the order of their names (none for a section whose names are the person's own).
std::vector<std::string> Names(std::string_view section);

// The Options value of the check box that shows the progress form of a tool's window (frmAutoDocumentor,
// frmCodeMaintenance ...), "" for a window without one.
std::string ProgressSetting(std::string_view form);

}  // namespace SettingsCatalogue
