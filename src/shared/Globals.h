// The connection globals: fixed by the add-in host when it connects, read by the shared modules and the
// tools. Everything here runs on the IDE's one user-interface thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "shared/Version.h"

namespace vbide {
class VBE;
}

namespace globals {

// The settings application name: the first argument of every settings call. The host sets it from
// GetAppName as the very first step of its connection; it holds the add-in's name until then, so the
// shared modules can be used on their own.
inline constexpr std::string_view kAddInName = "QorvexPlim";
inline std::string AppName{kAddInName};

// The IDE's root object, held for the whole connection.
inline std::shared_ptr<vbide::VBE> VBEInstance;

// The index of the command bar that carries the add-in's buttons (its own toolbar or the IDE's standard
// toolbar), the operating-system code (modOSVersion::GetOSVersion) and the chosen set of button faces.
inline long ToolbarIndex = 0;
inline long OSVersion = 0;
inline long FaceSet = 0;

// The position of the Dirty Project button on the bar ToolbarIndex, as decimal text ("" before one
// exists); only the host and its timer form use it.
inline std::string DirtyProjectIndex;

// The connection's state as one value: the six globals above. A default value is the state before any
// connection, which the host puts back when the add-in disconnects.
struct Connection {
    std::string AppName{kAddInName};
    std::shared_ptr<vbide::VBE> VBEInstance{};
    long ToolbarIndex = 0;
    long OSVersion = 0;
    long FaceSet = 0;
    std::string DirtyProjectIndex{};
};

// The connection's state now, and the one place that puts a whole state in place: the host starts its
// connection from a fresh state and ends it with the state before any connection.
Connection CurrentConnection();
void SetConnection(Connection state);

// Holds a connection's state for a scope (a test, a benchmark): puts `state` in place and, on leaving,
// puts back the state that was there before, whatever the code run meanwhile set.
class ConnectionScope {
public:
    explicit ConnectionScope(Connection state = {}) : saved_(CurrentConnection()) { SetConnection(std::move(state)); }
    ~ConnectionScope() { SetConnection(std::move(saved_)); }
    ConnectionScope(const ConnectionScope&) = delete;
    ConnectionScope& operator=(const ConnectionScope&) = delete;

private:
    Connection saved_;
};

// The add-in's version (major.minor.revision), as the project's build sets it.
inline constexpr long VersionMajor = QP_VERSION_MAJOR;
inline constexpr long VersionMinor = QP_VERSION_MINOR;
inline constexpr long VersionRevision = QP_VERSION_PATCH;

// The folder the add-in was loaded from: the help file, the "Show Form", "Events" and "Templates"
// folders lie there. Until the host sets it, it is $QORVEXPLIM_ADDIN_FOLDER when that is set, else the
// resources folder of the source tree this build came from.
const std::string& AddInFolder();
void SetAddInFolder(std::string folder);

// The add-in's own folder for the files it writes as it works (the documentor's work folders): the
// add-in's folder is a program's, which its user may not write, so these go to the user's cache folder,
// "qorvexplim" below it. SetWrittenFilesFolder("") returns to that folder.
std::string WrittenFilesFolder();
void SetWrittenFilesFolder(std::string folder);

}  // namespace globals
