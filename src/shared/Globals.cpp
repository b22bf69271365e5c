#include "shared/Globals.h"

#include <cstdlib>
#include <optional>
#include <utility>

#include "platform/os/System.h"

namespace globals {

Connection CurrentConnection() { return {AppName, VBEInstance, ToolbarIndex, OSVersion, FaceSet, DirtyProjectIndex}; }

void SetConnection(Connection state) {
    AppName = std::move(state.AppName);
    VBEInstance = std::move(state.VBEInstance);
    ToolbarIndex = state.ToolbarIndex;
    OSVersion = state.OSVersion;
    FaceSet = state.FaceSet;
    DirtyProjectIndex = std::move(state.DirtyProjectIndex);
}

namespace {

// Where the loaded library lies is a fact of the process, not of one connection: one library is loaded
// once, and every connection of it reads its files from there.
std::optional<std::string>& Folder() {
    static std::optional<std::string> folder;
    return folder;
}

}  // namespace

const std::string& AddInFolder() {
    auto& folder = Folder();
    if (!folder) {
        const char* fromEnvironment = std::getenv("QORVEXPLIM_ADDIN_FOLDER");
        folder = (fromEnvironment && *fromEnvironment) ? std::string(fromEnvironment) : std::string(QP_DEFAULT_ADDIN_FOLDER);
    }
    return *folder;
}

void SetAddInFolder(std::string folder) { Folder() = std::move(folder); }

namespace {
// The user's cache folder holds for the process, as the add-in's folder does; "" is the default one.
std::string& WrittenFolder() {
    static std::string folder;
    return folder;
}
}  // namespace

std::string WrittenFilesFolder() {
    return WrittenFolder().empty() ? os::UserCacheFolder() + "/qorvexplim" : WrittenFolder();
}

void SetWrittenFilesFolder(std::string folder) { WrittenFolder() = std::move(folder); }

}  // namespace globals
