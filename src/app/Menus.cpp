/*
 * Finds what the add-in creates by comparing two snapshots: the addresses of the controls present
 * before it connects, and a walk of the bars afterwards. Whatever is not in the first set counts
 * as created by the connection. PrintMenus sets up the Ide, the user and the connection, then
 * prints either a row per created control or, through PrintAllItems, a row per item of the
 * add-in's own list. Both tables are printed before Shutdown, while the connection is still up.
 */
#include "app/Menus.h"

#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <set>

#include "app/AddInLibrary.h"
#include "app/HostUser.h"
#include "app/Ide.h"
#include "app/Output.h"
#include "platform/vbide/CommandBars.h"

namespace app {
namespace {

using Visit = std::function<void(const std::string& bar, const std::string& path, const vbide::CommandBarControl&)>;

// Goes depth first and joins captions with a slash: an item Find in a popup Tools is visited as
// "Tools/Find", after "Tools" itself. barName stays that of the outermost bar.
void Walk(const vbide::CommandBar& bar, const std::string& barName, const std::string& prefix, const Visit& visit) {
    for (const auto& control : bar.Controls()) {
        const std::string path = prefix.empty() ? control->Caption() : prefix + "/" + control->Caption();
        visit(barName, path, *control);
        if (control->Type() == vbide::MsoControlType::Popup) Walk(*control->CommandBar(), barName, path, visit);
    }
}

// Every control once: a popup's bar that is also in the collection is seen under the popup first.
void WalkAll(const vbide::VBE& vbe, const Visit& visit) {
    std::set<const vbide::CommandBarControl*> seen;
    const Visit once = [&](const std::string& bar, const std::string& path, const vbide::CommandBarControl& c) {
        // Identity is the control's address, so two controls with the same caption on one bar both
        // get through.
        if (seen.insert(&c).second) visit(bar, path, c);
    };
    for (const auto& bar : *vbe.CommandBars()) Walk(*bar, bar->Name(), "", once);
}

// Every control of every bar and of the popups below them.
void Collect(const vbide::CommandBar& bar, std::set<const vbide::CommandBarControl*>& controls) {
    for (const auto& control : bar.Controls()) {
        controls.insert(control.get());
        if (control->Type() == vbide::MsoControlType::Popup) Collect(*control->CommandBar(), controls);
    }
}

std::set<const vbide::CommandBarControl*> AllControls(const vbide::VBE& vbe) {
    std::set<const vbide::CommandBarControl*> controls;
    for (const auto& bar : *vbe.CommandBars()) Collect(*bar, controls);
    return controls;
}

// menus --all: each item of the add-in's list, "on" when the connection created it, with its setting.
void PrintAllItems(const vbide::VBE& vbe, const std::set<const vbide::CommandBarControl*>& before) {
    struct Created {
        std::string bar, path;
        const vbide::CommandBarControl* control;
    };
    // Holds bare addresses of controls, so it can be used only while the bars keep those controls.
    std::vector<Created> created;
    WalkAll(vbe, [&](const std::string& bar, const std::string& path, const vbide::CommandBarControl& c) {
        if (!before.count(&c)) created.push_back({bar, path, &c});
    });
    // The menu items go to the Add-Ins menu, or to the add-in's own menu when it made one; the buttons
    // to the bar its first button is on.
    const std::string menuBar = vbe.CommandBars()->ActiveMenuBar()->Name();
    // Captions keep their ampersands, so the default needs one too in order to equal a path such
    // as "&Add-Ins/Item".
    std::string menu = "&Add-Ins", toolbar = "Standard";
    for (const auto& c : created)
        if (c.bar == menuBar && c.path.find('/') == std::string::npos && c.control->Type() == vbide::MsoControlType::Popup)
            menu = c.path;
    std::vector<std::array<std::string, 3>> items;  // kind, text, setting
    // The callback gets no captures; the vector reaches it through context, and the three texts
    // are copied into strings there.
    ListAddInItems(
        [](void* context, const char* kind, const char* text, const char* setting) {
            static_cast<std::vector<std::array<std::string, 3>>*>(context)->push_back({kind, text, setting});
        },
        &items);
    for (const auto& c : created)
        if (c.bar != menuBar && c.control->Caption().empty()) {
            toolbar = c.bar;
            break;
        }
    Out("BAR\tPATH\tTOOLTIP\tSTATE\tSETTING\n");
    for (const auto& [kind, text, setting] : items) {
        const bool isMenu = kind == "menu";
        const std::string path = isMenu ? menu + "/" + text : "";
        // A menu item is on when a created control has exactly its path. A button has no caption
        // to match, so its tooltip is compared instead.
        const bool on = std::any_of(created.begin(), created.end(), [&](const Created& c) {
            return isMenu ? c.bar == menuBar && c.path == path
                          : c.bar == toolbar && c.control->Caption().empty() && c.control->TooltipText() == text;
        });
        Out((isMenu ? menuBar : toolbar) + "\t" + path + "\t" + (isMenu ? "" : text) + "\t" + (on ? "on" : "off") + "\t" +
            setting + "\n");
    }
    Note("an item that is off is turned on by \"qorvexplim settings set Options SETTING True\"");
}

}  // namespace

int PrintMenus(const std::vector<std::string>& projects, bool all) {
    try {
        Ide ide(projects);
        std::deque<Step> none;
        // With no steps and strict off, boxes and dialogs take their default or Cancel without
        // counting as failures; an error form still does.
        HostUser user(none, false);
        forms::UserScope scope(user);
        const std::set<const vbide::CommandBarControl*> before = AllControls(*ide.Vbe());
        std::string failure;
        auto connection = ConnectAddIn(ide.Vbe(), user, failure);
        if (all) {
            PrintAllItems(*ide.Vbe(), before);
            connection->Shutdown();
            if (!failure.empty()) Note(failure);
            return failure.empty() ? 0 : 1;
        }
        Out("BAR\tPATH\tTOOLTIP\tGROUP\tVISIBLE\tENABLED\n");
        auto yes = [](bool b) { return std::string(b ? "yes" : "no"); };
        WalkAll(*ide.Vbe(), [&](const std::string& bar, const std::string& path, const vbide::CommandBarControl& c) {
            if (before.count(&c)) return;
            Out(bar + "\t" + path + "\t" + c.TooltipText() + "\t" + yes(c.BeginGroup()) + "\t" + yes(c.Visible()) + "\t" +
                yes(c.Enabled()) + "\n");
        });
        // A failure while connecting does not suppress the table; it is noted afterwards and shows
        // in the exit status.
        connection->Shutdown();
        if (!failure.empty()) {
            Note(failure);
            return 1;
        }
        return 0;
    } catch (const Failure& f) {
        Note(f.what());
        return 1;
    } catch (const std::exception& e) {
        Note(e.what());
        return 1;
    }
}

}  // namespace app
