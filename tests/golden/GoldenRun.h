// What the golden tests share: a store with every item on, and a tool's output with what differs from
// one run to the next put as placeholders.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/vb/DateTime.h"
#include "platform/vb/Format.h"
#include "qorvexplim/HostRun.h"

namespace goldenrun {

namespace fs = std::filesystem;

// The store of a first session on the project with every menu item and popup command on that is off at
// first run (as `menus --all` names the setting of each).
inline void StoreWithEverythingOn(const fs::path& dir, const fs::path& store, const fs::path& project) {
    const hostrun::Result listed = hostrun::RunIn(dir, store, {"menus", "--all", project.string()});
    ASSERT_EQ(listed.status, 0) << listed.err;
    std::string reg = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\QorvexPlim\\Options]\r\n";
    std::istringstream rows(listed.out);
    for (std::string row; std::getline(rows, row);) {
        std::vector<std::string> fields;
        std::istringstream cells(row);
        for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
        if (fields.size() >= 5 && fields[3] == "off" && !fields[4].empty()) reg += "\"" + fields[4] + "\"=\"True\"\r\n";
    }
    for (const auto& name : hostrun::kHiddenItemOptions) reg += "\"" + name + "\"=\"True\"\r\n";
    std::ofstream(dir / "everything-on.reg", std::ios::binary) << reg;
    const hostrun::Result imported = hostrun::RunIn(dir, store, {"settings", "import", (dir / "everything-on.reg").string()});
    ASSERT_EQ(imported.status, 0) << imported.err;
}

// The output with what differs from one run to the next put as placeholders: the copy's folder, today's
// date in the forms the tools write it, and times of day.
inline std::string Steady(std::string text, const fs::path& dir) {
    const auto replace = [&](const std::string& from, const std::string& to) {
        if (from.empty()) return;
        for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    };
    replace(dir.string(), "<folder>");
    for (const char* format : {"dd mmm yyyy", "d mmm yyyy", "dd/mm/yyyy", "mm/dd/yyyy", "yyyy-mm-dd", "Short Date"})
        replace(vb::Format(vb::Now(), format), "<today>");
    return std::regex_replace(text, std::regex("[0-9]{1,2}:[0-9]{2}:[0-9]{2}( [AP]M)?"), "<time>");
}

}  // namespace goldenrun
