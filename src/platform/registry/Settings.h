// The language's per-application settings functions over the registry store, under
// HKEY_CURRENT_USER\Software\VB and VBA Program Settings\<app>\<section>.
//
// Values are written as REG_SZ with their terminating NUL and read without it, so they meet the values
// of the registry functions (a REG_DWORD reads as its decimal text). An empty app or section reads as
// missing; writing or deleting with one raises 5. A store that cannot be opened or written raises 5 with
// the reason.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace registry {
class Store;
}

namespace vb {

std::string GetSetting(std::string_view app, std::string_view section, std::string_view key,
                       std::string_view defaultValue = {});
void SaveSetting(std::string_view app, std::string_view section, std::string_view key, std::string_view value);
// Deletes the section with everything in it (no key) or one value; raises 5 when what it names does not
// exist.
void DeleteSetting(std::string_view app, std::string_view section);
void DeleteSetting(std::string_view app, std::string_view section, std::string_view key);
// The (name, value) pairs of the section in creation order; empty for a missing or empty section.
std::vector<std::pair<std::string, std::string>> GetAllSettings(std::string_view app, std::string_view section);

// While one lives, GetSetting reads each setting from the store once (see Store::HoldReads): for a
// pass that reads the same settings for every procedure of a project. A write of this process is seen
// at once, another program's when the last one ends. Holds nothing when the store cannot be opened.
class HeldSettings {
public:
    HeldSettings();
    ~HeldSettings();
    HeldSettings(const HeldSettings&) = delete;
    HeldSettings& operator=(const HeldSettings&) = delete;

private:
    std::shared_ptr<registry::Store> store_;
};

}  // namespace vb
