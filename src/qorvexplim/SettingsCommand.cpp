#include "qorvexplim/SettingsCommand.h"

#include <algorithm>
#include <charconv>
#include <iostream>
#include <stdexcept>

#include "qorvexplim/AddInLibrary.h"
#include "qorvexplim/CodePageSetting.h"
#include "qorvexplim/Help.h"
#include "platform/os/FileRead.h"
#include "platform/os/FileReplace.h"
#include "platform/os/System.h"
#include "platform/registry/Registry.h"
#include "platform/registry/Settings.h"
#include "platform/registry/Store.h"
#include "platform/vb/CodePage.h"
#include "platform/vb/Error.h"
#include "platform/vb/Nearest.h"
#include "platform/vb/Strings.h"

namespace qorvexplim {
namespace {

// Each command with the number of words after it, how it is written, and whether it changes the store.
struct Form {
    const char* verb;
    std::size_t minWords, maxWords;
    const char* written;
    bool changes;
};
constexpr Form kForms[] = {
    {"list", 0, 1, "settings list [SECTION]", false},
    {"get", 2, 2, "settings get SECTION NAME", false},
    {"set", 3, 3, "settings set [--force] SECTION NAME VALUE", true},
    {"delete", 1, 2, "settings delete SECTION [NAME]", true},
    {"export", 0, 1, "settings export [FILE]", false},
    {"import", 1, 1, "settings import FILE", true},
    {"reset", 0, 0, "settings reset", true},
    {"names", 0, 1, "settings names [SECTION]", false},
};

// "settings set --force ...": the words after the command without the flag.
std::vector<std::string> Words(const std::vector<std::string>& args, bool& force) {
    std::vector<std::string> words(args.begin() + (args.empty() ? 0 : 1), args.end());
    force = !args.empty() && args[0] == "set" && !words.empty() && words[0] == "--force";
    if (force) words.erase(words.begin());
    return words;
}

// A .reg file to import is read only when it is a regular file of at most this size.
constexpr std::size_t kMaxImportSize = std::size_t{64} << 20;

constexpr std::string_view kAppName = kSettingsApp;

std::string Root() { return "Software\\VB and VBA Program Settings\\" + std::string(kAppName); }

std::vector<std::string> Sections() {
    std::vector<std::string> names;
    registry::HKEY key = 0;
    if (registry::RegOpenKeyEx(registry::HKEY_CURRENT_USER, Root(), key) != registry::ERROR_SUCCESS) return names;
    std::string name;
    for (registry::DWORD i = 0; registry::RegEnumKey(key, i, name) == registry::ERROR_SUCCESS; ++i) names.push_back(name);
    registry::RegCloseKey(key);
    return names;
}

void ListSection(const std::string& section) {
    std::cout << "[" << vb::ToUtf8(section) << "]\n";
    for (const auto& [name, value] : vb::GetAllSettings(std::string(kAppName), section))
        std::cout << vb::ToUtf8(name) << "=" << vb::ToUtf8(value) << "\n";
}

bool SectionExists(const std::string& section) {
    registry::HKEY key = 0;
    if (registry::RegOpenKeyEx(registry::HKEY_CURRENT_USER, Root() + "\\" + section, key) != registry::ERROR_SUCCESS)
        return false;
    registry::RegCloseKey(key);
    return true;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& n : names) text += (text.empty() ? "" : ", ") + n;
    return text;
}

// " (the nearest: A, B)" of the names the store holds, "" when it holds none.
std::string NearestOf(const std::string& given, const std::vector<std::string>& there) {
    if (there.empty()) return {};
    return " (the nearest: " + vb::ToUtf8(Joined(vb::Nearest(given, there))) + ")";
}

// A section the store holds, and a value in it: a name it does not hold is refused with the nearest.
void MustHaveSection(const std::string& section) {
    if (SectionExists(section)) return;
    throw std::runtime_error("no section \"" + vb::ToUtf8(section) + "\"" + NearestOf(section, Sections()));
}
void MustHaveValue(const std::string& section, const std::string& name) {
    MustHaveSection(section);
    std::vector<std::string> names;
    for (const auto& [value, text] : vb::GetAllSettings(std::string(kAppName), section)) {
        if (vb::SameText(value, name)) return;
        names.push_back(value);
    }
    throw std::runtime_error("no value \"" + vb::ToUtf8(name) + "\" in section \"" + vb::ToUtf8(section) + "\"" +
                             NearestOf(name, names));
}

// A value for `settings set` as the add-in's catalogue has it: a section or name the add-in never reads
// is refused with the nearest ones it knows, a flag or check box value is stored in the form its readers
// take (saying so when that is not the text given; "yes" read as a flag would be an error, and as a check
// box 0), and a number must be a whole number within its range. 0, or the status of the refusal (2). `force` stores
// anything as it is given.
int Catalogued(const std::string& section, const std::string& name, std::string& value, bool force) {
    if (force) return 0;
    bool host = false;
    if (const int refused = CheckHostSetting(section, name, value, host); refused != 0 || host) return refused;
    std::vector<std::string> nearest;
    NumberRange range;
    const SettingKind kind = KindOfSetting(vb::FromUtf8(section), vb::FromUtf8(name), nearest, range);
    for (auto& n : nearest) n = vb::ToUtf8(n);
    const std::string all = "; --force stores it all the same";
    if (kind == SettingKind::UnknownSection)
        return UsageError("settings set: the add-in reads no section \"" + section + "\" (the nearest: " + Joined(nearest) +
                              ")" + all,
                          "settings");
    if (kind == SettingKind::UnknownName)
        return UsageError("settings set: the add-in reads no value \"" + name + "\" in " + section + " (the nearest: " +
                              Joined(nearest) + ")" + all,
                          "settings");
    if (kind == SettingKind::Number) {
        // A number's readers convert it: a text that is none, or a number outside what they take, would be
        // an error ("Overflow") or a wrong result where it is read.
        const std::string text = vb::Trim(value);
        const std::string_view digits = std::string_view(text).substr(text.starts_with('-') ? 1 : 0);
        const std::string what = "settings set: " + section + " " + name + " is a number";
        const std::string wanted = "give a whole number from " + std::to_string(range.minimum) + " to " + std::to_string(range.maximum);
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
            return UsageError(what + ": " + wanted + ", not \"" + value + "\"", "settings");
        // More than 18 digits (leading zeros aside) lies outside every range; fewer are read exactly.
        const std::string_view significant = digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
        long long number = 0;
        if (significant.size() <= 18) std::from_chars(significant.data(), significant.data() + significant.size(), number);
        if (text.starts_with('-')) number = -number;
        if (significant.size() > 18 || number < range.minimum || number > range.maximum)
            return UsageError(what + ": " + wanted + ", not " + value, "settings");
        return 0;
    }
    if (kind != SettingKind::Flag && kind != SettingKind::CheckBox) return 0;
    const bool flag = kind == SettingKind::Flag;
    const std::string given = vb::LCase(value);
    std::string stored;
    if (given == "true" || given == "yes" || given == "1") stored = flag ? "True" : "1";
    if (given == "false" || given == "no" || given == "0") stored = flag ? "False" : "0";
    const std::string what = section + " " + name + (flag ? " is a flag" : " is a check box");
    if (stored.empty())
        return UsageError("settings set: " + what + ": give " + (flag ? "True or False" : "1 or 0") + ", not \"" + value + "\"",
                          "settings");
    if (stored != value) std::cerr << "qorvexplim: settings set: " << what << ": stored " << stored << " for \"" << value << "\"\n";
    value = stored;
    return 0;
}

}  // namespace

int CheckSettingsUsage(const std::vector<std::string>& args) {
    const std::string verb = args.empty() ? "" : args[0];
    bool force = false;
    const auto words = Words(args, force);
    // A value may be anything ("-1"); a section, a name or a file that is one of the program's options
    // was meant to go before the command.
    for (std::size_t k = 0; k < words.size(); ++k)
        if (!OptionIn(words[k]).empty() && !(verb == "set" && k == 2))
            return UsageError(OptionAfter(words[k], "settings " + verb), "settings");
    if (verb.empty())
        return UsageError("settings needs a command: list, get, set, delete, export, import, reset or names", "settings");
    for (const auto& form : kForms)
        if (verb == form.verb)
            return words.size() < form.minWords || words.size() > form.maxWords
                       ? UsageError(std::string("the command is written: qorvexplim ") + form.written, "settings")
                       : 0;
    return UsageError("settings: unknown command \"" + verb + "\"", "settings");
}

bool SettingsCommandOnlyReads(const std::vector<std::string>& args) {
    for (const auto& form : kForms)
        if (!args.empty() && args[0] == form.verb) return !form.changes;
    return false;
}

int SettingsCommand(const std::vector<std::string>& args) {
    const std::string verb = args.empty() ? "" : args[0];
    const std::size_t n = args.size();
    const std::string app = std::string(kAppName);
    try {
        if (verb == "list" && n <= 2) {
            if (n == 2) {
                MustHaveSection(vb::FromUtf8(args[1]));
                ListSection(vb::FromUtf8(args[1]));
            } else {
                for (const auto& s : Sections()) ListSection(s);
            }
        } else if (verb == "get" && n == 3) {
            MustHaveValue(vb::FromUtf8(args[1]), vb::FromUtf8(args[2]));
            const std::string value = vb::GetSetting(app, vb::FromUtf8(args[1]), vb::FromUtf8(args[2]));
            std::cout << vb::ToUtf8(value) << "\n";
        } else if (verb == "set" && (n == 4 || (n == 5 && args[1] == "--force"))) {
            const std::string &section = args[n - 3], &name = args[n - 2];
            std::string value = args[n - 1];
            if (section.empty() || name.empty())
                throw std::runtime_error(std::string("the ") + (section.empty() ? "section" : "value") +
                                         " name is empty; give a name");
            // the store keeps the add-in's text, Windows-1252: a character it has no form for would be kept as "?"
            for (const std::string* typed : {&section, &name, static_cast<const std::string*>(&value)})
                if (vb::IsUtf8(*typed) && !vb::CodePage::Windows1252().FromUtf8(*typed))
                    return UsageError("settings set: \"" + *typed +
                                          "\" holds a character the settings store (Windows-1252) cannot hold; nothing was stored",
                                      "settings");
            if (const int refused = Catalogued(section, name, value, n == 5); refused != 0) return refused;
            vb::SaveSetting(app, vb::FromUtf8(section), vb::FromUtf8(name), vb::FromUtf8(value));
        } else if (verb == "delete" && (n == 2 || n == 3)) {
            if (n == 2) {
                MustHaveSection(vb::FromUtf8(args[1]));
                vb::DeleteSetting(app, vb::FromUtf8(args[1]));
            } else {
                MustHaveValue(vb::FromUtf8(args[1]), vb::FromUtf8(args[2]));
                vb::DeleteSetting(app, vb::FromUtf8(args[1]), vb::FromUtf8(args[2]));
            }
        } else if (verb == "export" && n <= 2) {
            const std::string text = registry::ExportRegText(registry::HKEY_CURRENT_USER, Root());
            if (n == 1) {
                std::cout << text;
            } else if (os::WritesHeld()) {
                std::cerr << "qorvexplim: --dry-run: would write " << args[1] << "\n";
            } else {
                os::ReplaceFile(args[1], text);  // written and synced beside, then renamed; nothing left on failure
            }
        } else if (verb == "import" && n == 2) {
            std::string text;
            if (const auto refused = os::ReadRegularFile(args[1], kMaxImportSize, text))
                throw std::runtime_error("the file \"" + args[1] + "\" cannot be read: " + refused->reason);
            // The importer checks every key as it resolves it: an import never reaches the rest of the
            // store (the IDE's add-in list, the registered classes).
            const registry::KeyScope root{registry::HKEY_CURRENT_USER, Root()};
            registry::ImportRegText(text, &root);
        } else if (verb == "names" && n <= 2) {
            const bool host = n == 2 && vb::SameText(args[1], kHostSection);
            for (const auto& name : host ? std::vector<std::string>{} : SettingNames(n == 2 ? vb::FromUtf8(args[1]) : std::string()))
                std::cout << vb::ToUtf8(name) << "\n";
            // the host's own section beside the add-in's
            if (n == 1 || host) std::cout << (host ? kCodePageSetting : kHostSection) << "\n";
        } else if (verb == "reset" && n == 1) {
            // The first-run values are the add-in's own: its library resets them.
            if (CallAddInEntry("QorvexPlimResetSettings") != com::S_OK)
                throw std::runtime_error("the settings store refused the reset; nothing was changed");
        } else {
            return CheckSettingsUsage(args);
        }
        return 0;
    } catch (const vb::Error& e) {
        std::cerr << "qorvexplim: settings " << verb << ": error " << e.Number << ": " << vb::ToUtf8(e.Description) << "\n";
    } catch (const std::exception& e) {
        std::cerr << "qorvexplim: settings " << verb << ": " << e.what() << "\n";
    }
    return 1;
}

}  // namespace qorvexplim
