// The sort of an overview page's table rows by member name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace modGeneral {

// The member name a row links to: the text after the kind's marker (") Procedure (", ") Property (" or
// ") Module Variable (" for "Procedure", "Property", "Module") up to the first ").html" after it. A row
// without ").html" after the marker is shown in the error form and gives "".
std::string ExtractValue(std::string_view strValue, std::string_view strType);

// Sorts rows[Low..High] in place, ascending by their keys compared without regard to letter case. Rows
// without the kind's marker sort by their whole text.
void QuickSort_Table(std::vector<std::string>& rows, long Low, long High, std::string_view strType);

}  // namespace modGeneral
