// A component's designer bound to the component: its text is the component's designer text, its
// changes go back there, its events go to the component's IDE.
#include <filesystem>

#include "platform/os/NamesOnDisk.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/designer/Designer.h"
#include "platform/vbide/project/ProjectFile.h"
#include "platform/vbide/Conventions.h"
#include "platform/vbide/designer/UserControlClass.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"

namespace vbide {

namespace {

namespace fs = std::filesystem;

// The companion file a reference names, as the IDE finds it: relative to the component's file
// ("sub\\v.frx" in its folder sub), every name matched without regard to case or code page, as the
// platform's file names are. The component's own companion tells the component what it held.
std::optional<std::string> ReadCompanion(VBComponent& component, const std::string& name) {
    const bool own = os::SameFileName(fs::path(component.CompanionPath()).filename().string(), name);
    if (component.FileCount() < 1) {
        if (own) component.SetCompanionStamp(os::FileStamp{});  // a component never saved has none yet
        return std::nullopt;
    }
    const std::string path = ProjectFile::Resolve(fs::path(component.FileNames(1)).parent_path().string(), name);
    try {
        std::string bytes = ProjectFile::ReadFile(path);
        if (own) component.SetCompanionStamp(os::StampOf(bytes));
        return bytes;
    } catch (const vb::Error& e) {
        if (own && e.Number == Conventions::kFileNotFound) component.SetCompanionStamp(os::FileStamp{});
        return std::nullopt;
    }
}

}  // namespace

std::shared_ptr<VBForm> BindDesigner(const std::shared_ptr<VBComponent>& component) {
    if (!component || !component->HasDesigner() || component->DesignerText().empty()) return nullptr;
    std::weak_ptr<VBComponent> weak = component;
    // The controls of the project's user controls (and of those of the other open projects).
    auto userControls = [weak](std::string_view progId) -> std::shared_ptr<const ControlClass> {
        auto c = weak.lock();
        return c ? FindUserControlClass(c->Project(), progId) : nullptr;
    };
    std::shared_ptr<VBForm> form;
    try {
        form = VBForm::Parse(component->DesignerText(), userControls);
    } catch (const vb::Error&) {
        return nullptr;
    }
    std::weak_ptr<VBForm> weakForm = form;
    form->SetParent(weak);
    form->SetReadOnlyTest([weak] {
        auto c = weak.lock();
        return c && c->IsReadOnly();
    });
    form->SetFrxReader([weak](const std::string& name) -> std::optional<std::string> {
        auto c = weak.lock();
        return c ? ReadCompanion(*c, name) : std::nullopt;
    });
    form->SetCompanionName(fs::path(component->CompanionPath()).filename().string());
    form->SetChangeHandler([weak, weakForm] {
        auto c = weak.lock();
        auto f = weakForm.lock();
        if (!c || !f) return;
        VBForm::Saved saved = f->SavedFiles();
        c->SetDesignerFiles(std::move(saved.text), std::move(saved.companion));
    });
    return form;
}

std::shared_ptr<vbide::Events> VBForm::EventsNow() const {
    if (auto events = events_.lock()) return events;
    if (auto component = parent_.lock()) {
        if (auto vbe = component->VBE()) return vbe->Events();
    }
    return nullptr;
}

std::shared_ptr<VBProject> VBForm::ProjectNow() const {
    if (auto project = project_.lock()) return project;
    if (auto component = parent_.lock()) return component->Project();
    return nullptr;
}

}  // namespace vbide
