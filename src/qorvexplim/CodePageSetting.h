// The code page the projects of a run are read in, where the command line or the host's setting names
// one: --code-page NAME, else the setting Host CodePage of the store (settings set Host CodePage 950).
// Where neither does, each project's is told from its files' bytes (vbide::VBProject::CodePage).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "steps/Output.h"

namespace qorvexplim {

struct Options;

// The application the add-in keeps its settings under (GetSetting's first argument), and the host's own
// setting beside them: its section and value names.
inline constexpr std::string_view kSettingsApp = "QorvexPlim";
inline constexpr std::string_view kHostSection = "Host";
inline constexpr std::string_view kCodePageSetting = "CodePage";

// "--code-page: \"cp437\" is no code page this program knows (1250, 1251, ...)".
std::string UnknownCodePage(std::string_view where, std::string_view name);

// For settings set: 0 when SECTION NAME VALUE is the host's setting with a code page it knows, or no
// setting of the host; else the usage error said (exit status 2). `host` tells whether it is the host's.
int CheckHostSetting(const std::string& section, const std::string& name, const std::string& value, bool& host);

// Takes the setting's code page into `options` when the command line gave none; the exit status when
// the setting names one this program does not know (said through `printer`), else nothing.
std::optional<int> ChooseCodePage(Options& options, const steps::Printer& printer);

}  // namespace qorvexplim
