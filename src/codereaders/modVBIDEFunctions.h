// Reading source text through the IDE and asking the IDE's object model simple questions.
//
// The line readers hold no state and change no code. Text rules trim spaces only (tabs stay) and compare
// case-sensitively unless a rule upper-cases first. A documentor flag of true routes a trapped error to
// the documentor's error list (codereaders/DocumentorErrors.h) instead of the error form.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vbide {
class VBE;
class CodeModule;
class VBComponent;
class VBControl;
class VBControls;
}  // namespace vbide

namespace modVBIDEFunctions {

// The IDE root object shared by the code-window commands, the code-maintenance passes and the hot-key
// window: each stores the add-in's IDE object here before it runs.
inline std::shared_ptr<vbide::VBE> CodeVBInstance;

// ---- Procedure titles and ends ----

// The trimmed text opens a Sub or Function: [Public | Private | Friend] [Static] (Sub | Function),
// each keyword followed by a blank. Property titles are not titles for this test.
bool Is_Procedure_Title(std::string_view text);
// The trimmed text opens a property procedure: [scope] [Static] Property Get | Let | Set.
bool Is_Property_Title(std::string_view text);
// The text, upper-cased and not trimmed, opens any procedure (Sub, Function or Property, with every
// scope and Static form).
bool Are_We_On_Procedure_Header(std::string_view text, bool fromAutoDocumentor);
// The upper-cased text begins with "EXIT SUB", "END SUB", "EXIT FUNCTION" or "END FUNCTION".
bool Are_We_At_End_Of_Procedure(std::string_view text);

// The line, without its line number, blanks and comment, is "End Function", "End Sub" or "End Property".
bool At_Procedure_End(vbide::CodeModule& module, long line);
// The first line after `line` that ends the procedure holding `line` (searched to the end of its block,
// however long it is); 0 when the procedure has no End before the next procedure begins.
long Find_Last_LineNumber(vbide::CodeModule& module, long line);
// The lines a procedure's title takes, from its first to its last: for a title that stands in a
// directive region beside the procedure's other titles ("#If VBA7 Then", a title, "#Else", a title,
// "#End If"; each branch may hold statements of its own after its title), the whole region from its
// "#If" to its "#End If", after which the shared body starts; otherwise the title line and the lines it
// goes on to with " _". A search past the module's end raises.
struct TitleLines {
    long first = 0;
    long last = 0;
};
TitleLines Procedure_Title_Lines(vbide::CodeModule& module, long titleLine);
// The last line of the title that starts on `line` (Procedure_Title_Lines(...).last).
long Procedure_Definition_End_Line(vbide::CodeModule& module, long line);

// The title's name: the leading Public/Private/Friend/Static/Sub/Function words removed, cut before
// "(". A property keeps its "Property Get " (Let, Set) in front of its name.
std::string Find_Procedure_Name(vbide::CodeModule& module, long line);
// The title's kind word: "Sub", "Function" or "Property" for every title form (Friend and Static ones
// included); for a line that is no title, its first word after "Public" and "Private".
std::string Find_Procedure_Type(vbide::CodeModule& module, long lngPosition, bool fromAutoDocumentor);
// The declared return type of the (possibly continued) title; "Nothing" for a Sub, "Variant" when none.
std::string Find_Procedure_Return_Type(vbide::CodeModule& module, long lngPosition, bool fromAutoDocumentor);

// The bounds of the procedure at the cursor of the module's code pane: its start line (comments above
// included) and the first line after it. In the declarations section both stay as they are.
void Get_Procedure_Start_End_Lines(vbide::CodeModule& module, long& startLine, long& endLine);
// The kind (0 procedure, 1 Let, 2 Set, 3 Get) of the member whose code spans `line`; 0 when none.
long GetProcKindAtLine(vbide::CodeModule& module, long line);

// ---- Comments, blank lines, line numbers, line counts ----

long White_Space(std::string_view text);
bool Is_Blank_Line(std::string_view text);
bool Is_Comment_Line(std::string_view text);
bool Starts_With_Line_Number(std::string_view text);
long Find_Width_Of_LineNumber(std::string_view text);
// The text without its leading line number (the blank after the number stays).
std::string Strip_Line_Number(std::string_view text);
// Occurrences of the delimiter; -1 for an empty text, 0 for an empty delimiter.
long CountOccurrences(const std::string& text, const std::string& delimiter);
// The text before its comment, untrimmed; quoted strings are kept. A blank text gives "".
std::string RemoveComments(std::string_view text, bool fromAutoDocumentor);
// The number of lines of a CR LF separated block that hold code.
long CountCodeLines(std::string_view block);
// The module's last line is blank (an empty module counts as ending blank).
bool IsLastLineBlank(vbide::CodeModule& module);
// The line at which a new module-level declaration goes in: the one after the declarations, and after
// the comment lines that go on, in its column, with the comment of the declarations' last line
// ("Private mblnDone As Boolean   ' set when" / "' the plan is cleared" under it), which belong to it.
long DeclarationInsertLine(const vbide::CodeModule& module);

// The trimmed text begins with "Dim".
bool Is_Dim_Line(std::string_view text);

// ---- Naming prefixes and classes ----

// The data type of a prefix in the VIZ95 table; for the object prefix, the class module of the active
// project whose name without the class prefix equals `rest`. "" when the prefix is not in the table.
std::string Get_Type_From_Prefix(std::string_view prefix, std::string_view rest);
// The lower-cased prefix of the first VIZ95 entry whose type equals `typeName` (case ignored), or "".
std::string Get_Prefix_From_Type(std::string_view typeName);
// The class modules of all projects: the active project's as bare names first, then the others as
// "Project.Class", each part in ordinal order. One empty element when there is no class module.
std::vector<std::string> Find_Classes_Collections(vbide::VBE& vbe);
// Something a class list can be appended to (a combo box's AddItem).
using ListAppender = std::function<void(const std::string&)>;
// Appends the class list to list1 and to each other list that is given; false after an error.
bool LoadTheClasses(vbide::VBE& vbe, const ListAppender& list1, const ListAppender& list2 = {},
                    const ListAppender& list3 = {}, const ListAppender& list4 = {});

// ---- The IDE's object model ----

// The display name of a component type: "" for a user document (9), as for every type the table leaves
// out; a report lists such a type with an empty name.
std::string GetComponentTypeName(long componentType);
// The name a message gives the type ("No controls on " + it + "!"): GetComponentTypeName's, and "User
// Document" for a user document, which a message would otherwise leave without a name.
std::string ComponentTypeNameInMessage(long componentType);
// A module, class, form, MDI form, property page, user control or ActiveX designer: the types that hold
// code the tools search (the types GetComponentTypeName names).
bool IsCodeComponentType(long componentType);
// A control as lists write it, "Text1" or "Text1(3)" for an element of a control array: the name part
// (the text before the first "("), and the index part (0 without "("; a part that is no number reports
// the error and gives 0).
std::string GetControlName(std::string_view text);
long GetControlIndex(std::string_view text);
// The control in that listed form: its Name, or Name(Index) for an element of a control array.
std::string ListedControlName(const vbide::VBControl& control);
// The position (from 1) of the first control in the collection that the listed form names: the name
// compared with regard to case and, when the text holds "(", the index too; 0 when there is none.
long FindListedControlIndex(std::string_view listed, vbide::VBControls& controls);
// The controls of a collection looked up by their listed forms, the collection read once: Find answers
// the control FindListedControlIndex gives the position of, or nullptr, for as many names as needed.
class ListedControls {
public:
    explicit ListedControls(vbide::VBControls& controls);
    std::shared_ptr<vbide::VBControl> Find(std::string_view listed) const;

private:
    std::map<std::pair<std::string, long>, std::shared_ptr<vbide::VBControl>> byName_;
};
// A class module, form, MDI form, user control or ActiveX designer.
bool IsComponentObjectType(const std::shared_ptr<vbide::VBComponent>& component);
// The active project is the untouched "Project1" the IDE opens with. Errors are raised to the caller.
bool IsProjectNew(vbide::VBE& vbe);
// The selected part of the first line of the active code pane's selection.
std::string GetSelectedText(vbide::VBE& vbe);
// The event procedures of the control: the module's procedures whose name's part before its last "_" is
// the control's name, letter case ignored (cmd_OK_Click is cmd_OK's, not cmd's); one empty element when
// none.
std::vector<std::string> GetEventProcedureNamesForControl(vbide::CodeModule& module, std::string_view controlName);
bool ControlHasEventProcedures(vbide::CodeModule& module, std::string_view controlName);
// The text of the plain procedure `procedureName` of the selected component.
std::string GetProcedureCode(vbide::VBE& vbe, std::string_view procedureName);
// Appends the procedure to the selected component's module, unless a procedure of exactly that name
// exists: then its name and two CR LF pairs are appended to `skippedProcedures`.
void CreateEventProcedure(vbide::VBE& vbe, std::string_view procedureName, std::string_view procedureText,
                          std::string& skippedProcedures);
// The ProgIDs of the selected designer's controls, menus left out, each once.
std::vector<std::string> GetFormControlTypes(vbide::VBE& vbe);
// The number of controls that are not menus; 0 for an absent collection.
long GetRealControlCount(const vbide::VBControls* controls);
// An IDE window of CodeVBInstance has exactly that caption.
bool IsCodePaneOpen(std::string_view caption);
// Closes the first IDE window of CodeVBInstance with exactly that caption; true when one was found.
bool CloseIDEWindow(std::string_view caption);

template <class T>
bool IsObjectSet(const std::shared_ptr<T>& object) noexcept {
    return object != nullptr;
}

}  // namespace modVBIDEFunctions
