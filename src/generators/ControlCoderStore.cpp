/*
 * Maps a project, a control type and an event line to string values in the current user's
 * registry, and reads, writes, copies and deletes them there. Operations on a project first pass
 * their names through Key, and a nullopt from it ends them without touching the registry. Key's
 * result is relative to the settings root, so Full must complete it before any registry call. No
 * store data is cached: a call sees what the registry holds at that moment. An event counts as
 * stored when its code value exists, whatever has become of its option values.
 */
#include "generators/ControlCoderStore.h"

#include <regex>

#include "platform/registry/Registry.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "settings/SettingsTree.h"
#include "settings/modRegistry.h"

namespace controlcoder::store {

namespace {

using modRegistry::HKEY_CURRENT_USER;

// Appended to the event line, these name its option values: "Click()" gives
// "Click()_CreateHeader". Events tells code values from option values by the underscore, so a new
// suffix must contain one too.
constexpr std::string_view kCreateHeader = "_CreateHeader";
constexpr std::string_view kErrorHandler = "_ErrorHandler";
constexpr std::string_view kConfirmCode = "_ConfirmCode";

std::string Full(const std::string& key) { return settings::SettingsSubKey(key); }

std::string Cat(std::string_view a, std::string_view b) { return std::string(a) + std::string(b); }

// Missing text and text that CBool cannot convert both give false, because the failed conversion
// leaves the initial value in place.
bool Flag(const std::optional<std::string>& text) {
    bool on = false;
    if (text) vb::Quietly([&] { on = vb::CBool(*text); });
    return on;
}

// The names of the key's subkeys, in the store's order.
std::vector<std::string> SubKeys(const std::string& fullKey) { return modRegistry::ReadRegSubKeys(HKEY_CURRENT_USER, fullKey); }

std::vector<modRegistry::NamedValue> Values(const std::string& fullKey) {
    return modRegistry::ReadRegValues(HKEY_CURRENT_USER, fullKey);
}

// Takes the key with everything below it, so callers must rule out a key that is higher than they
// mean. Errors are swallowed.
void DeleteTree(const std::string& fullKey) {
    vb::Quietly([&] { registry::SHDeleteKey(HKEY_CURRENT_USER, fullKey); });
}

// A key name of the store's root as it stands (for names the store listed): one plain component.
std::optional<std::string> RootChild(std::string_view keyName) {
    // A blank name would address the store's root itself, and a backslash would reach into a
    // project's subkeys.
    if (vb::Trim(keyName).empty() || keyName.find('\\') != std::string_view::npos) return std::nullopt;
    return Cat(Cat(settings::kControlCoder, "\\"), keyName);
}

}  // namespace

// The whole text must match, with at least one dot: "VB.CommandButton" passes, "CommandButton" and
// "VB." do not. No backslash can pass, so a ProgID cannot lengthen the key path.
bool ValidProgId(std::string_view progId) {
    static const std::regex pattern("[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z0-9_]+)+");
    return std::regex_match(progId.begin(), progId.end(), pattern);
}

std::optional<std::string> Key(std::string_view project, std::string_view progId) {
    if (vb::Trim(project).empty()) return std::nullopt;
    // An empty ProgID is allowed and yields the project's own key; operations on a single type
    // must therefore test for it themselves.
    if (!progId.empty() && !ValidProgId(progId)) return std::nullopt;
    if (project == settings::kAnyProject) return settings::AnyProjectKey(settings::kControlCoder, progId);
    return settings::ProjectKey(settings::kControlCoder, project, progId);
}

bool IsStored(std::string_view project, std::string_view progId, std::string_view eventLine) {
    const auto key = Key(project, progId);
    if (!key || progId.empty() || eventLine.empty()) return false;
    return modRegistry::ReadRegValue(HKEY_CURRENT_USER, Full(*key), eventLine).has_value();
}

std::optional<StoredEvent> Read(std::string_view project, std::string_view progId, std::string_view eventLine) {
    const auto key = Key(project, progId);
    if (!key || progId.empty() || eventLine.empty()) return std::nullopt;
    const std::string full = Full(*key);
    auto code = modRegistry::ReadRegValue(HKEY_CURRENT_USER, full, eventLine);
    // Only the code value is required; a missing option falls back to false or to empty text.
    if (!code) return std::nullopt;
    StoredEvent event;
    event.code = std::move(*code);
    event.createHeader = Flag(modRegistry::ReadRegValue(HKEY_CURRENT_USER, full, Cat(eventLine, kCreateHeader)));
    event.errorHandler =
        modRegistry::ReadRegValue(HKEY_CURRENT_USER, full, Cat(eventLine, kErrorHandler)).value_or(std::string{});
    event.confirmCode = Flag(modRegistry::ReadRegValue(HKEY_CURRENT_USER, full, Cat(eventLine, kConfirmCode)));
    return event;
}

// Unlike Read, this needs no code value and keeps "missing" apart from "off": a stored "0" gives
// false, an absent value gives nullopt.
StoredOptions ReadOptions(std::string_view project, std::string_view progId, std::string_view eventLine) {
    StoredOptions options;
    const auto key = Key(project, progId);
    if (!key || progId.empty() || eventLine.empty()) return options;
    const std::string full = Full(*key);
    const auto flag = [&](std::string_view suffix) -> std::optional<bool> {
        auto text = modRegistry::ReadRegValue(HKEY_CURRENT_USER, full, Cat(eventLine, suffix));
        if (!text) return std::nullopt;
        return Flag(text);
    };
    options.errorHandler = modRegistry::ReadRegValue(HKEY_CURRENT_USER, full, Cat(eventLine, kErrorHandler));
    options.createHeader = flag(kCreateHeader);
    options.confirmCode = flag(kConfirmCode);
    return options;
}

void Save(std::string_view project, std::string_view progId, std::string_view eventLine, const StoredEvent& event) {
    const auto key = Key(project, progId);
    if (!key || progId.empty() || vb::Trim(eventLine).empty()) return;
    const std::string full = Full(*key);
    // All four values are written on each save, defaults included, so ReadOptions later finds
    // every option of a saved event.
    modRegistry::SaveRegValue(HKEY_CURRENT_USER, full, eventLine, modRegistry::REG_SZ, event.code);
    modRegistry::SaveRegValue(HKEY_CURRENT_USER, full, Cat(eventLine, kCreateHeader), modRegistry::REG_SZ,
                              event.createHeader ? "1" : "0");
    modRegistry::SaveRegValue(HKEY_CURRENT_USER, full, Cat(eventLine, kErrorHandler), modRegistry::REG_SZ,
                              event.errorHandler);
    modRegistry::SaveRegValue(HKEY_CURRENT_USER, full, Cat(eventLine, kConfirmCode), modRegistry::REG_SZ,
                              event.confirmCode ? "1" : "0");
}

void ClearEvent(std::string_view project, std::string_view progId, std::string_view eventLine) {
    const auto key = Key(project, progId);
    if (!key || progId.empty() || eventLine.empty()) return;
    const std::string full = Full(*key);
    // The loop runs over a list read beforehand, so the deletions don't disturb it. If the code
    // value is not listed, the option values stay too.
    for (const auto& value : Values(full)) {
        if (value.name != eventLine) continue;
        // The empty suffix stands for the code value, whose name is the bare event line.
        for (std::string_view suffix : {std::string_view{}, kConfirmCode, kCreateHeader, kErrorHandler})
            modRegistry::DeleteRegValue(HKEY_CURRENT_USER, full, Cat(eventLine, suffix));
        break;
    }
    // The key is read again after the deletions. Removing it once empty keeps ControlTypes from
    // listing a type without events; a key with other values or subkeys stays.
    if (Values(full).empty() && SubKeys(full).empty()) modRegistry::DeleteRegKey(HKEY_CURRENT_USER, full);
}

void ClearControlType(std::string_view project, std::string_view progId) {
    const auto key = Key(project, progId);
    // Without the ProgID test, Key would return the project's key and the deletion would take all
    // its control types.
    if (key && !progId.empty()) DeleteTree(Full(*key));
}

void ClearProject(std::string_view project) {
    if (const auto key = Key(project)) DeleteTree(Full(*key));
}

std::vector<std::string> OtherProjects(std::string_view project) {
    std::string own;
    // Cuts the root name and its backslash off the key, since the comparison is with key names as
    // the registry lists them, not with project names. A blank project leaves own empty.
    if (const auto key = Key(project)) own = key->substr(settings::kControlCoder.size() + 1);
    std::vector<std::string> names;
    for (auto& name : SubKeys(Full(std::string(settings::kControlCoder))))
        if (name != own) names.push_back(std::move(name));
    return names;
}

// The source is a key name as OtherProjects returns it, while project is a project name that goes
// through Key.
void CopySetup(std::string_view source, std::string_view project) {
    const auto from = RootChild(source);
    const auto to = Key(project);
    // Copying a key onto itself must stop here, because the next step would delete the source.
    if (!from || !to || *from == *to) return;
    // Clearing first removes types and events that only the target had. A source without control
    // types thus leaves the project empty.
    ClearProject(project);
    for (const auto& progId : SubKeys(Full(*from))) {
        const std::string target = Full(*to + "\\" + progId);
        // Copies code and option values alike, in the order listed, which keeps an event's values
        // together.
        for (const auto& value : Values(Full(*from + "\\" + progId)))
            modRegistry::SaveRegValue(HKEY_CURRENT_USER, target, value.name, modRegistry::REG_SZ, value.data);
    }
}

std::vector<std::string> ControlTypes(std::string_view project) {
    const auto key = Key(project);
    return key ? SubKeys(Full(*key)) : std::vector<std::string>{};
}

std::vector<std::pair<std::string, StoredEvent>> Events(std::string_view project, std::string_view progId) {
    std::vector<std::pair<std::string, StoredEvent>> events;
    const auto key = Key(project, progId);
    if (!key || progId.empty()) return events;
    for (const auto& value : Values(Full(*key))) {
        // Passes over the option values: of "Click()" and "Click()_ConfirmCode" only the first is
        // taken as an event, and Read then fetches its options by name.
        if (value.name.find('_') != std::string::npos) continue;
        if (auto event = Read(project, progId, value.name)) events.emplace_back(value.name, std::move(*event));
    }
    return events;
}

}  // namespace controlcoder::store
