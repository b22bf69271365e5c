// The root of the IDE's object model: open projects, selection, panes, windows, command bars, events.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/vbide/Enums.h"

namespace vbide {

class VBProject;
class VBProjects;
class VBComponent;
class Reference;
class CodePane;
class CodePanes;
class Window;
class Windows;
class CommandBars;  // the IDE's command bars, defined with them
class Events;       // the event sources, defined with them

// Notification points of the model; every change of the model calls the observers in order of
// attachment. The event sources attach here.
struct ModelObserver {
    virtual ~ModelObserver() = default;
    virtual void ProjectAdded(const std::shared_ptr<VBProject>&) {}
    virtual void ProjectRemoved(const std::shared_ptr<VBProject>&) {}
    virtual void ProjectRenamed(const std::shared_ptr<VBProject>&, const std::string& /*oldName*/) {}
    virtual void ProjectActivated(const std::shared_ptr<VBProject>&) {}
    virtual void ComponentAdded(const std::shared_ptr<VBComponent>&) {}
    virtual void ComponentRemoved(const std::shared_ptr<VBComponent>&) {}
    virtual void ComponentRenamed(const std::shared_ptr<VBComponent>&, const std::string& /*oldName*/) {}
    virtual void ComponentSelected(const std::shared_ptr<VBComponent>&) {}
    virtual void ComponentActivated(const std::shared_ptr<VBComponent>&) {}
    virtual void ComponentReloaded(const std::shared_ptr<VBComponent>&) {}
    virtual void ReferenceAdded(const std::shared_ptr<Reference>&) {}
    virtual void ReferenceRemoved(const std::shared_ptr<Reference>&) {}
    // File events: the project, the file's kind, its absolute path.
    virtual void BeforeLoadFile(const std::shared_ptr<VBProject>&, const std::vector<std::string>& /*files*/) {}
    virtual void AfterAddFile(const std::shared_ptr<VBProject>&, vbext_FileType, const std::string&) {}
    virtual void AfterRemoveFile(const std::shared_ptr<VBProject>&, vbext_FileType, const std::string&) {}
    virtual void AfterWriteFile(const std::shared_ptr<VBProject>&, vbext_FileType, const std::string&,
                                vbext_WriteResult) {}
    virtual void AfterCloseFile(const std::shared_ptr<VBProject>&, vbext_FileType, const std::string&,
                                bool /*wasDirty*/) {}
    virtual void BeginCompile(const std::shared_ptr<VBProject>&) {}
    virtual void EnterRunMode() {}
    virtual void EnterBreakMode() {}
    virtual void EnterDesignMode() {}
};

class VBE : public std::enable_shared_from_this<VBE> {
public:
    // A fresh IDE with no project, its main window, Immediate, Project and Properties windows.
    static std::shared_ptr<VBE> Create();
    ~VBE();
    VBE(const VBE&) = delete;
    VBE& operator=(const VBE&) = delete;

    std::string Name() const { return "Visual Basic"; }
    std::string Version() const { return "6.00"; }

    std::shared_ptr<vbide::VBProjects> VBProjects() const { return projects_; }
    // Opens a .vbp or a .vbg (all or nothing) and gives the first project opened.
    std::shared_ptr<VBProject> Open(const std::string& fileName);

    // The selected project (the project of the selected component), null when there is none.
    std::shared_ptr<VBProject> ActiveVBProject() const;
    void SetActiveVBProject(const std::shared_ptr<VBProject>& project);
    std::shared_ptr<VBComponent> SelectedVBComponent() const { return selected_.lock(); }
    // Selects the component in the Project window (and its project).
    void SetSelectedVBComponent(const std::shared_ptr<VBComponent>& component);
    // The active or last active code pane, null when none.
    std::shared_ptr<CodePane> ActiveCodePane() const;
    void SetActiveCodePane(const std::shared_ptr<CodePane>& pane);
    std::shared_ptr<vbide::CodePanes> CodePanes() const { return panes_; }
    std::shared_ptr<vbide::Windows> Windows() const { return windows_; }
    // The window with the focus; null when the main window has it.
    std::shared_ptr<Window> ActiveWindow() const { return activeWindow_.lock(); }
    void SetActiveWindow(const std::shared_ptr<Window>& window) { activeWindow_ = window; }
    std::shared_ptr<Window> MainWindow() const { return mainWindow_; }
    // The Immediate window (type vbext_wt_Immediate).
    std::shared_ptr<Window> ImmediateWindow() const { return immediate_; }

    // The IDE's own command bars (made on first use) and the event sources (set by their owner).
    std::shared_ptr<vbide::CommandBars> CommandBars() const;
    void SetCommandBars(std::shared_ptr<vbide::CommandBars> bars) { commandBars_ = std::move(bars); }
    std::shared_ptr<vbide::Events> Events() const { return events_; }
    void SetEvents(std::shared_ptr<vbide::Events> events) { events_ = std::move(events); }

    // Design, run or break; entering run mode tells the observers (BeginCompile, EnterRunMode).
    vbext_VBAMode Mode() const { return mode_; }
    void EnterRunMode();
    void EnterBreakMode();
    void EnterDesignMode();

    // Observers are held weakly; an observer that is gone is skipped.
    void AddObserver(const std::shared_ptr<ModelObserver>& observer);
    void RemoveObserver(const ModelObserver* observer);
    // Calls f on every live observer.
    template <class F>
    void Notify(F&& f) const {
        auto copy = observers_;
        for (auto& w : copy)
            if (auto o = w.lock()) f(*o);
    }

    // The folder new, never-saved projects live in (the working folder by default).
    const std::string& LastUsedPath() const { return lastUsedPath_; }
    void SetLastUsedPath(std::string path) { lastUsedPath_ = std::move(path); }

    // What a tool derives from this IDE's projects and keeps while the IDE lives (the names the open
    // projects declare, the order a search visits their modules in): one object for each key, empty
    // until the tool puts one there. It goes with the IDE: no IDE is answered from another's.
    std::shared_ptr<void>& Derived(const void* key) const { return derived_[key]; }

private:
    VBE() = default;
    void Init();

    std::shared_ptr<vbide::VBProjects> projects_;
    std::weak_ptr<VBProject> activeProject_;
    std::weak_ptr<VBComponent> selected_;
    std::weak_ptr<CodePane> activePane_;
    std::shared_ptr<vbide::CodePanes> panes_;
    std::shared_ptr<vbide::Windows> windows_;
    std::weak_ptr<Window> activeWindow_;
    std::shared_ptr<Window> mainWindow_;
    std::shared_ptr<Window> immediate_;
    mutable std::shared_ptr<vbide::CommandBars> commandBars_;
    std::shared_ptr<vbide::Events> events_;
    std::vector<std::weak_ptr<ModelObserver>> observers_;
    vbext_VBAMode mode_ = vbext_vm_Design;
    std::string lastUsedPath_;
    // last, so that it goes first: what is kept there may point into the projects
    mutable std::unordered_map<const void*, std::shared_ptr<void>> derived_;
};

}  // namespace vbide
