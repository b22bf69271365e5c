// The steps of a session: what the person does in the IDE, one per command-line argument or per line of a
// script file. The table of verbs in Steps.cpp is the one list of them: the parser checks a step against
// it, and the help texts and error messages list it.
//
// Words are separated by blanks; "double" or 'single' quotes keep blanks in one word. Inside double quotes
// \" and "" are a quote and \\ a backslash; inside single quotes every character stands as it is.
// In a script, blank lines and lines starting with '#' are skipped.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vb/CodePage.h"

namespace steps {

struct Step {
    std::string where;               // "step 2" or "script.txt:3", for messages
    std::string text;                // the step as written
    std::vector<std::string> words;  // words[0] is the verb, in lower case
    std::string utf8{};              // the text as it came (UTF-8), to be read again in another code page
};

// What a step acts on: the IDE itself, the dialog the step before opened, or the box it showed.
enum class StepKind { Ide, Dialog, Answer };

// One verb of the steps: the one table that the parser, the help texts and the error lists read.
struct Verb {
    std::string_view name;
    std::size_t minArgs, maxArgs;
    std::string_view usage;  // the step as it is written, for messages and help
    StepKind kind;
    std::string_view what;  // what the person does, for help steps (lines of at most 72 columns)
};

// Every verb, in the order the help lists them.
std::span<const Verb> Verbs();

// The usages of the verbs of one kind joined by " | ", wrapped to lines of at most `width` columns that
// start with `indent`.
std::string UsageLines(StepKind kind, std::string_view indent, std::size_t width);

// Splits a step into words; nullopt (with the reason) when a quote is not closed.
std::optional<std::vector<std::string>> SplitWords(std::string_view text, std::string& error);

// The captions of a click step's path: separated by '|' where it has one, else by '/'.
std::vector<std::string> SplitPath(const std::string& path);

// Checks a step's verb, word count and numbers; answers "" when well-formed, else what is wrong.
std::string CheckStep(const Step& step);

// Reads a step as the person wrote it (UTF-8) into `step`, kept in the code page of the projects, as the
// names it is compared with are: "" when it is well-formed (an empty text gives a step without words),
// else the message (UTF-8) that names `where`. A step read before the projects are open is read in
// UTF-8, and again in their code page once it is known (step.utf8 keeps what came).
std::string ParseStep(const std::string& whereUtf8, const std::string& textUtf8, Step& step,
                      const vb::CodePage& cp = vb::CodePage::Ansi());

// Whether the verb acts on an open dialog, or answers a box.
bool IsDialogVerb(std::string_view verb);
bool IsAnswerVerb(std::string_view verb);

// ASCII letters in lower case: verbs, button names and key names are compared so.
std::string Lower(std::string s);

}  // namespace steps
