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
#include "codereaders/colDeclarations.h"
#include "codereaders/modCodeMaintainance.h"
#include "codereaders/modDeclarations.h"
#include "codereaders/modVBIDEFunctions.h"
#include "maintenance/CallerIndex.h"
#include "maintenance/NameUse.h"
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

// What a member access stands on: nothing (the name is not after a dot), a plain name (a variable, a
// module), or an expression (a chain of members, calls or indexes: "PDImages.GetActiveImage.Item(i)").
struct Qualifier {
    enum class Kind { None, Name, Expression } kind = Kind::None;
    std::string text;
};

Qualifier QualifierText(std::string text) {
    text = vb::Trim(text);
    if (text.empty()) return {};
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) { return vbide::code_Text::IsIdentChar(c); });
    return {plain ? Qualifier::Kind::Name : Qualifier::Kind::Expression, std::move(text)};
}

// The qualifier of the name that starts at `column` (1-based) of the line: the expression right before
// the dot in front of it, read back over names, dots and the parentheses of calls and indexes. A dot with
// nothing before it is a member of the nearest With above.
Qualifier QualifierAt(vbide::CodeModule& module, long lineNumber, std::string_view line, long column) {
    const auto dot = static_cast<std::size_t>(column - 1);
    if (column < 2 || line[dot - 1] != '.') return {};
    std::size_t start = dot - 1;  // the expression is line[start, dot - 1)
    while (start > 0) {
        const char c = line[start - 1];
        if (vbide::code_Text::IsIdentChar(c) || c == '.') {
            --start;
        } else if (c == ')') {
            // back to the matching "(", over the strings between
            std::size_t k = start - 1;
            long depth = 0;
            bool inString = false;
            for (;; --k) {
                if (line[k] == '"') inString = !inString;
                else if (!inString && line[k] == ')') ++depth;
                else if (!inString && line[k] == '(' && --depth == 0) break;
                if (k == 0) return QualifierText(std::string(line.substr(0, dot - 1)));
            }
            start = k;
        } else {
            break;
        }
    }
    std::string text(line.substr(start, dot - 1 - start));
    if (vb::Trim(text).empty()) return QualifierText(FindWithVariable(module, lineNumber));
    return QualifierText(std::move(text));
}

// The procedures and properties of the open projects that a member access could reach, counted by
// lower-case name; kept while no module changes and none comes or goes.
struct MemberNames {
    std::vector<std::pair<const vbide::CodeModule*, std::uint64_t>> modules;  // what they were counted on
    std::unordered_map<std::string, long> counts;
};

// No other procedure or property of the open projects has the name: a member of that name can only be
// the one searched for.
bool OnlyMemberOfItsName(const std::string& name) {
    // a cache: counted again as soon as a module changes, comes or goes
    static MemberNames names;
    std::vector<std::pair<const vbide::CodeModule*, std::uint64_t>> modules;
    std::vector<std::pair<std::shared_ptr<vbide::CodeModule>, bool>> code;  // with: an object module
    for (const auto& project : *IDE().VBProjects())
        for (const auto& c : *project->VBComponents()) {
            if (!modVBIDEFunctions::IsCodeComponentType(c->Type())) continue;
            auto module = c->CodeModule();
            if (!module) continue;
            modules.emplace_back(module.get(), module->ChangeCount());
            code.emplace_back(std::move(module), IsComponentObjectType(c));
        }
    if (modules != names.modules) {
        names.counts.clear();
        for (const auto& [module, objectModule] : code)
            for (const auto& m : *module->Members()) {
                // a public variable of a class or form is one of its properties
                const bool member = m->Type() == vbide::vbext_mt_Method || m->Type() == vbide::vbext_mt_Property ||
                                    (objectModule && m->Type() == vbide::vbext_mt_Variable &&
                                     m->Scope() == vbide::vbext_Public);
                if (member) ++names.counts[vb::LCase(m->Name())];
            }
        names.modules = std::move(modules);
    }
    auto it = names.counts.find(vb::LCase(name));
    return it != names.counts.end() && it->second == 1;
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

// The qualifier names the procedure's own standard module, alone or after its project's name, and the
// scanned project does not have a module of that name of its own.
bool OwnModuleQualifier(const Qualifier& qualifier, const std::string& moduleName, vbide::VBProject& scanned,
                        const std::string& activeProjectName) {
    if (qualifier.text != moduleName && qualifier.text != activeProjectName + "." + moduleName) return false;
    if (scanned.Name() == activeProjectName) return true;
    for (const auto& c : *scanned.VBComponents())
        if (vb::StrComp(c->Name(), moduleName, vb::CompareMethod::Text) == 0) return false;
    return true;
}

// The declarations the type check of a hit on `line` uses: the Dim lines of the procedure that holds the
// line (none for a line of the declarations section), then the module-level ones given.
std::unique_ptr<colDeclarations> DeclarationsAt(vbide::CodeModule& module, long line, const std::string& procedure,
                                                long kind, const colDeclarations* moduleDeclarations,
                                                const std::string& activeProjectName) {
    std::unique_ptr<colDeclarations> decls;
    if (procedure.empty()) {
        decls = std::make_unique<colDeclarations>();
    } else {
        const long start = module.ProcStartLine(procedure, kind);
        decls = modDeclarations::Get_Procedure_Declarations(activeProjectName, module, start,
                                                            start + module.ProcCountLines(procedure, kind));
        if (!decls) vb::Raise(91);
    }
    if (moduleDeclarations)
        for (const auto& d : *moduleDeclarations)
            decls->Add(d->Original_Name, d->Updated_Name, d->Original_Prefix, d->Updated_Prefix, d->Variable_Type,
                       d->Scope, d->Project, d->Class, d->Just_Original_Prefix);
    return decls;
}

}  // namespace

std::string FindWithVariable(vbide::CodeModule& module, long line) {
    return vb::Reported(kModule, "FindWithVariable", [&]() -> std::string {
        for (long l = line; l >= 1; --l) {
            const std::string text = vb::Trim(module.Lines(l, 1));
            if (vb::Left(text, 5) != "With ") continue;
            return vb::Trim(modCodeMaintainance::Remove_Comments(vb::Trim(text.substr(5)), false));
        }
        return {};
    }, std::string{});
}

bool TypesMatch(const std::string& activeProjectName, const std::string& moduleName, const std::string& qualifier,
                colDeclarations& declarations) {
    try {
        const std::string wanted = activeProjectName + "." + moduleName;
        const std::string active = IDE().ActiveVBProject()->Name();
        for (const auto& d : declarations) {
            if (vb::Left(d->Variable_Type, 4) == "New ") d->Variable_Type = d->Variable_Type.substr(4);
            if (d->Original_Prefix + d->Original_Name != qualifier || d->Project != active) continue;
            if (vb::InStr(d->Variable_Type, ".") > 0 ? d->Variable_Type == wanted
                                                     : d->Project + "." + d->Variable_Type == wanted)
                return true;
        }
        return moduleName == qualifier;
    } catch (...) {
        ReportSearchError("TypesMatch");
        return false;
    }
}

namespace {

// Where the calling lines of one search go, each line once: a line reached by two passes (the type
// check and the form's own name) is listed once.
struct RowSink {
    std::set<std::tuple<std::string, std::string, long>> listed;
    std::function<void(const std::string& project, const std::string& module, const std::string& procedure,
                       long line)>
        add;
};

// A line of a module that holds a searched name where a call may stand (the name in the code part,
// outside the procedure itself, not on a Dim line), with what the checks of a search read of it: none
// of it depends on where the search started.
struct Candidate {
    long line = 0;
    long kind = 0;  // of the procedure that holds the line
    std::string procedure;
    Qualifier qualifier;     // the member access the name stands in, wherever on the line it is
    bool qualified = false;  // as maintenance::NameOnLine has them
    bool ends = false;
};

// The candidates of the module for the name, in the order of its lines; `failure` is what reading the
// line after the last one raised (a search meets it there).
struct Candidates {
    std::vector<Candidate> lines;
    std::exception_ptr failure;
};

// The candidates, read once for each name and kept beside the index's entry of the module while the
// module's code stands: a project pass searches every procedure's name, most names again and again in
// the same modules.
std::shared_ptr<const Candidates> CandidatesOf(vbide::CodeModule& module, const std::string& name) {
    if (const std::shared_ptr<void>& kept = CallerIndex::Derived(module, name))
        return std::static_pointer_cast<const Candidates>(kept);
    auto found = std::make_shared<Candidates>();
    try {
        for (const CallerIndex::Hit& hit : CallerIndex::WholeWordHits(module, name)) {
            const long L = static_cast<long>(hit.line);
            const std::string line = module.Lines(L, 1);
            // the name in the line's code, past the strings that hold it too (a comment holds none)
            const auto use = maintenance::FindNameOnLine(line, name);
            if (!use) continue;
            Candidate c;
            c.line = L;
            c.procedure = module.ProcOfLine(L, c.kind);
            if (c.procedure == name || Is_Dim_Line(line)) continue;
            c.qualifier = QualifierAt(module, L, line, use->column);
            c.qualified = use->qualified;
            c.ends = use->ends;
            found->lines.push_back(std::move(c));
        }
    } catch (...) {
        found->failure = std::current_exception();
    }
    CallerIndex::Derived(module, name) = found;
    return found;
}

// FindCallers with the rows going to `rows` (null: true at the first call). `known`: the module's
// candidates for the name, when the caller has them.
bool ScanModule(CallerSearchRun& run, vbide::VBProject& project, vbide::CodeModule& module, const std::string& name,
                bool isObjectModule, const std::string& moduleName, RowSink* rows, bool sameModule,
                const colDeclarations* moduleDeclarations, std::shared_ptr<const Candidates> known = nullptr) {
    bool added = false;
    try {
        const std::shared_ptr<const Candidates> kept = known ? std::move(known) : CandidatesOf(module, name);
        const Candidates& candidates = *kept;
        if (candidates.lines.empty() && !candidates.failure) return false;  // nothing to look at
        RefreshCancelWindow();
        const std::string scanned = module.Name();
        // a project reads its name from its file's lines: at most once per scan, and only when needed
        std::string projectName;
        std::string activeName;
        auto active = [&]() -> const std::string& {
            if (activeName.empty()) activeName = IDE().ActiveVBProject()->Name();
            return activeName;
        };
        std::optional<bool> unique;
        for (const Candidate& c : candidates.lines) {
            if (run.blnCancelSearch) return added;
            BringCancelWindowForward(run);
            const long L = c.line;
            bool caller = false;
            if (isObjectModule) {
                switch (c.qualifier.kind) {
                    case Qualifier::Kind::None: caller = !sameModule || scanned == moduleName; break;
                    case Qualifier::Kind::Name: {
                        auto decls = DeclarationsAt(module, L, c.procedure, c.kind, moduleDeclarations, active());
                        caller = TypesMatch(active(), moduleName, c.qualifier.text, *decls) || scanned == moduleName;
                        break;
                    }
                    case Qualifier::Kind::Expression:
                        // what an expression gives is not known; a name that no other member has can only
                        // be this one
                        if (!unique) unique = OnlyMemberOfItsName(name);
                        caller = scanned == moduleName || *unique;
                        break;
                }
            } else if (c.qualified) {
                // qualified by the procedure's own module (with its project's name, or without)
                caller = OwnModuleQualifier(c.qualifier, moduleName, project, active());
            } else {
                caller = true;
            }
            if (!caller || !c.ends) continue;
            if (!rows) return true;
            if (projectName.empty()) projectName = project.Name();
            if (!rows->listed.emplace(projectName, scanned, L).second) continue;
            rows->add(projectName, scanned, c.procedure, L);
            added = true;
        }
        if (candidates.failure) std::rethrow_exception(candidates.failure);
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

    // What a search of a name found of its candidates: each position of Places() it looked at,
    // ascending, with the module's ChangeCount then and the candidates (held by the index's entry of the
    // module: gone once the module changes or the index is cleared).
    struct Known {
        std::size_t at;
        std::uint64_t changeCount;
        std::weak_ptr<const Candidates> candidates;
    };
    // What the last search of the name kept (taken out: a search that runs meanwhile keeps its own).
    std::vector<Known> TakeKnown(const std::string& name) {
        Forget();
        const auto it = known_.find(name);
        if (it == known_.end()) return {};
        std::vector<Known> known = std::move(it->second);
        known_.erase(it);
        return known;
    }
    void Keep(const std::string& name, std::vector<Known> known) {
        Forget();
        known_[name] = std::move(known);
    }

    // A cache: made again as soon as the projects or their components are other objects.
    static SearchOrder& Of(const vbide::VBE& vbe) {
        static SearchOrder order;
        if (!order.Same(vbe)) order = SearchOrder(vbe);
        return order;
    }
    // Different for each order made: what a search kept goes to the order it searched in, not to one
    // made meanwhile.
    std::uint64_t Id() const { return id_; }

private:
    SearchOrder() = default;
    explicit SearchOrder(const vbide::VBE& vbe) : id_(++made_) {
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
    // what was kept is dropped with the index's entries
    void Forget() {
        if (generation_ == CallerIndex::Generation()) return;
        known_.clear();
        generation_ = CallerIndex::Generation();
    }
    std::unordered_map<std::string, std::vector<Known>> known_;
    std::uint64_t generation_ = CallerIndex::Generation();
    inline static std::uint64_t made_ = 0;
    std::uint64_t id_ = 0;
};

// The search of ListMyCallers from the caret of `own`, for the procedure `procName`, its rows to `rows`.
void SearchFrom(const std::shared_ptr<vbide::VBComponent>& component, vbide::CodeModule& own,
                const std::string& procName, vbide::VBProject& activeProject, const std::string& activeName,
                RowSink& rows, const CallerSearchSettings& read) {
    const bool isObject = IsComponentObjectType(component);
    const long type = component ? static_cast<long>(component->Type()) : 0L;
    const bool isForm = type == vbide::vbext_ct_VBForm || type == vbide::vbext_ct_VBMDIForm;
    const std::string formPrefix = isForm ? component->Name() + "." : std::string{};
    const std::string modName = own.Name();
    const bool useModDecl = read.moduleDeclarations;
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

    const colDeclarations none;
    // A Public procedure is searched in every project, a Friend one in every module of its own project
    // (another project cannot call it), a Private one in its own module.
    if (scope == vbide::vbext_Public || scope == vbide::vbext_Friend) {
        SearchOrder& order = SearchOrder::Of(IDE());
        // only the modules that may hold the name are scanned, in the order of the projects
        std::vector<std::size_t> holding = order.Index().Holding(procName);
        if (isForm) {
            std::vector<std::size_t> qualified = order.Index().Holding(formPrefix + procName), both;
            std::set_union(holding.begin(), holding.end(), qualified.begin(), qualified.end(), std::back_inserter(both));
            holding = std::move(both);
        }
        // the name's candidates in each module as the last search of the name found them, while the
        // module stands: a name that many modules hold is not looked up in the index for each of them
        const std::uint64_t orderId = order.Id();
        std::vector<SearchOrder::Known> before = order.TakeKnown(procName), after;
        std::size_t cursor = 0;
        auto candidatesAt = [&](std::size_t at) {
            vbide::CodeModule& module = *order.Places()[at].module;
            while (cursor < before.size() && before[cursor].at < at) ++cursor;
            std::shared_ptr<const Candidates> found;
            if (cursor < before.size() && before[cursor].at == at && before[cursor].changeCount == module.ChangeCount())
                found = before[cursor].candidates.lock();
            if (!found) found = CandidatesOf(module, procName);
            after.push_back({at, module.ChangeCount(), found});
            return found;
        };
        const vbide::VBProject* project = nullptr;
        bool activeOne = false;
        for (const std::size_t at : holding) {
            if (run.blnCancelSearch) break;
            const SearchOrder::Place& place = order.Places()[at];
            if (place.project != project) {
                project = place.project;
                activeOne = project->Name() == activeName;
            }
            if (scope == vbide::vbext_Friend && !activeOne) continue;
            vbide::CodeModule& C = *place.module;
            if (activeOne && C.Name() == modName) {
                ScanModule(run, activeProject, own, procName, isObject, modName, &rows, true, &none);
                continue;
            }
            if (isObject) {
                std::unique_ptr<colDeclarations> decls;
                if (useModDecl) decls = modDeclarations::Get_Module_Declarations(C);
                ScanModule(run, *place.project, C, procName, true, modName, &rows, true, decls.get(), candidatesAt(at));
            } else {
                ScanModule(run, *place.project, C, procName, false, modName, &rows, true, &none, candidatesAt(at));
            }
            if (isForm) ScanModule(run, *place.project, C, formPrefix + procName, false, modName, &rows, false, &none);
        }
        // kept for the next search of the name, unless a search meanwhile found the projects changed
        if (order.Id() == orderId) order.Keep(procName, std::move(after));
    } else if (!run.blnCancelSearch && modVBIDEFunctions::IsCodeComponentType(type == 0 ? vbide::vbext_ct_StdModule : type)) {
        ScanModule(run, activeProject, own, procName, false, modName, &rows, false, &none);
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

bool FindCallers(vbide::VBProject& project, vbide::CodeModule& module, const std::string& name, bool isObjectModule,
                 const std::string& moduleName, bool addRows, bool sameModule,
                 const colDeclarations* moduleDeclarations) {
    CallerSearchRun run;  // without a cancel window: it runs to its end
    if (!addRows)
        return ScanModule(run, project, module, name, isObjectModule, moduleName, nullptr, sameModule, moduleDeclarations);
    RowSink window;
    window.listed = Listed();
    window.add = [](const std::string& p, const std::string& m, const std::string& procedure, long line) {
        if (Report()) Report()->Add_ListMyCalllers_Item(p, m, procedure, std::to_string(line));
    };
    const bool added =
        ScanModule(run, project, module, name, isObjectModule, moduleName, &window, sameModule, moduleDeclarations);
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
