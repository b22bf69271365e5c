/*
 * Repeats tab and border characters for generated text, judges names typed for parameters and
 * types, counts the blank lines at a module's end and turns away a read-only module with a
 * warning. The functions keep no state and do not call one another.
 */
#include "builders/BuilderOptions.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/project/VBComponent.h"
#include "settings/SettingsTree.h"
#include "shared/frmVBError.h"
#include "shared/modGeneral.h"

namespace builders {

std::string Tabs(bool on, long count) { return on && count > 0 ? std::string(static_cast<std::size_t>(count), '\t') : ""; }

std::string Border(std::string_view commentCharacter, long width) {
    if (commentCharacter.empty() || width < 0) vb::Raise(5);
    return std::string(static_cast<std::size_t>(width), commentCharacter[0]);
}

bool IsParameterName(std::string_view text) {
    // Only one pair is removed, so "Items()" is judged as "Items".
    if (text.ends_with("()")) text.remove_suffix(2);
    return vb::IsIdentifier(text);
}

bool InvalidTypeName(std::string_view text) {
    const std::string trimmed = vb::Trim(text);
    if (vb::UCase(trimmed) == "LONG") return false;
    if (modGeneral::InvalidName(trimmed)) return true;
    for (const std::string& part : vb::Split(trimmed, "."))
        if (!vb::IsIdentifier(part)) return true;
    return false;
}

long TrailingBlankLines(vbide::CodeModule& module) {
    long count = 0;
    // Walks upwards from the last line, counted from 1. The bound is tested before the line is
    // read, so an empty module gives 0.
    for (long line = module.CountOfLines(); line >= 1 && vb::Trim(module.Lines(line, 1)).empty(); --line) ++count;
    return count;
}

bool RefusedAsReadOnly(vbide::CodeModule& module) {
    if (!module.IsReadOnly()) return false;
    ShowModuleReadOnlyWarning(module.Name());
    return true;
}

}  // namespace builders
