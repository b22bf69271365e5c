// The fixed lists of the General Options dialog: the procedure-header field switches, the re-coder
// command switches and the context-menu entries of the add-ins display, each with its stored flag.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "settings/OptionNames.h"

namespace general_options {

// A check-list row: its key, its text and its flag in section Options.
struct FlagRow {
    std::string_view key;
    std::string_view text;
    std::string_view value;
};

std::span<const FlagRow> HeaderFieldRows();
std::span<const FlagRow> VizaRizirurRows();

// A context-menu entry of the add-ins display page.
struct OtherRow {
    std::string_view code;
    std::string_view toolName;
    bool controlMenu;   // the form designer's control menu; else the code window's menu
    bool missingFalse;  // a missing flag reads as "False"
    std::string Key() const { return std::string(code) + (controlMenu ? " in Control Menu" : " in Code Menu"); }
    std::string Text() const { return std::string(toolName) + (controlMenu ? " in Control Menu" : " in Code Menu"); }
    std::string Value() const { return std::string(code) + std::string(controlMenu ? settings::option::kControlMenuSuffix : settings::option::kCodeMenuSuffix); }
};

std::span<const OtherRow> OtherRows();

}  // namespace general_options
