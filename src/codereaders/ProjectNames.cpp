/*
 * Turns the open projects into one name resolver and keeps it current without rereading
 * everything. The constructor walks projects and components in order and fills parallel lists,
 * whose shared index is also the resolver's module number. Refresh compares stored identities,
 * epochs and per-module counters with the present ones and passes on just the differences. Current
 * keeps one instance in a slot of the VBE and rebuilds it when Refresh answers false. MayHold and
 * Edited work on plain lines and need no resolver.
 */
#include "codereaders/ProjectNames.h"

#include <algorithm>

#include "platform/vb/CodePage.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/code/Text.h"
#include "platform/vbide/designer/VBForm.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/project/VBProject.h"

namespace projectnames {

namespace cn = vbide::code_Names;

const vb::CodePage& CodePageOf(const vbide::VBProject& project) { return project.CodePage(); }

// The null test matters to the OpenProjects constructor, which dereferences CodeModule() of every
// component accepted here without testing again.
bool HoldsNames(const vbide::VBComponent& component) {
    switch (component.Type()) {
        case vbide::vbext_ct_StdModule:
        case vbide::vbext_ct_ClassModule:
        case vbide::vbext_ct_VBForm:
        case vbide::vbext_ct_VBMDIForm:
        case vbide::vbext_ct_PropPage:
        case vbide::vbext_ct_UserControl:
        case vbide::vbext_ct_DocObject:
        case vbide::vbext_ct_ActiveXDesigner: return component.CodeModule() != nullptr;
        default: return false;
    }
}

std::vector<cn::Control> ControlsOf(const vbide::VBComponent& component) {
    std::vector<cn::Control> controls;
    if (!component.HasDesigner()) return controls;
    std::vector<std::string> names;
    try {
        names = component.ControlNames();
    } catch (...) {
        return controls;  // a designer that cannot be read names no control
    }
    for (std::string& name : names) {
        // Repeated names mark a control array: "cmdOk", "txtLine", "txtLine" give two controls,
        // the second with isArray set. Names are compared without regard to letter case.
        const auto same = [&](const cn::Control& c) { return vb::SameText(c.name, name); };
        if (const auto it = std::find_if(controls.begin(), controls.end(), same); it != controls.end()) {
            it->isArray = true;
            continue;
        }
        cn::Control c;
        c.name = std::move(name);
        controls.push_back(std::move(c));
    }
    return controls;
}

bool MayHold(const vbide::CodeModule& module, std::string_view word) {
    if (word.empty()) return false;
    const char lower = vbide::code_Text::Fold(word[0]);
    const char upper = static_cast<char>(lower >= 'a' && lower <= 'z' ? lower - 32 : lower);
    for (long l = 1; l <= module.CountOfLines(); ++l) {
        const std::string_view line = module.Line(l);
        // Adding the word's size to `at`, rather than subtracting it from the line's size, keeps
        // the unsigned arithmetic from wrapping when the line is shorter than the word.
        for (std::size_t at = 0; at + word.size() <= line.size(); ++at) {
            const char c = line[at];
            // The first character is tested before the full comparison, so most positions cost no
            // call to IEquals.
            if ((c == lower || c == upper || vbide::code_Text::Fold(c) == lower) &&
                vbide::code_Text::IEquals(line.substr(at, word.size()), word))
                return true;
        }
    }
    return false;
}

std::string Edited(std::string_view line, std::vector<NameEdit> edits) {
    // Positions refer to the line as it was, so the edits are applied left to right in one pass.
    // In "a = b + a", edits at 8 and 0 that put "xy" for one byte give "xy = b + xy".
    std::sort(edits.begin(), edits.end(), [](const NameEdit& a, const NameEdit& b) { return a.at < b.at; });
    std::string out;
    std::size_t from = 0;
    for (const NameEdit& e : edits) {
        // After an edit at 2 of size 3, `from` is 5: an edit at 4 is dropped, one at 5 is taken.
        // The second test keeps `from` within the line, which the substr after the loop relies on.
        if (e.at < from || e.at + e.size > line.size()) continue;  // overlapping: the first stands
        out.append(line.substr(from, e.at - from));
        out.append(e.text);
        from = e.at + e.size;
    }
    out.append(line.substr(from));
    return out;
}

namespace {

// The projects and their components with their names, in order: what the names read hang on besides
// the code and the controls.
std::vector<std::pair<const void*, std::string>> IdentityOf(vbide::VBE& vbe) {
    // SameIdentity walks in this same order, each project before its components; change both
    // together, or every comparison fails.
    std::vector<std::pair<const void*, std::string>> out;
    const auto projects = vbe.VBProjects();
    for (long p = 1; projects && p <= projects->Count(); ++p) {
        const auto project = projects->Item(p);
        out.emplace_back(project.get(), project->Name());
        for (const auto& component : *project->VBComponents()) out.emplace_back(component.get(), component->Name());
    }
    return out;
}

// IdentityOf(vbe) == identity, without a copy of the names (a search asks before each module it reads).
bool SameIdentity(vbide::VBE& vbe, const std::vector<std::pair<const void*, std::string>>& identity) {
    std::size_t k = 0;
    const auto same = [&](const void* object, const std::string& name) {
        if (k >= identity.size() || identity[k].first != object || identity[k].second != name) return false;
        ++k;
        return true;
    };
    const auto projects = vbe.VBProjects();
    for (long p = 1; projects && p <= projects->Count(); ++p) {
        const auto project = projects->Item(p);
        if (!same(project.get(), project->Name())) return false;
        for (const auto& component : *project->VBComponents())
            if (!same(component.get(), component->Name())) return false;
    }
    // A shorter walk matches all the way and still differs: when the last component was removed, k
    // stops one below the size.
    return k == identity.size();
}

}  // namespace

OpenProjects::OpenProjects(vbide::VBE& vbe, const AdjustControls& adjust) {
    std::vector<cn::ModuleText> modules;
    // The epochs are taken before any code is read, so a change made during the reading leaves
    // them behind and the next Refresh looks at the modules.
    codeEpoch_ = vbide::CodeModule::ChangeEpoch();
    designerEpoch_ = vbide::VBForm::LastStamp();
    identity_ = IdentityOf(vbe);
    const auto projects = vbe.VBProjects();
    for (long p = 1; projects && p <= projects->Count(); ++p) {
        const auto project = projects->Item(p);
        const vb::CodePage& codePage = CodePageOf(*project);
        for (const auto& component : *project->VBComponents()) {
            // Skipping happens before any list grows; past this point seen_, codes_, modules and
            // components_ must each gain one entry, or their indexes drift apart.
            if (!HoldsNames(*component)) continue;
            seen_.push_back({component->CodeModule()->ChangeCount(), component->DesignerStamp()});
            cn::ModuleText m;
            m.name = component->Name();
            m.kind = component->Type();
            m.project = static_cast<std::size_t>(p - 1);
            m.projectName = project->Name();
            m.codePage = &codePage;
            const vbide::CodeModule* code = component->CodeModule().get();
            codes_.push_back(code);
            m.count = code->CountOfLines();
            // The resolver counts lines from 0 and the module from 1. The lambda holds a bare
            // pointer, which stays valid because components_ keeps the component.
            m.line = [code](long l) { return code->Line(l + 1); };
            m.controls = ControlsOf(*component);
            if (adjust) adjust(*component, m.controls);
            modules.push_back(std::move(m));
            components_.push_back(component);
        }
    }
    resolver_ = std::make_unique<cn::Resolver>(std::move(modules));
}

bool OpenProjects::Refresh(vbide::VBE& vbe) {
    const std::uint64_t codeEpoch = vbide::CodeModule::ChangeEpoch(), designerEpoch = vbide::VBForm::LastStamp();
    // Identity is compared even when both epochs are unchanged. A false answer leaves the stored
    // state untouched, as the caller is to build a new object.
    if (!SameIdentity(vbe, identity_)) return false;
    if (codeEpoch == codeEpoch_ && designerEpoch == designerEpoch_) return true;  // nothing changed since
    // Must be worked out before designerEpoch_ is overwritten below.
    const bool designers = designerEpoch != designerEpoch_;
    codeEpoch_ = codeEpoch;
    designerEpoch_ = designerEpoch;
    std::vector<vbide::CodeModule::LinesMove> moves;
    std::vector<cn::LineMove> lineMoves;
    for (std::size_t m = 0; m < components_.size(); ++m) {
        const vbide::CodeModule& code = *codes_[m];
        if (const std::uint64_t now = code.ChangeCount(); now != seen_[m].code) {
            // lines that moved (a header put in above a title) leave the names read as they were
            if (code.MovesSince(seen_[m].code, moves)) {
                lineMoves.clear();
                for (const vbide::CodeModule::LinesMove& move : moves)
                    lineMoves.push_back({move.line - 1, move.count, move.anywhere, move.shift});
                resolver_->CodeChanged(m, code.CountOfLines(), &lineMoves);
            } else {
                // Without a list of moves the resolver gets just the new line count.
                resolver_->CodeChanged(m, code.CountOfLines());
            }
            seen_[m].code = now;
        }
        if (!designers) continue;
        const vbide::VBComponent& c = *components_[m];
        if (const std::uint64_t now = c.DesignerStamp(); now != seen_[m].designer) {
            resolver_->SetControls(m, ControlsOf(c));
            seen_[m].designer = now;
        }
    }
    return true;
}

namespace {
// The key of the open projects' names among what the IDE keeps for its tools.
constexpr char kKept = 0;
}  // namespace

const OpenProjects& Current(vbide::VBE& vbe) {
    // The address of kKept is the key, not its value. The slot is held by reference, so assigning
    // to it below replaces what the VBE keeps.
    std::shared_ptr<void>& slot = vbe.Derived(&kKept);
    auto* kept = static_cast<OpenProjects*>(slot.get());
    if (!kept || !kept->Refresh(vbe)) {
        // The new object is complete before it replaces the old one, so an exception while reading
        // leaves the slot as it was. References returned earlier end with the replacement.
        auto made = std::make_shared<OpenProjects>(vbe);
        kept = made.get();
        slot = std::move(made);
    }
    return *kept;
}

// Finds the component by address, not by name; the result fits Component and the resolver's module
// numbers.
std::size_t OpenProjects::IndexOf(const vbide::VBComponent& component) const {
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (components_[i].get() == &component) return i;
    return static_cast<std::size_t>(-1);
}

}  // namespace projectnames
