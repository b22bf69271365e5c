// The IDE's events: VBE.Events hands out event sources, and a sink attached to a source receives the
// IDE's events with the IDE's arguments, in the order the IDE raises them.
//
// A source is an object with one Event member per event. Holding the source is what keeps the handlers
// connected (as a WithEvents variable holds its object): connect handlers to a source, keep the
// shared_ptr, and release or replace it to detach. A handler may replace or release the source it runs
// in, or attach new ones, while it handles an event: the running handler finishes, a source released
// before its turn gets nothing, and a source attached during the event receives only later events.
//
// Sources filter by project and designer: an empty (nullptr) argument means every project or every
// designer.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/vbide/Enums.h"

namespace vbide {

class VBE;
struct ModelObserver;
class VBProject;
class VBComponent;
class Reference;
class VBForm;
class VBControl;
class CommandBarControl;

// One event of a source: handlers run in the order they were connected. Raise takes a snapshot, so a
// handler connected while the event runs waits for the next one.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    void Connect(Handler handler) { handlers_.push_back(std::make_shared<Handler>(std::move(handler))); }
    void Clear() { handlers_.clear(); }
    std::size_t Count() const { return handlers_.size(); }

    void Raise(Args... args) const {
        auto snapshot = handlers_;
        for (const auto& h : snapshot) (*h)(args...);
    }

private:
    std::vector<std::shared_ptr<Handler>> handlers_;
};

using ProjectRef = std::shared_ptr<VBProject>;
using ComponentRef = std::shared_ptr<VBComponent>;
using ReferenceRef = std::shared_ptr<Reference>;
using ControlRef = std::shared_ptr<VBControl>;
using FormRef = std::shared_ptr<VBForm>;

class VBProjectsEvents {
public:
    Event<const ProjectRef&> ItemAdded;
    Event<const ProjectRef&> ItemRemoved;
    Event<const ProjectRef&, const std::string& /*oldName*/> ItemRenamed;
    Event<const ProjectRef&> ItemActivated;
};

class VBComponentsEvents {
public:
    Event<const ComponentRef&> ItemAdded;
    Event<const ComponentRef&> ItemRemoved;
    Event<const ComponentRef&, const std::string& /*oldName*/> ItemRenamed;
    Event<const ComponentRef&> ItemSelected;
    Event<const ComponentRef&> ItemActivated;
    Event<const ComponentRef&> ItemReloaded;
};

class ReferencesEvents {
public:
    Event<const ReferenceRef&> ItemAdded;
    Event<const ReferenceRef&> ItemRemoved;
};

class VBControlsEvents {
public:
    Event<const ControlRef&> ItemAdded;
    Event<const ControlRef&> ItemRemoved;
    Event<const ControlRef&, const std::string& /*oldName*/, long /*oldIndex*/> ItemRenamed;
};

class SelectedVBControlsEvents {
public:
    Event<const ControlRef&> ItemAdded;
    Event<const ControlRef&> ItemRemoved;
};

class CommandBarEvents {
public:
    // Click(CommandBarControl, handled, CancelDefault): both flags by reference, shared by every sink
    // of the control.
    Event<const std::shared_ptr<CommandBarControl>&, bool& /*handled*/, bool& /*cancelDefault*/> Click;
};

class VBBuildEvents {
public:
    Event<const ProjectRef&> BeginCompile;
    Event<> EnterRunMode;
    Event<> EnterDesignMode;
};

class FileControlEvents {
public:
    Event<const ProjectRef&, vbext_FileType, const std::string& /*fileName*/> AfterAddFile;
    Event<const ProjectRef&, vbext_FileType, const std::string& /*newName*/, const std::string& /*oldName*/>
        AfterChangeFileName;
    Event<const ProjectRef&, vbext_FileType, const std::string& /*fileName*/, bool /*wasDirty*/> AfterCloseFile;
    Event<const ProjectRef&, vbext_FileType, const std::string& /*fileName*/, vbext_WriteResult> AfterWriteFile;
    Event<const ProjectRef&, vbext_FileType, const std::string& /*fileName*/> AfterRemoveFile;
    Event<const ProjectRef&, std::vector<std::string>& /*fileNames*/> BeforeLoadFile;
    Event<const ProjectRef&, vbext_FileType, std::string& /*newName*/, const std::string& /*oldName*/,
          bool& /*cancelDefault*/>
        DoGetNewFileName;
    Event<const ProjectRef&, vbext_FileType, const std::string& /*newName*/, const std::string& /*oldName*/,
          bool& /*cancel*/>
        RequestChangeFileName;
    Event<const ProjectRef&, const std::string& /*fileName*/, bool& /*cancel*/> RequestWriteFile;
};

// VBE.Events. Each call hands out a new source; the model raises its events through the Raise...
// members below, which reach every live source whose filter matches.
class Events : public std::enable_shared_from_this<Events> {
public:
    std::shared_ptr<vbide::VBProjectsEvents> VBProjectsEvents();
    std::shared_ptr<vbide::VBComponentsEvents> VBComponentsEvents(const ProjectRef& project = nullptr);
    std::shared_ptr<vbide::ReferencesEvents> ReferencesEvents(const ProjectRef& project = nullptr);
    std::shared_ptr<vbide::VBControlsEvents> VBControlsEvents(const ProjectRef& project = nullptr,
                                                              const FormRef& designer = nullptr);
    std::shared_ptr<vbide::SelectedVBControlsEvents> SelectedVBControlsEvents(const ProjectRef& project = nullptr,
                                                                              const FormRef& designer = nullptr);
    // Raises 5 for a null control.
    std::shared_ptr<vbide::CommandBarEvents> CommandBarEvents(const std::shared_ptr<CommandBarControl>& control);
    std::shared_ptr<vbide::VBBuildEvents> VBBuildEvents();
    std::shared_ptr<vbide::FileControlEvents> FileControlEvents(const ProjectRef& project = nullptr);

    // From now on the changes of this IDE's model reach the sources (the Events object watches the
    // model's notifications for as long as it lives).
    void Observe(VBE& vbe);

    // --- Raised by the model ---------------------------------------------------------------------------
    void RaiseProjectAdded(const ProjectRef& project);
    void RaiseProjectRemoved(const ProjectRef& project);
    void RaiseProjectRenamed(const ProjectRef& project, const std::string& oldName);
    void RaiseProjectActivated(const ProjectRef& project);

    void RaiseComponentAdded(const ProjectRef& project, const ComponentRef& component);
    void RaiseComponentRemoved(const ProjectRef& project, const ComponentRef& component);
    void RaiseComponentRenamed(const ProjectRef& project, const ComponentRef& component, const std::string& oldName);
    void RaiseComponentSelected(const ProjectRef& project, const ComponentRef& component);
    void RaiseComponentActivated(const ProjectRef& project, const ComponentRef& component);
    void RaiseComponentReloaded(const ProjectRef& project, const ComponentRef& component);

    void RaiseReferenceAdded(const ProjectRef& project, const ReferenceRef& reference);
    void RaiseReferenceRemoved(const ProjectRef& project, const ReferenceRef& reference);

    void RaiseControlAdded(const ProjectRef& project, const FormRef& designer, const ControlRef& control);
    void RaiseControlRemoved(const ProjectRef& project, const FormRef& designer, const ControlRef& control);
    void RaiseControlRenamed(const ProjectRef& project, const FormRef& designer, const ControlRef& control,
                             const std::string& oldName, long oldIndex);
    void RaiseSelectionAdded(const ProjectRef& project, const FormRef& designer, const ControlRef& control);
    void RaiseSelectionRemoved(const ProjectRef& project, const FormRef& designer, const ControlRef& control);

    void RaiseBeginCompile(const ProjectRef& project);
    void RaiseEnterRunMode();
    void RaiseEnterDesignMode();

    // The file events go to the FileControlEvents sources of the project; the caller raises the event
    // of its choice on each (arguments by reference make a generic raiser impractical).
    std::vector<std::shared_ptr<vbide::FileControlEvents>> FileControlSources(const ProjectRef& project);

private:
    template <class Source>
    struct Filtered {
        std::weak_ptr<Source> source;
        bool allProjects = true;
        std::weak_ptr<VBProject> project;
        bool allDesigners = true;
        std::weak_ptr<VBForm> designer;
    };
    // Calls f on every source of the list that matches the project and designer, each locked only for
    // its own call (a source released by an earlier handler is passed over); drops expired entries.
    template <class Source, class F>
    static void Each(std::vector<Filtered<Source>>& list, const ProjectRef& project, const FormRef& designer, F&& f);
    template <class Source, class F>
    static void Each(std::vector<std::weak_ptr<Source>>& list, F&& f);
    template <class Source>
    static std::shared_ptr<Source> AddFiltered(std::vector<Filtered<Source>>& list, const ProjectRef& project,
                                               const FormRef& designer);

    std::vector<std::weak_ptr<vbide::VBProjectsEvents>> projects_;
    std::vector<Filtered<vbide::VBComponentsEvents>> components_;
    std::vector<Filtered<vbide::ReferencesEvents>> references_;
    std::vector<Filtered<vbide::VBControlsEvents>> controls_;
    std::vector<Filtered<vbide::SelectedVBControlsEvents>> selected_;
    std::vector<std::weak_ptr<vbide::VBBuildEvents>> build_;
    std::vector<Filtered<vbide::FileControlEvents>> files_;
    std::shared_ptr<ModelObserver> observer_;
};

// The Events object of an IDE, watching its model.
std::shared_ptr<Events> CreateIdeEvents(VBE& vbe);

}  // namespace vbide
