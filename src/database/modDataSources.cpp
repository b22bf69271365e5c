/*
 * Gathers what the data scripter needs to know about data sources and their tables, and reads and
 * writes its connection options. A source's name leads to its driver, the driver and the open
 * connection to a dialect, and the dialect decides how names are quoted. The drivers accepted
 * besides SQL Server come from an option, read afresh on each check. Apart from those settings no
 * state is kept here: lookups by source name enumerate the data sources each time.
 */
#include "database/modDataSources.h"

#include <map>

#include "platform/forms/CommonControls.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/Controls.h"
#include "platform/os/Timers.h"
#include "platform/registry/Settings.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "settings/Options.h"
#include "settings/SettingsTree.h"
#include "shared/Globals.h"
#include "shared/modEncryption.h"
#include "shared/modGeneral.h"

namespace {

using settings::kOptions;
constexpr std::string_view kModule = "modGeneral";
constexpr std::string_view kSqlServer = "SQL Server";
// How often the table test repeats a step that failed generically on an open connection.
constexpr int kRetries = 3;

// SQL Server passes whatever the option holds. Other drivers must equal an entry of the
// semicolon-separated list exactly, case included, once the blanks around the entry are trimmed.
bool Accepted(std::string_view driver) {
    if (driver == kSqlServer) return true;
    std::string list = settings::OptionText(modDatabase::kDriversSetting, modDatabase::kDriversDefault);
    for (const std::string& d : vb::Split(list, ";"))
        if (!d.empty() && vb::Trim(d) == driver) return true;
    return false;
}

}  // namespace

namespace modGeneral {

void Put_SQL_Server_DSN_Datasources_Into_Combo(forms::ImageCombo& box) {
    vb::Reported(kModule, "Put_SQL_Server_DSN_Datasources_Into_Combo", [&] {
        for (const ado::DataSource& source : ado::DataSources())
            if (Accepted(source.Driver)) box.Items().Add(-1, {}, source.Name);
    });
}

// The answer is in upper case, and empty for a source that is not found or whose driver is not
// accepted.
std::string Get_DSN_Driver_Type(std::string_view dsn) {
    return vb::Reported(kModule, "Get_DSN_Driver_Type", [&]() -> std::string {
        const std::string driver = modDatabase::DriverOf(dsn);
        if (driver == kSqlServer) return "SQL SERVER";
        return Accepted(driver) && !driver.empty() ? vb::UCase(driver) : std::string();
    });
}

// Doubles the quotes inside the text but adds none around it: O'Brien becomes O''Brien.
std::string DoubleSingleQuotes(std::string_view text) {
    std::string r;
    r.reserve(text.size());
    for (char c : text) {
        r += c;
        if (c == '\'') r += '\'';
    }
    return r;
}

}  // namespace modGeneral

namespace modDatabase {

std::string DriverOf(std::string_view dsn) {
    for (const ado::DataSource& source : ado::DataSources())
        if (source.Name == dsn) return source.Driver;
    return {};
}

std::vector<TableRef> ListTables(ado::Connection& connection) {
    std::vector<TableRef> tables;
    std::map<std::string, int> names;
    for (auto rs = connection.Tables(); !rs->Eof(); rs->MoveNext()) {
        TableRef t{rs->Fields().Item("TABLE_SCHEM").value.ToString(), rs->Fields().Item("TABLE_NAME").value.ToString(), {}};
        // The counts are complete only after the last row, so the shown names wait for a second
        // pass: Orders in schemas a and b gives a.Orders and b.Orders, while a lone Orders stays
        // bare.
        ++names[t.name];
        tables.push_back(std::move(t));
    }
    // Tables of one name in two schemas are two tables: each is shown with its schema.
    for (TableRef& t : tables) t.shown = names[t.name] > 1 && !t.schema.empty() ? t.schema + "." + t.name : t.name;
    return tables;
}

Dialect DialectOf(ado::Connection& connection, std::string_view dsn) {
    Dialect d;
    // SQL Server keeps the defaults of Dialect; for any other driver, or a source name not found,
    // the connection itself is asked.
    if (DriverOf(dsn) == kSqlServer) return d;
    d.sqlServer = false;
    std::string q = connection.IdentifierQuoteChar();
    if (q.empty()) q = "\"";
    d.open = d.close = q;
    const std::string dbms = vb::LCase(connection.DbmsName());
    d.postgres = vb::InStr(dbms, "postgres") > 0;
    d.sqlite = vb::InStr(dbms, "sqlite") > 0;
    return d;
}

std::string QuoteIdentifier(std::string_view name, const Dialect& dialect) {
    // Only the closing mark needs doubling, as it alone could end the name early: between [ and ],
    // a]b becomes [a]]b].
    return dialect.open + vb::Replace(name, dialect.close, dialect.close + dialect.close) + dialect.close;
}

std::string QualifiedName(const TableRef& table, const Dialect& dialect) {
    if (table.schema.empty()) return QuoteIdentifier(table.name, dialect);
    return QuoteIdentifier(table.schema, dialect) + "." + QuoteIdentifier(table.name, dialect);
}

// A table with a binary column is not valid. An error that is not retried is reported, and the
// result is then still true.
bool ValidTableForDBScripter(ado::Connection& connection, const TableRef& table, bool retry) {
    bool valid = true;
    int repeats = 0;
    for (;;) {
        try {
            for (auto rs = connection.Columns(table.schema, table.name); !rs->Eof(); rs->MoveNext()) {
                const auto type = rs->Fields().Item("FIELD_TYPE").value.AsInteger();
                if (type == ado::adBinary || type == ado::adVarBinary || type == ado::adLongVarBinary) {
                    valid = false;
                    break;
                }
            }
            return valid;
        } catch (...) {
            vb::Error e = vb::ToError(std::current_exception());
            // Repeats only the unspecified error, and only while the connection is open; with
            // kRetries at 3 the columns are read at most four times.
            if (retry && e.Number == ado::kUnspecifiedError && connection.State() == ado::adStateOpen && repeats < kRetries) {
                ++repeats;
                os::DoEvents();
                continue;
            }
            vb::AppendSource(e, kModule, "ValidTableForDBScripter");
            vb::ReportError(e);
            return valid;
        }
    }
}

// Judges by form alone: "abcp" passes, "abc" fails on its length and "Pass" on its letters. Empty
// text passes, so ReadPassword does not write a setting back when none is stored.
bool IsCipherText(std::string_view text) {
    if (text.size() % 2 != 0) return false;
    for (char c : text)
        if (c < 'a' || c > 'p') return false;
    return true;
}

std::string ReadPassword(std::string_view valueName) {
    const std::string stored = settings::OptionText(valueName, "");
    if (IsCipherText(stored)) return modEncryption::Decrypt(modEncryption::CredentialKey(), stored);
    // A password an earlier version kept in clear does not stay so.
    SavePassword(valueName, stored);
    return stored;
}

void SavePassword(std::string_view valueName, std::string_view password) {
    vb::SaveSetting(globals::AppName, kOptions, valueName, modEncryption::Encrypt(modEncryption::CredentialKey(), password));
}

void ChooseScriptFile(forms::CommonDialog& dialog, forms::TextBox& box) {
    dialog.SetFilter("SQL Files (*.SQL)|*.sql|All (*.*)|*.*");
    dialog.SetFilterIndex(0);
    const std::string text = vb::Trim(box.Text());
    if (!text.empty()) {
        dialog.SetInitDir(modGeneral::GetPath(text));
        dialog.SetFileName(text);
    }
    dialog.ShowOpen();
    // A blank name leaves the box as it was.
    if (!vb::Trim(dialog.FileName()).empty()) box.SetText(vb::Trim(dialog.FileName()));
}

long ReadTimeout(std::string_view valueName) {
    const std::string stored = vb::Trim(settings::OptionText(valueName, "30"));
    long seconds = 30;
    // Text that does not convert, zero and negative numbers all fall back to 30.
    if (vb::Quietly([&] { seconds = vb::CLng(stored); }) && seconds > 0) return seconds;
    return 30;
}

std::string TimeoutText(std::string_view text) {
    const std::string t = vb::Trim(text);
    // Only blank text or a value of zero is replaced; "-5" is kept here, and ReadTimeout would
    // turn it into 30.
    return t.empty() || vb::Val(t) == 0 ? std::string("30") : std::string(text);
}

}  // namespace modDatabase
