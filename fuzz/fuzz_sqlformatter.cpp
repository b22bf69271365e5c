// The SQL formatter's pipeline on any pasted text under any options: the options come from the first
// four bytes, the text from the rest. Every input must give code that reads back, line by line, in
// one of the formatter's shapes, and whose strings join to the recased statement, whose tokens are the
// prepared statement's.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <string_view>

#include "database/modSQLFormatterCheck.h"
#include "database/modSQLFormatter.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const std::uint8_t lengthLow = data[0], lengthHigh = data[1], flags = data[2], casing = data[3];
    const std::string_view pasted(reinterpret_cast<const char*>(data + 4), size - 4);

    modSQLFormatter::Layout layout;
    // Mostly short lines, where the breaking has the most to do; now and then the whole range.
    layout.lineLength = lengthHigh & 1 ? 20 + (lengthLow | (lengthHigh << 8)) % 980 : 20 + lengthLow % 40;
    layout.continuation = flags & 1;
    layout.declare = flags & 2;
    layout.leftAlign = flags & 4;
    layout.variable = flags & 16 ? "s" : "strSql";
    const bool quotes = flags & 8;
    // Codes and positions a little outside their ranges too.
    const modSQLFormatter::Casing caps{casing % 5, (casing / 5) % 5, (casing / 25) % 7};

    const std::string prepared = modSQLFormatter::Prepare(pasted, quotes);
    const std::string recased = modSQLFormatter::FormatCaps(prepared, caps);
    std::string why;
    if (!sql_check::SameTokens(prepared, recased, &why)) Fail("recasing changed a token", why);
    const std::string code = modSQLFormatter::FormatSQL(recased, layout);
    const sql_check::Joined joined = sql_check::JoinGeneratedStrings(code, layout.variable, layout.declare, layout.continuation);
    if (!joined.error.empty()) Fail("the code does not read back", joined.error);
    if (joined.text != recased) Fail("the strings do not join to the statement", code);
    if (!sql_check::SameTokens(prepared, joined.text, &why)) Fail("the code changed a token", why);
    return 0;
}
