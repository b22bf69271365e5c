// The names of the controls on a designer: the tests of the add-in object on a control's name and the
// numbering that the defaults of a new control use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace modConnect {

// True when a control of the IDE's selected designer bears exactly this name (case-sensitive; every
// element of a control array bears its array's name). An unexpected error, a selected component without
// a designer included, is reported (".modConnect.DoesControlNameAlreadyExist") and gives False.
bool DoesControlNameAlreadyExist(std::string_view name);

// True when the control still bears the kind of name the IDE gives new controls of its class: for the
// standard classes (VB.TextBox "Text", VB.Label "Label", ...) the name begins with the class's stem; for
// any other class it begins with `defaultName`. Errors are reported under the add-in object's name
// (".Connect.IsNameOfControlTheStandardType") and give False.
bool IsNameOfControlTheStandardType(std::string_view controlName, std::string_view progId,
                                    std::string_view defaultName);

// The highest number ending the name of a control of the IDE's selected designer whose name begins with
// `name` less its trailing digits; 0 when none. Errors (an overflowing number included) are reported
// (".modConnect.GetControlCount") and give 0.
std::int32_t GetControlCount(std::string_view name);

// The run of decimal digits at the end of the text ("A1B23" gives "23"); "-9999" when the text does not
// end in a digit.
std::string GetNumericsAtEndOfString(std::string_view text);

// True when one of the names is exactly "Index".
bool IsIndexInProperties(const std::vector<std::string>& names);

}  // namespace modConnect
