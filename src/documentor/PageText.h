// The text work of the documentor's pages: tokens replaced in one pass, blocks split out of a
// template, values made safe for a page, names checked before they name a file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/vb/CodePage.h"
#include "platform/vb/Strings.h"

namespace documentor::pages {

// A token with its braces ("{ProcedureName}") and the text that replaces it.
using Tokens = std::vector<std::pair<std::string_view, std::string>>;

// Every token of the list that stands in the text, replaced by its value in one pass from the first
// character: a value is never searched again, so a value holding the text of a token stays as it is.
// Braces around any other name are ordinary text. Tokens compare case-sensitively.
std::string ReplaceTokens(std::string_view text, const Tokens& tokens);

// A value of the developer's project as it enters a page: "&", "<", ">" and double quotes as
// character references, "{" as "&#123;" (shown as itself) so that no later step can take a value
// for a token of the template, and a control character other than a tab or a line end as the reference
// of its picture ("&#9219;" for 0x03), as no page may hold it. The value is walked by the characters of
// its code page: a byte of a character of two ("{" is the second of Big5's 程) is kept.
std::string Html(std::string_view value, const vb::CodePage& cp = vb::CodePage::Ansi());

// A template's page as the project's code page writes it: the charset its META names ("charset=
// windows-1252"), where that is another code page, names the project's ("big5").
std::string InCharset(std::string_view page, const vb::CodePage& cp);
// A help project's text with its Language line naming a language of the project's code page, where it
// names one of another ("0x809 English (United Kingdom)" is "0x404 Chinese (Taiwan)" for cp950). A UTF-8
// project's stays, as no language has that code page.
std::string InLanguage(std::string_view project, const vb::CodePage& cp);

// A template cut at its first block: the text before the opening marker, the row pattern between the
// markers (other copies of both markers taken out of it) and the text after the closing marker.
struct Block {
    std::string head, row, tail;
};
// nullopt when the opening marker is missing or no closing marker follows it.
std::optional<Block> SplitBlock(std::string_view text, std::string_view name);

// Only a name of the language makes a page's file name, so no name read from a project can lead a page
// outside the work folder. Its letters are the project's code page's, as the language's are: a page keeps
// the project's names (modAño, CalcularAño, 工程1).
inline bool IsIdentifier(std::string_view name, const vb::CodePage& cp) { return cp.IsName(name); }

// The number of the error raised when a template lacks what its page needs (invalid argument).
inline constexpr long kBadTemplate = 5;

}  // namespace documentor::pages
