#include "formtools/modVBIDEFunctionsMenus.h"

#include "platform/vb/Error.h"

namespace modVBIDEFunctions {

bool DoesFormHaveMenu(std::string_view formText) {
    return vb::Reported("modVBIDEFunctions", "DoesFormHaveMenu", [&] {
        const auto attribute = formText.find("Attribute VB_Name = ");
        if (attribute == std::string_view::npos) return false;
        // The description runs up to the attribute line; its first character still counts, as the
        // position of the attribute does.
        return formText.substr(0, attribute + 1).find("   Begin VB.Menu") != std::string_view::npos;
    }, false);
}

}  // namespace modVBIDEFunctions
