#include "maintenance/modVBIDEFunctionsCallers.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <iterator>
#include <cstdint>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "codereaders/IdeObjects.h"
#include "codereaders/ProjectNames.h"
#include "codereaders/colDeclarations.h"
#include "codereaders/modCodeMaintainance.h"
#include "codereaders/modDeclarations.h"
#include "codereaders/modVBIDEFunctions.h"
#include "maintenance/CallerIndex.h"
#include "maintenance/frmCancelSearch.h"
#include "maintenance/frmReport.h"
#include "platform/forms/User.h"
#include "platform/os/Timers.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/code/CodePane.h"
#include "platform/vbide/code/Text.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "settings/OptionNames.h"
#include "settings/Options.h"
#include "shared/Globals.h"
#include "shared/WindowSlot.h"

namespace modVBIDEFunctions {
namespace {

constexpr std::string_view kModule = "modVBIDEFunctions";

// The List My Callers window: it stays open after its search, as a tool window of the IDE does, until
// the next search or the disconnection closes it.
std::shared_ptr<frmReport>& Report() {
    static std::shared_ptr<frmReport> report;
    return report;
}
using CancelWindow = modGeneral::WindowSlot<frmCancelSearch>;
// The calling lines listed in the window's search: a line reached by two passes (the type check and the
// form's own name) is listed once. It goes with the window, and a search that opens it starts it anew.
std::set<std::tuple<std::string, std::string, long>>& Listed() {
    static std::set<std::tuple<std::string, std::string, long>> listed;
    return listed;
}

vbide::VBE& IDE() { return codereaders::Require(globals::VBEInstance); }

void SetMousePointer(long pointer) { forms::Screen().SetMousePointer(pointer); }

// The handler of the search procedures: the normal mouse pointer, then the error form.
void ReportSearchError(std::string_view procedure) {
    vb::Error e = vb::ToError(std::current_exception());
    SetMousePointer(forms::vbDefault);
    vb::AppendSource(e, kModule, procedure);
    vb::ReportError(e);
}

void RefreshCancelWindow() {
    vb::Quietly([] {
        if (CancelWindow::Get() && CancelWindow::Get()->IsLoaded()) CancelWindow::Get()->Refresh();
        os::DoEvents();
    });
}

void UnloadCancelWindow() { CancelWindow::Release(); }

void UnloadReport() {
    vb::Quietly([] {
        if (Report()) Report()->Unload();
    });
    Report().reset();
}

// The cancel window comes forward once, when the search has run longer than the delay.
void BringCancelWindowForward(CallerSearchRun& run) {
    if (run.blnCancelWindowShown) return;
    const double elapsed = (vb::Now().value - run.strSearchStart.value) * 86400.0;
    if (elapsed <= run.strCancelWindowDelay) return;
    vb::Quietly([] {
        if (CancelWindow::Get()) CancelWindow::Get()->Show(forms::vbModeless);
    });
    RefreshCancelWindow();
    run.blnCancelWindowShown = true;
}

}  // namespace

namespace {

// Where the calling lines of one search go, each line once: a line reached by two passes (the type
// check and the form's own name) is listed once.
struct RowSink {
    std::set<std::tuple<std::string, std::string, long>> listed;
    std::function<void(const std::string& project, const std::string& module, const std::string& procedure,
                       long line)>
        add;
};

// The procedure a search looks for: its module among the open projects' and its name.
struct Target {
    std::size_t module = static_cast<std::size_t>(-1);
    std::string folded;
};

// The procedure `name` of the module in the names of the open projects.
Target TargetOf(const projectnames::OpenProjects& open, const vbide::CodeModule& module, const std::string& name) {
    Target t;
    if (const auto component = module.Parent()) t.module = open.IndexOf(*component);
    if (t.module != static_cast<std::size_t>(-1))
        t.folded = vbide::code_Names::Folded(open.Resolver().CodePageOf(t.module), name);
    return t;
}

// The procedure `name` of the module named `moduleName`: the project's module of that name, or else
// the first of the open projects'.
Target TargetOf(const projectnames::OpenProjects& open, vbide::VBProject& project, const std::string& moduleName,
                const std::string& name) {
    const vbide::CodeModule* found = nullptr;
    for (std::size_t m = 0; m < open.Count(); ++m) {
        const auto& component = open.Component(m);
        if (component->Name() != moduleName) continue;
        const auto collection = component->Collection();
        const bool own = collection && collection->Parent().get() == &project;
        if (!found || own) found = component->CodeModule().get();
        if (own) break;
    }
    return found ? TargetOf(open, *found, name) : Target{};
}

// The lines (1-based, ascending) of the module that call the target, as the language reads them: the
// name resolves to the target's procedure (unqualified where no local or module name hides it, through
// its module's or project's name, Me, a variable of its class, a With on one, a function that gives one)
// and is no declaration; a line of the procedure itself does not count. Only the lines the index finds
// the name on are read, each from the start of its procedure.
std::vector<long> CallingLines(const projectnames::OpenProjects& open, std::size_t scanned, const Target& target,
                               const std::vector<CallerIndex::Hit>& hits) {
    std::vector<long> lines;
    if (hits.empty() || target.module == static_cast<std::size_t>(-1)) return lines;
    const auto& resolver = open.Resolver();
    const auto tell = [&](const vbide::code_Names::Use& u) {
        if (u.meaning != vbide::code_Names::Meaning::Declared || u.declares || u.module != target.module ||
            u.declaration->folded != target.folded ||
            (u.declaration->kind != vbide::code_Names::DeclKind::Procedure &&
             u.declaration->kind != vbide::code_Names::DeclKind::External))
            return;
        if (scanned == target.module && u.procedure &&
            resolver.NamesOf(scanned).Declarations()[u.procedure->declaration].folded == target.folded)
            return;
        const long line = static_cast<long>(u.token->line) + 1;
        if (lines.empty() || lines.back() != line) lines.push_back(line);
    };
    // the hits of one procedure are read in one walk from its title; one outside procedures on its own
    const vbide::code_Names::ModuleNames& names = resolver.NamesOf(scanned);
    for (std::size_t h = 0; h < hits.size();) {
        const long first = static_cast<long>(hits[h].line) - 1;
        const vbide::code_Names::Procedure* procedure = names.ProcedureAt(first);
        long last = first;
        for (++h; procedure && h < hits.size(); ++h) {
            const long next = static_cast<long>(hits[h].line) - 1;
            if (names.ProcedureAt(next) != procedure) break;
            last = next;
        }
        resolver.Resolve(scanned, tell, first, last);
    }
    return lines;
}

// FindCallers of the target with the rows going to `rows` (null: true at the first call).
bool ScanModule(CallerSearchRun& run, vbide::VBProject& project, vbide::CodeModule& module, const std::string& name,
                const std::function<Target(const projectnames::OpenProjects&)>& targetOf, RowSink* rows) {
    bool added = false;
    try {
        const std::vector<CallerIndex::Hit> hits = CallerIndex::WholeWordHits(module, name);
        if (hits.empty()) return false;  // nothing to look at
        RefreshCancelWindow();
        const projectnames::OpenProjects& open = projectnames::Current(IDE());
        const std::size_t scanned = open.IndexOf(codereaders::Require(module.Parent()));
        if (scanned == static_cast<std::size_t>(-1)) return false;
        const std::string scannedName = module.Name();
        std::string projectName;  // read from the project's file lines at most once per scan
        for (const long L : CallingLines(open, scanned, targetOf(open), hits)) {
            if (run.blnCancelSearch) return added;
            BringCancelWindowForward(run);
            if (!rows) return true;
            if (projectName.empty()) projectName = project.Name();
            if (!rows->listed.emplace(projectName, scannedName, L).second) continue;
            long kind = 0;
            rows->add(projectName, scannedName, module.ProcOfLine(L, kind), L);
            added = true;
        }
        return false;
    } catch (...) {
        ReportSearchError("FindCallers");
        return false;
    }
}

// The code modules of the open projects in the order a search visits them (the projects, then their
// components), with the index's word lists over them. Kept while the projects and their components
// are the same objects: a project pass searches once for each of its procedures.
class SearchOrder {
public:
    struct Place {
        vbide::VBProject* project;
        vbide::CodeModule* module;
    };
    const std::vector<Place>& Places() const { return places_; }
    CallerIndex::ModuleSet& Index() { return index_; }

    // A cache: made again as soon as the projects or their components are other objects.
    static SearchOrder& Of(const vbide::VBE& vbe) {
        static SearchOrder order;
        if (!order.Same(vbe)) order = SearchOrder(vbe);
        return order;
    }

private:
    SearchOrder() = default;
    explicit SearchOrder(const vbide::VBE& vbe) {
        std::vector<const vbide::CodeModule*> modules;
        for (const auto& project : *vbe.VBProjects()) {
            objects_.push_back(project.get());
            alive_.push_back(project);
            for (const auto& c : *project->VBComponents()) {
                objects_.push_back(c.get());
                alive_.push_back(c);
                if (!modVBIDEFunctions::IsCodeComponentType(c->Type()) || !c->CodeModule()) continue;
                places_.push_back({project.get(), c->CodeModule().get()});
                modules.push_back(c->CodeModule().get());
            }
        }
        index_ = CallerIndex::ModuleSet(std::move(modules));
    }
    // The same projects and components, in the same order, all still alive (an object at the address of
    // one that is gone is another).
    bool Same(const vbide::VBE& vbe) const {
        std::size_t k = 0;
        for (const auto& project : *vbe.VBProjects()) {
            if (k >= objects_.size() || objects_[k++] != project.get()) return false;
            for (const auto& c : *project->VBComponents())
                if (k >= objects_.size() || objects_[k++] != c.get()) return false;
        }
        if (k != objects_.size()) return false;
        return std::none_of(alive_.begin(), alive_.end(), [](const std::weak_ptr<const void>& w) { return w.expired(); });
    }

    std::vector<const void*> objects_;
    std::vector<std::weak_ptr<const void>> alive_;
    std::vector<Place> places_;
    CallerIndex::ModuleSet index_;
};

// The search of ListMyCallers from the caret of `own`, for the procedure `procName`, its rows to `rows`.
void SearchFrom(const std::shared_ptr<vbide::VBComponent>& component, vbide::CodeModule& own,
                const std::string& procName, vbide::VBProject& activeProject, const std::string& activeName,
                RowSink& rows, const CallerSearchSettings& read) {
    const long type = component ? static_cast<long>(component->Type()) : 0L;
    long scope = 0;
    for (const auto& m : *own.Members())
        if (m->Name() == procName) {
            scope = m->Scope();
            break;
        }

    CallerSearchRun run;
    run.strCancelWindowDelay = read.cancelDelay;
    run.strSearchStart = vb::Now();
    run.blnCancelWindowShown = false;
    frmCancelSearch& cancelWindow = CancelWindow::Fresh();
    cancelWindow.SetSearch(&run);
    // the window may outlive the search: it stops no search once this one has ended
    struct Ended {
        ~Ended() {
            if (CancelWindow::Get()) CancelWindow::Get()->SetSearch(nullptr);
        }
    } ended;
    cancelWindow.Show(forms::vbModeless);
    RefreshCancelWindow();

    const auto target = [&](const projectnames::OpenProjects& open) { return TargetOf(open, own, procName); };
    // A Public procedure is searched in every project, a Friend one in every module of its own project
    // (another project cannot call it), a Private one in its own module.
    if (scope == vbide::vbext_Public || scope == vbide::vbext_Friend) {
        SearchOrder& order = SearchOrder::Of(IDE());
        // only the modules that may hold the name are scanned, in the order of the projects
        const vbide::VBProject* project = nullptr;
        bool activeOne = false;
        for (const std::size_t at : order.Index().Holding(procName)) {
            if (run.blnCancelSearch) break;
            const SearchOrder::Place& place = order.Places()[at];
            if (place.project != project) {
                project = place.project;
                activeOne = project->Name() == activeName;
            }
            if (scope == vbide::vbext_Friend && !activeOne) continue;
            ScanModule(run, *place.project, *place.module, procName, target, &rows);
        }
    } else if (!run.blnCancelSearch && modVBIDEFunctions::IsCodeComponentType(type == 0 ? vbide::vbext_ct_StdModule : type)) {
        ScanModule(run, activeProject, own, procName, target, &rows);
    }
}

// The start of a search: the hourglass, and the module and procedure at the caret that it searches from
// (nothing, and the normal pointer again, when there is no procedure there).
struct Origin {
    std::shared_ptr<vbide::CodeModule> code;
    std::string procedure;
};
std::optional<Origin> StartSearch(const std::shared_ptr<vbide::VBComponent>& component,
                                  const std::shared_ptr<vbide::CodeModule>& codeModule) {
    SetMousePointer(forms::vbHourglass);
    os::DoEvents();
    Origin origin{component ? component->CodeModule() : codeModule, {}};
    vbide::CodeModule& own = codereaders::Require(origin.code);
    long line = 0, column = 0, endLine = 0, endColumn = 0, kind = 0;
    codereaders::Require(own.CodePane()).GetSelection(line, column, endLine, endColumn);
    origin.procedure = own.ProcOfLine(line, kind);
    if (vb::Trim(origin.procedure).empty()) {
        SetMousePointer(forms::vbDefault);
        return std::nullopt;
    }
    return origin;
}

}  // namespace

CallerSearchSettings ReadCallerSearchSettings() {
    CallerSearchSettings read;
    vb::Quietly([&] {
        read.moduleDeclarations = vb::CBool(settings::OptionText(settings::option::kCallersModuleDeclarations, "0"));
    });
    vb::Quietly([&] { read.cancelDelay = vb::Val(settings::OptionText(settings::option::kCallersCancelDelay, "0")); });
    return read;
}

bool FindCallers(vbide::VBProject& project, vbide::CodeModule& module, const std::string& name, bool /*isObjectModule*/,
                 const std::string& moduleName, bool addRows, bool /*sameModule*/,
                 const colDeclarations* /*moduleDeclarations*/) {
    CallerSearchRun run;  // without a cancel window: it runs to its end
    const auto target = [&](const projectnames::OpenProjects& open) { return TargetOf(open, project, moduleName, name); };
    if (!addRows) return ScanModule(run, project, module, name, target, nullptr);
    RowSink window;
    window.listed = Listed();
    window.add = [](const std::string& p, const std::string& m, const std::string& procedure, long line) {
        if (Report()) Report()->Add_ListMyCalllers_Item(p, m, procedure, std::to_string(line));
    };
    const bool added = ScanModule(run, project, module, name, target, &window);
    Listed() = std::move(window.listed);
    return added;
}

std::shared_ptr<frmReport> ListMyCallers(const std::shared_ptr<vbide::VBComponent>& component, bool showReport,
                                         const std::shared_ptr<vbide::CodeModule>& codeModule) {
    try {
        const std::optional<Origin> origin = StartSearch(component, codeModule);
        if (!origin) return nullptr;
        const std::shared_ptr<vbide::CodeModule>& M = origin->code;
        vbide::CodeModule& own = *M;
        const std::string modName = own.Name();
        const std::string& procName = origin->procedure;

        UnloadReport();
        Report() = std::make_shared<frmReport>();
        Report()->vbInstance = globals::VBEInstance;
        Report()->SetupReport(ReportKeys::ListMyCallers);
        auto activeProject = IDE().ActiveVBProject();
        const std::string activeName = codereaders::Require(activeProject).Name();
        Report()->SetSearchOrigin(activeName, modName, M, procName);
        Listed().clear();
        RowSink window;
        window.add = [](const std::string& p, const std::string& m, const std::string& procedure, long line) {
            if (Report()) Report()->Add_ListMyCalllers_Item(p, m, procedure, std::to_string(line));
        };
        SearchFrom(component, own, procName, *activeProject, activeName, window, ReadCallerSearchSettings());

        SetMousePointer(forms::vbDefault);
        os::DoEvents();
        const long count =
            Report()->ReportType() == ReportKeys::ListMyCallers ? Report()->ShowCount_ListMyCallers(procName) : 0;
        if (!showReport) {
            UnloadCancelWindow();
            return Report();
        }
        if (count < 1) {
            UnloadReport();
            UnloadCancelWindow();
            forms::MsgBox("No callers found!", forms::vbExclamation);
            return nullptr;
        }
        UnloadCancelWindow();
        Report()->Show(forms::vbModeless);
        return nullptr;
    } catch (...) {
        ReportSearchError("ListMyCallers");
        return nullptr;
    }
}

std::optional<CallerSearch> SearchCallers(const std::shared_ptr<vbide::VBComponent>& component,
                                          const std::shared_ptr<vbide::CodeModule>& codeModule,
                                          const CallerSearchSettings* read) {
    try {
        const std::optional<Origin> origin = StartSearch(component, codeModule);
        if (!origin) return std::nullopt;
        vbide::CodeModule& own = *origin->code;
        CallerSearch search;
        search.module = own.Name();
        search.procedure = origin->procedure;
        // a search closes the result window of the one before, as ListMyCallers does
        UnloadReport();
        auto activeProject = IDE().ActiveVBProject();
        search.project = codereaders::Require(activeProject).Name();
        RowSink rows;
        rows.add = [&](const std::string& p, const std::string& m, const std::string& procedure, long line) {
            search.rows.push_back({p, m, procedure, line});
            // as in the window: a first row without a project gives way to the next
            if (search.rows.size() > 1 && vb::Trim(search.rows.front().project).empty())
                search.rows.erase(search.rows.begin());
        };
        SearchFrom(component, own, search.procedure, *activeProject, search.project, rows,
                   read ? *read : ReadCallerSearchSettings());
        SetMousePointer(forms::vbDefault);
        os::DoEvents();
        UnloadCancelWindow();
        return search;
    } catch (...) {
        ReportSearchError("ListMyCallers");
        return std::nullopt;
    }
}

std::string CallerList(const CallerSearch& search) {
    std::string text;
    for (const CallerRow& row : search.rows) {
        std::string qualifier;
        if (row.project != search.project) qualifier = row.project + ".";
        if (row.module != search.module) qualifier = row.module + ".";
        text += qualifier + row.procedure + ", ";
    }
    if (!vb::Trim(text).empty()) text = text.substr(0, text.size() - 2);
    return text;
}

std::shared_ptr<frmReport> ListMyCallersWindow() { return Report(); }

void CloseListMyCallers() {
    UnloadCancelWindow();
    UnloadReport();
}

}  // namespace modVBIDEFunctions
