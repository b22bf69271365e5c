/*
 * Small text and lookup helpers for generating procedures; they keep no state, and only
 * GetCurrentTypes reads the settings store.
 */
#include "builders/modVBIDEFunctionsProcedures.h"

#include "platform/registry/Settings.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "settings/SettingsTree.h"
#include "shared/Globals.h"

namespace modVBIDEFunctions {

bool ProcedureExists(std::string_view name, vbide::CodeModule& module) {
    bool exists = false;
    // ProcBodyLine raises an error for an unknown name, which leaves exists false.
    vb::Quietly([&] { exists = module.ProcBodyLine(name, vbide::vbext_pk_Proc) > 0; });
    return exists;
}

std::string Format_Procedure_Title(std::string_view title) {
    const long open = vb::InStr(title, "(");
    if (open == 0 || vb::Len(title) - open < 74) return std::string(title);
    const long comma = vb::InStrRev(title, ",");
    if (comma == 0) return std::string(title);
    // Positions count from 1: in "Public Sub Load(" open is 16, and 16 spaces put the rest in
    // column 17, under the first parameter.
    return vb::Left(title, comma - 1) + ", _ " + "\r" + vb::Space(open) + vb::Trim(vb::Mid(title, comma + 1));
}

std::string GetPossiblePrefix(std::string_view name) {
    for (std::size_t i = 0; i < name.size(); ++i)
        if (name[i] >= 'A' && name[i] <= 'Z') return std::string(name.substr(0, i));
    return std::string(name);
}

std::string GetCurrentTypes() {
    std::string types;
    // The last type keeps its comma too.
    for (const auto& [prefix, type] : vb::GetAllSettings(globals::AppName, settings::kVariablePrefixes))
        types += type + ",";
    return types;
}

}  // namespace modVBIDEFunctions
