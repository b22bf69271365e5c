// The variable prefix table in both directions, and the class modules of the loaded projects.
#include <algorithm>
#include <string>

#include "codereaders/IdeObjects.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/registry/Settings.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "settings/OptionNames.h"
#include "settings/Options.h"
#include "settings/SettingsTree.h"
#include "shared/Globals.h"
#include "shared/modGeneral.h"

namespace modVBIDEFunctions {

namespace {

constexpr std::string_view kModule = "modVBIDEFunctions";

// The Options value holding the class-module name prefix.
constexpr std::string_view kClassPrefixValue = settings::option::kPrefixClass;

// Put in front of the active project's entries while the class list is sorted, so they sort first.
const std::string kActiveProjectMarker(51, 'A');

// In each pair the first part is the prefix and the second the type name. The table is read from
// the settings again on each call, so edits to it count at once.
std::vector<std::pair<std::string, std::string>> PrefixTable() {
    return vb::GetAllSettings(settings::App(), settings::kVariablePrefixes);
}

}  // namespace

// Looks the prefix up in the table, matching case exactly, and gives an empty string when it isn't
// there. The prefix listed for "Object" gets a second step: a class whose name without the class
// prefix equals rest replaces the plain type.
std::string Get_Type_From_Prefix(std::string_view prefix, std::string_view rest) {
    std::string result;
    vb::Reported(kModule, "Get_Type_From_Prefix", [&] {
        auto table = PrefixTable();
        auto object = std::find_if(table.begin(), table.end(), [](const auto& e) { return e.second == "Object"; });
        std::string objectPrefix = object == table.end() ? std::string() : object->first;
        auto entry = std::find_if(table.begin(), table.end(), [&](const auto& e) { return e.first == prefix; });
        if (entry == table.end()) return;
        result = entry->second;
        // Other prefixes are settled by the table alone, which spares them the walk through the
        // loaded projects.
        if (prefix != objectPrefix) return;

        // With the class prefix "cls" the length is 3, so Mid starts at character 4: "clsCustomer"
        // gives "Customer", which is compared with rest. When no class matches, result stays
        // "Object".
        long classPrefixLength = vb::Len(settings::OptionText(kClassPrefixValue));
        for (const std::string& className : Find_Classes_Collections(codereaders::Require(globals::VBEInstance)))
            if (vb::Mid(className, classPrefixLength + 1) == rest) result = className;
    });
    return result;
}

// The first row whose type matches, whatever its case, decides. The prefix comes back in lower
// case, or empty when the type has no row.
std::string Get_Prefix_From_Type(std::string_view typeName) {
    return vb::Reported(kModule, "Get_Prefix_From_Type", [&] {
        for (const auto& [prefix, type] : PrefixTable())
            if (vb::StrComp(type, typeName, vb::CompareMethod::Text) == 0) return vb::LCase(prefix);
        return std::string();
    });
}

// Lists the active project's classes first under their bare names, then those of other projects as
// "Project.Class".
std::vector<std::string> Find_Classes_Collections(vbide::VBE& vbe) {
    return vb::PassedOn(kModule, "Find_Classes_Collections", [&] {
        std::vector<std::pair<std::string, std::string>> found;  // project, class
        auto projects = vbe.VBProjects();
        for (const auto& project : codereaders::Require(projects)) {
            auto components = project->VBComponents();
            for (const auto& component : codereaders::Require(components))
                if (component->Type() == vbide::vbext_ct_ClassModule) found.emplace_back(project->Name(), component->Name());
        }
        // No classes at all gives one empty string instead of an empty list. It also returns
        // before the active project is required.
        if (found.empty()) return std::vector<std::string>(1);

        std::string active = codereaders::Require(vbe.ActiveVBProject()).Name();
        std::vector<std::string> classes;
        for (const auto& [project, className] : found)
            classes.push_back((project == active ? kActiveProjectMarker : std::string()) + project + "." + className);

        // The bounds are both inclusive, hence size minus 1. The early return above guarantees at
        // least one entry.
        modGeneral::QuickSort(classes, 0, static_cast<long>(classes.size()) - 1);
        for (std::string& entry : classes) {
            // Cuts the marker, the project name and the dot. For an active project "Shop", 51 + 4
            // + 1 characters go and "clsOrder" remains.
            if (entry.starts_with(kActiveProjectMarker)) entry.erase(0, kActiveProjectMarker.size() + active.size() + 1);
        }
        return classes;
    });
}

// Passes each class name to up to four lists. list1 is called without a test and must be set,
// while the other three may be empty. When there are no classes, the lists get the single empty
// string from Find_Classes_Collections.
bool LoadTheClasses(vbide::VBE& vbe, const ListAppender& list1, const ListAppender& list2, const ListAppender& list3,
                    const ListAppender& list4) {
    return vb::Reported(kModule, "LoadTheClasses", [&] {
        for (const std::string& className : Find_Classes_Collections(vbe)) {
            list1(className);
            for (const ListAppender* list : {&list2, &list3, &list4})
                if (*list) (*list)(className);
        }
        return true;
    }, false);
}

}  // namespace modVBIDEFunctions
