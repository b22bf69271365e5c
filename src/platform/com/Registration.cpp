/*
 * Writes and removes the registry keys of an in-process COM server. RegisterServer and
 * UnregisterServer each open a registry transaction, run their steps through small helpers that
 * report success as a bool, and call Commit only when no step failed. The helpers turn text and
 * numbers into the raw bytes of a registry value and hide the open, write and close of a key.
 */
#include "platform/com/Registration.h"

#include <filesystem>

#include "platform/registry/Registry.h"

namespace com {
namespace {

using registry::HKEY;

// Creates the key when it is not there yet, so callers can write a deep path without making its
// parents first.
bool SetValue(HKEY root, const std::string& path, const std::string& name, registry::DWORD type,
              const std::string& data) {
    HKEY key = 0;
    if (registry::RegCreateKeyEx(root, path, key) != registry::ERROR_SUCCESS) return false;
    const long rc = registry::RegSetValueEx(key, name, type, data);
    // The key is closed before the result is judged, so a refused write does not leave it open.
    registry::RegCloseKey(key);
    return rc == registry::ERROR_SUCCESS;
}

// The closing NUL is part of the stored data, as REG_SZ expects: "Apartment" is written as 10
// bytes.
bool SetText(HKEY root, const std::string& path, const std::string& name, const std::string& text) {
    return SetValue(root, path, name, registry::REG_SZ, text + '\0');
}

// Stores the low 32 bits, lowest byte first: 258 (0x102) becomes 02 01 00 00.
bool SetDword(HKEY root, const std::string& path, const std::string& name, long number) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<char>((number >> (8 * i)) & 0xFF);
    return SetValue(root, path, name, registry::REG_DWORD, bytes);
}

// A key that is already gone counts as success, so a second or partial unregistration still ends
// well.
bool DeleteTree(HKEY root, const std::string& path) {
    const long rc = registry::SHDeleteKey(root, path);
    return rc == registry::ERROR_SUCCESS || rc == registry::ERROR_FILE_NOT_FOUND;
}

// Registration and removal both build the ProgID here, so they name the same key.
std::string ProgIdOf(const ServerEntry& server, const ClassEntry& cls) { return server.libraryName + "." + cls.name; }

}  // namespace

long RegisterServer(const ServerEntry& server) {
    registry::Transaction transaction;
    bool ok = true;
    const std::string lib = "TypeLib\\" + server.libid + "\\" + server.version;
    const std::string folder = std::filesystem::path(server.path).parent_path().string();
    // From here on ok stands on the left of &&, so the first refused write skips the remaining
    // ones.
    ok = ok && SetText(registry::HKEY_CLASSES_ROOT, lib, "", server.libraryName);
    ok = ok && SetText(registry::HKEY_CLASSES_ROOT, lib + "\\0\\win32", "", server.path);
    ok = ok && SetText(registry::HKEY_CLASSES_ROOT, lib + "\\FLAGS", "", "0");
    ok = ok && SetText(registry::HKEY_CLASSES_ROOT, lib + "\\HELPDIR", "", folder);
    for (const auto& cls : server.classes) {
        const std::string progId = ProgIdOf(server, cls);
        const std::string key = "CLSID\\" + cls.clsid;
        ok = ok && SetText(registry::HKEY_CLASSES_ROOT, key, "", progId);
        ok = ok && SetText(registry::HKEY_CLASSES_ROOT, key + "\\InprocServer32", "", server.path);
        ok = ok && SetText(registry::HKEY_CLASSES_ROOT, key + "\\InprocServer32", "ThreadingModel", "Apartment");
        ok = ok && SetText(registry::HKEY_CLASSES_ROOT, key + "\\ProgID", "", progId);
        ok = ok && SetText(registry::HKEY_CLASSES_ROOT, key + "\\TypeLib", "", server.libid);
        ok = ok && SetText(registry::HKEY_CLASSES_ROOT, key + "\\VERSION", "", server.version);
        ok = ok && SetText(registry::HKEY_CLASSES_ROOT, progId, "", progId);
        ok = ok && SetText(registry::HKEY_CLASSES_ROOT, progId + "\\CLSID", "", cls.clsid);
    }
    if (server.addIn) {
        const auto& a = *server.addIn;
        const std::string key = std::string(kAddInsKey) + "\\" + a.progId;
        ok = ok && SetText(registry::HKEY_CURRENT_USER, key, "FriendlyName", a.friendlyName);
        ok = ok && SetText(registry::HKEY_CURRENT_USER, key, "Description", a.description);
        ok = ok && SetDword(registry::HKEY_CURRENT_USER, key, "LoadBehavior", a.loadBehavior);
        ok = ok && SetDword(registry::HKEY_CURRENT_USER, key, "CommandLineSafe", a.commandLineSafe);
    }
    if (!ok) return SELFREG_E_CLASS;  // the transaction is rolled back
    transaction.Commit();
    return S_OK;
}

long UnregisterServer(const ServerEntry& server) {
    registry::Transaction transaction;
    bool ok = DeleteTree(registry::HKEY_CLASSES_ROOT, "TypeLib\\" + server.libid);
    for (const auto& cls : server.classes) {
        // Here the deletion stands on the left of &&, so it is tried even after an earlier one
        // failed.
        ok = DeleteTree(registry::HKEY_CLASSES_ROOT, "CLSID\\" + cls.clsid) && ok;
        ok = DeleteTree(registry::HKEY_CLASSES_ROOT, ProgIdOf(server, cls)) && ok;
    }
    if (server.addIn) ok = DeleteTree(registry::HKEY_CURRENT_USER, std::string(kAddInsKey) + "\\" + server.addIn->progId) && ok;
    if (!ok) return SELFREG_E_CLASS;  // the transaction is rolled back
    transaction.Commit();
    return S_OK;
}

}  // namespace com
