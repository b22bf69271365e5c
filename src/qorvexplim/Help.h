// The help texts of qorvexplim and of its commands, and the one-line usage errors that point to them.
// Every line of a help text fits in 80 columns; the steps are listed from their one table (Steps.h).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qorvexplim {

// qorvexplim --help, and qorvexplim help.
std::string MainHelp();

// What help prints at the prompt of an interactive session: the steps, and the session's own words.
std::string SessionHelp();

// The help of a topic: "steps", or a command (menus, settings, sourcesafe, register, unregister);
// nullopt for another word.
std::optional<std::string> TopicHelp(std::string_view topic);

// The topics TopicHelp knows, for messages ("steps, menus, ...").
std::string HelpTopics();

// A usage error: "qorvexplim: PROBLEM" and "Try 'qorvexplim [TOPIC] --help'." on standard error; 2.
int UsageError(const std::string& problem, std::string_view topic = {});

// The option of qorvexplim that a word gives ("--dry-run" for "--dry-run", "--registry" for
// "--registry=x", "-q" for "-q"), or "" when it gives none: a word of a command or a step that is one
// was put after the project or command instead of before it.
std::string OptionIn(std::string_view word);

// The message for an option given after the project (command "") or after a command:
// options go before the project: "--dry-run" comes after it.
std::string OptionAfter(std::string_view word, std::string_view command);

// An option of the program: the parser's table and the lines of --help.
struct OptionText {
    const char* name;        // "registry", for --registry
    char shortName;          // 'q' for -q, or 0
    std::string_view value;  // "FILE", or "" for an option without a value
    std::string_view help;   // its lines after the first start at column 20
};
std::span<const OptionText> ProgramOptions();

}  // namespace qorvexplim
