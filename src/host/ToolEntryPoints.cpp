#include "host/ToolEntryPoints.h"

#include <algorithm>
#include <iostream>
#include <utility>

#include "settings/frmGeneralOptions.h"

namespace host::tools {
namespace {

struct Registration {
    std::string name;
    Entry entry;
    Closer closer;
};

// The tools of the lower layers are registered before the first look-up.
bool builtInsRegistered = false;

// The registry of the process: filled in once by the installers of the library loaded (and afresh by
// RegisterBuiltInTools); what a run of a tool keeps lives in the tool's own objects, not here.
std::vector<Registration>& Table() {
    static std::vector<Registration> table;
    if (!builtInsRegistered) {
        builtInsRegistered = true;
        RegisterBuiltInTools();
    }
    return table;
}

Registration* Find(std::string_view name) {
    auto& table = Table();
    auto it = std::find_if(table.begin(), table.end(), [&](const Registration& r) { return r.name == name; });
    return it == table.end() ? nullptr : &*it;
}

// The installers the add-in library adds as it loads: as long-lived as the library's code they name.
std::vector<Installer>& Installers() {
    static std::vector<Installer> installers;
    return installers;
}

// Where the program that loaded the add-in wants the host's lines: set by that program, for the process.
LogSink& Sink() {
    static LogSink sink;
    return sink;
}

// As the log sink: set by the program that loaded the add-in, for the process.
MissingToolSink& MissingSink() {
    static MissingToolSink sink;
    return sink;
}

}  // namespace

void Register(std::string name, Entry entry, Closer closer) {
    if (auto* existing = Find(name)) {
        existing->entry = std::move(entry);
        existing->closer = std::move(closer);
        return;
    }
    Table().push_back({std::move(name), std::move(entry), std::move(closer)});
}

void Unregister(std::string_view name) {
    auto& table = Table();
    std::erase_if(table, [&](const Registration& r) { return r.name == name; });
}

bool Exists(std::string_view name) {
    const auto* r = Find(name);
    return r != nullptr && static_cast<bool>(r->entry);
}

bool Run(std::string_view name, const std::shared_ptr<vbide::VBE>& vbe) {
    Launch launch{vbe, {}, {}, {}};
    return Run(name, launch);
}

bool Run(std::string_view name, Launch& launch) {
    // A copy: the entry may register or unregister tools while it runs.
    Entry entry;
    if (const auto* r = Find(name)) entry = r->entry;
    if (!entry) {
        Log(NotBuiltText(name));
        if (MissingSink()) MissingSink()(std::string(name));
        return false;
    }
    entry(launch);
    return true;
}

bool Close(std::string_view name) {
    Closer closer;
    if (const auto* r = Find(name)) closer = r->closer;
    if (!closer) return false;
    closer();
    return true;
}

std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& r : Table()) names.push_back(r.name);
    return names;
}

void SetLogSink(LogSink sink) { Sink() = std::move(sink); }
void SetMissingToolSink(MissingToolSink sink) { MissingSink() = std::move(sink); }

void Log(const std::string& line) {
    if (Sink()) {
        Sink()(line);
        return;
    }
    std::cerr << line << '\n';
}

std::string NotBuiltText(std::string_view name) { return std::string(name) + " is not built yet"; }

void RegisterBuiltInTools() {
    builtInsRegistered = true;
    Register(
        "frmGeneralOptions", [](Launch& launch) { modGeneral::OpenGeneralOptions(launch.vbe); },
        [] { modGeneral::UnloadGeneralOptions(); });
    for (Installer installer : Installers()) installer();
}

void AddInstaller(Installer installer) {
    auto& installers = Installers();
    if (std::find(installers.begin(), installers.end(), installer) != installers.end()) return;
    installers.push_back(installer);
    // A table already in use gets the new tools at once.
    if (builtInsRegistered) installer();
}

}  // namespace host::tools
