#include "platform/vbide/code/PrettyListing.h"

#include <cstdint>
#include <iterator>
#include <vector>

#include "platform/vbide/code/Text.h"

namespace vbide::PrettyListing {
namespace {

using code_Text::IsIdentChar;
using code_Text::IsIdentStart;

// Keywords of the language and the built-in names of its libraries, in the case the editor gives
// them. Words that are also common names of the user's own (Text, Name, Line, Width, Read, ...) are
// left out: the editor gives those the case of the user's declaration, which this listing cannot know.
constexpr std::string_view kNames[] = {
    // statements and keywords
    "AddressOf", "Alias", "And", "Any", "As", "Base", "Binary", "Boolean", "ByRef", "Byte", "ByVal",
    "Call", "Case", "Compare", "Const", "Currency", "Date", "Decimal", "Declare", "DefBool", "DefByte",
    "DefCur", "DefDate", "DefDbl", "DefDec", "DefInt", "DefLng", "DefObj", "DefSng", "DefStr", "DefVar",
    "Dim", "Do", "Double", "Each", "Else", "ElseIf", "Empty", "End", "Enum", "Eqv", "Erase", "Error",
    "Event", "Exit", "Explicit", "False", "For", "Friend", "Function", "Get", "Global", "GoSub", "GoTo",
    "If", "Imp", "Implements", "In", "Integer", "Is", "Let", "Lib", "Like", "Long", "Loop", "LSet", "Me",
    "Mod", "New", "Next", "Not", "Nothing", "Null", "Object", "On", "Option", "Optional", "Or",
    "ParamArray", "Preserve", "Private", "Property", "Public", "RaiseEvent", "ReDim", "Rem", "Resume",
    "Return", "RSet", "Select", "Set", "Single", "Static", "Step", "Stop", "String", "Sub", "Then", "To",
    "True", "Type", "TypeOf", "Until", "Variant", "Wend", "While", "With", "WithEvents", "Xor",
    // functions and statements of the runtime library
    "Abs", "AppActivate", "Array", "Asc", "AscB", "AscW", "Atn", "Beep", "CallByName", "CBool", "CByte",
    "CCur", "CDate", "CDbl", "CDec", "ChDir", "ChDrive", "Choose", "Chr", "ChrB", "ChrW", "CInt", "CLng",
    "Command", "Cos", "CreateObject", "CSng", "CStr", "CurDir", "CVar", "CVDate", "CVErr", "DateAdd",
    "DateDiff", "DatePart", "DateSerial", "DateValue", "Day", "DDB", "DeleteSetting", "Dir", "DoEvents",
    "Environ", "EOF", "Erl", "Err", "Exp", "FileAttr", "FileCopy", "FileDateTime", "FileLen", "Filter",
    "Fix", "Format", "FormatCurrency", "FormatDateTime", "FormatNumber", "FormatPercent", "FreeFile",
    "FV", "GetAllSettings", "GetAttr", "GetObject", "GetSetting", "Hex", "Hour", "IIf", "IMEStatus",
    "InputBox", "InStr", "InStrB", "InStrRev", "Int", "IPmt", "IRR", "IsArray", "IsDate", "IsEmpty",
    "IsError", "IsMissing", "IsNull", "IsNumeric", "IsObject", "Join", "Kill", "LBound", "LCase", "Left",
    "LeftB", "Len", "LenB", "Load", "LoadPicture", "LoadResData", "LoadResPicture", "LoadResString",
    "Loc", "LOF", "Log", "LTrim", "Mid", "MidB", "Minute", "MIRR", "MkDir", "Month", "MonthName",
    "MsgBox", "Now", "NPer", "NPV", "ObjPtr", "Oct", "Partition", "Pmt", "PPmt", "PV", "QBColor",
    "Randomize", "Rate", "Replace", "RGB", "Right", "RightB", "RmDir", "Rnd", "Round", "RTrim",
    "SavePicture", "SaveSetting", "Second", "SendKeys", "SetAttr", "Sgn", "Shell", "Sin", "SLN", "Space",
    "Spc", "Split", "Sqr", "Str", "StrComp", "StrConv", "StrPtr", "StrReverse", "Switch", "SYD", "Tab",
    "Tan", "Time", "Timer", "TimeSerial", "TimeValue", "Trim", "TypeName", "UBound", "UCase", "Unload",
    "Val", "VarPtr", "VarType", "Weekday", "WeekdayName", "Year",
    // global objects
    "App", "Clipboard", "Debug", "Forms", "Printer", "Printers", "Screen",
    // constants
    "vbAbort", "vbAbortRetryIgnore", "vbApplicationModal", "vbArchive", "vbArray", "vbBack",
    "vbBinaryCompare", "vbBlack", "vbBlue", "vbBoolean", "vbByte", "vbCancel", "vbCr", "vbCritical",
    "vbCrLf", "vbCurrency", "vbCyan", "vbDataObject", "vbDate", "vbDecimal", "vbDefault",
    "vbDefaultButton1", "vbDefaultButton2", "vbDefaultButton3", "vbDefaultButton4", "vbDirectory",
    "vbDouble", "vbEmpty", "vbError", "vbExclamation", "vbFalse", "vbFormCode", "vbFormControlMenu",
    "vbFormFeed", "vbFriday", "vbFromUnicode", "vbGeneralDate", "vbGreen", "vbHidden", "vbHide",
    "vbHourglass", "vbIgnore", "vbInformation", "vbInteger", "vbKeyBack", "vbKeyDelete", "vbKeyDown",
    "vbKeyEscape", "vbKeyLeft", "vbKeyReturn", "vbKeyRight", "vbKeySpace", "vbKeyTab", "vbKeyUp", "vbLf",
    "vbLong", "vbLongDate", "vbLongTime", "vbLowerCase", "vbMagenta", "vbMaximizedFocus",
    "vbMinimizedFocus", "vbModal", "vbModeless", "vbMonday", "vbMsgBoxHelpButton", "vbMsgBoxRight",
    "vbMsgBoxRtlReading", "vbMsgBoxSetForeground", "vbNewLine", "vbNo", "vbNormal", "vbNormalFocus",
    "vbNull", "vbNullChar", "vbNullString", "vbObject", "vbObjectError", "vbOK", "vbOKCancel",
    "vbOKOnly", "vbProperCase", "vbQuestion", "vbReadOnly", "vbRed", "vbRetry", "vbRetryCancel",
    "vbSaturday", "vbShortDate", "vbShortTime", "vbSingle", "vbString", "vbSunday", "vbSystem",
    "vbSystemModal", "vbTab", "vbTextCompare", "vbThursday", "vbTrue", "vbTuesday", "vbUnicode",
    "vbUpperCase", "vbUseDefault", "vbUseSystem", "vbVariant", "vbVerticalTab", "vbVolume",
    "vbWednesday", "vbWhite", "vbYellow", "vbYes", "vbYesNo", "vbYesNoCancel",
};

// The words of the first group above that nothing can be declared as (a Type member aside): they take
// their own case even where a declaration spells a member so. The others (Base, Step, Binary, ...) are
// names as much as keywords, and a declaration's spelling wins for them as for the runtime's functions.
constexpr std::string_view kReserved[] = {
    "AddressOf", "And", "As", "Boolean", "ByRef", "Byte", "ByVal", "Call", "Case", "Const", "Currency",
    "Date", "Decimal", "Declare", "DefBool", "DefByte", "DefCur", "DefDate", "DefDbl", "DefDec", "DefInt",
    "DefLng", "DefObj", "DefSng", "DefStr", "DefVar", "Dim", "Do", "Double", "Each", "Else", "ElseIf", "Empty",
    "End", "Enum", "Eqv", "Erase", "Event", "Exit", "False", "For", "Friend", "Function", "Get", "Global",
    "GoSub", "GoTo", "If", "Imp", "Implements", "In", "Integer", "Is", "Let", "Like", "Long", "Loop", "LSet",
    "Me", "Mod", "New", "Next", "Not", "Nothing", "Null", "Object", "On", "Option", "Optional", "Or",
    "ParamArray", "Preserve", "Private", "Property", "Public", "RaiseEvent", "ReDim", "Rem", "Resume",
    "Return", "RSet", "Select", "Set", "Single", "Static", "Stop", "String", "Sub", "Then", "To", "True",
    "Type", "TypeOf", "Until", "Variant", "Wend", "While", "With", "WithEvents", "Xor",
};

// Members of the Err and Debug objects, recased after "Err." and "Debug.".
constexpr std::string_view kObjectMembers[] = {
    "Assert", "Clear", "Description", "HelpContext", "HelpFile", "LastDllError", "Number", "Print",
    "Raise", "Source",
};

// A word of the tables: the spelling the listing gives it, and whether it is a reserved word (kReserved),
// which no declaration recases.
struct Known {
    std::string_view canonical;
    bool reserved = false;
};

// No word of the tables is longer.
constexpr std::size_t kLongest = 24;
constexpr bool Fit(const auto& words) {
    for (std::string_view w : words)
        if (w.size() > kLongest) return false;
    return true;
}
static_assert(Fit(kNames) && Fit(kObjectMembers));

// The words of a table by their letters in any case. Every word of a listed line, and every word of a
// line whose declared names are read, is looked for: the word is folded and hashed in one pass, into a
// buffer of the look-up's own, and found in an open-addressed table (no string is made for it).
class Table {
public:
    template <class Words>
    explicit Table(const Words& words) {
        std::size_t slots = 16;
        while (slots < 2 * std::size(words)) slots *= 2;
        slots_.resize(slots);
        for (std::string_view word : words) {
            char folded[kLongest];
            std::size_t slot = Hash(word, folded) & (slots_.size() - 1);
            while (!slots_[slot].canonical.empty() && !Holds(slots_[slot], folded, word.size()))
                slot = (slot + 1) & (slots_.size() - 1);
            if (slots_[slot].canonical.empty()) slots_[slot].canonical = word;  // the first of two spellings stays
        }
    }
    const Known* Find(std::string_view word) const {
        if (word.empty() || word.size() > kLongest) return nullptr;
        char folded[kLongest];
        for (std::size_t slot = Hash(word, folded) & (slots_.size() - 1);; slot = (slot + 1) & (slots_.size() - 1)) {
            const Known& k = slots_[slot];
            if (k.canonical.empty()) return nullptr;
            if (Holds(k, folded, word.size())) return &k;
        }
    }
    Known& At(std::string_view word) { return const_cast<Known&>(*Find(word)); }

private:
    // FNV-1a of the folded letters, which it leaves in `folded`.
    static std::size_t Hash(std::string_view word, char* folded) {
        std::uint64_t h = 14695981039346656037ULL;
        for (std::size_t i = 0; i < word.size(); ++i) {
            folded[i] = code_Text::Fold(word[i]);
            h = (h ^ static_cast<unsigned char>(folded[i])) * 1099511628211ULL;
        }
        return static_cast<std::size_t>(h ^ (h >> 32));
    }
    static bool Holds(const Known& k, const char* folded, std::size_t size) {
        if (k.canonical.size() != size) return false;
        for (std::size_t i = 0; i < size; ++i)
            if (code_Text::Fold(k.canonical[i]) != folded[i]) return false;
        return true;
    }
    std::vector<Known> slots_;  // an empty canonical spelling: a free slot
};

// kNames, each of kReserved (all of them are among kNames) marked.
const Table& Names() {
    static const Table t = [] {
        Table names(kNames);
        for (std::string_view n : kReserved) names.At(n).reserved = true;
        return names;
    }();
    return t;
}

// The word at `i` starts a statement that declares a member named by it: `word As`, `word(bounds) As`.
bool NamesAMember(std::string_view line, std::size_t end) {
    std::size_t j = end;
    while (j < line.size() && (line[j] == ' ' || line[j] == '\t')) ++j;
    if (j < line.size() && line[j] == '(') {
        int depth = 0;
        for (; j < line.size(); ++j) {
            if (line[j] == '(') ++depth;
            if (line[j] == ')' && --depth == 0) break;
        }
        if (j == line.size()) return false;
        ++j;
        while (j < line.size() && (line[j] == ' ' || line[j] == '\t')) ++j;
    }
    return j + 2 < line.size() && code_Text::IEquals(line.substr(j, 2), "As") && (line[j + 2] == ' ' || line[j + 2] == '\t');
}

const Table& ObjectMembers() {
    static const Table t(kObjectMembers);
    return t;
}

// The word in the table, in any case; nullptr when it is not there.
const Known* Find(const Table& t, std::string_view word) { return t.Find(word); }

std::string_view Lookup(const Table& t, std::string_view word) {
    const Known* known = Find(t, word);
    return known ? known->canonical : std::string_view{};
}

}  // namespace

std::string_view CanonicalName(std::string_view word) { return Lookup(Names(), word); }

bool IsReservedWord(std::string_view word) {
    const Known* known = Find(Names(), word);
    return known && known->reserved;
}

bool TakesDeclaredSpelling(std::string_view word) {
    const Known* known = Find(Names(), word);
    return known && !known->reserved;
}

namespace {

// Walks the line as the listing reads it: `word(at, size, afterDot, statementStart, previousWord)` is told
// of each word outside strings and comments and returns the word's text as listed (of the same size).
// Returns whether a comment goes on into the next line.
template <class OnWord>
bool Scan(std::string_view line, bool inComment, OnWord&& word) {
    const bool continues = code_Text::ContinuesOnNextLine(line);
    if (inComment) return continues;
    bool statementStart = true;
    std::string_view previousWord;  // the word before a ".", for Err.Number
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == '"') {
            std::size_t j = line.find('"', i + 1);
            i = j == std::string_view::npos ? line.size() : j + 1;
            statementStart = false;
            previousWord = {};
            continue;
        }
        if (c == '\'') return continues;
        if (IsIdentStart(c)) {
            std::size_t j = i;
            while (j < line.size() && IsIdentChar(line[j])) ++j;
            const bool afterDot = i > 0 && (line[i - 1] == '.' || line[i - 1] == '!');
            const std::string_view listed = word(i, j - i, afterDot, statementStart, previousWord);
            if (statementStart && code_Text::IEquals(listed, "Rem") &&
                (j == line.size() || line[j] == ' ' || line[j] == '\t'))
                return continues;
            previousWord = listed;
            // a single-line If takes statements after its Then and Else, a Rem comment among them
            statementStart = !afterDot && (code_Text::IEquals(listed, "Then") || code_Text::IEquals(listed, "Else"));
            i = j;
            continue;
        }
        if (c >= '0' && c <= '9') {
            // numbers (and hex literals such as &HFF) are left as they are
            while (i < line.size() && IsIdentChar(line[i])) ++i;
            statementStart = false;
            previousWord = {};
            continue;
        }
        if (c == ':') statementStart = true;
        else if (c != ' ' && c != '\t') statementStart = false;
        if (c != '.' && c != '!') previousWord = {};
        ++i;
    }
    return false;
}

}  // namespace

std::string ListLine(std::string_view line, bool& inComment, const DeclaredSpelling& declared) {
    std::string out(line);
    inComment = Scan(line, inComment, [&](std::size_t at, std::size_t size, bool afterDot, bool statementStart,
                                          std::string_view previousWord) {
        const std::string_view word(out.data() + at, size);
        std::string canonical;
        if (!afterDot) {
            if (const Known* known = Find(Names(), word)) {
                canonical = known->canonical;
                if (known->reserved) {
                    if (statementStart && NamesAMember(out, at + size)) canonical.clear();  // `sUB As Long`
                } else if (declared) {
                    if (std::string spelling = declared(word); !spelling.empty()) canonical = spelling;
                }
            }
        } else if (code_Text::IEquals(previousWord, "Err") || code_Text::IEquals(previousWord, "Debug")) {
            canonical = Lookup(ObjectMembers(), word);
        }
        if (!canonical.empty() && canonical.size() == size) out.replace(at, size, canonical);
        return std::string_view(out.data() + at, size);
    });
    return out;
}

bool CommentGoesOn(std::string_view line, bool inComment) {
    // a comment goes on only from a line that goes on
    if (!code_Text::ContinuesOnNextLine(line)) return false;
    return Scan(line, inComment, [&](std::size_t at, std::size_t size, bool, bool, std::string_view) {
        return line.substr(at, size);
    });
}

}  // namespace vbide::PrettyListing
