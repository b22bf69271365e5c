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
