// The entry points of the tools the host opens.
//
// The launchers of the host check what a tool needs of the IDE and then hand over to the tool's own
// entry point, registered here under the name of the tool's dialog ("frmProcedureBuilder", ...) or
// command ("modProjectBackup.DoZip", ...). Each tool fills in its entry when it is built; a tool that
// has none yet does nothing when it is launched, and the log sink says so ("<tool> is not built yet").
//
// A tool may also register how it is closed (unloading its dialog); the host closes every tool that
// has a closer when the add-in disconnects.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vbide {
class VBE;
class VBControl;
}

namespace host::tools {

// What a launcher hands to a tool: the IDE root object and, for the tools that take one, a text (the
// statistics window's caption, the Control Coder's control type) or a control (the Control
// Defaulter's control, whose designer, class and ProgID it reads).
struct Launch {
    std::shared_ptr<vbide::VBE> vbe;
    std::string text;
    std::shared_ptr<vbide::VBControl> control;
    // What the tool answers its launcher (the Menu Copier: the result of its SetUpForm).
    std::string result;
    // The clipboard ring's texts, slot 1 (the newest) first; held in memory only.
    std::vector<std::string> texts = {};
};
// Opens the tool (or runs the command).
using Entry = std::function<void(Launch& launch)>;
// Closes the tool's dialog when it is loaded; a dialog that is not loaded stays so.
using Closer = std::function<void()>;

// Registers (or replaces) the tool's entry point and, optionally, its closer.
void Register(std::string name, Entry entry, Closer closer = {});
// Removes a registration (tests).
void Unregister(std::string_view name);
// Whether the tool has an entry point.
bool Exists(std::string_view name);
// Runs the tool's entry point and answers true; answers false, logging "<name> is not built yet" and
// telling the missing-tool sink, when it has none. Errors of the entry point go to the caller.
bool Run(std::string_view name, Launch& launch);
bool Run(std::string_view name, const std::shared_ptr<vbide::VBE>& vbe);
// Closes the tool when it registered a closer; answers whether it did.
bool Close(std::string_view name);

// The names registered, in the order they were first registered.
std::vector<std::string> Names();

// Where the log lines of the host go: by default one line on standard error.
using LogSink = std::function<void(const std::string& line)>;
void SetLogSink(LogSink sink);  // an empty sink restores the default
void Log(const std::string& line);

// The text logged for a tool without an entry point.
std::string NotBuiltText(std::string_view name);

// Told the name of each tool launched without an entry point, after it is logged (the host program
// fails the step that launched it). An empty sink tells no one.
using MissingToolSink = std::function<void(const std::string& name)>;
void SetMissingToolSink(MissingToolSink sink);

// Registers the entry points of the tools that are built into the add-in's lower layers (the general
// options dialog), then runs every installer. Done by the first use of the table; calling it again
// registers them afresh.
void RegisterBuiltInTools();

// An installer registers the entry points of one subsystem of the upper layers, which the host cannot
// call down to: the add-in library adds one per subsystem when it is loaded (src/addin/Tools.cpp).
using Installer = void (*)();
void AddInstaller(Installer installer);

}  // namespace host::tools
