// The controls of form designers.
#include <algorithm>
#include <string>

#include "codereaders/IdeObjects.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/vb/Error.h"
#include "platform/vbide/designer/Designer.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"

namespace modVBIDEFunctions {

namespace {
constexpr std::string_view kModule = "modVBIDEFunctions";
}  // namespace

// Collects each ProgId once, in the order of its first appearance. The linear search over progIds
// is what keeps duplicates out.
std::vector<std::string> GetFormControlTypes(vbide::VBE& vbe) {
    return vb::Reported(kModule, "GetFormControlTypes", [&] {
        auto& designer = codereaders::Require(codereaders::Require(vbe.SelectedVBComponent()).Designer());
        auto controls = designer.VBControls();
        std::vector<std::string> progIds;
        // Item counts from 1, so the loop runs up to and including Count.
        for (long i = 1; i <= controls.Count(); ++i) {
            const std::string& progId = controls.Item(i)->ProgId();
            if (progId != "VB.Menu" && std::find(progIds.begin(), progIds.end(), progId) == progIds.end())
                progIds.push_back(progId);
        }
        // The list has at least one element: a form without controls, or with menus only, gives a
        // single empty string.
        if (progIds.empty()) progIds.emplace_back();
        return progIds;
    });
}

// Counts the controls that aren't menus. A null or empty collection gives 0.
long GetRealControlCount(const vbide::VBControls* controls) {
    // Declared outside the reported block, because the return below the block needs it.
    long count = 0;
    vb::Reported(kModule, "GetRealControlCount", [&] {
        if (!controls || controls->Count() == 0) return;
        for (const auto& control : *controls)
            if (control->ClassName() != "Menu") ++count;
    });
    return count;
}

}  // namespace modVBIDEFunctions
