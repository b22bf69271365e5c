/*
 * Lists the custom error handler templates, fetches the text of one by name, and fills a combo box
 * with the built-in kinds followed by the custom names. Both readers take their key from
 * TemplateKey, and AddErrorHandlers gets its names from GetCustomErrors. Nothing is cached, so
 * each call reads the registry afresh.
 */
#include "settings/modGeneralCustomErrors.h"

#include "platform/forms/Controls.h"
#include "platform/vb/Error.h"
#include "platform/vbide/Enums.h"
#include "settings/SettingsTree.h"
#include "settings/modRegistry.h"

namespace modGeneral {

namespace {

constexpr std::string_view kModule = "modGeneral";

std::string TemplateKey() { return settings::SettingsSubKey(settings::kCustomErrorHandlers); }

}  // namespace

std::vector<std::string> GetCustomErrors() {
    // Declared outside the guarded block, so the unused first element and the names read before an
    // error are still returned.
    std::vector<std::string> names{std::string()};
    vb::Reported(kModule, "GetCustomErrors", [&] {
        for (auto& value : modRegistry::ReadRegValues(modRegistry::HKEY_CURRENT_USER, TemplateKey()))
            names.push_back(std::move(value.name));
    });
    return names;
}

std::string TemplateModuleName(long componentType, std::string_view inStandardModule) {
    switch (componentType) {
        case vbide::vbext_ct_ClassModule:
        case vbide::vbext_ct_VBForm:
        case vbide::vbext_ct_VBMDIForm:
        case vbide::vbext_ct_PropPage:
        case vbide::vbext_ct_UserControl:
        case vbide::vbext_ct_ActiveXDesigner: return "TypeName (Me)";
        case vbide::vbext_ct_StdModule: return std::string(inStandardModule);
        default: return "<Module Name>";
    }
}

std::string ReturnCustomError(std::string_view name) {
    return vb::Reported(kModule, "ReturnCustomError", [&] {
        const std::string key = TemplateKey();
        // The loop has no upper bound of its own; it ends when the registry has no value at
        // position i, or at the first exact match.
        for (long i = 0;; ++i) {
            auto value = modRegistry::ReadRegValueAt(modRegistry::HKEY_CURRENT_USER, key, i);
            if (!value) return std::string();
            if (value->name == name) return std::move(value->data);
        }
    });
}

void AddErrorHandlers(forms::ComboBox& list) {
    vb::Reported(kModule, "AddErrorHandlers", [&] {
        list.Clear();
        for (const char* kind : {"", "Show", "Raise", "Next", "Blank"}) list.AddItem(kind);
        const auto names = GetCustomErrors();
        for (std::size_t i = 1; i < names.size(); ++i) list.AddItem(names[i]);
        // List positions count from 0, so 1 is "Show", just after the empty entry.
        list.SetListIndex(1);
    });
}

}  // namespace modGeneral
