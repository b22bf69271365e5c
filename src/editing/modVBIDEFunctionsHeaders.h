// The procedure header block: the comment block written directly above a procedure's title (a border,
// one labelled line per enabled field, a border), its short form above property procedures, the
// recogniser of an existing block, and the Procedure Header command that writes or rebuilds it.
//
// Layout options live in section "Options": LAH8 (line after the block), InHe4/TaHe5 (header indent of
// TaHe5 tabs), BLInH6 (spacer lines), CoCh10 (comment character), CoNu11 (border length), DefDF17 (date
// pattern) and the field switches SN25 Name, SD26 Description, SP27 Parameters, SR28 Returns,
// SCF29 Called From, SA30 Author, SD31 Date, SN32 Note, SH33 History.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vbide {
class CodeModule;
}

namespace modVBIDEFunctions {

// ---- The block ----

// Writes the full block above `line` (the title), replacing the comment and blank lines right above it
// (the module's first line is never removed: a comment there becomes an empty line). An empty author
// becomes the current user, an empty date the present date; a date is written in the DefDF17 pattern
// (a text that does not read as a date unchanged). Errors are passed on with ".modVBIDEFunctions.Create_Header".
void Create_Header(vbide::CodeModule& module, std::string_view name, std::string_view parameters,
                   std::string_view returns, long line, std::string_view description, std::string_view author,
                   std::string_view calledFrom, std::string_view date);

// Writes the short property form (border, Name, Description, border, between empty lines) above the
// property title on `line`, replacing the comment and blank lines right above it. Reports its errors.
void CreatePropertyHeader(vbide::CodeModule& module, long line, std::string_view name, std::string_view description);

// The procedure whose title is on `titleLine` has a header: a Name field line ("'" + CoCh10 +
// "  Name         : ", indent allowed) or a border of 16 comment characters over a Name line, above the
// title back to the previous procedure's end (or right below the title), or the dashed/starred block
// inside the body. Errors are passed on.
bool Header_Exists(vbide::CodeModule& module, long titleLine);
// The dashed or starred block within the 18 lines after the title.
bool Header_Exists_Within_Procedure(vbide::CodeModule& module, long titleLine);

// The text without any occurrence of the character.
std::string Remove_Char(std::string_view text, std::string_view character);

// The Parameters value of the procedure whose title starts on `titleLine`: "name - Type" parts, a
// continuation line after every second comma, "None" for no parameters.
std::string Find_Parameter_String(vbide::CodeModule& module, long titleLine);

// ---- The Procedure Header command ----

// Gives the procedure at `line` (its title or a line of its body) a header, or rebuilds the one it has,
// keeping the old Description, Author, Date and parameter comments; a property gets the short form with
// its old description. A procedure without a header takes the developer's comment right above its title
// as its Description, one header line per comment line. skipCalledFrom marks a procedure the caller has
// just written: it gets a new header with an empty Called From and Description, put between whatever
// stands above the title and the title, which takes and removes no line above it. Reports its errors.
void Add_Procedure_Header(vbide::CodeModule& module, std::string_view procedureName, long line, bool skipCalledFrom);

// The value of the field ("Description", "Author", "Date", ...) of the header block that ends at or just
// above `line`, continuation lines joined. "" when there is none.
std::string Get_Field_From_Procedure_Header(vbide::CodeModule& module, long line, std::string_view field);
// The Description of the short property block above the property title on `titleLine`.
std::string GetIndividualPropertyDescription(vbide::CodeModule& module, long titleLine);
// The Parameters value of the procedure's existing header (continuation lines joined), or "".
std::string GetCurrentParameters(vbide::CodeModule& module, long line);
// The developer's comment of a parameter part ("b - Long  the count" gives "  the count").
std::string GetParameterComment(std::string_view part);
// The callers of procedures as the Called From field gives them: a procedure's name and its callers as
// one text ("a, b, modX.c").
using CallerTexts = std::unordered_map<std::string, std::string>;

// The Called From value of the procedure titled on `titleLine`, wrapped to the width in
// etrertretre4fg405ertwrt (80 when missing). `known`: the callers of the module's procedures as
// CallersOf found them before the module was changed by anything but comments (a procedure it does not
// name is searched for now).
std::string Get_Called_From_Text(vbide::CodeModule& module, long titleLine, const CallerTexts* known = nullptr);

// The callers searches the Called From field asks: `atCaret`, given the module whose code pane's cursor
// stands on the procedure, its callers as one text; `ofProcedures`, the callers of each of the module's
// procedures named (a name whose search failed has ""). The callers report installs them; until then
// every search answers "".
struct CallersSearch {
    std::function<std::string(vbide::CodeModule& module)> atCaret;
    std::function<CallerTexts(vbide::CodeModule& module, const std::vector<std::string>& procedures)> ofProcedures;
};
void SetCallersSearch(CallersSearch search);
// The callers of each of the module's procedures named, as one run of the installed search: what a tool
// that writes the headers of a whole module asks before it writes the first.
CallerTexts CallersOf(vbide::CodeModule& module, const std::vector<std::string>& procedures);

// Reads a date as the language's date conversion does (numbers with "/", "-" or "." between them, month
// names, a time with ":" and AM/PM); false when the text is not a date.
bool ReadDateText(std::string_view text, double& date);

}  // namespace modVBIDEFunctions
