/*
 * Builds the IDE's object model and then tracks its selection, active pane and mode. The active
 * project, selected component and active pane are held weakly, so they read as null once their
 * target is gone. Changes of project, selection and mode go out to the attached observers through
 * Notify, after the new state is stored; BeginCompile is the exception and goes out before the
 * mode changes.
 */
#include "platform/vbide/VBE.h"

#include <algorithm>

#include "platform/vbide/code/CodePane.h"
#include "platform/vbide/CommandBars.h"
#include "platform/vbide/Events.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/project/VBProject.h"
#include "platform/vbide/Window.h"

namespace vbide {

std::shared_ptr<VBE> VBE::Create() {
    std::shared_ptr<VBE> vbe(new VBE());  // the constructor is private: make_shared cannot reach it
    vbe->Init();
    return vbe;
}

// Runs after construction because weak_from_this() is empty until a shared_ptr owns the object.
// The event sources come last, so they are given an IDE whose projects, panes and windows already
// exist.
void VBE::Init() {
    projects_ = std::make_shared<vbide::VBProjects>(weak_from_this());
    panes_ = std::make_shared<vbide::CodePanes>();
    windows_ = std::make_shared<vbide::Windows>(weak_from_this());
    mainWindow_ = windows_->Add(vbext_wt_MainWindow, "Microsoft Visual Basic");
    mainWindow_->SetVisible(true);
    windows_->Add(vbext_wt_ProjectWindow, "Project")->SetVisible(true);
    windows_->Add(vbext_wt_PropertyWindow, "Properties")->SetVisible(true);
    immediate_ = windows_->Add(vbext_wt_Immediate, "Immediate");
    immediate_->SetVisible(true);
    events_ = CreateIdeEvents(*this);
}

VBE::~VBE() = default;

std::shared_ptr<vbide::CommandBars> VBE::CommandBars() const {
    if (!commandBars_) commandBars_ = CreateIdeCommandBars();
    return commandBars_;
}

std::shared_ptr<VBProject> VBE::Open(const std::string& fileName) {
    auto p = projects_->AddFromFile(fileName);
    if (p) SetActiveVBProject(p);
    return p;
}

std::shared_ptr<VBProject> VBE::ActiveVBProject() const {
    // The selected component decides; the stored project answers only when nothing is selected or
    // the component has no project.
    if (auto c = SelectedVBComponent())
        if (auto p = c->Project()) return p;
    return activeProject_.lock();
}

void VBE::SetActiveVBProject(const std::shared_ptr<VBProject>& project) {
    bool changed = activeProject_.lock() != project;
    activeProject_ = project;
    // A selection left in another project would still win in ActiveVBProject and hide the project
    // just set.
    if (auto c = SelectedVBComponent(); c && c->Project() != project) selected_.reset();
    if (changed && project) Notify([&](ModelObserver& o) { o.ProjectActivated(project); });
}

void VBE::SetSelectedVBComponent(const std::shared_ptr<VBComponent>& component) {
    selected_ = component;
    if (!component) return;
    // Stored directly, so observers hear ComponentSelected here and not ProjectActivated.
    if (auto p = component->Project()) activeProject_ = p;
    Notify([&](ModelObserver& o) { o.ComponentSelected(component); });
}

std::shared_ptr<CodePane> VBE::ActiveCodePane() const { return activePane_.lock(); }

void VBE::SetActiveCodePane(const std::shared_ptr<CodePane>& pane) {
    activePane_ = pane;
    panes_->SetCurrent(pane);
}

void VBE::EnterRunMode() {
    if (mode_ == vbext_vm_Run) return;
    // Going on from break mode announces no new compile.
    if (mode_ == vbext_vm_Design)
        for (auto& p : *projects_) Notify([&](ModelObserver& o) { o.BeginCompile(p); });
    mode_ = vbext_vm_Run;
    Notify([](ModelObserver& o) { o.EnterRunMode(); });
}

void VBE::EnterBreakMode() {
    mode_ = vbext_vm_Break;
    Notify([](ModelObserver& o) { o.EnterBreakMode(); });
}

void VBE::EnterDesignMode() {
    if (mode_ == vbext_vm_Design) return;
    mode_ = vbext_vm_Design;
    Notify([](ModelObserver& o) { o.EnterDesignMode(); });
}

void VBE::AddObserver(const std::shared_ptr<ModelObserver>& observer) { observers_.push_back(observer); }

void VBE::RemoveObserver(const ModelObserver* observer) {
    // Also sweeps out entries whose observer has died. Notify walks a copy of the list, so an
    // observer may remove itself while being called.
    std::erase_if(observers_, [&](auto& w) {
        auto o = w.lock();
        return !o || o.get() == observer;
    });
}

}  // namespace vbide
