/*
 * Supplies the program's forms with an identity, the Explorer menu commands and the web addresses.
 * StartProgram copies the identity and folder into the App object, and has to run before
 * Regsvr32Path can look beside the program. ExplorerCommands builds on that path, and
 * WriteExplorerCommands stores its list in the registry.
 */
#include "register/modRegister.h"

#include "platform/forms/App.h"
#include "platform/os/FileSystem.h"
#include "platform/registry/Registry.h"
#include "platform/registry/Settings.h"
#include "platform/vb/Error.h"
#include "settings/modRegistry.h"
#include "shared/Globals.h"

namespace modRegister {
namespace {

// Explorer shows these key names as the menu text. Renaming one leaves the old key behind, as
// nothing here deletes it.
constexpr const char* kRegisterVerb = "Register Component";
constexpr const char* kUnregisterVerb = "UnRegister Component";

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

const ProgramIdentity& Identity() {
    static const ProgramIdentity identity;
    return identity;
}

void StartProgram(const std::string& folder) {
    const ProgramIdentity& id = Identity();
    forms::AppInfo& app = forms::App();
    app.Title = id.Title;
    app.EXEName = id.InternalName;
    app.Path = folder;
    app.ProductName = id.ProductName;
    app.CompanyName = id.CompanyName;
    app.FileDescription = id.FileDescription;
    app.Comments = id.Comments;
    app.Major = id.Major;
    app.Minor = id.Minor;
    app.Revision = id.Revision;
    vb::SetProjectName(kProjectName);
    globals::AppName = id.Title;
    // Links and help open with the program's folder as their working folder.
    globals::SetAddInFolder(folder);
}

std::string Regsvr32Path() {
    const std::string beside = forms::App().Path + "/regsvr32";
    // Without the empty test, an unset folder would turn this into a search for /regsvr32 at the
    // root.
    if (!forms::App().Path.empty() && os::FileSystemObject().FileExists(beside)) return beside;
    return QP_REGSVR32;
}

std::vector<ExplorerCommand> ExplorerCommands() {
    const std::string program = Quoted(Regsvr32Path());
    std::vector<ExplorerCommand> commands;
    for (const char* fileClass : {"dllFile", "ocxFile"}) {
        const std::string shell = std::string(fileClass) + "\\Shell\\";
        // The first key is dllFile\Shell\Register Component\Command. Explorer puts the clicked
        // file in place of %1, and the quotes keep a path with spaces in one piece.
        commands.push_back({shell + kRegisterVerb + "\\Command", program + " \"%1\""});
        commands.push_back({shell + kUnregisterVerb + "\\Command", program + " /u \"%1\""});
    }
    return commands;
}

bool WriteExplorerCommands() {
    try {
        registry::Transaction group;
        // Built once, so the check compares with exactly what was written; Regsvr32Path asks the
        // disk and could answer differently a second time.
        const auto commands = ExplorerCommands();
        for (const auto& c : commands)
            modRegistry::SaveRegValue(modRegistry::HKEY_CLASSES_ROOT, c.key, "", modRegistry::REG_SZ, c.command);
        // The writes report nothing: read every value back, and keep none unless all of them arrived.
        for (const auto& c : commands)
            if (modRegistry::ReadRegValue(modRegistry::HKEY_CLASSES_ROOT, c.key, "") != c.command) return false;
        // Reached only when every value matched; the early return and an exception both leave the
        // group uncommitted.
        group.Commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::string WebHost() {
    std::string value;
    vb::Quietly([&] { value = vb::GetSetting(Identity().Title, "About", "WebHost", "https://www.example.com"); });
    // Covers a setting stored as empty text as well as a read that left value unset.
    return value.empty() ? std::string("https://www.example.com") : value;
}

std::string Page(const std::string& name) { return WebHost() + "/" + name; }

}  // namespace modRegister
