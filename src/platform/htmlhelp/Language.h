// A help project's language, its "Language=" line ("0x404 Chinese (Taiwan)"), and the code page of the
// Windows of that language. A help file is written in that code page: the compiler takes the names of
// its pages and the text of its contents file in it, and a viewer reads them back so; the pages say
// theirs in their own charset.
#pragma once

#include <string>
#include <string_view>

#include "platform/vb/CodePage.h"

namespace htmlhelp {

// The value of the Language line for a help file in the code page: its number and name as HTML Help
// Workshop writes them ("0x404 Chinese (Taiwan)" for cp950); "" for UTF-8, the code page of no Windows.
std::string LanguageOf(const vb::CodePage& cp);

// The code page of the language a Language line's value names by its number ("0x809 English (United
// Kingdom)" is Windows-1252's); Windows-1252 for a value that names none this program knows.
const vb::CodePage& CodePageOfLanguage(std::string_view value);

// The name a page's charset gives the code page ("big5", "windows-1251", "utf-8").
std::string_view CharsetOf(const vb::CodePage& cp);

}  // namespace htmlhelp
