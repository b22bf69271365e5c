// The shared procedures of the suite: text, array and sorting helpers, paths and system queries, code
// vocabulary, window positions, help display, text-box input helpers and the About box commands.
//
// Procedures with an error trap report a failure through the error form (source segment ".modGeneral" +
// "." + the procedure's name) and return the empty value of their result; the quiet ones (window
// positions, help, key filters, layout helpers) skip a failing step and report nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace forms {
class Form;
class Control;
class TextBox;
class RichTextBox;
class ComboBox;
class ImageCombo;
class Label;
}  // namespace forms

namespace modGeneral {

using StringArray = std::vector<std::string>;

// ---- Text ------------------------------------------------------------------------------------------

// Trimmed of spaces, the first character and every character after a space upper-cased.
std::string Capitalize(std::string_view text);
// Without the carriage returns and line feeds at its start and end.
std::string Trim_CRs(std::string_view text);
bool HasLowerCase(std::string_view text);
// The largest multiple of |step| not above value, rounded half to even. A step of 0 reports error 11.
std::int32_t Floor(float value, float step);
// Every run of "&" loses its last "&": "&File" -> "File", "Save && Exit" -> "Save & Exit".
std::string RemoveSingleAmps(std::string_view caption);
// width - length zeros; a negative count reports error 5 and gives "".
std::string LeadingZeros(std::int32_t width, std::int32_t length);
// "X" + text: a collection key that is never taken for a number; GetKey is its inverse.
std::string MakeKey(std::string_view text);
std::string GetKey(std::string_view key);
// The part before the first "("; the whole text when it holds none.
std::string RemoveBracket(std::string_view text);
std::string RepeatString(std::string_view text, std::int32_t count);
// The first character is one of the 26 ASCII letters.
bool IsLetter(std::string_view text);
// The number of spaces before the first other character; 0 for "" and for spaces only.
std::int32_t FindFirstNonSpaceChar(std::string_view text);
// From the first character A to Z to the end; the whole text when it holds none.
std::string ReturnStringFromUpperCase(std::string_view text);
// Consecutive pieces of width characters, the last one shorter (index 0 first). A width below 1 or an
// empty text reports the error and gives an empty array.
StringArray SplitLineToArray(std::string_view text, std::int32_t width);

// ---- Arrays ----------------------------------------------------------------------------------------

// A blank text is empty or made of spaces only.
bool IsBlank(std::string_view text);
// The index of the first blank element; std::nullopt when no element is blank (so "element 0 is blank"
// and "nothing is blank" stay apart).
std::optional<long> LatestNonBlankIndex(const StringArray& items);
bool BlankRowInArray(const StringArray& items);
// Appends text to every element but the last, in place; returns a copy of the changed array.
StringArray ReplaceStringInSplitArray(StringArray& items, std::string_view text);

// In-place sorts of items[low..high], ascending: by the elements themselves (binary), by their
// upper-cased form, and by their text without leading spaces (blank elements first). Equal keys end in
// no defined order. A range of one element or none is left alone; bounds outside the array report
// error 9.
void QuickSort(StringArray& items, long low, long high);
void QuickInsensitiveSort(StringArray& items, long low, long high);
void QuickTrimmedSort(StringArray& items, long low, long high);

// ---- Paths, files and system queries ---------------------------------------------------------------

// The user name for generated text: the name typed in the General Options when its flag is set, else
// the logon name.
std::string GetCurrentUser();
// The sections src/shared reads itself; the settings layer above names them by these.
inline constexpr std::string_view kOptionsSection = "Options";
inline constexpr std::string_view kVariablePrefixesSection = "VIZ95";
// Its two values of section "Options": the flag (a check box, "1"/"0") and the name typed.
inline constexpr std::string_view kUseOwnUserName = "dfgdfgdf34jhg";
inline constexpr std::string_view kOwnUserName = "dsfgs56djfhgysdjig";
// The file name without its extension, with it, or the extension alone (dot included).
std::string GetFileNamePart(std::string_view path, bool withExtension, bool extensionOnly);
// Trimmed, with a "\" appended when missing. A blank path reports error 5 and gives "".
std::string AddSlashToPath(std::string_view path);
// Up to and including the last "\"; the whole text when it holds none.
std::string GetPath(std::string_view fullName);
// Up to and including the last "\"; "" when it holds none.
std::string GetFolderPart(std::string_view path);
// True when the file has its read-only attribute. A blank path gives False; a missing file is reported.
bool IsFileReadOnly(std::string_view path);
// One of ".frm", ".bas", ".mod", ".cls", ".ctl", ".pag", ".dsr", in any case.
bool IsVBComponentFile(std::string_view extension);
// The decimal separator of the user's locale; "." when the system gives none.
std::string GetDecimalSeparator();
// The IDE editor's tab width; 4 when it cannot be read or is 0.
long GetVBTabWidth();
// Keeps the window above all non-topmost windows, at its place and size.
void SetTopMost(long hWnd);
// True suspends the repainting of the window, False resumes it. Callers unlock on every path out.
void LockRedraw(long hWnd, bool lock);
void LockRedraw(forms::Control& control, bool lock);

// ---- Code vocabulary -------------------------------------------------------------------------------

// True when the trimmed name does not start with a letter A-Z or is a reserved word; "" gives False.
bool InvalidName(std::string_view name);
// True when the name is in the reserved-word list, without regard to case (the list is searched as text).
bool NameReservedVBWord(std::string_view name);

// ---- Window positions ------------------------------------------------------------------------------

// The four value names (section "Options") of a position id; an unknown id leaves the outputs as they are.
void GetLeftAndTop(std::string_view positionId, std::string& left, std::string& top, std::string& width,
                   std::string& height);
// Calls visit(name) for each of the four value names of every position id.
void EachPositionValueName(const std::function<void(std::string_view name)>& visit);
// Places and sizes the window from the stored values (500, 500, 3000, 3000 twips where missing). Each
// value on its own; nothing is reported.
void LoadFormPosition(forms::Form& window, std::string_view positionId);
// The value of section "Options" that holds "Save Window Location" (a check box, "1"/"0").
inline constexpr std::string_view kSaveWindowLocation = "seg360nsdgdg";
// Stores the window's place and size when the option "Save Window Location" is on and the window is in
// its normal state. Nothing is reported.
void SaveFormPosition(forms::Form& window, std::string_view positionId);

// Fills the first box (and each other one given) with the data types of the variable prefix table, in
// the store's order, the first one selected. False after a reported failure.
bool Generate_DataTypes_For_Combo(forms::ComboBox& first, forms::ComboBox* second = nullptr,
                                  forms::ComboBox* third = nullptr, forms::ComboBox* fourth = nullptr);
// Fills the image combo with the placeholders a code template may hold, the first one selected.
void Load_StandardElements(forms::ImageCombo& box, bool cursor, bool controlName, bool procedureName,
                           bool currentControl);

// ---- Help and shared tool-form commands ------------------------------------------------------------

// Opens "Contents\" + topic of the help file beside the add-in, owned by the window; warns when the
// file is missing. Nothing is reported.
void ShowHelpTopic(long hWnd, std::string_view topic);
// "&About " + the settings application name + "...".
std::string GetAboutCaption();
// Shows the custom error handler editor modally and unloads it. The code generators install the
// editor's form; until then the command does nothing.
void ShowCustomErrorHandlers();
using FormFactory = std::function<std::unique_ptr<forms::Form>()>;
void SetCustomErrorHandlersForm(FormFactory factory);

// ---- About box and links ---------------------------------------------------------------------------

// Shows the About box modally and unloads it; nothing is reported.
void ShowAbout();
// The look of a link label, or opening its address: mode 1 initial, 2 open, 3 mouse has left,
// 4 mouse is over; other modes do nothing.
void MakeLink(forms::Label& label, std::string_view address, int mode, forms::Form& owner, bool& visited);
// Opens the mail client on a new message; subject and body are percent-encoded into the address.
void SendEmail(long hWnd, std::string_view address, std::string_view subject, std::string_view body);
// The mailto address SendEmail opens.
std::string MailtoAddress(std::string_view address, std::string_view subject, std::string_view body);

// ---- Text-box input helpers ------------------------------------------------------------------------

// Selects the box's whole text when the focus came from the keyboard (Tab or Alt held); after a click
// the caret stays where it is. Nothing is reported.
void SelectTextOnFocus(forms::Form& dialog, forms::TextBox& box);
void SelectTextOnFocus(forms::Form& dialog, forms::ComboBox& box);
// As many blanks as the IDE's tab width (GetVBTabWidth), none when it is not positive.
std::string VBTabSpaces();
// A code box's KeyDown: Tab without Shift types `spaces` at the caret (over the selection) unless the box
// is locked, and is swallowed, so the focus stays in the box; other keys pass. Nothing is reported.
void TypeTabAsSpaces(forms::TextBox& box, int& keyCode, int shift, const std::string& spaces);
void TypeTabAsSpaces(forms::RichTextBox& box, int& keyCode, int shift, const std::string& spaces);
// Key filters: the character code to let through, or 0. Every filter lets the editing codes (Ctrl+C,
// Backspace, Ctrl+V, Ctrl+X, Ctrl+Backspace) and "(" ")" through.
int Numbers_Only(int keyAscii, bool refuseMinus, bool refuseDecimalPoint);
int Letters_Only(int keyAscii);
int IdentifierChars_Only(int keyAscii);
int TypeNameChars_Only(int keyAscii);
// Editable: unlocked, window background, a tab stop; read-only: locked, button face, no tab stop.
void SetTextBoxEditable(forms::TextBox& box, bool editable);

}  // namespace modGeneral
