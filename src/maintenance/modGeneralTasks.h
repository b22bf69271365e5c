// The eight tasks of Code Maintenance, each once per target ("Project", "Module"), with the settings
// value that holds each task's default check per target; and the filler of the task lists of the Code
// Maintenance dialog and of its options dialog.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "settings/OptionNames.h"

namespace forms {
class ListView;
}

namespace CodeMaintenanceTasks {

struct Task {
    std::string_view words;          // the key is the target, a blank and these words
    std::string_view caption;
    std::string_view projectValue;   // the Options value of its default check, per target
    std::string_view moduleValue;
    bool required;                   // read without a default: the version defaults write it
};

inline constexpr std::array<Task, 8> kTasks{{
    {"Indent Code", "Indent Code", settings::option::kIndentCodeProject, settings::option::kIndentCodeModule, true},
    {"Comments", "Comments", settings::option::kCommentsProject, settings::option::kCommentsModule, true},
    {"Sort Procedures", "Sort Procedures", settings::option::kSortProceduresProject,
     settings::option::kSortProceduresModule, true},
    {"Invert LineNumbers", "Invert LineNumbers", settings::option::kInvertLineNumbersProject,
     settings::option::kInvertLineNumbersModule, true},
    {"Variable Prefixes", "Report on Variable Prefixes", settings::option::kVariablePrefixesProject,
     settings::option::kVariablePrefixesModule, false},
    {"Unused Variables", "Report on Unused Variables", settings::option::kUnusedVariablesProject,
     settings::option::kUnusedVariablesModule, false},
    {"Update Called From", "Update 'Called From' Header Field", settings::option::kCalledFromProject,
     settings::option::kCalledFromModule, false},
    {"Unused Procedures", "Report on Unused Procedures", settings::option::kUnusedProceduresProject,
     settings::option::kUnusedProceduresModule, false},
}};

inline constexpr std::string_view kProject = "Project";
inline constexpr std::string_view kModule = "Module";
inline constexpr std::string_view kDefaultTarget = settings::option::kMaintenanceTarget;
inline constexpr std::string_view kShowProgress = settings::option::kMaintenanceProgress;

// "Project Indent Code", "Module Comments", ...
std::string Key(std::string_view target, const Task& task);
std::string_view ValueName(std::string_view target, const Task& task);

// The look both dialogs give their task list: one column of check boxes, captions not editable.
void DesignTaskList(forms::ListView& list, long left, long top, long width, long height);

// Runs body; error 380 (a progress bar given a value past its maximum) is passed over.
template <class F>
void Ignoring380(F&& body);

}  // namespace CodeMaintenanceTasks

#include "platform/vb/Error.h"

namespace CodeMaintenanceTasks {

template <class F>
void Ignoring380(F&& body) {
    try {
        body();
    } catch (const vb::Error& e) {
        if (e.Number != 380) throw;
    }
}

}  // namespace CodeMaintenanceTasks

namespace modGeneral {

// Clears the list; for "Project" or "Module" adds the eight tasks of that target in order, each checked
// as its stored default says. Errors are reported; the items added before one stay.
void LoadOptionsIntoListview(forms::ListView& list, std::string_view target);

}  // namespace modGeneral
