// What a test of the add-in's tools starts from: a fresh in-memory store with the first-run options, a
// fixed clock and user name, no message box shown; and the small helpers around it (a fresh temporary
// folder, a file's bytes, the prompts shown).
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/User.h"
#include "platform/os/System.h"
#include "platform/registry/Registry.h"
#include "platform/registry/Settings.h"
#include "platform/vb/DateTime.h"
#include "settings/modGeneral.h"
#include "shared/Globals.h"

namespace testsupport {

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A fresh, empty temporary folder named after `prefix`, the process and a counter.
inline std::filesystem::path FreshFolder(std::string_view prefix) {
    static int counter = 0;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         (std::string(prefix) + "-" + std::to_string(::getpid()) + "-" +
                                          std::to_string(++counter));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// The prompts of the message boxes shown so far, in order.
inline std::vector<std::string> ShownPrompts() {
    std::vector<std::string> out;
    for (const auto& box : forms::ShownMessageBoxes()) out.push_back(box.Prompt);
    return out;
}

// The clock at 15 Dec 2026 10:30 and the user "tester" for generated texts.
inline constexpr std::string_view kToday = "15 Dec 2026";
inline constexpr std::string_view kUser = "tester";

// A fresh in-memory store with the first-run options, that clock and user, and no message box shown.
inline void StartFirstRun() {
    registry::UseStore(registry::OpenStore(":memory:"));
    modGeneral::CreateDefaultSettings();
    vb::SetClock([] { return vb::DateTime(2026, 12, 15, 10, 30, 0); });
    os::SetUserNameForTests(std::string(kUser));
    forms::ClearShownBoxes();
}

// Stores one of the add-in's options ("Options" of its settings), as its options dialogs do.
inline void SetOption(std::string_view name, std::string_view value) {
    vb::SaveSetting(globals::AppName, "Options", name, value);
}

}  // namespace testsupport
