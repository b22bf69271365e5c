/*
 * Keeps an application's settings as values of one registry key per section, calling the current
 * store directly so that failures can be raised with their reason. The settings functions check
 * for empty names, build the section's path and sort the store's answer into found, missing or
 * failed. Missing gives a default or an empty list when reading, but raises 5 when deleting.
 * HeldSettings lets repeated reads come from memory.
 */
#include "platform/registry/Settings.h"

#include "platform/registry/Registry.h"
#include "platform/registry/Store.h"
#include "platform/vb/Error.h"

#include <stdexcept>

namespace vb {

namespace {

using namespace registry;

constexpr long kInvalidProcedureCall = 5;
constexpr std::string_view kSettingsRoot = "Software\\VB and VBA Program Settings\\";

// Callers turn away empty names first because the store skips them in a path: app "A" with an
// empty section would address A's own key, and deleting that would take all its sections.
std::string SectionPath(std::string_view app, std::string_view section) {
    std::string path(kSettingsRoot);
    path.append(app).append("\\").append(section);
    return path;
}

// A key handle of one store, closed on every path out.
class OpenedKey {
public:
    explicit OpenedKey(Store& store) : store_(store) {}
    ~OpenedKey() {
        // 0 means nothing was opened; the store never gives out 0 as a handle.
        if (key_) store_.CloseKey(key_);
    }
    OpenedKey(const OpenedKey&) = delete;
    OpenedKey& operator=(const OpenedKey&) = delete;
    HKEY& Handle() { return key_; }
    HKEY Get() const { return key_; }

private:
    // Only a reference: the shared_ptr to the store must be declared before this object, so that
    // it outlives it.
    Store& store_;
    HKEY key_ = 0;
};

// String data as the settings functions see them: without the terminating NUL the registry keeps.
std::string SettingText(DWORD type, std::string data) {
    if (type == REG_DWORD && data.size() == 4) {
        auto byte = [&](int i) { return static_cast<DWORD>(static_cast<unsigned char>(data[static_cast<std::size_t>(i)])); };
        // Little-endian: the bytes 10 27 00 00 (hex) give 0x2710, returned as "10000". Going
        // through unsigned char keeps bytes from 0x80 up from being sign-extended.
        return std::to_string(byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24);
    }
    if ((type == REG_SZ || type == REG_EXPAND_SZ) && !data.empty() && data.back() == '\0') data.pop_back();
    return data;
}

// Another program can delete a key between its opening and its use; that counts as missing too.
bool Missing(long code) { return code == ERROR_FILE_NOT_FOUND || code == ERROR_KEY_DELETED; }

// A failure of the store itself, not something missing.
[[noreturn]] void RaiseStoreError(long code) {
    Raise(kInvalidProcedureCall, {},
          code == ERROR_ACCESS_DENIED ? "Access to the registry store was denied"
          : code == ERROR_BUSY        ? "The registry store is busy: another program is writing to it; nothing was changed"
                                      : "The registry store could not be read or written (error " + std::to_string(code) + ")");
}

// The store's own failures (a damaged file) reach the caller as a run-time error with their text.
std::shared_ptr<Store> Current() {
    try {
        return CurrentStore();
    } catch (const std::runtime_error& e) {
        Raise(kInvalidProcedureCall, {}, e.what());
    }
}

}  // namespace

std::string GetSetting(std::string_view app, std::string_view section, std::string_view key,
                       std::string_view defaultValue) {
    if (app.empty() || section.empty()) return std::string(defaultValue);
    DWORD type = REG_NONE;
    std::string data;
    long rc = Current()->ReadValue(HKEY_CURRENT_USER, SectionPath(app, section), key, type, data);
    // Only an absent section or value gives the default; a value saved as empty text comes back
    // empty.
    if (Missing(rc)) return std::string(defaultValue);
    if (rc != ERROR_SUCCESS) RaiseStoreError(rc);
    return SettingText(type, std::move(data));
}

void SaveSetting(std::string_view app, std::string_view section, std::string_view key, std::string_view value) {
    if (app.empty() || section.empty()) Raise(kInvalidProcedureCall);
    auto store = Current();
    std::string data(value);
    data.push_back('\0');
    OpenedKey opened(*store);
    long rc = ERROR_SUCCESS;
    try {
        // The section and its value appear together or not at all.
        store->Begin();
        rc = store->CreateKey(HKEY_CURRENT_USER, SectionPath(app, section), opened.Handle());
        if (rc == ERROR_SUCCESS) rc = store->SetValue(opened.Get(), key, REG_SZ, data);
        if (rc == ERROR_SUCCESS) {
            store->Commit();
        } else {
            store->Rollback();
        }
    } catch (const std::runtime_error& e) {
        // When Begin or Commit throws, the store no longer counts this group, so a Rollback here
        // would hit a surrounding one.
        Raise(kInvalidProcedureCall, {}, e.what());
    }
    if (rc != ERROR_SUCCESS) RaiseStoreError(rc);
}

void DeleteSetting(std::string_view app, std::string_view section) {
    if (app.empty() || section.empty()) Raise(kInvalidProcedureCall);
    long rc = Current()->DeleteKey(HKEY_CURRENT_USER, SectionPath(app, section), true);
    if (Missing(rc)) Raise(kInvalidProcedureCall);
    if (rc != ERROR_SUCCESS) RaiseStoreError(rc);
}

void DeleteSetting(std::string_view app, std::string_view section, std::string_view key) {
    if (app.empty() || section.empty()) Raise(kInvalidProcedureCall);
    auto store = Current();
    OpenedKey opened(*store);
    long rc = store->OpenKey(HKEY_CURRENT_USER, SectionPath(app, section), opened.Handle());
    // The section's key stays, even when this was its last value.
    if (rc == ERROR_SUCCESS) rc = store->DeleteValue(opened.Get(), key);
    if (Missing(rc)) Raise(kInvalidProcedureCall);
    if (rc != ERROR_SUCCESS) RaiseStoreError(rc);
}

std::vector<std::pair<std::string, std::string>> GetAllSettings(std::string_view app, std::string_view section) {
    std::vector<std::pair<std::string, std::string>> pairs;
    if (app.empty() || section.empty()) return pairs;
    std::vector<Store::Value> values;
    // Goes to the store even while a HeldSettings lives; the held snapshot serves ReadValue only.
    long rc = Current()->ReadValues(HKEY_CURRENT_USER, SectionPath(app, section), values);
    if (Missing(rc)) return pairs;
    if (rc != ERROR_SUCCESS) RaiseStoreError(rc);
    pairs.reserve(values.size());
    for (auto& v : values) pairs.emplace_back(std::move(v.name), SettingText(v.type, std::move(v.data)));
    return pairs;
}

HeldSettings::HeldSettings() {
    try {
        store_ = CurrentStore();
    } catch (const std::runtime_error&) {
        // store_ stays null, so the destructor releases nothing; a later GetSetting tries to open
        // the store again and raises the reason if that fails.
        return;
    }
    if (store_) store_->HoldReads();
}

HeldSettings::~HeldSettings() {
    // Releases the store that was held, even if UseStore has switched since. Holds are counted, so
    // nested ones end with the last.
    if (store_) store_->ReleaseReads();
}

}  // namespace vb
