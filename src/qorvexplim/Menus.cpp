/*
 * Lists the menu items and buttons an add-in has put into the IDE, and the paths by which controls
 * can be clicked. AllControls records the IDE's own controls before the add-in connects; later
 * walks over the command bars treat a control whose address is not in that set as the add-in's.
 * AddInItems sets these against the add-in's own list to tell which items are on, and OffItemAt
 * and ClickPaths build on its result. PrintMenus goes through it all: it opens the projects,
 * connects, prints one of two tables and shuts the connection down.
 */
#include "qorvexplim/Menus.h"

#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <map>
#include <set>

#include "qorvexplim/AddInLibrary.h"
#include "steps/HostUser.h"
#include "qorvexplim/Ide.h"
#include "qorvexplim/Session.h"
#include "steps/Output.h"
#include "platform/vbide/CommandBars.h"

namespace qorvexplim {
namespace {

constexpr long kCodeWindowBar = 15;  // the code window's context menu

using Visit = std::function<void(const std::string& bar, const std::string& path, const vbide::CommandBarControl&)>;

// Goes depth first and visits a popup before the controls below it, an order AddInItems relies on.
// The path joins the captions as they stand, as in "&Add-Ins/Project Stats", while barName stays
// that of the bar the walk began at.
void Walk(const vbide::CommandBar& bar, const std::string& barName, const std::string& prefix, const Visit& visit) {
    for (const auto& control : bar.Controls()) {
        const std::string path = prefix.empty() ? control->Caption() : prefix + "/" + control->Caption();
        visit(barName, path, *control);
        if (control->Type() == vbide::MsoControlType::Popup) Walk(*control->CommandBar(), barName, path, visit);
    }
}

// Every control once: a popup's bar that is also in the collection is seen under the popup first.
void WalkAll(const vbide::VBE& vbe, const Visit& visit) {
    // Keyed by address, so two different controls with the same caption are both visited. A
    // control met again is not visited, though the walk still goes down into it.
    std::set<const vbide::CommandBarControl*> seen;
    const Visit once = [&](const std::string& bar, const std::string& path, const vbide::CommandBarControl& c) {
        if (seen.insert(&c).second) visit(bar, path, c);
    };
    for (const auto& bar : *vbe.CommandBars()) Walk(*bar, bar->Name(), "", once);
}

// Every control of every bar and of the popups below them.
void Collect(const vbide::CommandBar& bar, ControlSet& controls) {
    // The set takes each address once, so a popup reached by two ways does no harm here.
    for (const auto& control : bar.Controls()) {
        controls.insert(control.get());
        if (control->Type() == vbide::MsoControlType::Popup) Collect(*control->CommandBar(), controls);
    }
}

// "&Add-Ins/Project Stats" as its captions.
std::vector<std::string> Split(const std::string& path) {
    // "A/B" gives A and B, and a path without a slash gives itself as the one part. The text after
    // the last slash is added even when empty, so the result has at least one part.
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t slash; (slash = path.find('/', start)) != std::string::npos; start = slash + 1)
        parts.push_back(path.substr(start, slash - start));
    parts.push_back(path.substr(start));
    return parts;
}

// The sizes are compared first, because std::equal is given no end for b and would read past it if
// b were shorter.
bool SameCaptions(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const std::string& x, const std::string& y) {
               return vbide::CaptionsMatch(x, y);
           });
}

}  // namespace

// Holds bare pointers, so the set is of use only while the controls it was taken from exist.
ControlSet AllControls(const vbide::VBE& vbe) {
    ControlSet controls;
    for (const auto& bar : *vbe.CommandBars()) Collect(*bar, controls);
    return controls;
}

// Gives one entry for each item the add-in lists, in its order. A code window item is on when its
// control can be seen; another item is on when a control for it exists.
std::vector<AddInItem> AddInItems(const vbide::VBE& vbe, const ControlSet& ide) {
    struct Created {
        std::string bar, path;
        const vbide::CommandBarControl* control;
    };
    std::vector<Created> created;
    WalkAll(vbe, [&](const std::string& bar, const std::string& path, const vbide::CommandBarControl& c) {
        if (!ide.count(&c)) created.push_back({bar, path, &c});
    });
    // The menu items go to the Add-Ins menu, or to the add-in's own menu when it made one; the buttons
    // to the bar its first button is on.
    const std::string menuBar = vbe.CommandBars()->ActiveMenuBar()->Name();
    // The defaults stand when the add-in made no popup directly on the menu bar, or no button
    // without a caption elsewhere. Of several such popups the last one gives the menu, as the
    // first loop does not stop; the second stops at the first button.
    std::string menu = "&Add-Ins", toolbar = "Standard";
    for (const auto& c : created)
        if (c.bar == menuBar && c.path.find('/') == std::string::npos && c.control->Type() == vbide::MsoControlType::Popup)
            menu = c.path;
    for (const auto& c : created)
        if (c.bar != menuBar && c.control->Caption().empty()) {
            toolbar = c.bar;
            break;
        }
    std::vector<std::array<std::string, 3>> listed;  // kind, text, setting
    // The callback gets the vector through its context pointer and copies the three texts into
    // strings, so they need to last only for the call. None of them may be null.
    ListAddInItems(
        [](void* context, const char* kind, const char* text, const char* setting) {
            static_cast<std::vector<std::array<std::string, 3>>*>(context)->push_back({kind, text, setting});
        },
        &listed);
    // The code window's popup: its items are there from the connection on, those that are off hidden (a
    // popup hidden hides every item below it).
    const std::string codeBar = vbe.CommandBars()->Item(kCodeWindowBar)->Name();
    std::map<std::string, bool> shown;  // caption path below the bar -> the control and its popups are visible
    for (const auto& c : created)
        if (c.bar == codeBar) {
            // "A/B" is shown only if "A" is. The popup's entry is already there, since the walk
            // visits it before its items; a path without a slash depends on its own control alone.
            const auto slash = c.path.rfind('/');
            const bool parent = slash == std::string::npos || shown[c.path.substr(0, slash)];
            shown[c.path] = parent && c.control->Visible();
        }
    std::vector<AddInItem> items;
    for (const auto& [kind, text, setting] : listed) {
        if (kind == "code") {
            // The listed text is already the whole path below the code window's bar, so it is
            // looked up as it is. An item with no such control counts as off.
            const auto it = shown.find(text);
            items.push_back({codeBar, text, "", setting, it != shown.end() && it->second});
            continue;
        }
        // A kind other than "code" and "menu" is treated as a button. A menu item "Project Stats"
        // gets the path "&Add-Ins/Project Stats" and no tooltip; a button gets a tooltip and no
        // path.
        const bool isMenu = kind == "menu";
        AddInItem item{isMenu ? menuBar : toolbar, isMenu ? menu + "/" + text : "", isMenu ? "" : text, setting, false};
        // The texts have to be equal to the letter, ampersands included. A button has no caption,
        // so it is known by its bar and tooltip.
        item.on = std::any_of(created.begin(), created.end(), [&](const Created& c) {
            return isMenu ? c.bar == menuBar && c.path == item.path
                          : c.bar == toolbar && c.control->Caption().empty() && c.control->TooltipText() == item.tooltip;
        });
        items.push_back(std::move(item));
    }
    return items;
}

// The first item that is off and matches is returned; items that are on are passed over, so
// nullopt also comes back for the path of one of those.
std::optional<AddInItem> OffItemAt(const vbide::VBE& vbe, const ControlSet& ide, const std::vector<std::string>& path) {
    for (const auto& item : AddInItems(vbe, ide)) {
        if (item.on) continue;
        // A button is named by its bar and tooltip, as in "Standard" and "Find".
        std::vector<std::string> named = item.path.empty() ? std::vector<std::string>{item.bar, item.tooltip} : Split(item.path);
        // a menu item under its menu, or under the menu bar and its menu
        if (SameCaptions(named, path)) return item;
        named.insert(named.begin(), item.bar);
        // A button's name began with its bar already, so the longer form is tried only for items
        // that have a path.
        if (!item.path.empty() && SameCaptions(named, path)) return item;
    }
    return std::nullopt;
}

std::vector<std::string> ClickPaths(const vbide::VBE& vbe, const ControlSet& ide) {
    const std::string menuBar = vbe.CommandBars()->ActiveMenuBar()->Name();
    std::vector<std::string> paths;
    auto add = [&](const std::string& bar, std::string path) {
        // Paths on the menu bar go without the bar's name, and others begin with it. The
        // ampersands are then removed, so "&Add-Ins/Project Stats" becomes "Add-Ins/Project
        // Stats".
        if (bar != menuBar) path = bar + "/" + path;
        path.erase(std::remove(path.begin(), path.end(), '&'), path.end());
        // Repeated paths are dropped and the first keeps its place, so the result follows the
        // order of the bars.
        if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(std::move(path));
    };
    // Popups are left out and only what lies in them is listed. For a control without a caption
    // the path ends empty and the tooltip fills it: "Find" on the bar Standard gives
    // "Standard/Find".
    WalkAll(vbe, [&](const std::string& bar, const std::string& path, const vbide::CommandBarControl& c) {
        if (c.Type() != vbide::MsoControlType::Popup) add(bar, c.Caption().empty() ? path + c.TooltipText() : path);
    });
    // Items that are off come last. One whose hidden control the walk has already met gives the
    // same path again, which add drops.
    for (const auto& item : AddInItems(vbe, ide))
        if (!item.on) add(item.bar, item.path.empty() ? item.tooltip : item.path);
    return paths;
}

// Returns 0 when the listing was made and the connection reported no failure, otherwise 1. With
// `all` the table is the add-in's own list, on and off; without it, the controls that exist.
int PrintMenus(const Options& options, const steps::Printer& printer, bool all) {
    try {
        Ide ide(options.projects, printer, options.codePage);
        // what the listing's paths and tooltips are read in
        for (const auto& note : ide.CodePageNotes()) printer.NoteAsIs(note);
        // An empty queue, as a listing has no steps to play. It is declared before the user and so
        // outlives it.
        std::deque<steps::Step> none;
        steps::HostUser user(none, false, printer);
        forms::UserScope scope(user);
        const ControlSet& before = ide.IdeControls();
        std::string failure;
        // A failure here does not stop the listing: the table is still printed, and the failure is
        // noted after it. Declared last, the connection is destroyed before the scope, the user
        // and the IDE it works with.
        auto connection = ConnectAddIn(ide.Vbe(), user, failure);
        // The listing goes out in one write, not one a line.
        std::string listing;
        if (all) {
            listing = "BAR\tPATH\tTOOLTIP\tSTATE\tSETTING\n";
            for (const auto& item : AddInItems(*ide.Vbe(), before))
                listing += item.bar + "\t" + item.path + "\t" + item.tooltip + "\t" + (item.on ? "on" : "off") + "\t" +
                           item.setting + "\n";
            printer.Out(listing);
            printer.Note("an item that is off is turned on by \"qorvexplim settings set Options SETTING True\"");
            // Only after the rows were read, which has to happen while the add-in is connected.
            connection->Shutdown();
            if (!failure.empty()) printer.Note(failure);
            return failure.empty() ? 0 : 1;
        }
        listing = "BAR\tPATH\tTOOLTIP\tGROUP\tVISIBLE\tENABLED\n";
        auto yes = [](bool b) { return std::string(b ? "yes" : "no"); };
        WalkAll(*ide.Vbe(), [&](const std::string& bar, const std::string& path, const vbide::CommandBarControl& c) {
            // Controls the IDE had before the connection are skipped, which leaves the add-in's.
            if (before.count(&c)) return;
            listing += bar + "\t" + path + "\t" + c.TooltipText() + "\t" + yes(c.BeginGroup()) + "\t" + yes(c.Visible()) + "\t" +
                       yes(c.Enabled()) + "\n";
        });
        printer.Out(listing);
        connection->Shutdown();
        if (!failure.empty()) {
            printer.Note(failure);
            return 1;
        }
        return 0;
    } catch (const Failure& f) {
        printer.Note(f.what());
        return 1;
    } catch (const std::exception& e) {
        printer.Note(e.what());
        return 1;
    }
}

}  // namespace qorvexplim
