/*
 * Splits the Key=Value lines of a project file, ranks their keys for writing, and quotes or
 * unquotes values. The loader picks the kind of line by KeyOf, then takes ValueOf, which leaves
 * trimming and Unquote to its caller. KeyOf and ValueOf return views, so the line's text must
 * outlive them.
 */
#include "platform/vbide/project/Keys.h"

#include "platform/vbide/code/Text.h"

namespace vbide::project_Keys {
namespace {

constexpr std::string_view kMemberKeys[] = {"Reference", "Object", "Form", "Module", "Class", "UserControl",
                                            "PropertyPage", "UserDocument", "Designer", "RelatedDoc"};

// Position here is the rank: ResFile32 gets 2, IconForm 3, Startup 4. Inserting a key shifts the
// rank of those after it.
constexpr std::string_view kSettings[] = {
    "ResFile32", "IconForm", "Startup", "HelpFile", "RequireLicenseKey", "NoControlUpgrade", "Title",
    "ExeName32", "Path32", "Command32", "Name", "HelpContextID", "Description", "CompatibleMode",
    "CompatibleEXE32", "VersionCompatible32", "MajorVer", "MinorVer", "RevisionVer", "AutoIncrementVer",
    "ServerSupportFiles", "DllBaseAddress", "VersionComments", "VersionCompanyName", "VersionFileDescription",
    "VersionLegalCopyright", "VersionLegalTrademarks", "VersionProductName", "CondComp", "CompilationType",
    "OptimizationType", "FavorPentiumPro(tm)", "CodeViewDebugInfo", "NoAliasing", "BoundsCheck",
    "OverflowCheck", "FlPointCheck", "FDIVCheck", "UnroundedFP", "StartMode", "Unattended", "Retained",
    "ThreadPerObject", "MaxNumberOfThreads", "ThreadingModel", "RemoveUnusedControlInfo",
    "DebugStartupOption", "DebugStartupComponent", "UseExistingBrowser",
};

}  // namespace

int Rank(std::string_view key) {
    if (code_Text::IEquals(key, "Type")) return 0;
    for (auto k : kMemberKeys)
        if (code_Text::IEquals(k, key)) return 1;
    int r = 2;
    for (auto k : kSettings) {
        if (code_Text::IEquals(k, key)) return r;
        ++r;
    }
    return -1;
}

std::string Quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        out += c;
        if (c == '"') out += '"';
    }
    out += '"';
    return out;
}

std::string Unquote(std::string_view value) {
    value = code_Text::Trim(value);
    // A lone quote is too short to be a quoted value and comes back as it is.
    if (value.size() < 2 || value.front() != '"') return std::string(value);
    std::string out;
    for (std::size_t i = 1; i < value.size(); ++i) {
        if (value[i] == '"') {
            // A doubled quote stands for one: "a""b" gives a"b.
            if (i + 1 < value.size() && value[i + 1] == '"') {
                out += '"';
                ++i;
                continue;
            }
            // A single quote closes the value and the rest is dropped; with no closing quote, the
            // text runs to the end.
            break;
        }
        out += value[i];
    }
    return out;
}

std::string_view KeyOf(std::string_view line) {
    if (!line.empty() && line[0] == '[') return {};
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return {};
    return code_Text::Trim(line.substr(0, eq));
}

std::string_view ValueOf(std::string_view line) {
    // Only the first "=" splits, so CondComp=A=1 gives A=1.
    std::size_t eq = line.find('=');
    return eq == std::string_view::npos ? std::string_view{} : line.substr(eq + 1);
}

}  // namespace vbide::project_Keys
