// The shared procedures of the suite: text, array and sorting helpers, paths and system queries, code
// vocabulary, window positions, help display, text-box input helpers and the About box commands.
//
// Procedures with an error trap report a failure through the error form (source segment ".modGeneral" +
// "." + the procedure's name) and return the empty value of their result; the quiet ones (window
// positions, help, key filters, layout helpers) skip a failing step and report nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace forms {
class Form;
class Control;
class TextBox;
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

// ---- Code vocabulary -------------------------------------------------------------------------------

// True when the trimmed name does not start with a letter A-Z or is a reserved word; "" gives False.
bool InvalidName(std::string_view name);
// True when the name is in the reserved-word list, without regard to case (the list is searched as text).
bool NameReservedVBWord(std::string_view name);

// ---- Help and shared tool-form commands ------------------------------------------------------------

// "&About " + the settings application name + "...".
std::string GetAboutCaption();

}  // namespace modGeneral
