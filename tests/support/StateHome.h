// XDG_STATE_HOME (where a save keeps its journal) pointed at a folder of a test's own for as long as the
// object lives, and then put back as it was.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

class StateHome {
public:
    explicit StateHome(const std::filesystem::path& folder) {
        if (const char* was = ::getenv("XDG_STATE_HOME")) before_ = was;
        Point(folder);
    }
    ~StateHome() {
        if (before_) ::setenv("XDG_STATE_HOME", before_->c_str(), 1);
        else ::unsetenv("XDG_STATE_HOME");
    }
    StateHome(const StateHome&) = delete;
    StateHome& operator=(const StateHome&) = delete;
    static void Point(const std::filesystem::path& folder) { ::setenv("XDG_STATE_HOME", folder.c_str(), 1); }

private:
    std::optional<std::string> before_;
};
