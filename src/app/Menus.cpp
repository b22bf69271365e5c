#include "app/Menus.h"

#include <deque>
#include <functional>
#include <set>

#include "app/HostUser.h"
#include "app/Ide.h"
#include "app/Output.h"
#include "platform/vbide/CommandBars.h"

namespace app {
namespace {

using Visit = std::function<void(const std::string& bar, const std::string& path, const vbide::CommandBarControl&)>;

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
        if (seen.insert(&c).second) visit(bar, path, c);
    };
    for (const auto& bar : *vbe.CommandBars()) Walk(*bar, bar->Name(), "", once);
}

}  // namespace

int PrintMenus(const std::vector<std::string>& projects) {
    try {
        Ide ide(projects);
        std::deque<Step> none;
        HostUser user(none, false);
        forms::UserScope scope(user);
        std::set<const vbide::CommandBarControl*> before;
        WalkAll(*ide.Vbe(), [&](const std::string&, const std::string&, const vbide::CommandBarControl& c) { before.insert(&c); });
        std::string failure;
        auto connection = ConnectAddIn(ide.Vbe(), user, failure);
        Out("BAR\tPATH\tTOOLTIP\tGROUP\tVISIBLE\tENABLED\n");
        auto yes = [](bool b) { return std::string(b ? "yes" : "no"); };
        WalkAll(*ide.Vbe(), [&](const std::string& bar, const std::string& path, const vbide::CommandBarControl& c) {
            if (before.count(&c)) return;
            Out(bar + "\t" + path + "\t" + c.TooltipText() + "\t" + yes(c.BeginGroup()) + "\t" + yes(c.Visible()) + "\t" +
                yes(c.Enabled()) + "\n");
        });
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
