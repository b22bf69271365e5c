// The DB Class Generator's column model and code texts: property names, types and defaults derived from
// a table's columns, and the text of the class's declarations, its defaults procedure and its collection
// class. Nothing here touches the window, the store or the IDE.
//
// Schema text is the database's, not the developer's: a name becomes code only when it is a valid,
// unreserved identifier, and a default only as a literal of the property's type.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace modDBClassGenerator {

// The column list's ticked rows, as Create reads them.
struct ColumnRow {
    std::string propName;
    std::string propType;
    bool hasDefault = false;
    std::string defaultValue;
    std::string column;  // the column's name, as messages name the row
};

// Column name to property name: first letter upper-cased; with removeDash every "_" goes, with
// nextUpper the letter after it upper-cased first.
std::string ProcessColumnName(std::string_view columnName, bool removeDash, bool nextUpper);
// SQL Server type name to property type: varchar/char String, int Long, smallint Integer, bit Boolean,
// datetime Date, anything else Variant.
std::string ProcessDataType(std::string_view dataType);
std::string HasDefaultFlag(std::string_view columnDefault);
// The default as a value expression: "" for none, "Now()" for "(getdate())", the text after " as " of a
// bound default object ("" when it has none), else the text without its outer parentheses.
std::string ProcessDefaultValue(std::string_view columnDefault);
// The class name of a table: prefix + the name without a leading "tbl" and a trailing "s", its first
// letter upper-cased, and each character no VB name holds (a blank, "-", ".") left out, the one after it
// upper-cased; "" for a blank name.
std::string ClassNameFor(std::string_view table, std::string_view prefix);

// A name that may stand as a class, property or parameter name: a letter first, then letters, digits
// and "_", at most 255 characters, and not a reserved word.
bool ValidIdentifier(std::string_view name);

// The member variable of a row: "m" + the property generator's tag for the type + the name.
std::string VarName(const ColumnRow& row);
// The collection class's name: prefix + the class name from its first capital + "s".
std::string GetCollectionName(std::string_view className, std::string_view collectionPrefix);

// The rows' property names made names of their own to VB, which reads names without regard to letter
// case: a row whose property or member variable would be read as one that an earlier row has takes the
// lowest number from 2 that makes it a name no other row has or would have (customer_id and customerid
// give CustomerId and Customerid2). Answers "<column> is <new name>" for each renamed row, in row order.
std::vector<std::string> MakeNamesUnique(std::vector<ColumnRow>& rows);

// "' Declarations", an empty line, one "private <var> As <type>" per row, an empty line; CR LF after
// every line.
std::string GetClassDeclaresCode(const std::vector<ColumnRow>& rows);

// The default as a literal of the property's type: numbers the type holds, as they stand; Boolean
// True/False; text in double quotes (inner " doubled, a line break between literals as vbCrLf, vbLf or
// vbCr); dates as #...# or Now(). nullopt when the value is none of these.
std::optional<std::string> DefaultLiteral(std::string_view propType, std::string_view value);

// The lines of the Class_Initialize procedure (the header block as the options ask), for the rows with
// a default whose literal is known. A line VB could not hold (more than kMaxLineLength characters) is
// continued on the next lines, a text literal cut into literals joined by "&"; a default that even
// kMaxContinuations continued lines cannot hold is left out. Rows whose default is left out are named
// (by column) in `leftOut`: those that are no value of their type, and those too long.
inline constexpr std::size_t kMaxLineLength = 1023;
inline constexpr std::size_t kMaxContinuations = 24;
struct LeftOut {
    std::vector<std::string> notOfType, tooLong;
};
struct HeaderFormat {
    bool displayHeader = true, lineAfterHeader = true;
    std::string indent;       // TaHe5 tabs when InHe4 is on
    std::string commentChar;  // CoCh10
    long borderLength = 75;   // CoNu11
};
std::vector<std::string> DefaultsProcedure(const std::vector<ColumnRow>& rows, const HeaderFormat& format, LeftOut& leftOut);

// A statement as the lines VB holds: the line itself when it is short enough, else the head followed by
// the expression's pieces (literals in double quotes, other words, joined by " & "), continued with
// " & _" on lines that start with `indent`, a literal cut where it must; nullopt when that takes more
// than kMaxContinuations continued lines.
std::optional<std::vector<std::string>> ContinuedLines(std::string_view head, std::string_view expression,
                                                       std::string_view indent);

// A list (parameters) as the lines VB holds: `head`, the items separated by `separator`, then `tail`,
// continued after a separator with " _" on lines that start with `indent` where one line would be too long.
std::vector<std::string> ContinuedList(std::string_view head, const std::vector<std::string>& items,
                                       std::string_view separator, std::string_view tail, std::string_view indent);

// The collection class's code; CR LF after every line.
std::string GetCollectionCode(const std::vector<ColumnRow>& rows, std::string_view className,
                              std::string_view collectionPrefix, std::string_view objectPrefix);

// The saved collection file with the Item default member, the NewEnum enumerator and the class
// builder's keys. A missing "Attribute VB_Exposed" line puts the keys after the last module attribute;
// a missing member puts nothing for it. The text stays whole.
std::string AddCollectionAttributes(std::string_view fileText, std::string_view className);

}  // namespace modDBClassGenerator
