// qorvexplim sourcesafe create|checkout: a SourceSafe stand-in database made from a project, and files
// checked out in it, so that Get Latest Versions and Multi Check In can be tried on real files.
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace vb {
class CodePage;
}

namespace qorvexplim {

// args: the words after "sourcesafe". 0 when the command is one and no option is among its words, else
// says what is wrong (one line, and where to read more) and answers 2; for before the store opens.
int CheckSourceSafeUsage(const std::vector<std::string>& args);

// args: the words after "sourcesafe"; the password is the first line of `input`. Answers the exit
// status (2 for bad usage).
// The projects' code page is `codePage` (--code-page) where given, else each project's own, told from its
// files; a checkout's items typed in UTF-8 are matched in it, or in the one their stored names tell.
int SourceSafeCommand(const std::vector<std::string>& args, std::istream& input, const vb::CodePage* codePage = nullptr);

}  // namespace qorvexplim
