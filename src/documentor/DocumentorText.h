// Small text helpers the documentor's readers share (not part of its public procedures).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vbide {
class CodeModule;
}

namespace documentor::text {

// The text split at CR LF (one empty piece for an empty text).
std::vector<std::string> SplitLines(std::string_view text);

// The part between the first "(" and the ")" that closes it (parentheses inside counted, double-quoted
// strings skipped); everything after the "(" when it is never closed; the whole text without a "(".
std::string ParenthesisedList(std::string_view text);

// The pieces of a parameter list between its commas, trimmed; commas inside parentheses or double-quoted
// strings do not split. An empty (or blank) list gives no pieces.
std::vector<std::string> SplitParameters(std::string_view list);

// The text split at single blanks, as the language's Split does.
std::vector<std::string> Words(std::string_view text);

// A value of section "Options" of the settings store, the default when it is missing.
std::string Option(const char* name, std::string_view defaultValue = {});

// The comment character of the procedure header blocks (the CoCh10 option; empty when it is missing).
std::string HeaderCommentCharacter();

// The options of one documentation run, which makes them and passes them to what reads options for it:
// each value (with its default), and the comment character, is read from the store at its first use and
// answered from memory after that, as the run's pages ask the same options again and again while
// nothing changes them.
class RunOptions {
public:
    std::string Option(const char* name, std::string_view defaultValue = {});
    const std::string& HeaderCommentCharacter();

private:
    std::map<std::pair<std::string, std::string>, std::string> values_;
    std::optional<std::string> commentCharacter_;
};

// The first line at or after `from` (to the module's end) on which "Property <kind> " + name stands as
// code followed by "(" or a blank: the search of the code window, case ignored, from the last line of
// the declarations section. 0 when there is none.
long FindPropertyProcedure(vbide::CodeModule& module, std::string_view kind, std::string_view name);

}  // namespace documentor::text
