#include "settings/SettingsCatalogue.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "platform/vb/Nearest.h"
#include "platform/vb/Strings.h"
#include "settings/AddinCatalogue.h"
#include "settings/OptionNames.h"
#include "settings/SettingsTree.h"
#include "settings/modGeneral.h"
#include "shared/modEncryption.h"
#include "shared/modGeneral.h"

namespace SettingsCatalogue {
namespace {

// First-run flags that the General Options dialog later stores as a check box, "0" or "1" (and reads
// as the number of the text, so "True" would read as 0): they are kept as check boxes.
constexpr std::string_view kFlagsKeptAsCheckBoxes[] = {settings::option::kToolbarSeparator,
                                                       settings::option::kContextMenuSeparator,
                                                       settings::option::kAddErrorForm, modGeneral::kUseOwnUserName};

// Sections whose value names are the person's own, or the add-in's list positions and codes.
constexpr std::string_view kOpenSections[] = {settings::kVariablePrefixes, settings::kMenuOrder,  settings::kToolbarOrder,
                                              settings::kWordComplete,     settings::kStandardAccessKeys,
                                              settings::kHotKeys,          settings::kCustomErrorHandlers};

// Keys that hold a key per project (and per control type below some): any section below them takes any name.
constexpr std::string_view kProjectKeys[] = {settings::kProcedureBuilderOptions, settings::kPropertyBuilderOptions,
                                             settings::kControlCoder,            settings::kControlDefaulter,
                                             settings::kStandardsMonitor,        settings::kDocumentorSelections,
                                             settings::kProjectBackupSetup};

// The numbers whose readers take less than any 32-bit whole number.
struct NumberRange {
    std::string_view name;
    std::int32_t minimum, maximum;
};
constexpr NumberRange kNumberRanges[] = {
    // The formatter's line table and the window's line-length box hold these only.
    {settings::option::kSqlLineLength, 20, 999},
    // The casing lists' indexes: None, Upper Case, Lower Case, Initial Caps.
    {settings::option::kSqlReservedWordCase, 0, 3},
    {settings::option::kSqlTableNameCase, 0, 3},
};

// The About box's section and its names.
constexpr std::string_view kAbout = "About";
constexpr std::string_view kAboutNames[] = {"WebHost", "SupportEmail", "MailingList"};

// The check box that shows a tool's progress form, by the tool's window.
constexpr std::pair<std::string_view, std::string_view> kProgressSettings[] = {
    {"frmAutoDocumentor", settings::option::kDocShowProgress},
    {"frmCodeMaintenance", settings::option::kMaintenanceProgress},
};

std::string Folded(std::string_view text) { return vb::LCase(std::string(text)); }

// Digits, with a "-" before them or not.
bool IsWholeNumber(std::string_view text) {
    if (text.starts_with('-')) text.remove_prefix(1);
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The Options names, folded, with the name as it is spelled and its kind.
using OptionTable = std::map<std::string, std::pair<std::string, Kind>>;

const OptionTable& OptionNames() {
    static const OptionTable names = [] {
        OptionTable all;
        auto add = [&](std::string_view name, Kind kind) { all.emplace(Folded(name), std::pair{std::string(name), kind}); };
        modGeneral::EachFirstRunValue([&](std::string_view section, std::string_view name, std::string_view data) {
            if (section != settings::kOptions) return;
            const bool flag = data == "True" || data == "False";
            const bool check = std::find(std::begin(kFlagsKeptAsCheckBoxes), std::end(kFlagsKeptAsCheckBoxes), name) !=
                               std::end(kFlagsKeptAsCheckBoxes);
            add(name, check ? Kind::Check : flag ? Kind::Flag : IsWholeNumber(data) ? Kind::Number : Kind::Text);
        });
        for (const auto& e : AddinCatalogue::Entries()) {
            add(std::string(e.code) + std::string(AddinCatalogue::kMenuSuffix), Kind::Flag);
            add(std::string(e.code) + std::string(AddinCatalogue::kToolbarSuffix), Kind::Flag);
        }
        for (const auto& e : AddinCatalogue::ContextEntries()) {
            add(std::string(e.code) + std::string(e.suffix), Kind::Flag);
            if (e.hasMasterSwitch) add(e.code, Kind::Flag);
        }
        modGeneral::EachPositionValueName([&](std::string_view name) { add(name, Kind::Number); });
        // The names the tools read with defaults of their own: the names header's and the cipher's key.
        for (std::string_view name : settings::option::kAll)
            if (!all.count(Folded(name))) add(name, Kind::Text);
        add(modEncryption::kCredentialKeyName, Kind::Text);
        return all;
    }();
    return names;
}

// The nearest of the known names to the given one; a key per project is compared by its own name and
// shown with the defaults key below it.
std::vector<std::string> Nearest(std::string_view given, const std::vector<std::string>& known) {
    return vb::Nearest(known, [&](const std::string& k) {
        const std::string_view own = std::string_view(k).substr(0, k.find('\\'));
        return std::min(vb::TextDistance(given, k), vb::TextDistance(given.substr(0, given.find('\\')), own));
    });
}

bool Is(std::string_view a, std::string_view b) { return Folded(a) == Folded(b); }

}  // namespace

Verdict Find(std::string_view section, std::string_view name) {
    Verdict verdict;
    const std::string_view top = section.substr(0, section.find('\\'));
    const bool below = top.size() < section.size() && top.size() + 1 < section.size();
    if (!below && Is(section, settings::kOptions)) {
        verdict.sectionKnown = true;
        const auto& names = OptionNames();
        if (const auto it = names.find(Folded(name)); it != names.end()) {
            verdict.nameKnown = true;
            verdict.kind = it->second.second;
            for (const NumberRange& range : kNumberRanges)
                if (verdict.kind == Kind::Number && Is(range.name, name)) {
                    verdict.minimum = range.minimum;
                    verdict.maximum = range.maximum;
                }
            return verdict;
        }
        verdict.nearest = Nearest(name, Names(settings::kOptions));
        return verdict;
    }
    if (!below && Is(section, kAbout)) {
        verdict.sectionKnown = true;
        for (std::string_view n : kAboutNames)
            if (Is(n, name)) verdict.nameKnown = true;
        if (!verdict.nameKnown) verdict.nearest = Nearest(name, Names(kAbout));
        return verdict;
    }
    for (std::string_view open : kOpenSections)
        if (Is(section, open)) verdict.sectionKnown = verdict.nameKnown = true;
    for (std::string_view key : kProjectKeys)
        if (below && Is(top, key)) verdict.sectionKnown = verdict.nameKnown = true;
    if (verdict.sectionKnown) return verdict;
    verdict.nearest = Nearest(section, Names({}));
    return verdict;
}

std::vector<std::string> Names(std::string_view section) {
    std::vector<std::string> known;
    if (section.empty()) {
        known = {std::string(settings::kOptions), std::string(kAbout)};
        for (std::string_view open : kOpenSections) known.emplace_back(open);
        for (std::string_view key : kProjectKeys) known.push_back(std::string(key) + "\\" + std::string(settings::kAnyProject));
    } else if (Is(section, settings::kOptions)) {
        for (const auto& [folded, entry] : OptionNames()) known.push_back(entry.first);
    } else if (Is(section, kAbout)) {
        known.assign(std::begin(kAboutNames), std::end(kAboutNames));
    }
    return known;
}

std::string ProgressSetting(std::string_view form) {
    for (const auto& [window, setting] : kProgressSettings)
        if (Is(window, form)) return std::string(setting);
    return {};
}

}  // namespace SettingsCatalogue
