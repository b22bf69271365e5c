// What the Auto Coder dialog and its options dialog share: the stored defaults and the custom handler
// names of the error type list.
#pragma once

#include <string_view>

namespace forms {
class ComboBox;
}

namespace generators {

// Appends the custom handler names in the store's order; selects the first entry when there is one.
void AppendCustomErrors(forms::ComboBox& list);
// Selects the entry whose text equals Options ACSE64; none equal leaves the selection as it is.
void SelectStoredType(forms::ComboBox& list);
// The check box value of a stored Boolean option; a missing or unconvertible text raises 13.
int StoredCheck(std::string_view option);

}  // namespace generators
