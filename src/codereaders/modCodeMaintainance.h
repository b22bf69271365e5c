// The comment remover that the variable searches and the real-start-line search share: it drops the
// line's quoted strings along with its comment, so names inside strings are not taken for code.
#pragma once

#include <string>
#include <string_view>

namespace modCodeMaintainance {

// The text without its double-quoted strings (quotes included; a doubled quote is part of its string)
// and without its comment. When a comment was cut, the rest is trimmed; otherwise it is returned
// untrimmed. A double quote without a closing partner is dropped and the text after it read as code,
// so `Hello" ' greeting` gives "Hello".
std::string Remove_Comments(std::string_view text, bool fromAutoDocumentor);

}  // namespace modCodeMaintainance
