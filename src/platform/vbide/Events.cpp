/*
 * Creates the event sources that callers connect handlers to, and carries the model's
 * notifications to them. A notification arrives at ModelEvents, which locks the Events object and
 * calls a Raise member; that member goes through Each, which picks the live sources that match and
 * raises the event on them. File events take a side path, where ModelEvents loops over
 * FileControlSources itself. The lists hold weak pointers only, so the caller's shared_ptr decides
 * how long a source lives, and dead entries are swept whenever a list is next used. Command bar
 * sources are in none of these lists, because they are attached to their control.
 */
#include "platform/vbide/Events.h"

#include <algorithm>

#include "platform/vb/Error.h"
#include "platform/vbide/CommandBars.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"

namespace vbide {

namespace {

// Adds a source to an unfiltered list. The list keeps a weak pointer, so the returned shared_ptr
// is the sole owner: a caller that ignores the result has lost the source at once.
template <class Source>
std::shared_ptr<Source> Registered(std::vector<std::weak_ptr<Source>>& list) {
    // Sweeping here as well as in Each keeps the list from growing when sources are created and
    // dropped while no event is raised.
    std::erase_if(list, [](const auto& w) { return w.expired(); });
    auto source = std::make_shared<Source>();
    list.push_back(source);
    return source;
}

}  // namespace

// Entries are visited in the order they were attached. Project and designer are matched by object
// identity, and both tests must pass.
template <class Source, class F>
void Events::Each(std::vector<Filtered<Source>>& list, const ProjectRef& project, const FormRef& designer, F&& f) {
    std::erase_if(list, [](const auto& e) { return e.source.expired(); });
    const auto snapshot = list;  // handlers may attach new sources while this event runs
    for (const auto& entry : snapshot) {
        // A source made for project A is skipped when the event is for B, and also when the event
        // has no project. Once A is destroyed, lock() gives null, which differs from a non-null
        // project, so the entry matches nothing.
        if (!entry.allProjects && (!project || entry.project.lock() != project)) continue;
        if (!entry.allDesigners && (!designer || entry.designer.lock() != designer)) continue;
        // The locked pointer keeps the source alive until f returns, so a handler that releases
        // its own source does not destroy the Event that is still running it.
        if (auto source = entry.source.lock()) f(*source);
    }
}

// Overload for the lists without filters, used by the project and build events; each source still
// alive at its turn is called.
template <class Source, class F>
void Events::Each(std::vector<std::weak_ptr<Source>>& list, F&& f) {
    std::erase_if(list, [](const auto& w) { return w.expired(); });
    // The copy is what makes the loop valid: a handler that asks for a new source, or causes a
    // nested event, changes this same vector and would invalidate iterators into it.
    const auto snapshot = list;
    for (const auto& weak : snapshot) {
        if (auto source = weak.lock()) f(*source);
    }
}

// Counterpart of Registered for filtered lists. A null project or designer switches that filter
// off for the life of the source.
template <class Source>
std::shared_ptr<Source> Events::AddFiltered(std::vector<Filtered<Source>>& list, const ProjectRef& project,
                                            const FormRef& designer) {
    std::erase_if(list, [](const auto& e) { return e.source.expired(); });
    auto source = std::make_shared<Source>();
    // The two flags record whether a filter was given, because the weak pointers cannot tell
    // later: one that was never set and one whose project has been destroyed both lock to null.
    // Without the flags, a source for a closed project would look like one for all projects.
    list.push_back({source, project == nullptr, project, designer == nullptr, designer});
    return source;
}

// The return types are written with vbide:: because inside Events the plain name means the member
// function, not the class.
std::shared_ptr<vbide::VBProjectsEvents> Events::VBProjectsEvents() { return Registered(projects_); }

// The empty FormRef turns the designer filter off, which is why the component raisers below can
// pass nullptr as the designer and still reach these sources.
std::shared_ptr<vbide::VBComponentsEvents> Events::VBComponentsEvents(const ProjectRef& project) {
    return AddFiltered(components_, project, FormRef{});
}

std::shared_ptr<vbide::ReferencesEvents> Events::ReferencesEvents(const ProjectRef& project) {
    return AddFiltered(references_, project, FormRef{});
}

// The filters are independent: a designer without a project matches that designer whatever project
// the event names.
std::shared_ptr<vbide::VBControlsEvents> Events::VBControlsEvents(const ProjectRef& project, const FormRef& designer) {
    return AddFiltered(controls_, project, designer);
}

std::shared_ptr<vbide::SelectedVBControlsEvents> Events::SelectedVBControlsEvents(const ProjectRef& project,
                                                                                  const FormRef& designer) {
    return AddFiltered(selected_, project, designer);
}

std::shared_ptr<vbide::FileControlEvents> Events::FileControlEvents(const ProjectRef& project) {
    return AddFiltered(files_, project, FormRef{});
}

std::shared_ptr<vbide::CommandBarEvents> Events::CommandBarEvents(const std::shared_ptr<CommandBarControl>& control) {
    // Must come first and must not return, since control is dereferenced below.
    if (!control) vb::Raise(5);
    auto source = std::make_shared<vbide::CommandBarEvents>();
    // The control receives the source directly, so a click does not pass through Each and no
    // project or designer filter applies.
    control->AttachEventSource(source);
    return source;
}

std::shared_ptr<vbide::VBBuildEvents> Events::VBBuildEvents() { return Registered(build_); }

// --- Raising ----------------------------------------------------------------------------------------------

void Events::RaiseProjectAdded(const ProjectRef& p) {
    Each(projects_, [&](vbide::VBProjectsEvents& s) { s.ItemAdded.Raise(p); });
}
void Events::RaiseProjectRemoved(const ProjectRef& p) {
    Each(projects_, [&](vbide::VBProjectsEvents& s) { s.ItemRemoved.Raise(p); });
}
void Events::RaiseProjectRenamed(const ProjectRef& p, const std::string& oldName) {
    Each(projects_, [&](vbide::VBProjectsEvents& s) { s.ItemRenamed.Raise(p, oldName); });
}
void Events::RaiseProjectActivated(const ProjectRef& p) {
    Each(projects_, [&](vbide::VBProjectsEvents& s) { s.ItemActivated.Raise(p); });
}

// In the component raisers the project only selects the sources; handlers are given the component
// alone.
void Events::RaiseComponentAdded(const ProjectRef& p, const ComponentRef& c) {
    Each(components_, p, nullptr, [&](vbide::VBComponentsEvents& s) { s.ItemAdded.Raise(c); });
}
void Events::RaiseComponentRemoved(const ProjectRef& p, const ComponentRef& c) {
    Each(components_, p, nullptr, [&](vbide::VBComponentsEvents& s) { s.ItemRemoved.Raise(c); });
}
void Events::RaiseComponentRenamed(const ProjectRef& p, const ComponentRef& c, const std::string& oldName) {
    Each(components_, p, nullptr, [&](vbide::VBComponentsEvents& s) { s.ItemRenamed.Raise(c, oldName); });
}
void Events::RaiseComponentSelected(const ProjectRef& p, const ComponentRef& c) {
    Each(components_, p, nullptr, [&](vbide::VBComponentsEvents& s) { s.ItemSelected.Raise(c); });
}
void Events::RaiseComponentActivated(const ProjectRef& p, const ComponentRef& c) {
    Each(components_, p, nullptr, [&](vbide::VBComponentsEvents& s) { s.ItemActivated.Raise(c); });
}
void Events::RaiseComponentReloaded(const ProjectRef& p, const ComponentRef& c) {
    Each(components_, p, nullptr, [&](vbide::VBComponentsEvents& s) { s.ItemReloaded.Raise(c); });
}

void Events::RaiseReferenceAdded(const ProjectRef& p, const ReferenceRef& r) {
    Each(references_, p, nullptr, [&](vbide::ReferencesEvents& s) { s.ItemAdded.Raise(r); });
}
void Events::RaiseReferenceRemoved(const ProjectRef& p, const ReferenceRef& r) {
    Each(references_, p, nullptr, [&](vbide::ReferencesEvents& s) { s.ItemRemoved.Raise(r); });
}

// For control and selection events both the project and the designer serve as filters, and
// handlers receive only the control. Passing a null designer would leave out the sources made for
// one designer.
void Events::RaiseControlAdded(const ProjectRef& p, const FormRef& d, const ControlRef& c) {
    Each(controls_, p, d, [&](vbide::VBControlsEvents& s) { s.ItemAdded.Raise(c); });
}
void Events::RaiseControlRemoved(const ProjectRef& p, const FormRef& d, const ControlRef& c) {
    Each(controls_, p, d, [&](vbide::VBControlsEvents& s) { s.ItemRemoved.Raise(c); });
}
void Events::RaiseControlRenamed(const ProjectRef& p, const FormRef& d, const ControlRef& c,
                                 const std::string& oldName, long oldIndex) {
    Each(controls_, p, d, [&](vbide::VBControlsEvents& s) { s.ItemRenamed.Raise(c, oldName, oldIndex); });
}
void Events::RaiseSelectionAdded(const ProjectRef& p, const FormRef& d, const ControlRef& c) {
    Each(selected_, p, d, [&](vbide::SelectedVBControlsEvents& s) { s.ItemAdded.Raise(c); });
}
void Events::RaiseSelectionRemoved(const ProjectRef& p, const FormRef& d, const ControlRef& c) {
    Each(selected_, p, d, [&](vbide::SelectedVBControlsEvents& s) { s.ItemRemoved.Raise(c); });
}

// Build sources have no filter, so the project is passed on as an argument and a handler
// interested in one project has to compare it itself.
void Events::RaiseBeginCompile(const ProjectRef& p) {
    Each(build_, [&](vbide::VBBuildEvents& s) { s.BeginCompile.Raise(p); });
}
void Events::RaiseEnterRunMode() {
    Each(build_, [&](vbide::VBBuildEvents& s) { s.EnterRunMode.Raise(); });
}
void Events::RaiseEnterDesignMode() {
    Each(build_, [&](vbide::VBBuildEvents& s) { s.EnterDesignMode.Raise(); });
}

// Applies the same project test as Each, but returns the matches instead of calling back. The list
// is complete before the caller raises anything, so a source attached by a handler waits for the
// next event.
std::vector<std::shared_ptr<vbide::FileControlEvents>> Events::FileControlSources(const ProjectRef& project) {
    std::vector<std::shared_ptr<vbide::FileControlEvents>> out;
    std::erase_if(files_, [](const auto& e) { return e.source.expired(); });
    // No handler runs inside this loop, so it can walk files_ itself without a snapshot.
    for (const auto& entry : files_) {
        if (!entry.allProjects && (!project || entry.project.lock() != project)) continue;
        if (auto source = entry.source.lock()) out.push_back(std::move(source));
    }
    return out;
}

// --- Watching the model -------------------------------------------------------------------------------------

namespace {

// Adapter between the model's observer interface and Events. Its pointer back is weak because
// Events owns this object through observer_; a strong one would form a cycle and neither would be
// freed.
class ModelEvents final : public ModelObserver {
public:
    explicit ModelEvents(std::weak_ptr<Events> events) : events_(std::move(events)) {}

    void ProjectAdded(const ProjectRef& p) override { With([&](Events& e) { e.RaiseProjectAdded(p); }); }
    void ProjectRemoved(const ProjectRef& p) override { With([&](Events& e) { e.RaiseProjectRemoved(p); }); }
    void ProjectRenamed(const ProjectRef& p, const std::string& old) override {
        With([&](Events& e) { e.RaiseProjectRenamed(p, old); });
    }
    void ProjectActivated(const ProjectRef& p) override { With([&](Events& e) { e.RaiseProjectActivated(p); }); }
    // The model reports only the component, so the project used for filtering is asked from it at
    // that moment. The component must not be null, and a null project would reach only the sources
    // made for all projects.
    void ComponentAdded(const ComponentRef& c) override {
        With([&](Events& e) { e.RaiseComponentAdded(c->Project(), c); });
    }
    void ComponentRemoved(const ComponentRef& c) override {
        With([&](Events& e) { e.RaiseComponentRemoved(c->Project(), c); });
    }
    void ComponentRenamed(const ComponentRef& c, const std::string& old) override {
        With([&](Events& e) { e.RaiseComponentRenamed(c->Project(), c, old); });
    }
    void ComponentSelected(const ComponentRef& c) override {
        With([&](Events& e) { e.RaiseComponentSelected(c->Project(), c); });
    }
    void ComponentActivated(const ComponentRef& c) override {
        With([&](Events& e) { e.RaiseComponentActivated(c->Project(), c); });
    }
    void ComponentReloaded(const ComponentRef& c) override {
        With([&](Events& e) { e.RaiseComponentReloaded(c->Project(), c); });
    }
    void ReferenceAdded(const ReferenceRef& r) override { With([&](Events& e) { e.RaiseReferenceAdded(nullptr, r); }); }
    void ReferenceRemoved(const ReferenceRef& r) override {
        With([&](Events& e) { e.RaiseReferenceRemoved(nullptr, r); });
    }
    void BeforeLoadFile(const ProjectRef& p, const std::vector<std::string>& files) override {
        With([&](Events& e) {
            for (const auto& s : e.FileControlSources(p)) {
                // Handlers take the list by non-const reference, so each source gets its own copy.
                // Handlers of one source see each other's edits, but these reach neither the next
                // source nor the model's list.
                auto names = files;
                s->BeforeLoadFile.Raise(p, names);
            }
        });
    }
    void AfterAddFile(const ProjectRef& p, vbext_FileType t, const std::string& f) override {
        With([&](Events& e) {
            for (const auto& s : e.FileControlSources(p)) s->AfterAddFile.Raise(p, t, f);
        });
    }
    void AfterRemoveFile(const ProjectRef& p, vbext_FileType t, const std::string& f) override {
        With([&](Events& e) {
            for (const auto& s : e.FileControlSources(p)) s->AfterRemoveFile.Raise(p, t, f);
        });
    }
    void AfterWriteFile(const ProjectRef& p, vbext_FileType t, const std::string& f, vbext_WriteResult r) override {
        With([&](Events& e) {
            for (const auto& s : e.FileControlSources(p)) s->AfterWriteFile.Raise(p, t, f, r);
        });
    }
    void AfterCloseFile(const ProjectRef& p, vbext_FileType t, const std::string& f, bool wasDirty) override {
        With([&](Events& e) {
            for (const auto& s : e.FileControlSources(p)) s->AfterCloseFile.Raise(p, t, f, wasDirty);
        });
    }
    void BeginCompile(const ProjectRef& p) override { With([&](Events& e) { e.RaiseBeginCompile(p); }); }
    void EnterRunMode() override { With([&](Events& e) { e.RaiseEnterRunMode(); }); }
    void EnterDesignMode() override { With([&](Events& e) { e.RaiseEnterDesignMode(); }); }

private:
    template <class F>
    void With(F&& f) {
        // Holding the lock during the call keeps the lists alive even if a handler drops the last
        // outside reference to Events. Once Events is gone, notifications are ignored.
        if (auto events = events_.lock()) f(*events);
    }
    std::weak_ptr<Events> events_;
};

}  // namespace

void Events::Observe(VBE& vbe) {
    // One observer is made and reused by later calls. weak_from_this() is empty unless a
    // shared_ptr already owns this object, and the observer would then forward nothing, so Observe
    // cannot be called from a constructor or on a stack object.
    if (!observer_) observer_ = std::make_shared<ModelEvents>(weak_from_this());
    vbe.AddObserver(observer_);
}

// Uses make_shared before Observe for that reason. The caller must keep the result: the observer
// does not keep Events alive, and without an owner the sources stop receiving model events.
std::shared_ptr<Events> CreateIdeEvents(VBE& vbe) {
    auto events = std::make_shared<Events>();
    events->Observe(vbe);
    return events;
}

}  // namespace vbide
