// The name(index) form in which the tools list an element of a control array.
#include "codereaders/modVBIDEFunctions.h"

#include <limits>

#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/designer/Designer.h"

namespace modVBIDEFunctions {

std::string GetControlName(std::string_view text) {
    const auto open = text.find('(');
    return std::string(open == std::string_view::npos ? text : text.substr(0, open));
}

// Takes the text after the "(", erases every ")" and converts the rest: "cmd(3)" leaves "3)", then
// "3", and gives 3. A name without "(" gives 0, the same as element 0, so callers that must tell
// the two apart look for the "(" themselves.
long GetControlIndex(std::string_view text) {
    return vb::Reported("modVBIDEFunctions", "GetControlIndex", [&]() -> long {
        const auto open = text.find('(');
        if (open == std::string_view::npos) return 0;
        std::string rest(text.substr(open + 1));
        std::erase(rest, ')');
        return vb::CLng(rest);
    }, 0L);
}

// An index of -1 marks a control outside any array, listed by its bare name. Element 2 of cmd
// becomes "cmd(2)".
std::string ListedControlName(const vbide::VBControl& control) {
    const long index = control.Index();
    if (index == -1) return control.Name();
    return control.Name() + "(" + std::to_string(index) + ")";
}

// Returns the position counted from 1, or 0 when nothing matches. "cmd(2)" needs both name and
// index to agree, while plain "cmd" stops at the first control of that name.
long FindListedControlIndex(std::string_view listed, vbide::VBControls& controls) {
    const std::string name = GetControlName(listed);
    const bool indexed = listed.find('(') != std::string_view::npos;
    const long index = indexed ? GetControlIndex(listed) : -1;
    long position = 0;
    for (const auto& control : controls) {
        ++position;
        if (control->Name() != name) continue;
        if (!indexed || control->Index() == index) return position;
    }
    return 0;
}

namespace {
// The key of a name listed without "(": the first control of that name, whatever its index.
constexpr long kAnyIndex = std::numeric_limits<long>::min();
}  // namespace

ListedControls::ListedControls(vbide::VBControls& controls) {
    for (const auto& control : controls) {
        // try_emplace keeps the entry already there, so the kAnyIndex key stays with the first
        // control of a name, the one FindListedControlIndex would find too.
        byName_.try_emplace({control->Name(), kAnyIndex}, control);
        byName_.try_emplace({control->Name(), control->Index()}, control);
    }
}

// Builds the same key as the constructor did. Returns null when the name or the element isn't in
// the map.
std::shared_ptr<vbide::VBControl> ListedControls::Find(std::string_view listed) const {
    const bool indexed = listed.find('(') != std::string_view::npos;
    const auto it = byName_.find({GetControlName(listed), indexed ? GetControlIndex(listed) : kAnyIndex});
    return it == byName_.end() ? nullptr : it->second;
}

}  // namespace modVBIDEFunctions
