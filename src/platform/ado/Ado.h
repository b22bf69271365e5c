// ActiveX Data Objects as the database tools use them, over unixODBC: a Connection opened on an ODBC data
// source, forward-only Recordsets of its statements and of the catalog (tables, columns), and the list of
// data sources that unixODBC knows (user and system odbc.ini).
//
// Errors are raised as vb::Error whose number is the provider's HRESULT as the language sees it (a
// negative long): a refused login raises kAuthenticationFailed, a server that cannot be reached (or any
// other failure to connect, a time-out) kUnspecifiedError, a statement the engine refuses
// kErrorsInCommand. The description carries the driver's diagnostic, never the connection string.
//
// Text crosses this layer as the engine gives it: UTF-8 for both engines we run on (SQLite through
// "SQLite3", PostgreSQL through "PostgreSQL Unicode"/"PostgreSQL ANSI" on a UTF-8 database).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ado {

// HRESULTs as Err.Number holds them.
constexpr long HResult(std::uint32_t code) { return static_cast<long>(static_cast<std::int32_t>(code)); }
inline constexpr long kUnspecifiedError = HResult(0x80004005);      // E_FAIL
inline constexpr long kAuthenticationFailed = HResult(0x80040E4D);  // DB_SEC_E_AUTH_FAILED
inline constexpr long kErrorsInCommand = HResult(0x80040E14);       // DB_E_ERRORSINCOMMAND
inline constexpr long kObjectClosed = 3704;                          // "Operation is not allowed when the object is closed."

inline constexpr long adStateClosed = 0;
inline constexpr long adStateOpen = 1;

// Field type codes (DataTypeEnum).
inline constexpr int adEmpty = 0;
inline constexpr int adSmallInt = 2;
inline constexpr int adInteger = 3;
inline constexpr int adSingle = 4;
inline constexpr int adDouble = 5;
inline constexpr int adCurrency = 6;
inline constexpr int adDate = 7;
inline constexpr int adBoolean = 11;
inline constexpr int adDecimal = 14;
inline constexpr int adTinyInt = 16;
inline constexpr int adUnsignedTinyInt = 17;
inline constexpr int adBigInt = 20;
inline constexpr int adGUID = 72;
inline constexpr int adBinary = 128;
inline constexpr int adChar = 129;
inline constexpr int adWChar = 130;
inline constexpr int adNumeric = 131;
inline constexpr int adDBDate = 133;
inline constexpr int adDBTime = 134;
inline constexpr int adDBTimeStamp = 135;
inline constexpr int adVarChar = 200;
inline constexpr int adLongVarChar = 201;
inline constexpr int adVarWChar = 202;
inline constexpr int adLongVarWChar = 203;
inline constexpr int adVarBinary = 204;
inline constexpr int adLongVarBinary = 205;

// A calendar date and time of day, as the engine stores it (no time zone).
struct DateTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    long nanosecond = 0;
    auto operator<=>(const DateTime&) const = default;
};

// A field's value: Null, or the engine's value in the form its column type gives.
class Value {
public:
    enum class Kind { Null, Boolean, Integer, Real, Decimal, Date, Time, DateTime, Text, Binary };

    Value() = default;
    static Value Boolean(bool v);
    static Value Integer(std::int64_t v);
    static Value Real(double v);
    // An exact number as the engine writes it: optional "-", digits, optional "." and digits.
    static Value Decimal(std::string digits);
    static Value Date(DateTime v);
    static Value Time(DateTime v);
    static Value Timestamp(DateTime v);
    static Value Text(std::string utf8);
    static Value Binary(std::string bytes);

    Kind kind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    bool AsBoolean() const { return boolean_; }
    std::int64_t AsInteger() const { return integer_; }
    double AsReal() const { return real_; }
    const DateTime& AsDateTime() const { return date_; }
    // The decimal digits, the text or the bytes.
    const std::string& AsText() const { return text_; }

    // The value as text in the C locale: "" for Null; True/False; numbers with "." and round-trip
    // digits; dates as ISO 8601 ("2024-01-31", "13:45:00", "2024-01-31 13:45:00[.fff]").
    std::string ToString() const;
    bool operator==(const Value& other) const;

private:
    Kind kind_ = Kind::Null;
    bool boolean_ = false;
    std::int64_t integer_ = 0;
    double real_ = 0;
    DateTime date_;
    std::string text_;
};

struct Field {
    std::string Name;
    int Type = adEmpty;
    // The SQL Server name of the column's type ("varchar", "int", "bit", "datetime", ...).
    std::string TypeName;
    long DefinedSize = 0;
    ado::Value value;
};

// The fields of the current row, in column order; 0-based as ADO's Fields collection.
class Fields {
public:
    long Count() const { return static_cast<long>(fields_.size()); }
    const Field& Item(long index) const;
    // By name, without regard to case; 3265 when there is no such field.
    const Field& Item(std::string_view name) const;
    auto begin() const { return fields_.begin(); }
    auto end() const { return fields_.end(); }

private:
    friend class Recordset;
    std::vector<Field> fields_;
};

struct Handles;
struct StatementHandle;
struct Rows;

// A forward-only, read-only result: positioned on its first row when it opens.
class Recordset {
public:
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // ADO's BOF and EOF (named so because EOF is a macro of the C library): on a forward-only result
    // BOF is true only when there is no row at all.
    bool Bof() const { return bof_; }
    bool Eof() const { return eof_; }
    void MoveNext();
    void Close();
    long State() const { return statement_ ? adStateOpen : adStateClosed; }
    const ado::Fields& Fields() const { return fields_; }

private:
    friend class Connection;
    explicit Recordset(std::unique_ptr<StatementHandle> statement);
    // A result built here (the catalog's, filtered): the fields' names and types, and the rows.
    Recordset(std::vector<Field> columns, std::unique_ptr<Rows> rows);
    void Describe();
    void Fetch();
    std::unique_ptr<StatementHandle> statement_;
    std::unique_ptr<Rows> rows_;
    ado::Fields fields_;
    std::vector<short> sqlTypes_;
    bool bof_ = true, eof_ = true;
};

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Whole seconds for Open and for each statement; 0 waits without limit.
    long ConnectionTimeout = 15;
    long CommandTimeout = 30;

    // Opens on "DSN=<name>[;...]" with the user and password given apart (either may be empty: the data
    // source's own then apply). Raises kAuthenticationFailed or kUnspecifiedError.
    void Open(std::string_view connectionString, std::string_view user = {}, std::string_view password = {});
    long State() const;
    void Close();

    // Runs a statement; a statement without a result (DELETE, INSERT) answers nullptr.
    std::unique_ptr<Recordset> Execute(std::string_view statement);
    // Runs a statement with "?" markers, each bound to one text parameter.
    std::unique_ptr<Recordset> Execute(std::string_view statement, const std::vector<std::string>& textParameters);

    // The catalog: the base tables (fields TABLE_SCHEM, TABLE_NAME), and the columns of one table
    // (fields COLUMN_NAME, DATA_TYPE as the SQL Server type name, COLUMN_DEF as SQL Server gives a
    // default: in parentheses, "(getdate())" for the current date and time, Null for none; FIELD_TYPE
    // as a result's field would have it, TYPE_NAME as the engine names the type: "timestamptz").
    std::unique_ptr<Recordset> Tables();
    std::unique_ptr<Recordset> Columns(std::string_view schema, std::string_view table);
    // The tables that the foreign keys of a table name (fields PKTABLE_SCHEM, PKTABLE_NAME), each once.
    std::unique_ptr<Recordset> ForeignKeys(std::string_view schema, std::string_view table);
    // Each column of each foreign key of a table, by key and in the key's order (fields FK_NAME, KEY_SEQ,
    // PKTABLE_SCHEM, PKTABLE_NAME, FKCOLUMN_NAME, PKCOLUMN_NAME).
    std::unique_ptr<Recordset> ForeignKeyColumns(std::string_view schema, std::string_view table);

    // The character that quotes identifiers ("\"" for most engines, "" when the driver has none).
    std::string IdentifierQuoteChar();
    // The engine's name as its driver gives it ("SQLite", "PostgreSQL", "Microsoft SQL Server").
    std::string DbmsName();

private:
    void CheckOpen() const;
    std::unique_ptr<StatementHandle> NewStatement();
    // The columns of a table's primary key, in the key's order.
    std::vector<std::string> PrimaryKey(std::string_view schema, std::string_view table);
    std::shared_ptr<Handles> handles_;
};

// One data source of the ODBC administrator's list: its name and its driver's name.
struct DataSource {
    std::string Name;
    std::string Driver;
};
// The user data sources, then the system ones, as unixODBC lists them (ODBCINI, ODBCSYSINI).
std::vector<DataSource> DataSources();

// The connection string for a data source name: "DSN=" + name, the name in braces (every "}" doubled)
// when it holds ";", "{" or "}", so that it cannot add attributes of its own.
std::string DsnConnectionString(std::string_view dsn);

}  // namespace ado
