// The custom error handler templates as every tool reads them: the names in the store's order, the text
// of one handler, and the error-handler choice list of the dialogs.
//
// The templates live under the settings key ManEs148\Custom, one string value per handler (name = the
// handler's name, data = its text with CR LF between lines). The end of the list and a missing handler
// are told by the registry's status, so a template whose text is "Not Found" is listed like any other.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace forms {
class ComboBox;
}

namespace modGeneral {

// Element 0 is the empty text and is not used; elements 1..n are the handler names in the order the
// store lists them. Errors are reported and give what was read so far.
std::vector<std::string> GetCustomErrors();

// The text of the handler whose name equals `name` exactly (case counts); "" when there is none (and for
// a handler whose text is empty). Errors are reported and give "".
std::string ReturnCustomError(std::string_view name);

// What "<Module Name>" of a template becomes in a component of the type (vbext_ComponentType):
// "TypeName (Me)" in every module with an object of its own (class, form, MDI form, property page, user
// control, designer), inStandardModule in a standard module, the placeholder itself in anything else.
std::string TemplateModuleName(long componentType, std::string_view inStandardModule);

// Clears the list and fills it with the empty entry (no handler), "Show", "Raise", "Next", "Blank" and the
// custom handler names, then selects "Show". Errors are reported.
void AddErrorHandlers(forms::ComboBox& list);

}  // namespace modGeneral
