/*
 * Reaches databases through the ODBC driver manager and turns its handles, return codes and typed
 * columns into connections, forward-only results and values. A connection has to be opened first;
 * each statement then gets a handle of its own, which shares ownership of the connection's handles
 * and passes into the Recordset that reads it. Rows come one at a time, either from the driver or
 * from a queue built in memory. The catalogue calls use that queue: they read the driver's answer
 * to its end, filter and reshape it, and hand out the result as an ordinary Recordset. A failed
 * connect, statement or fetch raises an error with the driver's diagnostic text.
 */
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <deque>
#include <map>
#include <set>
#include <utility>

#include "platform/ado/Ado.h"
#include "platform/ado/OdbcEngine.h"
#include "platform/os/Adapter.h"
#include "platform/vb/Error.h"

namespace ado {

// The driver manager's calls, from the adapter library, which is opened at the first of them.
const OdbcEngine& Odbc() { return os::Adapter<OdbcEngine>("ado", kOdbcEngineEntry); }

// ---- handles -------------------------------------------------------------------------------------------

struct Handles {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    // Set only after a successful connect, so that handles left from a failed Open are freed
    // without a disconnect.
    bool connected = false;
    ~Handles() {
        // ODBC wants this order: a connection handle can be freed only once disconnected, and the
        // environment only after its connections are gone.
        if (connected) Odbc().SQLDisconnect(dbc);
        if (dbc != SQL_NULL_HDBC) Odbc().SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        if (env != SQL_NULL_HENV) Odbc().SQLFreeHandle(SQL_HANDLE_ENV, env);
    }
};

// One ODBC statement with what must live as long as it does. The destructor's body runs before the
// members are destroyed, so the statement is freed while its bound buffers and its connection
// still exist.
struct StatementHandle {
    std::shared_ptr<Handles> owner;  // the connection stays while a result of it is read
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    std::vector<std::string> parameters;  // bound buffers live as long as the statement
    // One length per parameter. The driver holds the addresses of these elements after binding, so
    // the vector must not change size from then until the statement has run.
    std::vector<SQLLEN> lengths;
    ~StatementHandle() {
        if (stmt != SQL_NULL_HSTMT) Odbc().SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    }
};

// The rows of a result built in memory. Each row must hold at least as many values as the
// Recordset has fields, because Fetch indexes it by field; a deque lets Fetch drop rows from the
// front cheaply.
struct Rows {
    std::deque<std::vector<Value>> rows;
};

namespace {

constexpr std::string_view kSource = "Microsoft OLE DB Provider for ODBC Drivers";

// What a failed call left on its handle: the SQLSTATE of the first record and the messages of the
// records joined by blanks.
struct Diagnostic {
    std::string state;
    std::string message;
};

// Reads the handle's diagnostic records from number 1 until the driver has no more. It has to run
// before another ODBC call on the same handle, since such a call discards the records.
Diagnostic Diagnose(SQLSMALLINT type, SQLHANDLE handle) {
    Diagnostic d;
    for (SQLSMALLINT i = 1;; ++i) {
        SQLCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLCHAR text[1024] = {};
        SQLSMALLINT len = 0;
        // SQL_SUCCEEDED also accepts success with information, so a message longer than the buffer
        // is taken in its cut form instead of ending the loop.
        if (!SQL_SUCCEEDED(Odbc().SQLGetDiagRec(type, handle, i, state, &native, text, sizeof text, &len))) break;
        if (d.state.empty()) d.state = reinterpret_cast<const char*>(state);
        if (!d.message.empty()) d.message += " ";
        d.message += reinterpret_cast<const char*>(text);
    }
    // Keeps the error text from being empty when the handle holds no record; the state stays empty
    // then, and RaiseFrom gives "[] Unspecified error".
    if (d.message.empty()) d.message = "Unspecified error";
    return d;
}

// Raises the handle's diagnostic under the given number, in the form "[SQLSTATE] message". It does
// not return, which ReadChunks and the other readers rely on after a failed call.
[[noreturn]] void RaiseFrom(SQLSMALLINT type, SQLHANDLE handle, long number) {
    const Diagnostic d = Diagnose(type, handle);
    vb::Raise(number, std::string(kSource), "[" + d.state + "] " + d.message);
}

// SQL_NO_DATA passes as success: under ODBC 3 a DELETE or UPDATE that touches no row answers with
// it, and that is no error.
void Check(SQLRETURN rc, SQLSMALLINT type, SQLHANDLE handle, long number = kErrorsInCommand) {
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) RaiseFrom(type, handle, number);
}

// Only `text` is lowered, so `what` must be given in lower case or it cannot match.
bool Contains(std::string text, std::string_view what) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text.find(what) != std::string::npos;
}

// A refused login as the drivers word it: SQLSTATE class 28, or PostgreSQL's 08001 naming the reason.
bool LoginRefused(const Diagnostic& d) {
    // The state comes from the first record alone, while the phrases are looked for in the joined
    // messages. A match makes Open raise kAuthenticationFailed instead of kUnspecifiedError.
    return d.state.starts_with("28") || Contains(d.message, "password authentication failed") ||
           Contains(d.message, "authentication failed") || Contains(d.message, "login failed") ||
           Contains(d.message, "no password supplied") || Contains(d.message, "password must be supplied");
}

// Taking each char as unsigned matters for UTF-8: bytes above 127 would otherwise reach tolower as
// negative numbers, for which the C library defines no result.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// ODBC declares its input texts without const, hence the cast. The string must outlive the call,
// and for calls given SQL_NTS its terminator marks the end, so a string_view has to be copied into
// a string first.
SQLCHAR* Text(const std::string& s) { return reinterpret_cast<SQLCHAR*>(const_cast<char*>(s.data())); }

// ---- types ---------------------------------------------------------------------------------------------

int AdoType(SQLSMALLINT sqlType) {
    // Dates and times are listed under both their ODBC 3 and ODBC 2 codes, so a driver that
    // reports the older ones gets the same field types.
    switch (sqlType) {
        case SQL_CHAR: return adChar;
        case SQL_VARCHAR: return adVarChar;
        case SQL_LONGVARCHAR: return adLongVarChar;
        case SQL_WCHAR: return adWChar;
        case SQL_WVARCHAR: return adVarWChar;
        case SQL_WLONGVARCHAR: return adLongVarWChar;
        case SQL_DECIMAL: return adNumeric;
        case SQL_NUMERIC: return adNumeric;
        case SQL_SMALLINT: return adSmallInt;
        case SQL_INTEGER: return adInteger;
        case SQL_TINYINT: return adUnsignedTinyInt;
        case SQL_BIGINT: return adBigInt;
        case SQL_REAL: return adSingle;
        case SQL_FLOAT:
        case SQL_DOUBLE: return adDouble;
        case SQL_BIT: return adBoolean;
        case SQL_TYPE_DATE:
        case SQL_DATE: return adDBDate;
        case SQL_TYPE_TIME:
        case SQL_TIME: return adDBTime;
        case SQL_TYPE_TIMESTAMP:
        case SQL_TIMESTAMP: return adDBTimeStamp;
        case SQL_BINARY: return adBinary;
        case SQL_VARBINARY: return adVarBinary;
        case SQL_LONGVARBINARY: return adLongVarBinary;
        case SQL_GUID: return adGUID;
        // Fits ReadValue, which reads a type it does not know as characters.
        default: return adVarChar;
    }
}

std::string ServerTypeName(SQLSMALLINT sqlType) {
    // The cases must stay the same as in AdoType, or a field's Type and TypeName would contradict
    // each other. Here decimal and numeric keep separate names, although both have the type
    // adNumeric.
    switch (sqlType) {
        case SQL_CHAR: return "char";
        case SQL_VARCHAR: return "varchar";
        case SQL_LONGVARCHAR: return "text";
        case SQL_WCHAR: return "nchar";
        case SQL_WVARCHAR: return "nvarchar";
        case SQL_WLONGVARCHAR: return "ntext";
        case SQL_DECIMAL: return "decimal";
        case SQL_NUMERIC: return "numeric";
        case SQL_SMALLINT: return "smallint";
        case SQL_INTEGER: return "int";
        case SQL_TINYINT: return "tinyint";
        case SQL_BIGINT: return "bigint";
        case SQL_REAL: return "real";
        case SQL_FLOAT:
        case SQL_DOUBLE: return "float";
        case SQL_BIT: return "bit";
        case SQL_TYPE_DATE:
        case SQL_DATE: return "date";
        case SQL_TYPE_TIME:
        case SQL_TIME: return "time";
        case SQL_TYPE_TIMESTAMP:
        case SQL_TIMESTAMP: return "datetime";
        case SQL_BINARY: return "binary";
        case SQL_VARBINARY: return "varbinary";
        case SQL_LONGVARBINARY: return "image";
        case SQL_GUID: return "uniqueidentifier";
        default: return "varchar";
    }
}

// Reads a long character or binary column piece by piece.
bool ReadChunks(SQLHSTMT stmt, SQLUSMALLINT col, SQLSMALLINT cType, std::string& out) {
    // Answers false for a database NULL, with `out` empty, so the caller can tell NULL from an
    // empty text. A text of 10000 characters takes three calls: the remaining length is reported
    // as 10000, 5905 and 1810, and 4095, 4095 and 1810 characters are appended.
    out.clear();
    char buf[4096];
    // Character data ends with a NUL in each piece, which takes one byte of the buffer and must
    // not be copied; binary data has none.
    const SQLLEN terminator = cType == SQL_C_CHAR ? 1 : 0;
    for (;;) {
        SQLLEN ind = 0;
        const SQLRETURN rc = Odbc().SQLGetData(stmt, col, cType, buf, sizeof buf, &ind);
        if (rc == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(rc)) RaiseFrom(SQL_HANDLE_STMT, stmt, kUnspecifiedError);
        if (ind == SQL_NULL_DATA) return false;
        // The piece fills the buffer, or the driver cannot tell the length. SQL_SUCCESS then means
        // that the value ended exactly at the buffer's edge, as a text of 4095 characters does;
        // otherwise another piece follows.
        if (ind == SQL_NO_TOTAL || ind >= static_cast<SQLLEN>(sizeof buf) - terminator) {
            out.append(buf, sizeof buf - terminator);
            if (rc == SQL_SUCCESS) break;
        } else {
            // The length left is smaller than the buffer, so this was the last piece and no
            // further call is needed.
            out.append(buf, static_cast<std::size_t>(ind));
            break;
        }
    }
    return true;
}

// A time of day as the engines write it, "hh:mm:ss" with up to nine digits of a fraction; nullopt for
// any other text (a time with its zone, a driver's own form), which is then kept as text.
std::optional<DateTime> TimeOfDay(std::string_view text) {
    // Reads exactly `digits` digits from position `at`. It fails when the text is too short, holds
    // another character there or gives a number above `limit`, so "7:05:00" is refused at its
    // colon.
    auto number = [&](std::size_t at, std::size_t digits, int limit, int& value) {
        if (at + digits > text.size()) return false;
        value = 0;
        for (std::size_t i = at; i < at + digits; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            value = value * 10 + (text[i] - '0');
        }
        return value <= limit;
    };
    DateTime t;
    // The length is tested before the separators are looked at, so positions 2 and 5 exist. A leap
    // second such as "23:59:60" is over the limit and stays text.
    if (!number(0, 2, 23, t.hour) || text.size() < 8 || text[2] != ':' || !number(3, 2, 59, t.minute) || text[5] != ':' ||
        !number(6, 2, 59, t.second))
        return std::nullopt;
    if (text.size() == 8) return t;
    // What follows the eight characters of "hh:mm:ss" and the point. A point without digits, or
    // with more than nine, is refused; nine digits still fit an int.
    const std::size_t digits = text.size() - 9;
    if (text[8] != '.' || digits == 0 || digits > 9) return std::nullopt;
    int fraction = 0;
    if (!number(9, digits, 999999999, fraction)) return std::nullopt;
    t.nanosecond = fraction;
    // Scales the fraction to nanoseconds: "13:45:00.25" has two digits and the number 25, which is
    // multiplied by ten seven times to 250000000.
    for (std::size_t i = digits; i < 9; ++i) t.nanosecond *= 10;
    return t;
}

// ODBC counts the fraction of a timestamp in billionths of a second, the unit of
// DateTime::nanosecond, so it is taken over unscaled.
DateTime FromStruct(const SQL_TIMESTAMP_STRUCT& t) {
    return DateTime{t.year, t.month, t.day, t.hour, t.minute, t.second, static_cast<long>(t.fraction)};
}

// Reads one column of the row the statement stands on; a database NULL becomes the Null value
// whatever the type. `sqlType` is the type that Describe settled on, which may differ from the
// driver's own answer.
Value ReadValue(SQLHSTMT stmt, SQLUSMALLINT col, SQLSMALLINT sqlType) {
    SQLLEN ind = 0;
    // For targets of fixed size, which one call fills. It answers false for NULL, in which case
    // the target keeps its initial value and must not be used.
    auto get = [&](SQLSMALLINT cType, void* target, SQLLEN size) {
        const SQLRETURN rc = Odbc().SQLGetData(stmt, col, cType, target, size, &ind);
        if (!SQL_SUCCEEDED(rc)) RaiseFrom(SQL_HANDLE_STMT, stmt, kUnspecifiedError);
        return ind != SQL_NULL_DATA;
    };
    switch (sqlType) {
        case SQL_BIT: {
            unsigned char b = 0;
            return get(SQL_C_BIT, &b, sizeof b) ? Value::Boolean(b != 0) : Value();
        }
        case SQL_SMALLINT:
        case SQL_INTEGER:
        case SQL_TINYINT:
        case SQL_BIGINT: {
            // The integer types share one 64-bit target and the driver widens the value, so
            // callers meet a single integer kind.
            SQLBIGINT v = 0;
            return get(SQL_C_SBIGINT, &v, sizeof v) ? Value::Integer(v) : Value();
        }
        case SQL_REAL:
        case SQL_FLOAT:
        case SQL_DOUBLE: {
            double v = 0;
            return get(SQL_C_DOUBLE, &v, sizeof v) ? Value::Real(v) : Value();
        }
        case SQL_DECIMAL:
        case SQL_NUMERIC: {
            // Read as characters, because a double would lose digits of a long exact number.
            std::string digits;
            if (!ReadChunks(stmt, col, SQL_C_CHAR, digits)) return {};
            // A driver that formats under a locale writes a decimal comma: the value is the same number.
            std::replace(digits.begin(), digits.end(), ',', '.');
            return Value::Decimal(std::move(digits));
        }
        case SQL_TYPE_DATE:
        case SQL_DATE: {
            SQL_DATE_STRUCT d{};
            if (!get(SQL_C_TYPE_DATE, &d, sizeof d)) return {};
            return Value::Date(DateTime{d.year, d.month, d.day});
        }
        case SQL_TYPE_TIME:
        case SQL_TIME: {
            // ODBC's time structure has no fraction of a second: the time is read as its text.
            std::string text;
            if (!ReadChunks(stmt, col, SQL_C_CHAR, text)) return {};
            // A text that TimeOfDay refuses, such as "13:45:00+02" with its zone, is kept as it
            // came rather than cut down to a time.
            if (auto time = TimeOfDay(text)) return Value::Time(*time);
            return Value::Text(std::move(text));
        }
        case SQL_TYPE_TIMESTAMP:
        case SQL_TIMESTAMP: {
            SQL_TIMESTAMP_STRUCT t{};
            return get(SQL_C_TYPE_TIMESTAMP, &t, sizeof t) ? Value::Timestamp(FromStruct(t)) : Value();
        }
        case SQL_BINARY:
        case SQL_VARBINARY:
        case SQL_LONGVARBINARY: {
            std::string bytes;
            return ReadChunks(stmt, col, SQL_C_BINARY, bytes) ? Value::Binary(std::move(bytes)) : Value();
        }
        default: {
            // Character columns, GUIDs and types unknown here all arrive as the text the driver
            // makes of them.
            std::string text;
            return ReadChunks(stmt, col, SQL_C_CHAR, text) ? Value::Text(std::move(text)) : Value();
        }
    }
}

// A connection string's DSN attribute when it has no other: "DSN=name" or "DSN={na;me}".
std::optional<std::string> LoneDsn(std::string_view cs) {
    while (!cs.empty() && cs.back() == ';') cs.remove_suffix(1);
    // An answer lets Open use SQLConnect with the bare name; nullopt sends the whole string to
    // SQLDriverConnect. The key is matched without regard to case, so "dsn={na;me};" gives the
    // name na;me.
    if (cs.size() < 4) return std::nullopt;
    std::string key(cs.substr(0, 4));
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::toupper(c); });
    if (key != "DSN=") return std::nullopt;
    std::string_view rest = cs.substr(4);
    if (rest.starts_with('{')) {
        std::string name;
        std::size_t i = 1;
        for (; i < rest.size(); ++i) {
            // A doubled brace inside the braces stands for one, so "{a}}b}" gives a}b; a single
            // one closes the name.
            if (rest[i] == '}') {
                if (i + 1 < rest.size() && rest[i + 1] == '}') {
                    name += '}';
                    ++i;
                    continue;
                }
                break;
            }
            name += rest[i];
        }
        // The closing brace must be the last character. An unclosed name fails here too, since `i`
        // then equals the size, as does a string with further attributes after the brace.
        if (i + 1 != rest.size()) return std::nullopt;
        return name;
    }
    // A semicolon outside braces starts another attribute, so the string holds more than a data
    // source name.
    if (rest.find(';') != std::string_view::npos) return std::nullopt;
    return std::string(rest);
}

// The reverse of what LoneDsn undoes: a}b becomes {a}}b}. Within the braces a semicolon is part of
// the value and does not end the attribute.
std::string Braced(std::string_view value) {
    std::string r = "{";
    for (char c : value) {
        r += c;
        if (c == '}') r += '}';
    }
    return r + "}";
}

}  // namespace

std::string DsnConnectionString(std::string_view dsn) {
    // A name without special characters stays bare. LoneDsn reads either form back to the same
    // name.
    if (dsn.find_first_of(";{}") == std::string_view::npos) return "DSN=" + std::string(dsn);
    return "DSN=" + Braced(dsn);
}

// ---- Fields ------------------------------------------------------------------------------------------

const Field& Fields::Item(long index) const {
    // A negative index is tested before the cast to an unsigned type, which would turn it into a
    // huge position.
    if (index < 0 || index >= Count())
        vb::Raise(3265, "ADODB.Fields", "Item cannot be found in the collection corresponding to the requested name or ordinal.");
    return fields_[static_cast<std::size_t>(index)];
}

const Field& Fields::Item(std::string_view name) const {
    auto lower = [](std::string_view s) {
        std::string r(s);
        std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return std::tolower(c); });
        return r;
    };
    const std::string wanted = lower(name);
    // The first match wins: when a join yields two columns of one name, the later one is not found
    // by name and has to be read by its index.
    for (const Field& f : fields_)
        if (lower(f.Name) == wanted) return f;
    vb::Raise(3265, "ADODB.Fields", "Item cannot be found in the collection corresponding to the requested name or ordinal.");
}

// ---- Recordset ---------------------------------------------------------------------------------------

Recordset::Recordset(std::unique_ptr<StatementHandle> statement) : statement_(std::move(statement)) {
    // Describe has to come first, because Fetch reads as many columns as it found, by the types it
    // recorded. After the first fetch both flags are true for an empty result and false otherwise;
    // bof_ does not change again.
    Describe();
    Fetch();
    bof_ = eof_;
}

// Serves the catalogue calls. The columns must be in the order of the values in each row, because
// Fetch pairs them by position alone.
Recordset::Recordset(std::vector<Field> columns, std::unique_ptr<Rows> rows) : rows_(std::move(rows)) {
    fields_.fields_ = std::move(columns);
    Fetch();
    bof_ = eof_;
}

Recordset::~Recordset() = default;

// Fills fields_ and sqlTypes_ side by side, so that one index names a column in both. ODBC counts
// columns from 1, the vectors from 0.
void Recordset::Describe() {
    SQLSMALLINT count = 0;
    Check(Odbc().SQLNumResultCols(statement_->stmt, &count), SQL_HANDLE_STMT, statement_->stmt);
    for (SQLSMALLINT i = 1; i <= count; ++i) {
        SQLCHAR name[512] = {};
        SQLSMALLINT nameLen = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        Check(Odbc().SQLDescribeCol(statement_->stmt, static_cast<SQLUSMALLINT>(i), name, sizeof name, &nameLen, &type, &size,
                             &digits, &nullable),
              SQL_HANDLE_STMT, statement_->stmt);
        if (type == SQL_VARCHAR || type == SQL_CHAR || type == SQL_WVARCHAR) {
            // SQLite's driver describes a DECIMAL or NUMERIC column as text; its declared type tells.
            SQLCHAR declared[128] = {};
            SQLSMALLINT declaredLen = 0;
            // When the driver cannot give the declared type name, the column simply stays text.
            if (SQL_SUCCEEDED(Odbc().SQLColAttribute(statement_->stmt, static_cast<SQLUSMALLINT>(i), SQL_DESC_TYPE_NAME, declared,
                                              sizeof declared, &declaredLen, nullptr))) {
                const std::string t = Lower(reinterpret_cast<const char*>(declared));
                // Testing only the start covers a type with its precision, such as DECIMAL(10,2).
                // The changed type steers the field's type code, its type name and the way
                // ReadValue reads it.
                if (t.starts_with("decimal") || t.starts_with("numeric")) type = SQL_NUMERIC;
            }
        }
        Field f;
        f.Name = reinterpret_cast<const char*>(name);
        f.Type = AdoType(type);
        f.TypeName = ServerTypeName(type);
        f.DefinedSize = static_cast<long>(size);
        fields_.fields_.push_back(std::move(f));
        sqlTypes_.push_back(type);
    }
}

// Loads the next row into fields_ or sets eof_. At the end the fields are not cleared, so they
// still hold the last row's values and Eof has to be asked before they are read.
void Recordset::Fetch() {
    if (rows_) {
        if (rows_->rows.empty()) {
            eof_ = true;
            return;
        }
        // The row is copied into the fields and then dropped from the queue, so a result in memory
        // can be read only once and forwards, like one from the driver.
        for (std::size_t i = 0; i < fields_.fields_.size(); ++i) fields_.fields_[i].value = rows_->rows.front()[i];
        rows_->rows.pop_front();
        eof_ = false;
        return;
    }
    const SQLRETURN rc = Odbc().SQLFetch(statement_->stmt);
    if (rc == SQL_NO_DATA) {
        eof_ = true;
        return;
    }
    if (!SQL_SUCCEEDED(rc)) RaiseFrom(SQL_HANDLE_STMT, statement_->stmt, kUnspecifiedError);
    // Columns are read from left to right because many drivers allow SQLGetData only in ascending
    // order. A corrected type in sqlTypes_ applies to each row in the same way.
    for (std::size_t i = 0; i < fields_.fields_.size(); ++i)
        fields_.fields_[i].value = ReadValue(statement_->stmt, static_cast<SQLUSMALLINT>(i + 1), sqlTypes_[i]);
    eof_ = false;
}

void Recordset::MoveNext() {
    // Close empties both sources, so a Recordset with neither is closed; without this test Fetch
    // would go on to use a null statement.
    if (!statement_ && !rows_) vb::Raise(kObjectClosed, "ADODB.Recordset", "Operation is not allowed when the object is closed.");
    // Moving on from the end is an error, not a silent stop, so a loop has to test Eof before each
    // MoveNext, as the loops in the catalogue calls do.
    if (eof_) vb::Raise(3021, "ADODB.Recordset", "Either BOF or EOF is True, or the current record has been deleted.");
    Fetch();
}

// Gives up the statement and, with it, its share in the connection's handles. The values last
// fetched stay in fields_.
void Recordset::Close() {
    statement_.reset();
    rows_.reset();
}

// ---- Connection --------------------------------------------------------------------------------------

Connection::Connection() = default;
// Drops only this object's share of the handles. A Recordset still being read keeps them, and the
// disconnect follows when the last share goes.
Connection::~Connection() = default;

long Connection::State() const { return handles_ && handles_->connected ? adStateOpen : adStateClosed; }

// State is closed at once, but the link to the server stays up while a statement of this
// connection exists, since the statement shares the handles.
void Connection::Close() { handles_.reset(); }

void Connection::CheckOpen() const {
    if (State() != adStateOpen)
        vb::Raise(kObjectClosed, "ADODB.Connection", "Operation is not allowed when the object is closed.");
}

// The handles are built in a local object and become the connection's own only on success. A
// failure on the way therefore leaves the connection closed, and the destructor of Handles frees
// whatever was allocated.
void Connection::Open(std::string_view connectionString, std::string_view user, std::string_view password) {
    if (State() == adStateOpen) vb::Raise(3705, "ADODB.Connection", "Operation is not allowed when the object is open.");
    auto h = std::make_shared<Handles>();
    if (!SQL_SUCCEEDED(Odbc().SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h->env)))
        vb::Raise(kUnspecifiedError, std::string(kSource), "The ODBC environment cannot be created.");
    // ODBC requires the version before a connection handle can be allocated from the environment.
    // The number itself travels in the pointer argument.
    Odbc().SQLSetEnvAttr(h->env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!SQL_SUCCEEDED(Odbc().SQLAllocHandle(SQL_HANDLE_DBC, h->env, &h->dbc))) RaiseFrom(SQL_HANDLE_ENV, h->env, kUnspecifiedError);
    // The login time-out has to be set before connecting to have an effect on it; a later change
    // of ConnectionTimeout does not reach this handle.
    Odbc().SQLSetConnectAttr(h->dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(ConnectionTimeout)), 0);
    SQLRETURN rc;
    const std::string u(user), p(password);
    if (auto dsn = LoneDsn(connectionString)) {
        // The name, user and password go as separate arguments, so none of them needs quoting
        // here.
        rc = Odbc().SQLConnect(h->dbc, Text(*dsn), SQL_NTS, Text(u), SQL_NTS, Text(p), SQL_NTS);
    } else {
        // The user and password are attributes of their own, braced, so they cannot add any.
        std::string cs(connectionString);
        // Ends the caller's last attribute before others are added: "Driver=X" with the user app
        // and the password p;w becomes "Driver=X;UID={app};PWD={p;w};". An empty user or password
        // adds nothing.
        if (!cs.empty() && cs.back() != ';') cs += ';';
        if (!u.empty()) cs += "UID=" + Braced(u) + ";";
        if (!p.empty()) cs += "PWD=" + Braced(p) + ";";
        SQLSMALLINT outLen = 0;
        // With SQL_DRIVER_NOPROMPT the driver opens no dialog; a string that lacks something it
        // needs fails instead.
        rc = Odbc().SQLDriverConnect(h->dbc, nullptr, Text(cs), SQL_NTS, nullptr, 0, &outLen, SQL_DRIVER_NOPROMPT);
    }
    if (!SQL_SUCCEEDED(rc)) {
        // The diagnostic is read while `h` still owns the connection handle; the raise then
        // releases it.
        const Diagnostic d = Diagnose(SQL_HANDLE_DBC, h->dbc);
        vb::Raise(LoginRefused(d) ? kAuthenticationFailed : kUnspecifiedError, std::string(kSource),
                  "[" + d.state + "] " + d.message);
    }
    h->connected = true;
    handles_ = std::move(h);
}

// The common start of statements and catalogue calls. It raises when the connection is closed, so
// callers may use handles_ after it without a test of their own.
std::unique_ptr<StatementHandle> Connection::NewStatement() {
    CheckOpen();
    auto s = std::make_unique<StatementHandle>();
    // Shared before the handle is allocated, so the statement cannot outlive the connection it
    // belongs to.
    s->owner = handles_;
    if (!SQL_SUCCEEDED(Odbc().SQLAllocHandle(SQL_HANDLE_STMT, handles_->dbc, &s->stmt)))
        RaiseFrom(SQL_HANDLE_DBC, handles_->dbc, kUnspecifiedError);
    // CommandTimeout is read for each new statement, so a change applies from the next one on. A
    // driver that does not take the attribute does not stop the statement.
    Odbc().SQLSetStmtAttr(s->stmt, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(CommandTimeout)), 0);
    return s;
}

std::unique_ptr<Recordset> Connection::Execute(std::string_view statement) { return Execute(statement, {}); }

// Without parameters the statement runs directly; with them it is prepared, bound and then
// executed. The copy in `sql` supplies the terminator that a string_view lacks.
std::unique_ptr<Recordset> Connection::Execute(std::string_view statement, const std::vector<std::string>& textParameters) {
    auto s = NewStatement();
    const std::string sql(statement);
    if (textParameters.empty()) {
        Check(Odbc().SQLExecDirect(s->stmt, Text(sql), SQL_NTS), SQL_HANDLE_STMT, s->stmt);
    } else {
        Check(Odbc().SQLPrepare(s->stmt, Text(sql), SQL_NTS), SQL_HANDLE_STMT, s->stmt);
        // The driver reads the bound buffers only at SQLExecute, so the texts are copied into the
        // statement and both vectors get their final size before the first address is taken.
        s->parameters = textParameters;
        s->lengths.assign(textParameters.size(), SQL_NTS);
        for (std::size_t i = 0; i < s->parameters.size(); ++i) {
            std::string& v = s->parameters[i];
            // An empty text is bound with a column size of 1, since drivers may refuse a size of
            // 0. The size counts bytes, not characters, and the buffer length includes the
            // terminator that SQL_NTS makes the driver look for.
            Check(Odbc().SQLBindParameter(s->stmt, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                                   std::max<SQLULEN>(v.size(), 1), 0, v.data(), static_cast<SQLLEN>(v.size() + 1),
                                   &s->lengths[i]),
                  SQL_HANDLE_STMT, s->stmt);
        }
        Check(Odbc().SQLExecute(s->stmt), SQL_HANDLE_STMT, s->stmt);
    }
    SQLSMALLINT columns = 0;
    Check(Odbc().SQLNumResultCols(s->stmt, &columns), SQL_HANDLE_STMT, s->stmt);
    // No columns means no result to read, so the statement is released on return and the caller
    // has to expect a null pointer.
    if (columns == 0) return nullptr;
    // The constructor is private to Recordset and its friends, which make_unique is not, hence the
    // plain new.
    return std::unique_ptr<Recordset>(new Recordset(std::move(s)));
}

namespace {

// Gives an empty text when the driver does not answer. Literal takes that as no escape character,
// and IdentifierQuoteChar as no quoting.
std::string GetInfoText(SQLHDBC dbc, SQLUSMALLINT what) {
    SQLCHAR buf[256] = {};
    SQLSMALLINT len = 0;
    if (!SQL_SUCCEEDED(Odbc().SQLGetInfo(dbc, what, buf, sizeof buf, &len))) return {};
    return reinterpret_cast<const char*>(buf);
}

// A catalog argument matched literally: the pattern characters escaped with the driver's escape.
std::string Literal(std::string_view name, const std::string& escape) {
    if (escape.empty()) return std::string(name);
    std::string r;
    for (char c : name) {
        // The escape is itself escaped, or it would change the meaning of the character after it.
        // With a backslash as the escape, my_table becomes my\_table.
        if (c == '_' || c == '%' || escape.find(c) == 0) r += escape;
        r += c;
    }
    return r;
}

// Takes the named fields of the current row in the order asked for, which fixes the indexes the
// callers use. A name the driver's result does not have raises 3265.
std::vector<Value> Row(Recordset& rs, std::initializer_list<std::string_view> names) {
    std::vector<Value> row;
    for (std::string_view n : names) row.push_back(rs.Fields().Item(n).value);
    return row;
}

// Describes a column of a result in memory; its value stays Null until Fetch fills it.
Field Column(std::string name, int type) {
    Field f;
    f.Name = std::move(name);
    f.Type = type;
    f.TypeName = type == adSmallInt ? "smallint" : "varchar";
    return f;
}

// A number as a default writes it: an optional sign, digits with at most one point, an optional exponent.
bool IsNumber(std::string_view s) {
    // The sign is optional but a digit is not: "-" and "." fail because `digits` stays false.
    std::size_t i = s.starts_with('-') || s.starts_with('+') ? 1 : 0;
    bool digits = false, point = false;
    for (; i < s.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(s[i]))) digits = true;
        else if (s[i] == '.' && !point) point = true;
        else break;
    }
    // An exponent counts only after a digit and needs digits of its own: "1.5e3" passes, "1e" and
    // "1e+" do not.
    if (digits && i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '-' || s[j] == '+')) ++j;
        const std::size_t first = j;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
        if (j == first) return false;
        i = j;
    }
    // The whole text must have been used up, so "12 kg" is no number.
    return digits && i == s.size();
}

// A column default as SQL Server shows it: in parentheses, "(getdate())" for the current time. Engines
// write a default bare ("0", "'abc'") and PostgreSQL adds casts ("'abc'::character varying"), also to
// a number of a number's column, in quotes ("'-7'::integer"): that is the number.
// SQLite's driver gives "NULL" for no default and a text default without its quotes.
Value ServerDefault(const Value& raw, bool characterColumn, bool numericColumn) {
    if (raw.IsNull()) return raw;
    // Works on the default's text, without trailing blanks. The result is either Null for no
    // default or the expression in one pair of parentheses.
    std::string d = raw.ToString();
    while (!d.empty() && d.back() == ' ') d.pop_back();
    if (d.empty()) return Value();
    const std::string lower = Lower(d);
    if (lower == "null") return Value();
    // The whole text has to match, in any case, so an expression that merely contains now() is
    // kept as an expression.
    if (lower == "now()" || lower == "current_timestamp" || lower == "getdate()" || lower == "datetime('now')" ||
        lower == "(datetime('now'))" || lower == "('now'::text)::timestamp without time zone" ||
        lower == "localtimestamp" || lower == "(getdate())")
        return Value::Text("(getdate())");
    // PostgreSQL's trailing casts after a literal: 'abc'::character varying, (0)::numeric.
    if (!d.empty() && (d.front() == '\'' || d.front() == '(' || std::isdigit(static_cast<unsigned char>(d.front())) ||
                       d.front() == '-')) {
        // The last "::" is taken as the cast, so "'abc'::character varying" becomes 'abc' and is
        // returned as ('abc').
        const auto cast = d.rfind("::");
        // A quote after the "::" shows that it lies inside the literal, as in 'a::b', which must
        // not be cut.
        if (cast != std::string::npos && d.find('\'', cast) == std::string::npos) {
            d = d.substr(0, cast);
            // In a number's column "'-7'::integer" ends up as (-7). In a text column the quotes
            // stay, because there '7' is a text.
            if (numericColumn && d.size() > 2 && d.front() == '\'' && d.back() == '\'' && IsNumber(d.substr(1, d.size() - 2)))
                d = d.substr(1, d.size() - 2);
        }
        // Takes off parentheses already present, since the last line adds a pair: "(0)::numeric"
        // becomes (0) and not ((0)).
        if (d.size() > 2 && d.front() == '(' && d.back() == ')') d = d.substr(1, d.size() - 2);
    } else if (characterColumn && d.find('(') == std::string::npos) {
        // A text default given without its quotes (SQLite's driver) still holds the declaration's
        // doubled quotes: 'it''s' comes as it''s. The doubling is the literal's, so it is undone before
        // the text is quoted again, else every quote would come back twice.
        std::string quoted = "'";
        // Skips the first of two adjoining quotes and writes two for the one that is left; a quote
        // that stands alone is doubled as well. Text with an opening parenthesis does not get
        // here, so a call such as nextval('s') remains an expression.
        for (std::size_t i = 0; i < d.size(); ++i) {
            if (d[i] == '\'' && i + 1 < d.size() && d[i + 1] == '\'') ++i;
            quoted += d[i] == '\'' ? std::string("''") : std::string(1, d[i]);
        }
        d = quoted + "'";
    }
    return Value::Text("(" + d + ")");
}

// A PostgreSQL column's default as the catalogue writes it, whole (Null when it has none).
Value PostgresDefault(Connection& connection, const std::string& schema, const std::string& table, const std::string& column) {
    // Runs as a statement of its own on the connection while Columns is still reading its result.
    // The three names are bound as parameters and compared exactly, not as patterns.
    auto rs = connection.Execute("SELECT pg_catalog.pg_get_expr(d.adbin, d.adrelid) FROM pg_catalog.pg_attrdef d"
                                 " JOIN pg_catalog.pg_attribute a ON a.attrelid = d.adrelid AND a.attnum = d.adnum"
                                 " JOIN pg_catalog.pg_class c ON c.oid = d.adrelid"
                                 " JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
                                 " WHERE n.nspname = ? AND c.relname = ? AND a.attname = ?",
                                 {schema, table, column});
    // Null when the query finds no default for the column.
    return rs && !rs->Eof() ? rs->Fields().Item(0L).value : Value();
}

}  // namespace

std::unique_ptr<Recordset> Connection::Tables() {
    auto s = NewStatement();
    const std::string type = "TABLE";
    // Every schema: left out, some drivers list the current schema's tables only.
    std::string all = "%";
    // The arguments are the catalogue (not restricted), the schema, the table name and the table
    // type; "%" matches any name.
    Check(Odbc().SQLTables(s->stmt, nullptr, 0, Text(all), SQL_NTS, Text(std::string("%")), SQL_NTS, Text(type), SQL_NTS),
          SQL_HANDLE_STMT, s->stmt);
    Recordset rs(std::move(s));
    auto rows = std::make_unique<Rows>();
    for (; !rs.Eof(); rs.MoveNext()) {
        std::vector<Value> row = Row(rs, {"TABLE_SCHEM", "TABLE_NAME", "TABLE_TYPE"});
        const std::string schema = Lower(row[0].ToString()), name = Lower(row[1].ToString());
        // The type is tested again here, so the result does not depend on the driver heeding the
        // type argument.
        if (Lower(row[2].ToString()) != "table") continue;
        // The engines' own catalog tables are not the database's tables.
        if (schema == "pg_catalog" || schema == "information_schema" || name.starts_with("sqlite_")) continue;
        // The type served only the filter; without it the row has the two values that the columns
        // below describe.
        row.pop_back();
        rows->rows.push_back(std::move(row));
    }
    return std::unique_ptr<Recordset>(
        new Recordset({Column("TABLE_SCHEM", adVarChar), Column("TABLE_NAME", adVarChar)}, std::move(rows)));
}

// Asks the driver for the table's columns, drops rows of other tables and turns each row left into
// five values in SQL Server's terms. The type is settled before the default, because ServerDefault
// needs to know whether the column holds text or numbers.
std::unique_ptr<Recordset> Connection::Columns(std::string_view schema, std::string_view table) {
    auto s = NewStatement();
    const std::string escape = GetInfoText(handles_->dbc, SQL_SEARCH_PATTERN_ESCAPE);
    const std::string sch = Literal(schema, escape), tab = Literal(table, escape);
    // An empty schema goes as a null pointer, which does not restrict the search, whereas an empty
    // text would ask for objects without a schema.
    Check(Odbc().SQLColumns(s->stmt, nullptr, 0, schema.empty() ? nullptr : Text(sch), schema.empty() ? 0 : SQL_NTS, Text(tab),
                     SQL_NTS, nullptr, 0),
          SQL_HANDLE_STMT, s->stmt);
    Recordset rs(std::move(s));
    auto rows = std::make_unique<Rows>();
    for (; !rs.Eof(); rs.MoveNext()) {
        std::vector<Value> row = Row(rs, {"TABLE_SCHEM", "TABLE_NAME", "COLUMN_NAME", "DATA_TYPE", "COLUMN_DEF", "TYPE_NAME"});
        // The escape may be ignored by a driver: only the table itself counts.
        if (row[1].ToString() != table) continue;
        // Compared exactly, case included. With an empty schema, tables of the same name in
        // several schemas all contribute their columns.
        if (!schema.empty() && row[0].ToString() != schema) continue;
        // A driver gives TRUNCATE for a default longer than its catalogue's column (PostgreSQL's, past 254
        // characters): the engine's own catalogue has it whole.
        if (row[4].ToString() == "TRUNCATE" && Lower(DbmsName()).find("postgres") != std::string::npos)
            row[4] = PostgresDefault(*this, row[0].ToString(), row[1].ToString(), row[2].ToString());
        // A missing type code counts as varchar, in line with the fallback in AdoType.
        auto sqlType = static_cast<SQLSMALLINT>(row[3].IsNull() ? SQL_VARCHAR : row[3].AsInteger());
        // As in a result set: SQLite's driver calls a DECIMAL or NUMERIC column text.
        if (sqlType == SQL_VARCHAR || sqlType == SQL_CHAR || sqlType == SQL_WVARCHAR) {
            const std::string declared = Lower(row[5].ToString());
            if (declared.starts_with("decimal") || declared.starts_with("numeric")) sqlType = SQL_NUMERIC;
        }
        // Worked out after the DECIMAL correction, so such a column counts as numeric and its
        // quoted number defaults lose their quotes.
        const int adoType = AdoType(sqlType);
        const bool character = adoType == adChar || adoType == adVarChar || adoType == adLongVarChar || adoType == adWChar ||
                               adoType == adVarWChar || adoType == adLongVarWChar;
        const bool numeric = adoType == adSmallInt || adoType == adInteger || adoType == adUnsignedTinyInt ||
                             adoType == adBigInt || adoType == adSingle || adoType == adDouble || adoType == adNumeric;
        // The order must match the list of columns below. DATA_TYPE is the SQL Server name,
        // FIELD_TYPE the ADO code and TYPE_NAME the driver's own name, unchanged.
        rows->rows.push_back(
            {row[2], Value::Text(ServerTypeName(sqlType)), ServerDefault(row[4], character, numeric), Value::Integer(adoType), row[5]});
    }
    return std::unique_ptr<Recordset>(new Recordset({Column("COLUMN_NAME", adVarChar), Column("DATA_TYPE", adVarChar),
                                                     Column("COLUMN_DEF", adVarChar), Column("FIELD_TYPE", adInteger),
                                                     Column("TYPE_NAME", adVarChar)},
                                                    std::move(rows)));
}

// Reduces the key columns to the tables they refer to, in the order they first appear. A key of
// two columns, or two keys to the same table, gives that table once.
std::unique_ptr<Recordset> Connection::ForeignKeys(std::string_view schema, std::string_view table) {
    auto rows = std::make_unique<Rows>();
    std::set<std::pair<std::string, std::string>> seen;
    for (auto rs = ForeignKeyColumns(schema, table); !rs->Eof(); rs->MoveNext()) {
        std::vector<Value> row = Row(*rs, {"PKTABLE_SCHEM", "PKTABLE_NAME"});
        // emplace reports whether the pair was new, and only then is the row kept. A Null schema
        // counts as an empty one here.
        if (seen.emplace(row[0].ToString(), row[1].ToString()).second) rows->rows.push_back(std::move(row));
    }
    return std::unique_ptr<Recordset>(
        new Recordset({Column("PKTABLE_SCHEM", adVarChar), Column("PKTABLE_NAME", adVarChar)}, std::move(rows)));
}

// Works in two passes: the driver's rows are collected first, then those without a referenced
// column are completed from the referenced table's primary key.
std::unique_ptr<Recordset> Connection::ForeignKeyColumns(std::string_view schema, std::string_view table) {
    auto s = NewStatement();
    // The names are no patterns here: they go as they are.
    const std::string sch(schema), tab(table);
    // The names of the referenced table are left null and only the referring table is given; this
    // asks for the keys that the table holds, not for those that point to it.
    Check(Odbc().SQLForeignKeys(s->stmt, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0,
                                schema.empty() ? nullptr : Text(sch), schema.empty() ? 0 : SQL_NTS, Text(tab), SQL_NTS),
          SQL_HANDLE_STMT, s->stmt);
    Recordset rs(std::move(s));
    auto rows = std::make_unique<Rows>();
    for (; !rs.Eof(); rs.MoveNext())
        rows->rows.push_back(Row(rs, {"FK_NAME", "KEY_SEQ", "PKTABLE_SCHEM", "PKTABLE_NAME", "FKCOLUMN_NAME", "PKCOLUMN_NAME"}));
    // A key written without the columns it names ("REFERENCES t") names the table's primary key; SQLite's
    // driver then gives no column name, and the primary key's column at the key's place is the one named.
    std::map<std::pair<std::string, std::string>, std::vector<std::string>> primaryKeys;
    // In each row, index 1 is KEY_SEQ, 2 and 3 are the referenced schema and table, and 5 is the
    // referenced column.
    for (auto& row : rows->rows) {
        if (!row[5].IsNull() && !row[5].ToString().empty()) continue;
        // A Null schema becomes an empty one, which PrimaryKey passes on as no restriction.
        const std::pair<std::string, std::string> parent{row[2].IsNull() ? "" : row[2].ToString(), row[3].ToString()};
        // The primary key is looked up once for each referenced table; a key of several columns,
        // or several keys to one table, reuses the answer.
        auto found = primaryKeys.find(parent);
        if (found == primaryKeys.end()) found = primaryKeys.emplace(parent, PrimaryKey(parent.first, parent.second)).first;
        // Read by way of its text, so it does not matter in which kind of value the driver
        // delivers the number.
        const std::string seq = row[1].ToString();
        std::size_t place = 0;
        std::from_chars(seq.data(), seq.data() + seq.size(), place);
        // KEY_SEQ counts from 1: place 2 in the primary key (a, b) gives b. A text that is no
        // number leaves 0, and such a place, or one past the key's end, leaves the row as it was.
        if (place >= 1 && place <= found->second.size())
            row[5] = Value::Text(found->second[place - 1]);
    }
    return std::unique_ptr<Recordset>(new Recordset({Column("FK_NAME", adVarChar), Column("KEY_SEQ", adSmallInt),
                                                     Column("PKTABLE_SCHEM", adVarChar), Column("PKTABLE_NAME", adVarChar),
                                                     Column("FKCOLUMN_NAME", adVarChar), Column("PKCOLUMN_NAME", adVarChar)},
                                                    std::move(rows)));
}

// Gives an empty list when the table has no primary key; ForeignKeyColumns then finds no place in
// range and completes nothing.
std::vector<std::string> Connection::PrimaryKey(std::string_view schema, std::string_view table) {
    auto s = NewStatement();
    const std::string sch(schema), tab(table);
    Check(Odbc().SQLPrimaryKeys(s->stmt, nullptr, 0, schema.empty() ? nullptr : Text(sch), schema.empty() ? 0 : SQL_NTS,
                                Text(tab), SQL_NTS),
          SQL_HANDLE_STMT, s->stmt);
    Recordset rs(std::move(s));
    std::vector<std::pair<std::size_t, std::string>> columns;
    for (; !rs.Eof(); rs.MoveNext()) {
        const std::string seq = rs.Fields().Item("KEY_SEQ").value.ToString();
        std::size_t place = 0;
        std::from_chars(seq.data(), seq.data() + seq.size(), place);
        columns.emplace_back(place, rs.Fields().Item("COLUMN_NAME").value.ToString());
    }
    // Sorts by KEY_SEQ, so that a column's index is its place less one whatever order the driver
    // used. ForeignKeyColumns depends on this.
    std::sort(columns.begin(), columns.end());
    std::vector<std::string> names;
    for (auto& [place, name] : columns) names.push_back(std::move(name));
    return names;
}

std::string Connection::IdentifierQuoteChar() {
    // Needed before handles_ is used, which is null on a closed connection.
    CheckOpen();
    std::string q = GetInfoText(handles_->dbc, SQL_IDENTIFIER_QUOTE_CHAR);
    // ODBC drivers answer a single blank when they do not support quoted identifiers; callers get
    // an empty text for that.
    return q == " " ? std::string() : q;
}

std::string Connection::DbmsName() {
    CheckOpen();
    // Empty when the driver gives no name. Columns looks for "postgres" in it before it turns to
    // PostgreSQL's own catalogue.
    return GetInfoText(handles_->dbc, SQL_DBMS_NAME);
}

// ---- data sources ------------------------------------------------------------------------------------

std::vector<DataSource> DataSources() {
    std::vector<DataSource> list;
    // An environment of its own, so the list can be read without an open connection; it is freed
    // at the end of the function.
    SQLHENV env = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(Odbc().SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        vb::Raise(kUnspecifiedError, std::string(kSource), "The ODBC environment cannot be created.");
    Odbc().SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    // Starts with the user data sources and goes on to the system ones; SQL_FETCH_NEXT then
    // continues from the last entry.
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    for (;;) {
        // Leaves room for four bytes a character, the most that UTF-8 takes, and for the
        // terminator.
        SQLCHAR name[SQL_MAX_DSN_LENGTH * 4 + 1] = {};
        SQLCHAR driver[512] = {};
        SQLSMALLINT nameLen = 0, driverLen = 0;
        const SQLRETURN rc = Odbc().SQLDataSources(env, direction, name, sizeof name, &nameLen, driver, sizeof driver, &driverLen);
        // The end of the list and a failure both stop the loop here, and the entries read so far
        // are returned.
        if (!SQL_SUCCEEDED(rc)) break;
        list.push_back({reinterpret_cast<const char*>(name), reinterpret_cast<const char*>(driver)});
        direction = SQL_FETCH_NEXT;
    }
    Odbc().SQLFreeHandle(SQL_HANDLE_ENV, env);
    return list;
}

}  // namespace ado
