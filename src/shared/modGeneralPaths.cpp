// Paths, files and system queries of modGeneral.
#include "shared/modGeneral.h"

#include <array>
#include <cstring>

#include "platform/forms/Control.h"
#include "platform/os/FileSystem.h"
#include "platform/os/System.h"
#include "platform/os/Window.h"
#include "platform/registry/Registry.h"
#include "platform/registry/Settings.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "shared/Globals.h"

namespace modGeneral {

namespace {

constexpr std::string_view kModule = "modGeneral";

}  // namespace

std::string GetFileNamePart(std::string_view path, bool withExtension, bool extensionOnly) {
    // Positions count from 1, and 0 means not found. For "C:\A\b.frm" slash is 5 and dot is 7.
    const long slash = vb::InStrRev(path, "\\");
    const long dot = vb::InStrRev(path, ".");
    if (slash == 0) return {};
    std::string name;
    if (withExtension) {
        if (vb::InStr(path, ".") > 0) name = vb::Mid(path, slash + 1);
    } else {
        // A last dot before the last backslash belongs to a folder: "C:\a.b\c" has dot 5 and slash
        // 7 and gives "". Leaving here also keeps the length below from going negative.
        if (dot <= slash) return {};
        // With slash 5 and dot 7 this takes 7 - 5 - 1 = 1 character from position 6, the "b" of
        // "C:\A\b.frm".
        name = vb::Mid(path, slash + 1, dot - slash - 1);
    }
    if (extensionOnly) return dot == 0 ? std::string{} : vb::Mid(path, dot);
    return name;
}

std::string AddSlashToPath(std::string_view path) {
    return vb::Reported(kModule, "AddSlashToPath", [&] {
        std::string result = vb::Trim(path);
        // Must come before back(), which is undefined on an empty string.
        if (result.empty()) vb::Raise(5);
        if (result.back() != '\\') result += '\\';
        return result;
    });
}

std::string GetPath(std::string_view fullName) {
    return vb::Reported(kModule, "GetPath", [&] {
        const auto slash = fullName.rfind('\\');
        return std::string(slash == std::string_view::npos ? fullName : fullName.substr(0, slash + 1));
    });
}

std::string GetFolderPart(std::string_view path) {
    const auto slash = path.rfind('\\');
    // Differs from GetPath only for a text without a backslash, which gives "" here and the text
    // itself there.
    return slash == std::string_view::npos ? std::string{} : std::string(path.substr(0, slash + 1));
}

bool IsVBComponentFile(std::string_view extension) {
    static constexpr std::array<std::string_view, 7> kExtensions = {".frm", ".bas", ".mod", ".cls",
                                                                     ".ctl", ".pag", ".dsr"};
    // The list is in lower case, so the text is lowered before comparing. The dot is part of the
    // match: "frm" alone is refused.
    const std::string lower = vb::LCase(extension);
    for (auto candidate : kExtensions)
        if (lower == candidate) return true;
    return false;
}

long GetVBTabWidth() {
    using namespace registry;
    HKEY key = 0;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Microsoft\\VBA\\Microsoft Visual Basic", key) != ERROR_SUCCESS)
        return 4;
    DWORD type = 0;
    std::string data;
    const long status = RegQueryValueEx(key, "TabWidth", type, data);
    // Closed before the status is tested, so each way out after a successful open releases the
    // key.
    RegCloseKey(key);
    // A shorter value would make the copy below read past the end of data.
    if (status != ERROR_SUCCESS || data.size() < 4) return 4;
    std::uint32_t width = 0;
    std::memcpy(&width, data.data(), sizeof width);  // a 4-byte little-endian value, as stored
    // Read as signed, so a stored FFFFFFFF becomes -1 and is returned as such; VBTabSpaces turns a
    // negative width into no blanks.
    const auto result = static_cast<std::int32_t>(width);
    return result == 0 ? 4 : result;
}

std::string GetCurrentUser() {
    return vb::Reported(kModule, "GetCurrentUser", [] {
        const std::string flag = vb::GetSetting(globals::AppName, kOptionsSection, kUseOwnUserName);
        // The typed name is returned as stored, even when empty, with no fall back to the logon
        // name.
        if (flag != "0" && vb::CBool(flag)) return vb::GetSetting(globals::AppName, kOptionsSection, kOwnUserName);
        return os::UserName();
    });
}

bool IsFileReadOnly(std::string_view path) {
    return vb::Reported(kModule, "IsFileReadOnly", [&] {
        // Leaves before GetFile, so a blank path is not reported as a missing file.
        if (vb::Trim(path).empty()) return false;
        const os::FileSystemObject fso;
        return (fso.GetFile(path).Attributes() & os::vbReadOnly) != 0;
    });
}

std::string GetDecimalSeparator() {
    std::string separator;
    if (!vb::Quietly([&] { separator = os::DecimalSeparator(); }) || separator.empty()) return ".";
    return separator;
}

void SetTopMost(long hWnd) {
    // The zeros for place and size are ignored because of the two flags; without them the window
    // would shrink into the screen's corner.
    vb::Quietly([&] { os::SetWindowPos(hWnd, os::HWND_TOPMOST, 0, 0, 0, 0, os::SWP_NOMOVE | os::SWP_NOSIZE); });
}

void LockRedraw(long hWnd, bool lock) {
    // WM_SETREDRAW takes 0 to stop painting and 1 to resume it, hence the inverted value.
    vb::Quietly([&] { os::SendMessage(hWnd, os::WM_SETREDRAW, lock ? 0 : 1, 0); });
}

void LockRedraw(forms::Control& control, bool lock) {
    os::HWND hWnd = 0;
    // When the handle cannot be read, no message is sent at all.
    if (vb::Quietly([&] { hWnd = control.hWnd(); })) LockRedraw(hWnd, lock);
}

}  // namespace modGeneral
