// A fresh folder below the system's temporary folder, made for one test: tests run in parallel, each in a
// process of its own (and several build trees may run theirs at once), so no two share a fixed name.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace tempfolder {

// Makes <temp>/<prefix>-XXXXXX with a name no other folder has; the caller removes it.
inline std::filesystem::path Make(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder " + pattern);
    return pattern;
}

}  // namespace tempfolder
