/*
 * Presets list and check box values from stored settings; custom errors have to be appended before
 * SelectStoredType runs if one of them is to be found.
 */
#include "generators/AutoCoderSettings.h"

#include "platform/forms/Controls.h"
#include "platform/vb/Conversions.h"
#include "settings/OptionNames.h"
#include "settings/Options.h"
#include "settings/modGeneralCustomErrors.h"

namespace generators {

void AppendCustomErrors(forms::ComboBox& list) {
    const auto names = modGeneral::GetCustomErrors();
    // Element 0 is passed over, and an empty result adds nothing.
    for (std::size_t i = 1; i < names.size(); ++i) list.AddItem(names[i]);
    if (list.ListCount() > 0) list.SetListIndex(0);
}

void SelectStoredType(forms::ComboBox& list) {
    const std::string stored = settings::OptionText(settings::option::kAutoCoderErrorType);
    // The first exact match wins; without one the current selection stays.
    for (long i = 0; i < list.ListCount(); ++i)
        if (list.List(i) == stored) {
            list.SetListIndex(i);
            break;
        }
}

int StoredCheck(std::string_view option) {
    return vb::CBool(settings::OptionText(option)) ? forms::vbChecked : forms::vbUnchecked;
}

}  // namespace generators
