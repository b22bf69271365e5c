#include "maintenance/modVBIDEFunctionsCallers.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <iterator>
#include <cstdint>
#include <map>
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

// One procedure a run of searches looks for: its name, where the language declares it (found when the
// first module that may call it is read), and where its calling lines go (null: the scan answers true
// at the first call).
struct Sought {
    std::string name;
    std::function<Target(const projectnames::OpenProjects&)> targetOf;
    RowSink* rows = nullptr;
    std::optional<Target> target;
    bool called = false;  // without a sink: a scan found a call
};

// A procedure looked for in a module, with the project its rows name.
struct Visit {
    vbide::VBProject* project;
    Sought* sought;
};

// The names of the open projects, taken when a run first reads a module: nothing changes them while it
// runs.
class RunNames {
public:
    const projectnames::OpenProjects& Get() {
        if (!open_) open_ = &projectnames::Current(IDE());
        return *open_;
    }

private:
    const projectnames::OpenProjects* open_ = nullptr;
};

// The lines (1-based, ascending) of the module that call each target, as the language reads them: the
// name resolves to the target's procedure (unqualified where no local or module name hides it, through
// its module's or project's name, Me, a variable of its class, a With on one, a function that gives one)
// and is no declaration; a line of the procedure itself does not count. Only the lines the index finds a
// target's name on are read for it: its lines in one procedure in one walk from the first to the last,
// one outside procedures on its own. The targets' walks in the same procedure (or of the same line) are
// one walk, each target told only what its own walk would tell it.
std::vector<std::vector<long>> CallingLines(const projectnames::OpenProjects& open, std::size_t scanned,
                                            const std::vector<const Target*>& targets,
                                            const std::vector<std::vector<CallerIndex::Hit>>& hits) {
    std::vector<std::vector<long>> lines(targets.size());
    const auto& resolver = open.Resolver();
    const vbide::code_Names::ModuleNames& names = resolver.NamesOf(scanned);
    struct Run {
        long first, last;
        std::size_t target;
    };
    struct Walk {
        long first = 0, last = 0;
        std::vector<Run> runs;
    };
    std::map<std::pair<const vbide::code_Names::Procedure*, long>, Walk> walks;  // a procedure's, or a line's
    for (std::size_t k = 0; k < targets.size(); ++k) {
        if (targets[k]->module == static_cast<std::size_t>(-1)) continue;
        const std::vector<CallerIndex::Hit>& at = hits[k];
        for (std::size_t h = 0; h < at.size();) {
            const long first = static_cast<long>(at[h].line) - 1;
            const vbide::code_Names::Procedure* procedure = names.ProcedureAt(first);
            long last = first;
            for (++h; procedure && h < at.size(); ++h) {
                const long next = static_cast<long>(at[h].line) - 1;
                if (names.ProcedureAt(next) != procedure) break;
                last = next;
            }
            Walk& walk = walks[{procedure, procedure ? 0 : first}];
            walk.first = walk.runs.empty() ? first : std::min(walk.first, first);
            walk.last = walk.runs.empty() ? last : std::max(walk.last, last);
            walk.runs.push_back({first, last, k});
        }
    }
    std::vector<const Walk*> inOrder;
    for (const auto& [of, walk] : walks) inOrder.push_back(&walk);
    std::sort(inOrder.begin(), inOrder.end(), [](const Walk* a, const Walk* b) { return a->first < b->first; });
    for (const Walk* walk : inOrder) {
        std::unordered_map<std::string_view, std::vector<const Run*>> byName;  // the runs by their targets' names
        for (const Run& run : walk->runs) byName[targets[run.target]->folded].push_back(&run);
        resolver.Resolve(scanned, [&](const vbide::code_Names::Use& u) {
            if (u.meaning != vbide::code_Names::Meaning::Declared || u.declares ||
                (u.declaration->kind != vbide::code_Names::DeclKind::Procedure &&
                 u.declaration->kind != vbide::code_Names::DeclKind::External))
                return;
            const auto named = byName.find(u.declaration->folded);
            if (named == byName.end()) return;
            for (const Run* run : named->second) {
                const Target& target = *targets[run->target];
                // a statement the target's own walk tells
                if (u.module != target.module || u.reader->Last() < run->first || u.reader->First() > run->last)
                    continue;
                if (scanned == target.module && u.procedure &&
                    resolver.NamesOf(scanned).Declarations()[u.procedure->declaration].folded == target.folded)
                    continue;
                const long line = static_cast<long>(u.token->line) + 1;
                std::vector<long>& found = lines[run->target];
                if (found.empty() || found.back() != line) found.push_back(line);
            }
        }, walk->first, walk->last);
    }
    return lines;
}

// FindCallers of each visit's procedure, its rows going to its sink (null: its first call marks it
// called). True when a procedure without a sink was found called.
bool ScanModule(CallerSearchRun& run, RunNames& names, vbide::CodeModule& module, const std::vector<Visit>& visits) {
    bool added = false, called = false;
    try {
        std::vector<std::vector<CallerIndex::Hit>> hits(visits.size());
        bool any = false;
        for (std::size_t k = 0; k < visits.size(); ++k) {
            hits[k] = CallerIndex::WholeWordHits(IDE(), module, visits[k].sought->name);
            any = any || !hits[k].empty();
        }
        if (!any) return false;  // nothing to look at
        RefreshCancelWindow();
        const projectnames::OpenProjects& open = names.Get();
        const std::size_t scanned = open.IndexOf(codereaders::Require(module.Parent()));
        if (scanned == static_cast<std::size_t>(-1)) return false;
        const std::string scannedName = module.Name();
        std::vector<const Target*> targets(visits.size());
        for (std::size_t k = 0; k < visits.size(); ++k) {
            Sought& sought = *visits[k].sought;
            if (!sought.target) sought.target = sought.targetOf(open);
            targets[k] = &*sought.target;
        }
        const std::vector<std::vector<long>> lines = CallingLines(open, scanned, targets, hits);
        for (std::size_t k = 0; k < visits.size(); ++k) {
            RowSink* rows = visits[k].sought->rows;
            std::string projectName;  // read from the project's file lines at most once per procedure
            for (const long L : lines[k]) {
                if (run.blnCancelSearch) return added || called;
                BringCancelWindowForward(run);
                if (!rows) {
                    visits[k].sought->called = called = true;
                    break;
                }
                if (projectName.empty()) projectName = visits[k].project->Name();
                if (!rows->listed.emplace(projectName, scannedName, L).second) continue;
                long kind = 0;
                rows->add(projectName, scannedName, module.ProcOfLine(L, kind), L);
                added = true;
            }
        }
        return called;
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

    // A cache the IDE keeps: made again as soon as the projects or their components are other objects.
    static SearchOrder& Of(const vbide::VBE& vbe) {
        std::shared_ptr<void>& slot = vbe.Derived(&kKey);
        auto* order = static_cast<SearchOrder*>(slot.get());
        if (!order || !order->Same(vbe)) {
            std::shared_ptr<SearchOrder> made(new SearchOrder(vbe));
            order = made.get();
            slot = std::move(made);
        }
        return *order;
    }

private:
    // its key among what the IDE keeps for its tools
    static constexpr char kKey = 0;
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
        index_ = CallerIndex::ModuleSet(vbe, std::move(modules));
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

// The searches of ListMyCallers from the module `own`, one run for all of the procedures sought (each
// with its sink): one cancel window, and each module that may call some of them read once for those.
void SearchFrom(const std::shared_ptr<vbide::VBComponent>& component, vbide::CodeModule& own,
                std::vector<Sought>& sought, vbide::VBProject& activeProject, const std::string& activeName,
                const CallerSearchSettings& read) {
    const long type = component ? static_cast<long>(component->Type()) : 0L;
    std::unordered_map<std::string, long> scopes;  // the first member of each name
    for (const auto& m : *own.Members()) scopes.emplace(m->Name(), m->Scope());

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

    // The modules each procedure is looked for in, by their place in the search order: a Public
    // procedure in every project, a Friend one in every module of its own project (another project cannot
    // call it), a Private one in its own module. Only the modules that may hold the name are scanned.
    struct Scan {
        vbide::CodeModule* module;
        std::vector<Visit> visits;
    };
    std::map<std::size_t, Scan> scans;
    std::vector<Visit> privateVisits;
    SearchOrder* order = nullptr;
    for (Sought& s : sought) {
        s.targetOf = [&own, name = s.name](const projectnames::OpenProjects& open) { return TargetOf(open, own, name); };
        const auto scope = scopes.find(s.name);
        const long of = scope == scopes.end() ? 0 : scope->second;
        if (of == vbide::vbext_Public || of == vbide::vbext_Friend) {
            if (!order) order = &SearchOrder::Of(IDE());
            const vbide::VBProject* project = nullptr;
            bool activeOne = false;
            for (const std::size_t at : order->Index().Holding(s.name)) {
                const SearchOrder::Place& place = order->Places()[at];
                if (place.project != project) {
                    project = place.project;
                    activeOne = project->Name() == activeName;
                }
                if (of == vbide::vbext_Friend && !activeOne) continue;
                Scan& scan = scans.try_emplace(at, Scan{place.module, {}}).first->second;
                scan.visits.push_back({place.project, &s});
            }
        } else if (modVBIDEFunctions::IsCodeComponentType(type == 0 ? vbide::vbext_ct_StdModule : type)) {
            privateVisits.push_back({&activeProject, &s});
        }
    }
    // the Private ones with the module's other visits, or on their own
    if (!privateVisits.empty()) {
        const auto with = std::find_if(scans.begin(), scans.end(), [&](const auto& s) { return s.second.module == &own; });
        Scan& scan = with != scans.end() ? with->second
                                         : scans.try_emplace(static_cast<std::size_t>(-1), Scan{&own, {}}).first->second;
        scan.visits.insert(scan.visits.end(), privateVisits.begin(), privateVisits.end());
    }
    RunNames names;
    for (auto& [at, scan] : scans) {
        if (run.blnCancelSearch) break;
        ScanModule(run, names, *scan.module, scan.visits);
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

// The searches of SearchCallersOf once the hourglass is up, from the module `own`.
std::vector<std::optional<CallerSearch>> SearchEach(const std::shared_ptr<vbide::VBComponent>& component,
                                                    vbide::CodeModule& own, const std::vector<std::string>& procedures,
                                                    const CallerSearchSettings* read) {
    std::vector<std::optional<CallerSearch>> found(procedures.size());
    try {
        const std::string moduleName = own.Name();
        // a search closes the result window of the one before, as ListMyCallers does
        UnloadReport();
        auto activeProject = IDE().ActiveVBProject();
        const std::string activeName = codereaders::Require(activeProject).Name();
        const CallerSearchSettings settings = read ? *read : ReadCallerSearchSettings();
        std::vector<CallerSearch> searches(procedures.size());
        std::vector<RowSink> rows(procedures.size());
        std::vector<Sought> sought(procedures.size());
        for (std::size_t i = 0; i < procedures.size(); ++i) {
            CallerSearch& search = searches[i];
            search.project = activeName;
            search.module = moduleName;
            search.procedure = procedures[i];
            rows[i].add = [&search](const std::string& p, const std::string& m, const std::string& procedure, long line) {
                search.rows.push_back({p, m, procedure, line});
                // as in the window: a first row without a project gives way to the next
                if (search.rows.size() > 1 && vb::Trim(search.rows.front().project).empty())
                    search.rows.erase(search.rows.begin());
            };
            sought[i].name = procedures[i];
            sought[i].rows = &rows[i];
        }
        SearchFrom(component, own, sought, *activeProject, activeName, settings);
        for (std::size_t i = 0; i < procedures.size(); ++i) found[i] = std::move(searches[i]);
        SetMousePointer(forms::vbDefault);
        os::DoEvents();
        UnloadCancelWindow();
    } catch (...) {
        ReportSearchError("ListMyCallers");
    }
    return found;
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
    if (!addRows) return CalledIn(project, module, {name}, moduleName).front();
    CallerSearchRun run;  // without a cancel window: it runs to its end
    RunNames names;
    Sought sought;
    sought.name = name;
    sought.targetOf = [&](const projectnames::OpenProjects& open) { return TargetOf(open, project, moduleName, name); };
    // the rows go to the window, which knows the lines it lists already
    const std::shared_ptr<frmReport> report = Report();
    RowSink window;
    if (report) window.listed = std::move(report->listedCallers);
    window.add = [&report](const std::string& p, const std::string& m, const std::string& procedure, long line) {
        if (report) report->Add_ListMyCalllers_Item(p, m, procedure, std::to_string(line));
    };
    sought.rows = &window;
    const bool added = ScanModule(run, names, module, {{&project, &sought}});
    if (report) report->listedCallers = std::move(window.listed);
    return added;
}

std::vector<bool> CalledIn(vbide::VBProject& project, vbide::CodeModule& module, const std::vector<std::string>& names,
                           const std::string& moduleName) {
    CallerSearchRun run;  // without a cancel window: it runs to its end
    RunNames open;
    std::vector<Sought> sought(names.size());
    std::vector<Visit> visits;
    visits.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        sought[i].name = names[i];
        sought[i].targetOf = [&project, &moduleName, &name = names[i]](const projectnames::OpenProjects& o) {
            return TargetOf(o, project, moduleName, name);
        };
        visits.push_back({&project, &sought[i]});
    }
    ScanModule(run, open, module, visits);
    std::vector<bool> called(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) called[i] = sought[i].called;
    return called;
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
        RowSink window;
        window.add = [](const std::string& p, const std::string& m, const std::string& procedure, long line) {
            if (Report()) Report()->Add_ListMyCalllers_Item(p, m, procedure, std::to_string(line));
        };
        std::vector<Sought> sought(1);
        sought[0].name = procName;
        sought[0].rows = &window;
        SearchFrom(component, own, sought, *activeProject, activeName, ReadCallerSearchSettings());
        if (Report()) Report()->listedCallers = std::move(window.listed);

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
    std::optional<Origin> origin;
    try {
        origin = StartSearch(component, codeModule);
    } catch (...) {
        ReportSearchError("ListMyCallers");
        return std::nullopt;
    }
    if (!origin) return std::nullopt;
    return std::move(SearchEach(component, *origin->code, {origin->procedure}, read).front());
}

std::vector<std::optional<CallerSearch>> SearchCallersOf(const std::shared_ptr<vbide::VBComponent>& component,
                                                         const std::shared_ptr<vbide::CodeModule>& codeModule,
                                                         const std::vector<std::string>& procedures,
                                                         const CallerSearchSettings* read) {
    if (procedures.empty()) return {};
    try {
        SetMousePointer(forms::vbHourglass);
        os::DoEvents();
        return SearchEach(component, codereaders::Require(component ? component->CodeModule() : codeModule),
                          procedures, read);
    } catch (...) {
        ReportSearchError("ListMyCallers");
        return std::vector<std::optional<CallerSearch>>(procedures.size());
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
