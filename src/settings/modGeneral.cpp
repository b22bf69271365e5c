/*
 * Holds the built-in default lists and writes them to the settings store, and translates between a
 * catalogue entry's display name and its menu or toolbar value name. The order and prefix writers
 * replace whole sections, so entries a person added there disappear, while the hot key and word
 * writers set single values and leave other names alone. Each writer answers with a bool that the
 * first-run writer uses to decide whether a step may be stamped, so true may be returned only
 * after the last write.
 */
#include "settings/modGeneral.h"

#include <array>
#include <utility>

#include "platform/registry/Settings.h"
#include "platform/vb/Error.h"
#include "settings/AddinCatalogue.h"
#include "settings/OptionNames.h"
#include "settings/SettingsTree.h"
#include "settings/modRegistry.h"

namespace modGeneral {

namespace {

namespace code = settings::code;

constexpr std::string_view kModule = "modGeneral";

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The default variable prefixes, in the order they are written.
constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kDefaultPrefixes{{
    {"str", "String"},
    {"bln", "Boolean"},
    {"int", "Integer"},
    {"lng", "Long"},
    {"sng", "Single"},
    {"dbl", "Double"},
    {"rec", "ADODB.Recordset"},
    {"dtm", "Date"},
    {"obj", "Object"},
    {"byt", "Byte"},
    {"vnt", "Variant"},
    {"col", "Collection"},
}};

// The default global hot keys: code, virtual-key code, modifier flags (1 Alt, 2 Ctrl, 4 Shift).
struct HotKey {
    std::string_view code;
    // For letters the virtual-key code equals the ASCII code of the capital: 80 is P, 72 is H.
    int virtualKey;
    // The flags are added up: 6 is Ctrl + Shift, 3 is Alt + Ctrl.
    int modifiers;
};
// The count has to match the rows. With fewer rows than the count the rest would be empty entries,
// which CreateDefaultHotKeys would write as "0/0" under an empty name.
constexpr std::array<HotKey, 10> kDefaultHotKeys{{
    {code::kProcedureBuilder, 80, 6},
    {code::kProcedureHeader, 72, 3},
    {code::kCloseInactiveWindows, 87, 6},
    {code::kGeneralOptions, 71, 3},
    {code::kWordComplete, 87, 3},
    {code::kAutoDeclare, 65, 3},
    {code::kSqlFormatter, 81, 6},
    {code::kSearch, 83, 6},
    {code::kClipboardRing, 67, 3},
    {code::kProjectBackup, 82, 3},
}};

// The default word-completion entries: abbreviation, code text.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kDefaultWords{{
    {"do", "DoEvents"},
    {"un", "Unload Me"},
    {"mq", "intAnswer = Msgbox(\"<Cursor Position>\", vbYesNo)"},
    {"ms", "MsgBox \"<Cursor Position>\", vbOkOnly"},
    {"ei", "End If"},
    {"ef", "Exit Function"},
    {"es", "Exit Sub"},
    {"or", "On Error Resume Next"},
}};

}  // namespace

std::string GetAppName() { return "QorvexPlim"; }

std::string GetAddinNameFromRegValue(std::string_view valueName) {
    return vb::Reported(kModule, "GetAddinNameFromRegValue", [&]() -> std::string {
        for (const auto& e : AddinCatalogue::Entries()) {
            // The length test together with the two affix tests makes the match exact, with
            // nothing between code and suffix. The 5 here and the 4 below are the lengths of
            // "nM164" and "b165" and must change with them. An entry whose menuPosition is 0 is
            // not matched by a menu name.
            const bool menu = e.menuPosition != 0 && valueName.size() == e.code.size() + 5 &&
                              valueName.starts_with(e.code) && valueName.ends_with(AddinCatalogue::kMenuSuffix);
            const bool toolbar = valueName.size() == e.code.size() + 4 && valueName.starts_with(e.code) &&
                                 valueName.ends_with(AddinCatalogue::kToolbarSuffix);
            if (menu || toolbar) {
                return std::string(e.displayName);
            }
        }
        return {};
    });
}

std::string GetRegValueFromAddinName(std::string_view displayName, const std::string& barKind) {
    return vb::Reported(kModule, "GetRegValueFromAddinName", [&]() -> std::string {
        std::string value;
        for (const auto& e : AddinCatalogue::Entries()) {
            if (e.displayName == displayName) {
                value = e.code;
                break;
            }
        }
        value += barKind == "Menu" ? AddinCatalogue::kMenuSuffix : AddinCatalogue::kToolbarSuffix;
        return value;
    });
}

bool CreateDefaultMenusToolbarOrder() {
    return vb::Reported(kModule, "CreateDefaultMenusToolbarOrder", [] {
        // An error in the first replacement skips the second, and true is reached only after both.
        settings::ReplaceSection(settings::kMenuOrder, AddinCatalogue::DefaultOrder("Menu"));
        settings::ReplaceSection(settings::kToolbarOrder, AddinCatalogue::DefaultOrder("Toolbar"));
        return true;
    });
}

bool CreateDefaultVariablePrefixes() {
    return vb::Reported(kModule, "CreateDefaultVariablePrefixes", [] {
        Pairs prefixes;
        for (const auto& [prefix, type] : kDefaultPrefixes) {
            prefixes.emplace_back(prefix, type);
        }
        // The table is collected first because ReplaceSection takes the new content of the section
        // as a whole.
        settings::ReplaceSection(settings::kVariablePrefixes, prefixes);
        return true;
    });
}

bool CreateDefaultHotKeys() {
    std::string key;
    // Without the key's path no hot key can be written, so a failure here ends the run before the
    // loop.
    if (!vb::Quietly([&] { key = settings::SettingsSubKey(settings::kHotKeys); })) {
        return false;
    }
    bool complete = true;
    for (const HotKey& h : kDefaultHotKeys) {
        // Key and modifiers share one text, separated by a slash: 80 and 6 are stored as "80/6".
        const std::string data = std::to_string(h.virtualKey) + "/" + std::to_string(h.modifiers);
        modRegistry::SaveRegValue(modRegistry::HKEY_CURRENT_USER, key, h.code, modRegistry::REG_SZ, data);
        // The layer says nothing about a failed write: read the value back.
        complete &= modRegistry::GetRegValue(modRegistry::HKEY_CURRENT_USER, key, h.code) == data;
    }
    return complete;
}

bool CreateDefaultsWordComplete() {
    return vb::Reported(kModule, "CreateDefaultsWordComplete", [] {
        const std::string app = settings::App();
        for (const auto& [abbreviation, text] : kDefaultWords) {
            // An abbreviation that was given another text, such as "do", gets its default back. An
            // error at one entry ends the loop, so the entries after it are not written.
            vb::SaveSetting(app, settings::kWordComplete, abbreviation, text);
        }
        return true;
    });
}

}  // namespace modGeneral
